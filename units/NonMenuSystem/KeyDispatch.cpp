// The controller's key filter, its key table and its event table: which key
// of live television is passed, refused or turned into which pop-up, and
// what the status events of the middleware and the recorder show.
#include <cctype>
#include <string>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Event.h"
#include "units/Core/Root.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/CecEvents.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"
#include "units/MainApp/Wrapper.h"
#include "units/Media/MediaEvents.h"
#include "units/NonMenuSystem/ChannelEntry.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/NonMenuSystem/VolumeBars.h"
#include "units/SkinBin/EventAgent.h"
#include "units/SkinBin/OptionIds.h"
#include "units/SkinBin/Records.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/SkinBin/Wrapper.h"
#include "units/SubSystem/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace NonMenuSystem {

namespace {

constexpr int32_t kMediaGroup = 0x12000000;
constexpr int32_t kMenuGroup = 0x01000000;
constexpr int32_t kQuickMenuGroup = 0x05000000;

constexpr int32_t kTVLive = 1, kTVTimeshift = 2, kTVRecording = 3;
constexpr int32_t kConfirmRecordStop = 56, kConfirmStartTimeshift = 57, kConfirmStopTimeshift = 58,
                  kConfirmTimerStandby = 63, kConfirmTimerRecordWarning = 64;
constexpr int32_t kForcedPowerDown = 7;
constexpr int32_t kStatusMediumCode = 18;
constexpr int32_t kActiveAppWidgets = 2;
constexpr int32_t kAppBusy = 0x2, kAppActive = 0x4;
constexpr int32_t kSkypeSignedIn = 1;

enum class Verdict { Pass, Reject, Refuse, RefuseAfterClearAll };

SkinBin::WidgetManager* KeyDispatchManager() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }
bool IsOpen(int32_t winId) { return KeyDispatchManager()->FindForm(winId) != nullptr; }
bool AnyOpen(std::initializer_list<int32_t> ids) {
  for (int32_t id : ids)
    if (IsOpen(id)) return true;
  return false;
}

// The pop-ups whose open state lets the navigation keys through or makes the
// dot key close everything; the option pop-ups that share the picture-size
// dialog's part here keep it under their own ids.
bool LiveOverlayOpen() {
  return AnyOpen({WinIDs::WIN_ID_ExternalInputDialog, WinIDs::WIN_ID_PictureSizeDialog, WinIDs::WIN_ID_OptionDialogWithCaption,
                  WinIDs::WIN_ID_SleepTimerDialog, WinIDs::WIN_ID_VolumeBar, WinIDs::WIN_ID_InfoBanner});
}

bool IsKeyTunerType(int32_t type) {
  return type == Constants::SOURCE_TYPE_TUNER || type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
}

std::string Lower(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c & 0x7F)));
  return out;
}

// What the filter asks of the set for one key, read once.
struct LiveState {
  explicit LiveState(SkinBin::Wrapper* device)
      : sourceType(device->GetSourceType(device->GetCurrentSource(0))),
        tuner(IsKeyTunerType(sourceType)),
        anyForm(!KeyDispatchManager()->Empty()),
        mediaView(KeyDispatchManager()->HasWidgetInGroup(kMediaGroup)),
        netApp(device->GetActiveNetAppStatus() != nullptr),
        demo(device->IsDemoFlash()),
        widgetEngine(device->IsYahoo()),
        flashOrDock(device->IsFlashlite() || device->IsVuduDock()) {}
  int32_t sourceType;
  bool tuner, anyForm, mediaView, netApp, demo, widgetEngine, flashOrDock;
  bool NetAppOtherThanDemo() const { return netApp && !demo; }
  Verdict RefuseClosingForms() const { return anyForm ? Verdict::RefuseAfterClearAll : Verdict::Refuse; }
};

bool RecordingBusy(SkinBin::Wrapper* device) {
  for (int32_t tuner : {0, 1}) {
    int32_t state = device->GetLiveTVState(tuner);
    if (state == kTVTimeshift || state == kTVRecording) return true;
  }
  return false;
}

int32_t TVState(SkinBin::Wrapper* device) { return device->GetLiveTVState(device->GetCurrentTunerId()); }

// A focused pop-up that a menu or the quick menu opened keeps the digits.
bool FocusedFromMenu(Core::Group* controller) {
  auto* widget = Ew::Cast<WidgetClass>(controller->Focus.get());
  return widget && (widget->MenuTriggered || widget->FromQuickMenu);
}

