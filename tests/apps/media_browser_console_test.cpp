// The media browser in the running application, driven from the console as
// at `make run`: MENU, the media page's Video row, the only disk skipped, the
// movie list with its preview window, and the ways out of it.
#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "held_read.h"
#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/psl.h"
#include "platform/set_root.h"
#include "platform/xpm_sources.h"
#include "tests/support/faulty_files.h"
#include "tests/support/xstring.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// On the GUI thread: the browse screen open and its folder line, else the
// menu page.
std::string BrowseScreenOnGui() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* info = Ew::Cast<MediaPlayer::DmsDeviceInfo>(widgets->FindForm(WinIDs::WIN_ID_DEVICE_INFO)))
    return "device information " + TestSupport::A(info->NameValue.Text) +
           (info->AddressValue.Visible ? " " + TestSupport::A(info->AddressValue.Text) : "");
  if (widgets->FindForm(WinIDs::WIN_ID_QuickMenu)) return "quick menu";
  if (auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView))) {
    std::string shown = "movies " + TestSupport::A(movies->FolderText.String);
    if (movies->MediaList.Visible && movies->MediaList.FocusedItem())
      shown += " at " + TestSupport::A(movies->MediaList.FocusedItem()->Text);
    return shown;
  }
  if (widgets->FindForm(WinIDs::WIN_ID_MediaPlayer)) return "devices";
  if (auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar)))
    return "message " + std::to_string(bar->MessageType);
  return shell_test::FocusedMenuPage();
}

// On the GUI thread: what the media bridge holds of the browse: the name of
// the browsed medium ("none") and whether its folders were dropped by Reset.
std::string BridgeState() {
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  std::string medium = bridge->GetCurMedium() ? TestSupport::A(bridge->GetCurMedium()->Name) : "none";
  return medium + (bridge->rootBrowseDataSource ? "" : ", reset");
}

// The titles of the rows of the open movie list, top down.
std::string MovieRows() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
  if (!movies || !movies->MediaList.Visible) return "no list";
  std::string rows;
  for (Core::View* view = movies->MediaList.FirstView; view; view = view->NextView)
    if (auto* row = Ew::Cast<ListForm::MediaContentListItem>(view); row && row->Visible)
      rows += (rows.empty() ? "" : ", ") + TestSupport::A(row->Text);
  return rows;
}

// The main menu column's focused entry, 0 the first; -1 while it is closed.
std::string MainMenuEntry() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  return std::to_string(main ? main->OnGetCurrentItemIndex() : -1);
}

std::string Volume() { return std::to_string(MainApp::DeviceInterface()->OnGetVolume()); }

std::string MainSource() { return std::to_string(MainApp::DeviceInterface()->GetCurrentSource(0)); }

class MediaBrowserConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  shell_test::MediaAsAtRun media_;
  // The set as `make run` starts it: the sample disk is in from the start.
  void StartWithSampleDisk() {
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_EQ("", platform::media::EnsureSampleDisk());
    FinishSetup();
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(BrowseScreenOnGui, expected); }
  // The same, asked from the test's thread: the GUI's collector frees what a
  // search of the forms makes, so the search runs where the collector does.
  static std::string BrowseScreen() { return ask_gui(BrowseScreenOnGui); }
  static ::testing::AssertionResult Holds(const std::string& expected) { return ShowsOn(BridgeState, expected); }
  // A host folder of sample media as a second disk (usba): its two films
  // dated a day apart, clip.avi the older.
  void PlugDatedDisk() {
    const std::string folder = root_ + "/host-media";
    ASSERT_EQ("", platform::media::WriteSampleMedia(folder));
    auto day = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(folder + "/Movies/clip.avi", day);
    std::filesystem::last_write_time(folder + "/Movies/pattern.mkv", day + std::chrono::hours(24));
    // The question that offers the new disk is not what these tests follow:
    // Exit closes it once it has come.
    type("usb in " + folder + "\nwait screen ConfirmMultiOptionDialog\nexit\n");
  }
  // MENU and the main menu's media player entry, the sixth, wherever the
  // column was left (its entries count from 1).
  static constexpr int kMediaEntry = 6;
  void OpenMediaPage() {
    type_when_still("menu\n");
    std::string at;
    ASSERT_TRUE(shell_test::eventually([&] { return (at = ask_gui(MainMenuEntry)) != "-1"; }));
    std::string keys;
    for (int i = std::stoi(at); i < kMediaEntry; ++i) keys += "d\n";
    for (int i = std::stoi(at); i > kMediaEntry; --i) keys += "u\n";
    type_when_still(keys + "ok\n");
    ASSERT_TRUE(Shows("Media Player / Recordings"));
  }
  // MENU, the media page's Video row and, with a choice of disks, the
  // disk of the given row of the device selection (0 the first).
  void OpenMoviesOfRow(int row) {
    ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
    type_when_still("d\nok\n");
    ASSERT_TRUE(Shows("devices"));
    std::string keys;
    for (int i = 0; i < row; ++i) keys += "d\n";
    type_when_still(keys + "ok\n");
    ASSERT_TRUE(ShowsMovies()) << BrowseScreen();
  }
  // The folder Movies/Trip of the sample disk with three copies of `film`,
  // a.mkv to c.mkv, dated long before, as a folder a viewer comes to is;
  // the movie list in it.
  void OpenTripOf(const std::string& film) {
    const std::string trip = platform::set_path("/mnt/removable/usbb/Movies/Trip");
    std::filesystem::create_directories(trip);
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"}) std::filesystem::copy_file(film, trip + "/" + name);
    std::filesystem::last_write_time(trip, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_NO_FATAL_FAILURE(OpenMoviesOfTheOnlyDisk());
    type("ok\n");
    ASSERT_TRUE(Shows("movies /Movies at Trip"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(MovieRows, "a.mkv, b.mkv, c.mkv"));
  }
  // MENU, the media page's Video row and the only disk's top folder.
  void OpenMoviesOfTheOnlyDisk() {
    ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
    type_when_still("d\nok\n");
    ASSERT_TRUE(Shows("movies / at Movies"));
  }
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

// A folder without films hides the list and says so; the hidden list lets
// only the ways out through: Exit, Back, the second exit key and TV.
TEST_F(MediaBrowserConsoleTest, AnEmptyFolderSwallowsEveryKeyButTheWaysOut) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfTheOnlyDisk());
  // Music holds no films.
  type("d\n");
  ASSERT_TRUE(Shows("movies / at Music"));
  type("ok\n");
  ASSERT_TRUE(Shows("movies /Music"));
  const std::string volume = ask_gui(Volume);
  struct Case {
    const char* key;
    const char* screen;  // what shows after the key
  } cases[] = {{"volup\n", "movies /Music"}, {"ok\n", "movies /Music"}, {"menu\n", "movies /Music"},
               {"return\n", "movies / at Movies"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    type(c.key);
    EXPECT_TRUE(Shows(c.screen));
    EXPECT_EQ(volume, ask_gui(Volume)) << "the volume key went nowhere";
  }
  type("ok\n");
  ASSERT_TRUE(Shows("movies /Movies at clip.avi"));
  stop();
}

// With two disks the device selection shows both; each row opens its own.
TEST_F(MediaBrowserConsoleTest, TheDeviceSelectionOpensTheDiskOfTheChosenRow) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(PlugDatedDisk());
  std::string first, second;
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(0));
  first = ask_gui(BridgeState);
  type("exit\n");
  ASSERT_TRUE(Holds("none, reset"));
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(1));
  second = ask_gui(BridgeState);
  EXPECT_NE(first, second);
  EXPECT_TRUE((first == "usba" && second == "usbb") || (first == "usbb" && second == "usba")) << first << " " << second;
  stop();
}

// Every way out of the browser gives the medium up; Exit and the second
// exit key also clear the bridge, Back at the top folder does not.
TEST_F(MediaBrowserConsoleTest, EachWayOutLeavesTheMediumAndOnlyTheExitKeysResetTheBridge) {
  struct Case {
    const char* keys;
    const char* bridge;
  };
  const Case cases[] = {{"exit\n", "none, reset"}, {"key 25\n", "none, reset"}, {"return\n", "none"}};
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  const std::string live = ask_gui(MainSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
    type_when_still("d\nok\n");
    ASSERT_TRUE(ShowsMovies()) << BrowseScreen();
    ASSERT_TRUE(Holds("usbb"));
    type(c.keys);
    EXPECT_TRUE(shell_test::eventually([] { return BrowseScreen().rfind("movies", 0) != 0; })) << BrowseScreen();
    EXPECT_TRUE(Holds(c.bridge));
    EXPECT_EQ(live, ask_gui(MainSource)) << "the source before the media player is back";
    type_when_still("exit\n");
  }
  stop();
}

