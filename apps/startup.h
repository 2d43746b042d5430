// Process start-up: the start sequences driven by the service manager, the
// deferred start-up, the watchdog and monitor tasks.
#pragma once

#include <string>

#include "platform/mplcore.h"

namespace shell {

// Firmware version, filled by app_buildversion.
extern char buildversion[64];
void app_buildversion();

// The process entry's work: banner, crash reporter, start sequences. The
// caller (main) idles afterwards, as the set's process never ends by itself.
int process_main();

// Runs start sequences while the service manager lets the application run;
// returns 0 when it no longer does.
int app_main();

// The body of "ew_task". Until the GUI classes take it over, the headless
// GUI task pumps the event buffer through the bridge.
void set_gui_task(MPLCore_ThreadFunc body);
void headless_gui_task(void* argument);
// Start-up and end of the GUI task around its loop, for any GUI task body.
void gui_task_begin();
void gui_task_end();

// Readies the stop request of a new start sequence (app_main does so for
// each; the deferred start-up ends early once the sequence is stopping).
void begin_round();

void ctv_init_task(void* argument);
void app_watchdog_task(void* argument);
void app_monitor_task(void* argument);
// Starts the watchdog task unless it runs already.
void start_watchdog_task();
// Ends the watchdog task (it otherwise runs for the life of the process).
void stop_watchdog_task();
// What the watchdog task is doing and when, on the set's clock, it last
// looked and refreshed: for a failure that waited on its refresh.
std::string watchdog_task_state();

// True when the set's kernel command line names a network root file system.
bool boot_from_network();

void SuspendUIApp(int flag);
const char* convert24To12Hour(int hour, int* hour12);

}  // namespace shell
