#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apps/event_bridge.h"
#include "apps/startup.h"
#include "apps/test_script.h"
#include "platform/bkni.h"
#include "platform/remote.h"
#include "platform/xpm.h"
#include "shell_fixture.h"
#include "tests/support/stopped_thread.h"
#include "tests/support/watchdog_pace.h"

namespace {

using shell_test::output;
using shell_test::words;

using TestSupport::eventually;

using shell_test::advance_until;

int count_requests(const std::string& prefix) {
  int count = 0;
  char line[256];
  for (int i = 0; TVCTL_GetRequest(i, line, sizeof line); ++i)
    if (std::string(line).rfind(prefix, 0) == 0) ++count;
  return count;
}

class StartUpTest : public shell_test::ShellTest {
 protected:
  // The watchdog task past the GUI's start, refreshing, on the set's clock
  // held by hand.
  static void WatchdogRefreshing() {
    TVCTL_UseManualClock(1);
    shell::set_gui_halted_probe(nullptr);
    shell::bInited = 1;
    shell::start_watchdog_task();
    ASSERT_GE(advance_until([] { return TVCTL_GetWatchdog().timeout_s == 60 && TVCTL_GetWatchdog().refreshes >= 1; }),
              0);
  }
  void TearDown() override {
    shell::stop_watchdog_task();
    shell::set_gui_task(nullptr);
    shell::set_gui_halted_probe(nullptr);
    ShellTest::TearDown();
  }
};

// Start and stop cycles of every task of the shell: ThreadSanitizer watches.
TEST_F(StartUpTest, StartSequencesComeAndGoWithTheServiceManager) {
  std::atomic<int> result{-1};
  TestSupport::StoppedThread application([&] { result = shell::app_main(); }, TVCTL_ServiceManagerShutdown);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(TVCTL_WaitForRound(round, 1, TestSupport::kPatienceMs));
    ASSERT_TRUE(eventually([] { return TVCTL_EventSubscriberCount() == 1 && TVCTL_MiddlewareRunning(); }));
    TVCTL_InjectEvent(0, 19, words({0, 7, 1}).data(), 12);
    // Only the injected reports count: the set's own wake-up report at power-on
    // may or may not reach the sink before it is watched.
    ASSERT_TRUE(eventually([&] {
      const std::vector<uint32_t> kinds = sink_.kinds();
      return std::count(kinds.begin(), kinds.end(), 19u) == round;
    }));
    TVCTL_PressKey(37, 1, 0);      // CH+ of the remote
    TVCTL_PressKey(37, 1, 150000);  // pressed 150 ms ago: too old
    ASSERT_TRUE(eventually([&] {
      std::lock_guard<std::mutex> lock(sink_.mutex);
      return sink_.order.size() == static_cast<std::size_t>(round);
    }));
    TVCTL_ServiceManagerStop();
    ASSERT_TRUE(TVCTL_WaitForRound(round, 0, TestSupport::kPatienceMs));
    TVCTL_ServiceManagerRun();
  }
  ASSERT_TRUE(TVCTL_WaitForRound(4, 1, TestSupport::kPatienceMs));
  TVCTL_ServiceManagerShutdown();
  application.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(count_requests("MPLCore_ThreadCreateNamed app_watchdog_task 40"), 1);
  EXPECT_EQ(count_requests("MPLCore_ThreadCreateNamed ew_task 70"), 4);
  EXPECT_EQ(count_requests("MPLCore_ThreadCreateNamed command_task 40"), 4);
  EXPECT_EQ(count_requests("TVSM_RegisterProcessCommandCallback 1"), 4);
  int stops = 0;
  for (const auto& report : shell_test::async_events()) stops += report.event == 2;
  EXPECT_EQ(stops, 4) << "every GUI task reported its stop";
  EXPECT_EQ(TVCTL_EventSubscriberCount(), 0);
  EXPECT_NE(output().find("(APP:main(): Stopped)\n"), std::string::npos);
  EXPECT_EQ(sink_.order, (std::vector<std::string>{"key:36", "key:36", "key:36"}));
}

std::atomic<bool> gui_may_start{false};
std::mutex order_mutex;
std::vector<std::string> gui_order;

void note_order(const char* what) {
  std::lock_guard<std::mutex> lock(order_mutex);
  gui_order.push_back(what);
}

void slow_gui_task(void*) {
  note_order("begin");
  gui_may_start.wait(false);
  shell::gui_task_begin();
  auto buffer = shell::current_event_buffer();
  while (shell::g_ewRunning.load() != 0) shell::handleEvent(*buffer, 1000);
  shell::gui_task_end();
  note_order("end");
}