// Pulling the browsed disk closes the browser with "Device is removed";
// pulling another disk changes nothing.
TEST_F(MediaBrowserConsoleTest, OnlyPullingTheBrowsedDiskClosesTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(PlugDatedDisk());
  int usbb_row = ask_gui([] {
                   auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
                   return std::string(bridge->GetMedium(0) && TestSupport::A(bridge->GetMedium(0)->Name) == "usbb" ? "0" : "1");
                 }) == "0" ? 0 : 1;
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(usbb_row));
  ASSERT_TRUE(Holds("usbb"));
  type("usb out\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetMediumCount()); }) == "1";
  }));
  EXPECT_TRUE(ShowsMovies()) << "another disk went: " << BrowseScreen();
  EXPECT_TRUE(Holds("usbb"));
  type("exit\n");
  ASSERT_NO_FATAL_FAILURE(PlugDatedDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(1 - usbb_row));
  ASSERT_TRUE(Holds("usba"));
  type("usb out\n");
  EXPECT_TRUE(Shows("message " + std::to_string(NonMenuSystem::DirectMsgTypeDeviceRemoved)));
  EXPECT_TRUE(Holds("none, reset"));
  stop();
}

// "New" lists the newest film first, "Old" the oldest.
TEST_F(MediaBrowserConsoleTest, SortingNewThenOldReversesTheDatedFilms) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(PlugDatedDisk());
  int usba_row = ask_gui([] {
                   auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
                   return std::string(bridge->GetMedium(0) && TestSupport::A(bridge->GetMedium(0)->Name) == "usba" ? "0" : "1");
                 }) == "0" ? 0 : 1;
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(usba_row));
  ASSERT_TRUE(Shows("movies / at Movies"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MovieRows, "clip.avi, pattern.mkv")) << "by name";
  auto sort = [](int mode) {
    ask_gui([mode] {
      MainApp::DeviceInterface()->OnSetMM_SortMode(mode);
      return std::string();
    });
  };
  sort(2);
  EXPECT_TRUE(ShowsOn(MovieRows, "pattern.mkv, clip.avi")) << "New";
  sort(3);
  EXPECT_TRUE(ShowsOn(MovieRows, "clip.avi, pattern.mkv")) << "Old";
  sort(2);
  EXPECT_TRUE(ShowsOn(MovieRows, "pattern.mkv, clip.avi")) << "New again";
  sort(0);
  stop();
}

// A folder changed on the disk while the viewer looks at it: Back and OK
// into it again list it as it is now, not as it was, also when the copy
// that changed it set the folder's time back as it was.
TEST_F(MediaBrowserConsoleTest, AFolderEnteredAgainIsListedAsItIsNow) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  const std::string film = platform::set_path("/mnt/removable/usbb/Movies/pattern.mkv");
  const std::string trip = platform::set_path("/mnt/removable/usbb/Movies/Trip");
  struct Case {
    const char* change;
    bool time_kept;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, std::string>> renamed;
    std::vector<std::string> added;
    const char* rows;
  } cases[] = {
      {"one removed, one renamed, one added", false, {"a.mkv"}, {{"b.mkv", "d.mkv"}}, {"e.mkv"}, "c.mkv, d.mkv, e.mkv"},
      {"one added, the folder's time kept", true, {}, {}, {"f.mkv"}, "c.mkv, d.mkv, e.mkv, f.mkv"},
  };
  ASSERT_NO_FATAL_FAILURE(OpenTripOf(film));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const auto time = std::filesystem::last_write_time(trip);
    for (const std::string& name : c.removed) std::filesystem::remove(trip + "/" + name);
    for (const auto& [from, to] : c.renamed) std::filesystem::rename(trip + "/" + from, trip + "/" + to);
    for (const std::string& name : c.added) std::filesystem::copy_file(film, trip + "/" + name);
    if (c.time_kept) std::filesystem::last_write_time(trip, time);
    type("return\n");
    ASSERT_TRUE(Shows("movies /Movies at Trip"));
    type("ok\n");
    EXPECT_TRUE(ShowsOn(MovieRows, c.rows));
  }
  stop();
}

