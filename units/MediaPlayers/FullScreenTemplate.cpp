/*
 * Gives the full-screen media players their common life cycle, exits, warning bars and 3D
 * indicators. Initialize selects the media source and registers for messages, and Close undoes the
 * registration and takes the bars down. HandleEvent is the hub: keys, renderer reports, network
 * loss, removed media and standby each take their own way out, and HandleMessage feeds some
 * messages back into it. IsDMR marks a player driven by a remote controller; it changes the
 * time-out, the start message and the test for a removed medium. ReturnItemIndex and ReturnClass
 * carry the way back to the browse screen.
 */
#include "units/MediaPlayers/FullScreenTemplate.h"

#include "platform/xpm_3d.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/NonMenuSystem/RendererPlayers.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerFullScreenTemplate, NonMenuSystem::WidgetClass)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kIndicatorBackground{0, 3, 12, 216};
constexpr XColor kIndicatorText{0xC8, 0xC8, 0xC8, 0xFF};
// Values of DisplayState. Is3DMode counts 1 and 3 as 3D, while Show3DInfo has a text for 4 as
// well.
constexpr int32_t kShown3D = 1, kConverted3D = 3, kShown2D = 4;
constexpr int32_t kDisplayIn3D = 2;
constexpr int32_t kRemoved = 5;

// The same font and colours go to the default, nonfocused, focused and disabled looks, so the
// plate does not change with the button's state. It stays hidden until Show3DInfo turns it on.
void SetUpIndicator(SkinBin::Button& button, XRect bounds, XString text) {
  button.OnSetBounds(bounds);
  button.OnSetText(text);
  Resources::Font* font = Art::Font(Fonts::BannerDescription);
  button.OnSetTextFont(font);
  button.OnSetTextColor(kIndicatorText);
  button.OnSetBackgroundColor(kIndicatorBackground);
  button.OnSetDefault_TextFont(font);
  button.OnSetNonfocused_TextFont(font);
  button.OnSetFocused_TextFont(font);
  button.OnSetDisabled_TextFont(font);
  button.OnSetDefault_TextColor(kIndicatorText);
  button.OnSetNonfocused_TextColor(kIndicatorText);
  button.OnSetFocused_TextColor(kIndicatorText);
  button.OnSetDisabled_TextColor(kIndicatorText);
  button.OnSetDefault_BackgroundColor(kIndicatorBackground);
  button.OnSetNonfocused_BackgroundColor(kIndicatorBackground);
  button.OnSetFocused_BackgroundColor(kIndicatorBackground);
  button.OnSetDisabled_BackgroundColor(kIndicatorBackground);
  // A plain coloured plate: no dialog-button art.
  button.OnSetNonfocused_Bitmap(nullptr);
  button.OnSetFocused_Bitmap(nullptr);
  button.OnSetVisible(false);
}

// On other series Is3DMode answers false, so Exit3DMode does nothing, and Show3DInfo hides both
// plates.
bool HasThreeD(SkinBin::Wrapper* device) {
  int16_t series = device->OnGetSeriesType();
  return series == 2 || series == 3;
}

// Whether `location` holds `name`; an empty name names nothing.
bool Names(XString location, XString name) {
  return EwGetStringLength(name) > 0 && EwGetStringLength(location) > 0 && EwStringFind(location, name, 0) >= 0;
}

}  // namespace

MediaPlayerFullScreenTemplate::MediaPlayerFullScreenTemplate(XObject* link, XHandle argument)
    : WidgetClass(link, argument) {
  KeyPressTimer.OnSetBegin(KeyPressWindow);
  KeyPressTimer.OnSetPeriod(0);
  KeyPressTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaPlayerFullScreenTemplate::KeyPressTimerSlot>(this));
  SetUpIndicator(Mode3DButton, MakeRect(30, 38, 110, 58), Strings::Text(Strings::SID_BANNER_3D_TO_2D));
  // Wide enough for the longest format name in French and Spanish.
  SetUpIndicator(Format3DButton, MakeRect(30, 61, 160, 81), Strings::Text(Strings::SID_TOP_AND_BOTTOM));
  Add(&Mode3DButton, 0);
  Add(&Format3DButton, 0);
  OnSetBounds(MakeRect(0, 0, 960, 540));
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(0);
  PreemptiveFocus = true;
  Layer = 1;
  Background.OnSetColor(XColor{0, 0, 0, 255});
  WidgetOrigin = XPoint{0, 0};
}

void MediaPlayerFullScreenTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t media = SkinBin::Wrapper::GetExtSourceId();
  // The source is switched just when another one is selected.
  if (device->GetCurrentSource(0) != media) device->SetSource(0, media);
  MainApp::Messages()->Register(this);
  // Without a SelectedParam the item and the return class keep the values they had.
  if (auto* selected = Ew::Cast<SelectedParam>(parameter ? parameter->Data.get() : nullptr)) {
    ReturnItemIndex = selected->ItemIndex;
    ReturnClass = selected->ReturnClass;
  }
  device->OnSetIsInDmrPlay(IsDMR);
  OnSetTimeOutValue(0);
  if (IsDMR) {
    if (OwnerSubSystem) OwnerSubSystem->ClearAll(this);
    // The slot waits with a time-out value of 0; a stop report from the renderer later sets the
    // real time.
    OnTimeOut = Ew::MakeSlot<&MediaPlayerFullScreenTemplate::ExitDMR>(this);
    ShowDmrStartMsg();
  } else {
    OnTimeOut = XSlot{};
  }
  OnSetShowWaiting(1);
}

void MediaPlayerFullScreenTemplate::Close() {
  WidgetClass::Close();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->OnSetIsInDmrPlay(false);
  // The timer, the bars and the message registration all point back at this player, so they end
  // with it.
  KeyPressTimer.OnSetEnabled(false);
  if (IsDMR) RemoveDmrStartMsg();
  RemovePlaybackWarnMsg();
  MainApp::Messages()->UnRegister(this);
  if (Is3DMode()) device->Clear3DLockTimer();
}

void MediaPlayerFullScreenTemplate::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  // A negative value is stored but sends no message.
  if (value >= 0)
    MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, value, &NonMenuSystem::NonMenuSystem::EwClass);
}

// Shared by the Exit and TV keys, standby and a removed medium. Playback stops first, index -1
// then leaves the medium, and the reset comes last.
void MediaPlayerFullScreenTemplate::StopAndLeaveMedium() {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  bridge->RequestStop();
  bridge->RequestBrowseMedium(-1, MediaFilter);
  bridge->Reset();
}

// The playback and its background music end, the medium is left, and the
// player closes: Exit and TV alike.
void MediaPlayerFullScreenTemplate::EndAndClose() {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  if (bridge->OnGetIsBgmPlaying()) bridge->RequestBgmStop();
  StopAndLeaveMedium();
  // The photo view also resets the background music and switches its setting off; for the other
  // players the setting is left alone.
  if (WinID == WinIDs::WIN_ID_PhotoSingleView) {
    bridge->BgmReset();
    MainApp::DeviceInterface()->OnSetBackgroundMusicOnOff(0);
  }
  OnSetShowWaiting(0);
  Close();
}

