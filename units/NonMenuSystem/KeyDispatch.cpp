// The controller's key filter, its key table and its event table: which key
// of live television is passed, refused or turned into which pop-up, and
// what the status events of the middleware and the recorder show.
#include <cctype>
#include <initializer_list>
#include <string>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Event.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/CecEvents.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/Media/MediaEvents.h"
#include "units/NonMenuSystem/RendererPlayers.h"
#include "units/NonMenuSystem/ChannelEntry.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/GuideScreens.h"
#include "units/NonMenuSystem/RecordListScreens.h"
#include "units/NonMenuSystem/RecordScreens.h"
#include "units/NonMenuSystem/DiskScreens.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/NonMenuSystem/VolumeBars.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace NonMenuSystem {

namespace {

constexpr int32_t kTVLive = 1, kTVTimeshift = 2, kTVRecording = 3;
constexpr int32_t kConfirmRecordStop = 56, kConfirmStartTimeshift = 57, kConfirmStopTimeshift = 58,
                  kConfirmTimerStandby = 63, kConfirmTimerRecordWarning = 64;
constexpr int32_t kForcedPowerDown = 7;
constexpr uint16_t kRendererNewItem = 3;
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

std::string Lower(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c & 0x7F)));
  return out;
}

// What the filter asks of the set for one key, read once.
struct LiveState {
  explicit LiveState(SkinBin::Wrapper* device)
      : sourceType(device->GetSourceType(device->GetCurrentSource(0))),
        tuner(Constants::IsTunerSourceType(sourceType)),
        anyForm(!KeyDispatchManager()->Empty()),
        mediaView(KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer)),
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

// What a key's filter reads: the controller, the key and the set's state.
struct KeyCheck {
  Core::Group* controller;
  int32_t key;
  SkinBin::Wrapper* device;
  const LiveState& s;
};

Verdict Rejected(const KeyCheck&) { return Verdict::Reject; }

// OK, EXIT, Back and the arrows: only for an open pop-up that is no live overlay.
Verdict NavigationFilter(const KeyCheck& c) {
  return c.s.anyForm && !LiveOverlayOpen() ? Verdict::Pass : Verdict::Reject;
}

// The digits and the channel-browser keys: not while a menu, the quick menu
// or a network application has them.
Verdict EntryFilter(const KeyCheck& c) {
  if (FocusedFromMenu(c.controller) || KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_Menus) ||
      KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_QuickMenu) || c.s.NetAppOtherThanDemo())
    return Verdict::Reject;
  return Verdict::Pass;
}

Verdict ColourFilter(const KeyCheck& c) { return c.s.mediaView ? Verdict::Reject : Verdict::Pass; }

Verdict ChannelFilter(const KeyCheck& c) {
  if (c.s.mediaView || c.s.flashOrDock || IsOpen(WinIDs::WIN_ID_FullEPGDialog)) return Verdict::Reject;
  if (c.s.widgetEngine && c.s.sourceType == Constants::SOURCE_TYPE_EXT) {
    c.device->RequestTVResources();
    return Verdict::Reject;
  }
  return c.s.tuner ? Verdict::Pass : Verdict::Refuse;
}

// The playback and recording keys.
Verdict PlaybackFilter(const KeyCheck& c) {
  if (c.s.NetAppOtherThanDemo() || c.s.mediaView) return Verdict::Reject;
  return c.s.tuner ? Verdict::Pass : c.s.RefuseClosingForms();
}

Verdict DotFilter(const KeyCheck& c) {
  if (!c.s.anyForm) return c.s.NetAppOtherThanDemo() ? Verdict::Reject : Verdict::Refuse;
  return LiveOverlayOpen() ? Verdict::RefuseAfterClearAll : Verdict::Reject;
}

Verdict LastFilter(const KeyCheck& c) {
  if (c.s.widgetEngine) {
    if (c.s.sourceType != Constants::SOURCE_TYPE_EXT) return Verdict::Pass;
    c.device->RequestTVResources();
    return Verdict::Reject;
  }
  return c.s.flashOrDock ? Verdict::Reject : Verdict::Pass;
}

// TV and the source keys without a label.
Verdict TvFilter(const KeyCheck& c) {
  if (c.s.widgetEngine) {
    c.device->RequestTVResources();
    return Verdict::Pass;
  }
  return c.s.flashOrDock ? Verdict::Reject : Verdict::Pass;
}

