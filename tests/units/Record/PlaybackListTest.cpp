// The recording playback list: its rows from the disk, the delayed preview,
// trick play, deletion and renaming, and leaving it.
#include <fstream>

#include "playback_fixture.h"
#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/KeyPad.h"

// Drives the list of recordings on a disk with simulated keys and time, then checks the screen,
// the recorder, the disk and the recordings database. A test opens the list with OpenList, presses
// keys, and uses Run or Cycle to let timers and queued work happen before it looks at the result.
// The focused row is also the one that is previewed, deleted or renamed. Where a test must show
// that nothing was called, it clears the call log right before the step in question, so that
// opening the list does not count.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace RecordPlaybackTests {
namespace {

using PlaybackList = PlaybackTest;

TEST_F(PlaybackList, ListsTheDiskNewestFirstAndPreviewsWhereTheFocusRests) {
  // With false the list comes back before its preview has started; the tests that use the default
  // find a playback running at once.
  Record::RecordPlaybackDialog* dialog = OpenList(false);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Rows(dialog->List), (std::vector<std::string>{"Morning Cartoons", "Late Movie", "Evening News",
                                                          "Holiday Concert"}));
  EXPECT_EQ("File Name: morning_cartoons.trp", A(dialog->FileNameView.String));
  EXPECT_EQ("File Size: 1,757KB", A(dialog->FileSizeView.String)) << "30 minutes of the show";
  EXPECT_EQ("1/4", A(dialog->PositionText.String));
  EXPECT_EQ("Sort: Time DESC", A(dialog->SortText.String));
  // The delay lies between the two checks: nothing has played after 400, and the preview has
  // started after 400 + 110 = 510.
  Run(400);
  EXPECT_EQ("", LastPlay()) << "no preview before the delay";
  Run(110);
  EXPECT_EQ(PlayCall(4, 0), LastPlay());
  EXPECT_EQ(1, XPMSIM_GetRecorder().playing);

  // Quick moves start nothing; the row where the focus rests plays.
  for (int i = 0; i < 3; ++i) {
    // Each move restarts the delay, so three moves 100 apart never reach it, although 300 have
    // passed in total. The focus ends on row 4, whose recording has id 1; the ids here run against
    // the order of the rows.
    Key(Core::Down);
    Run(100);
  }
  EXPECT_EQ(PlayCall(4, 0), LastPlay());
  Run(500);
  EXPECT_EQ(PlayCall(1, 0), LastPlay());
  EXPECT_EQ("4/4", A(dialog->PositionText.String));
  // Back to the row that plays within the delay: its playback goes on.
  XPMSIM_ClearCalls();
  Key(Core::Up);
  Key(Core::Down);
  Run(600);
  // The log was cleared before the two moves, so an empty string means that no new play call was
  // made.
  EXPECT_EQ("", LastPlay());
}

TEST_F(PlaybackList, AnEmptyDiskSaysSoAndSwallowsTheKeys) {
  // The database is not empty, but its one recording lies on usbb while the list shows usba. The
  // rows are therefore chosen by the path of the disk.
  UseRecords("recorded 1 /mnt/removable/usbb/elsewhere.trp 0 ant 2-1 2011-12-24T20:00 60 0 0 WCBS-HD | A | B.\n");
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  EXPECT_FALSE(dialog->List.Visible);
  ASSERT_NE(nullptr, dialog->WarningMessage.get());
  EXPECT_EQ("No applicable media files", A(dialog->WarningMessage->MessageInfo));
  Run(2100);
  EXPECT_EQ(nullptr, dialog->WarningMessage.get()) << "the warning goes after two seconds";
  EXPECT_EQ("", LastPlay());
}

