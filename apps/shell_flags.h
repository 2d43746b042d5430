// Process-wide flags through which the shell's tasks, the middleware
// callback and the command task coordinate. Each is written by one task and
// read by others, so every one is an atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/bkni.h"
#include "platform/mplcore.h"

namespace shell {

extern std::atomic<int> g_ewRunning;                 // GUI loop keeps running while non-zero
extern std::atomic<int> g_commandRunning;            // command task keeps running while non-zero
extern std::atomic<int> bInited;                     // the GUI task has started (watchdog regime)
extern std::atomic<int> ctvInited;                   // the deferred start-up has finished
extern std::atomic<int> gTVProcessKeysandEvents;     // middleware reports accepted
extern std::atomic<int> gKeyEventFlushMarkerFound;   // GUI side passes records again
extern std::atomic<int> g_IsPowerOn;                 // events reach the root
extern std::atomic<int> g_suspendCCRendering;        // another application's OSD is shown
extern std::atomic<int> lastNotified;                // 1 UI shown, 0 UI gone, 2 undecided
extern std::atomic<BKNI_EventHandle> g_ctv_event_id; // start-up release of this round
extern std::atomic<MPLCore_QueueId> command_queue_id;

// True once the GUI thread has halted (a panic); the watchdog then stops
// being refreshed so the set resets. The integrator points this at the
// runtime's own flag.
using HaltedProbe = bool (*)();
void set_gui_halted_probe(HaltedProbe probe);
bool gui_halted();

// The GUI thread marks when it starts work and when it waits for an event,
// so the watchdog can tell a GUI stuck inside a cycle from an idle one.
void gui_cycle_busy();
void gui_cycle_idle();
// Milliseconds the GUI thread has been inside its current cycle (0: waiting
// or not running), on the set's monotonic clock.
std::int64_t gui_cycle_busy_ms();
// Whether the GUI thread waits for an event (or does not run).
bool gui_cycle_waiting();

// Flags back to their start values (tests; a new process starts so).
void reset_flags();

}  // namespace shell
