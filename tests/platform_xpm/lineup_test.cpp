/*
 * Drives the simulated tuner, its sources and its channel rings through the default line-up and
 * compares the status codes, the values read back and the reports that follow. The tests on
 * LineupTest move the line-up's time themselves with XPMSIM_Pump and then read what the fixture
 * collected. The tests on ReportThreadTest start the report thread instead, put the platform clock
 * under manual control and wait until the thread sleeps before they move time. Reports then arrive
 * on another thread, so that fixture keeps them in its own list behind a mutex.
 */
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "platform/control.h"
#include "platform/sim_clock.h"
#include "tests/platform_xpm/lineup_fixture.h"
#include "tests/support/eventually.h"

namespace {

using XpmTest::LineupTest;

TEST_F(LineupTest, StartsOnTheAntennaTunerAtTheFirstStation) {
  int count = 0, source = -1, type = 0, medium = -1;
  ASSERT_EQ(0, XPM_GetNumSources(&count));
  EXPECT_EQ(11, count);
  // The second tuner, a digital one, comes second in the source list.
  int second = -1;
  // The argument is a position in the source list, not a source ID: position 1 holds the source
  // with ID 29. Type queries take the ID, so the two must not be mixed up.
  ASSERT_EQ(0, XPM_GetSourceID(1, &second));
  EXPECT_EQ(29, second);
  ASSERT_EQ(0, XPM_GetSourceType(second, &type));
  EXPECT_EQ(12, type);
  ASSERT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
  ASSERT_EQ(0, XPM_GetSourceType(source, &type));
  EXPECT_EQ(1, type);
  ASSERT_EQ(0, XPM_GetMedium(&medium));
  EXPECT_EQ(0, medium);
  XPM_VirtualChannel channel{};
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &channel));
  EXPECT_EQ(2, channel.major);
  EXPECT_EQ(1, channel.minor);
  // The sub window shows nothing while picture-in-picture is off.
  EXPECT_NE(0, XPM_GetCurrentSource(XPM_WINDOW(1), &source));
}

// One step through a channel ring. The mask selects the properties to compare and value says what
// they must be: mask 0x15 finds digital channels with value 0 and analog ones with value 0x10. The
// found numbers are compared only when the status is 0, so the failing cases leave them at 0.
struct WalkCase {
  const char* name;
  bool next;
  int ring, major, minor, mask, value, wrap;
  int status, found_major, found_minor;
};

class RingWalk : public LineupTest, public ::testing::WithParamInterface<WalkCase> {};

// The call log is only kept when asked for, and then only the newest lines.
TEST_F(LineupTest, TheCallLogIsBoundedAndCanBeOff) {
  int count = 0;
  XPMSIM_SetCallRecording(0);
  XPMSIM_ClearCalls();
  XPM_GetNumSources(&count);
  EXPECT_EQ(XPMSIM_CallCount(), 0);
  XPMSIM_SetCallRecording(1);
  // 12000 calls and one of another kind go into a log that keeps 10000, so the last call must sit
  // at index 9999.
  for (int i = 0; i < 12000; ++i) XPM_GetNumSources(&count);
  XPM_GetCurrentSource(XPM_WINDOW(0), &count);
  ASSERT_EQ(XPMSIM_CallCount(), 10000);
  char line[128];
  ASSERT_TRUE(XPMSIM_GetCall(9999, line, sizeof line));
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // check.
  EXPECT_EQ(std::string(line).rfind("XPM_GetCurrentSource(", 0), 0u) << line;
  XPMSIM_ClearCalls();
}

TEST_P(RingWalk, FindsTheNeighbourThePropertiesSelect) {
  const WalkCase& c = GetParam();
  // No expected result has these numbers, so a call that returns 0 without filling in the channel
  // is noticed.
  XPM_VirtualChannel found{-9, -9};
  int status = c.next ? XPM_GetNextChannel(-1, -1, c.ring, c.major, c.minor, &found, c.mask, c.value, c.wrap)
                      : XPM_GetPrevChannel(c.ring, c.major, c.minor, &found, c.mask, c.value, c.wrap);
  ASSERT_EQ(c.status, status);
  if (status == 0) {
    EXPECT_EQ(c.found_major, found.major);
    EXPECT_EQ(c.found_minor, found.minor);
  }
}

