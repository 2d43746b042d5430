// The movie player in the running application, driven from the console as
// at `make run`: MENU, the media page's Video row, the only disk skipped, a
// film, OK; the banner, INFO, winding and play again, each step in a
// screenshot; Back returns to the list on the film.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/event_objects.h"
#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/psl.h"
#include "platform/psl_worker.h"
#include "platform/set_root.h"
#include "tests/support/faulty_files.h"
#include "tests/support/xstring.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/KeyCodes.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/PlaybackDialog.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using TestSupport::A;

// On the GUI thread: the movie player's banner as the viewer sees it, or
// where the walk stands without a player.
std::string Player() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer));
  if (!player) {
    auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
    if (movies && movies->MediaList.Visible && movies->MediaList.FocusedItem())
      return "list at " + A(movies->MediaList.FocusedItem()->Text);
    return movies ? "list" : "none";
  }
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  if (!banner || !banner->Visible) return "banner hidden";
  std::string icon = banner->PlayStateIcon.Bitmap.get() == SkinBin::Art::Bitmap(Bitmaps::MediaPlay)      ? "play"
                     : banner->PlayStateIcon.Bitmap.get() == SkinBin::Art::Bitmap(Bitmaps::MediaForward) ? "forward"
                                                                                                            : "other";
  std::string shown = A(banner->IndexText.String) + " " + A(banner->TitleText.String) + " " + icon;
  if (banner->SpeedText.Visible) shown += " " + A(banner->SpeedText.String);
  return shown;
}

// On the GUI thread: the photo viewer's banner and show, or where the walk
// stands in the photo list.
std::string PhotoViewer() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView));
  if (!viewer) {
    auto* photos = Ew::Cast<MediaPlayer::PhotoListView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
    if (photos && photos->MediaList.Visible && photos->MediaList.FocusedItem())
      return "list at " + A(photos->MediaList.FocusedItem()->Text);
    return photos ? "list" : "none";
  }
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  std::string shown = viewer->IsSlideshow ? "show" : "single";
  if (banner && banner->Visible) shown += " " + A(banner->IndexText.String) + " " + A(banner->TitleText.String);
  return shown;
}

// On the GUI thread: where the walk stands in the photo grid, or the viewer
// as PhotoViewer tells it.
std::string PhotoGrid() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (!grid) return widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView) ? PhotoViewer() : "none";
  ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
  if (!grid->PhotoGrid.Visible || !cell || !cell->MediaItem) return "grid";
  return "grid at " + A(cell->MediaItem->Title);
}

// On the GUI thread: the times and progress the banner shows.
std::string Times() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer));
  if (!player || !player->Banner) return "";
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  return A(banner->ElapsedText.String) + " / " + A(banner->TotalText.String) + " " +
         std::to_string(banner->ProgressBar.Value) + "%";
}

// On the GUI thread: the file size the movie player's banner shows.
std::string BannerFileSize() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer));
  if (!player || !player->Banner || !player->Banner->FileSizeText.Visible) return "";
  return A(player->Banner->FileSizeText.String);
}

// "File Size: 1,234KB" as the screens write the size of a file of the set.
std::string SizeAsShown(const std::string& set_path) {
  std::uintmax_t size = std::filesystem::file_size(platform::set_path(set_path));
  const char* unit = size < (1u << 20) ? "Byte" : "KB";
  std::string digits = std::to_string(size < (1u << 20) ? size : size / 1024), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return "File Size: " + grouped + unit;
}

// On the GUI thread: the audio-format mark of the movie player.
std::string AudioMark() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer));
  if (!player || !player->DolbyIcon.Visible) return "hidden";
  Resources::Bitmap* mark = player->DolbyIcon.Bitmap;
  if (mark == SkinBin::Art::Bitmap(MediaPlayers::MediaPlayerDolbySound)) return "AC3";
  if (mark == SkinBin::Art::Bitmap(MediaPlayers::MediaPlayerDolbyPlusSound)) return "EAC3";
  return mark ? "other" : "none";
}

