/*
 * Runs the guide-service set-up as three chained pop-ups: account, then country and code, then
 * summary, linked through NextState and PrevState. A common base lays out the foot and the button
 * and opens the keyboard; the typed text comes back as a message through HandleMessage, TakeLabel
 * and UpdateLabel, which uses the focused button to tell which field it belongs to. The account
 * check is asynchronous: DoNext starts it and CheckDone ends it. The country and the code pass
 * from the second dialog to the third through the device wrapper, and the line-up itself is
 * submitted when the summary is confirmed.
 */
#include "units/Channels/EPGSetup.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/ChannelsDialog.h"
#include "units/Channels/Texts.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Events/ScanEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::EPGSetupDialogClass, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(Channels::EPGLoginAccountDialog, Channels::EPGSetupDialogClass)
EW_DEFINE_CLASS(Channels::EPGCountrySelectDialog, Channels::EPGSetupDialogClass)
EW_DEFINE_CLASS(Channels::EPGSetupResultDialog, Channels::EPGSetupDialogClass)

namespace Channels {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr XColor kEPGTextColor{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kEPGLineColor{0x78, 0x78, 0x78, 0xFF};
// The first argument of ShowWaitingCircle, show or hide; kCircleImage is passed as the second in
// both cases.
constexpr int32_t kCircleShow = 1;
constexpr int32_t kCircleHide = 0;
constexpr int32_t kCircleImage = 1;
// Three lines of the banner font: the longer hints take them in every language.
constexpr int32_t kHintHeight = 69;
// The hint starts 5 below the separator line, so its 69 leave another 5 beneath it: 5 + 69 + 5 =
// 79.
constexpr int32_t kFooterHeight = kHintHeight + 10;

void SetUpEPGText(Views::Text& text, XRect bounds, XString string) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(kEPGTextColor);
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

// The keyboard class is stored as the button's NextState, which OpenKeyPad reads to know what to
// open; with no NextState it would return without doing anything.
void SetUpTextButton(Core::Group& dialog, Network::OptionButton& button, XRect bounds, XSlot activate) {
  button.OnSetBounds(bounds);
  button.OnSetText(EwNewStringAnsi(""));
  button.OnSetNextState(&NonMenuSystem::KeyPad::EwClass);
  button.OnSetOnActivate(activate);
  dialog.Add(&button, 0);
}

// One star a character: the password's length shows, never its letters.
XString Masked(XString text) {
  // "abc" gives "***", and an empty password gives an empty string.
  int32_t length = EwGetStringLength(text);
  XString stars = EwNewStringAnsi("");
  for (int32_t i = 0; i < length; ++i) stars = EwConcatStringChar(stars, '*');
  return stars;
}

// The name sent to the middleware with the line-up. It is fixed English, unlike the translated
// names on screen, and any non-zero country counts as Canada.
XString CountryName(int32_t country) { return EwNewStringAnsi(country != 0 ? "Canada" : "USA"); }

}  // namespace

// EPGSetupDialogClass

EPGSetupDialogClass::EPGSetupDialogClass(XObject* link, XHandle argument)
    : NonMenuSystem::ConfirmOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  OnSetTimeOutValue(15000);
  OnSetBounds(MakeRect(0, 0, 420, 200));
  OnSetCaption(Text(EPGSetup));
  WarningText.OnSetColor(kEPGTextColor);
  ItemWidth = 110;
  ItemHeight = 27;
  // A starting position: Refresh recomputes the places of the button, image, line and hint from
  // the dialog's current size, so layout changes belong there.
  NextButton.OnSetBounds(MakeRect(140, 130, 250, 157));
  NextButton.OnSetText(Strings::Text(Strings::SID_NEXT));
  // The default for "Next". The country dialog keeps it; the login dialog puts DoNext in its
  // place, and the summary its own EnterNextState.
  NextButton.OnSetOnActivate(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterNextState>(this));
  Add(&NextButton, 0);
  InfoImage.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerInfo));
  InfoImage.OnSetBounds(MakeRect(307, 80, 350, 123));
  InfoImage.OnSetAutoSize(true);
  Add(&InfoImage, 0);
  SeparatorLine.OnSetColor(kEPGLineColor);
  SeparatorLine.OnSetPoint1(XPoint{0, 70});
  SeparatorLine.OnSetPoint2(XPoint{356, 70});
  Add(&SeparatorLine, 0);
  HintText.OnSetBounds(MakeRect(17, 77, 297, 123));
  HintText.OnSetFont(Art::Font(Fonts::BannerBasicInfo));
  HintText.OnSetColor(kEPGTextColor);
  HintText.OnSetAlignV(1);
  Add(&HintText, 0);
  OnSetFocus(&NextButton);
}