// A start of -1, -1 stands before the first channel. From 4-2, mask 5 skips on to 7-1 while mask 0
// stops at the hidden 4-3. From 25-0, wrap 1 goes round to 2-1 and wrap 0 ends with
// XPM_ERR_END_OF_RING. From 2-2, ring 0 leads to 3-0 but ring 1 to 4-1, so a walk can start at a
// channel that the ring does not hold.
INSTANTIATE_TEST_SUITE_P(
    Walks, RingWalk,
    ::testing::Values(WalkCase{"FirstOfMaster", true, 0, -1, -1, 5, 0, 1, 0, 2, 1},
                      WalkCase{"AnalogBetweenDigital", true, 0, 2, 2, 5, 0, 1, 0, 3, 0},
                      WalkCase{"HiddenSkipped", true, 0, 4, 2, 5, 0, 1, 0, 7, 1},
                      WalkCase{"HiddenKeptWithoutMask", true, 0, 4, 2, 0, 0, 1, 0, 4, 3},
                      WalkCase{"DigitalOnly", true, 0, 2, 2, 0x15, 0, 1, 0, 4, 1},
                      WalkCase{"AnalogOnly", true, 0, 3, 0, 0x15, 0x10, 1, 0, 8, 0},
                      WalkCase{"WrapsAtTheEnd", true, 0, 25, 0, 5, 0, 1, 0, 2, 1},
                      WalkCase{"EndWithoutWrap", true, 0, 25, 0, 5, 0, 0, XPM_ERR_END_OF_RING, 0, 0},
                      WalkCase{"PreviousWraps", false, 0, 2, 1, 5, 0, 1, 0, 25, 0},
                      WalkCase{"PreviousOfLocked", false, 0, 13, 3, 5, 0, 1, 0, 13, 2},
                      WalkCase{"ChannelOutsideTheRing", true, 1, 2, 2, 5, 0, 1, 0, 4, 1},
                      WalkCase{"UnknownRing", true, 7, -1, -1, 5, 0, 1, XPM_ERR_INVALID_ARGUMENT, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineupTest, TuningReportsTheAcquisitionLaterOnTheReportThread) {
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  XPM_VirtualChannel now{};
  // The current channel changes at once, before the acquisition is reported.
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &now));
  EXPECT_EQ(4, now.major);
  // The acquisition is due 300 ms after the tune: nothing may come at 299, and the next
  // millisecond must bring it.
  XPMSIM_Pump(299);
  EXPECT_TRUE(reports.empty());
  XPMSIM_Pump(1);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(XPM_REPORT_CHANNEL_ACQUIRED, reports[0].kind);
  EXPECT_EQ((std::vector<int32_t>{0, 4, 1}), reports[0].words);
}

// The expected report in full. The words are compared as a whole list, so a missing or an extra
// word fails as well.
struct AcquireCase {
  const char* name;
  int major, minor;
  uint32_t kind;
  std::vector<int32_t> words;
};

class Acquisition : public LineupTest, public ::testing::WithParamInterface<AcquireCase> {};

TEST_P(Acquisition, ReportsWhatTheChannelGives) {
  const AcquireCase& c = GetParam();
  ASSERT_EQ(0, XPM_SetChannel(0, c.major, c.minor));
  // Runs far beyond the 300 ms delay, so the count of one also shows that the report does not
  // repeat.
  XPMSIM_Pump(1000);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(c.kind, reports[0].kind);
  EXPECT_EQ(c.words, reports[0].words);
}

