// The PIN dialogs: asking for the parental or 3D PIN before a protected
// screen, and setting a new one. Typed digits are checked against the
// stored hash and never kept past the check, shown or traced.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/DigitEntry.h"

namespace NonMenuSystem {

// PIN types of the PIN dialogs (what the opener asks for).
inline constexpr int32_t PinTypePINSetting = 1;
inline constexpr int32_t PinTypeParentalLocks = 2;
inline constexpr int32_t PinTypeChannelScan = 3;
inline constexpr int32_t PinTypeResetTV = 4;
inline constexpr int32_t PinTypeGameTimeLimit = 7;
inline constexpr int32_t PinTypeQuickSetup = 8;
inline constexpr int32_t PinType3DPin = 9;
inline constexpr int32_t PinType3DSafety = 10;
inline constexpr int32_t PinType3DViewing = 11;
inline constexpr int32_t PinTypeUSBDiskFormat = 12;

// Wrong PINs in a row that lock the PIN dialogs, and for how long.
inline constexpr int32_t PinTriesBeforeLock = 5;
inline constexpr uint32_t PinLockTime = 60000;
// How often the time a running lock has left is written into the store.
inline constexpr int32_t PinLockKeepPeriod = 10000;

// A PIN typed on any screen, under the lock-out that every PIN screen shares
// (the dialogs and the menus' PIN pages): Locked when the try was refused
// unchecked, or when it was the wrong one that started the lock.
enum class PinTry { Right, Wrong, Locked };
PinTry TryPin(XString typed, XString storeKey);

// The reserved PIN no one may choose: a setting, "2958" unless set.
XString ReservedPin();
bool IsReservedPin(XString typed);

// Checks the digits typed into `field` against the PIN kept under
// `storeKey`, under the lock-out all PIN dialogs share: only a stored PIN's
// own four digits match, so with no PIN stored nothing does. A wrong or
// refused try clears the field and shows the wrong-PIN bar centred on
// `dialog`. True for the right PIN.
bool CheckTypedPin(WidgetClass* dialog, SkinBin::PinEntry& field, XString storeKey);

// The PIN screens of a locked channel or input belong to the parental-lock
// unit above this one, which enters their classes here when it starts.
struct LockScreenClasses {
  XClass ChannelLockPin = nullptr;  // the PIN bar a lock reason opens
  XClass TempUnlock = nullptr;      // the dialog Mute opens on a lock warning
};
const LockScreenClasses& GetLockScreenClasses();
void SetLockScreenClasses(const LockScreenClasses& classes);

// Asks for the stored PIN; a right one opens the next screen.
class EnterPinDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  EnterPinDialog(XObject* link, XHandle argument);

  // The open mode, the PIN type, which PIN to check, and the help bar.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void ClearAll(XObject* sender) override;
  void EnterNextState(XObject* sender) override;
  void EnterPrevState(XObject* sender) override;

  // The OnCompleteEntry action of PinField.
  void CheckPassword(XObject* sender);
  int32_t GetNextStateType() const;
  int32_t GetPrevStateType() const;
  int32_t OnGetEnterPinType() const { return EnterPinType; }
  void OnSetEnterPinType(int32_t type);

  SkinBin::PinEntry PinField{this, 0};
  Views::Text PinLabel{this, 0};
  int32_t EnterPinType = 0;
  // The store key whose PIN the digits are checked against ("Password" or
  // "PIN3D"); the PIN itself is only ever held as its hash, in the store.
  Ew::String StoredPinKey;
};

// Sets a new parental or 3D PIN: typed twice, never the reserved PIN.
class ChangePinDialog : public BorderWidgetClass {
  EW_CLASS()
 public:
  ChangePinDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  // The OnCompleteEntry actions of the two entries.
  void FirstPassword(XObject* sender);
  void CheckPassword(XObject* sender);
  int32_t OnGetChangePinType() const { return ChangePinType; }
  void OnSetChangePinType(int32_t type);

  Views::Rectangle BodyRect{this, 0};
  SkinBin::PinEntry NewPinEntry{this, 0};
  SkinBin::PinEntry ConfirmPinEntry{this, 0};
  Views::Text TitleText{this, 0};
  Views::Text NewPinLabel{this, 0};
  Views::Text ConfirmPinLabel{this, 0};
  // The first entry until the second is checked; dropped right after.
  Ew::String FirstPin;
  int32_t ChangePinType = 0;
};

}  // namespace NonMenuSystem
