#include "apps/startup.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "apps/commands.h"
#include "apps/crash_reporter.h"
#include "apps/event_bridge.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "apps/stop_signal.h"
#include "platform/bkni.h"
#include "platform/db.h"
#include "platform/oam.h"
#include "platform/remote.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/siblings.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"

namespace shell {

char buildversion[64] = "";

namespace {

constexpr int kCommandQueueEntries = 50;
constexpr int kStartUpWaitMs = 12000;
constexpr int kStartUpDelayMs = 3000;
constexpr rlim_t kStackLimit = 8388608;
constexpr std::int64_t kWatchdogPeriodMs = 60000;

std::atomic<MPLCore_ThreadFunc> gui_task_body{headless_gui_task};

// Stop requests of the tasks of the current start sequence.
StopSignal round_stop;
StopSignal monitor_stop;
StopSignal watchdog_stop;
std::mutex watchdog_mutex;
MPLCore_ThreadHandle watchdog_thread = nullptr;
// What the watchdog task does, for watchdog_task_state().
enum class DogPhase { kNone, kWaitingForGui, kRefreshing, kGuiHalted, kGuiStuck, kMiddlewareBusy, kEnded };
std::atomic<DogPhase> dog_phase{DogPhase::kNone};
std::atomic<std::uint64_t> dog_looked_us{0};
std::atomic<std::uint64_t> dog_refreshed_us{0};
std::atomic<std::uint64_t> dog_rounds{0};
MPLCore_ThreadHandle monitor_thread = nullptr;

void print_line(char c, int count) {
  std::string line(static_cast<std::size_t>(count), c);
  print("%s\n", line.c_str());
}

void raise_stack_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur < kStackLimit && limit.rlim_max >= kStackLimit) {
    limit.rlim_cur = kStackLimit;
    setrlimit(RLIMIT_STACK, &limit);
  }
}

void forward_key(void*, int raw_code, int pressed, std::uint64_t timestamp_us) {
  if (auto buffer = current_event_buffer())
    buffer->post(GuiEvent{GuiEvent::Type::kKey, nullptr, KeyInput{raw_code, pressed != 0, timestamp_us}, nullptr});
}

void free_queued_command(void* message) { free_record(static_cast<PostedRecord*>(message)); }

// Terminate as the command task receives it from the service manager.
void queue_terminate(MPLCore_QueueId queue) {
  PostedRecord* record = new_record(0, kCommandTerminate, nullptr, 0);
  if (record == nullptr) return;
  if (MPLCore_QueuePost(queue, record) != MPLCORE_QUEUE_OK) free_record(record);
}

}  // namespace

void app_buildversion() { std::snprintf(buildversion, sizeof buildversion, "%s", "VUQ2.245.21.29"); }

void set_gui_task(MPLCore_ThreadFunc body) { gui_task_body.store(body != nullptr ? body : headless_gui_task); }

void SuspendUIApp(int flag) { g_ewRunning.store(flag == 0 ? 1 : 0); }

const char* convert24To12Hour(int hour, int* hour12) {
  print("input hour %d\n", hour);
  int value = hour % 12;
  print("mod hour12 %d\n", value);
  if (value == 0) value = 12;
  if (hour12 != nullptr) *hour12 = value;
  print("result hour %d\n", value);
  if (hour < 12) {
    print("this is am\n");
    return "am";
  }
  print("this is pm\n");
  return "pm";
}

bool boot_from_network() {
  // The whole command line is searched: the root device can stand anywhere in it.
  constexpr std::size_t kCommandLineLimit = 4096;
  std::string text;
  if (SafeFile::ReadSetFile("/proc/cmdline", kCommandLineLimit, text) != SafeFile::ReadResult::Ok) return false;
  return text.find("/dev/nfs") != std::string::npos;
}

int process_main() {
  print_line('*', 83);
  print("Signal back trace was armed with the define: SIGBACKTRACE\n");
  wyr_vuq_arm_backtrace();
  print_line('*', 84);
  MPLCore_IsNFSBoot();
  return app_main();
}

