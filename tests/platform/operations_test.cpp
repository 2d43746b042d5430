// The simulated set's audio tracks and caption services per channel, its
// schedule rows and their conflicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "platform_fixture.h"

namespace {

// The lineup, settings, status and schedule sit behind free functions rather than in the fixture,
// so both ends of a test put them back. The base SetUp has to come first, because it makes the
// root directory that Load writes into.
class OperationsTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    DBSIM_ResetSchedule();
  }
  void TearDown() override {
    char error[256];
    XPMSIM_LoadLineup(nullptr, error, sizeof error);
    DBSIM_ResetSchedule();
    SimulatedSet::TearDown();
  }
  // Writes a lineup of three antenna channels plus `extra` and returns the loader's status, 0 when
  // it was taken; the loader's message goes to `why`. `extra` lands after the channel lines, so a
  // tracks line can name them, and before the start line, so it must end in its own newline or it
  // would run into "start channel".
  int Load(const std::string& extra, std::string* why = nullptr) {
    std::string path = root_ + "/lineup.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the loader opens it.
    std::ofstream(path) << "source 0 1 1 Tuner\n"
                           "channel ant 7 7-1 atsc 90 - 0 ONE\n"
                           "channel ant 8 8-1 atsc 90 - 0 TWO\n"
                           "channel ant 9 9-1 atsc 90 air - AIR\n"
                        << extra << "start channel 7-1\n";
    char error[256] = "";
    int status = XPMSIM_LoadLineup(path.c_str(), error, sizeof error);
    if (why) *why = error;
    return status;
  }
  // Asks for the count, then for each service by index from 0. The count starts at 0, so a call
  // that leaves it alone gives an empty list.
  static std::vector<std::string> Languages() {
    int count = 0;
    std::vector<std::string> out;
    XPM_GetNumAudioServices(XPM_WINDOW(0), &count);
    for (int i = 0; i < count; ++i) {
      XPM_AudioServiceInfo info{};
      XPM_GetAudioServiceInfo(XPM_WINDOW(0), i, &info);
      out.push_back(info.language);
    }
    return out;
  }
};

TEST_F(OperationsTest, TracksLinesNeedAKnownChannelAndWellFormedLists) {
  // Each line breaks one rule: a channel not in the lineup, a language longer than three letters,
  // an unknown caption prefix, caption number 0, a channel on "sat" instead of "ant", and a
  // missing caption list.
  const char* bad[] = {"tracks ant 5-1 eng cc1\n", "tracks ant 7-1 english cc1\n", "tracks ant 7-1 eng cx1\n",
                       "tracks ant 7-1 eng cc0\n", "tracks sat 7-1 eng cc1\n",      "tracks ant 7-1 eng\n"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    std::string why;
    EXPECT_NE(0, Load(line, &why));
    // The message has to name the tracks line, or a lineup refused for some other reason would
    // pass as well.
    EXPECT_NE(std::string::npos, why.find("tracks"));
  }
  EXPECT_EQ(0, Load("tracks ant 9-1 spa - \n")) << "a channel a scan would find";
}

TEST_F(OperationsTest, AudioTracksFollowTheTunedChannel) {
  ASSERT_EQ(0, Load("tracks ant 7-1 eng,spa,fre cc1,cs2\ntracks ant 8-1 kor -\n"));
  EXPECT_EQ((std::vector<std::string>{"eng", "spa", "fre"}), Languages());
  ASSERT_EQ(0, XPM_SetAudioService(XPM_WINDOW(0), 2));
  // Reading the list must not put the track back to the first: index 2 (fre) is still current
  // below.
  EXPECT_EQ((std::vector<std::string>{"eng", "spa", "fre"}), Languages()) << "no resync on the same channel";
  int current = -1;
  XPM_GetCurrentAudioService(XPM_WINDOW(0), &current);
  EXPECT_EQ(2, current);
  ASSERT_EQ(0, XPM_SetChannel(0, 8, 1));
  EXPECT_EQ(std::vector<std::string>{"kor"}, Languages());
  XPM_GetCurrentAudioService(XPM_WINDOW(0), &current);
  EXPECT_EQ(0, current) << "a new channel starts on its first track";
  // Channel 8-1 carries kor alone, so index 0 is the only valid one and 1 is just past the end.
  EXPECT_EQ(XPM_ERR_INVALID_ARGUMENT, XPM_SetAudioService(XPM_WINDOW(0), 1));
  // Services set behind the channel's back stay until it changes.
  XPMSIM_SetAudioServices(0, "ger,ita");
  EXPECT_EQ((std::vector<std::string>{"ger", "ita"}), Languages());
  // Tuning away and back replaces the list set by hand with the three tracks of the lineup.
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 1));
  EXPECT_EQ(3u, Languages().size());
}

