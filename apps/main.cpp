// The application's process entry on the simulated set.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/start_checks.h"
#include "apps/startup.h"
#include "apps/stop_on_signal.h"
#include "apps/trace_output.h"
#include "apps/window.h"
#include "platform/control.h"
#include "platform/media_disks.h"
#include "platform/psl.h"
#include "platform/sim_internal.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"

namespace {

// The simulated tuner's reports reach the application like any middleware report.
void forward_report(void*, std::uint32_t kind, const void* data, std::uint32_t length) {
  platform::queue_middleware_event(0, kind, data, length);
}

}  // namespace

// DirectFB's libraries also lock their mutexes in both orders, keep a thread of
// their own, and lock static mutexes after they were torn down at exit.
extern "C" const char* __tsan_default_suppressions() {
  return "mutex:libdirect\ndeadlock:libdirect\nrace:libfusion\nrace:libdirect\nthread:libdirect\n";
}

int main() {
  // Before anything prints and before any thread starts (each inherits the
  // blocked stop signals).
  shell::separate_console_output();
  shell::block_stop_signals();
  std::string program = shell::program_path();
  std::string why = shell::check_trace_choice();
  if (why.empty()) why = shell::prepare_start(program);
  if (why.empty()) why = shell::open_trace_log();
  if (!why.empty()) {
    std::fprintf(stderr, "tvapp: %s\n", why.c_str());
    shell::close_window();
    return 1;
  }
  // The media library reads real folders; a second USB disk holds the
  // project's sample media from the first start on.
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  if (std::string samples = platform::media::EnsureSampleDisk(); !samples.empty())
    std::fprintf(stderr, "tvapp: no sample media: %s\n", samples.c_str());
  shell::start_signal_watch();
  shell::install_gui_task();
  // The set comes up with what its viewer set last time.
  XPMSIM_KeepState(1);
  XPMSIM_SetReportSink(forward_report, nullptr);
  XPMSIM_StartThread();
  shell::start_console();
  int result = shell::process_main();
  shell::stop_console();
  // A recording under way is kept as far as it came.
  XPMSIM_FinishRecordings();
  XPMSIM_SaveState();
  // On the set the process idles once the service manager has taken the
  // application down for good; here nothing would ever end it.
  XPMSIM_StopThread();
  shell::stop_watchdog_task();
  shell::close_window();
  // Ends the simulated set's own threads before the process exits.
  TVCTL_ResetPlatform();
  shell::end_signal_watch();
  if (PSLSIM_ReadersLeftBehind() > 0) {
    // A medium's reader is held up in a read: what runs at exit would pull
    // the process's statics from under it.
    std::fprintf(stderr, "tvapp: the media library's reading is left behind\n");
    std::fflush(nullptr);
    _exit(result);
  }
  if (shell::window_connection_lost() || shell::window_task_left_behind()) {
    // The set has stopped in order; what runs at exit would wait for the
    // locks that the window's parked task holds inside Xlib, or pull the
    // statics from under its read of a film.
    std::fflush(nullptr);
    _exit(result);
  }
  return result;
}

// DirectFB, SDL and the X libraries keep process-wide state (modules,
// arenas, connections) until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb\nleak:libfusion\nleak:libdirect\nleak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\n";
}

// Start-up errors stay one line under the leak check too.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
