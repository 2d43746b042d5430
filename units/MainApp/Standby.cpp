/*
 * Moves the set between standby, initial set-up and normal viewing. wakeup picks the group to open
 * from the stored SetupStep, and EnterNormalTVState follows either directly or when the set-up
 * reports completion. standby and the two reset paths go through ClearApp, which drops both
 * groups; wakeup reads a held group as being awake already. HandleEvent turns wake, standby and
 * reset events into these steps and keeps some others back: a timer warning in a member,
 * acquisition events in the event queue.
 */
#include "units/MainApp/Standby.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"
#include "units/MainApp/ActiveApp.h"
#include "units/InitialSetup/InitialSetup.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(MainApp::Standby, Primitives::KeyRoutingGroup)

namespace MainApp {

namespace {

constexpr int32_t kPleaseWaitMessage = 27;
constexpr int32_t kAllLayers = -1;

const char* WakeupTrace(int32_t reason) {
  switch (reason) {
    case 1: return "**** wake up reason power";
    case 2: return "**** wake up reason timer";
    case 3: return "**** wake up reason force on";
    case 4: return "**** wake up reason device";
    case 5: return "**** wake up reason aging mode";
    default: return "**** Unknown reason to wakeup";
  }
}

const char* StandbyTrace(int32_t reason) {
  switch (reason) {
    case 1: return "**** standby reason power";
    case 2: return "**** standby reason timer";
    case 3: return "**** standby reason force on";
    case 4: return "**** standby reason DPMS";
    case 5: return "**** standby reason SleepTimer";
    case 6: return "**** standby reason Not Signal Timer Expired";
    case 7: return "Force Power Down immediately";
    default: return "**** unknown reason to standby";
  }
}

// Acquisition events kept for the application group that does not exist yet.
bool IsKeptWhileOff(Core::Event* event) {
  // Compares the exact class, so an event of a derived class is not kept.
  XClass type = EwClassOf(event);
  return type == &Events::XPM_EVENT_RATING_REGION_UPDATED::EwClass ||
         type == &Events::XPM_EVENT_CHANNEL_ACQUIRED::EwClass || type == &Events::XPM_EVENT_SOURCE_ACQUIRED::EwClass;
}

void SwitchPipOff(SkinBin::Wrapper* device) {
  if (device->GetPIPState() != 0) device->SetPIP(0);
}

}  // namespace

void Standby::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingGroup::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  Messages()->Register(this);
}

void Standby::Close() {
  Primitives::KeyRoutingGroup::Close();
  Messages()->UnRegister(this);
}

XObject* Standby::HandleEvent(Core::Event* event) {
  if (auto* wake = Ew::Cast<Events::XPM_EVENT_WAKEUP>(event)) {
    wakeup(wake->Reason);
    return this;
  }
  if (auto* request = Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    TraceText("**** Standby event received by standby machine");
    RequestStandby(request->Reason);
    return this;
  }
  // A POWER key that was not turned into a standby request on the way (the
  // media services make their own key events) must not cut a recording short.
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown && key->KeyCode == Core::Power) {
    RequestStandby(1);
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_FACTORY_RESET>(event)) {
    TraceText("Active App receive the factory reset Event");
    ResetFactory();
    return this;
  }
  // A timer's warning that comes while the set starts waits for the
  // application; it is handed on once the application is up.
  if (Ew::Cast<Events::TimerRecordWarningEvent>(event) && !ActiveApp) {
    // Holds one warning: a later one replaces it.
    WaitingTimerWarning = event;
    return this;
  }
  if (event && IsKeptWhileOff(event)) {
    EwTrace("%s%$%s", Text(" Insert event class"), EwClassOf(event), Text("to EventAgent in Standby"));
    EventQueue()->InsertEvent(event);
    return this;
  }
  return Primitives::KeyRoutingGroup::HandleEvent(event);
}