int app_main() {
  // The set has 64 MB. A large passing block (a decoder's buffers, a
  // screen-sized bitmap) goes back to the system when it is freed: by
  // default glibc raises its mapping threshold after each such free and
  // keeps the next ones in the heap, which then stays resident.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  OAM_Feature_Config_Init();
  print_error("(APP:main(): Starting)\n");
  print_line('=', 26);
  print("PID of this process: %d\n", static_cast<int>(getpid()));
  print("The TID: %u\n", static_cast<unsigned>(pthread_self()));
  print("THE TID %u\n", static_cast<unsigned>(syscall(SYS_gettid)));
  print_line('=', 26);
  MPLCore_SetRunStatus(0);
  print("\n APP  BOOTSTAGE%02d:%ldms\n", 31, 0L);
  app_buildversion();
  char version[256];
  std::snprintf(version, sizeof version, "%s", buildversion);
  print_line('*', 51);
  print("        ZELK FW Version %s\n", version);
  print_line('*', 51);
  print("watchdog is enabled\n");
  start_watchdog_task();

  while (TVSM_Standby() == 1) {
    raise_stack_limit();
    // The queue, the start-up event and the running flag exist before any
    // callback or task can use them: a terminate command that arrives while
    // the GUI task is still starting is queued, and the GUI task sees it.
    MPLCore_QueueId queue = MPLCore_QueueCreate("command_queue", kCommandQueueEntries, 1);
    command_queue_id.store(queue);
    BKNI_EventHandle start_up = nullptr;
    BKNI_CreateEvent(&start_up);
    g_ctv_event_id.store(start_up);
    begin_round();
    g_ewRunning.store(1);
    g_commandRunning.store(1);

    TVSM_RegisterProcessCommandCallback(nullptr, 1, tvCommandCallback);
    TVSM_RegisterKeyReceivedCallback(nullptr, 1, tvKeyReceivedCallback);
    TVSM_RegisterOsdStateCallback(nullptr, 1, tvOsdStateCallback);

    MPLCore_ThreadHandle gui = MPLCore_ThreadCreateNamed("ew_task", 70, gui_task_body.load(), nullptr);
    MPLCore_ThreadHandle command = MPLCore_ThreadCreateNamed("command_task", 40, command_task, nullptr);
    MPLCore_ThreadHandle ctv = MPLCore_ThreadCreateNamed("ctv_init_task", 40, ctv_init_task, nullptr);

    TVSM_WaitForStandby();

    // The tasks of this round end before the next round starts new ones;
    // should the service manager's terminate have been lost, the shell's own
    // ends the command task the same way.
    queue_terminate(queue);
    round_stop.stop();
    if (start_up != nullptr) BKNI_SetEvent(start_up);
    MPLCore_ThreadJoin(command);
    MPLCore_ThreadJoin(gui);
    MPLCore_ThreadJoin(ctv);
    command_queue_id.store(0);
    MPLCore_QueueDestroy(queue, free_queued_command);
    g_ctv_event_id.store(nullptr);
    BKNI_DestroyEvent(start_up);
  }
  print_error("(APP:main(): Stopped)\n");
  return 0;
}

void ctv_init_task(void*) {
  BKNI_WaitForEvent(g_ctv_event_id.load(), kStartUpWaitMs);
  if (round_stop.stopped()) return;
  print("---- start to init cApp ---\n");
  if (round_stop.wait_for(kStartUpDelayMs)) return;

  bool runtime_allowed = false;
  std::error_code error;
  if (boot_from_network()) {
    std::filesystem::create_directories(platform::set_path("/mnt/stagecraft/vudu/db"), error);
    runtime_allowed = true;
  } else if (MPLCore_MountPartitionName("adobe", "/mnt/stagecraft", "yaffs2", 16) == 0) {
    print("adobe partition is mounted\n");
    std::filesystem::create_directories(platform::set_path("/mnt/stagecraft/vudu/db"), error);
    runtime_allowed = true;
  } else {
    print("!!! error mount adobe, disabling starting of adobe !!!!\n");
  }
  if (error) print("ctv_init_task: cannot create the runtime directory: %s\n", error.message().c_str());

  int factory_mode = 0;
  XPM_GetFactoryModeSetting(nullptr, &factory_mode);
  if (factory_mode == 0) {
    XPM_Create_DB_RECORD_LOG_Internal();
    XPM_Create_DB_CHANNEL_LOGO();
    int status = 0;
    int record_id = 0;
    char start_time[64] = "";
    xpm_get_db_status(&status, &record_id, start_time, sizeof start_time);
    if (status != 0) {
      print("start time = %s \n", start_time);
      DB_update_record_log_starttime(record_id, start_time);
      DB_update_record_log_from_standby(record_id);
    }
    main_http();
    if (runtime_allowed) flashlite_runner_init();
  }
  ctvInited.store(1);
}