XObject* MediaPlayerFullScreenTemplate::HandleEvent(Core::Event* event) {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Key releases fail this test, match none of the casts below and reach the base class.
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Exit:
      case Core::Clear:
        EndAndClose();
        // The key still goes to the base class after the player has closed.
        device->SetLastSource();
        return WidgetClass::HandleEvent(event);
      case Core::Tv: {
        // Television again: playback ends as Exit ends it, then the pop-up
        // controller's TV key, which no media view lets through, picks the
        // tuner.
        Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
        EndAndClose();
        Exit3DMode();
        if (!popups) return this;
        popups->ClearAll(this);
        popups->HandleEvent(event);
        return this;
      }
      case Core::Return: {
        // Read before the stop request and the close. Browse screens count items from one, so
        // playlist index 6 becomes 7; with no current item, -1 names no row.
        Media::MediaItem* current = bridge->GetPlaylistCurrent();
        ReturnItemIndex = current ? current->Index + 1 : -1;
        // While background music plays, Return sends no stop request, so the music goes on in the
        // browse screen.
        if (!bridge->OnGetIsBgmPlaying()) bridge->RequestStop();
        OnSetShowWaiting(0);
        Close();
        Exit3DMode();
        if (!IsDMR) return WidgetClass::HandleEvent(event);
        // The controller's playback is left: television comes back.
        device->SetLastSource();
        bridge->Reset();
        EwSignal(Ew::MakeSlot<&WidgetClass::ClearAll>(this), this);
        return this;
      }
      default:
        return WidgetClass::HandleEvent(event);
    }
  }
  // The owner is tested here because HandleRendererReport calls ChangeState on it without a test
  // of its own.
  if (auto* report = Ew::Cast<Events::DMRStatusEvent>(event); report && IsDMR && OwnerSubSystem) {
    HandleRendererReport(report);
    return this;
  }
  if (Ew::Cast<Events::NetworkInterfaceDownEvent>(event)) {
    // Losing the network matters to a server's medium; a disk plays on. The event is consumed in
    // both cases.
    if (bridge->GetCurMediumType() == Media::MediumDevice::Server) ExitByDeviceRemoved();
    return this;
  }
  if (auto* network = Ew::Cast<Media::NetworkEvent>(event); network && network->Changed) {
    if (bridge->GetCurMediumType() == Media::MediumDevice::Server) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::NetworkInterfaceUpEvent>(event)) return this;
  // Status reports end here whether or not they tell of a removal. A derived player must take the
  // ones it needs before it calls this method.
  if (Ew::Cast<Events::StatusEvent>(event)) {
    if (IsOurMediumRemoved(event)) ExitByDeviceRemoved();
    return this;
  }
  // Just events with Flag false are taken here; the others go on to the base class.
  if (auto* server = Ew::Cast<Media::ServerEvent>(event); server && !server->Flag) {
    if (IsOurMediumRemoved(event)) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    // Unlike a removal, standby picks no other source and shows no message.
    StopAndLeaveMedium();
    Close();
    return WidgetClass::HandleEvent(event);
  }
  return WidgetClass::HandleEvent(event);
}

bool MediaPlayerFullScreenTemplate::HandleRendererReport(Events::DMRStatusEvent* report) {
  switch (report->SubCode) {
    case RendererNewItem: {
      OnSetShowWaiting(0);
      // Cancels the wait begun by an earlier stop report. Without this, ExitDMR would still run
      // after the time-out and close the new item's player.
      OnSetTimeOutValue(0);
      XClass player = NonMenuSystem::RendererPlayerOf(report->Code);
      // With no player for this kind of item, or when it is this very class, the player stays open
      // and no state changes.
      if (!player || player == EwClassOf(this)) return true;
      EwTrace("%s%s", u"DMR change to ", EwNewStringAnsi(player->Name));
      auto* state = Ew::New<SubSystem::State>();
      state->Class = player;
      OwnerSubSystem->ChangeState(state);
      // This player closed after the new one opened, and its closing ended
      // the renderer's playback for the device interface: it goes on.
      MainApp::DeviceInterface()->OnSetIsInDmrPlay(true);
      return true;
    }
    case RendererStopped:
    case RendererStoppedToo:
      EwTrace("%s", u"DMR Stop requested");
      // A stop does not close the player at once. If a new item is reported within
      // RendererStopWait, playback goes on; otherwise the time-out runs ExitDMR.
      OnSetShowWaiting(1);
      OnSetTimeOutValue(RendererStopWait);
      return true;
    default:
      return true;
  }
}