// Key releases, and presses that SelectByArrow does not use, go on to the base class. A press that
// it does use counts as activity and restarts the time-out.
XObject* EPGSetupDialogClass::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && Forms::SelectByArrow(*this, key->KeyCode)) {
    ResetTimeout(this);
    return this;
  }
  return ConfirmOptionDialog::HandleEvent(event);
}

void EPGSetupDialogClass::HandleFocus(bool focused) {
  ConfirmOptionDialog::HandleFocus(focused);
  if (focused && OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
}

// Setting the string resizes WarningText, so the height is measured on both sides of it. If it
// changed, the dialog's height is rebuilt from the taller value plus the frame, ContentHeight and
// 30 for a caption: going from 22 to 44 with ContentHeight 275 and a caption gives 44 + 275 + 30 =
// 349, plus twice FrameWidth. The top left corner and the width stay. Subclasses must set
// ContentHeight before they call this.
void EPGSetupDialogClass::OnSetWarningInfo(XString text) {
  WarningInfo = text;
  int32_t before = Core::RectHeight(WarningText.Bounds);
  WarningText.OnSetString(text);
  int32_t after = Core::RectHeight(WarningText.Bounds);
  if (before == after) return;
  int32_t height = std::max(before, after) + 2 * FrameWidth + ContentHeight + (HasCaption ? 30 : 0);
  XPoint at = Bounds.Point1;
  OnSetBounds(MakeRect(at.X, at.Y, at.X + Core::RectWidth(Bounds), at.Y + height));
}

// Lays out from the bottom edge upwards, so a dialog that grew with its warning keeps its foot in
// place. With a height of 319 and a frame of 10 the separator is at 319 - 10 - 79 = 230, and the
// button runs from 182 to 209, 21 above the line.
void EPGSetupDialogClass::Refresh() {
  ConfirmOptionDialog::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), m = FrameWidth;
  int32_t y = h - m - kFooterHeight;
  SeparatorLine.OnSetPoint1(XPoint{2, y});
  SeparatorLine.OnSetPoint2(XPoint{w - m - 2, y});
  // The image keeps its own size and is aligned to the right; the hint gets the width that
  // remains, ending 10 before the image.
  XPoint image = Core::RectSize(InfoImage.Bounds);
  int32_t right = w - m - 11;
  InfoImage.OnSetBounds(MakeRect(right - image.X, y + 5, right, y + 5 + image.Y));
  HintText.OnSetBounds(MakeRect(20, y + 5, right - image.X - 10, y + 5 + kHintHeight));
  int32_t x = (w - ItemWidth) / 2;
  NextButton.OnSetBounds(MakeRect(x, y - 48, x + ItemWidth, y - 48 + ItemHeight));
}

