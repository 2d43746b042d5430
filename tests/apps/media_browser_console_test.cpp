// The media browser in the running application, driven from the console as
// at `make run`: MENU, the media page's Video row, the only disk skipped, the
// movie list with its preview window, and the ways out of it.
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/xpm_sources.h"
#include "tests/support/xstring.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// The browse screen open and its folder line, else the menu page.
std::string BrowseScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView))) {
    std::string shown = "movies " + TestSupport::A(movies->FolderText.String);
    if (movies->MediaList.Visible && movies->MediaList.FocusedItem())
      shown += " at " + TestSupport::A(movies->MediaList.FocusedItem()->Text);
    return shown;
  }
  if (widgets->FindForm(WinIDs::WIN_ID_MediaPlayer)) return "devices";
  return shell_test::FocusedMenuPage();
}

class MediaBrowserConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
  }
  // The set as `make run` starts it: the sample disk is in from the start.
  void StartWithSampleDisk() {
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_EQ("", platform::media::EnsureSampleDisk());
    FinishSetup();
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    platform::media::set_source(nullptr);
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(BrowseScreen, expected); }
  static bool ShowsMovies() {
    return shell_test::eventually([] { return BrowseScreen().rfind("movies", 0) == 0; });
  }
};

TEST_F(MediaBrowserConsoleTest, VideoBrowsesTheOnlyDiskAndExitLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  type_when_still("menu\nd\nd\nd\nd\nd\nok\n");
  ASSERT_TRUE(Shows("Media Player / Recordings"));
  // Video, the row below; the only disk needs no choice.
  type_when_still("d\nok\n");
  ASSERT_TRUE(Shows("movies / at Movies"));
  EXPECT_TRUE(screenshot_taken("media_movie_root"));
  type("ok\n");
  ASSERT_TRUE(Shows("movies /Movies at clip.avi"));
  EXPECT_TRUE(screenshot_taken("media_movie_list"));
  type("return\n");
  ASSERT_TRUE(Shows("movies / at Movies")) << "Back climbs one folder";
  type("exit\n");
  EXPECT_TRUE(shell_test::eventually([] { return BrowseScreen().rfind("movies", 0) != 0; })) << BrowseScreen();
  EXPECT_EQ("none", ask_gui([] {
    return std::string(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetCurMedium() ? "browsed" : "none");
  })) << "leaving gives the medium up";
  stop();
}

}  // namespace
