// The quick menu's Wireless Information in the running application, reached
// as a viewer at `make run` reaches it: the quick key in front of a movie
// list browsed on a media server of the home network, with the set on a
// wireless network.
#include <filesystem>
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/set_root.h"
#include "tests/support/xstring.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using TestSupport::A;

SkinBin::WidgetManager* Widgets() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }

// What is in front: the wireless information page, the quick menu with its
// type and focused item, the movie list, else the menus.
std::string Front() {
  if (auto* page = Ew::Cast<Network::WirelessInformationMenu>(Widgets()->FindForm(WinIDs::WIN_ID_NetworkSetupMenu)))
    return "wireless information " + A(page->Rows[Network::WirelessInformationMenu::StatusRow]->ValueString);
  if (auto* quick = Ew::Cast<QuickMenu::QuickMenu>(Widgets()->FindForm(WinIDs::WIN_ID_QuickMenu))) {
    auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(quick->Focus.get());
    return "quick " + std::to_string(quick->QuickType) + " at " + (item ? A(item->Text) : std::string("-"));
  }
  if (auto* movies = Ew::Cast<MediaPlayer::MovieListView>(Widgets()->FindForm(WinIDs::WIN_ID_MovieListView)))
    return movies->MediaList.Visible && movies->MediaList.FocusedItem() ? "movies" : "movies, reading";
  return shell_test::FocusedMenuPage();
}

std::string NetworkType() { return std::to_string(MainApp::DeviceInterface()->OnGetNetworkType()); }

class QuickWirelessConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    platform::media::set_source(nullptr);
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(Front, expected); }
};

TEST_F(QuickWirelessConsoleTest, TheQuickMenuOverAServersMoviesOpensWirelessInformation) {
  ASSERT_EQ("", platform::media::WriteSampleMedia(platform::set_path("/srv/den")));
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // MENU, Settings, Networking: its Network Type becomes Wireless.
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  ASSERT_TRUE(Shows("Settings - Networking / Network Type"));
  type_when_still("ok\nd\nok\n");
  ASSERT_TRUE(ShowsOn(NetworkType, "1"));
  type_when_still("exit\n");
  ASSERT_TRUE(Shows("closed"));
  // A media server joins; MENU, the media page's Video row: the only medium
  // needs no choice.
  type("server add \"Den PC\" 10.0.0.2 00:11:22:33:44:55 /srv/den\n");
  // The media player's entry, the sixth.
  ASSERT_NO_FATAL_FAILURE(OpenMainMenuEntry(6));
  ASSERT_TRUE(Shows("Media Player / Recordings"));
  type_when_still("d\nok\n");
  // Keys wait for the server's folder: the list swallows them until then.
  ASSERT_TRUE(Shows("movies"));
  // The movie list's quick menu; Down to its Wireless Information.
  type("quick\n");
  std::string shown;
  ASSERT_TRUE(shell_test::eventually([&] { return (shown = ask_gui(Front)).rfind("quick 5 at", 0) == 0; })) << shown;
  for (int step = 0; step < 10 && ask_gui(Front) != "quick 5 at Wireless Information"; ++step) type("d\n");
  ASSERT_TRUE(Shows("quick 5 at Wireless Information"));
  type("ok\n");
  EXPECT_TRUE(Shows("wireless information Disconnected"));
  // Back returns to the quick menu, on its item.
  type("return\n");
  EXPECT_TRUE(Shows("quick 5 at Wireless Information"));
  type("exit\nexit\n");
  stop();
}

}  // namespace