Verdict FilterKey(Core::Group* controller, int32_t key) {
  SkinBin::Wrapper* device = Device();
  LiveState s(device);
  switch (key) {
    case Core::Ok: case Core::Exit: case Core::Up: case Core::Down: case Core::Left: case Core::Right:
    case Core::Return:
      return s.anyForm && !LiveOverlayOpen() ? Verdict::Pass : Verdict::Reject;
    case 8: case 9:
      return Verdict::Reject;
    case Core::Key0: case Core::Key1: case Core::Key2: case Core::Key3: case Core::Key4: case Core::Key5:
    case Core::Key6: case Core::Key7: case Core::Key8: case Core::Key9: case Core::Favorites:
    case Core::ChannelList:
      if (FocusedFromMenu(controller) || KeyDispatchManager()->HasWidgetInGroup(kMenuGroup) ||
          KeyDispatchManager()->HasWidgetInGroup(kQuickMenuGroup) || s.NetAppOtherThanDemo())
        return Verdict::Reject;
      return Verdict::Pass;
    case Core::Red: case Core::Green: case Core::Blue: case Core::Yellow:
      return s.mediaView ? Verdict::Reject : Verdict::Pass;
    case Core::ChannelUp: case Core::ChannelDown:
      if (s.mediaView || s.flashOrDock || IsOpen(WinIDs::WIN_ID_FullEPGDialog)) return Verdict::Reject;
      if (s.widgetEngine && s.sourceType == Constants::SOURCE_TYPE_EXT) {
        device->RequestTVResources();
        return Verdict::Reject;
      }
      return s.tuner ? Verdict::Pass : Verdict::Refuse;
    case Core::SkipBack: case Core::SkipForward: case Core::Play: case Core::Pause: case Core::Record:
    case Core::Stop: case Core::Rewind: case Core::FastForward:
      if (s.NetAppOtherThanDemo() || s.mediaView) return Verdict::Reject;
      return s.tuner ? Verdict::Pass : s.RefuseClosingForms();
    case Core::Dot:
      if (!s.anyForm) return s.NetAppOtherThanDemo() ? Verdict::Reject : Verdict::Refuse;
      return LiveOverlayOpen() ? Verdict::RefuseAfterClearAll : Verdict::Reject;
    case Core::Last:
      if (s.widgetEngine) {
        if (s.sourceType != Constants::SOURCE_TYPE_EXT) return Verdict::Pass;
        device->RequestTVResources();
        return Verdict::Reject;
      }
      return s.flashOrDock ? Verdict::Reject : Verdict::Pass;
    case Core::Tv: case 90: case 91: case 92:
      if (s.widgetEngine) {
        device->RequestTVResources();
        return Verdict::Pass;
      }
      return s.flashOrDock ? Verdict::Reject : Verdict::Pass;
    case Core::Guide: {
      if (s.mediaView || s.flashOrDock) return Verdict::Reject;
      Structures::VirtualChannel* current = s.tuner ? device->GetCurrentChannel() : nullptr;
      bool digital = current && device->IsDigitalChannel(current->Major, current->Minor);
      if (s.widgetEngine || !digital) return s.RefuseClosingForms();
      return Verdict::Pass;
    }
    case Core::Audio: case Core::ClosedCaption: {
      if (s.flashOrDock || (s.widgetEngine && s.sourceType == Constants::SOURCE_TYPE_EXT)) return Verdict::Reject;
      if (key == Core::Audio || s.tuner || IsOpen(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog)) return Verdict::Pass;
      XString resolution = SkinBin::Wrapper::GetResolutionString(device->GetVideoContentInfo(0));
      return EwCompString(resolution, EwNewStringAnsi("480i")) == 0 ? Verdict::Pass : Verdict::Refuse;
    }
    case Core::PictureSize:
      return s.widgetEngine ? Verdict::Reject : Verdict::Pass;
    case Core::Info:
      return s.widgetEngine || s.flashOrDock ? Verdict::Reject : Verdict::Pass;
    case Core::Input:
      device->RefreshActiveAppStatus();
      if (device->IsYahoo()) {
        device->TerminateYahooApp();
        return Verdict::Pass;
      }
      return device->IsFlashlite() || device->IsVuduDock() ? Verdict::Reject : Verdict::Pass;
    case Core::Freeze:
      if (s.widgetEngine) return Verdict::RefuseAfterClearAll;
      return s.flashOrDock ? Verdict::Reject : Verdict::Pass;
    case Core::ThreeD: {
      int16_t series = device->OnGetSeriesType();
      if (series != 2 && series != 3) return Verdict::Reject;
      if (!s.widgetEngine)
        return AnyOpen({WinIDs::WIN_ID_PhotoMultiView, WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView, WinIDs::WIN_ID_MusicPlayer,
                        WinIDs::WIN_ID_MusicPlayerDMR})
                   ? Verdict::Refuse
                   : Verdict::Pass;
      device->RefreshActiveAppStatus();
      Structures::ActiveAppStatus* app = device->GetActiveNetAppStatus();
      if (app && (app->Status & kAppBusy)) return Verdict::Refuse;
      if (s.sourceType != Constants::SOURCE_TYPE_EXT) device->TerminateYahooApp();
      return Verdict::Pass;
    }
    case 101: case Core::NetApp: case Core::Widgets: {
      Structures::ActiveAppStatus* app = device->GetActiveNetAppStatus();
      bool skype = app && device->IsFlashlite() && Lower(app->Name).find("skype") != std::string::npos;
      int32_t status = skype ? app->Status : 0;
      if (skype) {
        EwTrace("%s%i", u"Skype app status", status);
        if ((status & 3) != kSkypeSignedIn && (status & kAppActive)) return Verdict::Reject;
      }
      if (RecordingBusy(device)) return Verdict::RefuseAfterClearAll;
      if (skype && (status & 3) == kSkypeSignedIn) return Verdict::Refuse;
      return Verdict::Pass;
    }
    default:
      return Verdict::Pass;
  }
}

