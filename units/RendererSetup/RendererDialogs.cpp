/*
 * Walks the user through switching the renderer on or off, naming the set and choosing access
 * control. The dialogs name their neighbours in PrevState and NextState; where RendererScreens has
 * no class for a screen, the renderer page takes its place. The on/off and access answers are
 * applied when chosen, whereas a typed name stays in the name button until Done sends it to the
 * media bridge. For typing, the name dialog hides, opens the keyboard and waits for a label-change
 * message, so it has to stay registered with the message agent from Initialize until Close.
 */
#include "units/RendererSetup/RendererDialogs.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RendererSetup/RendererSetupMenu.h"
#include "units/RendererSetup/RendererTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(MediaPlayer::MediaRendererOnOffDialog, MediaPlayer::MediaPlayerConfirmDialog)
EW_DEFINE_CLASS(MediaPlayer::DeviceNameSetupDialog, MediaPlayer::MediaPlayerConfirmDialogTemplate)
EW_DEFINE_CLASS(MediaPlayer::AccessControlSelectDialog, MediaPlayer::MediaPlayerConfirmDialog)

namespace MediaPlayer {

using Core::MakeRect;

namespace {

constexpr int32_t kLongestDeviceName = 64;
constexpr int32_t kButtonHelpMask = NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn;
constexpr int32_t kDlnaOnly = 1, kDlnaWithRenderer = 3;
// None of these codes is 0, which DownKey returns for anything that is not a key press.
constexpr uint16_t kKeyOk = 1, kKeyUp = 4, kKeyDown = 5, kKeyLeft = 6, kKeyRight = 7, kKeyBack = 41;


// Builds one comma-separated help text: A, B and C become "A,B,C". Starting from null keeps a
// comma from leading the result, and an empty list gives null.
XString Joined(std::initializer_list<const XVariant<XStringConst>*> texts) {
  XString joined = nullptr;
  for (const XVariant<XStringConst>* text : texts)
    joined = joined ? EwConcatString(EwConcatStringChar(joined, u','), Strings::Text(*text)) : Strings::Text(*text);
  return joined;
}

Media::MediaWrapper* Bridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// The code of a key going down, or 0 for a key release and for events that are not keys, so
// callers can switch on the result directly.
uint16_t DownKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key->KeyCode : 0;
}

// The button gets an empty activation slot: OK is dealt with in
// DeviceNameSetupDialog::HandleEvent, according to which button has the focus.
void SetUpTextButton(SkinBin::Button& button, XRect bounds, XString text, XString help) {
  NonMenuSystem::SetUpDialogButton(button, bounds, text, XSlot{}, Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  button.OnSetHelpString(help);
  button.OnSetHelpMask(kButtonHelpMask);
}

}  // namespace

// Switches DLNA to 3 with the renderer or 1 without it. The bridge is told in either case; without
// a device interface the change takes effect there but is not kept.
void ApplyRenderer(bool on) {
  int32_t value = on ? kDlnaWithRenderer : kDlnaOnly;
  Bridge()->SetEnableDlna(value);
  // Kept, so that the next start brings the renderer back as it was left.
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) {
    device->OnSetMediaRenderer(on ? 1 : 0);
    device->OnSetEnableDlna(value);
  }
}

// A name of 64 characters passes and one of 65 fails. "TV 1" is accepted, "TV#1" is refused in the
// loop and "TV " by the last line.
bool DeviceNameAccepted(XString name) {
  int32_t length = EwGetStringLength(name);
  if (length > kLongestDeviceName) return false;
  for (int32_t i = 0; i < length; ++i) {
    switch (EwGetStringChar(name, i)) {
      case '#': case '$': case '@': case '[': case '\\': case ']': case '^': case '`': case '{': case '}': case '~':
        return false;
      default:
        break;
    }
  }
  // The length test has to come first: for an empty name the index would be -1.
  return length == 0 || EwGetStringChar(name, length - 1) != ' ';
}

// MediaRendererOnOffDialog

