// What a viewer sees of the media player in the running application, read
// back from the console's screenshots: photos stored on their side show the
// way up in the grid and the viewer, small photos fill their cells, folder
// tiles carry their names, the music list stands on its own ground, and the
// "Unsupported File" bar keeps clear of the movie banner.
#include <filesystem>
#include <string>
#include <vector>

#include "ge/GenScreenshot.h"
#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_fit.h"
#include "platform/media_samples.h"
#include "platform/set_root.h"
#include "tests/support/arrow_direction.h"
#include "tests/support/xstring.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace media_look {

using TestSupport::A;
using TestSupport::Utf8;
using platform::media::PictureSize;

SkinBin::WidgetManager* Widgets() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }

// Where a view stands on the screen.
XRect OnScreen(Core::View* view) {
  XRect at = view->GetExtent();
  for (Core::Group* group = view->ParentGroup; group; group = group->ParentGroup) {
    at.Point1.X += group->Bounds.Point1.X, at.Point2.X += group->Bounds.Point1.X;
    at.Point1.Y += group->Bounds.Point1.Y, at.Point2.Y += group->Bounds.Point1.Y;
  }
  return at;
}

// A picture of `shown` size as a box of `box` size shows it, centred: fitted
// with its proportions, never enlarged.
XRect Fitted(XRect box, PictureSize shown) {
  const PictureSize size = platform::media::FitInto(shown, {box.Point2.X - box.Point1.X, box.Point2.Y - box.Point1.Y});
  const int32_t x = box.Point1.X + (box.Point2.X - box.Point1.X - size.width) / 2;
  const int32_t y = box.Point1.Y + (box.Point2.Y - box.Point1.Y - size.height) / 2;
  return XRect{{x, y}, {x + size.width, y + size.height}};
}

std::string Rect(XRect r) {
  return std::to_string(r.Point1.X) + " " + std::to_string(r.Point1.Y) + " " + std::to_string(r.Point2.X) + " " +
         std::to_string(r.Point2.Y);
}

XRect ParseRect(const std::string& text) {
  XRect r{};
  std::sscanf(text.c_str(), "%d %d %d %d", &r.Point1.X, &r.Point1.Y, &r.Point2.X, &r.Point2.Y);
  return r;
}

// On the GUI thread: the photo grid's focused cell, or what stands instead.
std::string GridFocus() {
  auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(Widgets()->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (!grid) return Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView) ? "viewer" : "none";
  ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
  if (!grid->PhotoGrid.Visible || !cell || !cell->MediaItem) return "grid";
  return "grid at " + A(cell->MediaItem->Title);
}

// On the GUI thread: each shown cell of the grid as "title|thumbnail
// rectangle|shown width|shown height|name shown" once every file's thumbnail
// came, else "loading".
std::string GridCells() {
  auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(Widgets()->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (!grid || !grid->PhotoGrid.Visible) return "no grid";
  std::string cells;
  for (Core::View* view = grid->PhotoGrid.FirstView; view; view = view->NextView) {
    auto* cell = Ew::Cast<ListForm::PhotoGridItem>(view);
    if (!cell || !cell->Visible || !cell->MediaItem) continue;
    auto* picture = Ew::Cast<Media::PictureMetadata>(cell->MediaItem->Metadata.get());
    if (!cell->IsFolder && (!picture || !cell->MediaItem->Thumb)) return "loading";
    cells += A(cell->MediaItem->Title) + "|" + Rect(OnScreen(&cell->Thumbnail)) + "|" +
             std::to_string(picture ? picture->PictureWidth : 0) + "|" + std::to_string(picture ? picture->PictureHeight : 0) +
             "|" + (cell->CaptionText.Visible ? Utf8(cell->CaptionText.String) : std::string()) + "\n";
  }
  return cells;
}

struct Cell {
  std::string title, name;
  XRect thumbnail;
  PictureSize shown;
};
std::vector<Cell> ParseCells(const std::string& text) {
  std::vector<Cell> cells;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    std::vector<std::string> parts;
    for (std::size_t at = 0, bar; at <= line.size(); at = bar + 1) {
      bar = line.find('|', at);
      if (bar == std::string::npos) bar = line.size();
      parts.push_back(line.substr(at, bar - at));
    }
    if (parts.size() == 5) cells.push_back({parts[0], parts[4], ParseRect(parts[1]), {std::stoi(parts[2]), std::stoi(parts[3])}});
  }
  return cells;
}

