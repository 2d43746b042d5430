/*
 * Top group of the TV application: it creates the menu, pop-up and factory subsystems and decides
 * which of them sees an event. Dispatch offers each event to the factory status check first and
 * then follows the normal group path. HandleEvent deals with acquisition reports and aging mode,
 * offers the rest to the subsystems by route, and keeps system events that none of them took.
 * Notices that have to wait for the user go through the event agent's queue, from which they are
 * processed later or at once. Initialize and Close frame all this, and message registration is
 * paired between them.
 */
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MainApp/ActiveApp.h"

#include <initializer_list>

#include "units/Agent/MessageAgent.h"
#include "units/Channels/GuideDialog.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/HistoryDialog.h"
#include "units/Record/TimerDialogs.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactorySystem.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaEvents.h"
#include "units/RendererSetup/RendererSetupMenu.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaSetup/Registration.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/ThreeD.h"
#include "units/NetworkMenus/AddressMenus.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/HistoryAgent.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(MainApp::ActiveApp, Primitives::KeyRoutingGroup)

namespace MainApp {

namespace {

enum Route : uint8_t { None, MN, MF, NM, F, N };
// Indexed by Route, so both lists must keep the same order. Each letter is one subsystem and the
// letters are tried from left to right.
constexpr const char* kRouteText[] = {"", "mn", "mf", "nm", "f", "n"};

struct KeyRoute {
  Route route;
  std::initializer_list<uint16_t> keys;
};

// The subsystems a pressed key is offered to, in order ("m" the menus, "n"
// the pop-ups, "f" the factory screens); a key in no row reaches none.
Route RouteOfKey(uint16_t code) {
  using namespace Core;  // Widgets alone needs its namespace: MainApp has a function of that name
  // The first row that holds the key wins, so a key added to a second row has no effect there.
  // Example: Ok is found in the MN row and goes to the menus, then to the pop-ups if the menus
  // leave it.
  static const KeyRoute kTable[] = {
      {MN, {Ok, Exit, Up, Down, Left, Right, Unlabeled8, Unlabeled9, SkipBack, SkipForward, Return, Clear}},
      {MF, {Menu}},
      {NM, {Red, Green, Blue, Yellow}},
      {F, {Factory}},
      {N, {Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9, PipAudio, PipSwap, ChannelUp, ChannelDown,
           PictureMode, VolumeUp, VolumeDown, Quick, Play, Pause, Core::Record, Stop, Last, Rewind, FastForward, Tv, Guide,
           Pip, Audio, ClosedCaption, PictureSize, Info, Input, Mute, ChannelInfo, Freeze, Unlabeled90, Unlabeled91,
           Unlabeled92, Unlabeled93, OutputMode, Core::ThreeD, PanelLock, Sleep, Favorites, ChannelList, Unlabeled101,
           NetApp, Core::Widgets, Unlabeled104, ChannelBrowser}},
  };
  for (const KeyRoute& row : kTable)
    for (uint16_t key : row.keys)
      if (key == code) return row.route;
  return None;
}

constexpr int32_t kDigitalAudioOnly = 2;
// The two warning numbers travel as the parameter of MSG_SHOW_MESSAGE; the notice bit is tested in
// an application's Status.
constexpr int32_t kNoSignalWarning = 10;
constexpr int32_t kNetAppWarning = 33;
constexpr int32_t kNetAppNoticeBit = 0x20;

template <class T>
bool Is(Core::Event* event) {
  return Ew::Cast<T>(event) != nullptr;
}

// These events are offered to the pop-ups alone. The scan, join and network-test results that no
// pop-up takes are swallowed later in HandleSystemEvent.
bool IsPopupEvent(Core::Event* event) {
  return Is<Events::StatusEvent>(event) || Is<Events::DMRStatusEvent>(event) ||
         Is<Events::CEC_EVENT_SOURCE_DETECTED>(event) || Is<Events::XPM_EVENT_FAN_ERROR>(event) ||
         Is<Events::XPM_EVENT_USB_OVERCURRENT>(event) || Is<Media::MetadataReadyEvent>(event) ||
         Is<Media::PictureEvent>(event) || Is<Events::PVRRecordStatusEvent>(event) ||
         Is<Events::TimerStandbyEvent>(event) || Is<Events::TimerRecordWarningEvent>(event) ||
         Is<Events::RecordPlaybackStatusEvent>(event) || Is<Events::XPM_EVENT_REPORT_3DMODE>(event) ||
         Is<Events::PVRUSBFormatEvent>(event) || Is<Events::PVRPerfStatusEvent>(event) ||
         // The network pages, pop-ups, wait for their scans, joins and tests.
         Is<Events::WlanScanCompleteEvent>(event) || Is<Events::WlanConnectCompleteEvent>(event) ||
         Is<Events::NetworkTestResultsEvent>(event);
}

bool Same(XString text, const char* ansi) { return EwCompString(text, Text(ansi)) == 0; }

// Menu language of a register-table language text; -1 for an unknown text.
int32_t LanguageOf(XString text) {
  if (Same(text, "fre")) return 2;
  if (Same(text, "spa")) return 1;
  if (Same(text, "eng")) return 0;
  return -1;
}

}  // namespace

SkinBin::Wrapper* ActiveApp::Device() const { return DeviceInterface(); }

// Key releases get the empty route, so no subsystem is offered them through MapEventHandler.
const char* ActiveApp::RoutingOf(Core::Event* event) {
  Route route = None;
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) route = RouteOfKey(key->KeyCode);
  if (Is<Events::XPM_EVENT_FACTORY_COMMAND>(event)) route = F;
  else if (IsPopupEvent(event)) route = N;
  return kRouteText[route];
}