// On the GUI thread: the movie player's film, or the browse screen.
std::string FilmOrBrowseScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer)))
    return player->Banner ? "film " + TestSupport::A(player->Banner->TitleText.String) : "film";
  return BrowseScreenOnGui();
}

// The film played is deleted, and another one added, while the player shows
// it: Back lists the folder as it is now, on the row where the film stood.
TEST_F(MediaBrowserConsoleTest, TheListAfterThePlayerShowsTheFolderAsItIsNow) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  // Long enough to play on until Back.
  const std::string film = root_ + "/long.mkv";
  ASSERT_EQ("", platform::media::WriteSampleFilm(film, 60));
  ASSERT_NO_FATAL_FAILURE(OpenTripOf(film));
  const std::string trip = platform::set_path("/mnt/removable/usbb/Movies/Trip");
  type("d\n");
  ASSERT_TRUE(Shows("movies //Trip at b.mkv"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FilmOrBrowseScreen, "film b.mkv"));
  std::filesystem::remove(trip + "/b.mkv");
  std::filesystem::copy_file(film, trip + "/d.mkv");
  type("return\n");
  EXPECT_TRUE(ShowsOn(MovieRows, "a.mkv, c.mkv, d.mkv"));
  EXPECT_TRUE(Shows("movies //Trip at c.mkv"));
  stop();
}

// On the GUI thread: the open movie list's warning and the size it tells of
// the focused film.
std::string MovieNotes() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
  if (!movies) return "no list";
  return (movies->WarningMessage ? TestSupport::A(movies->WarningMessage->OnGetMessageInfo()) : std::string("no warning")) +
         " | " + (movies->FileSizeText.Visible ? TestSupport::A(movies->FileSizeText.String) : std::string("no size"));
}

// A disk whose films are never read back holds only its own lists: the
// other disk and a media server list their films, the stuck disk's list
// says it is not available instead of showing an empty folder, and pulling
// it out answers at once.
TEST_F(MediaBrowserConsoleTest, ADiskThatStopsAnsweringHoldsOnlyItsOwnLists) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  std::filesystem::create_directories(platform::set_path("/srv/den/Films"));
  std::filesystem::copy_file(platform::set_path("/mnt/removable/usbb/Movies/clip.avi"),
                             platform::set_path("/srv/den/Films/trip.avi"));
  type("server add Den 192.168.1.20 00:11:22:33:44:55 /srv/den\n");
  TestSupport::FaultyFilesInUse disk;
  ASSERT_NO_FATAL_FAILURE(PlugDatedDisk());
  disk.files.Watch("host-media/Movies/");
  disk.files.Stall("host-media/Movies/");
  struct Case {
    int row;  // of the device selection: usba, usbb, Den
    const char* top;
    const char* rows;  // of its film folder
  } cases[] = {{1, "movies / at Movies", "clip.avi, pattern.mkv"}, {2, "movies / at Films", "trip.avi"}};
  // usba's films are read to be told apart: its list does not come.
  ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
  type_when_still("d\nok\n");
  ASSERT_TRUE(Shows("devices"));
  type_when_still("ok\n");
  EXPECT_TRUE(ShowsOn(MovieNotes, "NOT AVAILABLE | no size")) << "usba is not available";
  EXPECT_EQ(disk.files.Held(), 1);
  type("exit\n");
  ASSERT_TRUE(Holds("none, reset"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(c.row));
    ASSERT_TRUE(Shows(c.top));
    type("ok\n");
    EXPECT_TRUE(ShowsOn(MovieRows, c.rows));
    type("exit\n");
    ASSERT_TRUE(Holds("none, reset"));
  }
  EXPECT_FALSE(disk.files.ReadOn(std::this_thread::get_id()));
  std::string gui_reads = ask_gui([&disk] { return std::string(disk.files.ReadOn(std::this_thread::get_id()) ? "read" : "none"); });
  EXPECT_EQ(gui_reads, "none") << "the GUI's thread read a film of the stuck disk";
  type("usb out\n");
  EXPECT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetMediumCount()); }) == "2";
  })) << "the stuck disk went";
  ASSERT_NO_FATAL_FAILURE(shell_test::TerminateLeavingTheReadBehind([] { console("terminate\n"); }, application_, disk.files));
}

