// The product's count-downs on the application timer slots (sleep, game
// time, 3D lock, automatic power-down, on-timer shutdown, 3D continual
// viewing), their warnings and end actions, and the critical section that
// keeps them quiet during scans, updates and standby.
#include "platform/xpm_tvstate.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"
#include "units/WinIDs/WinIDs.h"

namespace SkinBin {

namespace {

// Each count-down has a slot number of its own, by which it is started, stopped and queried; two
// sharing a number would replace each other.
constexpr int32_t SlotSleep = 0, SlotGameTime = 1, Slot3DLock = 2, SlotAutoPower = 3, SlotOnTimerShutdown = 4,
                  Slot3DContinual = 5;
// Passed on as the Reason of the standby event, so a receiver can tell which count-down ended.
constexpr int32_t StandbyByAutoPower = 1, StandbyByOnTimer = 2, StandbyBySleepTimer = 5;
// Fixed lengths: four hours, one hour and a quarter of an hour. The sleep, game and 3D lock times
// come from settings instead.
constexpr int32_t AutoPowerMinutes = 240, OnTimerShutdownMinutes = 60, ThreeDContinualMinutes = 15;
constexpr int32_t TVStateLive = 1;
constexpr int32_t ConfirmThreeDViewingTime = 4;
constexpr int32_t InputLockVideoPlus = 2;

void CountDownTrace(const char* text, int32_t value) { EwTrace("%s%i", Text(text), value); }

// Minutes of the 30/60/90/120 choices; any other choice stops the count-down.
int32_t ChoiceMinutes(int32_t choice) { return choice >= 1 && choice <= 4 ? 30 * choice : 0; }

}  // namespace

// The state is preset to live, so a request that leaves it untouched reads as a tuner showing live
// television.
int32_t Wrapper::GetLiveTVState(int32_t tuner) {
  int32_t state = TVStateLive;
  XPM_Get_TV_State(tuner, &state);
  return state;
}

bool Wrapper::StartLumivoThread() {
  LumivoRunning = true;
  return true;
}

// Clears the flag and returns whether it was set before.
bool Wrapper::StopLumivoThread() {
  bool was = LumivoRunning;
  LumivoRunning = false;
  return was;
}

XClass Wrapper::PopupSystemClass() const { return GetScreenQueries().PopupSystemClass; }

// Hands the message over directly, without the event queue. It is dropped when no pop-up class is
// registered or the agent is missing.
void Wrapper::DispatchToPopups(Structures::Message* message) {
  XClass popups = GetScreenQueries().PopupSystemClass;
  message->TargetClass = popups;
  if (popups && EventAgent && EventAgent->MessageAgent) EventAgent->MessageAgent->Dispatch(message, popups);
}

// Wraps the message in an event and asks for the queue to be processed at once, so it takes its
// turn behind events already waiting.
void Wrapper::QueueForPopups(Structures::Message* message) {
  if (!EventAgent) return;
  message->TargetClass = GetScreenQueries().PopupSystemClass;
  auto* cached = Ew::New<Events::USER_EVENT_CACHED_MESSAGE>();
  cached->Message = message;
  EventAgent->InsertEvent(cached);
  EventAgent->ProcessEvents(this);
}

// Takes the direct way while a media player screen is open and the queue otherwise. With
// alwaysQueued the screen isn't looked at.
void Wrapper::ShowMessage(int32_t type, bool alwaysQueued) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = MSG_SHOW_MESSAGE;
  message->Parameter = type;
  const ScreenQueries& q = GetScreenQueries();
  bool mediaView = !alwaysQueued && EventAgent && q.HasWidgetInGroup &&
                   q.HasWidgetInGroup(EventAgent->WidgetManager, WinIDs::WIN_GROUP_MediaPlayer);
  if (mediaView) DispatchToPopups(message);
  else QueueForPopups(message);
}

// Without a root object there is nothing to receive the event, and the request has no effect.
void Wrapper::DispatchStandby(int32_t code) {
  if (!Root) return;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = code;
  Root->DispatchEvent(standby);
}

