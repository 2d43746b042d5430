// The guide-service account set-up: the account, which the service checks,
// then the country and ZIP or postal code of the line-up, then a summary
// whose "Done" hands the line-up to the middleware.
#pragma once

#include "units/Network/OptionButton.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Structures {
class Message;
}

namespace Channels {

// The longest texts the middleware's account and line-up fields hold.
inline constexpr int32_t AccountTextLength = 63;
inline constexpr int32_t LineupCodeLength = 8;

class EPGSetupDialogClass : public NonMenuSystem::ConfirmOptionDialog {
  EW_CLASS()
 public:
  EPGSetupDialogClass(XObject* link, XHandle argument);

  // The arrows move the focus among the controls.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  // The dialog's height follows its warning text, with `ContentHeight`
  // below it.
  void OnSetWarningInfo(XString text) override;

  SkinBin::Button NextButton{this, 0};
  Views::Image InfoImage{this, 0};
  Views::Line SeparatorLine{this, 0};
  Views::MultilineText HintText{this, 0};
  // What lies below the warning text: the dialog's controls and its hint.
  int32_t ContentHeight = 275;

 protected:
  // Opens the keyboard for a text button: the text comes back to this
  // dialog only; a secret starts empty and shows masked.
  void OpenKeyPad(Network::OptionButton& button, int32_t longest, bool secret);
  // The keyboard's message: the dialog takes the focus back; a text goes to
  // UpdateLabel.
  void TakeLabel(Structures::Message* message);
  virtual void UpdateLabel(XString text) { (void)text; }
};

class EPGLoginAccountDialog : public EPGSetupDialogClass {
  EW_CLASS()
 public:
  EPGLoginAccountDialog(XObject* link, XHandle argument);

  // Swallows every key while the service checks the account, and takes its
  // answer.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;

  // "Next": the account goes to the service, which answers later.
  void DoNext(XObject* sender);
  void DoActivate(XObject* sender);
  void UpdateLabel(XString text) override;
  // The service's answer: the country dialog, or the error to try again.
  void CheckDone(int32_t status);

  bool CheckPending = false;
  Views::Text NameLabel{this, 0};
  Views::Text PasswordLabel{this, 0};
  Network::OptionButton NameButton{this, 0};
  Network::OptionButton PasswordButton{this, 0};
  Ew::String Name;
  // The password as typed; the button shows it masked.
  Ew::String Password;

 private:
  void ShowPassword();
};

class EPGCountrySelectDialog : public EPGSetupDialogClass {
  EW_CLASS()
 public:
  EPGCountrySelectDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;

  // The boxes are one choice, stored at once.
  void UpdateCountry(XObject* sender);
  void DoActivate(XObject* sender);
  void UpdateLabel(XString text) override;

  SkinBin::CheckBoxWithCaption UsaBox{this, 0};
  SkinBin::CheckBoxWithCaption CanadaBox{this, 0};
  Views::MultilineText CodeHint{this, 0};
  Views::Text CodeLabel{this, 0};
  Network::OptionButton CodeButton{this, 0};
};

class EPGSetupResultDialog : public EPGSetupDialogClass {
  EW_CLASS()
 public:
  EPGSetupResultDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // "Done": the line-up goes to the middleware and every pop-up closes.
  void EnterNextState(XObject* sender) override;

  // A button's help shows in the hint.
  void DoFocus(XObject* sender);

  Views::MultilineText CodeText{this, 0};
  SkinBin::Button BackButton{this, 0};
};

}  // namespace Channels