TEST_F(PlaybackList, FastForwardStepsThroughItsRatesAndWraps) {
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  // Nine presses go once round: eight rates from x2 to x256, then normal speed, where the rate
  // text is hidden (null here). The tenth press shows that the round starts again at x2.
  const char* shown[] = {"x2", "x4", "x8", "x16", "x32", "x64", "x128", "x256", nullptr, "x2"};
  for (const char* text : shown) {
    SCOPED_TRACE(text ? text : "x1");
    Key(Core::FastForward);
    EXPECT_EQ(text != nullptr, dialog->RateText.Visible);
    if (text) {
      EXPECT_EQ(text, A(dialog->RateText.String));
    }
    SkinBin::RecordPlaybackStatus* status = device->GetRecordPlaybackStatus();
    EXPECT_EQ(dialog->PlayRate, status->PlayRate) << "the set winds at the rate shown";
  }
  // Winding forward stands at x2 here. Rewind does not go on to x4 but begins its own round at x2.
  Key(Core::Rewind);
  EXPECT_EQ("x2", A(dialog->RateText.String)) << "the other direction starts again";
  EXPECT_EQ(Record::XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD, device->GetRecordPlaybackStatus()->PlayState);
  Key(Core::Pause);
  EXPECT_EQ(Record::XPM_RECORD_PLAYBACK_STATE_PAUSE, dialog->PlayState);
  EXPECT_FALSE(dialog->RateText.Visible);
  Key(Core::Stop);
  EXPECT_EQ(0, XPMSIM_GetRecorder().playing);
  EXPECT_EQ("00:00:00", A(dialog->ElapsedText.String));
}

TEST_F(PlaybackList, DeletingRemovesTheFilesAndTheRow) {
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  Focus(dialog, 2);
  // The index file has the recording's name with the ending .nav. It is made here so that the
  // deletion has both files to remove; the temporary stream closes it before the key is pressed.
  std::ofstream(HostFile("/mnt/removable/usba/late_movie.nav")) << "index";
  // Red only asks the question. The files go after the answer and the cycle that handles it.
  Key(Core::Red);
  AnswerYes();
  Cycle();
  EXPECT_EQ(Rows(dialog->List), (std::vector<std::string>{"Morning Cartoons", "Evening News", "Holiday Concert"}));
  EXPECT_FALSE(std::filesystem::exists(HostFile("/mnt/removable/usba/late_movie.trp")));
  EXPECT_FALSE(std::filesystem::exists(HostFile("/mnt/removable/usba/late_movie.nav")));
  // A neighbouring recording keeps its file, so the deletion goes by name and does not clear the
  // folder.
  EXPECT_TRUE(std::filesystem::exists(HostFile("/mnt/removable/usba/evening_news.trp")));
}

// The file name comes from the disk's database: one that leaves the disk's
// folder deletes nothing at all.
TEST_F(PlaybackList, DeletingRefusesANameThatLeavesTheDisk) {
  std::ofstream(HostFile("/mnt/removable/victim.trp")) << "keep";
  std::ofstream(HostFile("/mnt/removable/victim.nav")) << "keep";
  // Seen from /mnt/removable/usba, the first three reach /mnt/removable/victim.trp: by one step
  // up, by a detour through a subfolder, and by an absolute path. The last names the parent folder
  // itself.
  const char* names[] = {"../victim.trp", "sub/../../victim.trp", "/mnt/removable/victim.trp", ".."};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Record::RecordPlaybackDialog* dialog = OpenList();
    ASSERT_NE(nullptr, dialog);
    ListForm::RecordPlaybackListItem* item = dialog->List.FocusedItem();
    ASSERT_NE(nullptr, item);
    // Changing the focused item stands in for a database row with such a name. The message below
    // is then sent straight to the dialog, without the Red key and its question.
    item->FilePath = S(name);
    XPMSIM_ClearCalls();
    DBSIM_ClearCalls();
    dialog->HandleMessage([] {
      auto* message = Ew::New<Structures::Message>();
      message->Id = Constants::MSG_DELETE_ITEM;
      message->Parameter = NonMenuSystem::DeleteItemRecordedShow;
      return message;
    }());
    Cycle();
    EXPECT_TRUE(std::filesystem::exists(HostFile("/mnt/removable/victim.trp")));
    EXPECT_TRUE(std::filesystem::exists(HostFile("/mnt/removable/victim.nav")));
    // Both halves must be skipped together: if the files stayed and the row went, the recording
    // would vanish from the list but still fill the disk.
    EXPECT_EQ(std::vector<std::string>{}, Calls("XPM_Delete_File"));
    EXPECT_EQ(0, DBSIM_CallCount("XPM_Delete_Recorded_Show_with_Path")) << "the row stays too";
    EXPECT_EQ(4u, Rows(dialog->List).size());
    Key(Core::Exit);
  }
}

