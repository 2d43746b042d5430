/*
 * Holds the flags the shell's tasks share and times the GUI thread's current cycle. One atomic
 * carries both facts about the cycle: zero means waiting, anything else is the start time.
 */
#include "apps/shell_flags.h"

namespace shell {

std::atomic<int> g_ewRunning{0};
std::atomic<int> g_commandRunning{0};
std::atomic<int> bInited{0};
std::atomic<int> ctvInited{0};
std::atomic<int> gTVProcessKeysandEvents{0};
std::atomic<int> gKeyEventFlushMarkerFound{1};
std::atomic<int> g_IsPowerOn{1};
std::atomic<int> g_suspendCCRendering{0};
std::atomic<int> lastNotified{2};
std::atomic<BKNI_EventHandle> g_ctv_event_id{nullptr};
std::atomic<MPLCore_QueueId> command_queue_id{0};

namespace {
std::atomic<HaltedProbe> halted_probe{nullptr};
// Monotonic microseconds when the current cycle began; 0 while waiting.
std::atomic<std::uint64_t> busy_since_us{0};
}

void gui_cycle_busy() {
  std::uint64_t now = MPLCore_MonotonicMicros();
  // A clock reading of 0 is stored as 1, since 0 would read as waiting.
  busy_since_us.store(now != 0 ? now : 1);
}

void gui_cycle_idle() { busy_since_us.store(0); }

bool gui_cycle_waiting() { return busy_since_us.load() == 0; }

std::int64_t gui_cycle_busy_ms() {
  // Loaded once, so a cycle ending meanwhile cannot put 0 into the subtraction.
  std::uint64_t since = busy_since_us.load();
  if (since == 0) return 0;
  std::uint64_t now = MPLCore_MonotonicMicros();
  // Rounds down: 1999 us gives 1, and a cycle under 1 ms gives 0 just as waiting does;
  // gui_cycle_waiting tells them apart.
  return now > since ? static_cast<std::int64_t>((now - since) / 1000) : 0;
}

void set_gui_halted_probe(HaltedProbe probe) { halted_probe.store(probe); }

bool gui_halted() {
  HaltedProbe probe = halted_probe.load();
  return probe != nullptr && probe();
}

// Repeats the initial values above, so the two must change together. The halted probe stays
// installed.
void reset_flags() {
  g_ewRunning = 0;
  g_commandRunning = 0;
  bInited = 0;
  ctvInited = 0;
  gTVProcessKeysandEvents = 0;
  gKeyEventFlushMarkerFound = 1;
  g_IsPowerOn = 1;
  g_suspendCCRendering = 0;
  lastNotified = 2;
  g_ctv_event_id = nullptr;
  command_queue_id = 0;
  busy_since_us = 0;
}

}  // namespace shell