void MediaPlayerFullScreenTemplate::ExitDMR(XObject*) {
  OnSetShowWaiting(0);
  // Held across Close, because the owner is still needed to clear the remaining screens.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  MainApp::MediaServices()->Reset();
  if (popups) popups->ClearAll(this);
  MainApp::DeviceInterface()->SetLastSource();
  EwTrace("%s", u"ExitDMR is clalled");
}

void MediaPlayerFullScreenTemplate::ShowDmrStartMsg() {
  if (DmrStartMsg) return;
  // Opened with a time of 0 and no time-out slot; Close takes it down through RemoveDmrStartMsg.
  DmrStartMsg = NonMenuSystem::DirectMessageBar::OpenWarning(this, Strings::Text(MediaPlayers::DmrStarting), 0);
  DmrStartMsg->Icon.OnSetVisible(false);
}

void MediaPlayerFullScreenTemplate::RemoveDmrStartMsg() {
  if (DmrStartMsg) DmrStartMsg->Close();
  // Cleared so that ShowDmrStartMsg can open a new bar.
  DmrStartMsg = nullptr;
}

// True when the event tells that the medium being played is gone. A disk report must carry the
// removed code, the current medium must be a USB one, and its URI must contain the disk's name. A
// server event must have Flag false.
bool MediaPlayerFullScreenTemplate::IsOurMediumRemoved(Core::Event* event) {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  // The renderer's player has no medium of its own: the pushed file's lies in its URI.
  if (IsDMR) return IsPushedMediumRemoved(event, bridge->GetDmrMediaItem()->Uri);
  Media::MediumDevice* medium = bridge->GetCurMedium();
  if (!medium) return false;
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (status->Code != ReportRemovableMedium || status->SubCode0 != kRemoved) return false;
    // An unknown removable code names no disk: the one played stays.
    return bridge->GetCurMediumType() == Media::MediumDevice::Usb &&
           Names(medium->Uri, Media::MediaWrapper::ConvertRemovableCode(status->SubCode2));
  }
  // The server's name must stand whole in the URI ("dlna://NAS" is not "dlna://NAS 2").
  if (auto* server = Ew::Cast<Media::ServerEvent>(event))
    return !server->Flag && Media::UriNamesMatch(medium->Uri, server->Text);
  return false;
}

bool MediaPlayerFullScreenTemplate::IsPushedMediumRemoved(Core::Event* event, XString uri) {
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (status->Code != ReportRemovableMedium || status->SubCode0 != kRemoved) return false;
    XString disk = Media::MediaWrapper::ConvertRemovableCode(status->SubCode2);
    // For a disk named sda1 the URI is compared with "/mnt/removable/sda1". An empty name is
    // refused first, as it would leave the bare folder to compare with.
    return EwGetStringLength(disk) > 0 && Media::UriNamesMatch(uri, EwConcatString(EwNewStringAnsi("/mnt/removable/"), disk));
  }
  if (auto* server = Ew::Cast<Media::ServerEvent>(event)) return !server->Flag && Media::UriNamesMatch(uri, server->Text);
  return false;
}

void MediaPlayerFullScreenTemplate::ExitByDeviceRemoved() {
  StopAndLeaveMedium();
  Close();
  OnSetShowWaiting(0);
  MainApp::DeviceInterface()->SetLastSource();
  // The notice is sent after the request to clear, so that it is not among the things cleared.
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeDeviceRemoved,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

// Reopens the screen this player came from and hands it ReturnItemIndex as the row to focus.
// ReturnClass becomes that screen's own previous state, so Return there leads one step further
// back. Without a PrevState the player just closes.
void MediaPlayerFullScreenTemplate::EnterPrevState(XObject*) {
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  if (!PrevState || !popups) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = ReturnItemIndex;
  open->OpenMode = NextOpenMode();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  state->PrevState = ReturnClass;
  state->Parameter = open;
  popups->ChangeState(state);
}

void MediaPlayerFullScreenTemplate::HandleMessage(Structures::Message* message) {
  WidgetClass::HandleMessage(message);
  if (!message) return;
  if (message->Id == Constants::MSG_MM_STATUS_INFO) {
    auto* status = Ew::Cast<Events::StatusEvent>(message->Object.get());
    // Just playback information is passed on; other status codes arriving by message are dropped.
    if (status && status->Code == ReportPlaybackInformation) HandleEvent(status);
  } else if (message->Id == Constants::MSG_EXIT_MEDIA_STATE) {
    // The request is played as a press of Clear, so it ends playback the same way as the Exit key.
    HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Clear, true));
  }
}