// On the GUI thread: the photo viewer's picture and banner, as
// "file rotation width x height | banner resolution", once the picture is in.
std::string Viewer() {
  auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView));
  if (!viewer) return "no viewer";
  Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
  if (!viewer->PictureShown || !current || current->PictureState != Media::PictureDataItem::Decoded) return "decoding";
  std::string uri = A(current->Uri);
  std::string shown = uri.substr(uri.rfind('/') + 1) + " " + std::to_string(current->Rotation) + " " +
                      std::to_string(current->Width) + " x " + std::to_string(current->Height);
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  return shown + " | " + (banner ? A(banner->ResolutionText.String) : std::string());
}

// On the GUI thread: the music list open with its rows, or "none".
std::string MusicList() {
  auto* music = Ew::Cast<MediaPlayer::MusicListView>(Widgets()->FindForm(WinIDs::WIN_ID_MusicListView));
  if (!music) return Widgets()->FindForm(WinIDs::WIN_ID_MediaPlayer) ? "devices" : "none";
  if (!music->MediaList.Visible || !music->MediaList.FocusedItem()) return "music";
  return "music at " + A(music->MediaList.FocusedItem()->Text);
}

// On the GUI thread: the movie list's focused row, or the player's banner and
// its warning bar as "banner <rect> bar <rect>".
std::string MovieScreen() {
  if (auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(Widgets()->FindForm(WinIDs::WIN_ID_MoviePlayer))) {
    NonMenuSystem::DirectMessageBar* bar = player->PlaybackWarnMsg;
    if (!bar || !bar->Visible || !player->Banner) return "player";
    return "banner " + Rect(OnScreen(player->Banner)) + " bar " + Rect(OnScreen(bar)) + " " + A(bar->MessageInfo);
  }
  auto* movies = Ew::Cast<MediaPlayer::MovieListView>(Widgets()->FindForm(WinIDs::WIN_ID_MovieListView));
  if (!movies) return "none";
  if (!movies->MediaList.Visible || !movies->MediaList.FocusedItem()) return "movies";
  return "movies at " + A(movies->MediaList.FocusedItem()->Text);
}

class MediaLookConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  shell_test::MediaAsAtRun media_;

  void StartWithSampleDisk() {
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_EQ("", platform::media::EnsureSampleDisk());
    FinishSetup();
  }
  // MENU, the media page, and its row (0 "Recordings", 1 "Video", 2 "Photo",
  // 3 "Music"); the only disk needs no choice.
  void OpenMediaRow(int row) {
    // The main menu opens on the entry it was left on; the media player's is the sixth.
    OpenMainMenuEntry(6);
    ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Media Player / Recordings"));
    std::string keys;
    for (int i = 0; i < row; ++i) keys += "d\n";
    type_when_still(keys + "ok\n");
  }
  // The key, a move at a time, until the walk shows `expected`.
  static ::testing::AssertionResult MoveUntil(std::string (*walk)(), const char* key, const std::string& expected) {
    for (int move = 0; move < 12; ++move) {
      std::string before = ask_gui(walk);
      if (before == expected) return ::testing::AssertionSuccess();
      type(std::string(key) + "\n");
      if (!shell_test::eventually([walk, &before] { return ask_gui(walk) != before; })) break;
    }
    return ShowsOn(walk, expected);
  }
  // The screen as the console's screenshot shows it; each has a name of its own.
  Gen::Image Screen(const std::string& name) {
    Gen::Image image;
    const std::string file = name + "_" + std::to_string(++shots_);
    EXPECT_TRUE(screenshot_taken(file));
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(root_ + "/" + file + ".png", &image, &error)) << error;
    return image;
  }
  static std::uint32_t At(const Gen::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return 0;
    return image.Pixels[static_cast<std::size_t>(y) * image.Width + x];
  }
  static std::string ArrowIn(const Gen::Image& image, XRect r) {
    return TestSupport::ArrowDirection([&image](int x, int y) { return At(image, x, y); }, r.Point1.X, r.Point1.Y,
                                       r.Point2.X - r.Point1.X, r.Point2.Y - r.Point1.Y);
  }
  // The arrow as the screen shows it once drawn: a few screenshots give the
  // drawing time to catch up with what the GUI holds.
  std::string ArrowOnScreen(const std::string& name, XRect r, const std::string& expected) {
    std::string seen;
    for (int i = 0; i < 5 && seen != expected; ++i) seen = ArrowIn(Screen(name), r);
    return seen;
  }
  int shots_ = 0;
};

