// The upcoming recordings in the running application, driven from the
// console as at `make run`: GREEN on television opens them, RED asks to
// delete the focused schedule, INFO and BLUE open their panels, and GREEN
// closes them again.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "units/MainAppServices/AutoObjects.h"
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

}  // namespace
