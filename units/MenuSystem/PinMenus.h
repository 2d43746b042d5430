// The PIN pages in front of the locks menu: asking for the parental PIN, and
// setting a new one, typed twice. They stand beside the main menu like any
// page but hold PIN entries instead of rows. Typed digits are checked
// against the stored hash under the lock-out every PIN screen shares, and
// never traced or shown.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"
#include "units/SkinControls/DigitEntry.h"

namespace MenuSystem {

// The open values of the PIN pages.
inline constexpr int32_t EnterPinFromMainMenu = 2;
inline constexpr int32_t ChangePinFromMainMenu = 1;
inline constexpr int32_t ChangePinFromLocksMenu = 3;

// What a PIN page's message line says.
enum class PinMessage { None, Incorrect, Refused, Locked };

class EnterPinMenu : public DornSubMenu {
  EW_CLASS()
 public:
  EnterPinMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // The OnCompleteEntry slot of the entry.
  void CheckPassword(XObject* sender);
  void EnterNextState(XObject* sender = nullptr);
  void EnterPrevState(XObject* sender = nullptr);
  void OnSetEnterPinType(int32_t type);
  int32_t OnGetEnterPinType() const { return EnterPinType; }

  SkinBin::PinEntry PinField{this, 0};
  Views::Text Label{this, 0};
  Views::MultilineText Message{this, 0};
  // The store key of the PIN the digits are checked against; the PIN itself
  // is only ever held as its hash, in the store.
  Ew::String StoredPinKey;
  int32_t EnterPinType = 0;
  PinMessage Shown = PinMessage::None;

 private:
  void SetTexts();
};

class ChangePinMenu : public DornSubMenu {
  EW_CLASS()
 public:
  ChangePinMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // The OnCompleteEntry slots of the two entries.
  void FirstPassword(XObject* sender = nullptr);
  void CheckPassword(XObject* sender = nullptr);
  void EnterNextState(XObject* sender = nullptr);
  void EnterPrevState(XObject* sender = nullptr);
  void OnSetChangePinType(int32_t type);
  int32_t OnGetChangePinType() const { return ChangePinType; }

  SkinBin::PinEntry NewPinEntry{this, 0};
  SkinBin::PinEntry ConfirmPinEntry{this, 0};
  Views::Text NewPinLabel{this, 0};
  Views::Text ConfirmPinLabel{this, 0};
  Views::MultilineText Message{this, 0};
  // The first entry until the second is checked; dropped right after.
  Ew::String FirstPin;
  int32_t ChangePinType = 0;
  PinMessage Shown = PinMessage::None;

 private:
  void SetTexts();
};

}  // namespace MenuSystem