// A refusal carries the same window, major and minor numbers as a success and adds a reason as its
// fourth word: 4 for the locked channel, 1 where the tuner finds no signal to lock to.
INSTANTIATE_TEST_SUITE_P(
    Channels, Acquisition,
    ::testing::Values(AcquireCase{"Acquired", 7, 2, XPM_REPORT_CHANNEL_ACQUIRED, {0, 7, 2}},
                      AcquireCase{"ChannelLock", 13, 3, XPM_REPORT_CHANNEL_NOT_ACQUIRED, {0, 13, 3, 4}},
                      AcquireCase{"NoTunerLock", 8, 0, XPM_REPORT_CHANNEL_NOT_ACQUIRED, {0, 8, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineupTest, ANewerTuneReplacesThePendingAcquisition) {
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  XPMSIM_Pump(100);
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 1));
  // Long enough for both tunes to have reported. The first would have been due 200 ms from here,
  // so a single report for 7-1 proves that it was dropped.
  XPMSIM_Pump(1000);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ((std::vector<int32_t>{0, 7, 1}), reports[0].words);
}

TEST_F(LineupTest, TuningRefusesWindowsWithoutTunerAndUnknownChannels) {
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, XPM_SetChannel(0, 9, 1));  // on the air, not stored
  // Source 15 has no tuner, so from here on channel calls for this window fail, both setting and
  // reading.
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  EXPECT_EQ(XPM_ERR_NOT_A_TUNER, XPM_SetChannel(0, 4, 1));
  XPM_VirtualChannel channel{};
  EXPECT_EQ(XPM_ERR_NOT_A_TUNER, XPM_GetCurrentChannel(0, &channel));
  XPMSIM_Pump(1000);
  // The refused tunes must leave nothing pending: the one report is the source change.
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(XPM_REPORT_SOURCE_ACQUIRED, reports[0].kind);
  EXPECT_EQ((std::vector<int32_t>{0, 15}), reports[0].words);
}

TEST_F(LineupTest, MediumChangeSwitchesTheChannelMapAndRetunes) {
  ASSERT_EQ(0, XPM_SetMedium(1));
  XPM_VirtualChannel channel{};
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &channel));
  // The other medium has its own channel map, whose first station is 2-0, where the antenna's was
  // 2-1.
  EXPECT_EQ(2, channel.major);
  EXPECT_EQ(0, channel.minor);
  int count = 0;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &count));
  EXPECT_EQ(12, count);
  // Moves no time and delivers what is already due. The retune after a medium change is reported
  // at once, unlike a tune by channel number with its 300 ms.
  XPMSIM_Pump(0);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ((std::vector<int32_t>{0, 2, 0}), reports[0].words);
}

TEST_F(LineupTest, RingMembershipReadsBackWhatWasWritten) {
  int in = -1, before = 0, after = 0;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(1, &before));
  ASSERT_EQ(0, XPM_AddChannelToRing(1, 11, 1));
  ASSERT_EQ(0, XPM_IsChannelInRing(1, 11, 1, &in));
  EXPECT_EQ(1, in);
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(1, &after));
  EXPECT_EQ(before + 1, after);
  // The pair -1, -1 stands for the whole ring and empties it.
  ASSERT_EQ(0, XPM_RemoveChannelFromRing(1, -1, -1));
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(1, &after));
  EXPECT_EQ(0, after);
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, XPM_AddChannelToRing(1, 99, 9));
}

TEST_F(LineupTest, ChannelInformationRecordHoldsItsFieldsAtTheirOffsets) {
  // The layout is checked at compile time, so a member added or widened ahead of these fields
  // breaks the build instead of silently shifting what is read at a fixed offset.
  static_assert(sizeof(XPM_ChannelInfo) == 80);
  static_assert(offsetof(XPM_ChannelInfo, name) == 12);
  static_assert(offsetof(XPM_ChannelInfo, hidden) == 52);
  static_assert(offsetof(XPM_ChannelInfo, enabled) == 60);
  static_assert(offsetof(XPM_ChannelInfo, locked) == 64);
  static_assert(offsetof(XPM_ChannelInfo, number) == 76);
  XPM_ChannelInfo info{};
  ASSERT_EQ(0, XPM_GetChannelInfo(13, 3, &info));
  EXPECT_STREQ("WORLD", info.name);
  EXPECT_EQ(1, info.digital);
  EXPECT_EQ(1, info.locked);
  EXPECT_EQ(1, info.enabled);
  // A name longer than the record keeps what fits.
  std::string long_name(60, 'x');
  ASSERT_EQ(0, XPM_SetChannelName(13, 3, long_name.c_str()));
  ASSERT_EQ(0, XPM_GetChannelInfo(13, 3, &info));
  EXPECT_EQ(std::string(39, 'x'), info.name);
}

