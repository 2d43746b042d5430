// The framed family's manual wireless set-up in one dialog: the connecting
// mode, and set by hand the authentication, encryption, network name and
// password. OK checks the entries, asks before joining without encryption
// and starts the join; what went wrong shows on a page that leads back here.
#pragma once

#include "units/Network/NetworkDialogs.h"
#include "units/Network/OptionButton.h"
#include "units/Structures/Records.h"
#include "units/Views/Text.h"

namespace Network {

class WirelessAdvancedDialog : public NetworkConfirmDialog {
  EW_CLASS()
 public:
  // The connecting modes: "Discovery" cannot join (it is shown greyed and
  // never chosen), "Normal" leaves the security to the set.
  static constexpr int32_t DiscoveryMode = 0, NormalMode = 1, ManualMode = 2;
  static constexpr int32_t NameKeyboardLength = 128;
  static constexpr int32_t PasswordKeyboardLength = 64;

  WirelessAdvancedDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  void Close() override;
  void EnterPrevState(XObject* sender) override;
  // Option buttons open their list or the keyboard; OK and Cancel go to the base.
  void DoActivate(XObject* sender);
  // The next scan page shows the results kept from the last one.
  void DoCleanup(XObject* sender);

  void LoadOptionItem(OptionButton& button);
  void DoValueChange(XObject* sender);
  void RefreshGrayout();
  // -1 in "Normal" mode; the table's method for the manual choices; 6 for
  // a combination the set cannot join with.
  int8_t GetSecurityMethod();
  Structures::WLAN_Connection* GetConnection();
  bool CheckKey(XString key);
  static bool IsKeyHex(XString key);
  // A text from the keyboard for the focused button: 1 kept, 2 a name too
  // long, 3 a password refused.
  int32_t UpdateLabel(XString text);
  void CheckNoEncryption();
  // The OK slot; a no-encryption question as sender is the viewer's yes.
  void ConnectAp(XObject* sender);
  // A page or question opened from here was left: the dialog shows again
  // as it was.
  void ShowAgain();
  // Up from OK or Cancel: to the password, or to the name while the
  // password is greyed.
  Forms::Ctrl* SelectUpper() override;

  Views::Text ModeLabel{this, 0};
  Views::Text AuthenticationLabel{this, 0};
  Views::Text EncryptionLabel{this, 0};
  Views::Text NameLabel{this, 0};
  Views::Text PasswordLabel{this, 0};
  OptionButton ModeButton{this, 0};
  OptionButton AuthenticationButton{this, 0};
  OptionButton EncryptionButton{this, 0};
  OptionButton NameButton{this, 0};
  OptionButton PasswordButton{this, 0};
  // The password accepted last; for the join request only.
  Ew::String Password;

 private:
  // Hides the dialog and opens a result page that leads back to it.
  void ShowResult(XClass page);
  void Navigate(int32_t direction);
};

}  // namespace Network