// A key that passed meets the media views: most keys are theirs while one is open.
Verdict MediaViewCheck(int32_t key) {
  if (!KeyDispatchManager()->HasWidgetInGroup(kMediaGroup)) return Verdict::Pass;
  switch (key) {
    case Core::Quick:
      return IsOpen(WinIDs::WIN_ID_PhotoMultiView) && Device()->OnGetIsSlideshow() ? Verdict::Reject : Verdict::Pass;
    case Core::Audio: case Core::ClosedCaption: case Core::ThreeD:
      if (IsOpen(WinIDs::WIN_ID_PhotoFrame)) return Verdict::Reject;
      if (key == Core::ThreeD) return Verdict::Pass;
      return IsOpen(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog) ? Verdict::Pass : Verdict::Refuse;
    case Core::PictureSize:
      return AnyOpen({WinIDs::WIN_ID_MoviePlayer, WinIDs::WIN_ID_MoviePlayerDMR, WinIDs::WIN_ID_RecordPlaybackFullscreenDialog})
                 ? Verdict::Pass
                 : Verdict::Reject;
    default:
      return Verdict::Reject;
  }
}

int32_t TimeshiftAction(int32_t key) {
  switch (key) {
    case Core::Play: return 0;
    case Core::Pause: return 1;
    case Core::FastForward: return 2;
    case Core::Rewind: return 3;
    case Core::SkipForward: return 4;
    case Core::SkipBack: return 5;
    case Core::Yellow: return 6;
    case Core::Blue: return 7;
    default: return -1;
  }
}

}  // namespace

bool NonMenuSystem::KeyEventNeedHandled(int32_t key) {
  if (key == Core::VolumeUp || key == Core::VolumeDown || key == Core::Mute) return true;
  // The 3D dialog keeps every key but the sound keys.
  if (IsOpen(WinIDs::WIN_ID_3D_Dialog)) return false;
  if (key == Core::Sleep || key == Core::OutputMode) return true;
  Verdict verdict = FilterKey(this, key);
  if (verdict == Verdict::Pass) verdict = MediaViewCheck(key);
  if (verdict == Verdict::RefuseAfterClearAll) ClearAll(this);
  if (verdict == Verdict::Refuse || verdict == Verdict::RefuseAfterClearAll) ShowMessage(DirectMsgTypeNotAvailable);
  return verdict == Verdict::Pass;
}

Primitives::KeyRoutingForm* NonMenuSystem::OpenWithValue(XClass formClass, int32_t value, int32_t openMode) {
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = value;
  parameter->OpenMode = openMode;
  return OpenState(formClass, parameter);
}

void NonMenuSystem::HandleQuickConditions() {
  // The quick menu is not part of this set's build: the pop-ups still close.
  ClearAll(this);
}

XObject* NonMenuSystem::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) return key->IsDown ? HandleKeyPress(key) : nullptr;
  return event ? HandleDeviceEvent(event) : nullptr;
}

