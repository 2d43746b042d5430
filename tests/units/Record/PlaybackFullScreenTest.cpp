// Full-screen playback: the play options, the banner, skipping, repeating
// and leaving.
#include "playback_fixture.h"
#include "platform/paths.h"

namespace RecordPlaybackTests {
namespace {

using FullScreenPlayback = PlaybackTest;

// Starts recordings from the list and drives the full-screen player with keys and status events,
// then compares the last play call and the dialog that is left. A play call is written as the
// recording's ID and its start position in milliseconds. A recording that was stopped midway leads
// to the play options first, while the others play at once. Playing changes the stored positions,
// so loops that depend on them load the default recordings again in each round.
constexpr int32_t kRepeatOff = 0, kRepeatAll = 1, kRepeatOne = 2;

// The list shows Morning Cartoons (4), Late Movie (3, stopped at 30 min),
// Evening News (2) and Holiday Concert (1), newest first.
class Playing : public PlaybackTest {
 protected:
  // Rows count from 1 and run against the IDs: row 1 is recording 4 and row 4 is recording 1. Row
  // 2, Late Movie, gives null here, because the play options come up instead of the player.
  Record::RecordPlaybackFullScreenDialog* PlayRow(int32_t position) {
    Record::RecordPlaybackDialog* dialog = OpenList();
    if (!dialog) return nullptr;
    Focus(dialog, position);
    Key(Core::Ok);
    Cycle();
    return Player();
  }
};

TEST_F(Playing, ARecordingNeverPlayedStartsAtOnce) {
  Record::RecordPlaybackFullScreenDialog* player = PlayRow(1);
  ASSERT_NE(nullptr, player);
  EXPECT_EQ(nullptr, List());
  EXPECT_EQ(PlayCall(4, 0), LastPlay());
  ASSERT_NE(nullptr, player->Banner.get());
  EXPECT_FALSE(player->Banner->Visible) << "the banner waits for a key";
  EXPECT_EQ("File Name: morning_cartoons.trp", A(player->Banner->FileNameText.String));
}

// The choice acts by its button, in every language.
TEST_F(Playing, PlayOptionsResumeOrStartOver) {
  struct Case {
    XLangId language;
    int32_t downs;
    int32_t position;
  };
  // With no step down the choice is to resume, at 1800000 ms, which is the 30 minutes where Late
  // Movie was stopped. One step down starts over at 0.
  const Case cases[] = {{0, 0, 1800000}, {0, 1, 0}, {1, 0, 1800000}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.language) + ", downs " + std::to_string(c.downs));
    EwSetLanguage(c.language);
    DBSIM_LoadRecords(nullptr, nullptr, 0);
    // The device keeps the list it has loaded. Dropping it makes OpenList read the fresh records,
    // with Late Movie at 30 minutes again.
    device->RecordPlaybackList = nullptr;
    Record::RecordPlaybackDialog* dialog = OpenList();
    ASSERT_NE(nullptr, dialog);
    Focus(dialog, 2);
    Key(Core::Ok);
    Cycle();
    Record::PlayOptionsDialog* options = Options();
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(0, XPMSIM_GetRecorder().playing) << "the preview stopped for the question";
    for (int i = 0; i < c.downs; ++i) Key(Core::Down);
    Key(Core::Ok);
    Cycle();
    ASSERT_NE(nullptr, Player());
    EXPECT_EQ(PlayCall(3, c.position), LastPlay());
    Key(Core::Exit);
  }
}

TEST_F(Playing, BackAndStopRememberThePositionAndReturnToTheRow) {
  for (uint16_t key : {Core::Return, Core::Stop}) {
    SCOPED_TRACE(key);
    // The disk keeps the position the last round remembered: start again
    // from the default recordings.
    char host[4096];
    // Turns the set's path into the one on the host. The assertion must come before the removal,
    // since the buffer holds a usable path only on success.
    ASSERT_EQ(0, TV_MapSetPath("/mnt/removable/usba/.recordings.txt", host, sizeof host));
    std::filesystem::remove(host);
    DBSIM_LoadRecords(nullptr, nullptr, 0);
    ASSERT_NE(nullptr, PlayRow(3));
    // Lets 65 seconds of playback pass, which must come back as a LastPosition of 65000.
    XPMSIM_Pump(65000);
    Key(key);
    Cycle();
    Record::RecordPlaybackDialog* dialog = List();
    ASSERT_NE(nullptr, dialog) << "back in the list";
    ASSERT_NE(nullptr, dialog->List.FocusedItem());
    EXPECT_EQ("Evening News", A(dialog->List.FocusedItem()->Text));
    EXPECT_EQ(65000, dialog->List.FocusedItem()->LastPosition) << "the set remembered where it stopped";
    Key(Core::Exit);
  }
}