Verdict GuideFilter(const KeyCheck& c) {
  if (c.s.mediaView || c.s.flashOrDock) return Verdict::Reject;
  Structures::VirtualChannel* current = c.s.tuner ? c.device->GetCurrentChannel() : nullptr;
  bool digital = current && c.device->IsDigitalChannel(current->Major, current->Minor);
  if (c.s.widgetEngine || !digital) return c.s.RefuseClosingForms();
  return Verdict::Pass;
}

// AUDIO anywhere; CC on a tuner, over a recording's playback or on 480i.
Verdict AudioCaptionFilter(const KeyCheck& c) {
  if (c.s.flashOrDock || (c.s.widgetEngine && c.s.sourceType == Constants::SOURCE_TYPE_EXT)) return Verdict::Reject;
  if (c.key == Core::Audio || c.s.tuner || IsOpen(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog)) return Verdict::Pass;
  XString resolution = SkinBin::Wrapper::GetResolutionString(c.device->GetVideoContentInfo(0));
  return EwCompString(resolution, EwNewStringAnsi("480i")) == 0 ? Verdict::Pass : Verdict::Refuse;
}

Verdict PictureSizeFilter(const KeyCheck& c) { return c.s.widgetEngine ? Verdict::Reject : Verdict::Pass; }

Verdict InfoFilter(const KeyCheck& c) {
  return c.s.widgetEngine || c.s.flashOrDock ? Verdict::Reject : Verdict::Pass;
}

Verdict InputFilter(const KeyCheck& c) {
  c.device->RefreshActiveAppStatus();
  if (c.device->IsYahoo()) {
    c.device->TerminateYahooApp();
    return Verdict::Pass;
  }
  return c.device->IsFlashlite() || c.device->IsVuduDock() ? Verdict::Reject : Verdict::Pass;
}

Verdict FreezeFilter(const KeyCheck& c) {
  if (c.s.widgetEngine) return Verdict::RefuseAfterClearAll;
  return c.s.flashOrDock ? Verdict::Reject : Verdict::Pass;
}

Verdict ThreeDFilter(const KeyCheck& c) {
  int16_t series = c.device->OnGetSeriesType();
  if (series != 2 && series != 3) return Verdict::Reject;
  if (!c.s.widgetEngine)
    return AnyOpen({WinIDs::WIN_ID_PhotoMultiView, WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView,
                    WinIDs::WIN_ID_MusicPlayer, WinIDs::WIN_ID_MusicPlayerDMR})
               ? Verdict::Refuse
               : Verdict::Pass;
  c.device->RefreshActiveAppStatus();
  Structures::ActiveAppStatus* app = c.device->GetActiveNetAppStatus();
  if (app && (app->Status & kAppBusy)) return Verdict::Refuse;
  if (c.s.sourceType != Constants::SOURCE_TYPE_EXT) c.device->TerminateYahooApp();
  return Verdict::Pass;
}

// The network-application keys: not while a call or a recording needs the set.
Verdict NetAppFilter(const KeyCheck& c) {
  Structures::ActiveAppStatus* app = c.device->GetActiveNetAppStatus();
  bool skype = app && c.device->IsFlashlite() && Lower(app->Name).find("skype") != std::string::npos;
  int32_t status = skype ? app->Status : 0;
  if (skype) {
    EwTrace("%s%i", u"Skype app status", status);
    if ((status & 3) != kSkypeSignedIn && (status & kAppActive)) return Verdict::Reject;
  }
  if (RecordingBusy(c.device)) return Verdict::RefuseAfterClearAll;
  if (skype && (status & 3) == kSkypeSignedIn) return Verdict::Refuse;
  return Verdict::Pass;
}

struct FilterRow {
  std::initializer_list<uint16_t> keys;
  Verdict (*filter)(const KeyCheck&);
};

