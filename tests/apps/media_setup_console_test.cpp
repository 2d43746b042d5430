// The media player's set-up screens in the running application, reached
// from the console as at `make run`: the preferences' "Wallpaper Setup" and
// its photo frame, and the applications' media "Setup" page.
#include <string>

#include "menu_console_fixture.h"
#include "tests/support/xstring.h"
#include "units/MediaSetup/PhotoFrame.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/ThirdMenu.h"

namespace media_setup_console {

MenuSystem::MenuSystem* Menus() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data)) return menus;
  return nullptr;
}

// On the GUI thread: the class of the menu page with the focus and the text
// of its focused control, "frame" while the photo frame shows, else "none".
std::string FocusedPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_PhotoFrame)) return "frame";
  MenuSystem::MenuSystem* menus = Menus();
  auto* page = menus ? Ew::Cast<SubSystem::MenuClass>(menus->Focus.get()) : nullptr;
  if (!page) return "none";
  std::string shown = EwClassOf(page)->Name;
  if (auto* control = Ew::Cast<Button::ButtonClass>(page->Focus.get())) shown += " / " + TestSupport::A(control->Text);
  return shown;
}

// The animated main menu is open and neither turns nor still has its arc to open.
bool MainMenuStill() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  return widgets->FindForm(WinIDs::WIN_ID_MainMenu) && !shell_test::MenusMoving();
}

class MediaSetupConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  static std::string Focused() { return ask_gui(FocusedPage); }
  // Down on the focused page until the row of that text has the focus.
  static ::testing::AssertionResult DownTo(const std::string& page, const std::string& row) {
    for (int move = 0; move < 20; ++move) {
      std::string seen = Focused();
      if (seen == page + " / " + row) return ::testing::AssertionSuccess();
      type("d\n");
    }
    return ::testing::AssertionFailure() << "no row \"" << row << "\" on " << page << ": " << Focused();
  }
  // The animated main menu's Settings arc, its entry of that number (0 the first).
  static void OpenSettingsEntry(int entry) {
    type("mainmenu\n");
    std::string keys = "u\n";
    for (int i = 0; i < entry; ++i) keys += "r\n";
    type_when(&MainMenuStill, keys + "ok\n");
  }
};

TEST_F(MediaSetupConsoleTest, PreferencesWallpaperSetupStartsThePhotoFrame) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  OpenSettingsEntry(3);
  ASSERT_TRUE(ShowsOn(FocusedPage, "MenuSystem::PreferencesMenu / 3D Setup"));
  ASSERT_TRUE(DownTo("MenuSystem::PreferencesMenu", "Wallpaper Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Select"));
  EXPECT_TRUE(screenshot_taken("wallpaper_setup"));
  type("r\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Start"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "frame"));
  EXPECT_TRUE(screenshot_taken("photo_frame"));
  type("exit\n");
  EXPECT_TRUE(ShowsOn(FocusedPage, "none"));
  stop();
}

TEST_F(MediaSetupConsoleTest, ApplicationsMediaPlayerSetupShowsUsbAutoStart) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  OpenSettingsEntry(2);
  ASSERT_TRUE(ShowsOn(FocusedPage, "MenuSystem::ApplicationsMenu / Widgets"));
  ASSERT_TRUE(DownTo("MenuSystem::ApplicationsMenu", "Media Player"));
  type("ok\n");
  ASSERT_TRUE(DownTo("MenuSystem::AppMediaPlayerMenu", "Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::MediaPlayerSetupMenu / USB Auto Start"));
  EXPECT_TRUE(screenshot_taken("media_player_setup"));
  type("exit\n");
  stop();
}

}  // namespace media_setup_console