// A look at a film's path that never returns, as on a disk that stops
// answering between two keys: the size shown on focus comes from the
// folder's listing, every key is still answered, and the set ends.
TEST_F(MediaBrowserConsoleTest, AFilmWhoseLookNeverReturnsHoldsNoKey) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  TestSupport::FaultyFilesInUse disk;
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfTheOnlyDisk());
  type("ok\n");
  ASSERT_TRUE(Shows("movies /Movies at clip.avi"));
  disk.files.Watch("Movies/pattern.mkv");
  disk.files.Stall("Movies/pattern.mkv", "stat");
  const std::string size = shell_test::FileSizeOf(platform::set_path("/mnt/removable/usbb/Movies/pattern.mkv"));
  for (const char* key : {"d", "u", "d"}) {
    SCOPED_TRACE(key);
    type(std::string(key) + "\n");
    EXPECT_TRUE(Shows(std::string("movies /Movies at ") + (key[0] == 'd' ? "pattern.mkv" : "clip.avi")));
  }
  EXPECT_TRUE(ShowsOn(MovieNotes, "no warning | " + size));
  EXPECT_TRUE(shell_test::eventually([&disk] { return disk.files.Held() == 1; })) << "the film's reader looks at it";
  type("u\n");
  EXPECT_TRUE(Shows("movies /Movies at clip.avi")) << "a key after the look is held";
  std::string gui_looks = ask_gui([&disk] { return std::string(disk.files.ReadOn(std::this_thread::get_id()) ? "looked" : "none"); });
  EXPECT_EQ(gui_looks, "none") << "the GUI's thread looked at the film";
  ASSERT_NO_FATAL_FAILURE(shell_test::TerminateLeavingTheReadBehind([] { console("terminate\n"); }, application_, disk.files));
}

// What the console answers to the lines, as at `make run`.
std::string ConsoleSays(const std::string& lines) {
  std::string text = lines;
  char* said = nullptr;
  std::size_t size = 0;
  std::FILE* input = fmemopen(text.data(), text.size(), "r");
  std::FILE* out = open_memstream(&said, &size);
  if (!input || !out) return "no console";
  shell::run_console(input, out);
  std::fclose(input);
  std::fclose(out);
  std::string answer(said, size);
  std::free(said);
  return answer;
}

// A disk of its own, a host folder plugged in as usba, whose film folder
// holds `films` films; its path.
std::string PlugFilmDisk(const std::string& root, const std::string& name, int films) {
  const std::string folder = root + "/" + name;
  std::filesystem::create_directories(folder + "/Movies");
  const std::string film = platform::set_path("/mnt/removable/usbb/Movies/clip.avi");
  for (int i = 0; i < films; ++i)
    std::filesystem::copy_file(film, folder + "/Movies/" + std::string(1, static_cast<char>('a' + i)) + ".avi");
  return folder;
}

// A disk whose folder reads fail part-way with EIO, as a failing or half-
// pulled USB disk does: the set stays up, `media` and the disk's film list
// say that it cannot be read, with what could be read, and the other disk
// is listed as ever.
TEST_F(MediaBrowserConsoleTest, ADiskWhoseFolderReadsFailSaysItCannotBeReadAndTheSetGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  TestSupport::FaultyFilesInUse disk;
  const std::string folder = root_ + "/failing";
  ASSERT_EQ("", platform::media::WriteSampleMedia(folder));
  // The fourth read of a folder fails, and every one after it.
  disk.files.Fail("readdir", folder, EIO, -1, 3);
  type("usb in " + folder + "\n");
  type_when_still("exit\n");
  const std::string said = ConsoleSays("media\n");
  EXPECT_NE(said.find("usba (/mnt/removable/usba): cannot be read whole:"), std::string::npos) << said;
  EXPECT_NE(said.find("usbb (/mnt/removable/usbb): "), std::string::npos) << said;
  EXPECT_EQ(said.find("usbb (/mnt/removable/usbb): cannot"), std::string::npos) << said;
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(0));
  EXPECT_TRUE(shell_test::eventually([] { return ask_gui(MovieNotes).rfind("USB Disk Error |", 0) == 0; }))
      << ask_gui(MovieNotes);
  type("exit\n");
  ASSERT_TRUE(Holds("none, reset"));
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(1));
  ASSERT_TRUE(Shows("movies / at Movies"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(MovieRows, "clip.avi, pattern.mkv"));
  stop();
}