// Whether a key of live television goes on to the key table; keys in no row pass.
Verdict FilterKey(Core::Group* controller, int32_t key) {
  using namespace Core;
  static const FilterRow kFilters[] = {
      {{Ok, Exit, Up, Down, Left, Right, Return}, &NavigationFilter},
      {{Unlabeled8, Unlabeled9}, &Rejected},
      {{Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9, Favorites, ChannelList}, &EntryFilter},
      {{Red, Green, Blue, Yellow}, &ColourFilter},
      {{ChannelUp, ChannelDown}, &ChannelFilter},
      {{SkipBack, SkipForward, Play, Pause, Record, Stop, Rewind, FastForward}, &PlaybackFilter},
      {{Dot}, &DotFilter},
      {{Last}, &LastFilter},
      {{Tv, Unlabeled90, Unlabeled91, Unlabeled92}, &TvFilter},
      {{Guide}, &GuideFilter},
      {{Audio, ClosedCaption}, &AudioCaptionFilter},
      {{PictureSize}, &PictureSizeFilter},
      {{Info}, &InfoFilter},
      {{Input}, &InputFilter},
      {{Freeze}, &FreezeFilter},
      {{ThreeD}, &ThreeDFilter},
      {{Unlabeled101, NetApp, Core::Widgets}, &NetAppFilter},
  };
  SkinBin::Wrapper* device = Device();
  LiveState s(device);
  for (const FilterRow& row : kFilters)
    for (uint16_t listed : row.keys)
      if (listed == key) return row.filter(KeyCheck{controller, key, device, s});
  return Verdict::Pass;
}

// A key that passed meets the media views: most keys are theirs while one is open.
Verdict MediaViewCheck(int32_t key) {
  if (!KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer)) return Verdict::Pass;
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
    // TV leaves the media player from any of its screens (its key row
    // leaves it first).
    case Core::Tv:
      return Verdict::Pass;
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

XObject* NonMenuSystem::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) return key->IsDown ? HandleKeyPress(key) : nullptr;
  return event ? HandleDeviceEvent(event) : nullptr;
}

// The key table's handlers: one per key or family of keys of live
// television, each run after the filter let its key through.
struct NonMenuSystem::KeyActions {
  using Handler = void (*)(NonMenuSystem& self, Core::KeyEvent* key);
  struct Row {
    std::initializer_list<uint16_t> keys;
    Handler handler;
  };

  static void Refuse(NonMenuSystem& self) { self.ShowMessage(DirectMsgTypeNotAvailable); }
  static void OpenAndForward(NonMenuSystem& self, XClass formClass, Core::KeyEvent* key) {
    if (Primitives::KeyRoutingForm* form = self.OpenState(formClass, nullptr)) form->HandleEvent(key);
  }
  static void OpenOption(NonMenuSystem& self, int32_t option) {
    self.ClearAll(&self);
    self.OpenWithValue(&OptionDialogWithCaption::EwClass, option);
  }
  static bool Recording(NonMenuSystem& self) {
    if (TVState(Device()) != kTVRecording) return false;
    self.ShowMessage(DirectMsgTypeRecordForbidInputChange);
    return true;
  }

  // A digit opens the channel entry with it; on a locked channel or input
  // it is the PIN's.
  static void Digit(NonMenuSystem& self, Core::KeyEvent* key) {
    if (self.TakeDigitForLock(key)) return;
    if (Recording(self)) return;
    self.ClearAll(&self);
    OpenAndForward(self, &ChannelEntry::EwClass, key);
  }

  // RED asks to start or stop the time-shift.
  static void RedKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    self.ClearAll(&self);
    switch (TVState(device)) {
      case kTVLive:
        if (device->IsUSBDiskMounted()) self.ShowConfirmDialog(kConfirmStartTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
        else self.ShowMessage(DirectMsgTypeRecordUSBNotConnect);
        break;
      case kTVTimeshift:
        self.ShowConfirmDialog(kConfirmStopTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
        break;
      case kTVRecording:
        self.ShowMessage(DirectMsgTypeRecordTunerInUse);
        break;
      default:
        Refuse(self);
        break;
    }
  }

  static void ClosePopups(NonMenuSystem& self, Core::KeyEvent*) { self.ClearAll(&self); }

  // GREEN: the upcoming recordings, opened from live television, so that
  // Back and Green close them.
  static void UpcomingKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    XClass upcoming = GetRecordListScreenClasses().Upcoming;
    if (auto* form = Ew::Cast<WidgetClass>(upcoming ? self.OpenState(upcoming, nullptr) : nullptr)) {
      form->PrevState = nullptr;
      form->IsShortcut = false;
    }
  }

