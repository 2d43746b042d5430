// The settings and record pages in the running application, walked from the
// console: MENU, down the column to "Settings", into a page below it and
// back, then on to "Record" and its recording lists.
#include "menu_console_fixture.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// The page of the menus that has the focus, as "<title> / <focused row>";
// "column" while the main menu has it, "closed" without menus; a recording
// list over the menus by its name.
std::string FocusedPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_ScheduledRecordDialog)) return "upcoming recordings";
  if (widgets->FindForm(WinIDs::WIN_ID_RecordedShowsDialog)) return "recording history";
  return shell_test::FocusedMenuPage();
}

class MenuTreeConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(FocusedPage, expected); }
};

TEST_F(MenuTreeConsoleTest, MenuReachesTheSettingsAndRecordPages) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\nd\nd\nd\nok\n");
  EXPECT_TRUE(Shows("Settings / Input Labels"));
  type_when_still("d\nd\nok\n");
  EXPECT_TRUE(Shows("Settings - Closed Caption / Caption Rendering"));
  type("return\n");
  EXPECT_TRUE(Shows("Settings / Closed Captions"));
  type_when_still("l\nd\nd\nd\nok\n");
  EXPECT_TRUE(Shows("Record / Program Guide"));
  type_when_still("d\nd\nok\n");
  EXPECT_TRUE(Shows("upcoming recordings"));
  type("return\n");
  EXPECT_TRUE(Shows("Record / Upcoming Recordings"));
  type_when_still("d\nok\n");
  EXPECT_TRUE(Shows("recording history"));
  type("return\n");
  EXPECT_TRUE(Shows("Record / Recording History"));
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));
  stop();
}

// OK pressed right after an arrow, while the rows still move, is not lost:
// it acts on the row the move brings the focus to. The set's clock stands
// still between the keys, so the move cannot end before OK comes.
TEST_F(MenuTreeConsoleTest, OkDuringAMoveActsOnTheRowThatGetsTheFocus) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\nd\nd\nd\nok\n");
  ASSERT_TRUE(Shows("Settings / Input Labels"));
  use_set_clock();
  type("d\n");
  advance(600, 50);
  ASSERT_TRUE(Shows("Settings / Scale Window"));
  type("d\nok\n");
  EXPECT_EQ(ask_gui(FocusedPage), "Settings / -") << "the rows are still moving";
  advance(600, 50);
  EXPECT_TRUE(Shows("Settings - Closed Caption / Caption Rendering"));
  type("exit\n");
  advance(600, 50);
  EXPECT_TRUE(Shows("closed"));
  use_host_clock();
  stop();
}

}  // namespace