// tower.jpg stands on its side on the disk and the arrows are stored turned
// as cameras store them: the grid's thumbnails and the viewer show each the
// way up its EXIF says, with the banner's resolution as shown; the viewer's
// own quarter turn then turns that and fills the screen as far as it can.
TEST_F(MediaLookConsoleTest, TurnedPhotosShowTheirArrowUpInTheGridAndTheViewer) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(GridFocus).rfind("grid at ", 0) == 0; })) << ask_gui(GridFocus);
  ASSERT_TRUE(MoveUntil(GridFocus, "r", "grid at Photos"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(GridFocus, "grid at Holiday"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(GridFocus, "grid at arrow3.jpg"));
  std::string cells;
  ASSERT_TRUE(shell_test::eventually([&cells] { return (cells = ask_gui(GridCells)) != "loading"; }));
  const std::vector<Cell> shown = ParseCells(cells);
  ASSERT_EQ(shown.size(), 5u) << cells;
  for (const Cell& cell : shown) {
    if (cell.title.rfind("arrow", 0) != 0) continue;
    SCOPED_TRACE(cell.title);
    EXPECT_EQ(cell.shown.width, cell.title == "arrow3.jpg" ? 320 : 240) << "the size as shown";
    EXPECT_EQ(ArrowOnScreen("turned_grid", Fitted(cell.thumbnail, cell.shown), "up"), "up");
  }

  struct Step {
    const char* key;  // pressed before
    const char* viewer;
    PictureSize shown;
    const char* arrow;
  } steps[] = {
      {"ok", "arrow3.jpg 0 320 x 240 | Resolution: 320 X 240", {320, 240}, "up"},
      {"r", "arrow6.jpg 0 240 x 320 | Resolution: 240 X 320", {240, 320}, "up"},
      // Up turns the picture a quarter clockwise: on its side again, at its full size.
      {"u", "arrow6.jpg 90 320 x 240 | Resolution: 240 X 320", {320, 240}, "right"},
      {"r", "arrow8.jpg 0 240 x 320 | Resolution: 240 X 320", {240, 320}, "up"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " " + step.viewer);
    type(std::string(step.key) + "\n");
    ASSERT_TRUE(ShowsOn(Viewer, step.viewer));
    EXPECT_EQ(ArrowOnScreen("turned_viewer", Fitted(XRect{{0, 0}, {960, 540}}, step.shown), step.arrow), step.arrow);
  }
  type("exit\n");
  stop();
}

// The slide show turns each picture it comes to as the viewer does: started
// on arrow3.jpg, it moves on by itself to arrow6.jpg, stored on its side,
// and shows its arrow up at its size as shown.
TEST_F(MediaLookConsoleTest, TheSlideShowShowsTheNextTurnedPhotoUpright) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  // 10 s a picture: time enough to look at one before the show moves on.
  ask_gui([] {
    MainApp::DeviceInterface()->OnSetMM_IntervalTime(2);
    return std::string();
  });
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(GridFocus).rfind("grid at ", 0) == 0; })) << ask_gui(GridFocus);
  ASSERT_TRUE(MoveUntil(GridFocus, "r", "grid at Photos"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(GridFocus, "grid at Holiday"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(GridFocus, "grid at arrow3.jpg"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(Viewer).rfind("arrow3.jpg 0 320 x 240", 0) == 0; }))
      << ask_gui(Viewer);
  type("ok\n");
  // The picture the show came to, as "show <file> <rotation> <width> x <height>".
  auto showing = [] {
    auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView));
    if (!viewer || !viewer->IsSlideshow) return std::string("no show");
    const std::string shown = Viewer();
    return "show " + shown.substr(0, shown.find(" | "));
  };
  ASSERT_TRUE(shell_test::eventually([&showing] { return ask_gui(showing) == "show arrow6.jpg 0 240 x 320"; }))
      << ask_gui(showing);
  EXPECT_EQ(ArrowOnScreen("turned_show", Fitted(XRect{{0, 0}, {960, 540}}, {240, 320}), "up"), "up");
  type("exit\n");
  stop();
}