// Asks about further 3D viewing through a dialog state made by a registered function; without that
// function no dialog appears.
void Wrapper::Show3DTimeDialog() {
  const ScreenQueries& q = GetScreenQueries();
  if (!q.NewConfirmDialogState) return;
  auto* parameter = Ew::New<UserRefInt>();
  parameter->Value = ConfirmThreeDViewingTime;
  parameter->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CHANGE_STATE;
  message->Object = q.NewConfirmDialogState(parameter);
  // A movie or photo view on screen makes the message go directly to the pop-ups, otherwise it is
  // queued.
  bool playing = EventAgent && q.HasWidget &&
                 q.HasWidget(EventAgent->WidgetManager, NewIdList({WIN_ID_MoviePlayer, WIN_ID_MoviePlayerDMR,
                                                                  WIN_ID_PhotoSingleView, WIN_ID_PhotoSingleViewDMR}));
  if (playing) DispatchToPopups(message);
  else QueueForPopups(message);
}

// The slots keep writing after a count-down has ended while another one runs;
// values below 0 mean nothing to the setters below.
void Wrapper::OnSetRemainSleepTime(int32_t minutes) {
  // Called with the minutes left. The stored value is updated before the check below, so the
  // display keeps running in the critical section while warning and standby are held back.
  CountDownTrace("Remain Sleep Time", minutes);
  RemainSleepTime = minutes < 0 ? 0 : minutes;
  // A negative value has been stored as 0 but must not count as the end, or the set would go to
  // standby for a count-down already over.
  if (InCriticalSection || minutes < 0) return;
  if (minutes == 1) {
    ShowMessage(DirectMsgTypeSleepTimer, false);
  } else if (minutes == 0) {
    // Standby requires both tuners to be live. If either is in another state, the set stays on and
    // a warning is shown.
    if (GetLiveTVState(0) == TVStateLive && GetLiveTVState(1) == TVStateLive) {
      DispatchStandby(StandbyBySleepTimer);
    } else {
      auto* warning = Ew::New<Structures::Message>();
      warning->Id = MSG_RECORD_SLEEP_WARNING;
      DispatchToPopups(warning);
    }
  }
}

// Warns at 10, 3, 1 and 0 minutes, and at 0 also applies the locks. These tests use the value as
// passed, so -1 is stored as 0 without ending anything a second time.
void Wrapper::OnSetRemainGameTime(int32_t minutes) {
  CountDownTrace("Remain Game Time", minutes);
  RemainGameTime = minutes < 0 ? 0 : minutes;
  if (minutes == 10 || minutes == 3 || minutes == 1 || minutes == 0) ShowMessage(DirectMsgTypePallix, true);
  if (minutes == 0) PallixTriggered(this);
}

void Wrapper::OnSetRemain3DTime(int32_t minutes) {
  CountDownTrace("Remain 3D Time", minutes);
  Remain3DTime = minutes < 0 ? 0 : minutes;
  // The sum below must grow once per lock period, so negative values are kept out as well.
  if (minutes != 0) return;
  // Adds the length the slot was started with to the total so far: 30 minutes before and a
  // 60-minute period make 90.
  ThreeDLockMinutes += GetApplicationTimer(Slot3DLock);
  if (Setup3D::Is3DDisplay(ThreeDState.DisplayState)) Show3DTimeDialog();
}

void Wrapper::OnSetAutoPowerTimer(int32_t minutes) {
  AutoPowerTimer = minutes < 0 ? 0 : minutes;
  EwTrace("%s%i%s", Text("AutoPowerTimer remaining "), minutes, Text(" min"));
  // The setting and the factory mode are tested each minute, so a change takes effect even while
  // the slot is still running.
  if (AutomaticPowerDown != 1 || EwCompString(FactoryMode, Text("M")) == 0) return;
  if (minutes == 1) ShowMessage(DirectMsgTypeAutoPowerTimer, false);
  else if (minutes == 0) DispatchStandby(StandbyByAutoPower);
}

