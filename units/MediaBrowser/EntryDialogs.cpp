/*
 * Provides the small dialogs around the media browser: a base whose OK key opens NextState, the
 * menu that picks a kind of media, and the details of the current medium. The menu is opened
 * through OpenUSBMediaPlayerMenu; a button's tag travels as the value of a UserRefInt to the
 * device selection, whose class Initialize fetches from the player registry. The details dialog
 * reads the current medium from the shared Media::MediaWrapper as it opens. Screens are changed by
 * filling a SubSystem::State, closing the dialog and passing the state to the pop-up controller.
 */
#include "units/MediaBrowser/EntryDialogs.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/Media/MediaWrapper.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaEntry/EntryTexts.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerDialogTemplate, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(MediaPlayer::USBMediaPlayerMenu, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(MediaPlayer::DmsDeviceInfo, MediaPlayer::MediaPlayerDialogTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr int32_t kHelpBack = 0x40000;

Media::MediaWrapper* EntryBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

XString EntryText(const XVariant<XStringConst>& text) { return Strings::Text(text); }

XString LabelText(const XVariant<XStringConst>& text) { return EwConcatStringChar(EntryText(text), ':'); }

// The same font in every state of the button.
void UseFont(SkinBin::Button& button, Resources::Font* font) {
  button.OnSetTextFont(font);
  button.OnSetDefault_TextFont(font);
  button.OnSetNonfocused_TextFont(font);
  button.OnSetFocused_TextFont(font);
  button.OnSetDisabled_TextFont(font);
}

// A button that only shows a text.
void MakeTextField(SkinBin::Button& field, XRect bounds) {
  field.OnSetBounds(bounds);
  field.OnSetTextAlignH(0);
  field.OnSetTextGap(4);
  UseFont(field, Art::Font(Fonts::MediumFont));
  field.OnSetDefault_TextColor(Art::StandardTextColor);
  field.OnSetNonfocused_TextColor(Art::StandardTextColor);
  field.OnSetFocused_TextColor(Art::StandardTextColor);
  field.OnSetText(nullptr);
  // No button look: only the text shows.
  field.OnSetDefault_Bitmap(nullptr);
  field.OnSetNonfocused_Bitmap(nullptr);
  field.OnSetFocused_Bitmap(nullptr);
  field.OnSetDisabled_Bitmap(nullptr);
  field.BackgroundFrame.OnSetVisible(false);
}

}  // namespace

// MediaPlayerDialogTemplate

MediaPlayerDialogTemplate::MediaPlayerDialogTemplate(XObject* link, XHandle argument)
    : WyrWidgetClass(link, argument) {
  // The whole dialog is content: no frame around it.
  FrameWidth = 0;
  OnSetBounds(MakeRect(0, 0, 450, 200));
  // The time-out closes nothing: the dialog stays until a key takes it away.
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(TimeOut);
}

// OK builds the next state from NextState, which must be set by then, and uses up the key. Exit
// and Clear only switch the renderer flag off and then go on to the base class, which does the
// rest.
XObject* MediaPlayerDialogTemplate::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == Core::Ok && OwnerSubSystem) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = NextState;
    // Held in a reference of its own, since the controller is needed after Close.
    Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
    Close();
    popups->ChangeState(state);
    return this;
  }
  // Leaving with EXIT or 45 also leaves the renderer's set-up.
  if (key && key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear))
    MainApp::DeviceInterface()->OnSetIsMediaRenderInstallation(false);
  return WyrWidgetClass::HandleEvent(event);
}

// Does nothing in the base; the arguments are ignored.
void MediaPlayerDialogTemplate::LaunchPlayer(int32_t, int32_t, int32_t, bool, XString) {}

// USBMediaPlayerMenu

