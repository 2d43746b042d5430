/*
 * Puts Yes/No questions and a framed message on top of the general dialogs. A button press goes
 * through DoActivate to the Yes or No method, which signals the owner's slot and then moves to the
 * next or the previous state. The question for a USB medium reuses that path: it sets the next
 * state, remembers which medium it asks about, closes the pop-ups around it and watches status
 * events for the removal. The menu it leads to has to be registered before the question is
 * constructed.
 */
#include "units/MediaSetup/ConfirmDialogs.h"

#include <vector>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaSetup/SetupTexts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerConfirmDialog, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(MediaPlayer::MediaPlayerConfirmDialogTemplate, MediaPlayer::MediaPlayerDialogTemplate)
EW_DEFINE_CLASS(MediaPlayer::MediaPlayerOpenConfirmDialog, MediaPlayer::MediaPlayerConfirmDialog)

namespace MediaPlayer {

using Core::MakeRect;

namespace {

constexpr XColor kMessageColor{200, 200, 200, 255};
// The media services' status of a removable medium.
constexpr uint16_t kMediumStatus = 18;
// Compared with SubCode0 of that status; SubCode2 then tells which medium it was.
constexpr int32_t kMediumRemoved = 5;
// The layers that the pop-up subsystem's clear-all closes.
constexpr int32_t kPopupLayers = 0x1E0;

// Only the GUI thread registers and reads.
XClass usbMediaPlayerMenu = nullptr;

}  // namespace

void RegisterUSBMediaPlayerMenu(XClass menu) { usbMediaPlayerMenu = menu; }

XClass USBMediaPlayerMenuClass() { return usbMediaPlayerMenu; }

// MediaPlayerConfirmDialog

MediaPlayerConfirmDialog::MediaPlayerConfirmDialog(XObject* link, XHandle argument)
    : ConfirmOptionDialog(link, argument) {
  // It stays until it is answered.
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(60000);
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  FrameWidth = 0;
  ItemWidth = 110;
  ItemHeight = 27;
  YesButtonLabel = Strings::Text(Strings::SID_YES);
  NoButtonLabel = Strings::Text(Strings::SID_NO);
  // Both buttons share one action, and DoActivate tells them apart by the sender.
  XSlot activate = Ew::MakeSlot<&MediaPlayerConfirmDialog::DoActivate>(this);
  // The buttons are 110 by 27, the same as ItemWidth and ItemHeight, with a gap of 20 between
  // them.
  NonMenuSystem::SetUpDialogButton(YesButton, MakeRect(140, 130, 250, 157), YesButtonLabel, activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  NonMenuSystem::SetUpDialogButton(NoButton, MakeRect(270, 130, 380, 157), NoButtonLabel, activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  Add(&YesButton, 0);
  Add(&NoButton, 0);
  // No has the focus at first, so agreeing takes a deliberate move to Yes; a derived question may
  // choose otherwise.
  OnSetFocus(&NoButton);
  WarningText.OnSetColor(kMessageColor);
  OnSetBounds(MakeRect(0, 0, 530, 200));
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  // Comes last, because it places the buttons and needs them added and the bounds set.
  Refresh();
}

void MediaPlayerConfirmDialog::Refresh() {
  ConfirmOptionDialog::Refresh();
  NonMenuSystem::PlaceButtonPair(*this, YesButton, NoButton);
}

// The button holds a text of its own, so it is set along with the base's label; otherwise the two
// would differ.
void MediaPlayerConfirmDialog::OnSetYesButtonLabel(XString label) {
  ConfirmOptionDialog::OnSetYesButtonLabel(label);
  YesButton.OnSetText(label);
}

void MediaPlayerConfirmDialog::OnSetNoButtonLabel(XString label) {
  ConfirmOptionDialog::OnSetNoButtonLabel(label);
  NoButton.OnSetText(label);
}

// A sender that is neither button is ignored.
void MediaPlayerConfirmDialog::DoActivate(XObject* sender) {
  if (sender == &NoButton)
    DoNoMethod();
  else if (sender == &YesButton)
    DoYesMethod();
}

void MediaPlayerConfirmDialog::DoYesMethod() {
  // The owner's slot is signalled before the state changes, while the dialog is still in place.
  EwSignal(OnYesSlot, this);
  EwSignal(Ew::MakeSlot<&MediaPlayerConfirmDialog::EnterNextState>(this), this);
}

void MediaPlayerConfirmDialog::DoNoMethod() {
  EwSignal(OnNoSlot, this);
  EwSignal(Ew::MakeSlot<&MediaPlayerConfirmDialog::EnterPrevState>(this), this);
}

XObject* MediaPlayerConfirmDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and events that are not keys go to the base untouched.
  if (!key || !key->IsDown) return ConfirmOptionDialog::HandleEvent(event);
  switch (key->KeyCode) {
    // This path moves on without signalling OnYesSlot; the slots are signalled from DoActivate.
    case Core::Ok:
      EwSignal(Ew::MakeSlot<&MediaPlayerConfirmDialog::EnterNextState>(this), this);
      return this;
    case Core::Exit:
    case Core::Clear:
      // Leaving this way also ends the renderer installation, and the flag is cleared before the
      // base acts on the key.
      MainApp::DeviceInterface()->OnSetIsMediaRenderInstallation(false);
      return ConfirmOptionDialog::HandleEvent(event);
    case Core::Up:
      SelectUpper();
      return this;
    case Core::Down:
      SelectLower();
      return this;
    // Yes lies left of No and the focus does not wrap: Left on Yes changes nothing but is still
    // consumed.
    case Core::Left:
      if (Focus.get() == &NoButton) OnSetFocus(&YesButton);
      return this;
    case Core::Right:
      if (Focus.get() == &YesButton) OnSetFocus(&NoButton);
      return this;
    default:
      return ConfirmOptionDialog::HandleEvent(event);
  }
}

// MediaPlayerConfirmDialogTemplate

MediaPlayerConfirmDialogTemplate::MediaPlayerConfirmDialogTemplate(XObject* link, XHandle argument)
    : MediaPlayerDialogTemplate(link, argument) {
  MessageText.OnSetBounds(MakeRect(30, 30, 410, 150));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetColor(kMessageColor);
  MessageText.OnSetAlignV(0);
  MessageText.OnSetString(Strings::Text(MediaSetup::MessageTextPlaceholder));
  Add(&MessageText, 0);
}

XObject* MediaPlayerConfirmDialogTemplate::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return MediaPlayerDialogTemplate::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Ok:
    case Core::Exit:
    case Core::Menu:
    case Core::Left:
    case Core::Right:
    case Core::Red:
    case Core::Return:
    case Core::Clear:
      return MediaPlayerDialogTemplate::HandleEvent(event);
    // Returning this marks the key as handled, so it goes no further; Up and Down are not in the
    // list and end here too.
    default:
      return this;
  }
}

