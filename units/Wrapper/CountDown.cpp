// The ten application count-down slots, all on one minute timer: each slot
// counts an integer property down by one a minute; the property's setter acts
// at the values it watches.
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Events/PowerEvents.h"
#include "units/Wrapper/PopupReceiver.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

constexpr int32_t StandbyBySleepTimer = 5;

}  // namespace

void Wrapper::SetApplicationTimer(int32_t slot, int32_t minutes, XRef property) {
  if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(CountDownSlots)) return;
  // A stop is always taken: a refused stop would leave the count-down running
  // to its action (the sleep timer's standby) behind the user's back.
  if (minutes >= 1 && GetOSDLock()) return;
  CountDownValues[slot] = minutes;
  if (minutes < 1) {
    CountDownRefs[slot] = XRef();
    return;
  }
  if (property.Object) {
    CountDownRefs[slot] = property;
    EwOnSetInt32(property, minutes);
  }
  // Every running slot's next tick comes one full minute from now.
  EwSignal(Ew::MakeSlot<&Core::Timer::Activate>(&CountDownTimer), this);
}

int32_t Wrapper::GetApplicationTimer(int32_t slot) const {
  if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(CountDownSlots)) return 0;
  return CountDownValues[slot];
}

void Wrapper::ApplicationTimerOut(XObject*) {
  bool running = false;
  for (int32_t slot = 0; slot < CountDownSlots; ++slot) {
    XRef property = CountDownRefs[slot];
    if (!property.Object) continue;
    uint32_t value = static_cast<uint32_t>(EwOnGetInt32(property));
    EwOnSetInt32(property, static_cast<int32_t>(value - 1u));
    if (EwOnGetInt32(property) >= 1) running = true;
  }
  if (!running) CountDownTimer.OnSetEnabled(false);
}

void Wrapper::SetSleepTimer(int32_t minutes) {
  if (minutes >= 1 && GetOSDLock()) return;
  TraceLine::Value("Set sleep time", minutes);
  SetApplicationTimer(0, minutes, Ew::MakeRef<&Wrapper::OnGetRemainSleepTime, &Wrapper::OnSetRemainSleepTime>(this));
}

void Wrapper::OnSetRemainSleepTime(int32_t minutes) {
  TraceLine::Value("Remain Sleep Time", minutes);
  RemainSleepTime = minutes;
  if (minutes != 0 || !Root) return;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = StandbyBySleepTimer;
  Root->DispatchEvent(standby);
}

void Wrapper::OnSetRemainScreenSaverTime(int32_t minutes) {
  TraceLine::Value("Remain Screen Saver Time", minutes);
  RemainScreenSaverTime = minutes;
  if (minutes != 0) return;
  auto* receiver = dynamic_cast<PopupReceiver*>(this);
  XClass popups = receiver ? receiver->PopupSystemClass() : nullptr;
  // Without the pop-up subsystem nobody could show the screen saver.
  if (!popups) return;
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_ENTER_SCREEN_SAVER;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, popups);
}

}  // namespace Wrapper