  // During time-shift these keys steer it; else YELLOW closes the pop-ups and
  // opens the recordings' device selection, and BLUE checks for a free
  // recording timer.
  static void TimeshiftOrColour(NonMenuSystem& self, Core::KeyEvent* key) {
    SkinBin::Wrapper* device = Device();
    int32_t code = key->KeyCode;
    if (TVState(device) == kTVTimeshift) {
      device->TimeshiftKeyProc(TimeshiftAction(code));
      OpenTimeshiftBar(self);
      return;
    }
    if (code == Core::Yellow) {
      self.ClearAll(&self);
      if (auto open = GetRecordScreenOpeners().RecordingsDevices) open(&self);
    } else if (code == Core::Blue) {
      int32_t tuner = device->GetCurrentTunerId();
      if (tuner != 0 && tuner != 1) return;
      self.ClearAll(&self);
      if (device->GetFirstAvailableTimerId() < 0)
        self.OpenWithValue(&DirectMessageBar::EwClass, DirectMsgTypeInvalidTimerId, Constants::MSG_FROM_MENUSYSTEM);
      else if (auto open = GetRecordScreenOpeners().ManualTimer)
        open(&self);
    }
  }

  // The time-shift bar, unless it is open already.
  static void OpenTimeshiftBar(NonMenuSystem& self) {
    if (IsOpen(WinIDs::WIN_ID_TimeshiftStatusDialog)) return;
    if (auto open = GetDiskScreenOpeners().TimeshiftBar) open(&self);
  }

  static void PipAudioKey(NonMenuSystem&, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    if (!device->IsPipEnabled()) return;
    EwTrace("%s", u"User1 (FunA - Pip Audio) received by ActiveApp");
    device->SetPipAudio(!device->GetPipAudio());
  }

  static void PipSwapKey(NonMenuSystem&, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    if (!device->IsPipEnabled()) return;
    EwTrace("%s", u"User2 (Swap) received by ActiveApp");
    device->SwapSource();
  }

  // CH+ and CH-: the channel entry surfs, unless it has just tuned.
  static void ChannelKey(NonMenuSystem& self, Core::KeyEvent* key) {
    if (Recording(self)) return;
    auto* entry = Ew::Cast<ChannelEntry>(KeyDispatchManager()->FindForm(WinIDs::WIN_ID_ChannelEntry));
    if (entry && entry->ChannelTuned) return;
    self.ClearAll(&self);
    OpenAndForward(self, &ChannelEntry::EwClass, key);
  }

  static void PictureModeKey(NonMenuSystem& self, Core::KeyEvent*) {
    OpenOption(self, SkinBin::OPTION_TYPE_PICTURE_MODE);
  }

  // VOL+, VOL- and MUTE: the volume or mute bar, the amplifier's when it plays.
  static void VolumeKey(NonMenuSystem& self, Core::KeyEvent* key) {
    SkinBin::Wrapper* device = Device();
    self.ClearAll(&self);
    bool mute = key->KeyCode == Core::Mute;
    XClass bar = mute ? &CommonMuteBar::EwClass : &CommonVolumeBar::EwClass;
    if (device->OnGetEnableUlmar() == 1 && device->OnGetAmplifierControl() == 1 &&
        device->CecData.GetQuickCecAudioStatus())
      bar = mute ? &AmplifierMuteBar::EwClass : &AmplifierVolumeBar::EwClass;
    if (auto* form = Ew::Cast<VolumeMuteBar>(self.OpenState(bar, nullptr))) form->HandleEvent(key);
  }

  static void QuickKey(NonMenuSystem& self, Core::KeyEvent*) { self.HandleQuickConditions(); }