// For a view that is not an option button, or without an owning subsystem, the help bar keeps what
// it shows.
void MediaPlayerConfirmDialogTemplate::DoFocus(XObject* view) {
  auto* button = Ew::Cast<SkinBin::OptionButton>(view);
  if (button && OwnerSubSystem) OwnerSubSystem->UpdateHelp(button->HelpMask, button->HelpString);
}

// MediaPlayerOpenConfirmDialog

MediaPlayerOpenConfirmDialog::MediaPlayerOpenConfirmDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialog(link, argument) {
  // Replaces the base's choice of No, so this question starts on Yes.
  OnSetFocus(&YesButton);
  // Read once, at construction; a menu registered later does not reach a question already built.
  NextState = USBMediaPlayerMenuClass();
  WinID = WinIDs::WIN_ID_OpenConfirmDialog;
  FrameWidth = 0;
  OnSetHasCaption(false);
  OnSetWarningInfo(Strings::Text(MediaSetup::OpenMediaPlayerQuestion));
}

void MediaPlayerOpenConfirmDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerConfirmDialog::Initialize(parameter);
  // Without a SelectedParam the code stays -1.
  if (auto* selected = parameter ? Ew::Cast<SelectedParam>(parameter->Data.get()) : nullptr)
    RemovableCode = selected->ItemIndex;
  CloseOtherPopups();
}

void MediaPlayerOpenConfirmDialog::CloseOtherPopups() {
  // The pop-up subsystem's clear-all would close the question as well: it
  // is already among the forms while it initialises.
  SkinBin::WidgetManager* widgets = MainApp::Widgets();
  // Gathered first and closed afterwards, since closing a form can change the list being walked.
  std::vector<Primitives::KeyRoutingForm*> others;
  // The list counts from 1, so Length() itself is a valid index.
  for (int32_t i = 1; i <= widgets->Length(); ++i) {
    auto* form = Ew::Cast<Primitives::KeyRoutingForm>(widgets->GetNode(i)->data);
    // The mask 0x1E0 joins 0x20, 0x40, 0x80 and 0x100: a form on layer 0x40 is closed, one on
    // 0x200 stays.
    if (form && form != this && (form->Layer & kPopupLayers) != 0) others.push_back(form);
  }
  for (Primitives::KeyRoutingForm* form : others) form->Close();
}

void MediaPlayerOpenConfirmDialog::DoNoMethod() {
  // The owner and the disk's condition are taken before the base's No, which leaves this dialog;
  // the format question is then opened from the local reference.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  bool offerFormat = NonMenuSystem::UsbDiskNeedsFormat();
  MediaPlayerConfirmDialog::DoNoMethod();
  if (offerFormat && popups)
    popups->ShowConfirmDialog(NonMenuSystem::ConfirmTypeUSBDiskFAT32, Constants::MSG_FROM_NONMENUSYSTEM);
}

XObject* MediaPlayerOpenConfirmDialog::HandleEvent(Core::Event* event) {
  auto* status = Ew::Cast<Events::StatusEvent>(event);
  if (!status) return MediaPlayerConfirmDialog::HandleEvent(event);
  if (status->Code == kMediumStatus && status->SubCode0 == kMediumRemoved) {
    EwTrace("%s%i%i", EwNewStringAnsi("Receieved Usb remove event"), RemovableCode, status->SubCode2);
    // Just the medium asked about counts: with RemovableCode 2, the removal of medium 3 leaves the
    // question open.
    if (RemovableCode == status->SubCode2) Close();
  }
  // A status event is consumed here whether it matched or not, so the base class does not see it.
  return this;
}

}  // namespace MediaPlayer
