// The menus in the running application, driven from the console as a viewer
// at `make run` would: MENU on live television opens the main menu, the
// arrows, OK, Back and Exit walk it, a choice is changed through its pop-up,
// and the entry the menu was left on is the one it opens on after the
// application has restarted.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <future>

#include "menu_console_fixture.h"
#include "apps/console.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

// What the menus show, as one line asked on the GUI thread: the focused
// entry of the main menu, then the focused row of its page (with the value
// a choice row shows), then the focused choice of the page's pop-up;
// "closed" without a main menu.
std::string MenuState() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  if (!main) return "closed";
  std::string state = "entry " + std::to_string(main->CurrentItemIndex);
  auto caption = [](Core::View* view) {
    auto* button = Ew::Cast<Button::ButtonClass>(view);
    return button ? TestSupport::A(button->Text) : std::string("-");
  };
  if (MenuSystem::DornSubMenu* page = main->OpenSubMenu) {
    state += " / " + caption(page->Focus);
    if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get()); row && row->IsItemValue)
      state += "=" + TestSupport::A(row->ValueString);
    if (MenuSystem::DornOptionMenu* choices = page->OpenOptionMenu) state += " / " + caption(choices->Focus);
  }
  return state;
}

// Whether the menu subsystem of the application is up.
std::string menus_ready() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data)) return "yes";
  return "no";
}

class MenuConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  // The menus' state once the GUI has settled on it.
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(MenuState, expected); }
  // The set-up without its channel scan: the menus need no channels.
  static void finish_setup() { FinishSetup(); }
};

TEST_F(MenuConsoleTest, MenuArrowsOkBackAndExitWalkTheMenus) {
  start();
  ASSERT_TRUE(gui_up(1));
  finish_setup();

  type("menu\n");
  EXPECT_TRUE(Shows("entry 1 / Picture Settings"));
  EXPECT_TRUE(screenshot_taken("menu"));

  // Into the picture page, down to "View Mode" and its choices, which show
  // the row's value; OK moves into them and Down applies the next one.
  type_when_still("ok\nd\nd\nd\n");
  std::string before;
  ASSERT_TRUE(eventually([&] {
    before = ask_gui(MenuState);
    std::size_t bar = before.rfind(" / ");
    return before.rfind("entry 1 / View Mode=", 0) == 0 && bar > 20 &&
           before.substr(bar + 3) == before.substr(20, bar - 20);
  })) << before;
  type("ok\nd\n");
  std::string after;
  EXPECT_TRUE(eventually([&] {
    after = ask_gui(MenuState);
    std::size_t bar = after.rfind(" / ");
    return after != before && bar > 20 && after.substr(bar + 3) == after.substr(20, bar - 20);
  })) << "the row shows the new choice: " << after;
  type("return\nreturn\n");
  EXPECT_EQ(ask_gui(MenuState).rfind("entry 1 / View Mode=", 0), 0u);
  EXPECT_EQ(ask_gui(MenuState).find(" / ", 20), std::string::npos) << "the choices closed";

  // The column rolls on Down to "Audio", whose page shows beside it.
  type_when_still("d\n");
  std::string audio;
  EXPECT_TRUE(eventually([&] { return (audio = ask_gui(MenuState)).rfind("entry 2 / HDMI Output=", 0) == 0; }))
      << audio;
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));
  stop();
}

TEST_F(MenuConsoleTest, TheMenuOpensAfterARestartOnTheEntryItWasLeftOn) {
  start();
  ASSERT_TRUE(gui_up(1));
  finish_setup();
  type_when_still("menu\nd\nd\nd\n");
  EXPECT_TRUE(Shows("entry 4 / Input Labels"));
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));

  TVCTL_ServiceManagerStop();
  ASSERT_TRUE(TVCTL_WaitForRound(1, 0, TestSupport::kPatienceMs));
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(gui_up(2));
  // The set stayed on while the application restarted: the next power-on's wake-up.
  TVCTL_ReportWakeUp(1);
  ASSERT_TRUE(eventually([] { return ask_gui(menus_ready) == "yes"; })) << "television is on again";
  type("menu\n");
  EXPECT_TRUE(Shows("entry 4 / Input Labels"));
  EXPECT_EQ(ask_gui([] {
              auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
              return std::to_string(store->GetInteger(EwNewStringAnsi("MainMenuIndex")));
            }),
            "3");
  stop();
}

}  // namespace