// Depends on no setting: one minute before the end it warns, and at 0 it sends the set to standby.
void Wrapper::OnSetOnTimerShutdownTimer(int32_t minutes) {
  OnTimerShutdownTimer = minutes < 0 ? 0 : minutes;
  if (minutes == 1) ShowMessage(DirectMsgTypeOnTimerShutdown, true);
  else if (minutes == 0) DispatchStandby(StandbyByOnTimer);
}

void Wrapper::OnSetRemain3DContinualTime(int32_t minutes) {
  CountDownTrace("Remain 3D Continual Time", minutes);
  if (minutes > 0) {
    Remain3DContinualTime = minutes;
    return;
  }
  // A negative value changes nothing, not even the minutes shown, unlike in the other setters
  // here.
  if (minutes < 0) return;
  // The end keeps the last minute shown; the lock ends unless 3D is on screen.
  if (!Setup3D::Is3DDisplay(ThreeDState.DisplayState)) Clear3DLockTimer();
}

// Starts the count-down from the full 240 minutes, or stops it by passing 0 when the function is
// off or the factory mode is "M". The slot writes the remaining minutes through
// OnSetAutoPowerTimer, which does the warning and the standby.
void Wrapper::StartAutoPowerTimer(XObject*) {
  bool on = AutomaticPowerDown == 1 && EwCompString(FactoryMode, Text("M")) != 0;
  SetApplicationTimer(SlotAutoPower, on ? AutoPowerMinutes : 0,
                      Ew::MakeRef<&Wrapper::OnGetAutoPowerTimer, &Wrapper::OnSetAutoPowerTimer>(this));
}

void Wrapper::StopAutoPowerTimer(XObject*) {
  EwTrace("%s", Text("Stop Auto Power Off timer"));
  SetApplicationTimer(SlotAutoPower, 0, Ew::MakeRef<&Wrapper::OnGetAutoPowerTimer, &Wrapper::OnSetAutoPowerTimer>(this));
}

// Choice 2 gives 60 minutes. Choice 0, or one above 4, gives 0 and so stops the lock count-down.
void Wrapper::Start3DLockTimer(XObject*) {
  int32_t minutes = ChoiceMinutes(ThreeD_EnableTimer);
  SetApplicationTimer(Slot3DLock, minutes, Ew::MakeRef<&Wrapper::OnGetRemain3DTime, &Wrapper::OnSetRemain3DTime>(this));
  CountDownTrace("Set 3D lock time ", minutes);
  // The lock period begins anew, so the shorter continual-viewing count-down must not run on and
  // clear it.
  EwSignal(Ew::MakeSlot<&Wrapper::Stop3DContinualTimer>(this), this);
}

// Stops the slot but leaves the total of lock minutes; Clear3DLockTimer resets that as well.
void Wrapper::Stop3DLockTimer(XObject*) {
  EwTrace("%s", Text("Stop 3D lock time"));
  SetApplicationTimer(Slot3DLock, 0, Ew::MakeRef<&Wrapper::OnGetRemain3DTime, &Wrapper::OnSetRemain3DTime>(this));
}

// With the 3D lock switched off there is no viewing time to watch, so nothing is started.
void Wrapper::Start3DContinualTimer(XObject*) {
  if (ThreeD_EnableTimer == 0) return;
  CountDownTrace("Set 3D continual timer ", ThreeDContinualMinutes);
  SetApplicationTimer(Slot3DContinual, ThreeDContinualMinutes,
                      Ew::MakeRef<&Wrapper::OnGetRemain3DContinualTime, &Wrapper::OnSetRemain3DContinualTime>(this));
}

void Wrapper::Stop3DContinualTimer(XObject*) {
  EwTrace("%s", Text("Stop 3D continual timer"));
  SetApplicationTimer(Slot3DContinual, 0,
                      Ew::MakeRef<&Wrapper::OnGetRemain3DContinualTime, &Wrapper::OnSetRemain3DContinualTime>(this));
}

void Wrapper::StartOnTimerShutdownTimer(XObject*) {
  CountDownTrace("Set Timer Wakeup timer ", OnTimerShutdownMinutes);
  SetApplicationTimer(SlotOnTimerShutdown, OnTimerShutdownMinutes,
                      Ew::MakeRef<&Wrapper::OnGetOnTimerShutdownTimer, &Wrapper::OnSetOnTimerShutdownTimer>(this));
}