// A slow disk, every read of a file taking a second (a slow USB stick): its
// top folder and its film folder list on first entry, once read, without a
// word that it would not be available; a folder is not answered empty
// because its reading takes longer than a key may wait.
TEST_F(MediaBrowserConsoleTest, ASlowDiskListsItsFoldersOnFirstEntry) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  TestSupport::FaultyFilesInUse disk;
  const std::string folder = PlugFilmDisk(root_, "slow", 4);
  disk.files.Slow(folder, 1000, "read");
  type("usb in " + folder + "\n");
  type_when_still("exit\n");
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(0));
  // Its films are told apart by reading each: four seconds.
  EXPECT_TRUE(Shows("movies / at Movies"));
  EXPECT_EQ(ask_gui(MovieNotes).substr(0, 10), "no warning");
  type("ok\n");
  EXPECT_TRUE(ShowsOn(MovieRows, "a.avi, b.avi, c.avi, d.avi"));
  EXPECT_EQ(ask_gui(MovieNotes).substr(0, 10), "no warning");
  disk.files.Forget();
  stop();
}

// A folder of many files whose walk takes longer than the bound after
// which a reader held in one read counts as not answering (each read of it
// returns, slowly): it lists on first entry, without leaving it.
TEST_F(MediaBrowserConsoleTest, AFolderWhoseWalkOutlastsTheBoundListsOnFirstEntry) {
  constexpr int kFilms = 3000;
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  const std::string disk = platform::set_path("/mnt/removable/usbb");
  std::error_code error;
  std::filesystem::create_directories(disk + "/Many", error);
  for (int i = 0; i < kFilms && !error; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Many/film%04d.avi", i);
    std::filesystem::create_hard_link(disk + "/Movies/clip.avi", disk + name, error);
  }
  ASSERT_FALSE(error) << error.message();
  TestSupport::FaultyFilesInUse slow;
  // A name a millisecond: the folder's walk takes three seconds.
  slow.files.Slow("usbb/Many", 1, "readdir");
  ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
  type_when_still("d\nok\n");
  ASSERT_TRUE(Shows("movies / at Many"));
  type("ok\n");
  EXPECT_TRUE(Shows("movies /Many at film0000.avi"));
  EXPECT_EQ(ask_gui(MovieNotes).substr(0, 10), "no warning");
  slow.files.Forget();
  stop();
}

// A disk whose folder is never read back: its list says that it is not
// available for as long as it is shown, past the time a warning stays, and
// fills in once the disk answers.
TEST_F(MediaBrowserConsoleTest, AStuckDiskSaysSoForAsLongAsItsListIsShown) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  TestSupport::FaultyFilesInUse disk;
  const std::string folder = PlugFilmDisk(root_, "stuck", 2);
  disk.files.Stall(folder, "opendir");
  type("usb in " + folder + "\n");
  type_when_still("exit\n");
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(0));
  ASSERT_TRUE(ShowsOn(MovieNotes, "NOT AVAILABLE | no size"));
  // Still said once a warning would have gone, the GUI having run its
  // timers since.
  const auto said = std::chrono::steady_clock::now();
  ASSERT_TRUE(shell_test::eventually([&] {
    return std::chrono::steady_clock::now() - said >
           std::chrono::milliseconds(2 * MediaPlayer::MediaPlayerTemplate::WarningShownFor);
  }));
  ask_gui([] { return std::string(); });
  EXPECT_EQ(ask_gui(MovieNotes), "NOT AVAILABLE | no size");
  disk.files.Release();
  EXPECT_TRUE(Shows("movies / at Movies")) << "listed once the disk answers";
  EXPECT_EQ(ask_gui(MovieNotes).substr(0, 10), "no warning");
  stop();
}

// OK on a film just as its disk stops answering: the film's folder, as its
// listing holds it, is the player's playlist at once (no key waits for the
// disk), the player waits for the film, and the keys after OK go on.
TEST_F(MediaBrowserConsoleTest, OkOnAFilmAsItsDiskSticksIsAnsweredAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfTheOnlyDisk());
  type("ok\n");
  ASSERT_TRUE(Shows("movies /Movies at clip.avi"));
  TestSupport::FaultyFilesInUse disk;
  for (const char* operation : {"opendir", "read", "stat"}) disk.files.Stall("usbb/Movies", operation);
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] {
             auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
             return std::string(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer) ? "player" : "none");
           }) == "player";
  })) << "the player opens";
  EXPECT_EQ(ask_gui([] {
              return std::to_string(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetPlaylistTotal());
            }),
            "2")
      << "the folder's films, as listed";
  type("return\n");
  // The folder is listed again after the player: it waits for its disk.
  EXPECT_TRUE(Shows("movies /Movies")) << "Back is answered while the film waits for its disk";
  disk.files.Release();
  EXPECT_TRUE(Shows("movies /Movies at clip.avi")) << "listed once the disk answers";
  stop();
}

