#include "runtime/ewtimer.h"

#include <ctime>
#include <new>
#include <unordered_set>

#include "runtime/ewdebug.h"
#include "runtime/ewobject.h"

struct XTimer {
  XTimer* prev;  // in the armed list, while enabled
  XTimer* next;
  uint64_t serial;  // creation order: among timers due together, the newest fires first
  XTimerProc proc;
  XHandle argument;
  uint8_t enabled;
  uint64_t expiry;
  int32_t delay;
  int32_t period;
};

namespace {

// Every object with a timer owns one, so thousands exist while only a few
// run: the passes of the GUI loop walk the running ones alone, and a timer
// is found, armed and dropped without a walk over all of them.
std::unordered_set<XTimer*>& AllTimers() {
  static auto* timers = new std::unordered_set<XTimer*>;
  return *timers;
}
// The enabled timers, newest created first.
XTimer* Armed = nullptr;
uint64_t NextSerial = 0;
// While EwProcessTimers walks the armed list, the timer it visits next;
// stopping or destroying that timer from a timer procedure moves the walk on.
XTimer* WalkNext = nullptr;

void Arm(XTimer* timer) {
  XTimer* before = nullptr;
  XTimer* after = Armed;
  while (after && after->serial > timer->serial) {
    before = after;
    after = after->next;
  }
  timer->prev = before;
  timer->next = after;
  if (after) after->prev = timer;
  (before ? before->next : Armed) = timer;
}

void Disarm(XTimer* timer) {
  if (WalkNext == timer) WalkNext = timer->next;
  (timer->prev ? timer->prev->next : Armed) = timer->next;
  if (timer->next) timer->next->prev = timer->prev;
  timer->prev = timer->next = nullptr;
}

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
  if (timer->enabled) Disarm(timer);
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
  XTimer* timer = new (std::nothrow) XTimer{nullptr, nullptr, NextSerial++, proc, argument, 0, 0, 0, 0};
  if (!timer) EwPanicAnsi("Can not create a timer. Out of memory");
  AllTimers().insert(timer);
  return timer;
}

void EwDestroyTimer(XTimer* timer) {
  if (AllTimers().erase(timer) == 0) EwPanicAnsi("Timer not in the Timers list");
  Stop(timer);
  delete timer;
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
  Arm(timer);
}

int EwProcessTimers(void) {
  uint64_t now = Now();
  int fired = 0;
  for (XTimer* timer = Armed; timer; timer = WalkNext) {
    WalkNext = timer->next;
    if (timer->expiry > now) continue;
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
  for (XTimer* timer = Armed; timer; timer = timer->next) {
    if (!any || timer->expiry < earliest) earliest = timer->expiry;
    any = true;
  }
  if (!any) return 0x7FFFFFFF;
  if (earliest <= now) return 0;
  uint64_t wait = earliest - now;
  return wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(wait);
}

}  // extern "C"
