// The menus in the running application, driven from the console: a test
// types keys as a viewer at `make run` does and asks the GUI thread what a
// screen shows until it shows what is expected.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "apps/console.h"
#include "apps/console_screens.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace shell_test {

// On the GUI thread: the menu page that has the focus as "<title> / <focused
// row>", "column" while the main menu has it, "closed" without menus.
inline std::string FocusedMenuPage() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  MenuSystem::MenuSystem* menus = nullptr;
  for (int32_t i = 1; i <= agent->Length() && !menus; ++i)
    menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data);
  if (!menus || !menus->MenuOpen()) return "closed";
  auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->Focus.get());
  if (!page) return "column";
  auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get());
  return TestSupport::A(page->Title.String) + " / " + (row ? TestSupport::A(row->Text) : std::string("-"));
}

// On the GUI thread: whether the animated main menu ("mainmenu") is on its
// way somewhere, given its form.
inline bool AnimatedMenusMoving(XObject* form) { return shell::animated_menus_moving(form); }

// On the GUI thread: whether the main menu's column, the focused page or the
// animated main menu is moving. Each swallows arrows until the move ends.
inline bool MenusMoving() { return shell::menus_moving(); }

// On the GUI thread: the main menu column's focused entry, counted from 1;
// -1 while it is closed.
inline std::string MainMenuColumnEntry() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  return std::to_string(main ? main->OnGetCurrentItemIndex() : -1);
}

class MenuConsoleFixture : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  static void type(const std::string& script) {
    console(script);
    shell::wait_for_gui(TestSupport::kPatienceMs);
  }
  // Types the script's lines one at a time, each once the menus stand still:
  // how long a move takes depends on the machine's load, and an arrow
  // pressed during one is swallowed.
  static void type_when_still(const std::string& script) { type_when(&MenusStill, script); }
  // Types the script's lines one at a time, each once `ready` (asked on the
  // GUI thread) says so.
  static void type_when(bool (*ready)(), const std::string& script) {
    std::size_t begin = 0;
    while (begin < script.size()) {
      std::size_t end = script.find('\n', begin);
      if (end == std::string::npos) end = script.size();
      std::string line = script.substr(begin, end - begin);
      begin = end + 1;
      if (line.empty()) continue;
      ASSERT_TRUE(eventually([ready] { return ask_gui([ready] { return std::string(ready() ? "ready" : "busy"); }) == "ready"; }))
          << "the screen is ready before \"" << line << "\"";
      type(line + "\n");
    }
  }
  static bool MenusStill() { return !MenusMoving(); }
  // MENU, then OK on the column's entry `entry` (counted from 1): the column
  // opens on the entry it was last left on.
  static void OpenMainMenuEntry(int entry) {
    type_when_still("menu\n");
    std::string at;
    ASSERT_TRUE(eventually([&] { return (at = ask_gui(MainMenuColumnEntry)) != "-1"; }));
    std::string keys;
    for (int i = std::stoi(at); i < entry; ++i) keys += "d\n";
    for (int i = std::stoi(at); i > entry; --i) keys += "u\n";
    type_when_still(keys + "ok\n");
  }
  // `screen` describes, on the GUI thread, what the screen shows.
  static ::testing::AssertionResult ShowsOn(std::string (*screen)(), const std::string& expected) {
    std::string seen;
    if (eventually([&] { return (seen = ask_gui(screen)) == expected; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen shows \"" << seen << "\"";
  }
  // The set-up without its channel scan.
  static void FinishSetup() {
    ASSERT_TRUE(walk_setup([](const std::string& line) { type(line); }, [] { return setup_finished() == 1; }, false))
        << "the set-up did not finish (" << setup_finished() << " ends told); waiting on the screen " << setup_screen();
  }
};

}  // namespace shell_test