XObject* NonMenuSystem::HandleKeyPress(Core::KeyEvent* key) {
  int32_t code = key->KeyCode;
  EwTrace("%s%i", u"NonMenuSystem key ", code);
  if (!KeyEventNeedHandled(code)) return nullptr;
  if (code < 10 || code > 110) return nullptr;
  SkinBin::Wrapper* device = Device();
  auto openAndForward = [&](XClass formClass) {
    if (Primitives::KeyRoutingForm* form = OpenState(formClass, nullptr)) form->HandleEvent(key);
  };
  auto refuse = [&] { ShowMessage(DirectMsgTypeNotAvailable); };
  switch (code) {
    case Core::Key0: case Core::Key1: case Core::Key2: case Core::Key3: case Core::Key4: case Core::Key5:
    case Core::Key6: case Core::Key7: case Core::Key8: case Core::Key9:
      if (TVState(device) == kTVRecording) {
        ShowMessage(DirectMsgTypeRecordForbidInputChange);
        break;
      }
      ClearAll(this);
      openAndForward(&ChannelEntry::EwClass);
      break;
    case Core::Red:
      ClearAll(this);
      switch (TVState(device)) {
        case kTVLive:
          if (device->IsUSBDiskMounted()) ShowConfirmDialog(kConfirmStartTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
          else ShowMessage(DirectMsgTypeRecordUSBNotConnect);
          break;
        case kTVTimeshift:
          ShowConfirmDialog(kConfirmStopTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
          break;
        default:
          refuse();
          break;
      }
      break;
    case Core::Green:
      // The scheduled-recording list belongs to the recording screens, not built in this set.
      ClearAll(this);
      break;
    case Core::Blue: case Core::Yellow: case Core::SkipBack: case Core::SkipForward: case Core::Play:
    case Core::Pause: case Core::Rewind: case Core::FastForward:
      if (TVState(device) == kTVTimeshift) {
        device->TimeshiftKeyProc(TimeshiftAction(code));
        break;
      }
      if (code == Core::Yellow) {
        ClearAll(this);
      } else if (code == Core::Blue) {
        int32_t tuner = device->GetCurrentTunerId();
        if (tuner != 0 && tuner != 1) break;
        ClearAll(this);
        if (device->GetFirstAvailableTimerId() < 0)
          OpenWithValue(&DirectMessageBar::EwClass, DirectMsgTypeInvalidTimerId, Constants::MSG_FROM_MENUSYSTEM);
      }
      break;
    case 29:
      if (!device->IsPipEnabled()) break;
      EwTrace("%s", u"User1 (FunA - Pip Audio) received by ActiveApp");
      device->SetPipAudio(!device->GetPipAudio());
      break;
    case 30:
      if (!device->IsPipEnabled()) break;
      EwTrace("%s", u"User2 (Swap) received by ActiveApp");
      device->SwapSource();
      break;
    case Core::ChannelUp: case Core::ChannelDown: {
      if (TVState(device) == kTVRecording) {
        ShowMessage(DirectMsgTypeRecordForbidInputChange);
        break;
      }
      auto* entry = Ew::Cast<ChannelEntry>(KeyDispatchManager()->FindForm(WinIDs::WIN_ID_ChannelEntry));
      if (entry && entry->ChannelTuned) break;
      ClearAll(this);
      openAndForward(&ChannelEntry::EwClass);
      break;
    }
    case Core::PictureMode:
      ClearAll(this);
      OpenWithValue(&OptionDialogWithCaption::EwClass, SkinBin::OPTION_TYPE_PICTURE_MODE);
      break;
    case Core::VolumeUp: case Core::VolumeDown: case Core::Mute: {
      ClearAll(this);
      bool mute = code == Core::Mute;
      XClass bar = mute ? &CommonMuteBar::EwClass : &CommonVolumeBar::EwClass;
      if (device->OnGetEnableUlmar() == 1 && device->OnGetAmplifierControl() == 1 &&
          device->CecData.GetQuickCecAudioStatus())
        bar = mute ? &AmplifierMuteBar::EwClass : &AmplifierVolumeBar::EwClass;
      if (auto* form = Ew::Cast<VolumeMuteBar>(OpenState(bar, nullptr))) form->HandleEvent(key);
      break;
    }
    case Core::Quick:
      HandleQuickConditions();
      break;
    case Core::Record: {
      ClearAll(this);
      int32_t tuner = device->GetCurrentTunerId();
      // The record options belong to the recording screens, not built in this set.
      if ((tuner != 0 && tuner != 1) || TVState(device) != kTVLive) refuse();
      break;
    }
    case Core::Stop:
      ClearAll(this);
      switch (TVState(device)) {
        case kTVTimeshift:
          ShowConfirmDialog(kConfirmStopTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
          break;
        case kTVRecording:
          ShowConfirmDialog(kConfirmRecordStop, Constants::MSG_FROM_NONMENUSYSTEM);
          break;
        default:
          refuse();
          break;
      }
      break;
    case Core::Last:
      if (TVState(device) == kTVRecording) {
        ShowMessage(DirectMsgTypeRecordForbidInputChange);
        break;
      }
      ClearAll(this);
      if (SkinBin::EventAgent* events = device->EventAgent) {
        events->InsertEvent(Ew::New<Events::USER_EVENT_LAST_CHANNEL>());
        events->ProcessEvents(this);
      }
      break;
    case Core::Tv: {
      int32_t position = device->GetSourceType(device->GetCurrentSource(0)) == Constants::SOURCE_TYPE_TUNER ? 1 : 0;
      device->OnSetAutoInputTV(device->GetSourceId(position));
      ClearAll(this);
      device->SetSource(0, device->OnGetAutoInputTV());
      break;
    }
    case Core::Guide:
      // The full guide belongs to the guide screens, not built in this set.
      ClearAll(this);
      break;
    case 69:
      if (!device->IsPipEnabled()) {
        refuse();
        break;
      }
      {
        int32_t mode = (device->GetPIPState() + 1) % 3;
        EwTrace("%s", u"PIP key received by ActiveApp");
        EwTrace("%s%i", u"PIP Mode :", mode);
        device->SetPIP(mode);
      }
      break;
    case Core::Audio: {
      int32_t source = device->GetCurrentSource(0);
      if (IsKeyTunerType(device->GetSourceType(source))) {
        ClearAll(this);
        OpenWithValue(&OptionDialogWithCaption::EwClass, SkinBin::OPTION_TYPE_MTS_KEY);
      } else if (!device->CecData.IsCecDeviceConnected(source)) {
        refuse();
      }
      break;
    }
    case Core::ClosedCaption:
      ClearAll(this);
      OpenWithValue(&OptionDialogWithCaption::EwClass, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE);
      break;
    case Core::PictureSize: {
      SkinBin::Setup3D& state = device->ThreeDState;
      EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::RefreshState>(&state), this);
      bool display3D = SkinBin::Setup3D::Is3DDisplay(state.DisplayState);
      bool allowed = !SkinBin::Setup3D::Is3DMode(state.InputFormat) &&
                     (display3D ? state.Mode == 1 : !SkinBin::Setup3D::Is3DMode(state.Mode));
      if (!allowed) {
        refuse();
        break;
      }
      ClearAll(this);
      OpenWithValue(&OptionDialogWithCaption::EwClass, SkinBin::OPTION_TYPE_PICTURE_SIZE);
      break;
    }
    case Core::Freeze: {
      bool frozen = device->OnGetIsFrozen();
      if (!frozen) ClearAll(this);
      device->OnSetIsFrozen(!frozen);
      break;
    }
    case Core::OutputMode:
      device->SwitchOutputMode();
      break;
    case Core::PanelLock:
      ClearAll(this);
      ShowMessage(DirectMsgTypePanelLock);
      break;
    case Core::Sleep:
      ClearAll(this);
      OpenState(&SleepTimerDialog::EwClass, nullptr);
      break;
    case 101:
      ClearAll(this);
      refuse();
      break;
    case Core::NetApp:
      ClearAll(this);
      device->LaunchFlashApp(9, false);
      break;
    case Core::Widgets: {
      ClearAll(this);
      device->RefreshActiveAppStatus();
      Structures::ActiveAppStatus* app = device->GetActiveNetAppStatus();
      if (app && app->AppType == kActiveAppWidgets && (app->Status & kAppActive)) device->TerminateYahooApp();
      else device->LaunchYahooApp(0, true);
      break;
    }
    case 104:
      ClearAll(this);
      break;
    case Core::Info:
    case Core::ChannelInfo:
      HandleInfoKey(key);
      break;
    case Core::Input:
      OpenInputSelection();
      break;
    case Core::Favorites:
    case Core::ChannelList:
    case 110:
      OpenChannelBrowser(code);
      break;
    default:
      return nullptr;
  }
  return this;
}

XObject* NonMenuSystem::HandleDeviceEvent(Core::Event* event) {
  SkinBin::Wrapper* device = Device();
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    EwTrace("%s%i%i%i%i%i", u"NonMenuSystem Receieved StatusEvent ", status->Code, status->SubCode0,
            status->SubCode1, status->SubCode2, status->SubCode3);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_MM_STATUS_INFO;
    message->Parameter = status->Code;
    message->Object = status;
    Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, nullptr);
    return this;
  }
  if (Ew::Cast<Events::DMRStatusEvent>(event)) {
    // The renderer's screens belong to the media player, not built in this set.
    EwTrace("%s", u">>>>> !!!!! DMR Status Event !!!!! <<<<<");
    return this;
  }
  if (auto* cec = Ew::Cast<Events::CEC_EVENT_SOURCE_DETECTED>(event)) {
    if (KeyDispatchManager()->HasWidgetInGroup(kMediaGroup)) return this;
    // With CEC control off, or for an input other than HDMI or DVI, the device asks in vain.
    if (!device->CecData.SelectRequestedSource(cec->SourceId, cec->LogicalAddress)) return this;
    ClearAll(this);
    if (device->GetActiveNetAppStatus()) device->RequestTVResources();
    device->SetSource(0, cec->SourceId);
    return this;
  }
  if (auto* fan = Ew::Cast<Events::XPM_EVENT_FAN_ERROR>(event)) {
    EwTrace("%s%i%i", u"NonMenuSystem get FAN Error Event", fan->Shutdown, fan->Warning);
    if (fan->Shutdown == 1) {
      if (Core::Root* root = GetRoot()) {
        auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
        standby->Reason = kForcedPowerDown;
        root->DispatchEvent(standby);
      }
    } else if (fan->Warning == 1) {
      ClearAll(this);
      ShowMessage(DirectMsgTypeFanError);
    }
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_USB_OVERCURRENT>(event)) {
    ClearAll(this);
    ShowMessage(DirectMsgTypeOverCurrent);
    return this;
  }
  // The media browsers these belong to are not built in this set: none is open.
  if (Ew::Cast<Media::MetadataReadyEvent>(event) || Ew::Cast<Media::PictureEvent>(event)) return this;
  if (auto* record = Ew::Cast<Events::PVRRecordStatusEvent>(event)) {
    auto* confirm = Ew::Cast<ConfirmMultiOptionDialog>(KeyDispatchManager()->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
    if (confirm && confirm->ConfirmType == kConfirmTimerStandby) confirm->Close();
    switch (record->Status) {
      case 2: case 13:
        ShowWaitingCircle(WaitingCircleShow, 2);
        WaitingCircleTimer.OnSetEnabled(true);
        break;
      case 3: case 14:
        EwSignal(Ew::MakeSlot<&NonMenuSystem::ClearWaitingCircle>(this), this);
        ShowMessage(record->Status == 3 ? DirectMsgTypeRecordStop : DirectMsgTypeTimeshiftStop);
        break;
      case 4: case 5: case 8: case 10: case 11: case 12: {
        static constexpr struct {
          int32_t status, message;
        } kFailures[] = {{4, DirectMsgTypeRecordUSBNotConnect}, {5, DirectMsgTypeRecordUSBNoEnoughSpace},
                         {8, DirectMsgTypeRecordNotDigital},    {10, DirectMsgTypeRecordTunerInUse},
                         {11, DirectMsgTypeRecordNoSignal},     {12, DirectMsgTypeRecordFailed}};
        ClearAll(this);
        for (const auto& failure : kFailures)
          if (failure.status == record->Status) ShowMessage(failure.message);
        break;
      }
      default:
        break;
    }
    return this;
  }
  if (auto* standby = Ew::Cast<Events::TimerStandbyEvent>(event)) {
    ClearAll(this);
    device->OnSetActiveTimerId(standby->TimerId);
    device->CancelOnTimer(true);
    EwSignal(Ew::MakeSlot<&Core::Timer::Activate>(&StandbyTimer), this);
    ShowConfirmDialog(kConfirmTimerStandby, Constants::MSG_FROM_NONMENUSYSTEM);
    return this;
  }
  if (auto* warning = Ew::Cast<Events::TimerRecordWarningEvent>(event)) {
    ClearAll(this);
    device->OnSetActiveTimerId(warning->TimerId);
    ShowConfirmDialog(kConfirmTimerRecordWarning, Constants::MSG_FROM_NONMENUSYSTEM);
    return this;
  }
  return nullptr;
}

}  // namespace NonMenuSystem