// The device interface, the event queue and the message service must exist before this runs.
void ActiveApp::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingGroup::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  InitSubSystem(&NonMenuSystem::NonMenuSystem::EwClass);
  InitSubSystem(&MenuSystem::MenuSystem::EwClass);
  InitSubSystem(&FactorySystem::FactorySystem::EwClass);
  // Posted instead of called, so the agent's first pass comes after this setup and not in the
  // middle of it.
  EwPostSignal(Ew::MakeSlot<&Agent::EventAgent::ProcessEvents>(EventQueue()));
  SkinBin::Wrapper* device = Device();
  // Setting the language to its own current value applies it again at start-up.
  device->SetMenuLanguage(device->GetMenuLanguage());
  // HandleSystemEvent reacts to changes of these two keys by adjusting the menu language.
  device->RegisterTableChangeNotify(Text("LANGUAGE_1"), true);
  device->RegisterTableChangeNotify(Text("LANGUAGE_2"), true);
  device->OnSetSleepIndex(0);
  device->RefreshActiveAppStatus();
  Messages()->Register(this);
  AddCurrentSourceHistory();
}

void ActiveApp::AddCurrentSourceHistory() { SkinBin::AddCurrentSourceHistory(Device()); }

// Builds a subsystem only while its member is empty, so a repeated call or an unknown class does
// nothing. The member is filled before Initialize and Open run, so code called from them already
// finds the subsystem.
void ActiveApp::InitSubSystem(XClass subsystemClass) {
  SubSystem::SubSystemClass* created = nullptr;
  if (subsystemClass == &MenuSystem::MenuSystem::EwClass && !MenuSystem) {
    MenuSystem = Ew::New<MenuSystem::MenuSystem>();
    created = MenuSystem;
  } else if (subsystemClass == &NonMenuSystem::NonMenuSystem::EwClass && !NonMenuSystem) {
    // The guides the pop-up subsystem opens belong to a later unit.
    Channels::RegisterGuideScreens();
    // Screens are registered before the pop-up subsystem is made and opened, so they are known by
    // the time it can want one.
    Record::RegisterRecordListScreens();
    Record::RegisterRecordScreens();
    Record::RegisterDiskScreens();
    ThreeD::RegisterScreens();
    QuickMenu::RegisterQuickMenu();
    Network::RegisterNetworkMenus();
    MediaPlayer::RegisterBrowseScreens();
    MediaPlayer::RegisterPlayers();
    MediaPlayer::RegisterMediaSetup();
    MediaPlayer::RegisterRendererSetup();
    NonMenuSystem = Ew::New<NonMenuSystem::NonMenuSystem>();
    created = NonMenuSystem;
  } else if (subsystemClass == &FactorySystem::FactorySystem::EwClass && !FactorySystem) {
    FactorySystem = Ew::New<FactorySystem::FactorySystem>();
    created = FactorySystem;
  }
  if (!created) return;
  created->Initialize(Primitives::NewRoutingParameter(this));
  created->Open();
}

