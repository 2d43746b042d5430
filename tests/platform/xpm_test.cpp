#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/xpm.h"
#include "platform_fixture.h"
#include "tests/support/eventually.h"

namespace {

using MiddlewareTest = SimulatedSet;

std::mutex kinds_mutex;
std::vector<uint32_t> kinds_seen;
std::set<std::thread::id> delivering_threads;

void note(uint32_t, uint32_t kind, const void*, uint32_t) {
  std::lock_guard<std::mutex> lock(kinds_mutex);
  kinds_seen.push_back(kind);
  delivering_threads.insert(std::this_thread::get_id());
}

TEST_F(MiddlewareTest, ReportsArriveInOrderOnTheMiddlewaresThread) {
  kinds_seen.clear();
  delivering_threads.clear();
  XPM_SubscribeEventClient(note, 0);
  TVCTL_InjectEvent(0, 5, nullptr, 0);  // queued before start: delivered once started
  XPM_Init();
  int32_t payload[3] = {0, 5, 1};
  TVCTL_InjectEvent(0, 19, payload, sizeof payload);
  TVCTL_InjectEvent(0, 20, payload, sizeof payload);
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  XPM_Term();
  std::lock_guard<std::mutex> lock(kinds_mutex);
  // The set is on at boot: its wake-up is reported on subscription, first.
  EXPECT_EQ(kinds_seen, (std::vector<uint32_t>{3, 5, 19, 20}));
  ASSERT_EQ(delivering_threads.size(), 1u);
  EXPECT_NE(*delivering_threads.begin(), std::this_thread::get_id());
}

// Start and stop cycles of the delivery thread with reports in flight and a
// second thread injecting: ThreadSanitizer watches this one.
TEST_F(MiddlewareTest, StartStopCyclesWithReportsInFlight) {
  std::atomic<bool> injecting{true};
  std::thread injector([&] {
    int32_t word = 1;
    while (injecting) TVCTL_InjectEvent(0, 3, &word, sizeof word);
  });
  for (int cycle = 0; cycle < 20; ++cycle) {
    XPM_SubscribeEventClient(note, 0);
    XPM_Init();
    std::this_thread::yield();
    XPM_UnsubscribeEventClient(note, 0);
    XPM_Term();
    EXPECT_EQ(TVCTL_MiddlewareRunning(), 0);
  }
  injecting = false;
  injector.join();
  EXPECT_EQ(TVCTL_EventSubscriberCount(), 0);
}

std::mutex stop_mutex;
std::condition_variable stop_returned;
bool stopped_in_callback = false;
void stop_from_callback(uint32_t, uint32_t, const void*, uint32_t) {
  XPM_Term();
  std::lock_guard<std::mutex> lock(stop_mutex);
  stopped_in_callback = true;
  stop_returned.notify_all();
}

TEST_F(MiddlewareTest, TermFromInsideACallbackDoesNotDeadlock) {
  {
    std::lock_guard<std::mutex> lock(stop_mutex);
    stopped_in_callback = false;
  }
  XPM_SubscribeEventClient(stop_from_callback, 0);
  XPM_Init();
  TVCTL_InjectEvent(0, 2, nullptr, 0);
  {
    std::unique_lock<std::mutex> lock(stop_mutex);
    ASSERT_TRUE(stop_returned.wait_for(lock, std::chrono::milliseconds(TestSupport::kPatienceMs), [] { return stopped_in_callback; }))
        << "the stop inside the callback returned";
  }
  EXPECT_EQ(TVCTL_MiddlewareRunning(), 0);
}

TEST_F(MiddlewareTest, OsdCaptionAndSourceStateReadBack) {
  EXPECT_EQ(XPM_GetOsdState(), 0);
  XPM_SetOsdState(1);
  XPM_EnableCaptionRender(0);
  XPM_SetSource(nullptr, 40);
  TVCTL_ScreenState screen = TVCTL_GetScreen();
  EXPECT_EQ(screen.osd_state, 1);
  EXPECT_EQ(screen.caption_render, 0);
  int source = 0;
  XPM_GetCurrentSource(nullptr, &source);
  EXPECT_EQ(source, 40);
}

// No fixture: the dying child would leave its set directory behind.
TEST(WatchdogDeathTest, ExpiryEndsTheProcessWithAClearMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TVCTL_UseManualClock(1);
        XPM_SetWatchdogTimeout(60);
        TVCTL_AdvanceClock(59000);
        XPM_ResetWatchdog();
        TVCTL_AdvanceClock(59000);  // refreshed: 59 s since then
        if (!TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs)) _exit(1);  // kept alive by the refresh
        TVCTL_AdvanceClock(2000);
        TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs);  // this look ends the process
      },
      ::testing::ExitedWithCode(TVCTL_WATCHDOG_EXIT_STATUS), "WATCHDOG EXPIRED: not refreshed for 60 s");
}