void Standby::RequestStandby(int32_t reason) {
  SkinBin::Wrapper* device = DeviceInterface();
  // Standby goes ahead only when both live states are 1; with 1 and 0, for instance, the set stays
  // on and the non-menu system is sent a warning message instead.
  if (device->GetLiveTVState(0) == 1 && device->GetLiveTVState(1) == 1) {
    standby(reason);
    return;
  }
  SendMessage(Constants::MSG_RECORD_SLEEP_WARNING, -1, &NonMenuSystem::NonMenuSystem::EwClass);
}

void Standby::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (message->Id == MSG_RESTART_INITIAL_SETUP) {
    RestartInitialSetup();
  } else if (message->Id == MSG_EVENT_CACHED) {
    if (auto* event = Ew::Cast<Core::Event>(message->Object)) HandleEvent(event);
  }
}

void Standby::wakeup(int32_t reason) {
  TraceText(WakeupTrace(reason));
  SkinBin::Wrapper* device = DeviceInterface();
  switch (reason) {
    case 2: {
      auto* notice = Ew::New<Events::USER_EVENT_TIMER_WAKEUP>();
      // AppRunning records whether the application was up when the timer wake-up came. The notice
      // is queued before the already-awake test below, so a set that is already on gets it too.
      notice->AppRunning = ActiveApp.get() != nullptr;
      EventQueue()->InsertEvent(notice);
      break;
    }
    case 3: device->OnSetTVForceOn(true); break;
    case 5:
      SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
      Widgets()->CloseLayers(kAllLayers);
      device->TVAgingMode = 1;
      break;
    default: break;
  }
  // A held group means the set is awake. The reason's own work above has been done by then; for
  // the timer, the queue is also told to process its events, so the new notice is not left
  // waiting.
  if (ActiveApp || InitialSetup) {
    TraceText("*** System is already in wakeup state.");
    if (reason == 2) EwSignal(Ew::MakeSlot<&Agent::EventAgent::ProcessEvents>(EventQueue()), this);
    return;
  }
  // No lift of the parental locks outlasts standby or a restart.
  device->ReLockParental();
  // A step other than the completed one leads back into the set-up, so one broken off half-way is
  // offered again at the next wake-up.
  if (Store()->GetInteger(Text("SetupStep")) == kSetupComplete)
    EwSignal(Ew::MakeSlot<&Standby::EnterNormalTVState>(this), this);
  else
    EwSignal(Ew::MakeSlot<&Standby::EnterInitialSetupState>(this), this);
}

void Standby::standby(int32_t reason) {
  TraceText(StandbyTrace(reason));
  SkinBin::Wrapper* device = DeviceInterface();
  device->StopLumivoThread();
  // Read before the critical section is entered, since the value may be gone afterwards. Only true
  // is put back.
  bool pallix = Store()->GetBool(Text("PallixActivated"));
  device->EnterAppCriticalSection(false);
  // Stopping the game-time count-down clears the flag; the standby must not.
  if (pallix) Store()->PutBool(Text("PallixActivated"), true);
  device->OnSetFactoryMode(Text(""));
  device->ReLockParental();
  // The groups close before the sync so that whatever they store on closing is in the file too.
  ClearApp();
  // The set may lose power in standby: the file holds every change first.
  Store()->SyncData();
  device->Standby(0, 0);
}

// Afterwards both members are null, which is what lets a later wakeup start a group again. Without
// an open group only the message and the closing of the layers remain.
void Standby::ClearApp() {
  SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  Widgets()->CloseLayers(kAllLayers);
  if (ActiveApp) {
    ActiveApp->Close();
    ActiveApp = nullptr;
  }
  if (InitialSetup) {
    InitialSetup->Close();
    InitialSetup = nullptr;
  }
}

void Standby::EnterInitialSetupState(XObject*) {
  SkinBin::Wrapper* device = DeviceInterface();
  device->NotifySetupStatus(1);
  auto* setup = Ew::New<::MainApp::InitialSetup>();
  InitialSetup = setup;
  setup->Initialize(Primitives::NewRoutingParameter(this));
  setup->OnSetOnCompleteSetup(Ew::MakeSlot<&Standby::EnterNormalTVState>(this));
  setup->Open();
  OnSetFocus(setup);
  device->DisplayNoChannel();
}

