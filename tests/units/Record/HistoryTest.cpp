// The recording history: its rows, the information pane and deletion.
#include "lists_fixture.h"

#include "units/Constants/Messages.h"

namespace RecordListTests {
namespace {

using HistoryList = RecordListTest;

// Opens the history on simulated recordings and checks that the information pane follows the
// focused row. Deleting runs from the Red key over a confirmation to the middleware, after which
// the list loads again. When nothing is left, a placeholder row takes the list's place and the
// pane is hidden.
TEST_F(HistoryList, ShowsEveryRecordingWithTheFirstInThePane) {
  Record::RecordedShowsDialog* dialog = OpenHistory();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"Holiday Concert", "Evening News", "Late Movie",
                                                            "Morning Cartoons"}));
  EXPECT_EQ("Holiday Concert", A(dialog->InfoForm.TitleText.String));
  EXPECT_EQ("08:00PM - 09:00PM", A(dialog->InfoForm.TimeText.String));
  EXPECT_TRUE(dialog->InfoForm.DescriptionView.Visible);
  auto* row = dialog->List.FocusedShow();
  ASSERT_NE(nullptr, row);
  EXPECT_EQ("Dec 24", A(row->DateText.String));
  EXPECT_EQ("01:00", A(row->DurationText.String));
  EXPECT_EQ("2-1", A(row->ChannelText.String));
  Key(Core::Down);
  Key(Core::Down);
  // Two steps down from the first row reach the third, and the pane must have changed with the
  // focus.
  EXPECT_EQ("Late Movie", A(dialog->InfoForm.TitleText.String));
  EXPECT_TRUE(dialog->InfoForm.CaptionIcon.Visible);
  Key(Core::Ok);
  EXPECT_EQ(dialog, History()) << "OK neither plays nor opens anything";
}

TEST_F(HistoryList, RedAndYesDeleteTheRecordingAndReload) {
  Record::RecordedShowsDialog* dialog = OpenHistory();
  ASSERT_NE(nullptr, dialog);
  Key(Core::Down);
  Key(Core::Red);
  ASSERT_NE(nullptr, Confirmation());
  EXPECT_EQ(NonMenuSystem::ConfirmTypeDeleteRecordedShow, Confirmation()->ConfirmType);
  AnswerYes();
  // The cycle gives the list time to reload after Yes; the titles are read only after it.
  Cycle();
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"Holiday Concert", "Late Movie", "Morning Cartoons"}));
  // Evening News, the second row, is recording 2. A result other than 0 means that it can no
  // longer be found.
  XPM_RecordedShow show{};
  EXPECT_NE(0, XPM_Get_Recorded_Show(2, &show)) << "the middleware deleted it";
}

TEST_F(HistoryList, DeletingTheOnlyRecordingHidesThePane) {
  UseRecords("recorded 9 /mnt/removable/usba/RECORD 0 ant 2-1 2011-12-24T20:00 60 0 0 WCBS-HD | Only | One.\n");
  Record::RecordedShowsDialog* dialog = OpenHistory();
  ASSERT_NE(nullptr, dialog);
  Key(Core::Red);
  AnswerYes();
  Cycle();
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"No Information Available"}));
  EXPECT_FALSE(dialog->InfoForm.TitleText.Visible);
  EXPECT_FALSE(dialog->InfoForm.DescriptionView.Visible);
  // The placeholder is a row in the list but not a recording, so Red must ask nothing here.
  Key(Core::Red);
  EXPECT_EQ(nullptr, Confirmation());
}

TEST_F(HistoryList, WindKeysPageTheDescriptionNotTheList) {
  Record::RecordedShowsDialog* dialog = OpenHistory();
  ASSERT_NE(nullptr, dialog);
  // Sixteen short lines make the description taller than its view. With a text that fits, the
  // scroll position could not move and the check below would fail.
  dialog->InfoForm.OnSetDescriptionText(S("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16"));
  Cycle();
  int32_t before = dialog->InfoForm.DescriptionView.ScrollPos.Y;
  Key(Core::FastForward);
  EXPECT_NE(before, dialog->InfoForm.DescriptionView.ScrollPos.Y);
  EXPECT_EQ("Holiday Concert", A(dialog->List.FocusedShow()->Text));
}

}  // namespace
}  // namespace RecordListTests
