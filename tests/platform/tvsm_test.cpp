/*
 * Exercises the simulated service manager: standby rounds, the register table, asynchronous event
 * reports, and the call log of the media services. The tests drive it through the application's
 * calls and steer or inspect it through the TVCTL and PSLSIM controls. Callbacks append what they
 * receive to shared lists, which the tests compare once the activity has ended.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/psl.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"
#include "platform_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/stopped_thread.h"

namespace {

using ServiceManagerTest = SimulatedSet;

// Guards both lists below, because callbacks may run on a thread other than the test's.
std::mutex seen_mutex;
std::vector<uint32_t> commands_seen;
std::vector<std::string> reports_seen;

void note_command(void*, uint32_t command, const void*, uint32_t) {
  std::lock_guard<std::mutex> lock(seen_mutex);
  commands_seen.push_back(command);
}

void note_report(uint32_t, uint32_t kind, const void* data, uint32_t length) {
  std::lock_guard<std::mutex> lock(seen_mutex);
  // strnlen keeps the read within length even if the data has no terminator. Kind 108 with
  // LANGUAGE_1 becomes "108:LANGUAGE_1"; null data leaves nothing after the colon.
  std::string text = data != nullptr ? std::string(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), length)) : "";
  reports_seen.push_back(std::to_string(kind) + ":" + text);
}

TEST_F(ServiceManagerTest, StandbyCycleRunsRoundsUntilShutdown) {
  commands_seen.clear();
  TVSM_RegisterProcessCommandCallback(nullptr, 1, note_command);
  std::atomic<int> rounds{0};
  TestSupport::StoppedThread application(
      [&] {
        // Each return of 1 starts a round, and TVSM_WaitForStandby holds the thread there until
        // the round is taken down. Another value ends the loop, and the thread with it.
        while (TVSM_Standby() == 1) {
          ++rounds;
          TVSM_WaitForStandby();
        }
      },
      TVCTL_ServiceManagerShutdown);
  ASSERT_TRUE(TVCTL_WaitForRound(1, 1, TestSupport::kPatienceMs));
  TVCTL_ServiceManagerStop();
  // Waits until round 1 is down before asking for the next, so the two rounds cannot blur into
  // one.
  ASSERT_TRUE(TVCTL_WaitForRound(1, 0, TestSupport::kPatienceMs));
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(TVCTL_WaitForRound(2, 1, TestSupport::kPatienceMs));
  // Must come before the join, which waits for the loop to end. It also takes down round 2, giving
  // the second terminate command after the one from the stop.
  TVCTL_ServiceManagerShutdown();
  application.join();
  EXPECT_EQ(rounds.load(), 2);
  std::lock_guard<std::mutex> lock(seen_mutex);
  EXPECT_EQ(commands_seen, (std::vector<uint32_t>{TVSM_COMMAND_TERMINATE, TVSM_COMMAND_TERMINATE}))
      << "each take-down sends the terminate command";
}

TEST_F(ServiceManagerTest, RegisterTextsAreCutToTheCallersBuffer) {
  char value[4];
  // Filling the buffer with 'x' shows that the call writes the terminator itself: "USA" plus its
  // null takes exactly the four bytes.
  std::memset(value, 'x', sizeof value);
  ASSERT_EQ(TVSM_RegisterTableGetString("COUNTRY_3", value, sizeof value), 0);
  EXPECT_STREQ(value, "USA");
  ASSERT_EQ(TVSM_RegisterTableGetString("LANGUAGE_2", value, 2), 0);
  EXPECT_STREQ(value, "e");
  EXPECT_EQ(TVSM_RegisterTablePutString("LANGUAGE_2", "spanish", 3), 0) << "only the given length is stored";
  // Roomy enough for the whole word, so the cut to "spa" must have happened when storing, not when
  // reading.
  char longer[16];
  TVSM_RegisterTableGetString("LANGUAGE_2", longer, sizeof longer);
  EXPECT_STREQ(longer, "spa");
  float offset = 0;
  ASSERT_EQ(TVSM_RegisterTableGetFloat("GMT_OFFSET", &offset), 0);
  EXPECT_FLOAT_EQ(offset, -5.0f);
}

TEST_F(ServiceManagerTest, WatchedRegisterChangeArrivesAsMiddlewareEvent) {
  reports_seen.clear();
  XPM_SubscribeEventClient(note_report, 0);
  XPM_Init();
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  {
    std::lock_guard<std::mutex> lock(seen_mutex);
    reports_seen.clear();  // the boot's wake-up
  }
  TVSM_RegisterTableRegisterValueChangeNotice("LANGUAGE_1", 1);
  TVSM_RegisterTablePutString("LANGUAGE_1", "fre", 3);
  TVSM_RegisterTablePutString("LANGUAGE_1", "fre", 3);  // unchanged: no report
  TVSM_RegisterTablePutString("COUNTRY_2", "CA", 2);    // not watched
  // Stopping before the queue is drained could lose a report, or miss an unwanted one.
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  XPM_Term();
  std::lock_guard<std::mutex> lock(seen_mutex);
  // The report carries the register's name, not its new value "fre".
  EXPECT_EQ(reports_seen, std::vector<std::string>{"108:LANGUAGE_1"});
}

TEST_F(ServiceManagerTest, AsyncEventsAreRecordedWithTheirBlocks) {
  int32_t block[2] = {1, 0};
  EXPECT_EQ(TVSM_ReportAsyncEvent(1, 3, block, sizeof block), 1);
  EXPECT_EQ(TVSM_ReportAsyncEvent(1, 2, nullptr, 0), 1);
  // The report without a block counts too.
  ASSERT_EQ(TVCTL_AsyncEventCount(), 2);
  TVCTL_AsyncEvent report;
  ASSERT_TRUE(TVCTL_GetAsyncEvent(0, &report));
  EXPECT_EQ(report.event, 3);
  ASSERT_EQ(report.length, 8u);
  EXPECT_EQ(std::memcmp(report.block, block, 8), 0);
  TVCTL_FailAsyncReports(1);
  EXPECT_EQ(TVSM_ReportAsyncEvent(1, 5, block, 4), 0) << "0 means failure";
}

size_t LiveHeapBytes() {
  struct mallinfo2 info = mallinfo2();
  // glibc counts blocks it maps directly in hblkhd, not in uordblks, so both are needed to see a
  // large allocation.
  return info.uordblks + info.hblkhd;
}

// A long run reports without end; the list keeps the newest reports only,
// and a full list of one-word reports holds about what they carry.
TEST_F(ServiceManagerTest, TheReportListKeepsOnlyTheNewest) {
  // The baseline for the growth check below, where the min keeps the unsigned difference from
  // wrapping if the heap has shrunk. The limit of 262144 bytes allows about 262 for each of the
  // 1000 reports kept.
  size_t before = LiveHeapBytes();
  for (int32_t i = 0; i < 2500; ++i) ASSERT_EQ(TVSM_ReportAsyncEvent(1, 3, &i, sizeof i), 1);
  // Not measured under the sanitizers, whose allocator the count skips.
  EXPECT_LT(LiveHeapBytes() - std::min(before, LiveHeapBytes()), 256u * 1024u) << "bytes held by 1000 reports";
  int count = TVCTL_AsyncEventCount();
  // Stops the test on a wrong count, since count - 1 serves as the index of the newest report.
  ASSERT_EQ(count, 1000);
  TVCTL_AsyncEvent first, last;
  ASSERT_TRUE(TVCTL_GetAsyncEvent(0, &first));
  ASSERT_TRUE(TVCTL_GetAsyncEvent(count - 1, &last));
  int32_t firstValue, lastValue;
  std::memcpy(&firstValue, first.block, sizeof firstValue);
  std::memcpy(&lastValue, last.block, sizeof lastValue);
  // Index 0 is the oldest report kept: 2500 sent less 1000 kept drops values 0 to 1499.
  EXPECT_EQ(firstValue, 1500);
  EXPECT_EQ(lastValue, 2499);
}

// The media services start at every power-on; their call log keeps the
// newest calls only.
TEST_F(ServiceManagerTest, TheMediaCallLogKeepsOnlyTheNewest) {
  PSLSIM_Reset();
  ASSERT_EQ(PslInit(), 0);
  // The argument numbers the calls, so the logged text shows which survived: 1500 at index 0 and
  // 2499 at index 999.
  for (int32_t i = 0; i < 2500; ++i) PslMediaEnableDLNA(globalPsl, i);
  ASSERT_EQ(PSLSIM_CallCount(), 1000);
  char line[128];
  ASSERT_TRUE(PSLSIM_GetCall(0, line, sizeof line));
  EXPECT_STREQ(line, "PslMediaEnableDLNA(1500) = 0");
  ASSERT_TRUE(PSLSIM_GetCall(999, line, sizeof line));
  EXPECT_STREQ(line, "PslMediaEnableDLNA(2499) = 0");
  PSLSIM_Reset();
}

}  // namespace