// On the GUI thread: the library's play state and rate.
std::string Library() {
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  return std::to_string(info->NavStatus) + " x" + std::to_string(info->PlayRate);
}

class MediaPlayerConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  shell_test::MediaAsAtRun media_;
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(Player, expected); }
};

TEST_F(MediaPlayerConsoleTest, AFilmOpensFromTheListWithItsBannerWindsAndPlaysOn) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  // A film long enough to wind, beside the sample disk's short ones.
  ASSERT_EQ("", platform::media::WriteSampleFilm(platform::set_path("/mnt/removable/usbb/Movies/long.mkv"), 60));
  FinishSetup();
  // The film plays on and on, so that winding never meets its end.
  ask_gui([] {
    MainApp::DeviceInterface()->OnSetMovie_Repeat(2);
    return std::string();
  });
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nok\n");
  ASSERT_TRUE(Shows("list at Movies"));
  type("ok\n");
  ASSERT_TRUE(Shows("list at clip.avi"));
  type("d\n");
  ASSERT_TRUE(Shows("list at long.mkv"));
  EXPECT_TRUE(screenshot_taken("movie_player_walk_list"));

  type("ok\n");
  ASSERT_TRUE(Shows("2/3 long.mkv play")) << "the player opens on the film";
  EXPECT_TRUE(ShowsOn(BannerFileSize, SizeAsShown("/mnt/removable/usbb/Movies/long.mkv")));
  // The minute's film shows its length, and the time and progress move on.
  ASSERT_TRUE(shell_test::eventually([] {
    std::string times = ask_gui(Times);
    bool length = times.find(" / 00:00:59 ") != std::string::npos || times.find(" / 00:01:00 ") != std::string::npos;
    return length && times.rfind("00:00:00", 0) != 0 && times.substr(times.size() - 3) != " 0%";
  })) << ask_gui(Times);
  EXPECT_TRUE(screenshot_taken("movie_player_walk_banner"));
  ASSERT_TRUE(Shows("banner hidden")) << "the banner hides by itself";
  EXPECT_TRUE(screenshot_taken("movie_player_walk_hidden"));
  type("info\n");
  ASSERT_TRUE(Shows("2/3 long.mkv play"));
  EXPECT_TRUE(screenshot_taken("movie_player_walk_info"));

  // From the start again, so that the fastest winding has the film ahead.
  type("skipback\n");
  for (const char* speed : {"x2", "x4", "x8"}) {
    type("ff\n");
    ASSERT_TRUE(Shows(std::string("2/3 long.mkv forward ") + speed));
    EXPECT_EQ(ask_gui(Library), std::string("3 ") + speed) << "the library winds at that speed";
    EXPECT_TRUE(screenshot_taken(std::string("movie_player_walk_ff_") + speed));
  }
  type("play\n");
  ASSERT_TRUE(Shows("2/3 long.mkv play"));
  EXPECT_EQ(ask_gui(Library), "1 x1");
  EXPECT_TRUE(screenshot_taken("movie_player_walk_play"));

  // The film's second audio track is AC-3: its mark shows with the banner.
  type("audio\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->GetCurrentAudioServiceInfo(0)->AudioFormat); }) ==
           "3";
  }));
  ASSERT_TRUE(Shows("banner hidden"));
  type("info\n");
  ASSERT_TRUE(ShowsOn(AudioMark, "AC3"));
  EXPECT_TRUE(screenshot_taken("movie_player_walk_ac3"));

  type("return\n");
  ASSERT_TRUE(Shows("list at long.mkv")) << "Back returns to the list on the film";
  type("exit\n");
  ASSERT_TRUE(Shows("none"));
  stop();
}