TEST_F(Playing, LeftAndRightStepThroughTheRecordingsAndTheBannerFollows) {
  struct Case {
    int32_t row;
    uint16_t key;
    int32_t plays;
    const char* file;
  };
  // The first two cases wrap: Right from the last row goes to recording 4 at the top, and Left
  // from the first row goes to recording 1 at the bottom. The third is a plain step from recording
  // 2 to 1.
  const Case cases[] = {{4, Core::Right, 4, "morning_cartoons.trp"}, {1, Core::Left, 1, "holiday_concert.trp"},
                        {3, Core::Right, 1, "holiday_concert.trp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Record::RecordPlaybackFullScreenDialog* player = PlayRow(c.row);
    ASSERT_NE(nullptr, player);
    Key(c.key);
    EXPECT_EQ(PlayCall(c.plays, 0), LastPlay());
    EXPECT_EQ(std::string("File Name: ") + c.file, A(player->Banner->FileNameText.String));
    Key(Core::Exit);
  }
}

TEST_F(Playing, TheEndFollowsTheRepeatSetting) {
  struct Case {
    const char* name;
    const char* records;  // null: the default four
    int32_t repeat;
    std::string plays;
    bool backInList;
  };
  const char* one = "recorded 7 /mnt/removable/usba/only.trp 0 ant 2-1 2011-12-24T20:00 1 0 0 WCBS-HD | Only | A.\n";
  // Playback starts with recording 4. Repeat one plays it again, and repeat all goes on to
  // recording 3, from 0 and without the play options although it was stopped at 30 minutes. With a
  // single recording the next one is that same recording, and without repeat there is no new play
  // call.
  const Case cases[] = {{"repeat one", nullptr, kRepeatOne, PlayCall(4, 0), false},
                        {"repeat all", nullptr, kRepeatAll, PlayCall(3, 0), false},
                        {"repeat all of one recording", one, kRepeatAll, PlayCall(7, 0), false},
                        {"no repeat", nullptr, kRepeatOff, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.records) {
      UseRecords(c.records);
    } else {
      DBSIM_LoadRecords(nullptr, nullptr, 0);
    }
    XPMSIM_FillDisk("usba");
    device->RecordPlaybackList = nullptr;
    device->OnSetPlayback_Repeat(c.repeat);
    ASSERT_NE(nullptr, PlayRow(1));
    // Forgets the play call that PlayRow caused. Otherwise the case without repeat would find that
    // call instead of an empty string.
    XPMSIM_ClearCalls();
    Status(Record::RECORD_PLAYBACK_STATUS_END);
    Cycle();
    EXPECT_EQ(c.plays, LastPlay());
    EXPECT_EQ(c.backInList, List() != nullptr);
    // The list and the player exclude each other: when the recording ends, one of them must be
    // there and the other not.
    EXPECT_EQ(!c.backInList, Player() != nullptr);
    Key(Core::Exit);
  }
  device->OnSetPlayback_Repeat(kRepeatOff);
}

TEST_F(Playing, PauseKeepsTheBannerUpAndInfoWaits) {
  Record::RecordPlaybackFullScreenDialog* player = PlayRow(1);
  ASSERT_NE(nullptr, player);
  Key(Core::Pause);
  EXPECT_TRUE(player->Banner->Visible);
  EXPECT_EQ(Record::XPM_RECORD_PLAYBACK_STATE_PAUSE, player->Banner->PlayState);
  // Longer than the 8100 ms that hide the banner further down, so a time-out running during the
  // pause would show here.
  Run(9000);
  EXPECT_TRUE(player->Banner->Visible) << "no time-out while paused";
  Key(Core::Info);
  EXPECT_TRUE(player->Banner->Visible) << "Info waits while paused";
  Key(Core::Play);
  // Play starts the banner's time-out again, and it has run out after 8.1 seconds.
  Run(8100);
  EXPECT_FALSE(player->Banner->Visible);
  Key(Core::Info);
  EXPECT_TRUE(player->Banner->Visible);
}

TEST_F(Playing, PullingTheDiskOutEndsThePlayer) {
  ASSERT_NE(nullptr, PlayRow(1));
  ASSERT_EQ(0, XPMSIM_UnplugDisk("usba"));
  EXPECT_EQ(0, XPMSIM_GetRecorder().playing) << "the set stopped playing";
  // The status event brings the news to the dialogs. After it neither the player nor the list may
  // be open, and the message about the removed device stands in their place.
  Status(0, true);
  EXPECT_EQ(nullptr, Player());
  EXPECT_EQ(nullptr, List());
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeDeviceRemoved, MessageShown());
  // Plugs the disk in again, so that the simulator is left as the test found it.
  EXPECT_EQ(0, XPMSIM_PlugDisk("usba"));
}

}  // namespace
}  // namespace RecordPlaybackTests
