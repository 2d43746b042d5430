// The framed family's WPS and key dialogs: the push-button join, the PIN the
// set makes for the router, and the PIN or key typed on the keyboard.
#pragma once

#include "units/Network/NetworkDialogs.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Network {

// Asks whether the router has a WPS button; OK starts the push-button join
// and moves on to the status dialog, Cancel starts nothing.
class WPSPBCDialog : public NetworkConfirmDialog {
  EW_CLASS()
 public:
  WPSPBCDialog(XObject* link, XHandle argument);

  void OnSetWarningInfo(XString text) override;
  void ConnectAp(XObject* sender);
};

// Shows a PIN the set made, for the user to enter into the router; OK joins
// with it. A fresh PIN is made on opening and by Generate; while none could
// be made, OK says so and stays.
class WPSGeneratePinDialog : public NetworkConfirmDialog {
  EW_CLASS()
 public:
  WPSGeneratePinDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void OnSetWarningInfo(XString text) override;
  void GeneratePin(XObject* sender);
  void ConnectAp(XObject* sender);

  SkinBin::Button GenerateButton{this, 0};
  Views::Border PinFrame{this, 0};
  Views::Text PinText{this, 0};
  Views::Text PinLabel{this, 0};
  Ew::String Pin;
};

// Takes the router's WPS PIN (mode 1) or the chosen network's key from the
// keyboard, shown as asterisks; OK joins with it once it fits.
class PinEnterDialog : public NetworkConfirmDialog {
  EW_CLASS()
 public:
  static constexpr int32_t RegisterMode = 1;
  static constexpr int32_t KeyboardLength = 64;

  PinEnterDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Close() override;
  void Refresh() override;
  void HandleMessage(Structures::Message* message) override;
  void OnSetWarningInfo(XString text) override;
  void ShowKeyboard(XObject* sender);
  void UpdateLabel(XString text);
  void ConnectAp(XObject* sender);
  // The security method of the access point chosen in the scan list, whose
  // key rules a typed key must meet.
  int32_t ChosenSecurity() const;

  SkinBin::Button KBButton{this, 0};
  Views::Border PinFrame{this, 0};
  Views::Text PinText{this, 0};
  Views::Text PinLabel{this, 0};
  Ew::String Entry;
  int32_t Mode = RegisterMode;

 private:
  XString Question() const;
  void Refuse(XString why);
};

}  // namespace Network