// The threads and the open files of the application.
std::size_t Entries(const char* folder) {
  std::error_code error;
  std::size_t count = 0;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    ++count;
  return count;
}

// A disk stuck in a read, pulled out and plugged in again fifty times: what
// its reads leave behind stays bounded, one reader still held, and the disk
// says it does not answer.
TEST_F(MediaBrowserConsoleTest, AStuckDiskPulledOutAndInAgainLeavesOneReaderBehind) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  TestSupport::FaultyFilesInUse disk;
  const std::string folder = PlugFilmDisk(root_, "stuck", 1);
  disk.files.Stall(folder, "opendir");
  // A round: the disk in, its top folder asked for (held in the read), and out.
  const auto round = [&] {
    type("usb in " + folder + "\n");
    type_when_still("exit\n");
    return ConsoleSays("media\n");
  };
  EXPECT_NE(round().find("usba (/mnt/removable/usba): does not answer"), std::string::npos);
  type("usb out\n");
  const std::size_t threads = Entries("/proc/self/task"), files = Entries("/proc/self/fd");
  for (int i = 1; i < 50; ++i) {
    SCOPED_TRACE(i);
    const std::string said = round();
    ASSERT_NE(said.find("usba (/mnt/removable/usba): does not answer"), std::string::npos) << said;
    type("usb out\n");
  }
  EXPECT_EQ(disk.files.Held(), 1) << "one read held";
  EXPECT_LE(Entries("/proc/self/task"), threads + 2);
  EXPECT_LE(Entries("/proc/self/fd"), files + 2);
  ASSERT_NO_FATAL_FAILURE(shell_test::TerminateLeavingTheReadBehind([] { console("terminate\n"); }, application_, disk.files));
}

// On the GUI thread: the entry the open film list or photo grid is on,
// "loading" while its entry has not come, "none" without either screen.
std::string EntryReached() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  ListForm::MediaListItem* at = nullptr;
  if (auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView)))
    at = movies->MediaList.FocusedItem();
  else if (auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView)))
    at = grid->PhotoGrid.FocusedCell();
  else
    return "none";
  if (!at) return "no focus";
  return at->MediaItem ? TestSupport::A(at->MediaItem->Title) : "loading";
}

// A folder longer than the library's first answer: the entries below it
// come while the viewer scrolls, and the viewer stays on the entry reached
// instead of being sent back to the first.
TEST_F(MediaBrowserConsoleTest, EntriesThatComeLaterLeaveTheViewerOnTheEntryReached) {
  constexpr int kEntries = 300, kReach = 270;
  struct Case {
    const char* kind;
    const char* sample;  // on the sample disk
    const char* name;    // of each entry, with its number
    int page_row;        // of the media page: 1 Video, 2 Photo
  } cases[] = {{"films", "/Movies/clip.avi", "film%04d.avi", 1}, {"photos", "/Photos/plain.jpg", "photo%04d.jpg", 2}};
  auto entry = [](const Case& c, int i) {
    char name[32];
    std::snprintf(name, sizeof name, c.name, i);
    return std::string(name);
  };
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  const std::string disk = platform::set_path("/mnt/removable/usbb");
  std::error_code error;
  std::filesystem::create_directories(disk + "/Many", error);
  for (const Case& c : cases)
    for (int i = 0; i < kEntries && !error; ++i)
      std::filesystem::create_hard_link(disk + c.sample, disk + "/Many/" + entry(c, i), error);
  ASSERT_FALSE(error) << error.message();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NO_FATAL_FAILURE(OpenMediaPage());
    std::string keys;
    for (int i = 0; i < c.page_row; ++i) keys += "d\n";
    // "Many" is the disk's first folder.
    type_when_still(keys + "ok\n");
    ASSERT_TRUE(ShowsOn(EntryReached, "Many"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(EntryReached, entry(c, 0)));
    // A grid moves a row of cells at a time.
    type("d\n");
    std::string second;
    ASSERT_TRUE(shell_test::eventually([&] {
      second = ask_gui(EntryReached);
      return second != entry(c, 0) && second.find_first_of("0123456789") != std::string::npos;
    })) << second;
    const int step = std::stoi(second.substr(second.find_first_of("0123456789")));
    ASSERT_GT(step, 0) << second;
    std::string downs;
    for (int i = 1; i < kReach / step; ++i) downs += "d\n";
    type(downs);
    const int reached = kReach / step * step;
    // The entry reached shows once the later entries are in, and stays.
    EXPECT_TRUE(ShowsOn(EntryReached, entry(c, reached)));
    type("d\n");
    EXPECT_TRUE(ShowsOn(EntryReached, entry(c, reached + step))) << "the next key moves on from there";
    type_when_still("exit\n");
    ASSERT_TRUE(shell_test::eventually([] { return ask_gui(EntryReached) == "none"; }));
  }
  stop();
}

}  // namespace