// Packs the request for the keyboard into a state and lets the subsystem change to it. Nothing is
// returned here: the text arrives later through TakeLabel.
void EPGSetupDialogClass::OpenKeyPad(Network::OptionButton& button, int32_t longest, bool secret) {
  if (!OwnerSubSystem || !button.NextState) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // Tells the keyboard where the set-up was started from; MenuTriggered wins if both flags are
  // set.
  open->OpenMode = MenuTriggered    ? Constants::MSG_FROM_MENUSYSTEM
                   : FromQuickMenu ? Constants::MSG_FROM_QUICKMENU
                                   : Constants::MSG_FROM_NONMENUSYSTEM;
  open->Flag = true;
  open->Value = longest;
  // A secret is not handed over, so the keyboard starts empty instead of with the button's stars,
  // which are not the password.
  open->Text = secret ? EwNewStringAnsi("") : XString(button.Text);
  open->Secret = secret;
  // The typed text comes back to this dialog alone.
  open->Trigger = this;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = button.NextState;
  // The class of the actual dialog, not this base, so that the state names the right one to go
  // back to.
  state->PrevState = EwClassOf(this);
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

// Messages with another Id are ignored. The subsystem's focus is taken back only while this dialog
// still belongs to that subsystem, and an object that is not a RefString leaves the fields as they
// are.
void EPGSetupDialogClass::TakeLabel(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  if (OwnerSubSystem && ParentGroup.get() == OwnerSubSystem.get()) OwnerSubSystem->OnSetFocus(this);
  if (auto* typed = Ew::Cast<Structures::RefString>(message->Object.get())) UpdateLabel(typed->Value);
}

// EPGLoginAccountDialog

EPGLoginAccountDialog::EPGLoginAccountDialog(XObject* link, XHandle argument) : EPGSetupDialogClass(link, argument) {
  IsShortcut = true;
  NextState = &EPGCountrySelectDialog::EwClass;
  // The bounds come before the warning text, because OnSetWarningInfo keeps the width set here and
  // may replace the height.
  OnSetBounds(MakeRect(0, 0, 520, 319));
  OnSetCaption(Text(LoginCaption));
  OnSetWarningInfo(Text(LoginWarning));
  HintText.OnSetString(Text(LoginHint));
  NextButton.OnSetOnActivate(Ew::MakeSlot<&EPGLoginAccountDialog::DoNext>(this));
  SetUpEPGText(NameLabel, MakeRect(101, 123, 186, 145), Text(LoginName));
  // The qualified name is needed: inside this class a plain PasswordLabel means the member view,
  // not the text record.
  SetUpEPGText(PasswordLabel, MakeRect(101, 162, 169, 184), Text(Channels::PasswordLabel));
  NameLabel.OnSetAutoSize(true);
  PasswordLabel.OnSetAutoSize(true);
  Add(&NameLabel, 0);
  Add(&PasswordLabel, 0);
  // Both text buttons share this slot; DoActivate tells them apart by the sender.
  XSlot activate = Ew::MakeSlot<&EPGLoginAccountDialog::DoActivate>(this);
  SetUpTextButton(*this, NameButton, MakeRect(261, 120, 411, 147), activate);
  SetUpTextButton(*this, PasswordButton, MakeRect(261, 159, 411, 186), activate);
  Name = EwNewStringAnsi("");
  Password = EwNewStringAnsi("");
  OnSetFocus(&NameButton);
}

// Registering lets the keyboard's message reach HandleMessage, and Close undoes it. A stored
// account fills the fields only if the set-up flag is 1; otherwise both keep the empty strings
// from the constructor.
void EPGLoginAccountDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  EPGSetupDialogClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
  SkinBin::Wrapper* device = Device();
  if (device->OnGetIsEPGAccountSetup() == 1) {
    SkinBin::EPGSetupTMSAccount* account = device->GetUserAccount();
    Name = account->UserName;
    Password = account->Password;
  }
  NameButton.OnSetText(Name);
  ShowPassword();
}

// Closing during a check, for instance on a time-out, must also take down the waiting circle. With
// CheckPending cleared, CheckDone ignores an answer that comes afterwards.
void EPGLoginAccountDialog::Close() {
  if (CheckPending && OwnerSubSystem) OwnerSubSystem->ShowWaitingCircle(kCircleHide, kCircleImage);
  CheckPending = false;
  EPGSetupDialogClass::Close();
  MainApp::Messages()->UnRegister(this);
}

void EPGLoginAccountDialog::ShowPassword() { PasswordButton.OnSetText(Masked(Password)); }

void EPGLoginAccountDialog::HandleMessage(Structures::Message* message) { TakeLabel(message); }

void EPGLoginAccountDialog::DoActivate(XObject* sender) {
  if (sender == &NameButton) OpenKeyPad(NameButton, AccountTextLength, false);
  if (sender == &PasswordButton) OpenKeyPad(PasswordButton, AccountTextLength, true);
}