MediaRendererOnOffDialog::MediaRendererOnOffDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 510, 258));
  FrameWidth = 0;
  // Both slots end in ApplyRenderer and differ only in the flag. The name dialog lies ahead of
  // this one and the renderer page behind it.
  OnYesSlot = Ew::MakeSlot<&MediaRendererOnOffDialog::EnableMediaRenderer>(this);
  OnNoSlot = Ew::MakeSlot<&MediaRendererOnOffDialog::DisableMediaRenderer>(this);
  NextState = &DeviceNameSetupDialog::EwClass;
  PrevState = &MediaRenderSetupMenu::EwClass;
  // Called from the constructor, this reaches the class's own EwReInit, so the texts are set once
  // here and again on each later re-init.
  EwReInit();
}

void MediaRendererOnOffDialog::EwReInit() {
  MediaPlayerConfirmDialog::EwReInit();
  OnSetCaption(RendererText(RendererSetup::TextMediaRenderer));
  OnSetWarningInfo(RendererText(RendererSetup::TextRendererQuestion));
  OnSetYesButtonLabel(RendererText(RendererSetup::TextOn));
  OnSetNoButtonLabel(RendererText(RendererSetup::TextOff));
}

void MediaRendererOnOffDialog::EnableMediaRenderer(XObject*) { ApplyRenderer(true); }

void MediaRendererOnOffDialog::DisableMediaRenderer(XObject*) { ApplyRenderer(false); }

// AccessControlSelectDialog

AccessControlSelectDialog::AccessControlSelectDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 510, 258));
  FrameWidth = 0;
  PrevState = &DeviceNameSetupDialog::EwClass;
  EwReInit();
}

void AccessControlSelectDialog::EwReInit() {
  MediaPlayerConfirmDialog::EwReInit();
  OnSetCaption(RendererText(RendererSetup::TextMediaControllerSetup));
  OnSetWarningInfo(RendererText(RendererSetup::TextAccessControlQuestion));
  OnSetYesButtonLabel(RendererText(RendererSetup::TextOn));
  OnSetNoButtonLabel(RendererText(RendererSetup::TextOff));
}

// The screens after this one that are not part of the set go back to the page.
void AccessControlSelectDialog::DoYesMethod() {
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetDMC_AccessControl(1);
  // NextState depends on the answer, so it is chosen here and not in the constructor, and it must
  // be in place before the base's method runs.
  NextState = RendererScreens().RegistrationQuestion ? RendererScreens().RegistrationQuestion
                                                     : &MediaRenderSetupMenu::EwClass;
  MediaPlayerConfirmDialog::DoYesMethod();
}

// Does not go through the base's DoNoMethod: it signals OnNoSlot and enters NextState itself, so
// that No also leads forward, to the maximum volume, or to the page if that screen is absent.
void AccessControlSelectDialog::DoNoMethod() {
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetDMC_AccessControl(0);
  NextState = RendererScreens().MaximumVolume ? RendererScreens().MaximumVolume : &MediaRenderSetupMenu::EwClass;
  EwSignal(OnNoSlot, this);
  EnterNextState(this);
}

// DeviceNameSetupDialog

DeviceNameSetupDialog::DeviceNameSetupDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialogTemplate(link, argument) {
  // The message starts below the caption and its divider and ends above the
  // name row.
  MessageText.OnSetBounds(MakeRect(30, 45, 420, 95));
  Label.OnSetBounds(MakeRect(20, 104, 113, 126));
  Label.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  Label.OnSetAutoSize(true);
  Label.OnSetColor(XColor{0xC8, 0xC8, 0xC8, 0xFF});
  Label.OnSetAlignV(1);
  Add(&Label, 0);
  // Texts and help start as null; SetTexts supplies the labels and help, and Initialize the name.
  SetUpTextButton(NameButton, MakeRect(140, 100, 340, 130), nullptr, nullptr);
  NameButton.OnSetTextAlignH(0);
  NameButton.OnSetTextGap(8);
  // White in all three states, so the name looks the same whether or not its button has the focus.
  for (auto setter : {&Button::Button::OnSetNonfocused_TextColor, &Button::Button::OnSetDefault_TextColor,
                      &Button::Button::OnSetFocused_TextColor})
    (NameButton.*setter)(XColor{0xFF, 0xFF, 0xFF, 0xFF});
  SetUpTextButton(DoneButton, MakeRect(169, 150, 292, 180), nullptr, nullptr);
  SetUpTextButton(ResetButton, MakeRect(354, 100, 434, 130), nullptr, nullptr);
  for (SkinBin::Button* button : {&NameButton, &DoneButton, &ResetButton}) {
    button->OnSetOnFocus(Ew::MakeSlot<&DeviceNameSetupDialog::DoFocus>(this));
    Add(button, 0);
  }
  OnSetFocus(&NameButton);
  SetTexts();
}

