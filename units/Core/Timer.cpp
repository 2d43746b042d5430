/*
 * Wraps a native timer: the setters store the delays and, while enabled, start the count anew, and
 * the native callback finds the object again through the pointer given at creation and signals
 * OnTrigger.
 */
#include "units/Core/Timer.h"

EW_DEFINE_CLASS(Core::Timer, XObject)

namespace Core {

Timer::Timer(XObject* link, XHandle argument) : XObject(link, argument) {
  NativeTimer = EwCreateTimer(&Timer::TimerProc, reinterpret_cast<XHandle>(this));
}

Timer::~Timer() {
  // The native timer holds a raw pointer to this object, so it must not outlive it.
  if (NativeTimer) EwDestroyTimer(NativeTimer);
  NativeTimer = nullptr;
}

void Timer::TimerProc(XHandle argument) {
  reinterpret_cast<Timer*>(argument)->Trigger();
}

void Timer::Trigger() {
  EwSignal(OnTrigger, this);
}

void Timer::Restart(int32_t begin, int32_t period) {
  if (!NativeTimer) return;
  EwResetTimer(NativeTimer);
  EwStartTimer(NativeTimer, begin, period);
}

void Timer::OnSetEnabled(bool value) {
  if (value == Enabled) return;
  Enabled = value;
  if (value)
    Restart(Begin, Period);
  else
    Restart(0, 0);
}

void Timer::OnSetBegin(int32_t value) {
  if (value < 0) value = 0;
  if (value == Begin) return;
  Begin = value;
  if (Enabled) Restart(Begin, Period);
}

void Timer::OnSetPeriod(int32_t value) {
  if (value < 0) value = 0;
  if (value == Period) return;
  Period = value;
  if (Enabled) Restart(Begin, Period);
}

void Timer::Activate(XObject*) {
  // OnSetEnabled ignores an unchanged value and Trigger leaves Enabled set, so switching off first
  // is what forces the restart.
  if (Enabled) OnSetEnabled(false);
  OnSetEnabled(true);
}

}  // namespace Core
