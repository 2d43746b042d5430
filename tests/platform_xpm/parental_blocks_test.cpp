// The parental locks of the simulated set: a locked channel or input and a
// programme whose rating is blocked are refused with their reasons, lifting
// the locks lets the picture through at once and the locks coming back
// refuse it again; the programme on air carries the guide's rating; the
// downloadable region is announced once with the first digital programme.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/db_records.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_power.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "tests/support/set_root.h"

namespace {

// Has a one in each of seven hex digits, so it includes the single masks 0x10000 and 0x1000000
// that the rating cases below use.
constexpr int kWhole = 0x1111111;
constexpr uint8_t kRatingBlocking = 2;

struct Report {
  uint32_t kind;
  std::vector<int32_t> words;
};

class ParentalBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    XPMSIM_ResetRatingRegion();
    // Installed last, so that nothing the loading and the resets may report ends up in a test's
    // list.
    XPMSIM_SetReportSink(&Collect, this);
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and must be gone before the fixture is destroyed.
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_ResetRatingRegion();
    XPMSIM_ResetStatus();
  }
  static void Collect(void* context, uint32_t kind, const void* data, uint32_t length) {
    // The words are sized from the length, rounded down to whole words, and stay zero when no data
    // comes with the report. Copying the bytes avoids assuming that the data is aligned.
    Report report{kind, std::vector<int32_t>(length / 4)};
    if (data && length >= 4) std::memcpy(report.words.data(), data, report.words.size() * 4);
    static_cast<ParentalBlocksTest*>(context)->reports.push_back(std::move(report));
  }
  // What the set reports within a second, then forgets.
  std::vector<Report> Take() {
    // A second outlasts the delay of an acquisition. The swap leaves the list empty, so the next
    // call returns only what happened in between.
    XPMSIM_Pump(1000);
    std::vector<Report> taken;
    taken.swap(reports);
    return taken;
  }
  // The acquisition reason the set gives the main window now: 0 acquired.
  int Reason(const std::vector<Report>& taken) {
    // The first acquisition report decides. A channel refusal holds window, major, minor and
    // reason, a source refusal window, source and reason, hence the indexes 3 and 2. The -1 at the
    // end means that nothing was reported, which the tests read as an unchanged picture.
    for (const Report& r : taken) {
      if (r.kind == XPM_REPORT_CHANNEL_ACQUIRED || r.kind == XPM_REPORT_SOURCE_ACQUIRED) return 0;
      if (r.kind == XPM_REPORT_CHANNEL_NOT_ACQUIRED) return r.words.at(3);
      if (r.kind == XPM_REPORT_SOURCE_NOT_ACQUIRED) return r.words.at(2);
    }
    return -1;
  }
  std::vector<Report> reports;
};

TEST_F(ParentalBlocksTest, ALockedChannelIsRefusedUntilTheLocksLift) {
  // Channel 13-3 is locked in the default line-up. Lock state 1 lifts the locks for now, 2 makes
  // them hold and 0 turns them off, so the reason goes from 4 to 0 and back without another tune.
  ASSERT_EQ(0, XPM_SetChannel(0, 13, 3));
  EXPECT_EQ(Reason(Take()), 4);
  ASSERT_EQ(0, XPM_SetParentalLocksState(1));
  EXPECT_EQ(Reason(Take()), 0) << "lifting the locks lets the picture through without a tune";
  ASSERT_EQ(0, XPM_SetParentalLocksState(2));
  EXPECT_EQ(Reason(Take()), 4) << "the locks back refuse it again";
  ASSERT_EQ(0, XPM_SetParentalLocksState(0));
  EXPECT_EQ(Reason(Take()), 0) << "locks off";
  ASSERT_EQ(0, XPM_SetParentalLocksState(2));
  // Discards the refusal that state 2 brings back, so the next reason can only come from unlocking
  // the channel.
  Take();
  ASSERT_EQ(0, XPM_SetChannelLock(13, 3, 0));
  EXPECT_EQ(Reason(Take()), 0) << "unlocking the channel";
  ASSERT_EQ(0, XPM_SetChannelLock(13, 3, 1));
  EXPECT_EQ(Reason(Take()), 4);
}