// Leaves the text of NameButton alone: it holds the name being edited, which a re-init must not
// replace.
void DeviceNameSetupDialog::SetTexts() {
  OnSetCaption(RendererText(RendererSetup::TextDeviceNameSetup));
  MessageText.OnSetString(RendererText(RendererSetup::TextDeviceNameMessage));
  Label.OnSetString(RendererText(RendererSetup::TextDeviceNameLabel));
  NameButton.OnSetHelpString(Joined({&Strings::SID_EDIT, &Strings::SID_BACK}));
  DoneButton.OnSetText(Strings::Text(Strings::SID_DONE));
  DoneButton.OnSetHelpString(Joined({&Strings::SID_ENTER, &Strings::SID_BACK}));
  ResetButton.OnSetText(Strings::Text(Strings::SID_RESET));
  ResetButton.OnSetHelpString(Joined({&Strings::SID_ENTER, &Strings::SID_BACK}));
}

void DeviceNameSetupDialog::EwReInit() {
  MediaPlayerConfirmDialogTemplate::EwReInit();
  SetTexts();
}

void DeviceNameSetupDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerConfirmDialogTemplate::Initialize(parameter);
  // Needed for the keyboard's result to reach HandleMessage; Close takes the registration back.
  MainApp::Messages()->Register(this);
  NameButton.OnSetText(Bridge()->GetDmrName());
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // During the installation this is a middle step, between the on/off question and access control.
  // Opened outside it, both directions lead back to the renderer page.
  if (device && device->OnGetIsMediaRenderInstallation()) {
    PrevState = &MediaRendererOnOffDialog::EwClass;
    NextState = RendererScreens().AccessControl ? RendererScreens().AccessControl : &MediaRenderSetupMenu::EwClass;
  } else {
    PrevState = &MediaRenderSetupMenu::EwClass;
    NextState = &MediaRenderSetupMenu::EwClass;
  }
}

void DeviceNameSetupDialog::Refresh() {
  MediaPlayerConfirmDialogTemplate::Refresh();
  // The controls hide with the dialog while the keyboard or the message shows.
  for (SkinBin::Button* button : {&NameButton, &DoneButton, &ResetButton}) button->OnSetVisible(true);
}

// Takes down an invalid-name message that is still up. With the reference cleared, a late timeout
// finds nothing to do in InvalidNameTimedOut.
void DeviceNameSetupDialog::Close() {
  if (MessageBar) {
    MessageBar->Close();
    MessageBar = nullptr;
  }
  MediaPlayerConfirmDialogTemplate::Close();
  MainApp::Messages()->UnRegister(this);
}

void DeviceNameSetupDialog::DoFocus(XObject* view) {
  auto* button = Ew::Cast<SkinBin::Button>(view);
  if (button && OwnerSubSystem) OwnerSubSystem->UpdateHelp(button->HelpMask, button->HelpString);
}

// OK and the four arrows are always consumed here, even when they change nothing. Back reaches the
// base only when no invalid-name message is up; other events go straight to it.
XObject* DeviceNameSetupDialog::HandleEvent(Core::Event* event) {
  switch (DownKey(event)) {
    case kKeyOk:
      if (Focus.get() == &NameButton) {
        OpenKeyboard(NameButton.Text);
      } else if (Focus.get() == &ResetButton) {
        // Reset acts on the bridge at once, without waiting for Done. The name is then read back,
        // because the bridge decides what it becomes.
        Bridge()->ResetDmrName();
        NameButton.OnSetText(Bridge()->GetDmrName());
        OnSetFocus(&NameButton);
      } else if (Focus.get() == &DoneButton && NextState) {
        // The only place where an edited name is sent to the bridge; leaving with Back drops it.
        Bridge()->SetDmrName(NameButton.Text);
        // The owner is kept in a local reference across Close, because the change of state comes
        // after it.
        Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
        auto* state = Ew::New<SubSystem::State>();
        state->Class = NextState;
        state->PrevState = &DeviceNameSetupDialog::EwClass;
        Close();
        if (popups) popups->ChangeState(state);
      }
      return this;
    // Name and Reset share the upper row with Done below them, so Up goes to the name and Down to
    // Done from wherever the focus is. Left and Right move only between Name and Reset.
    case kKeyUp:
      OnSetFocus(&NameButton);
      return this;
    case kKeyDown:
      OnSetFocus(&DoneButton);
      return this;
    case kKeyLeft:
      if (Focus.get() == &ResetButton) OnSetFocus(&NameButton);
      return this;
    case kKeyRight:
      if (Focus.get() == &NameButton) OnSetFocus(&ResetButton);
      return this;
    case kKeyBack:
      // While the message shows, Back ends it early and brings the dialog back instead of leaving
      // the screen.
      if (MessageBar) {
        ShowAgain();
        return this;
      }
      break;
    default:
      break;
  }
  return MediaPlayerConfirmDialogTemplate::HandleEvent(event);
}