void Wrapper::StopOnTimerShutdownTimer(XObject*) {
  SetApplicationTimer(SlotOnTimerShutdown, 0,
                      Ew::MakeRef<&Wrapper::OnGetOnTimerShutdownTimer, &Wrapper::OnSetOnTimerShutdownTimer>(this));
}

void Wrapper::StopAutoDemoTimer(XObject*) {
  if (AutoDemoTimer) AutoDemoTimer->OnSetEnabled(false);
}

// Ends the lock altogether: the count-down stops, and both the remaining time and the total go
// back to 0.
void Wrapper::Clear3DLockTimer() {
  EwSignal(Ew::MakeSlot<&Wrapper::Stop3DLockTimer>(this), this);
  Remain3DTime = 0;
  ThreeDLockMinutes = 0;
}

// Carries out the end of the game time. The count-down is cleared and the inputs are locked first,
// then the set leaves a picture that is no longer allowed.
void Wrapper::PallixTriggered(XObject*) {
  OnSetPallixIndex(0);
  OnSetInputLock(InputLockVideoPlus);
  int32_t type = GetSourceType(GetCurrentSource(0));
  if (Constants::IsTunerSourceType(type)) {
    Structures::VirtualChannel* current = GetCurrentChannel();
    // Channels 3-0 and 4-0 are the two that OnSetInputLock has just locked, so the set goes back
    // to the last channel; on another channel it stays.
    if (EventAgent && current && current->Minor == 0 && (current->Major == 3 || current->Major == 4)) {
      EventAgent->InsertEvent(Ew::New<Events::USER_EVENT_LAST_CHANNEL>());
      EventAgent->ProcessEvents(this);
    }
  } else if (type != Constants::SOURCE_TYPE_EXT) {
    SetMainWindowToTuner();
  }
}

// Choice 3 starts 90 minutes and choice 0 stops the count-down.
void Wrapper::OnSetPallixIndex(int32_t index) {
  PallixIndex = index;
  int32_t minutes = ChoiceMinutes(index);
  CountDownTrace("Set game time ", minutes);
  SetApplicationTimer(SlotGameTime, minutes,
                      Ew::MakeRef<&Wrapper::OnGetRemainGameTime, &Wrapper::OnSetRemainGameTime>(this));
  if (!Store()) return;
  XString key = Text("PallixActivated");
  bool activated = minutes > 0;
  // Writes only when the key is missing or its value differs, which spares the store a needless
  // write at each restart.
  if (!Store()->IsStringExist(key) || (Store()->GetBool(key) != 0) != activated) Store()->PutBool(key, activated);
}

// While the timer is set, the index follows the minutes left: set to 30 with 12 to go, it reads
// 12. Once it has reached 0 it stays there until it is set again.
int32_t Wrapper::OnGetSleepIndex() {
  if (SleepIndex == 0) return 0;
  SleepIndex = RemainSleepTime;
  return SleepIndex;
}

void Wrapper::OnSetSleepIndex(int32_t index) {
  SleepIndex = index;
  SetSleepTimer(index);
}

// The stored setting takes precedence; the field serves when there is no store.
int32_t Wrapper::OnGetThreeD_EnableTimer() {
  if (Store()) ThreeD_EnableTimer = Store()->GetInteger(Text("ThreeD_EnableTimer"));
  return ThreeD_EnableTimer;
}

void Wrapper::OnSetThreeD_EnableTimer(int32_t choice) {
  ThreeD_EnableTimer = choice;
  if (Store()) Store()->PutInteger(Text("ThreeD_EnableTimer"), choice);
  if (Remain3DTime != 0) {
    int32_t started = GetApplicationTimer(Slot3DLock);
    // Counts the part of the running period already used before it restarts: started with 60 and
    // 45 left, 15 are added.
    if (Remain3DTime < started) ThreeDLockMinutes += started - Remain3DTime;
    EwSignal(Ew::MakeSlot<&Wrapper::Start3DLockTimer>(this), this);
  }
  // Comes after the addition above, so switching the lock off also discards the minutes just
  // added.
  if (choice == 0) ThreeDLockMinutes = 0;
}