TEST_F(MediaPlayerConsoleTest, APhotoOpensFromTheGridInTheViewerAndBackFocusesItAgain) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  // Media, then Photo two rows below; the only disk needs no choice; the
  // grid is the photo browser the set starts with.
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nd\nok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoGrid).rfind("grid at ", 0) == 0; })) << ask_gui(PhotoGrid);
  auto focusOn = [](const std::string& title) {
    for (int i = 0; i < 8 && ask_gui(PhotoGrid) != "grid at " + title; ++i) {
      std::string before = ask_gui(PhotoGrid);
      type("r\n");
      if (!shell_test::eventually([&before] { return ask_gui(PhotoGrid) != before; })) return;
    }
  };
  focusOn("Photos");
  ASSERT_TRUE(ShowsOn(PhotoGrid, "grid at Photos"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    std::string shown = ask_gui(PhotoGrid);
    return shown.rfind("grid at ", 0) == 0 && shown != "grid at Photos";
  }));
  focusOn("beach.jpg");
  ASSERT_TRUE(ShowsOn(PhotoGrid, "grid at beach.jpg"));
  EXPECT_TRUE(screenshot_taken("photo_grid_walk"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    std::string shown = ask_gui(PhotoGrid);
    return shown.rfind("single ", 0) == 0 && shown.find("beach.jpg") != std::string::npos;
  })) << ask_gui(PhotoGrid);
  type("return\n");
  ASSERT_TRUE(ShowsOn(PhotoGrid, "grid at beach.jpg")) << "Back returns to the grid on the photo";
  type("exit\n");
  ASSERT_TRUE(ShowsOn(PhotoGrid, "none"));
  stop();
}

TEST_F(MediaPlayerConsoleTest, APhotoOpensFromTheListInTheViewerAndOkRunsTheShow) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  // Photos browsed as a list.
  ask_gui([] {
    MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
    return std::string();
  });
  // Media, then Photo two rows below; the only disk needs no choice.
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nd\nok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoViewer).rfind("list at ", 0) == 0; }));
  // Down the list to the entry of that title.
  auto focusOn = [](const std::string& title) {
    for (int i = 0; i < 6 && ask_gui(PhotoViewer) != "list at " + title; ++i) {
      std::string before = ask_gui(PhotoViewer);
      type("d\n");
      if (!shell_test::eventually([&before] { return ask_gui(PhotoViewer) != before; })) return;
    }
  };
  focusOn("Photos");
  ASSERT_TRUE(ShowsOn(PhotoViewer, "list at Photos"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    std::string shown = ask_gui(PhotoViewer);
    return shown.rfind("list at ", 0) == 0 && shown != "list at Photos";
  }));
  focusOn("beach.jpg");
  ASSERT_TRUE(ShowsOn(PhotoViewer, "list at beach.jpg"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    std::string shown = ask_gui(PhotoViewer);
    return shown.rfind("single ", 0) == 0 && shown.find("beach.jpg") != std::string::npos;
  })) << ask_gui(PhotoViewer);
  EXPECT_TRUE(screenshot_taken("photo_viewer_walk_single"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoViewer).rfind("show", 0) == 0; }));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoViewer).rfind("single", 0) == 0; }));
  type("return\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoViewer).rfind("list at ", 0) == 0; }))
      << "Back returns to the list";
  type("exit\n");
  ASSERT_TRUE(ShowsOn(PhotoViewer, "none"));
  stop();
}

// An application stopped while the media player showed comes back, at its
// next start, on the source watched before the media player, not on the
// player's own.
TEST_F(MediaPlayerConsoleTest, ARestartComesBackOnTheSourceWatchedBeforeThePlayer) {
  auto source = [] {
    std::string line = shell::status_line();
    size_t at = line.find(" source=") + 8;
    return line.substr(at, line.find(' ', at) - at);
  };
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  type("tv\n");
  ASSERT_TRUE(shell_test::eventually([&] { return source() == "tuner-2"; })) << shell::status_line();
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nok\n");
  ASSERT_TRUE(Shows("list at Movies"));
  EXPECT_EQ(source(), "ext") << "the player's own source";
  stop();
  ASSERT_EQ(XPMSIM_SaveState(), 0);

  TVCTL_ResetPlatform();
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  start();
  ASSERT_TRUE(gui_up(1));
  EXPECT_EQ(setup_finished(), 0) << "no set-up again";
  EXPECT_EQ(source(), "tuner-2");
  stop();
}