TEST_F(PlaybackList, ATypedTitleReachesTheDatabaseAsData) {
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  Key(Core::Green);
  Cycle();
  auto* keypad = Open<NonMenuSystem::KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(nullptr, keypad);
  EXPECT_EQ("Morning Cartoons", A(keypad->EditField.TextString));
  // The keypad is closed without typing. The rename helper sends the message with the typed text
  // itself, so the test can use a title of its choice.
  keypad->Close();
  auto rename = [&](const char* title) {
    auto* typed = Ew::New<Structures::RefString>();
    typed->Value = S(title);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_LABEL_CHANGE;
    message->Object = typed;
    dialog->HandleMessage(message);
    Cycle();
  };
  // The quote would end a string literal if the title were pasted into the SQL text. It must come
  // back character for character, and the other rows must still be there.
  const char* title = "Toons'); DELETE FROM shows; --";
  rename(title);
  XPM_RecordedShow show{};
  // Id 4 is Morning Cartoons, the first row, which has the focus when the list opens.
  ASSERT_EQ(0, XPM_Get_Recorded_Show_with_Path("/mnt/removable/usba", 4, &show));
  EXPECT_STREQ(title, show.title);
  EXPECT_EQ(title, A(dialog->List.FocusedItem()->Text));
  int32_t count = 0, ids[8] = {};
  ASSERT_EQ(0, XPM_Get_All_Recorded_Show_Counts_with_Path("/mnt/removable/usba", 0, &count, ids, 8));
  EXPECT_EQ(4, count) << "nothing else changed";
  XPMSIM_ClearCalls();
  // The row already has this title, so the dialog has nothing to write.
  rename(title);
  EXPECT_EQ(std::vector<std::string>{}, Calls("XPM_Record_Playback_Update_TitleName")) << "the same title calls nothing";
}

TEST_F(PlaybackList, LeavingStopsThePlaybackAndGivesTheSourceBack) {
  // Read before the list opens, because opening it switches the set to the external source that
  // playback uses.
  int32_t watched = device->GetCurrentSource(0);
  struct Case {
    const char* name;
    uint16_t key;
  };
  const Case cases[] = {{"exit", Core::Exit}, {"yellow", Core::Yellow}, {"back", Core::Return}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(nullptr, OpenList());
    EXPECT_EQ(SkinBin::Wrapper::GetExtSourceId(), device->GetCurrentSource(0));
    ASSERT_EQ(1, XPMSIM_GetRecorder().playing);
    Key(c.key);
    Cycle();
    EXPECT_EQ(nullptr, List());
    EXPECT_EQ(0, XPMSIM_GetRecorder().playing);
    EXPECT_EQ(watched, device->GetCurrentSource(0));
  }
}

TEST_F(PlaybackList, TheListEmptyingStopsThePreview) {
  // With a single recording, deleting it empties the list while its preview is still running.
  UseRecords("recorded 7 /mnt/removable/usba/only.trp 0 ant 2-1 2011-12-24T20:00 1 0 0 WCBS-HD | Only | One.\n");
  ASSERT_EQ(1, XPMSIM_FillDisk("usba"));
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  ASSERT_EQ(1, XPMSIM_GetRecorder().playing);
  Key(Core::Red);
  AnswerYes();
  Cycle();
  EXPECT_FALSE(dialog->List.Visible);
  EXPECT_EQ(0, XPMSIM_GetRecorder().playing);
  // The flag must fall together with the playback, or the list would still count a preview that
  // has ended.
  EXPECT_FALSE(dialog->List.IsPreviewStarted);
}

TEST_F(PlaybackList, PullingTheDiskOutClosesWithTheDeviceRemovedMessage) {
  ASSERT_NE(nullptr, OpenList());
  // No key is pressed: the change of the disk's status alone has to close the list and bring up
  // the message.
  Status(0, true);
  EXPECT_EQ(nullptr, List());
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeDeviceRemoved, MessageShown());
}

}  // namespace
}  // namespace RecordPlaybackTests
