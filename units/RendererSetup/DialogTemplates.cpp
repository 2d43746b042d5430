#include "units/RendererSetup/DialogTemplates.h"

#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerDialogTemplate, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(MediaPlayer::MediaPlayerConfirmDialog, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(MediaPlayer::MediaPlayerConfirmDialogTemplate, MediaPlayer::MediaPlayerDialogTemplate)

namespace MediaPlayer {

using Core::MakeRect;

namespace {

constexpr uint16_t kOk = 1, kExit = 2, kMenu = 3, kUp = 4, kDown = 5, kLeft = 6, kRight = 7, kRed = 20, kBack = 41,
                   kSecondExit = 45;

// The key of a key-down event; 0 for anything else.
uint16_t KeyDown(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key->KeyCode : 0;
}

}  // namespace

XString RendererText(const XVariant<XStringConst>& text) {
  XString loaded = EwGetVariantOfString(&text);
  std::u16string out;
  for (int32_t i = 0, length = EwGetStringLength(loaded); i < length; ++i) {
    bool lineBreak = loaded[i] == u'\\' && i + 1 < length && loaded[i + 1] == u'n';
    out.push_back(lineBreak ? u'\n' : static_cast<char16_t>(loaded[i]));
    if (lineBreak) ++i;
  }
  return EwNewString(reinterpret_cast<const XChar*>(out.c_str()));
}

void EndRendererInstallation() {
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(false);
}

// MediaPlayerDialogTemplate

MediaPlayerDialogTemplate::MediaPlayerDialogTemplate(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  // The whole dialog is content: no frame around it.
  FrameWidth = 0;
  OnSetBounds(MakeRect(0, 0, 450, 200));
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(60000);
}

XObject* MediaPlayerDialogTemplate::HandleEvent(Core::Event* event) {
  switch (KeyDown(event)) {
    case kOk:
      if (OwnerSubSystem && NextState) {
        auto* state = Ew::New<SubSystem::State>();
        state->Class = NextState;
        Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
        Close();
        popups->ChangeState(state);
      }
      return this;
    case kExit:
    case kSecondExit:
      EndRendererInstallation();
      break;
    default:
      break;
  }
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

// MediaPlayerConfirmDialog

MediaPlayerConfirmDialog::MediaPlayerConfirmDialog(XObject* link, XHandle argument)
    : NonMenuSystem::ConfirmOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(60000);
  FrameWidth = 0;
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  WarningText.OnSetColor(XColor{200, 200, 200, 255});
  ItemWidth = 110;
  ItemHeight = 27;
  XSlot activate = Ew::MakeSlot<&MediaPlayerConfirmDialog::DoActivate>(this);
  NonMenuSystem::SetUpDialogButton(YesButton, MakeRect(140, 130, 250, 157), Strings::Text(Strings::SID_YES), activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  NonMenuSystem::SetUpDialogButton(NoButton, MakeRect(270, 130, 380, 157), Strings::Text(Strings::SID_NO), activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  Add(&YesButton, 0);
  Add(&NoButton, 0);
  YesButtonLabel = Strings::Text(Strings::SID_YES);
  NoButtonLabel = Strings::Text(Strings::SID_NO);
  OnSetFocus(&NoButton);
  OnSetBounds(MakeRect(0, 0, 530, 200));
}

void MediaPlayerConfirmDialog::Refresh() {
  NonMenuSystem::ConfirmOptionDialog::Refresh();
  NonMenuSystem::PlaceButtonPair(*this, YesButton, NoButton);
}

void MediaPlayerConfirmDialog::OnSetYesButtonLabel(XString label) {
  NonMenuSystem::ConfirmOptionDialog::OnSetYesButtonLabel(label);
  YesButton.OnSetText(label);
}

void MediaPlayerConfirmDialog::OnSetNoButtonLabel(XString label) {
  NonMenuSystem::ConfirmOptionDialog::OnSetNoButtonLabel(label);
  NoButton.OnSetText(label);
}

void MediaPlayerConfirmDialog::DoActivate(XObject* sender) {
  if (sender == &NoButton) DoNoMethod();
  else if (sender == &YesButton) DoYesMethod();
}

void MediaPlayerConfirmDialog::DoYesMethod() {
  EwSignal(OnYesSlot, this);
  EnterNextState(this);
}

void MediaPlayerConfirmDialog::DoNoMethod() {
  EwSignal(OnNoSlot, this);
  EnterPrevState(this);
}

XObject* MediaPlayerConfirmDialog::HandleEvent(Core::Event* event) {
  switch (KeyDown(event)) {
    case kOk:
      EnterNextState(this);
      return this;
    case kExit:
    case kSecondExit:
      EndRendererInstallation();
      break;
    case kUp:
    case kDown:
      return this;
    case kLeft:
      if (Focus.get() == &NoButton) OnSetFocus(&YesButton);
      return this;
    case kRight:
      if (Focus.get() == &YesButton) OnSetFocus(&NoButton);
      return this;
    default:
      break;
  }
  return NonMenuSystem::ConfirmOptionDialog::HandleEvent(event);
}

// MediaPlayerConfirmDialogTemplate

MediaPlayerConfirmDialogTemplate::MediaPlayerConfirmDialogTemplate(XObject* link, XHandle argument)
    : MediaPlayerDialogTemplate(link, argument) {
  // Below the caption and its divider.
  MessageText.OnSetBounds(MakeRect(30, 45, 420, 95));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetString(EwNewStringAnsi("Message Text"));
  MessageText.OnSetColor(XColor{200, 200, 200, 255});
  MessageText.OnSetAlignV(0);
  Add(&MessageText, 0);
}

XObject* MediaPlayerConfirmDialogTemplate::HandleEvent(Core::Event* event) {
  switch (KeyDown(event)) {
    case 0:
    case kOk:
    case kExit:
    case kMenu:
    case kLeft:
    case kRight:
    case kRed:
    case kBack:
    case kSecondExit:
      return MediaPlayerDialogTemplate::HandleEvent(event);
    default:
      return this;
  }
}

void MediaPlayerConfirmDialogTemplate::DoFocus(XObject* view) {
  auto* button = Ew::Cast<SkinBin::Button>(view);
  if (button && OwnerSubSystem) OwnerSubSystem->UpdateHelp(button->HelpMask, button->HelpString);
}

}  // namespace MediaPlayer