// The message does not say which field it is for, so the focus decides: it still rests on the
// button that opened the keyboard. With the focus elsewhere the text is dropped.
void EPGLoginAccountDialog::UpdateLabel(XString text) {
  // The middleware's fields hold no more, whatever a keyboard hands back.
  text = EwStringLeft(text, AccountTextLength);
  if (Focus.get() == &NameButton) {
    Name = text;
    NameButton.OnSetText(text);
  } else if (Focus.get() == &PasswordButton) {
    Password = text;
    ShowPassword();
  }
}

// Starts the check and returns; the answer comes as a TMSCheckEvent. A second activation while one
// is running does nothing.
void EPGLoginAccountDialog::DoNext(XObject*) {
  if (CheckPending) return;
  HintText.OnSetString(Text(Processing));
  if (OwnerSubSystem) OwnerSubSystem->ShowWaitingCircle(kCircleShow, kCircleImage);
  // Must be set before the account is submitted, since CheckDone returns at once without it, and a
  // direct refusal below would then go unreported.
  CheckPending = true;
  // An account the middleware would not even take gets no answer: it is
  // refused at once rather than left to the time-out.
  if (Device()->SetUsernamePassword(Name, Password) != 0) CheckDone(-1);
}

// A negative status is a refusal: the error shows, the time-out starts anew and the focus goes to
// the name for another try. Zero and above is success and leads to the country dialog. The pending
// flag makes sure that one check is finished once.
void EPGLoginAccountDialog::CheckDone(int32_t status) {
  if (!CheckPending) return;
  CheckPending = false;
  if (OwnerSubSystem) OwnerSubSystem->ShowWaitingCircle(kCircleHide, kCircleImage);
  if (status < 0) {
    HintText.OnSetString(Text(InvalidAccount));
    InfoImage.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerAlert));
    ResetTimeout(this);
    OnSetFocus(&NameButton);
    return;
  }
  SkinBin::Wrapper* device = Device();
  // With this flag at 1, Initialize fills in the stored account the next time the dialog opens.
  if (device->OnGetIsEPGAccountSetup() != 1) device->OnSetIsEPGAccountSetup(1);
  EnterNextState(this);
}

// The answer is looked at before the keys, so it gets through while they are blocked. Blocking
// them keeps the focus and the fields unchanged during the check; presses still restart the
// time-out so that the dialog stays open.
XObject* EPGLoginAccountDialog::HandleEvent(Core::Event* event) {
  if (auto* check = Ew::Cast<Events::TMSCheckEvent>(event)) {
    CheckDone(check->Status);
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && CheckPending) {
    if (key->IsDown) ResetTimeout(this);
    return this;
  }
  return EPGSetupDialogClass::HandleEvent(event);
}

// EPGCountrySelectDialog

EPGCountrySelectDialog::EPGCountrySelectDialog(XObject* link, XHandle argument) : EPGSetupDialogClass(link, argument) {
  PrevState = &EPGLoginAccountDialog::EwClass;
  NextState = &EPGSetupResultDialog::EwClass;
  // Set ahead of OnSetWarningInfo below, which uses it to work out the dialog's height.
  ContentHeight = 265;
  OnSetBounds(MakeRect(0, 0, 540, 290));
  OnSetCaption(Text(CreateLineup));
  OnSetWarningInfo(Text(SelectCountry));
  HintText.OnSetString(Text(LineupHint));
  XSlot country = Ew::MakeSlot<&EPGCountrySelectDialog::UpdateCountry>(this);
  UsaBox.OnSetBounds(MakeRect(70, 80, 200, 107));
  UsaBox.OnSetText(Text(USA));
  UsaBox.OnSetIsChecked(true);
  UsaBox.OnSetOnActivate(country);
  CanadaBox.OnSetBounds(MakeRect(270, 80, 400, 107));
  CanadaBox.OnSetText(Text(Canada));
  CanadaBox.OnSetIsChecked(false);
  CanadaBox.OnSetOnActivate(country);
  Add(&UsaBox, 0);
  Add(&CanadaBox, 0);
  SetUpEPGText(CodeHint, MakeRect(20, 120, 520, 142), Text(EnterCode));
  // Qualified for the same reason as in the login dialog: the member CodeLabel hides the text
  // record.
  SetUpEPGText(CodeLabel, MakeRect(77, 163, 188, 185), Text(Channels::CodeLabel));
  CodeLabel.OnSetAutoSize(true);
  Add(&CodeHint, 0);
  Add(&CodeLabel, 0);
  SetUpTextButton(*this, CodeButton, MakeRect(250, 160, 400, 187),
                  Ew::MakeSlot<&EPGCountrySelectDialog::DoActivate>(this));
  OnSetFocus(&CodeButton);
}