// On the GUI thread: the media player's screen in front: a browse screen as
// "<kind> <folder> at <focused entry>" ("empty" for a folder with nothing of
// its kind), the film player with its banner, the recordings list ("empty"
// without recordings), the device selection; "none" without one.
std::string MediaScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_MoviePlayer)) return "player " + Player();
  static const struct {
    int32_t id;
    const char* kind;
  } kBrowsers[] = {{WinIDs::WIN_ID_PhotoMultiView, "photos"},
                   {WinIDs::WIN_ID_MovieListView, "films"},
                   {WinIDs::WIN_ID_MusicListView, "music"}};
  for (const auto& browser : kBrowsers) {
    auto* screen = Ew::Cast<MediaPlayer::MediaPlayerTemplate>(widgets->FindForm(browser.id));
    if (!screen) continue;
    ListForm::MediaListItem* entry = screen->GetFocusItem();
    return std::string(browser.kind) + " " + A(screen->FolderText.String) +
           (entry && entry->MediaItem ? " at " + A(entry->MediaItem->Title) : " empty");
  }
  if (auto* recordings = Ew::Cast<Record::RecordPlaybackDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackDialog)))
    return recordings->List.Visible ? "recordings" : "recordings empty";
  return widgets->FindForm(WinIDs::WIN_ID_MediaPlayer) ? "devices" : "none";
}

// TV on any screen of the media player goes back to television: the tuner
// watched before the media player, with nothing of the media player left
// open and its medium given up; also from a folder with nothing of the
// screen's kind, whose hidden list swallows the other keys.
TEST_F(MediaPlayerConsoleTest, TheTvKeyGoesBackToTelevisionFromEveryScreenOfTheMediaPlayer) {
  auto source = [] {
    std::string line = shell::status_line();
    size_t at = line.find(" source=") + 8;
    return line.substr(at, line.find(' ', at) - at);
  };
  auto medium = [] {
    return ask_gui([] {
      return std::string(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetCurMedium() ? "browsed" : "none");
    });
  };
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  // The second tuner, so that the way back is told from the first one.
  type("tv\n");
  ASSERT_TRUE(shell_test::eventually([&] { return source() == "tuner-2"; })) << shell::status_line();
  struct Step {
    const char* key;
    const char* shows;  // what the screen starts with once the key is handled
  };
  const struct {
    const char* where;
    bool second_disk;  // the device selection opens only with a choice
    std::vector<Step> steps;  // from the media page, on its first row
  } cases[] = {
      {"the film list", false, {{"d", "Media Player / Video"}, {"ok", "films / at Movies"}}},
      {"the player",
       false,
       {{"d", "Media Player / Video"},
        {"ok", "films / at Movies"},
        {"ok", "films /Movies at clip"},
        {"ok", "player 1/2 clip.avi play"}}},
      {"a folder without films",
       false,
       {{"d", "Media Player / Video"}, {"ok", "films / at Movies"}, {"d", "films / at Music"}, {"ok", "films /Music empty"}}},
      {"a folder without photos",
       false,
       {{"d", "Media Player / Video"}, {"d", "Media Player / Photo"}, {"ok", "photos / at Movies"},
        {"ok", "photos /Movies empty"}}},
      {"a folder without music",
       false,
       {{"d", "Media Player / Video"}, {"d", "Media Player / Photo"}, {"d", "Media Player / Music"},
        {"ok", "music / at Movies"}, {"ok", "music /Movies empty"}}},
      {"the recordings without any", false, {{"ok", "recordings empty"}}},
      {"the device selection", true, {{"d", "Media Player / Video"}, {"ok", "devices"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    if (c.second_disk) {
      std::filesystem::create_directories(root_ + "/second-disk");
      // The question that offers the new disk is not what this test follows:
      // Exit closes it once it has come.
      type("usb in " + root_ + "/second-disk\nwait screen ConfirmMultiOptionDialog\nexit\n");
    }
    // MENU's media player entry, the sixth, wherever the column was left.
    ASSERT_NO_FATAL_FAILURE(OpenMainMenuEntry(6));
    ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Media Player / Recordings"));
    for (const Step& step : c.steps) {
      type_when_still(std::string(step.key) + "\n");
      std::string seen;
      ASSERT_TRUE(shell_test::eventually([&] {
        seen = ask_gui(MediaScreen);
        if (seen == "none") seen = ask_gui(shell_test::FocusedMenuPage);
        return seen.rfind(step.shows, 0) == 0;
      })) << step.key << " shows " << seen;
    }
    type("tv\n");
    EXPECT_TRUE(shell_test::eventually([&] { return source() == "tuner-2"; })) << shell::status_line();
    EXPECT_TRUE(ShowsOn(MediaScreen, "none"));
    EXPECT_EQ(medium(), "none");
    std::string line = shell::status_line();
    EXPECT_NE(line.find(" screens=none"), std::string::npos) << line;
  }
  stop();
}

// On the GUI thread: the movie player's answer to the film it opened:
// "waiting" with the waiting circle, "refused" with "Unsupported File",
// else "started <index> <title>" as its banner has them; without a player,
// where the walk stands as Player() tells it.
std::string PlayerAnswer() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer));
  if (!player) return Player();
  if (player->PlaybackWarnMsg) return "refused";
  if (player->OnGetShowWaiting() == 1 || !player->Banner) return "waiting";
  return "started " + A(player->Banner->IndexText.String) + " " + A(player->Banner->TitleText.String);
}