USBMediaPlayerMenu::USBMediaPlayerMenu(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetFrameWidth(0);
  OnSetBounds(MakeRect(0, 0, 300, 260));
  OnSetTimeOutValue(60000);
  // Paired with Buttons by index, so the two orders must be changed together: the kind becomes the
  // button's tag, and DoActivate passes that tag on.
  static constexpr int32_t kKinds[ButtonCount] = {RECORD, MOVIE, PHOTO, MUSIC};
  for (int32_t i = 0; i < ButtonCount; ++i) {
    SkinBin::Button& button = *Buttons[i];
    // Rows are 30 pixels apart and 27 high: the third button, i = 2, spans 116 to 143.
    int32_t top = 56 + 30 * i;
    button.OnSetBounds(MakeRect(26, top, 206, top + 27));
    button.OnSetTag(kKinds[i]);
    button.OnSetOnActivate(Ew::MakeSlot<&USBMediaPlayerMenu::DoActivate>(this));
    button.OnSetNonfocused_Bitmap(nullptr);
    button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::TimeZoneListButtonFocus));
    UseFont(button, Art::Font(Fonts::MediumFont));
    button.OnSetDisabled_TextColor(Art::DisableTextColor);
    button.OnSetTextAlignH(0);
    button.OnSetTextGap(10);
    Add(&button, 0);
  }
  SetTexts();
  OnSetFocus(&RecordingsButton);
  Refresh();
}

void USBMediaPlayerMenu::SetTexts() {
  OnSetCaption(EntryText(MediaEntry::MediaPlayerTitle));
  RecordingsButton.OnSetText(EntryText(MediaEntry::Recordings));
  VideoButton.OnSetText(EntryText(MediaEntry::Video));
  PhotoButton.OnSetText(EntryText(MediaEntry::Photo));
  MusicButton.OnSetText(EntryText(MediaEntry::Music));
}

// The captions are set again from the string table; positions, tags and focus stay as the
// constructor left them.
void USBMediaPlayerMenu::EwReInit() {
  WyrWidgetClass::EwReInit();
  SetTexts();
}

void USBMediaPlayerMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  // The device selection lives above this unit; it registers its class.
  for (SkinBin::Button* button : Buttons) button->OnSetNextState(DeviceSelectClass());
  Media::MediaWrapper* bridge = EntryBridge();
  // Connected media and registered servers are counted together, so one server without any disk is
  // enough to enable video, photo and music. The count is taken as the menu opens. Recordings do
  // not depend on it.
  bool nothing = bridge->GetMediumCount() + bridge->GetRegisteredServerCount() < 1;
  VideoButton.OnSetIsDisabled(nothing);
  PhotoButton.OnSetIsDisabled(nothing);
  MusicButton.OnSetIsDisabled(nothing);
  RecordingsButton.OnSetIsDisabled(false);
}