TEST_F(LineupTest, VirtualChannelsOfAPhysicalChannelComeInAReleasableBuffer) {
  XPM_VirtualChannel* list = nullptr;
  int count = 0;
  ASSERT_EQ(0, XPM_GetVirtualChannels(28, &list, &count));
  ASSERT_EQ(3, count);
  EXPECT_EQ(4, list[0].major);
  EXPECT_EQ(3, list[2].minor);
  // The list belongs to the caller and goes back through BKNI_Free, not through free or delete.
  BKNI_Free(list);
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, XPM_GetVirtualChannels(50, &list, &count));
  // The pointer still held the released list before the call, so a failure has to reset it to
  // null, or a caller could release it twice.
  EXPECT_EQ(nullptr, list);
}

TEST_F(LineupTest, CallLogAndInjectedFailures) {
  // The line-up was loaded before this point. Clearing here lets the whole log be compared with
  // two exact lines.
  XPMSIM_ClearCalls();
  int quality = 0;
  ASSERT_EQ(0, XPM_GetSignalQuality(0, &quality));
  EXPECT_EQ(82, quality);
  XPMSIM_FailCall("XPM_GetSignalQuality", 9);
  quality = -1;
  EXPECT_EQ(9, XPM_GetSignalQuality(0, &quality));
  // A failed call leaves the output as it was, and its log line has no "->" part because there is
  // no value to show.
  EXPECT_EQ(-1, quality);
  EXPECT_EQ((std::vector<std::string>{"XPM_GetSignalQuality(0) = 0 -> 82", "XPM_GetSignalQuality(0) = 9"}), Calls());
}