  // RECORD on live television: the record options of the recording screens.
  static void RecordKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    self.ClearAll(&self);
    int32_t tuner = device->GetCurrentTunerId();
    int32_t state = TVState(device);
    if ((tuner != 0 && tuner != 1) || state != kTVLive) {
      // The tuner records or buffers already: say so rather than a bare refusal.
      if (state == kTVRecording || state == kTVTimeshift) return self.ShowMessage(DirectMsgTypeRecordTunerInUse);
      return Refuse(self);
    }
    if (auto open = GetRecordScreenOpeners().RecordOptions) open(&self, state);
  }

  // STOP asks to end the time-shift or the recording.
  static void StopKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    switch (TVState(Device())) {
      case kTVTimeshift:
        self.ShowConfirmDialog(kConfirmStopTimeshift, Constants::MSG_FROM_NONMENUSYSTEM);
        break;
      case kTVRecording:
        self.ShowConfirmDialog(kConfirmRecordStop, Constants::MSG_FROM_NONMENUSYSTEM);
        break;
      default:
        Refuse(self);
        break;
    }
  }

  // LAST: the event agent tunes the channel viewed before.
  static void LastKey(NonMenuSystem& self, Core::KeyEvent*) {
    if (Recording(self)) return;
    self.ClearAll(&self);
    if (SkinBin::EventAgent* events = Device()->EventAgent) {
      events->InsertEvent(Ew::New<Events::USER_EVENT_LAST_CHANNEL>());
      events->ProcessEvents(&self);
    }
  }

  // TV: the antenna or cable input.
  // TV: on a tuner the other tuner, else the first. Out of the media player
  // (its own source, or an application's that the source list does not
  // hold and whose type would read as a tuner's) it is the tuner watched
  // before it.
  static void TvKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    int32_t shown = device->GetCurrentSource(0);
    int32_t count = device->GetNumSources();
    bool listed = device->GetSourceIndex(shown) < count;
    int32_t type = listed ? device->GetSourceType(shown) : Constants::SOURCE_TYPE_EXT;
    int32_t target = device->GetSourceId(type == Constants::SOURCE_TYPE_TUNER ? 1 : 0);
    int32_t before = device->LastSource;
    bool media = type == Constants::SOURCE_TYPE_MEDIA || type == Constants::SOURCE_TYPE_EXT;
    if (media && before != -1 && device->GetSourceIndex(before) < count &&
        Constants::IsTunerSourceType(device->GetSourceType(before)))
      target = before;
    if (KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer)) {
      // From a media-player screen: back to the television it was opened
      // over (one that has not switched the picture yet keeps its tuner),
      // each of its screens leaving as the second exit key leaves it, so
      // that no medium or playback stays behind.
      if (Constants::IsTunerSourceType(type)) target = shown;
      auto* leave = Ew::New<Structures::Message>();
      leave->Id = Constants::MSG_EXIT_MEDIA_STATE;
      Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(leave, nullptr);
    }
    device->OnSetAutoInputTV(target);
    self.ClearAll(&self);
    device->SetSource(0, device->OnGetAutoInputTV());
  }

  // GUIDE: the full guide; opened from live television, Back closes it.
  static void GuideKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    XClass guide = GetGuideScreenClasses().FullGuide;
    if (auto* form = Ew::Cast<WidgetClass>(guide ? self.OpenState(guide, nullptr) : nullptr)) form->IsShortcut = false;
  }

  // The picture-in-picture mode steps off, on, swapped.
  static void PipKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    if (!device->IsPipEnabled()) {
      Refuse(self);
      return;
    }
    int32_t mode = (device->GetPIPState() + 1) % 3;
    EwTrace("%s", u"PIP key received by ActiveApp");
    EwTrace("%s%i", u"PIP Mode :", mode);
    device->SetPIP(mode);
  }

  // AUDIO: the audio-track pop-up on a tuner; a CEC device takes it elsewhere.
  static void AudioKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    int32_t source = device->GetCurrentSource(0);
    if (Constants::IsTunerSourceType(device->GetSourceType(source)))
      OpenOption(self, SkinBin::OPTION_TYPE_MTS_KEY);
    else if (!device->CecData.IsCecDeviceConnected(source))
      Refuse(self);
  }

  static void CaptionKey(NonMenuSystem& self, Core::KeyEvent*) {
    OpenOption(self, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE);
  }

  // PIC SIZE: the picture-size pop-up, refused while 3D shows.
  static void PictureSizeKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Setup3D& state = Device()->ThreeDState;
    EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::RefreshState>(&state), &self);
    bool display3D = SkinBin::Setup3D::Is3DDisplay(state.DisplayState);
    bool allowed = !SkinBin::Setup3D::Is3DMode(state.InputFormat) &&
                   (display3D ? state.Mode == 1 : !SkinBin::Setup3D::Is3DMode(state.Mode));
    if (!allowed) {
      Refuse(self);
      return;
    }
    OpenOption(self, SkinBin::OPTION_TYPE_PICTURE_SIZE);
  }

  static void FreezeKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    bool frozen = device->OnGetIsFrozen();
    if (!frozen) self.ClearAll(&self);
    device->OnSetIsFrozen(!frozen);
  }

  static void OutputModeKey(NonMenuSystem&, Core::KeyEvent*) { Device()->SwitchOutputMode(); }

  static void PanelLockKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    self.ShowMessage(DirectMsgTypePanelLock);
  }

  static void SleepKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    self.OpenState(&SleepTimerDialog::EwClass, nullptr);
  }

  static void RefusedKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    Refuse(self);
  }

  static void NetAppKey(NonMenuSystem& self, Core::KeyEvent*) {
    self.ClearAll(&self);
    Device()->LaunchFlashApp(9, false);
  }

  // WIDGETS starts the widget engine, or ends it when it is in front.
  static void WidgetsKey(NonMenuSystem& self, Core::KeyEvent*) {
    SkinBin::Wrapper* device = Device();
    self.ClearAll(&self);
    device->RefreshActiveAppStatus();
    Structures::ActiveAppStatus* app = device->GetActiveNetAppStatus();
    if (app && app->AppType == kActiveAppWidgets && (app->Status & kAppActive)) device->TerminateYahooApp();
    else device->LaunchYahooApp(0, true);
  }

  static void ThreeDKey(NonMenuSystem& self, Core::KeyEvent*) { self.Handle3DKey(); }
  static void InfoKey(NonMenuSystem& self, Core::KeyEvent* key) { self.HandleInfoKey(key); }
  static void InputKey(NonMenuSystem& self, Core::KeyEvent*) { self.OpenInputSelection(); }
  static void BrowserKey(NonMenuSystem& self, Core::KeyEvent* key) { self.OpenChannelBrowser(key->KeyCode); }

  static Handler Find(int32_t code) {
    using namespace Core;
    static const Row kTable[] = {
        {{Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9}, &Digit},
        {{Red}, &RedKey},
        {{Green}, &UpcomingKey},
        {{Blue, Yellow, SkipBack, SkipForward, Play, Pause, Rewind, FastForward}, &TimeshiftOrColour},
        {{PipAudio}, &PipAudioKey},
        {{PipSwap}, &PipSwapKey},
        {{ChannelUp, ChannelDown}, &ChannelKey},
        {{PictureMode}, &PictureModeKey},
        {{VolumeUp, VolumeDown, Mute}, &VolumeKey},
        {{Quick}, &QuickKey},
        {{Record}, &RecordKey},
        {{Stop}, &StopKey},
        {{Last}, &LastKey},
        {{Tv}, &TvKey},
        {{Guide}, &GuideKey},
        {{Pip}, &PipKey},
        {{Audio}, &AudioKey},
        {{ClosedCaption}, &CaptionKey},
        {{PictureSize}, &PictureSizeKey},
        {{Freeze}, &FreezeKey},
        {{OutputMode}, &OutputModeKey},
        {{PanelLock}, &PanelLockKey},
        {{Sleep}, &SleepKey},
        {{Unlabeled101}, &RefusedKey},
        {{NetApp}, &NetAppKey},
        {{Core::Widgets}, &WidgetsKey},
        {{Unlabeled104}, &ClosePopups},
        {{Info, ChannelInfo}, &InfoKey},
        {{ThreeD}, &ThreeDKey},
        {{Input}, &InputKey},
        {{Favorites, ChannelList, ChannelBrowser}, &BrowserKey},
    };
    for (const Row& row : kTable)
      for (uint16_t key : row.keys)
        if (key == code) return row.handler;
    return nullptr;
  }
};