void DeviceNameSetupDialog::OpenKeyboard(XString name) {
  // Checked before hiding: without an owner no keyboard could open, and the dialog would vanish
  // with nothing in its place.
  if (!OwnerSubSystem) return;
  // Hidden but not closed, so the dialog keeps its registration, its focus and the current name
  // while the user types.
  OnSetVisible(false);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Flag = true;
  open->Value = 255;
  open->OpenMode = NextOpenMode();
  open->Text = name;
  open->Trigger = this;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::KeyPad::EwClass;
  state->PrevState = &DeviceNameSetupDialog::EwClass;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

// Brings the hidden dialog back after the keyboard or the message, with the button that had the
// focus before.
void DeviceNameSetupDialog::ShowAgain() {
  if (MessageBar) {
    // The local reference keeps the bar alive through its Close, and the member is cleared first,
    // so anything that Close sets off already finds no message.
    Ew::Ref<NonMenuSystem::DirectMessageBar> bar = MessageBar;
    MessageBar = nullptr;
    bar->Close();
  }
  OnSetVisible(true);
  if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
  // The keyboard or the message may have changed the help bar, so the focused button's help is put
  // back.
  DoFocus(Focus.get());
}

// Receives the keyboard's result. An accepted name only goes into the button; a refused one is
// dropped, so the button still holds the previous name when the keyboard reopens.
void DeviceNameSetupDialog::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  if (!Ew::Cast<SkinBin::Button>(Focus.get())) return;
  // Null when the message carries no string object, which is how a keyboard left without a name is
  // told from an empty name that was entered.
  auto* typed = Ew::Cast<Structures::RefString>(message->Object.get());
  // The keyboard left without a name: the dialog as it was.
  if (!typed) {
    ShowAgain();
    return;
  }
  if (DeviceNameAccepted(typed->Value)) {
    ShowAgain();
    NameButton.OnSetText(typed->Value);
    return;
  }
  // The dialog stays hidden behind the message; then the keyboard again.
  if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
  // The message goes into the owner's group, or into the dialog's parent group when there is no
  // owner. It is not placed in the dialog itself, which is hidden.
  auto* popups = static_cast<Core::Group*>(OwnerSubSystem.get());
  MessageBar = NonMenuSystem::DirectMessageBar::OpenWarning(
      popups ? popups : ParentGroup.get(), RendererText(RendererSetup::TextInvalidName),
      InvalidNameShownMs, Ew::MakeSlot<&DeviceNameSetupDialog::InvalidNameTimedOut>(this));
  // Two lines: raised so that the help bar beneath stays readable.
  XRect at = MessageBar->Bounds;
  // Moves the bar without resizing it: one spanning y 400 to 460 ends up at 330 to 390.
  MessageBar->OnSetBounds(MakeRect(at.Point1.X, at.Point1.Y - 70, at.Point2.X, at.Point2.Y - 70));
  // Back is the one key offered here, since HandleEvent uses it to end the message early.
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(NonMenuSystem::HelpReturn, Strings::Text(Strings::SID_BACK));
}

void DeviceNameSetupDialog::InvalidNameTimedOut(XObject*) {
  // If Back has already dismissed the message, ShowAgain has cleared the member and the keyboard
  // must not open over the dialog.
  if (!MessageBar) return;
  Ew::Ref<NonMenuSystem::DirectMessageBar> bar = MessageBar;
  MessageBar = nullptr;
  bar->Close();
  OpenKeyboard(NameButton.Text);
}

}  // namespace MediaPlayer
