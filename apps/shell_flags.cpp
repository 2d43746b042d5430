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
}

void set_gui_halted_probe(HaltedProbe probe) { halted_probe.store(probe); }

bool gui_halted() {
  HaltedProbe probe = halted_probe.load();
  return probe != nullptr && probe();
}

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
}

}  // namespace shell
