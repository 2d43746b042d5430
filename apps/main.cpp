// The application's process entry on the simulated set.
#include <cstdint>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/startup.h"
#include "platform/control.h"
#include "platform/sim_internal.h"
#include "platform/xpm_sim.h"

namespace {

// The simulated tuner's reports reach the application like any middleware report.
void forward_report(void*, std::uint32_t kind, const void* data, std::uint32_t length) {
  platform::queue_middleware_event(0, kind, data, length);
}

}  // namespace

// DirectFB keeps its own process-wide state (modules, threads, the fusion
// world) until exit; those are not leaks of the application.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb\nleak:libfusion\nleak:libdirect\n";
}
// Its libraries also lock their mutexes in both orders, keep a thread of
// their own, and lock static mutexes after they were torn down at exit.
extern "C" const char* __tsan_default_suppressions() {
  return "mutex:libdirect\ndeadlock:libdirect\nrace:libfusion\nrace:libdirect\nthread:libdirect\n";
}

int main() {
  shell::install_gui_task();
  XPMSIM_SetReportSink(forward_report, nullptr);
  XPMSIM_StartThread();
  shell::start_console();
  int result = shell::process_main();
  shell::stop_console();
  // On the set the process idles once the service manager has taken the
  // application down for good; here nothing would ever end it.
  XPMSIM_StopThread();
  shell::stop_watchdog_task();
  // Ends the simulated set's own threads before the process exits.
  TVCTL_ResetPlatform();
  return result;
}