TEST_F(LineupTest, ABrokenLineupFileKeepsTheOldState) {
  const char* path = "broken_lineup.txt";
  struct Case {
    const char* text;
    const char* told;
  } cases[] = {
      {"source 0 1 1 Tuner\nchannel ant 36 2-1 dvb 80 - 0 X\n",
       "broken_lineup.txt:2: channel type must be atsc, ntsc or qam"},
      // Cut in a name, the last line would read as a shorter name.
      {"source 0 1 1 Tuner\nchannel ant 36 2-1 atsc 80 - 0 WCB",
       "broken_lineup.txt:2: the line is cut: the file ends in the middle of it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(path) << c.text;
    char error[256] = "";
    EXPECT_NE(0, XPMSIM_LoadLineup(path, error, sizeof error));
    EXPECT_STREQ(c.told, error);
    int count = 0;
    ASSERT_EQ(0, XPM_GetNumSources(&count));
    // The broken text names a single source. Still counting 11 shows that nothing of it was
    // applied before the error was found.
    EXPECT_EQ(11, count);
  }
  std::remove(path);
}

// The report thread runs on the manual clock here: it must sleep until a
// report is due and never wake on a period.
class ReportThreadTest : public XpmTest::LineupTest {
 protected:
  void SetUp() override {
    LineupTest::SetUp();
    platform::clock::set_manual(true);
    // Replaces the base fixture's sink, which appends without a lock. Here the report thread calls
    // the sink while the test's thread waits, so the list changes under the mutex and the waiter
    // is then woken.
    XPMSIM_SetReportSink(
        [](void* context, uint32_t kind, const void*, uint32_t) {
          if (kind == XPM_REPORT_RATING_REGION_UPDATED) return;
          auto* self = static_cast<ReportThreadTest*>(context);
          std::lock_guard<std::mutex> guard(self->mutex);
          self->got.push_back({kind, {}, {}, std::this_thread::get_id()});
          self->arrived.notify_all();
        },
        this);
  }
  void TearDown() override {
    // The base class stops the thread and removes the sink first. The thread must be gone before
    // the mutex, the condition and the list it uses are destroyed with the fixture.
    LineupTest::TearDown();
    platform::clock::set_manual(false);
  }
  bool WaitForReports(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers reports that came before the wait began. The time limit is real
    // time and does not depend on the manual clock.
    return arrived.wait_for(lock, std::chrono::milliseconds(TestSupport::kPatienceMs), [&] { return got.size() >= count; });
  }
  // The thread has looked at its timeline and gone back to sleep.
  static bool Settled(int timed) {
    for (int i = 0; i < 10000; ++i) {
      // The number stands both for threads in a timed wait and for pending reports: 0 means asleep
      // with no deadline, 1 asleep until a single report is due.
      if (platform::clock::timed_waiters() == timed && XPMSIM_PendingReports() == timed) {
        int passes = XPMSIM_ThreadPasses();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Zero timed waiters is also true of a thread still at work, so the pass count must hold
        // still across a millisecond before the thread counts as asleep.
        if (passes == XPMSIM_ThreadPasses()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<XpmTest::Delivered> got;
};

TEST_F(ReportThreadTest, SleepsUntilTheNextReportIsDueAndNotOnAPeriod) {
  ASSERT_EQ(0, XPMSIM_StartThread());
  ASSERT_TRUE(Settled(0)) << "nothing is due: no timed wait";

  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  ASSERT_TRUE(Settled(1)) << "asleep until the acquisition is due";
  // Taken while the thread sleeps, so the difference below covers the advance alone.
  int before = XPMSIM_ThreadPasses();
  TVCTL_AdvanceClock(300);
  ASSERT_TRUE(WaitForReports(1));
  EXPECT_EQ(XPM_REPORT_CHANNEL_ACQUIRED, got[0].kind);
  EXPECT_NE(std::this_thread::get_id(), got[0].thread);
  ASSERT_TRUE(Settled(0));
  EXPECT_LE(XPMSIM_ThreadPasses() - before, 2) << "the due time and the report it made";

  // An hour of idle costs no pass, and a tune after it is timed from the
  // present, not from the thread's last pass.
  int idle = XPMSIM_ThreadPasses();
  TVCTL_AdvanceClock(3600 * 1000);
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 1));
  ASSERT_TRUE(Settled(1));
  // The one extra pass is the tune waking the thread to set its new deadline. A thread waking on a
  // period would have added passes during the hour.
  EXPECT_EQ(idle + 1, XPMSIM_ThreadPasses());
  EXPECT_EQ(1u, got.size());
  TVCTL_AdvanceClock(300);
  ASSERT_TRUE(WaitForReports(2));
  EXPECT_EQ(XPM_REPORT_CHANNEL_ACQUIRED, got[1].kind);
}

// The line-up's time outlives a set started anew in the same process and may
// stand ahead of the clock (it is moved on by hand too): a thread started
// then still delivers each report when the clock has moved as far as the
// report's delay, not once the clock has caught up with the line-up.
TEST_F(ReportThreadTest, ALineupAheadOfTheClockStillReportsOnTime) {
  uint64_t clock_ms = platform::clock::now_us() / 1000u;
  // Each step is 2^30 ms, about 12 days, so few are needed. The loop ends once the pumped time
  // reaches the clock's reading plus an hour, and it runs at least once even with the clock at
  // zero.
  for (uint64_t ahead = 0; ahead < clock_ms + 3600u * 1000u; ahead += 1u << 30) XPMSIM_Pump(1u << 30);
  ASSERT_EQ(0, XPMSIM_StartThread());
  ASSERT_TRUE(Settled(0));
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  ASSERT_TRUE(Settled(1));
  TVCTL_AdvanceClock(300);
  ASSERT_TRUE(WaitForReports(1)) << "the acquisition 300 ms on";
  EXPECT_EQ(XPM_REPORT_CHANNEL_ACQUIRED, got[0].kind);
}

// A clock moved on by hand and given back carries on from the hand's
// reading: deadlines that a thread took on the moved clock stay ahead of it
// and still fall due, and nothing the set timed runs backwards.
TEST_F(ReportThreadTest, TheClockGivenBackNeverRunsBackwards) {
  ASSERT_EQ(0, XPMSIM_StartThread());
  TVCTL_AdvanceClock(31u * 60u * 1000u);
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  ASSERT_TRUE(Settled(1));
  uint64_t moved = platform::clock::now_us();
  platform::clock::set_manual(false);
  EXPECT_GE(platform::clock::now_us(), moved);
  // Nobody advances the clock here: the deadline was set on the moved clock and falls due as real
  // time passes.
  ASSERT_TRUE(WaitForReports(1)) << "the acquisition on the host's clock";
  EXPECT_EQ(XPM_REPORT_CHANNEL_ACQUIRED, got[0].kind);
  platform::clock::set_manual(true);
  EXPECT_GE(platform::clock::now_us(), moved) << "and so does the hand taking it again";
}

}  // namespace