// The set's clock runs ahead of the host's while a test moves it; handed
// back, it carries on from there rather than going back, so the time since
// the last refresh keeps counting across the switch and a refresh overdue
// still ends the process.
TEST(WatchdogDeathTest, AClockGivenBackKeepsCountingSinceTheRefresh) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TVCTL_UseManualClock(1);
        XPM_SetWatchdogTimeout(60);
        TVCTL_AdvanceClock(50000);
        XPM_ResetWatchdog();
        TVCTL_AdvanceClock(30000);
        TVCTL_UseManualClock(0);
        if (!TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs)) _exit(1);  // the look after the clock was handed back
        TVCTL_UseManualClock(1);
        TVCTL_AdvanceClock(25000);
        if (!TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs)) _exit(1);
        std::fprintf(stderr, "alive 55 s after the refresh\n");
        TVCTL_AdvanceClock(6000);
        TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs);  // this look ends the process
      },
      ::testing::ExitedWithCode(TVCTL_WATCHDOG_EXIT_STATUS), "alive 55 s after the refresh\n+WATCHDOG EXPIRED");
}

// A reset ends the watchdog's thread even while the application's watchdog
// task arms the watchdog again meanwhile (a test resets the set between two
// starts of the application): the reset never waits for good.
TEST_F(MiddlewareTest, AResetWhileTheWatchdogIsArmedAgainEnds) {
  for (int round = 0; round < 50; ++round) {
    XPM_SetWatchdogTimeout(60);
    std::atomic<bool> arming{true};
    std::thread task([&] {
      while (arming) XPM_SetWatchdogTimeout(60);
    });
    auto reset = std::make_shared<std::promise<void>>();
    std::future<void> done = reset->get_future();
    // Left behind, not joined, should the reset never return.
    std::thread([reset] {
      TVCTL_ResetPlatform();
      reset->set_value();
    }).detach();
    const bool ended = done.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)) == std::future_status::ready;
    arming = false;
    task.join();
    ASSERT_TRUE(ended) << "round " << round;
  }
  TVCTL_ResetPlatform();
}

TEST_F(MiddlewareTest, StoppedWatchdogNeverExpires) {
  TVCTL_UseManualClock(1);
  XPM_SetWatchdogTimeout(1);
  XPM_StopWatchdog();
  TVCTL_AdvanceClock(10000);
  ASSERT_TRUE(TVCTL_WaitForWatchdogCheck(TestSupport::kPatienceMs));
  EXPECT_EQ(TVCTL_GetWatchdog().armed, 0);
}

}  // namespace

namespace {

std::atomic<int> restarted_deliveries{0};
void restart_from_callback(uint32_t, uint32_t kind, const void*, uint32_t) {
  if (kind == 1) {
    XPM_Term();
    XPM_Init();
  }
  ++restarted_deliveries;
}

TEST_F(MiddlewareTest, StopAndStartFromACallbackKeepsDelivering) {
  restarted_deliveries = 0;
  XPM_SubscribeEventClient(restart_from_callback, 0);
  XPM_Init();
  TVCTL_InjectEvent(0, 1, nullptr, 0);
  TVCTL_InjectEvent(0, 2, nullptr, 0);
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  EXPECT_EQ(restarted_deliveries.load(), 3) << "the boot's wake-up, then both";
  EXPECT_EQ(TVCTL_MiddlewareRunning(), 1);
  XPM_Term();
}

}  // namespace
