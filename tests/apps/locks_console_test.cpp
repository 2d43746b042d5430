// The picture, audio and locks branches of the menus in the running
// application, driven from the console as a viewer at `make run` would:
// Locks on a set without a PIN sets one (never the reserved one), then the
// locks menu leads to the rating lock dialogs and the channel locks, and
// the next visit asks for the PIN; the picture and audio pages below the
// main menu open on OK.
#include <gtest/gtest.h>


#include "menu_console_fixture.h"
#include "storage/pin.h"
#include "tests/support/xstring.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

// The screen that has the focus as one line, asked on the GUI thread: a menu
// page's class and its focused row, a pop-up's class, or "closed".
std::string FocusedScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (!widgets->FindForm(WinIDs::WIN_ID_MainMenu)) return "closed";
  Core::View* view = shell::root_object();
  Core::View* last = nullptr;
  while (auto* group = Ew::Cast<Core::Group>(view)) {
    if (Ew::Cast<MenuSystem::DornSubMenu>(group) || Ew::Cast<NonMenuSystem::WidgetClass>(group)) last = group;
    view = group->Focus.get();
  }
  if (!last) return "main menu";
  std::string screen = EwClassOf(last)->Name;
  if (auto* page = Ew::Cast<MenuSystem::DornSubMenu>(last))
    if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get())) screen += " / " + TestSupport::A(row->Text);
  return screen;
}

// The main menu's focused entry (1-based), once its move has ended.
std::string FocusedEntry() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  if (!main || main->Animating || !main->Focus) return "moving";
  return std::to_string(main->CurrentItemIndex);
}

std::string StoredPin() {
  auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
  return TestSupport::A(store->GetString(EwNewStringAnsi("Password")));
}

class LocksConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    PIN_UseTestCost(1);
  }
  void TearDown() override {
    PIN_UseTestCost(0);
    MenuConsoleFixture::TearDown();
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(FocusedScreen, expected); }
};

TEST_F(LocksConsoleTest, LocksSetsThePinThenLeadsToTheRatingAndChannelLocks) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  ASSERT_EQ(ask_gui(StoredPin), "");

  type("menu\n");
  ASSERT_TRUE(Shows("main menu"));
  // Each move ends before the next key: a key during a move is swallowed.
  for (int entry = 2; entry <= 5; ++entry) {
    type("d\n");
    ASSERT_TRUE(eventually([&] { return ask_gui(FocusedEntry) == std::to_string(entry); })) << entry;
  }
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::ChangePinMenu"));
  type("2\n9\n5\n8\n2\n9\n5\n8\n");
  EXPECT_TRUE(Shows("MenuSystem::ChangePinMenu"));
  EXPECT_EQ(ask_gui(StoredPin), "") << "the reserved PIN is refused";
  type("1\n2\n3\n4\n1\n2\n3\n4\n");
  EXPECT_TRUE(Shows("MenuSystem::DornLocksMenu / Ratings Locks"));
  std::string stored = ask_gui(StoredPin);
  EXPECT_TRUE(PIN_IsHash(stored.c_str())) << "the store keeps the PIN's hash";

  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornRatingsLocksMenu / Block Unrated Shows"));
  type("d\n");
  EXPECT_TRUE(Shows("MenuSystem::DornRatingsLocksMenu / USA - TV"));
  type("ok\n");
  EXPECT_TRUE(Shows("ParentalLocks::USTVRatingsDialog"));
  EXPECT_TRUE(screenshot_taken("ratings"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornRatingsLocksMenu / USA - TV"));
  for (const char* row : {"USA - Movie", "CAN - English", "CAN - French"}) {
    type("d\n");
    EXPECT_TRUE(Shows(std::string("MenuSystem::DornRatingsLocksMenu / ") + row));
  }
  type("ok\n");
  EXPECT_TRUE(Shows("ParentalLocks::CANFrenchRatingsDialog"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornRatingsLocksMenu / CAN - French"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornLocksMenu / Ratings Locks"));
  type("d\n");
  EXPECT_TRUE(Shows("MenuSystem::DornLocksMenu / Channel Locks"));
  type("ok\n");
  EXPECT_TRUE(Shows("Channels::ChannelLockDialog"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornLocksMenu / Channel Locks"));
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));

  // The next visit asks for the PIN: a wrong one is refused, the right one opens the locks.
  type("menu\n");
  EXPECT_TRUE(Shows("main menu"));
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::EnterPinMenu"));
  type("9\n9\n9\n9\n");
  EXPECT_TRUE(Shows("MenuSystem::EnterPinMenu"));
  type("1\n2\n3\n4\n");
  EXPECT_TRUE(Shows("MenuSystem::DornLocksMenu / Ratings Locks"));
  type("exit\n");
  stop();
}

TEST_F(LocksConsoleTest, ThePictureAndAudioPagesOpenFromTheMainMenu) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("menu\nok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornPictureMenu / Picture Settings"));
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornPictureSettingsMenu / Brightness"));
  type("ok\n");
  EXPECT_TRUE(Shows("NonMenuSystem::AdjustmentBarWyr"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornPictureSettingsMenu / Brightness"));
  type("return\n");
  EXPECT_TRUE(Shows("MenuSystem::DornPictureMenu / Picture Settings"));
  type("d\n");
  EXPECT_TRUE(Shows("MenuSystem::DornPictureMenu / Advanced Settings"));
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornAdvancedSettingsMenu / Dynamic Contrast"));
  type("return\nreturn\n");
  EXPECT_TRUE(Shows("main menu"));
  type("d\n");
  EXPECT_TRUE(eventually([&] { return ask_gui(FocusedEntry) == "2"; }));
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornAudioMenu / HDMI Output"));
  type("d\n");
  EXPECT_TRUE(Shows("MenuSystem::DornAudioMenu / Treble & Bass"));
  type("ok\n");
  EXPECT_TRUE(Shows("MenuSystem::DornTrebleBassMenu / Treble"));
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));
  stop();
}

}  // namespace