XObject* NonMenuSystem::HandleKeyPress(Core::KeyEvent* key) {
  int32_t code = key->KeyCode;
  EwTrace("%s%i", u"NonMenuSystem key ", code);
  if (!KeyEventNeedHandled(code)) return nullptr;
  KeyActions::Handler handler = KeyActions::Find(code);
  if (handler == nullptr) return nullptr;
  handler(*this, key);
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
  if (auto* pushed = Ew::Cast<Events::DMRStatusEvent>(event)) {
    EwTrace("%s", u">>>>> !!!!! DMR Status Event !!!!! <<<<<");
    // An open renderer player takes the reports itself; here only a new item
    // opens one (a stop with no player open has nothing to stop).
    XClass player = RendererPlayerOf(pushed->Code);
    if (pushed->SubCode == kRendererNewItem && player) {
      auto* state = Ew::New<SubSystem::State>();
      state->Class = player;
      ChangeState(state);
    }
    return this;
  }
  if (auto* cec = Ew::Cast<Events::CEC_EVENT_SOURCE_DETECTED>(event)) {
    if (KeyDispatchManager()->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer)) return this;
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
  if (auto* report = Ew::Cast<Events::XPM_EVENT_REPORT_3DMODE>(event)) {
    Handle3DModeReport(report);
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
        if (record->Status == 13) KeyActions::OpenTimeshiftBar(*this);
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