void app_watchdog_task(void*) {
  auto look = [](DogPhase phase) {
    dog_phase.store(phase);
    dog_looked_us.store(MPLCore_MonotonicMicros());
    dog_rounds.fetch_add(1);
  };
  // Each wait runs from the clock's reading taken before the watchdog was
  // last armed or refreshed, not from whenever the task comes to wait: a task
  // held up in between (a loaded set) would otherwise add the delay to the
  // next refresh, and on a clock that stands still until the next refresh
  // is seen it would wait for ever.
  auto arm = [](int seconds) {
    std::uint64_t now = MPLCore_MonotonicMicros();
    XPM_SetWatchdogTimeout(seconds);
    return now;
  };
  print("\n%s, %d WATCHDOG TIMER INITIALIZED (%d)\n", "app_watchdog_task", __LINE__, 100000);
  XPM_StopWatchdog();
  std::uint64_t since = arm(100);
  look(DogPhase::kWaitingForGui);
  while (bInited.load() == 0) {
    if (watchdog_stop.wait_until(since + 3000u * 1000u)) {
      dog_phase.store(DogPhase::kEnded);
      return;
    }
    since = MPLCore_MonotonicMicros();
    look(DogPhase::kWaitingForGui);
  }
  XPM_StopWatchdog();
  print("\n%s, %d WATCHDOG TIMER REINITIALIZED (%d)\n", "app_watchdog_task", __LINE__, 60000);
  since = arm(60);
  look(DogPhase::kRefreshing);
  bool halt_reported = false;
  bool stuck_reported = false;
  while (!watchdog_stop.wait_until(since + 2000u * 1000u)) {
    since = MPLCore_MonotonicMicros();
    // A halted GUI thread is a hung set: let the watchdog reset it.
    if (gui_halted()) {
      look(DogPhase::kGuiHalted);
      if (!halt_reported) print("\n [WARNING]:::GUI thread halted, watchdog no longer refreshed \n");
      halt_reported = true;
      continue;
    }
    // So is one that has not finished a cycle within the watchdog's period.
    if (gui_cycle_busy_ms() > kWatchdogPeriodMs) {
      look(DogPhase::kGuiStuck);
      if (!stuck_reported) print("\n [WARNING]:::GUI cycle stuck, watchdog no longer refreshed \n");
      stuck_reported = true;
      continue;
    }
    stuck_reported = false;
    if (XPM_CheckAliveStatus(10000) == 0) {
      XPM_ResetWatchdog();
      dog_refreshed_us.store(since);
      look(DogPhase::kRefreshing);
    } else {
      look(DogPhase::kMiddlewareBusy);
      print("\n [WARNING]:::Watchdog cannot get XE LOCK for 10s! \n");
    }
  }
  dog_phase.store(DogPhase::kEnded);
}

std::string watchdog_task_state() {
  static constexpr const char* kPhases[] = {"not started",   "waiting for the GUI to start", "refreshing",
                                            "skipping: GUI halted", "skipping: GUI cycle stuck",
                                            "skipping: middleware busy", "ended"};
  char text[256];
  std::snprintf(text, sizeof text,
                "watchdog task %s, %llu looks, last look at %llu ms, last refresh at %llu ms, GUI cycle busy for %lld ms",
                kPhases[static_cast<int>(dog_phase.load())], static_cast<unsigned long long>(dog_rounds.load()),
                static_cast<unsigned long long>(dog_looked_us.load() / 1000u),
                static_cast<unsigned long long>(dog_refreshed_us.load() / 1000u),
                static_cast<long long>(gui_cycle_busy_ms()));
  return text;
}

void begin_round() { round_stop.rearm(); }

void start_watchdog_task() {
  std::lock_guard<std::mutex> lock(watchdog_mutex);
  if (watchdog_thread != nullptr) return;
  watchdog_stop.rearm();
  dog_phase.store(DogPhase::kNone);
  dog_rounds.store(0);
  dog_looked_us.store(0);
  dog_refreshed_us.store(0);
  watchdog_thread = MPLCore_ThreadCreateNamed("app_watchdog_task", 40, app_watchdog_task, nullptr);
}

void stop_watchdog_task() {
  std::lock_guard<std::mutex> lock(watchdog_mutex);
  if (watchdog_thread == nullptr) return;
  watchdog_stop.stop();
  MPLCore_ThreadJoin(watchdog_thread);
  watchdog_thread = nullptr;
  XPM_StopWatchdog();
}

void app_monitor_task(void*) {
  if (monitor_stop.wait_for(10000)) return;
  while (!monitor_stop.wait_for(1000)) {
    int caption = 0;
    XPM_GetCaptionRenderState(nullptr, &caption);
    OAM_Monitor(nullptr, XPM_GetOsdState(), caption);
  }
}

void gui_task_begin() {
  // The start counts as a cycle: a root whose settings read or fsync never
  // returns hangs the set as a stuck cycle does, so the watchdog must see it.
  gui_cycle_busy();
  print_error("(APP:ew_task: Started)\n");
  bInited.store(1);
  gTVProcessKeysandEvents.store(1);
  install_event_buffer(std::make_shared<EventBuffer>());
  REMOTE_SetKeyListener(forward_key, nullptr);
  XPM_SubscribeEventClient(xpmEventCallback, 0);
  XPM_Init();
  monitor_stop.rearm();
  monitor_thread = MPLCore_ThreadCreateNamed("app_monitor_task", 20, app_monitor_task, nullptr);
}

void gui_task_end() {
  monitor_stop.stop();
  MPLCore_ThreadJoin(monitor_thread);
  monitor_thread = nullptr;
  REMOTE_SetKeyListener(nullptr, nullptr);
  // A terminate that ran before this task subscribed left the subscription
  // in place; it must not outlive the task.
  if (XPM_UnsubscribeEventClient(xpmEventCallback, 0) == 0) XPM_Term();
  install_event_buffer(nullptr);
  print_error("(APP:ew_task: Stopped)\n");
  print(" @@@@@@@@@@@@@@@@@@@@@@@@@@@g_evt_id: %p\n", static_cast<void*>(nullptr));
  TVSM_ReportAsyncEvent(1, 2, nullptr, 0);
  gui_cycle_idle();
}

void headless_gui_task(void*) {
  gui_task_begin();
  auto buffer = current_event_buffer();
  while (g_ewRunning.load() != 0) handleEvent(*buffer, 1000);
  gui_task_end();
}

}  // namespace shell
