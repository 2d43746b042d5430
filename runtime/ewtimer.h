// Native timers on a monotonic millisecond clock.
#pragma once

#include "runtime/ewtypes.h"

struct XTimer;
typedef void (*XTimerProc)(XHandle argument);

extern "C" {
uint32_t EwGetTicks(void);
int32_t EwGetTime(void);
XTimer* EwCreateTimer(XTimerProc proc, XHandle argument);
void EwDestroyTimer(XTimer* timer);
void EwStartTimer(XTimer* timer, int32_t delay, int32_t period);
void EwResetTimer(XTimer* timer);
int EwProcessTimers(void);
int32_t EwNextTimerExpiration(void);

// Replaces the millisecond clock (tests drive time by hand); null restores the
// monotonic clock. Running timers keep the time they have left, counted on
// the new clock from its reading at the switch.
void EwSetTickSource(uint32_t (*source)(void));
// 1 while a replaced clock drives the timers.
int EwTickSourceIsSet(void);
}

namespace Ew {
bool TimerEnabled(const XTimer* timer);
// A controllable clock for tests: EwSetTickSource(&ManualClock::Ticks).
struct ManualClock {
  static uint32_t Now;
  static uint32_t Ticks() { return Now; }
};
}  // namespace Ew