// Shows the stored country and code. A code is fetched only if its set-up flag is 1, and a missing
// one becomes an empty string.
void EPGCountrySelectDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  EPGSetupDialogClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
  SkinBin::Wrapper* device = Device();
  bool canada = device->OnGetEPGCountry() != 0;
  CanadaBox.OnSetIsChecked(canada);
  UsaBox.OnSetIsChecked(!canada);
  XString code = device->OnGetIsEPGZIPCodeSetup() == 1 ? device->GetCountryLineup() : nullptr;
  CodeButton.OnSetText(code ? code : EwNewStringAnsi(""));
  // Copied at once, so that the summary has the right code even if the user goes on without
  // editing it.
  device->LineupCode = CodeButton.Text;
}

void EPGCountrySelectDialog::Close() {
  EPGSetupDialogClass::Close();
  MainApp::Messages()->UnRegister(this);
}

void EPGCountrySelectDialog::HandleMessage(Structures::Message* message) { TakeLabel(message); }

// Both boxes are set from the sender rather than toggled, so activating the one already checked
// leaves it checked. The country is stored on the device straight away, where the summary reads
// it.
void EPGCountrySelectDialog::UpdateCountry(XObject* sender) {
  bool canada = sender == &CanadaBox;
  if (sender != &UsaBox && !canada) return;
  UsaBox.OnSetIsChecked(!canada);
  CanadaBox.OnSetIsChecked(canada);
  Device()->OnSetEPGCountry(canada ? 1 : 0);
}

void EPGCountrySelectDialog::DoActivate(XObject* sender) {
  if (sender == &CodeButton) OpenKeyPad(CodeButton, LineupCodeLength, false);
}

// Cuts the text to eight characters ("123456789" becomes "12345678") and stores the same value on
// the button and the device, so that the summary shows what is seen here.
void EPGCountrySelectDialog::UpdateLabel(XString text) {
  if (Focus.get() != &CodeButton) return;
  text = EwStringLeft(text, LineupCodeLength);
  CodeButton.OnSetText(text);
  Device()->LineupCode = text;
}