TEST_F(ParentalBlocksTest, AProgrammeIsRefusedByItsRatingWhileRatingBlockingIsOn) {
  // 2-1 shows a TV-G programme at the set's start.
  ASSERT_EQ(0, XPM_SetChannel(0, 2, 1));
  Take();
  XPM_ChannelRatingInfo info{};
  ASSERT_EQ(0, XPM_GetCurrentChannelRatingInfo(0, &info));
  EXPECT_EQ(info.rating_word1, 0x20000000) << "the guide's programme on air";
  EXPECT_EQ(info.rating_word2, 0);

  // The programme on air has rating 2. Blocking rating 3 does not reach it, and blocking rating 2
  // has no effect either until the mask turns rating blocking on.
  ASSERT_EQ(0, XPM_SetUsAgeRating(3, kWhole, 1, 1));
  EXPECT_EQ(Reason(Take()), -1) << "a stricter rating blocked changes nothing";
  ASSERT_EQ(0, XPM_SetUsAgeRating(2, kWhole, 1, 1));
  EXPECT_EQ(Reason(Take()), -1) << "rating blocking is off";
  ASSERT_EQ(0, XPM_SetParentalLocksMask(kRatingBlocking));
  // Setting the mask is enough to judge the running programme again: the refusal comes with reason
  // 5 and without a tune.
  EXPECT_EQ(Reason(Take()), 5);
  ASSERT_EQ(0, XPM_SetUsAgeRating(2, kWhole, 0, 1));
  EXPECT_EQ(Reason(Take()), 0);
}

