// For tests and soaks that move the set's clock by hand: the application's
// watchdog refresh runs on that clock, in a task that a loaded machine may
// not schedule before the clock has moved on by a whole time-out (a wait
// begun on the host's clock also sleeps on past the switch to the set's).
// Before a step that would take the watchdog past half its time-out without
// a refresh, the caller waits for the task to refresh it or to arm it anew,
// as the task does once the GUI has started; a task that does neither (a
// halted or stuck GUI) still lets the watchdog run out.
#pragma once

#include <cstdint>
#include <string>

#include "apps/startup.h"
#include "platform/control.h"
#include "tests/support/eventually.h"

namespace TestSupport {

// True when the clock may move on by `step_ms` (false: no refresh came).
inline bool watchdog_fed_for(std::uint32_t step_ms) {
  TVCTL_WatchdogState dog = TVCTL_GetWatchdog();
  if (!dog.armed || dog.since_refresh_ms + step_ms < static_cast<std::uint32_t>(dog.timeout_s) * 500u) return true;
  // The clock stands while this waits: time since the last refresh only
  // drops when the watchdog is refreshed or armed anew.
  return eventually([dog] {
    TVCTL_WatchdogState now = TVCTL_GetWatchdog();
    return !now.armed || now.refreshes != dog.refreshes || now.since_refresh_ms < dog.since_refresh_ms;
  });
}

// The watchdog and its task as they stand, for a failure of the above.
inline std::string watchdog_report() {
  TVCTL_WatchdogState dog = TVCTL_GetWatchdog();
  return "watchdog " + std::string(dog.armed ? "armed" : "disarmed") + " for " + std::to_string(dog.timeout_s) +
         " s, " + std::to_string(dog.refreshes) + " refreshes, the last " + std::to_string(dog.since_refresh_ms) +
         " ms ago; " + shell::watchdog_task_state();
}

}  // namespace TestSupport