namespace {

// On the GUI thread: how many rows "Device Information" stands below the
// quick menu's focus (negative: above); "none" while it is not offered.
std::string RowsToDeviceInformation() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* quick = Ew::Cast<QuickMenu::QuickMenu>(widgets->FindForm(WinIDs::WIN_ID_QuickMenu));
  if (!quick) return "none";
  int focus = -1, wanted = -1;
  std::string rows;
  for (int32_t i = 0; Forms::Ctrl* row = quick->GetCtrlAt(i); ++i) {
    if (row->OnFocusPath) focus = i;
    auto* item = Ew::Cast<Button::ButtonClass>(row);
    rows += " " + (item ? TestSupport::A(item->Text) : std::string("?"));
    if (item && TestSupport::A(item->Text) == "Device Information") wanted = i;
  }
  return focus < 0 || wanted < 0 ? "none: type " + std::to_string(quick->QuickType) + rows
                                 : std::to_string(wanted - focus);
}

// A film list browsed on a media server: the quick menu offers "Device
// Information", which names the server and its address.
TEST_F(MediaBrowserConsoleTest, TheQuickMenuNamesTheBrowsedServer) {
  ASSERT_NO_FATAL_FAILURE(StartWithSampleDisk());
  std::filesystem::create_directories(platform::set_path("/srv/nas/Films"));
  type("server add \"Den NAS\" 192.168.1.20 00:11:22:33:44:55 /srv/nas\n");
  // The disk's row, then the server's.
  ASSERT_NO_FATAL_FAILURE(OpenMoviesOfRow(1));
  ASSERT_TRUE(Holds("Den NAS"));
  // The quick menu offers the media items once the set plays from the media
  // input and the server's folder stands listed.
  ASSERT_TRUE(ShowsOn(MainSource, std::to_string(SkinBin::Wrapper::GetExtSourceId())));
  ASSERT_TRUE(Shows("movies / at Films"));
  type_when_still("quick\n");
  std::string rows;
  ASSERT_TRUE(shell_test::eventually([&] { return (rows = ask_gui(RowsToDeviceInformation)).rfind("none", 0) != 0; }))
      << rows;
  std::string keys;
  for (int i = 0; i < std::abs(std::stoi(rows)); ++i) keys += std::stoi(rows) > 0 ? "d\n" : "u\n";
  type_when_still(keys + "ok\n");
  ASSERT_TRUE(Shows("device information Den NAS 192.168.1.20"));
  EXPECT_TRUE(screenshot_taken("media_device_information"));
  // In front of the list, its help bar too, opaque over the list's own row of keys.
  std::string line = shell::status_line();
  EXPECT_NE(line.find("0x12000034/MediaPlayer::MovieListView,0x2000030/MediaPlayer::DmsDeviceInfo,"
                      "0x2000007/NonMenuSystem::HelpBar"),
            std::string::npos)
      << line;
  EXPECT_EQ(ask_gui([] {
              auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
              auto* bar = Ew::Cast<NonMenuSystem::HelpBar>(widgets->FindForm(WinIDs::WIN_ID_HelpBar));
              if (!bar || !bar->Visible) return std::string("no help bar");
              return "top " + std::to_string(bar->Bounds.Point1.Y) + ", alpha " +
                     std::to_string(bar->Background.Color.Alpha);
            }),
            "top 493, alpha 255");
  type("return\n");
  EXPECT_TRUE(ShowsMovies()) << BrowseScreen();
  stop();
}

}  // namespace