void MediaPlayerFullScreenTemplate::ShowPlaybackWarnMsg() {
  // A second call while the bar is open changes nothing and does not lengthen its time.
  if (PlaybackWarnMsg) return;
  PlaybackWarnMsg = NonMenuSystem::DirectMessageBar::OpenWarning(
      this, Strings::Text(MediaPlayers::UnsupportedFile), WarningShownFor,
      Ew::MakeSlot<&MediaPlayerFullScreenTemplate::WarningMsgTimeOutSlot>(this));
}

void MediaPlayerFullScreenTemplate::RemovePlaybackWarnMsg() {
  if (PlaybackWarnMsg) PlaybackWarnMsg->Close();
  PlaybackWarnMsg = nullptr;
}

bool MediaPlayerFullScreenTemplate::Is3DMode() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!HasThreeD(device)) return false;
  // The state is refreshed before it is read. Show3DInfo reads the same record without refreshing
  // it.
  device->ThreeDState.RefreshState();
  int32_t state = device->ThreeDState.DisplayState;
  // State 4, 3D material shown in 2D, does not count.
  return state == kShown3D || state == kConverted3D;
}

void MediaPlayerFullScreenTemplate::Exit3DMode() {
  if (!Is3DMode()) return;
  int32_t input = 1, mode = 1, display = 1;
  // If the status cannot be read, the output is left as it is. The mode and output are set just
  // when the driver, too, reports the 3D display value.
  if (XPM_3DTV_GetVideoStatus(&input, &mode, &display) != 0) return;
  if (display != kDisplayIn3D) return;
  XPM_3DTV_SetMode(1);
  XPM_3DTV_SetOutput(0);
}

// The upper plate names the display state, the lower one the 3D format. State 1 with mode 3 shows
// the 3D and top-and-bottom texts; state 1 with a mode not listed shows the upper plate alone. An
// unknown state hides both.
void MediaPlayerFullScreenTemplate::Show3DInfo(bool show) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!show || !HasThreeD(device)) {
    Mode3DButton.OnSetVisible(false);
    Format3DButton.OnSetVisible(false);
    return;
  }
  const SkinBin::Setup3D& state = device->ThreeDState;
  const XVariant<XStringConst>* text = &Strings::SID_BANNER_2D;
  bool visible = true;
  switch (state.DisplayState) {
    case kConverted3D: text = &Strings::SID_BANNER_2D_TO_3D; break;
    case kShown2D: text = &Strings::SID_BANNER_3D_TO_2D; break;
    case kShown3D: text = &Strings::SID_BANNER_3D; break;
    default: visible = false; break;
  }
  Mode3DButton.OnSetText(Strings::Text(*text));
  Mode3DButton.OnSetVisible(visible);
  // Provisional: the format found below decides whether this plate stays visible.
  Format3DButton.OnSetVisible(visible);
  if (!visible) return;
  const XVariant<XStringConst>* format = nullptr;
  switch (state.Mode) {
    case 2: format = &Strings::SID_SIDE_BY_SIDE; break;
    case 3: format = &Strings::SID_TOP_AND_BOTTOM; break;
    case 5:
    case 6: format = &Strings::SID_FRAME_PACKING; break;
    default: break;
  }
  Format3DButton.OnSetText(format ? Strings::Text(*format) : nullptr);
  Format3DButton.OnSetVisible(format != nullptr);
}

}  // namespace MediaPlayer