TEST_F(ParentalBlocksTest, EveryRatingFamilyOfTheProgrammeCounts) {
  ASSERT_EQ(0, XPM_SetParentalLocksMask(kRatingBlocking));
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 1));
  Take();
  struct Case {
    const char* what;
    int32_t word1, word2;
    // A plain function pointer, so the lambdas below cannot capture anything and each must name
    // its ratings itself.
    void (*block)();
    bool refused;
  };
  // The US ratings travel in the first word and the Canadian ones in the second. The first two
  // cases share 0x40000000 and the same block and differ in one bit, 1 << 12 against 1 << 20, so
  // only the first is refused.
  const Case cases[] = {
      {"TV-14 with its violence blocked", 0x40000000 | (1 << 12), 0, [] { XPM_SetUsAgeRating(4, 0x10000, 1, 1); },
       true},
      {"TV-14 without violence", 0x40000000 | (1 << 20), 0, [] { XPM_SetUsAgeRating(4, 0x10000, 1, 1); }, false},
      {"TV-Y7 FV with FV blocked", 0x210, 0, [] { XPM_SetUsChildRating(2, 0x1000000, 1, 1); }, true},
      {"an R movie with R blocked", 5, 0, [] { XPM_SetUsMovieRating(5, 1, 1); }, true},
      {"a PG movie with R blocked", 3, 0, [] { XPM_SetUsMovieRating(5, 1, 1); }, false},
      {"Canadian 14+ with level 5 blocked", 0, 6, [] { XPM_SetCanadaLevel(0, 5, 1, 1); }, true},
      {"Canadian French 13 ans+ with level 3 blocked", 0, 64, [] { XPM_SetCanadaLevel(1, 3, 1, 1); }, true},
      {"Canadian exempt", 0, 1,
       [] {
         // Blocks the six levels one after another, so the exempt programme passes even with the
         // strictest setting.
         for (int l = 1; l <= 6; ++l) XPM_SetCanadaLevel(0, l, 1, 1);
       },
       false},
      {"no rating with unrated content blocked", 0, 0, [] { XPM_SetUnratedContent(1); }, true},
      {"a programme rated None with None blocked", 0x10000000, 0, [] { XPM_SetUsAgeRating(1, kWhole, 1, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the blocks of the previous case, which would otherwise refuse later programmes too.
    // The mask has to be set after this reset, not before it.
    XPMSIM_ResetSettings();
    ASSERT_EQ(0, XPM_SetParentalLocksMask(kRatingBlocking));
    XPMSIM_SetChannelRating(c.word1, c.word2, nullptr, 0);
    // Drops the reports of the setup, such as the picture coming back after a refused case, so the
    // next reason comes from the block alone.
    Take();
    c.block();
    int reason = Reason(Take());
    // A programme that is not blocked gives -1 and not 0: its picture was already through, so
    // there is nothing new to report.
    EXPECT_EQ(reason, c.refused ? 5 : -1);
  }
}

TEST_F(ParentalBlocksTest, ALockedInputIsRefused) {
  ASSERT_EQ(0, XPM_SetSourceLock(17, 1));
  // The window is passed as a pointer-typed handle, so the main window is a null pointer and not a
  // missing argument.
  ASSERT_EQ(0, XPM_SetSource(reinterpret_cast<void*>(0), 17));
  // A locked input has a reason of its own, 0x17, apart from the 4 of a locked channel.
  EXPECT_EQ(Reason(Take()), 0x17);
  ASSERT_EQ(0, XPM_SetParentalLocksState(1));
  EXPECT_EQ(Reason(Take()), 0);
}

TEST_F(ParentalBlocksTest, StandbyEndsALiftOfTheLocksAndNothingElse) {
  // Standby writes the power-down status into the set's files.
  TestSupport::ScratchSetRoot root;
  ASSERT_TRUE(root.Make("tvset-standby"));
  root.Use();
  struct Case {
    int before, after;
  };
  // Lifted for the programme watched: locks hold again; off or holding:
  // as they were.
  for (Case c : {Case{1, 2}, Case{0, 0}, Case{2, 2}}) {
    // The tune is repeated in each round so that the expected reason does not depend on how the
    // round before ended.
    ASSERT_EQ(0, XPM_SetChannel(0, 13, 3));
    ASSERT_EQ(0, XPM_SetParentalLocksState(c.before));
    EXPECT_EQ(Reason(Take()), c.before == 2 ? 4 : 0) << c.before;
    ASSERT_EQ(0, XPM_StandbyMode(0, 0));
    int state = -1;
    ASSERT_EQ(0, XPM_GetParentalLocksState(&state));
    EXPECT_EQ(state, c.after) << c.before;
    std::vector<Report> taken = Take();
    if (c.before == 1) EXPECT_EQ(Reason(taken), 4) << "the channel on is refused again";
    else EXPECT_EQ(Reason(taken), -1) << c.before;
    // Wakes the set before the next round tunes again, and the reports this leaves are discarded
    // at the end of the round.
    XPMSIM_PowerOn();
    ASSERT_EQ(0, XPM_GetParentalLocksState(&state));
    EXPECT_EQ(state, c.after) << "the wake-up keeps it: " << c.before;
    Take();
  }
  root.Remove();
}

TEST_F(ParentalBlocksTest, TheRegionComesOnceWithTheFirstDigitalProgramme) {
  // Counts the announcements and checks the content of each on the way: a single word, 5.
  auto regions = [](const std::vector<Report>& taken) {
    int count = 0;
    for (const Report& r : taken)
      if (r.kind == XPM_REPORT_RATING_REGION_UPDATED) {
        EXPECT_EQ(r.words, (std::vector<int32_t>{5}));
        ++count;
      }
    return count;
  };
  ASSERT_EQ(0, XPM_SetChannel(0, 3, 0));
  EXPECT_EQ(regions(Take()), 0) << "an analog programme brings no table";
  // This channel is digital but locked, so its refused programme must neither announce the region
  // nor use up the one announcement that 2-1 then brings.
  ASSERT_EQ(0, XPM_SetChannel(0, 13, 3));
  EXPECT_EQ(regions(Take()), 0) << "nor a refused one";
  ASSERT_EQ(0, XPM_SetChannel(0, 2, 1));
  EXPECT_EQ(regions(Take()), 1);
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  EXPECT_EQ(regions(Take()), 0) << "once a run";

  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  XPMSIM_SetReportSink(&Collect, this);
  XPMSIM_SetRatingRegion(0, 0);
  ASSERT_EQ(0, XPM_SetChannel(0, 2, 1));
  EXPECT_EQ(regions(Take()), 0) << "a set without a table announces none";
}

}  // namespace
