// How the upcoming recordings, the recording history and their panels look,
// and that their texts fit in English, French and Spanish.
#include "lists_fixture.h"

#include "tests/support/text_fit.h"

namespace RecordListTests {
namespace {

// Compares the upcoming recordings, their panels and the recording history with reference
// pictures, and looks for texts that do not fit in languages 0, 1 and 2. Timers are made before a
// list is opened, so that it has rows to show. The panels build on each other: Info opens the
// information panel, and Blue is pressed while that one is open. Each picture needs an update of
// the root first, or the canvas would still hold the previous screen.
class RecordLook : public RecordListTest {
 protected:
  std::vector<std::string> Misfits(Core::Group* screen) { return TestSupport::TextsThatDoNotFit(screen); }
};

TEST_F(RecordLook, TheUpcomingRecordingsAndTheirPanels) {
  MakeTimer(3, 5, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  Key(Core::Down);
  Cycle();
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "upcoming_recordings"));
  Key(Core::Info);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "upcoming_information_panel"));
  Key(Core::Blue);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "upcoming_last_three"));
}

TEST_F(RecordLook, TheRecordingHistory) {
  ASSERT_NE(nullptr, OpenHistory());
  // Fixes the level that the volume display shows in the picture.
  device->OnSetVolume(24);
  Key(Core::VolumeUp);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "recording_history"));
}

TEST_F(RecordLook, TextsFitInEachLanguage) {
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    // The language is switched before the dialogs are opened, so they are built with its texts.
    EwSetLanguage(language);
    Record::ScheduledRecordDialog* dialog = OpenUpcoming();
    ASSERT_NE(nullptr, dialog);
    for (int i = 0; i < 3; ++i) Key(Core::Down);
    EXPECT_EQ(Misfits(dialog), std::vector<std::string>{});
    Key(Core::Info);
    ASSERT_NE(nullptr, dialog->InfoPanel.get());
    EXPECT_EQ(Misfits(dialog->InfoPanel), std::vector<std::string>{});
    Key(Core::Blue);
    ASSERT_NE(nullptr, dialog->HistoryPanel.get());
    EXPECT_EQ(Misfits(dialog->HistoryPanel), std::vector<std::string>{});
    // The mute display is added for a second look at the whole dialog, then taken away so that it
    // does not stay on for the history.
    Key(Core::Mute);
    EXPECT_EQ(Misfits(dialog), std::vector<std::string>{});
    Key(Core::Mute);
    Key(Core::Exit);
    Record::RecordedShowsDialog* history = OpenHistory();
    ASSERT_NE(nullptr, history);
    EXPECT_EQ(Misfits(history), std::vector<std::string>{});
    Key(Core::Exit);
  }
}

}  // namespace
}  // namespace RecordListTests