XObject* USBMediaPlayerMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  // Without a focused button the walk starts from the first one.
  int32_t at = 0;
  for (int32_t i = 0; i < ButtonCount; ++i)
    if (Focus.get() == Buttons[i]) at = i;
  switch (key->KeyCode) {
    case Core::Up:
      // Adding ButtonCount before taking one off keeps the remainder from going negative: from
      // button 0 of 4, (0 + 3) % 4 gives 3, so Up wraps to the last button.
      OnSetFocus(Buttons[(at + ButtonCount - 1) % ButtonCount]);
      break;
    case Core::Down:
      OnSetFocus(Buttons[(at + 1) % ButtonCount]);
      break;
    case Core::Ok:
    case Core::Left:
    // These three keys are used up here and just restart the time-out; the base class does not see
    // them.
    case Core::Right:
      break;
    default:
      return WyrWidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

// Called by the button that was activated. It packs the media kind and the open mode into the
// parameter and names this menu as the state to come back to.
void USBMediaPlayerMenu::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  // A greyed kind has nothing to browse.
  if (!button || button->IsDisabled || !button->NextState || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = button->Tag;
  open->OpenMode = NextOpenMode();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = button->NextState;
  state->Parameter = open;
  state->PrevState = EwClassOf(this);
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  popups->ChangeState(state);
}

// Opens the menu with the open mode in its parameter and hands back what ChangeState returns;
// without a controller there is nothing to open and the result is null.
Primitives::KeyRoutingForm* OpenUSBMediaPlayerMenu(NonMenuSystem::NonMenuSystem* popups, int32_t openMode) {
  if (!popups) return nullptr;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = openMode;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &USBMediaPlayerMenu::EwClass;
  state->Parameter = open;
  return popups->ChangeState(state);
}

// DmsDeviceInfo

DmsDeviceInfo::DmsDeviceInfo(XObject* link, XHandle argument) : MediaPlayerDialogTemplate(link, argument) {
  OnSetBounds(MakeRect(0, 0, 620, 200));
  WidgetOrigin = XPoint{190, 220};
  WinID = WinIDs::WIN_ID_DEVICE_INFO;
  // Opened over a browse list, whose texts would show through the usual panel.
  BackgroundFrame.OnSetBitmap(Art::Bitmap(MediaPlayer::MediaDialogOpaqueBg));
  OnSetTimeOutValue(TimeOut);
  // The base constructor has just emptied this slot. Setting it again here makes this dialog,
  // unlike the base, leave by itself when the time runs out.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  // Two columns that meet at 165, labels on the left and values on the right, in rows from 58 to
  // 83 and 85 to 110.
  MakeTextField(NameLabel, MakeRect(25, 58, 165, 83));
  MakeTextField(AddressLabel, MakeRect(25, 85, 165, 110));
  MakeTextField(NameValue, MakeRect(165, 58, 525, 83));
  MakeTextField(AddressValue, MakeRect(165, 85, 525, 110));
  for (SkinBin::Button* field : {&NameLabel, &AddressLabel, &NameValue, &AddressValue}) Add(field, 0);
  SetTexts();
}

void DmsDeviceInfo::SetTexts() {
  OnSetCaption(EntryText(MediaEntry::DeviceInformation));
  NameLabel.OnSetText(LabelText(MediaEntry::DeviceName));
  AddressLabel.OnSetText(LabelText(MediaEntry::IpAddress));
  AddressLabel.OnSetHelpString(
      EwConcatString(EwConcatStringChar(EntryText(MediaEntry::HelpEdit), ','), EntryText(MediaEntry::HelpBack)));
}

void DmsDeviceInfo::EwReInit() {
  MediaPlayerDialogTemplate::EwReInit();
  SetTexts();
}

// Fills in the values when the dialog opens. With no current medium the value fields stay empty,
// and Refresh still sets the help line.
void DmsDeviceInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerDialogTemplate::Initialize(parameter);
  // The fields are there to be read, so none of them takes the focus.
  OnSetFocus(nullptr);
  Media::MediaWrapper* bridge = EntryBridge();
  Media::MediumDevice* medium = bridge->GetCurMedium();
  if (!medium) {
    Refresh();
    return;
  }
  Media::MediumDevice* details = bridge->GetMediumDetail(medium->Uri);
  // A medium the bridge no longer knows shows its own name and no address.
  NameValue.OnSetText(details ? details->Name : medium->Name);
  // Null both when the wrapper has no details and when the medium is not a server; in either case
  // the whole address row is hidden.
  auto* server = Ew::Cast<Media::MediaServer>(details);
  if (server) AddressValue.OnSetText(server->IpAddress);
  AddressLabel.OnSetVisible(server != nullptr);
  AddressValue.OnSetVisible(server != nullptr);
  Refresh();
}

// Puts the Back hint in the help line after the base class has refreshed. The hint belongs to the
// controller, so without one the call leaves a trace and changes nothing.
void DmsDeviceInfo::Refresh() {
  MediaPlayerDialogTemplate::Refresh();
  if (!OwnerSubSystem) {
    EwTrace("%s", EwNewStringAnsi("nonmenusys is null"));
    return;
  }
  OwnerSubSystem->UpdateHelp(kHelpBack, EntryText(MediaEntry::HelpBack));
}

}  // namespace MediaPlayer