// Replaces the base class's arrow handling, because the controls do not line up: UsaBox spans 70
// to 200 across and CodeButton 250 to 400, so Down from UsaBox is directed there by hand, as is Up
// from "Next". Key releases and other keys go to the base class.
XObject* EPGCountrySelectDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return EPGSetupDialogClass::HandleEvent(event);
  Core::View* focus = Focus.get();
  switch (key->KeyCode) {
    case Core::Up:
      if (focus == &NextButton)
        OnSetFocus(&CodeButton);
      else
        SelectUpper();
      break;
    case Core::Down:
      if (focus == &UsaBox)
        OnSetFocus(&CodeButton);
      else
        SelectLower();
      break;
    case Core::Left:
    case Core::Right:
      // Left and Right move between the two boxes. On the code and "Next" buttons they are
      // consumed without moving the focus, but still restart the time-out.
      if (focus != &NextButton && focus != &CodeButton) {
        if (key->KeyCode == Core::Left)
          SelectLeft();
        else
          SelectRight();
      }
      break;
    default:
      return EPGSetupDialogClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

// EPGSetupResultDialog

EPGSetupResultDialog::EPGSetupResultDialog(XObject* link, XHandle argument) : EPGSetupDialogClass(link, argument) {
  PrevState = &EPGCountrySelectDialog::EwClass;
  // As in the country dialog, this has to precede OnSetWarningInfo.
  ContentHeight = 215;
  OnSetBounds(MakeRect(0, 0, 580, 290));
  OnSetCaption(Text(CreateLineup));
  OnSetWarningInfo(Text(YourLocation));
  HintText.OnSetString(Text(LineupHint));
  XSlot focus = Ew::MakeSlot<&EPGSetupResultDialog::DoFocus>(this);
  NextButton.OnSetText(Strings::Text(Strings::SID_DONE));
  NextButton.OnSetHelpString(Text(DoneHelp));
  NextButton.OnSetOnActivate(Ew::MakeSlot<&EPGSetupResultDialog::EnterNextState>(this));
  // Both buttons report their focus to DoFocus, which puts their help text in the hint.
  NextButton.OnSetOnFocus(focus);
  SetUpEPGText(CodeText, MakeRect(20, 90, 330, 112), Text(YourCode));
  CodeText.OnSetAutoSize(true);
  Add(&CodeText, 0);
  BackButton.OnSetBounds(MakeRect(300, 210, 410, 237));
  BackButton.OnSetText(Strings::Text(Strings::SID_BACK));
  BackButton.OnSetHelpString(Text(BackHelp));
  BackButton.OnSetOnActivate(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterPrevState>(this));
  BackButton.OnSetOnFocus(focus);
  Add(&BackButton, 0);
  OnSetFocus(&NextButton);
}

// Nothing is typed here, so the dialog does not register for messages. The country is added to the
// warning text now that it is known, which may change the dialog's height again.
void EPGSetupResultDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  EPGSetupDialogClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  OnSetWarningInfo(EwConcatString(Text(YourLocation), Text(device->OnGetEPGCountry() != 0 ? Canada : USA)));
  CodeText.OnSetString(EwConcatString(Text(YourCode), device->LineupCode));
  // Puts the help of the already focused button in place of the general hint from the constructor.
  DoFocus(Focus.get());
}

// Lets the base class lay out first, then moves what differs: the image goes 10 lower, the code
// sits 10 below the warning, and two buttons share the row.
void EPGSetupResultDialog::Refresh() {
  EPGSetupDialogClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), m = FrameWidth;
  int32_t y = h - m - kFooterHeight;
  XRect image = InfoImage.Bounds;
  InfoImage.OnSetBounds(Core::RectAt(image, XPoint{image.Point1.X, y + 15}));
  int32_t top = HasCaption ? Divider.Bounds.Point2.Y + 15 : m + 15;
  XRect warning = WarningText.Bounds;
  WarningText.OnSetBounds(Core::RectAt(warning, XPoint{warning.Point1.X, top}));
  XRect code = CodeText.Bounds;
  // Read after WarningText has been moved, as the code's place depends on its new bottom edge.
  int32_t codeTop = WarningText.Bounds.Point2.Y + 10;
  CodeText.OnSetBounds(MakeRect(warning.Point1.X, codeTop, warning.Point1.X + Core::RectWidth(code),
                                codeTop + Core::RectHeight(code)));
  // Centres two buttons with a gap of 60 in the width inside the frame. For 580 wide and a frame
  // of 10: (580 - 20 - 220 - 60) / 2 = 140, so "Done" spans 140 to 250 and "Back" 310 to 420.
  int32_t x = (w - 2 * m - 2 * ItemWidth - 60) / 2;
  NextButton.OnSetBounds(MakeRect(x, y - 48, x + ItemWidth, y - 48 + ItemHeight));
  BackButton.OnSetBounds(MakeRect(x + ItemWidth + 60, y - 48, x + 2 * ItemWidth + 60, y - 48 + ItemHeight));
}

// A sender that is not a button leaves the hint as it is.
void EPGSetupResultDialog::DoFocus(XObject* sender) {
  if (auto* button = Ew::Cast<SkinBin::Button>(sender)) HintText.OnSetString(button->HelpString);
}

// The end of the chain, so no next state is opened. Country and code are read from the device,
// where the country dialog left them; the flag lets that dialog show the stored code next time.
void EPGSetupResultDialog::EnterNextState(XObject*) {
  SkinBin::Wrapper* device = Device();
  device->SetCountryLineup(CountryName(device->OnGetEPGCountry()), device->LineupCode);
  if (device->OnGetIsEPGZIPCodeSetup() != 1) device->OnSetIsEPGZIPCodeSetup(1);
  ClearAll(this);
}

}  // namespace Channels