TEST_F(OperationsTest, CaptionServicesAreThoseTheChannelCarries) {
  ASSERT_EQ(0, Load("tracks ant 7-1 eng cc1,cs2\n"));
  struct Case {
    int type, number, status;
  };
  // With cc1 and cs2 carried, type 0 goes with the cc numbers and type 1 with the cs numbers. The
  // swapped pairs 1/1 and 0/2 are refused, so a number has to match within its own type.
  const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {1, 1, XPM_ERR_INVALID_ARGUMENT}, {0, 2, XPM_ERR_INVALID_ARGUMENT},
                        {2, 1, XPM_ERR_INVALID_ARGUMENT}, {0, 0, XPM_ERR_INVALID_ARGUMENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.number);
    EXPECT_EQ(c.status, XPM_SetCaptionService(XPM_WINDOW(0), c.type, c.number));
  }
  int32_t type = -1, number = -1;
  // The second case was the last one accepted; the four refusals after it must leave 1/2 selected.
  ASSERT_EQ(0, XPM_GetCurrentCaptionService(XPM_WINDOW(0), &type, &number));
  EXPECT_EQ(1, type);
  EXPECT_EQ(2, number);
  ASSERT_EQ(0, XPM_SetChannel(0, 8, 1));
  EXPECT_EQ(0, XPM_SetCaptionService(XPM_WINDOW(0), 1, 40)) << "a channel without a list takes any service";
}

TEST_F(OperationsTest, ConflictsAreTheRecordingsBeyondTwoTuners) {
  // Builds a row from pairs of byte offset and value: 4 is the active flag, 12 the minute, 16 the
  // hour and 52 the length in seconds. The words at 20 and 28 are the same in each row, so rows
  // differ only in their times and flag.
  auto insert = [](int32_t id, int hour, int minute, int32_t seconds, bool enabled) {
    XPM_TimerRecord record{};
    int32_t words[][2] = {{4, enabled ? 1 : 0}, {12, minute}, {16, hour}, {20, 2}, {28, 112}, {52, seconds}};
    for (auto& w : words) std::memcpy(record.bytes + w[0], &w[1], 4);
    return DB_Insert_Scheduled_Data(id, record, 0, 0, "ST", "T", "D");
  };
  auto conflicts = [] {
    int32_t count = 0, ids[XPM_CONFLICT_TIMER_MAX] = {};
    EXPECT_EQ(0, XPM_GetConflictTimers(&count, ids));
    // The count is held to the array's size before it serves as the end of the range, so a larger
    // one cannot read past `ids`.
    return std::vector<int32_t>(ids, ids + std::min(count, XPM_CONFLICT_TIMER_MAX));
  };
  ASSERT_EQ(0, insert(1, 20, 0, 7200, true));
  ASSERT_EQ(0, insert(2, 20, 30, 3600, true));
  EXPECT_TRUE(conflicts().empty()) << "two tuners";
  // Row 1 runs 20:00 to 22:00, row 2 20:30 to 21:30 and this one 21:00 to 21:30, so three overlap
  // for half an hour. All three are then reported, not just the one added last.
  ASSERT_EQ(0, insert(3, 21, 0, 1800, true));
  ASSERT_EQ(0, insert(4, 21, 30, 600, true));  // as 2 and 3 end: beside 1 only
  ASSERT_EQ(0, insert(5, 19, 0, 3600, true));  // over before the others start
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), conflicts());
  // Without row 3 no moment has more than two recordings, so rows 1 and 2 leave the list too.
  ASSERT_EQ(0, DB_Update_Scheduled_Show_Active(3, 0));
  EXPECT_TRUE(conflicts().empty());
  ASSERT_EQ(0, insert(6, 20, 15, 60, false));
  EXPECT_TRUE(conflicts().empty()) << "an inactive row records nothing";

  EXPECT_EQ(DB_ERR_NOT_FOUND, DB_Update_Scheduled_Show_Duration(9, 60));
  EXPECT_EQ(DB_ERR_INVALID_ARGUMENT, DB_Update_Scheduled_Show_Title(1, std::string(200, 'x').c_str()));
  EXPECT_EQ(DB_ERR_INVALID_ARGUMENT, insert(32, 20, 0, 60, true));
  std::string longName(40, 'n');
  XPM_TimerRecord record{};
  EXPECT_EQ(DB_ERR_INVALID_ARGUMENT, DB_Insert_Scheduled_Data(7, record, 0, 0, longName.c_str(), "", ""));
}

}  // namespace
