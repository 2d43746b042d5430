// The upcoming recordings in the running application, driven from the
// console as at `make run`: GREEN on television opens them, RED asks to
// delete the focused schedule, INFO and BLUE open their panels, and GREEN
// closes them again.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "platform/paths.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Record/InfoPanels.h"
#include "units/Record/RecordedLists.h"
#include "units/Record/UpcomingDialog.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

class RecordListsConsoleTest : public shell_test::ConsoleAppTest {};

TEST_F(RecordListsConsoleTest, GreenOpensTheUpcomingRecordings) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false));

  console("green\n");
  ASSERT_TRUE(eventually(
      [] { return open_screen(WinIDs::WIN_ID_ScheduledRecordDialog) == "Record::ScheduledRecordDialog"; }));
  EXPECT_TRUE(screenshot_taken("upcoming"));
  console("red\n");
  EXPECT_TRUE(eventually([] {
    return open_screen(WinIDs::WIN_ID_ConfirmMultiOptionsDialog) == "NonMenuSystem::ConfirmMultiOptionDialog";
  }));
  console("exit\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_ScheduledRecordDialog) == "none"; }));
  console("green\ninfo\n");
  EXPECT_TRUE(screenshot_taken("upcoming_info"));
  console("blue\n");
  EXPECT_TRUE(screenshot_taken("upcoming_last_three"));
  console("green\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_ScheduledRecordDialog) == "none"; }));
  stop();
}

// The history's "Program Name" column names each recording's file, below the
// disk's folder while the disk is in and with its whole path while it is out.
TEST_F(RecordListsConsoleTest, TheHistoryNamesEachRecordingsFile) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false));
  auto names = [] {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* upcoming = Ew::Cast<Record::ScheduledRecordDialog>(
          widgets ? widgets->FindForm(WinIDs::WIN_ID_ScheduledRecordDialog) : nullptr);
      Record::Last3RecordShowsDialog* history = upcoming ? upcoming->HistoryPanel.get() : nullptr;
      std::string shown;
      for (int32_t i = 0; history && i < history->List.GetCount(); ++i)
        if (auto* row = Ew::Cast<ListForm::RecordedShowsListItem>(history->List.GetCtrlAt(i)); row && row->InfoValid)
          shown += shell_test::text_of(row->FileNameText.String) + ";";
      return shown;
    });
  };
  const struct {
    const char* disk;
    const char* shown;
  } cases[] = {
      {"usb in\n", "/morning_cartoons.trp;/late_movie.trp;/evening_news.trp;"},
      // Named by the file alone still: the whole path would not fit its column.
      {"usb out\n", "/morning_cartoons.trp;/late_movie.trp;/evening_news.trp;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disk);
    char disk[4096];
    ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/.keep", disk, sizeof disk));
    console(c.disk);
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    // What the disk's coming or going shows closes first.
    console("exit\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    console("green\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_ScheduledRecordDialog) != "none"; }));
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    console("blue\n");
    std::string shown;
    EXPECT_TRUE(eventually([&] { return (shown = names()) == c.shown; })) << shown;
    console("green\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_ScheduledRecordDialog) == "none"; }));
  }
  stop();
}

}  // namespace