// A folder's tile carries its name; a photo smaller than the library's
// thumbnail (plain.jpg, 640 x 480 without a camera thumbnail) fills its cell
// as a large one does: the red corner of its pattern reaches the cell's.
TEST_F(MediaLookConsoleTest, FolderTilesAreNamedAndSmallPhotosFillTheirCells) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(GridFocus).rfind("grid at ", 0) == 0; })) << ask_gui(GridFocus);
  std::string cells;
  ASSERT_TRUE(shell_test::eventually([&cells] { return (cells = ask_gui(GridCells)) != "loading"; }));
  std::vector<std::string> names;
  for (const Cell& cell : ParseCells(cells)) names.push_back(cell.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Movies", "Music", "Photos", "Été"}));

  ASSERT_TRUE(MoveUntil(GridFocus, "r", "grid at Photos"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(GridFocus, "grid at Holiday"));
  ASSERT_TRUE(shell_test::eventually([&cells] { return (cells = ask_gui(GridCells)) != "loading"; }));
  bool found = false;
  for (const Cell& cell : ParseCells(cells)) {
    EXPECT_EQ(cell.name, cell.title == "Holiday" ? "Holiday" : "") << cell.title;
    if (cell.title != "plain.jpg") continue;
    found = true;
    const XRect picture = Fitted(cell.thumbnail, cell.shown);
    EXPECT_EQ(picture.Point2.X - picture.Point1.X, 112) << "as wide as the cell";
    const Gen::Image screen = Screen("small_photo_grid");
    const std::uint32_t corner = At(screen, picture.Point1.X + 4, picture.Point1.Y + 4);
    EXPECT_GT((corner >> 16) & 0xFF, 200u) << std::hex << corner;
    EXPECT_LT((corner >> 8) & 0xFF, 80u) << std::hex << corner;
  }
  EXPECT_TRUE(found) << cells;
  type("exit\n");
  stop();
}

// The music list, from the disk and from a media server, hides the source's
// card and colour bars behind it: where no panel text stands, the screen is
// the list's own dark ground.
TEST_F(MediaLookConsoleTest, TheMusicListStandsOnItsOwnGround) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  type("server add \"Den NAS\" 192.168.1.20 00:11:22:33:44:55 /mnt/removable/usbb\n");
  for (int row : {0, 1}) {
    SCOPED_TRACE(row == 0 ? "the disk" : "the server");
    ASSERT_NO_FATAL_FAILURE(OpenMediaRow(3));
    // With the server, the device selection: the disk's row, then the server's.
    ASSERT_TRUE(ShowsOn(MusicList, "devices"));
    type(std::string(row == 0 ? "" : "d\n") + "ok\n");
    ASSERT_TRUE(ShowsOn(MusicList, "music at Movies"));
    ASSERT_TRUE(MoveUntil(MusicList, "d", "music at Music"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(MusicList, "music at evening.wav"));
    const Gen::Image screen = Screen("music_list_ground");
    // Empty parts of each panel, the margins and the gap between panels.
    const int points[][2] = {{200, 260}, {100, 300}, {660, 280}, {900, 380}, {5, 300}, {378, 200}, {480, 45}, {60, 440}};
    for (const auto& p : points) {
      const std::uint32_t pixel = At(screen, p[0], p[1]);
      const std::uint32_t brightest = std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF});
      EXPECT_LT(brightest, 60u) << p[0] << "," << p[1] << " " << std::hex << pixel;
    }
    type("exit\n");
    ASSERT_TRUE(ShowsOn(MusicList, "none"));
  }
  type("server remove Den NAS\n");
  stop();
}

// A film that cannot play: "Unsupported File" comes half a second later and
// stands above the banner, clear of its time and progress.
TEST_F(MediaLookConsoleTest, TheUnsupportedFileBarStandsClearOfTheMovieBanner) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  const std::string scratch = root_ + "/damaged";
  ASSERT_EQ("", platform::media::WriteDamagedMedia(scratch));
  std::filesystem::copy_file(scratch + "/garbage.mkv", platform::set_path("/mnt/removable/usbb/Movies/a_broken.mkv"));
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(1));
  ASSERT_TRUE(ShowsOn(MovieScreen, "movies at Movies"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MovieScreen, "movies at a_broken.mkv"));
  type("ok\n");
  std::string seen;
  ASSERT_TRUE(shell_test::eventually([&seen] { return (seen = ask_gui(MovieScreen)).rfind("banner ", 0) == 0; })) << seen;
  EXPECT_TRUE(screenshot_taken("unsupported_file_over_banner"));
  XRect banner = ParseRect(seen.substr(7));
  XRect bar = ParseRect(seen.substr(seen.find(" bar ") + 5));
  EXPECT_NE(seen.find("Unsupported File"), std::string::npos) << seen;
  EXPECT_LE(bar.Point2.Y, banner.Point1.Y) << seen;
  EXPECT_GT(bar.Point2.Y, banner.Point1.Y - 20) << "just above it: " << seen;
  type("exit\n");
  stop();
}

}  // namespace media_look