void Standby::EnterNormalTVState(XObject*) {
  SkinBin::Wrapper* device = DeviceInterface();
  // A held set-up group shows that the set-up has just been completed: status 2 is reported then,
  // and 0 when the set woke straight into normal viewing.
  if (InitialSetup) {
    InitialSetup->Close();
    InitialSetup = nullptr;
    device->NotifySetupStatus(2);
  } else {
    device->NotifySetupStatus(0);
  }
  // One application group at a time: a second one would route every key twice.
  if (!ActiveApp) {
    auto* app = Ew::New<::MainApp::ActiveApp>();
    ActiveApp = app;
    app->Initialize(Primitives::NewRoutingParameter(this));
    app->Open();
    OnSetFocus(app);
    // Posted rather than called here, so that the rest of this method, media services included,
    // runs before the warning is handed on.
    if (WaitingTimerWarning) EwPostSignal(Ew::MakeSlot<&Standby::DeliverWaitingTimerWarning>(this));
  }
  Media::MediaWrapper* media = MediaServices();
  bool renderer = media->IsDmrConfiged() && device->OnGetMediaRenderer() == 1;
  bool accessControl = device->OnGetDMC_AccessControl() == 1;
  media->PslInitialize(true, renderer, accessControl);
  media->Initialize(GetRoot());
  device->OnSetEnableDlna(device->OnGetEnableDlna());
}

void Standby::DeliverWaitingTimerWarning(XObject*) {
  // The local reference keeps the event alive while the member is cleared, and clearing first
  // means it is not delivered twice. If the application has closed meanwhile, the warning is
  // dropped.
  Ew::Ref<Core::Event> warning = WaitingTimerWarning;
  WaitingTimerWarning = nullptr;
  if (warning && ActiveApp) ActiveApp->HandleEvent(warning.get());
}

void Standby::ResetFactory() {
  TraceText("Reset Factory");
  ClearApp();
  auto* bar = Ew::New<NonMenuSystem::DirectMessageBar>();
  ResetMessageBar = bar;
  bar->OnSetParent(this);
  bar->OnSetMessageType(kPleaseWaitMessage);
  bar->Initialize(nullptr);
  XRect bounds = bar->Bounds;
  // Moves the bar so that its top left corner meets WidgetOrigin: from a corner at (10, 20) to an
  // origin of (100, 400) the shift is (90, 380).
  bar->OnSetBounds(Core::RectMove(bounds, Core::PointSub(bar->WidgetOrigin, bounds.Point1)));
  bar->Open();
  // After the pass that shows the notice has drawn it.
  EwIdleSignal(Ew::MakeSlot<&Standby::DoResetFactory>(this));
}

void Standby::DoResetFactory(XObject*) {
  SkinBin::Wrapper* device = DeviceInterface();
  SwitchPipOff(device);
  device->ResetAll();
  // Written after ResetAll so that the reset cannot overwrite it; standby then syncs it to the
  // file.
  Store()->PutInteger(Text("SetupStep"), 1);
  if (ResetMessageBar) ResetMessageBar->Close();
  // Calls standby directly, passing by the live-state check of RequestStandby, so a reset is not
  // held up by it.
  standby(7);
}

void Standby::RestartInitialSetup() {
  TraceText("Restart InitialSetup");
  ClearApp();
  SkinBin::Wrapper* device = DeviceInterface();
  device->EnterAppCriticalSection(false);
  SwitchPipOff(device);
  Store()->PutInteger(Text("SetupStep"), 1);
  // Works only because ClearApp has dropped both groups: otherwise wakeup would return as already
  // awake. It reads the SetupStep just written.
  wakeup(1);
}

}  // namespace MainApp