TEST_F(StartUpTest, TerminateWhileTheGuiStartsIsKeptAndRestartWaits) {
  gui_may_start = false;
  gui_order.clear();
  shell::set_gui_task(slow_gui_task);
  TestSupport::StoppedThread application([] { shell::app_main(); }, TVCTL_ServiceManagerShutdown);
  ASSERT_TRUE(TVCTL_WaitForRound(1, 1, TestSupport::kPatienceMs));
  ASSERT_TRUE(eventually([] {
    std::lock_guard<std::mutex> lock(order_mutex);
    return !gui_order.empty();
  }));
  ASSERT_TRUE(TVCTL_SendCommand(2, nullptr, 0));
  ASSERT_TRUE(eventually([] { return shell::g_commandRunning.load() == 0; }));
  gui_may_start = true;
  gui_may_start.notify_all();
  ASSERT_TRUE(eventually([] { return TVCTL_AsyncEventCount() == 1; }))
      << "the GUI task saw the terminate and stopped by itself";
  EXPECT_EQ(TVCTL_EventSubscriberCount(), 0) << "no subscription outlives the GUI task";
  EXPECT_EQ(TVCTL_MiddlewareRunning(), 0);

  TVCTL_ServiceManagerStop();
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(TVCTL_WaitForRound(2, 1, TestSupport::kPatienceMs));
  ASSERT_TRUE(eventually([] {
    std::lock_guard<std::mutex> lock(order_mutex);
    return gui_order.size() == 3;
  }));
  TVCTL_ServiceManagerShutdown();
  application.join();
  EXPECT_EQ(gui_order, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

// A task that takes its time over each line, as on a loaded machine.
void slow_capture(const char* text, bool error) {
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  shell_test::capture(text, error);
}

// The times hold on the set's clock however slowly the task runs.
TEST_F(StartUpTest, DeferredStartUpRunsAfter12sWithoutAReportThen3sMore) {
  const std::pair<const char*, void (*)(const char*, bool)> sinks[] = {{"at full speed", shell_test::capture},
                                                                        {"on a loaded machine", slow_capture}};
  TVCTL_UseManualClock(1);
  for (const auto& [name, sink] : sinks) {
    SCOPED_TRACE(name);
    TVCTL_ResetPlatform();
    shell::ctvInited = 0;
    {
      std::lock_guard<std::mutex> lock(shell_test::printed_mutex);
      shell_test::printed.clear();
    }
    shell::set_print_sink(sink);
    BKNI_EventHandle start_up = nullptr;
    BKNI_CreateEvent(&start_up);
    shell::g_ctv_event_id = start_up;
    shell::begin_round();
    // A task left waiting by a failure runs out on the host's clock.
    TestSupport::StoppedThread task([] { shell::ctv_init_task(nullptr); }, [] { TVCTL_UseManualClock(0); });
    ASSERT_TRUE(TVCTL_WaitForTimedWaiters(1, 5000));
    EXPECT_EQ(advance_until([] { return output().find("---- start to init cApp ---") != std::string::npos; }), 12000);
    EXPECT_EQ(advance_until([] { return TVCTL_HasRequest("MPLCore_MountPartitionName") != 0; }), 3000);
    task.join();
    EXPECT_EQ(shell::ctvInited.load(), 1);
    shell::g_ctv_event_id = nullptr;
    BKNI_DestroyEvent(start_up);
  }
  shell::set_print_sink(shell_test::capture);
}

// The command line is the set's own: a link planted in its place is not
// followed (here to a file that would claim a network boot), a FIFO not
// waited on.
TEST_F(StartUpTest, TheCommandLineIsReadOnlyFromARegularFile) {
  std::filesystem::create_directories(root_ + "/proc");
  std::string outside = root_ + "/outside";
  std::ofstream(outside) << "root=/dev/nfs\n";
  ASSERT_EQ(symlink(outside.c_str(), (root_ + "/proc/cmdline").c_str()), 0);
  EXPECT_FALSE(shell::boot_from_network());
  std::filesystem::remove(root_ + "/proc/cmdline");
  ASSERT_EQ(mkfifo((root_ + "/proc/cmdline").c_str(), 0600), 0);
  EXPECT_FALSE(shell::boot_from_network());
  std::filesystem::remove(root_ + "/proc/cmdline");
  std::filesystem::copy_file(outside, root_ + "/proc/cmdline");
  EXPECT_TRUE(shell::boot_from_network());
}

struct DeferredCase {
  const char* name;
  const char* cmdline;
  bool mount_fails;
  int factory_mode;
  bool mounts, http, flash, directory;
};

TEST_F(StartUpTest, DeferredStartUpByBootAndFactoryMode) {
  const DeferredCase cases[] = {
      {"flash boot", "root=/dev/mtdblock3", false, 0, true, true, true, true},
      {"network boot", "console=ttyS0,115200 root=/dev/nfs nfsroot=10.0.0.1:/srv/tv,v3 ip=dhcp", false, 0, false, true,
       true, true},
      {"mount fails", "root=/dev/mtdblock3", true, 0, true, true, false, false},
      {"factory mode", "root=/dev/mtdblock3", false, 1, true, false, false, true},
  };
  TVCTL_UseManualClock(1);
  for (const DeferredCase& c : cases) {
    SCOPED_TRACE(c.name);
    TVCTL_ResetPlatform();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + "/proc");
    std::ofstream(root_ + "/proc/cmdline") << c.cmdline << "\n";
    TVCTL_SetMountFails(c.mount_fails);
    TVCTL_SetFactoryMode(c.factory_mode);
    shell::ctvInited = 0;
    BKNI_EventHandle start_up = nullptr;
    BKNI_CreateEvent(&start_up);
    BKNI_SetEvent(start_up);  // a source report came already
    shell::g_ctv_event_id = start_up;
    shell::begin_round();
    // A task left waiting by a failure runs out on the host's clock.
    TestSupport::StoppedThread task([] { shell::ctv_init_task(nullptr); }, [] { TVCTL_UseManualClock(0); });
    ASSERT_GE(advance_until([] { return shell::ctvInited.load() == 1; }), 3000);
    task.join();
    EXPECT_EQ(TVCTL_HasRequest("MPLCore_MountPartitionName adobe /mnt/stagecraft yaffs2 16") != 0, c.mounts);
    EXPECT_EQ(TVCTL_HasRequest("main_http") != 0, c.http);
    EXPECT_EQ(TVCTL_HasRequest("flashlite_runner_init") != 0, c.flash);
    EXPECT_EQ(std::filesystem::is_directory(root_ + "/mnt/stagecraft/vudu/db"), c.directory);
    shell::g_ctv_event_id = nullptr;
    BKNI_DestroyEvent(start_up);
  }
}

bool halted = false;
bool gui_is_halted() { return halted; }

TEST_F(StartUpTest, WatchdogRegimesAliveCheckAndHaltedGui) {
  TVCTL_UseManualClock(1);
  halted = false;
  shell::set_gui_halted_probe(gui_is_halted);
  shell::start_watchdog_task();
  ASSERT_TRUE(eventually([] { return TVCTL_GetWatchdog().timeout_s == 100; }));
  advance_until([] { return false; }, 6000);
  EXPECT_EQ(TVCTL_GetWatchdog().refreshes, 0) << "not refreshed before the GUI task started";

  shell::bInited = 1;
  ASSERT_GE(advance_until([] { return TVCTL_GetWatchdog().timeout_s == 60; }), 0);
  ASSERT_GE(advance_until([] { return TVCTL_GetWatchdog().refreshes >= 1; }), 0);

  TVCTL_SetMiddlewareBusy(1);
  int before = TVCTL_GetWatchdog().refreshes;
  ASSERT_GE(advance_until([] { return output().find("Watchdog cannot get XE LOCK for 10s!") != std::string::npos; }),
            0);
  advance_until([] { return false; }, 4000);
  EXPECT_LE(TVCTL_GetWatchdog().refreshes, before + 1) << "at most a refresh already under way";
  int while_busy = TVCTL_GetWatchdog().refreshes;
  advance_until([] { return false; }, 4000);
  EXPECT_EQ(TVCTL_GetWatchdog().refreshes, while_busy);

  TVCTL_SetMiddlewareBusy(0);
  halted = true;
  ASSERT_GE(advance_until([] { return output().find("GUI thread halted") != std::string::npos; }), 0);
  int at_halt = TVCTL_GetWatchdog().refreshes;
  advance_until([] { return false; }, 6000);
  EXPECT_EQ(TVCTL_GetWatchdog().refreshes, at_halt) << "a halted GUI lets the watchdog run out";
  shell::stop_watchdog_task();
}

// A look of the watchdog task held up on its way (a loaded set) does not put
// off the next: that one is due two seconds after the held one began. A test
// that holds the set's clock still until the next refresh relies on it; the
// task once counted its wait from when it came to wait, and with the clock
// held there the refresh never came.
std::atomic<bool> hold_warning{false};
std::atomic<bool> warning_held{false};
shell::PrintSink captured_print = nullptr;
void holding_print(const char* text, bool error_stream) {
  if (hold_warning.load() && std::string(text).find("XE LOCK") != std::string::npos) {
    warning_held = true;
    while (hold_warning.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (captured_print) captured_print(text, error_stream);
}

TEST_F(StartUpTest, AWatchdogLookHeldUpOnItsWayDoesNotPutOffTheNextRefresh) {
  ASSERT_NO_FATAL_FAILURE(WatchdogRefreshing());
  warning_held = false;
  hold_warning = true;
  captured_print = shell::set_print_sink(holding_print);
  struct Restore {
    ~Restore() {
      hold_warning = false;
      shell::set_print_sink(captured_print);
      TVCTL_SetMiddlewareBusy(0);
    }
  } restore;
  // The next look finds the middleware busy, and its warning is held while
  // the clock moves on by most of the watchdog's half period.
  TVCTL_SetMiddlewareBusy(1);
  ASSERT_GE(advance_until([] { return warning_held.load(); }), 0);
  TVCTL_SetMiddlewareBusy(0);
  TVCTL_AdvanceClock(25000);
  const int before = TVCTL_GetWatchdog().refreshes;
  hold_warning = false;
  // The clock stands still from here.
  EXPECT_TRUE(eventually([before] { return TVCTL_GetWatchdog().refreshes > before; }))
      << TestSupport::watchdog_report();
  shell::stop_watchdog_task();
}

// A GUI thread stuck inside one cycle (a file that blocks, a loop that
// never ends) is a hung set as much as a halted one; a long cycle that ends
// within the watchdog's period, or a GUI that waits for events, is not.
TEST_F(StartUpTest, WatchdogRunsOutOnAGuiCycleLongerThanItsPeriod) {
  ASSERT_NO_FATAL_FAILURE(WatchdogRefreshing());

  struct Case {
    const char* name;
    bool busy;
    long ms;
    bool refreshed;
  };
  const Case cases[] = {
      {"waiting for events", false, 80000, true},
      {"a cycle of 50 s", true, 50000, true},
      {"a cycle of 80 s", true, 80000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.busy) shell::gui_cycle_busy();
    advance_until([] { return false; }, c.ms - 10000);
    int before = TVCTL_GetWatchdog().refreshes;
    advance_until([] { return false; }, 8000);
    EXPECT_EQ(TVCTL_GetWatchdog().refreshes > before, c.refreshed);
    shell::gui_cycle_idle();
    advance_until([] { return false; }, 4000);
  }
  EXPECT_NE(output().find("GUI cycle stuck, watchdog no longer refreshed"), std::string::npos);
  // Once the cycle ends the watchdog is refreshed again.
  int after = TVCTL_GetWatchdog().refreshes;
  ASSERT_GE(advance_until([&] { return TVCTL_GetWatchdog().refreshes > after; }), 0);
  shell::stop_watchdog_task();
}

TEST(TwelveHourClock, HoursAndHalves) {
  struct Case {
    int hour, hour12;
    const char* half;
  };
  for (Case c : {Case{0, 12, "am"}, Case{11, 11, "am"}, Case{12, 12, "pm"}, Case{23, 11, "pm"}}) {
    int hour12 = -1;
    shell::PrintSink previous = shell::set_print_sink([](const char*, bool) {});
    EXPECT_STREQ(shell::convert24To12Hour(c.hour, &hour12), c.half) << c.hour;
    shell::set_print_sink(previous);
    EXPECT_EQ(hour12, c.hour12) << c.hour;
  }
}

std::vector<int> pressed_raw;
void note_key(void*, int raw, int pressed, uint64_t) {
  if (pressed) pressed_raw.push_back(raw);
}

TEST_F(StartUpTest, ScriptedStepsPressTheirKeys) {
  pressed_raw.clear();
  REMOTE_SetKeyListener(note_key, nullptr);
  for (int step : {2, 9, 57, 80, 81, 16, 32}) shell::auto_record_setup_5(step);
  shell::test();
  REMOTE_SetKeyListener(nullptr, nullptr);
  EXPECT_EQ(pressed_raw, (std::vector<int>{28, 31, 20, 32, 33, 28}));
}

}  // namespace