// Tries the route's subsystems in order and stops at the first that handles the event, which also
// receives the focus. For route "mn" the pop-ups see the event only if the menus returned null. A
// subsystem not created yet, or already closed, is skipped.
XObject* ActiveApp::MapEventHandler(Core::Event* event) {
  for (const char* letter = RoutingOf(event); *letter; ++letter) {
    Core::Group* subsystem = nullptr;
    switch (*letter) {
      case 'm': subsystem = MenuSystem; break;
      case 'n': subsystem = NonMenuSystem; break;
      case 'f': subsystem = FactorySystem; break;
      default: break;
    }
    if (!subsystem) continue;
    if (XObject* handler = subsystem->DispatchEvent(event)) {
      // The handler may have closed the application (a power-off answered
      // on a pop-up): a subsystem no longer ours takes no focus.
      if (subsystem->ParentGroup.get() == this) OnSetFocus(subsystem);
      return handler;
    }
  }
  return nullptr;
}

// The class names the receiver; SendToAll passes null there instead.
void ActiveApp::SendToPopups(int32_t id, int32_t parameter) {
  SendMessage(id, parameter, &NonMenuSystem::NonMenuSystem::EwClass);
}

void ActiveApp::SendToAll(int32_t id) { SendMessage(id, -1, nullptr); }

// HandleEvent calls this for the two acquisition events alone, so when `source` is null `channel`
// is set; another event type would lead to a null access.
XObject* ActiveApp::HandleAcquisition(Core::Event* event) {
  SkinBin::Wrapper* device = Device();
  auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event);
  auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event);
  int32_t status = source ? source->Status : channel->Reason;
  device->ProcessAgingMode(Store()->GetInteger(Text("AgingMode")), status);
  if (device->AutoBrightnessSensor) device->StartLumivoThread();
  bool acquired = source ? status == Constants::SOURCE_OK : status == Constants::CHANNEL_OK;
  if (acquired) {
    device->ForceApplyLumivo();
    if (channel) {
      SkinBin::CurrentChannelInfo* info = device->GetCurrentChannelDetailInfo();
      // Changes the report and not `status`, which was read earlier: an audio-only channel still
      // counts as acquired here, while the queued event tells its readers that there is no video.
      // This has to happen before InsertEvent.
      if (info && info->ChannelType == kDigitalAudioOnly) channel->Reason = Constants::CHANNEL_NO_VIDEO;
    }
  } else if (device->IsFrozen) {
    // A frozen picture is released only when the acquisition failed.
    device->OnSetIsFrozen(false);
  }
  device->NetAppRunning = false;
  SkinBin::EventAgent* agent = EventQueue();
  agent->InsertEvent(event);
  // A lock's refusal asks for the PIN at once; other reports wait for the
  // agent's next pass.
  if (!acquired && Constants::IsLockReason(status))
    agent->ProcessEvents(this);
  else
    agent->PostProcessEvents(this);
  // Cleared after the agent call, so a lock report processed at once still runs with the tuning
  // flag set.
  if (channel) device->IsTuningChannel = false;
  return this;
}

XObject* ActiveApp::DispatchEvent(Core::Event* event) {
  // The status check stays in front of the screens other codes open under
  // it, and of the subsystem that took the focus with them.
  if (FactorySystem)
    if (XObject* handler = FactorySystem->DispatchToStatusCheck(event)) return handler;
  return Primitives::KeyRoutingGroup::DispatchEvent(event);
}

// The order of the checks matters. Acquisition reports come before the aging test and so are
// handled even in aging mode; system events come last, so the subsystems get the first chance at
// them.
XObject* ActiveApp::HandleEvent(Core::Event* event) {
  if (!event) return nullptr;
  SkinBin::Wrapper* device = Device();
  if (Is<Events::XPM_EVENT_SOURCE_ACQUIRED>(event) || Is<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event))
    return HandleAcquisition(event);
  if (auto* aging = Ew::Cast<Events::XPM_EVENT_SET_AGINGMODE>(event)) {
    // A request to enter aging mode is swallowed while the main window has a signal. Mode 0, which
    // leaves it, always passes.
    if (EventQueue()->IsMainWindowSignalAcquired() && aging->Mode != 0) return this;
    device->TVAgingMode = aging->Mode;
    Store()->PutInteger(Text("AgingMode"), aging->Mode);
    SendToAll(Constants::MSG_CLEAR_ALL);
    return this;
  }
  // While aging mode is on, everything that got this far is swallowed, keys included.
  if (device->TVAgingMode != 0) return this;
  if (XObject* handler = MapEventHandler(event)) return handler;
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    // A pressed key that no subsystem took ends here with null, without reaching the system events
    // or the base handler; TestReset alone has an action of its own.
    if (key->KeyCode != Core::TestReset) return nullptr;
    TraceText("Test Reset key was received");
    SendToAll(Constants::MSG_CLEAR_ALL);
    return this;
  }
  if (XObject* handler = HandleSystemEvent(event)) return handler;
  return Primitives::KeyRoutingGroup::HandleEvent(event);
}