// On the GUI thread: whether the film list's preview of its focused film is
// answered: the library plays that film, or "Unsupported File" shows.
std::string PreviewAnswered() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
  if (!movies || !movies->MediaList.FocusedItem()) return "no list";
  if (movies->PreviewWarnMsg) return "answered";
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  const std::string location = A(info->Location), film = "/" + A(movies->MediaList.FocusedItem()->Text);
  const bool plays = location.size() > film.size() && location.compare(location.size() - film.size(), film.size(), film) == 0;
  return info->NavStatus == 1 && plays ? "answered" : "waiting";
}

// OK on a film, whatever the list's preview of it is doing, however slowly
// the film opens and while its disk holds it up, ends in the player's
// answer: the film plays, or an unplayable one is refused; until then the
// waiting circle shows. The ways of coming to OK are taken in turn, twice
// over, each on the film after the last, so that each film meets several.
TEST_F(MediaPlayerConsoleTest, EveryFilmOpenedWithOkStartsOrIsRefusedWhateverThePreviewDoes) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  const std::string movies = platform::set_path("/mnt/removable/usbb/Movies");
  ASSERT_EQ("", platform::media::WriteSampleFilm(movies + "/long.mkv", 10));
  // A head that names a Matroska film over bytes that are none.
  const std::string damaged = root_ + "/damaged";
  ASSERT_EQ("", platform::media::WriteDamagedMedia(damaged));
  std::filesystem::copy_file(damaged + "/garbage.mkv", movies + "/broken.mkv");
  FinishSetup();
  // Repeat one: a film plays on in the player until Back.
  ask_gui([] {
    MainApp::DeviceInterface()->OnSetMovie_Repeat(2);
    return std::string();
  });
  // Each film's opening takes its time, as on a slow disk.
  PSLSIM_SetFilmOpenMs(300);
  struct Reset {
    ~Reset() { PSLSIM_SetFilmOpenMs(0); }
  } reset;
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nok\n");
  ASSERT_TRUE(Shows("list at Movies"));
  type("ok\n");
  ASSERT_TRUE(Shows("list at broken.mkv"));

  const struct {
    const char* name;
    const char* answer;
  } films[] = {{"broken.mkv", "refused"},
               {"clip.avi", "started 2/4 clip.avi"},
               {"long.mkv", "started 3/4 long.mkv"},
               {"pattern.mkv", "started 4/4 pattern.mkv"}};
  // Keys pressed within one pass of the GUI, the preview's timer firing
  // between them when asked.
  const auto in_one_pass = [](bool preview_fires) {
    ask_gui([preview_fires] {
      shell::gui_event_sink().key_event(shell::KeyDispatch{Core::Down, false});
      if (preview_fires) {
        auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
        if (auto* list = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView)))
          list->MediaList.StartToPlay(nullptr);
      }
      shell::gui_event_sink().key_event(shell::KeyDispatch{Core::Ok, false});
      return std::string();
    });
  };
  const std::string usbb = "/mnt/removable/usbb";
  enum class Held { kNothing, kFilmsReads, kDisksReader };
  const struct {
    const char* name;
    Held held;  // while OK is pressed, let go once the player waits
    std::function<void()> ok;
  } ways[] = {
      {"OK before the preview", Held::kNothing, [&] { in_one_pass(false); }},
      {"the preview's timer at the OK", Held::kNothing, [&] { in_one_pass(true); }},
      {"OK on the preview",
       Held::kNothing,
       [&] {
         type("d\n");
         ASSERT_TRUE(ShowsOn(PreviewAnswered, "answered"));
         type("ok\n");
       }},
      {"OK while the film's disk holds its reads", Held::kFilmsReads, [&] { type("d\nok\n"); }},
      {"OK while the disk's reader is busy",
       Held::kDisksReader,
       [&] {
         type("d\n");
         ASSERT_TRUE(ShowsOn(PreviewAnswered, "answered"));
         PSLSIM_HoldReader(usbb.c_str(), 1);
         ASSERT_TRUE(shell_test::eventually([&] { return platform::psl::reader_held_up(usbb); }));
         type("ok\n");
       }},
  };
  std::size_t row = 0;
  for (int round = 0; round < 2; ++round) {
    for (const auto& way : ways) {
      row = (row + 1) % std::size(films);
      const auto& film = films[row];
      SCOPED_TRACE(std::string(way.name) + " on " + film.name);
      TestSupport::FaultyFilesInUse disk;
      if (way.held == Held::kFilmsReads) disk.files.Stall(std::string("usbb/Movies/") + film.name);
      const auto held_from = std::chrono::steady_clock::now();
      way.ok();
      // A disk's reader held up as long as a medium may take counts as not
      // answering: the film may then be refused (on a loaded machine the
      // player may take that long to open).
      bool may_be_refused = false;
      if (way.held != Held::kNothing) {
        ASSERT_TRUE(ShowsOn(PlayerAnswer, "waiting")) << "the player waits while the disk does";
        may_be_refused = way.held == Held::kDisksReader &&
                         std::chrono::steady_clock::now() - held_from >= platform::psl::kLongestPreparationWait;
        disk.files.Release();
        PSLSIM_HoldReader(usbb.c_str(), 0);
      }
      std::string answer;
      ASSERT_TRUE(shell_test::eventually([&] {
        answer = ask_gui(PlayerAnswer);
        return answer == film.answer || answer == "refused";
      })) << "the screen shows \"" << answer << "\"";
      if (!(may_be_refused && answer == "refused")) {
        EXPECT_EQ(answer, film.answer);
      }
      type("return\n");
      ASSERT_TRUE(Shows(std::string("list at ") + film.name));
    }
  }
  // Back while the film opens ends its start; OK again plays it.
  row = (row + 1) % std::size(films);
  {
    TestSupport::FaultyFilesInUse disk;
    disk.files.Stall(std::string("usbb/Movies/") + films[row].name);
    type("d\nok\n");
    ASSERT_TRUE(ShowsOn(PlayerAnswer, "waiting"));
    type("return\n");
    ASSERT_TRUE(Shows(std::string("list at ") + films[row].name));
    disk.files.Release();
  }
  type("ok\n");
  ASSERT_TRUE(ShowsOn(PlayerAnswer, films[row].answer));
  type("exit\n");
  ASSERT_TRUE(Shows("none"));
  stop();
}

}  // namespace