int32_t Wrapper::OnGetAutomaticPowerDown() {
  if (Store()) AutomaticPowerDown = Store()->GetInteger(Text("AutomaticPowerDown"));
  return AutomaticPowerDown;
}

void Wrapper::OnSetAutomaticPowerDown(int32_t value) {
  AutomaticPowerDown = value;
  if (Store()) {
    Store()->PutInteger(Text("AutomaticPowerDown"), value);
    Store()->RemoveString(Text("AutomaticPowerDown_User"));
  }
  // The start handler reads the new setting itself: 1 begins a fresh 240 minutes, another value
  // stops the count-down.
  EwSignal(Ew::MakeSlot<&Wrapper::StartAutoPowerTimer>(this), this);
}

int32_t Wrapper::OnGetInputLock() {
  if (Store()) InputLock = Store()->GetInteger(Text("InputLock"));
  return InputLock;
}

// Stores the setting and applies it to every input and channel concerned. Value 1 locks the
// inputs, value 2 also channels 3-0 and 4-0, and 0 releases both.
void Wrapper::OnSetInputLock(int32_t value) {
  InputLock = value;
  if (Store()) Store()->PutInteger(Text("InputLock"), value);
  int32_t count = GetValidSourceNum();
  for (int32_t position = 0; position < count; ++position) {
    int32_t id = GetSourceId(position);
    int32_t type = GetSourceType(id);
    // Tuner, media and external sources are skipped, so their locks stay as they are.
    if (Constants::IsTunerSourceType(type) || type == Constants::SOURCE_TYPE_MEDIA ||
        type == Constants::SOURCE_TYPE_EXT)
      continue;
    SetSourceLock(id, value != 0);
  }
  for (int32_t major : {3, 4}) {
    auto* channel = Ew::New<Structures::VirtualChannel>();
    channel->Major = major;
    channel->Minor = 0;
    // A value other than 2 unlocks the two channels, even if they had been locked separately.
    SetChannelLock(channel, value == InputLockVideoPlus);
  }
}

// Quiets the count-downs. With the flag set the sleep timer runs on, but its warning and standby
// are suppressed; without it the sleep timer is cancelled.
void Wrapper::EnterAppCriticalSection(bool flag) {
  if (flag) InCriticalSection = true;
  else OnSetSleepIndex(0);
  OnSetPallixIndex(0);
  StopLumivoThread();
  EwSignal(Ew::MakeSlot<&Wrapper::StopAutoPowerTimer>(this), this);
  EwSignal(Ew::MakeSlot<&Wrapper::StopAutoDemoTimer>(this), this);
  EwSignal(Ew::MakeSlot<&Wrapper::StopOnTimerShutdownTimer>(this), this);
  if (SeriesType == 2 || SeriesType == 3) {
    // The 3D state has to be refreshed before it is tested, or the decision would rest on an
    // earlier picture.
    EwSignal(Ew::MakeSlot<&Setup3D::RefreshState>(&ThreeDState), this);
    if (Setup3D::Is3DDisplay(ThreeDState.DisplayState) || Setup3D::Is3DMode(ThreeDState.Mode)) {
      // The lock time is cleared before the switch to 2D, as it has no meaning without a 3D
      // picture.
      Clear3DLockTimer();
      ThreeDState.SwitchTo2DState(this);
    }
  }
}

void Wrapper::ExitAppCriticalSection() {
  if (AutoBrightnessSensor) StartLumivoThread();
  // Automatic power-down begins again with its full time. The sleep, game and on-timer shutdown
  // count-downs are not restarted here.
  EwSignal(Ew::MakeSlot<&Wrapper::StartAutoPowerTimer>(this), this);
  // Cleared before the demo timer starts: inside the section it would only stop it.
  InCriticalSection = false;
  EwSignal(Ew::MakeSlot<&Wrapper::StartAutoDemoTimer>(this), this);
}

}  // namespace SkinBin
