#include "runtime/ewtimer.h"

#include <ctime>
#include <new>

#include "runtime/ewdebug.h"
#include "runtime/ewobject.h"

struct XTimer {
  XTimer* next;
  XTimerProc proc;
  XHandle argument;
  uint8_t enabled;
  uint64_t expiry;
  int32_t delay;
  int32_t period;
};

namespace {

XTimer* Timers = nullptr;
// While EwProcessTimers walks the list, the timer it visits next; destroying
// that timer from a timer procedure moves the walk on.
XTimer* WalkNext = nullptr;

uint32_t MonotonicTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

uint32_t (*TickSource)(void) = MonotonicTicks;
uint32_t LastLow = 0;
uint64_t Elapsed = 0;

// The 32-bit millisecond reading extended to 64 bits: each reading adds the
// step since the previous one, across a wrap-around. A step back (a clock set
// back) adds nothing: taken for a wrap-around it would move every timer 49
// days on and fire them all at once.
uint64_t Now() {
  uint32_t low = TickSource();
  uint32_t step = low - LastLow;
  if (step <= 0x7FFFFFFFu) Elapsed += step;
  LastLow = low;
  return Elapsed;
}

void Stop(XTimer* timer) {
  timer->enabled = 0;
  timer->expiry = 0;
  timer->delay = 0;
  timer->period = 0;
}

}  // namespace

uint32_t Ew::ManualClock::Now = 0;

bool Ew::TimerEnabled(const XTimer* timer) { return timer && timer->enabled; }

extern "C" {

uint32_t EwGetTicks(void) { return TickSource(); }

int32_t EwGetTime(void) { return static_cast<int32_t>(std::time(nullptr)); }

void EwSetTickSource(uint32_t (*source)(void)) {
  TickSource = source ? source : MonotonicTicks;
  // The 64-bit time goes on from where it stood, so expiries stay valid.
  LastLow = TickSource();
}

int EwTickSourceIsSet(void) { return TickSource != MonotonicTicks ? 1 : 0; }

XTimer* EwCreateTimer(XTimerProc proc, XHandle argument) {
  XTimer* timer = new (std::nothrow) XTimer{Timers, proc, argument, 0, 0, 0, 0};
  if (!timer) EwPanicAnsi("Can not create a timer. Out of memory");
  Timers = timer;
  return timer;
}

void EwDestroyTimer(XTimer* timer) {
  for (XTimer** link = &Timers; *link; link = &(*link)->next) {
    if (*link != timer) continue;
    *link = timer->next;
    if (WalkNext == timer) WalkNext = timer->next;
    delete timer;
    return;
  }
  EwPanicAnsi("Timer not in the Timers list");
}

void EwResetTimer(XTimer* timer) {
  if (timer && timer->enabled) Stop(timer);
}

void EwStartTimer(XTimer* timer, int32_t delay, int32_t period) {
  EwResetTimer(timer);
  if (delay < 0) delay = 0;
  if (period < 0) period = 0;
  if (delay == 0) delay = period;
  if (delay == 0) return;
  timer->period = period;
  timer->delay = delay;
  timer->expiry = Now() + static_cast<uint64_t>(delay);
  timer->enabled = 1;
}

int EwProcessTimers(void) {
  uint64_t now = Now();
  int fired = 0;
  for (XTimer* timer = Timers; timer; timer = WalkNext) {
    WalkNext = timer->next;
    if (!timer->enabled || timer->expiry > now) continue;
    if (timer->period < 1) {
      Stop(timer);
    } else {
      uint64_t period = static_cast<uint64_t>(timer->period);
      timer->expiry += period;
      if (timer->expiry <= now) timer->expiry = now - (now - timer->expiry) % period + period;
    }
    ++fired;
    if (timer->proc) timer->proc(timer->argument);
  }
  WalkNext = nullptr;
  if (fired) EwStressPoint();
  return fired;
}

int32_t EwNextTimerExpiration(void) {
  uint64_t now = Now();
  bool any = false;
  uint64_t earliest = 0;
  for (XTimer* timer = Timers; timer; timer = timer->next) {
    if (!timer->enabled) continue;
    if (!any || timer->expiry < earliest) earliest = timer->expiry;
    any = true;
  }
  if (!any) return 0x7FFFFFFF;
  if (earliest <= now) return 0;
  uint64_t wait = earliest - now;
  return wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(wait);
}

}  // extern "C"