// Returning this marks an event as dealt with, even where nothing is done; null passes it on to
// the base group's handler.
XObject* ActiveApp::HandleSystemEvent(Core::Event* event) {
  SkinBin::Wrapper* device = Device();
  // The update reminder waits in the agent like the medium's notice: the
  // event agent hands both to the pop-ups when the user is free to answer.
  if (Is<Events::XPM_EVENT_RATING_REGION_UPDATED>(event) || Is<Events::XPM_EVENT_TIMER_NOTIFY>(event) ||
      Is<Events::XPM_EVENT_UBN_MEDIA_INSERTED>(event) || Is<Events::XPM_EVENT_UBN_UPDATE_REMIND>(event)) {
    EwTrace("%s%$%s", Text(" Insert event class"), EwClassOf(event), Text("to EventAgent in ActiveApp"));
    EventQueue()->InsertEvent(event);
    EventQueue()->ProcessEvents(this);
    return this;
  }
  if (auto* alert = Ew::Cast<Events::XPM_EVENT_EMERGENCY_ALERT>(event)) {
    EwTrace("%s%b", Text("Alert event received, start = "), alert->Active);
    InvalidateView();
    return this;
  }
  if (Is<Events::CEC_EVENT_NAME_UPDATED>(event) || Is<Events::CEC_EVENT_UPDATE_DECK_STATUS>(event) ||
      Is<Events::CEC_EVENT_UPDATE_FEATURES_STATUS>(event) || Is<Events::WlanConnectCompleteEvent>(event) ||
      Is<Events::WlanScanCompleteEvent>(event) || Is<Events::NetworkInterfaceDownEvent>(event))
    return this;
  if (Is<Events::CEC_EVENT_UPDATE_STRING>(event)) {
    TraceText("APP received CEC Update OSD string event.");
    return this;
  }
  if (Is<Events::NetworkTestResultsEvent>(event)) {
    TraceText(" SOME EVENT");
    return this;
  }
  auto* resolution = Ew::Cast<Events::VideoResolutionChangedEvent>(event);
  if (resolution && resolution->Resolution == 6) return this;
  if (auto* audio = Ew::Cast<Events::CEC_EVENT_UPDATE_AUDIO_STATUS>(event)) {
    device->OnSetQuickSpeakerPreference(audio->Status);
    return this;
  }
  if (auto* dpms = Ew::Cast<Events::XPM_EVENT_DPMS>(event)) {
    // Code 840 announces the coming power-down and codes from 880 carry it out; a code such as 860
    // is neither and is dropped.
    bool announce = dpms->Code == 840;
    bool powerDown = dpms->Code >= 880;
    // Nothing happens in factory mode "M", inside a critical section, or when the current input's
    // bit is not set in the no-signal power-down mask.
    if (Same(device->FactoryMode, "M") || device->InCriticalSection || (!announce && !powerDown) ||
        !device->IsBitSet(device->OnGetNoSignalPowerDown(), device->GetCurrentSource(0)))
      return this;
    if (announce) {
      auto* message = Ew::New<Structures::Message>();
      message->Id = Constants::MSG_SHOW_MESSAGE;
      message->Parameter = kNoSignalWarning;
      message->TargetClass = &NonMenuSystem::NonMenuSystem::EwClass;
      // The warning is wrapped in an event so that it passes through the agent's queue like other
      // notices, instead of being sent straight to the pop-ups.
      auto* cached = Ew::New<Events::USER_EVENT_CACHED_MESSAGE>();
      cached->Message = message;
      EventQueue()->InsertEvent(cached);
      EventQueue()->ProcessEvents(this);
    } else if (Core::Root* root = GetRoot()) {
      auto* request = Ew::New<Events::XPM_EVENT_STANDBY>();
      request->Reason = 6;
      // Sent from the root, so the standby request takes the ordinary dispatch path through the
      // whole tree.
      root->DispatchEvent(request);
    }
    return this;
  }
  if (auto* change = Ew::Cast<Events::XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE>(event)) {
    if (Same(change->Key, "LANGUAGE_1") || Same(change->Key, "LANGUAGE_2")) {
      int32_t language = LanguageOf(device->GetStringFromRegisterTable(Text("LANGUAGE_2")));
      // Unknown texts give -1 and leave the menu language alone, and so does a language already in
      // use. With the menu at 0, "fre" switches it to 2.
      if (language >= 0 && language != device->GetMenuLanguage()) device->SetMenuLanguage(language);
    }
    return this;
  }
  if (auto* notice = Ew::Cast<Events::YahooNotifyEvent>(event)) {
    device->RefreshActiveAppStatus();
    // A non-zero state means the network application is running, and messages on screen are
    // cleared for it; at 0 the signal event is resumed.
    if (notice->State != 0) {
      device->NetAppRunning = true;
      SendToPopups(Constants::MSG_CLEAR_MESSAGE, -1);
    } else {
      device->NetAppRunning = false;
      device->ResumeSignalEvent();
    }
    return this;
  }
  if (Is<Events::XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS>(event)) {
    device->RefreshActiveAppStatus();
    if (Structures::ActiveAppStatus* app = device->GetNetAppStatusById(2)) {
      // Warns only when the bit goes from clear to set: two updates in a row with the bit set show
      // one warning, and an update with it clear allows the next. Without a status for that
      // application the remembered value stays as it was.
      bool shown = (app->Status & kNetAppNoticeBit) != 0;
      if (shown && !NetAppNoticeShown) SendToPopups(Constants::MSG_SHOW_MESSAGE, kNetAppWarning);
      NetAppNoticeShown = shown;
    }
    if (device->GetActiveNetAppStatus()) {
      SendToPopups(Constants::MSG_CLEAR_MESSAGE, -1);
    } else {
      if (device->StartDemo) device->OnSetStartDemo(false);
      device->ResumeSignalEvent();
    }
    return this;
  }
  if (auto* tv101 = Ew::Cast<Events::XPM_EVENT_TV101_STATE>(event)) {
    EwTrace("%s%i", Text("ActiveApp get TV101 State"), tv101->State);
    device->RefreshActiveAppStatus();
    // State 1 starts the auto-demo timer and clears the messages; any other state stops the timer
    // and resumes the signal event.
    if (tv101->State == 1) {
      device->StartAutoDemoTimer(this);
      SendToPopups(Constants::MSG_CLEAR_MESSAGE, -1);
    } else {
      device->StopAutoDemoTimer(this);
      device->ResumeSignalEvent();
    }
    return this;
  }
  if (auto* up = Ew::Cast<Events::NetworkInterfaceUpEvent>(event)) {
    TraceText(">>>>Try to shut down Psl and restart it<<<<");
    EwTrace("%s%i", Text(">>>>ActiveApp: Network Interface Up<<<<"), up->Secondary);
    return this;
  }
  if (auto* scan = Ew::Cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>(event)) {
    Structures::VirtualChannel* found = scan->FoundChannels[0];
    bool lowChannel = scan->PhysicalChannel == 3 || scan->PhysicalChannel == 4;
    // Locks the channel found on physical channel 3 or 4 when it is the only one reported and the
    // input lock is 2. Found as major 3, minor 0 it is locked; as major 3, minor 1 it is not.
    if (scan->ScanType == 1 && scan->Count == 1 && lowChannel && device->OnGetInputLock() == 2 && found &&
        (found->Major == 3 || found->Major == 4) && found->Minor == 0)
      device->SetChannelLock(found, true);
    return this;
  }
  return nullptr;
}

void ActiveApp::HandleMessage(Structures::Message* message) {
  // Clearing all messages also starts the auto-demo timer. This class sends that message itself,
  // on TestReset and on an aging mode change, and receives it through its registration.
  if (message && message->Id == Constants::MSG_CLEAR_ALL) Device()->StartAutoDemoTimer(this);
}

// May run while MapEventHandler is still inside a subsystem's dispatch, which is why that method
// checks the parent before giving focus. Emptying the members makes later events skip the
// subsystems and lets InitSubSystem build them anew.
void ActiveApp::Close() {
  if (MenuSystem) {
    MenuSystem->Close();
    MenuSystem = nullptr;
  }
  if (NonMenuSystem) {
    NonMenuSystem->Close();
    NonMenuSystem = nullptr;
  }
  if (FactorySystem) {
    FactorySystem->Close();
    FactorySystem = nullptr;
  }
  Primitives::KeyRoutingGroup::Close();
  // Undoes the registration made in Initialize; it comes last, so the application stays registered
  // while its subsystems close.
  Messages()->UnRegister(this);
}

}  // namespace MainApp
