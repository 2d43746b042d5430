// The media player as a viewer reads it in the running application, driven
// from the console as at `make run` with a folder of the viewer's own media
// put in as a disk (`usb in FOLDER`): names and tags beyond ASCII read back
// from the screens as they are, and the photos, songs and films so named,
// on a disk or a server, open and play; songs of every kind the set plays
// listed, file sizes whatever the disk and the path, the clock's month in
// the language shown; a slide show's banner telling the photo on screen and the
// show ending after the last photo; a media server that leaves taking its
// browser and its film with it; a film repeated on the track chosen; a
// server's picture pushed to the renderer; the server list's addresses.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu_console_fixture.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_renderer.h"
#include "platform/set_root.h"
#include "platform/xpm_time.h"
#include "tests/support/xstring.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::A;
using TestSupport::Utf8;
using shell_test::FileSizeOf;

SkinBin::WidgetManager* ViewerWidgets() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }

template <class T>
T* Form(int32_t windowId) {
  return Ew::Cast<T>(ViewerWidgets()->FindForm(windowId));
}

// A text as the viewer sees it: "(hidden)" while it is not shown.
std::string SeenText(Views::Text& text) { return text.Visible ? Utf8(text.String) : "(hidden)"; }

// On the GUI thread: the music list's folder line and focused row, or the
// music player's banner; "none" without either.
std::string MusicScreen() {
  if (auto* player = Form<MediaPlayer::MusicFullScreenPlay>(WinIDs::WIN_ID_MusicPlayer)) {
    auto* banner = Ew::Cast<MediaPlayer::MusicFullViewBanner>(player->Banner.get());
    if (!banner) return "player";
    return "player " + SeenText(banner->TitleText) + " | " + SeenText(banner->ArtistText) + " | " +
           SeenText(banner->AlbumText);
  }
  auto* music = Form<MediaPlayer::MusicListView>(WinIDs::WIN_ID_MusicListView);
  if (!music) return "none";
  std::string shown = "list " + Utf8(music->FolderText.String);
  if (music->MediaList.Visible && music->MediaList.FocusedItem())
    shown += " at " + Utf8(music->MediaList.FocusedItem()->Text);
  return shown;
}

// On the GUI thread: the rows the music list shows, top down.
std::string MusicRows() {
  auto* music = Form<MediaPlayer::MusicListView>(WinIDs::WIN_ID_MusicListView);
  if (!music || !music->MediaList.Visible) return "no list";
  std::string rows;
  for (Core::View* view = music->MediaList.FirstView; view; view = view->NextView)
    if (auto* row = Ew::Cast<ListForm::MediaContentListItem>(view); row && row->Visible)
      rows += (rows.empty() ? "" : ", ") + Utf8(row->Text);
  return rows;
}

// On the GUI thread: what the music list tells of the focused song.
std::string SongDetails() {
  auto* music = Form<MediaPlayer::MusicListView>(WinIDs::WIN_ID_MusicListView);
  if (!music) return "none";
  return SeenText(music->ArtistText) + " | " + SeenText(music->AlbumText) + " | " + SeenText(music->FileSizeText);
}

std::string BrowserClock() {
  auto* music = Form<MediaPlayer::MusicListView>(WinIDs::WIN_ID_MusicListView);
  return music ? Utf8(music->ClockText.String) : "none";
}

// On the GUI thread: the photo viewer as "<photo on screen> | <index> |
// <file size> | <resolution>", or where the walk stands in the grid.
std::string PhotoScreen() {
  if (auto* viewer = Form<MediaPlayer::PhotoSingleView>(WinIDs::WIN_ID_PhotoSingleView)) {
    Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
    std::string photo = current ? Utf8(current->Uri) : "(none)";
    photo = photo.substr(photo.rfind('/') + 1);
    MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
    if (!banner) return "viewer " + photo;
    return "viewer " + photo + " | " + Utf8(banner->IndexText.String) + " | " + SeenText(banner->FileSizeText) + " | " +
           Utf8(banner->ResolutionText.String);
  }
  auto* grid = Form<MediaPlayer::PhotoMultiView>(WinIDs::WIN_ID_PhotoMultiView);
  if (!grid) return "none";
  ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
  if (!grid->PhotoGrid.Visible || !cell || !cell->MediaItem) return "grid";
  return "grid at " + Utf8(cell->MediaItem->Title);
}

// On the GUI thread: the text of the warning bar of the photo grid.
std::string WarningBar() {
  auto* grid = Form<MediaPlayer::PhotoMultiView>(WinIDs::WIN_ID_PhotoMultiView);
  return grid && grid->WarningMessage ? Utf8(grid->WarningMessage->OnGetMessageInfo()) : "none";
}

// On the GUI thread: the grid's name and resolution of the focused photo:
// whether the name ends before the resolution begins.
std::string GridNameBesideResolution() {
  auto* grid = Form<MediaPlayer::PhotoMultiView>(WinIDs::WIN_ID_PhotoMultiView);
  if (!grid || !grid->NameText.Visible || !grid->ResolutionText.Visible) return "no name or resolution";
  int32_t gap = grid->ResolutionText.Bounds.Point1.X - grid->NameText.Bounds.Point2.X;
  return gap >= 4 ? "apart" : "touching by " + std::to_string(4 - gap);
}

// On the GUI thread: the device selection's rows, or the screen beyond it.
std::string DeviceRows() {
  auto* dialog = Form<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer);
  if (!dialog) {
    if (auto* movies = Form<MediaPlayer::MovieListView>(WinIDs::WIN_ID_MovieListView))
      return "movies " + Utf8(movies->FolderText.String) +
             (movies->MediaList.Visible && movies->MediaList.FocusedItem()
                  ? " at " + Utf8(movies->MediaList.FocusedItem()->Text)
                  : "");
    if (auto* player = Form<MediaPlayer::MovieFullScreenPlay>(WinIDs::WIN_ID_MoviePlayer))
      return player->Banner ? "film " + Utf8(player->Banner->TitleText.String) : "film";
    if (auto* bar = Form<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar))
      return "message " + std::to_string(bar->MessageType);
    return "none";
  }
  std::string rows;
  for (int32_t i = 0; i < dialog->DeviceList.ItemNum; ++i)
    if (auto* row = Ew::Cast<ListForm::ListItem>(dialog->DeviceList.GetCtrlAt(i)))
      rows += (rows.empty() ? "" : ", ") + Utf8(row->Text);
  return "devices " + rows;
}

// On the GUI thread: the library's play state and the audio format heard.
std::string FilmState() {
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  return std::to_string(info->NavStatus) + " " + std::to_string(info->CurrentTime) + " " +
         std::to_string(MainApp::DeviceInterface()->GetCurrentAudioServiceInfo(0)->AudioFormat);
}

// A set built with the renderer, for one test.
struct RendererConfigured {
  RendererConfigured() { PSLSIM_SetRendererConfigured(1); }
  ~RendererConfigured() { PSLSIM_SetRendererConfigured(-1); }
};

// On the GUI thread: the renderer's photo viewer, "shown | <resolution>"
// once its picture is decoded (the banner's text as set: the banner itself
// hides a while after the picture shows).
std::string PushedPicture() {
  auto* viewer = Form<MediaPlayer::PhotoSingleViewDMR>(WinIDs::WIN_ID_PhotoSingleViewDMR);
  if (!viewer) return "none";
  Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
  if (!current || current->PictureState == Media::PictureDataItem::NotDecoded) return "decoding";
  if (current->PictureState != Media::PictureDataItem::Decoded) return "failed";
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  return banner ? "shown | " + Utf8(banner->ResolutionText.String) : "shown";
}

// On the GUI thread: the renderer's film player and the file size it took
// when its film started (the banner starts hidden: its text is read as set;
// the player stays a while after a short film ends).
std::string PushedFilm() {
  auto* player = Form<MediaPlayer::MovieFullScreenPlayDMR>(WinIDs::WIN_ID_MoviePlayerDMR);
  if (!player || !player->Banner) return "none";
  return "film | " + Utf8(player->Banner->FileSizeText.String);
}

class MediaViewerConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  shell_test::MediaAsAtRun media_;
  void TearDown() override {
    // The renderer's access control lives in the media library, which
    // outlives the set of one test.
    PslMediaSetDmcAccessControl(globalPsl, 1);
    MenuConsoleFixture::TearDown();
    // A test stopped half-way in another language leaves the next one in English.
    EwSetLanguage(0);
  }
  // The viewer's own folder of media, put in as a disk.
  std::string Host() const { return root_ + "/my-media"; }
  static ::testing::AssertionResult Music(const std::string& expected) { return ShowsOn(MusicScreen, expected); }
  static ::testing::AssertionResult Photos(const std::string& expected) { return ShowsOn(PhotoScreen, expected); }
  static ::testing::AssertionResult Devices(const std::string& expected) { return ShowsOn(DeviceRows, expected); }
  void StartWithDisk() {
    start();
    ASSERT_TRUE(gui_up(1));
    FinishSetup();
    // The question that offers the new disk is not what these tests follow:
    // Exit closes it once it has come.
    type("usb in " + Host() + "\nwait screen ConfirmMultiOptionDialog\nexit\n");
  }
  // Down (or right, in the grid) until `screen` shows `expected`.
  static bool FocusOn(std::string (*screen)(), const std::string& key, const std::string& expected) {
    for (int i = 0; i < 12 && ask_gui(screen) != expected; ++i) {
      std::string before = ask_gui(screen);
      type(key + "\n");
      if (!shell_test::eventually([&] { return ask_gui(screen) != before; })) return false;
    }
    return ask_gui(screen) == expected;
  }
  // The media page's row (0 Recordings, 1 Video, 2 Photo, 3 Music).
  void OpenMediaRow(int row) {
    ASSERT_NO_FATAL_FAILURE(OpenMainMenuEntry(6));
    std::string keys;
    for (int i = 0; i < row; ++i) keys += "d\n";
    type_when_still(keys + "ok\n");
  }
  // The controller "Phone" on the network, free to push to the renderer.
  static void LetThePhonePush() {
    type("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66\n");
    OnGui([] {
      MainApp::MediaServices()->SetEnableDlna(3);
      MainApp::MediaServices()->SetDmcAccessControl(false);
    });
  }
  static void OnGui(void (*action)()) {
    ask_gui([action] {
      action();
      return std::string();
    });
  }
};

// Names, tags and folders beyond ASCII read back from the screens as they
// are; a name that is no UTF-8 shows a replacement character for its stray
// byte; Ogg and FLAC songs are listed beside the MP3; every file tells its
// size, on the viewer's own disk and at the end of a path of 300 bytes; the
// browser's clock names the month in the language shown.
TEST_F(MediaViewerConsoleTest, AccentedNamesAndTagsSongsOfEveryKindAndTheirSizesReadBack) {
  const std::string host = Host();
  ASSERT_EQ(platform::media::WriteSampleMedia(host), "");
  const std::string summer = host + "/Été";
  fs::copy_file(host + "/Music/evening.wav", summer + "/caf\xE9.wav");
  std::string deep = summer + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
  fs::create_directories(deep);
  fs::copy_file(summer + "/prélude.flac", deep + "/far.flac");
  ASSERT_GT(("/mnt/removable/usba/Été/" + deep.substr(summer.size() + 1) + "/far.flac").size(), 255u);
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(3));
  ASSERT_TRUE(Music("list / at Movies"));
  ASSERT_TRUE(FocusOn(MusicScreen, "d", "list / at Été"));
  type("ok\n");
  ASSERT_TRUE(
      ShowsOn(MusicRows, std::string(120, 'd') + ", Café à Montréal.mp3, caf\uFFFD.wav, chanson.ogg, prélude.flac"));
  EXPECT_TRUE(Music("list /Été at " + std::string(120, 'd')));
  EXPECT_TRUE(screenshot_taken("viewer_accented_songs"));

  struct Song {
    const char* title;
    const char* details;
    std::string file;
  } songs[] = {
      {"Café à Montréal.mp3", "Artist: Les Testeurs Français | Album: Chansons d'été", "/Café à Montréal.mp3"},
      {"caf\uFFFD.wav", "Artist: Sample Band | Album: Samples", "/caf\xE9.wav"},
      {"chanson.ogg", "Artist: Les Testeurs Français | Album: Chansons d'été", "/chanson.ogg"},
      {"prélude.flac", "Artist: Les Testeurs Français | Album: Chansons d'été", "/prélude.flac"},
  };
  for (const Song& song : songs) {
    SCOPED_TRACE(song.title);
    ASSERT_TRUE(FocusOn(MusicScreen, "d", std::string("list /Été at ") + song.title));
    EXPECT_TRUE(ShowsOn(SongDetails, std::string(song.details) + " | " + FileSizeOf(summer + song.file)));
  }

  // The song at the end of the long path tells its size too.
  ASSERT_TRUE(FocusOn(MusicScreen, "u", "list /Été at " + std::string(120, 'd')));
  type("ok\n");
  ASSERT_TRUE(Music("list //" + std::string(120, 'd') + " at " + std::string(120, 'e')));
  type("ok\n");
  ASSERT_TRUE(Music("list ///" + std::string(120, 'e') + " at far.flac"));
  EXPECT_TRUE(ShowsOn(SongDetails,
                      "Artist: Les Testeurs Français | Album: Chansons d'été | " + FileSizeOf(deep + "/far.flac")));

  // The clock's day and month in each language, on the day the viewer saw
  // them stay English.
  XPM_LocalTime saturday{0, 0, 20, 10, 7, 119, 0, 0, 0};  // 10 August 2019
  ASSERT_EQ(XPM_SetLocalTime(saturday), 0);
  struct Language {
    int32_t menu;  // the menu's choice: 0 English, 1 Spanish, 2 French
    const char* clock;
  } languages[] = {{2, "Sam, Aoû 10, "}, {1, "Sáb, Ago 10, "}, {0, "Sat, Aug 10, "}};
  for (const Language& language : languages) {
    SCOPED_TRACE(language.menu);
    ask_gui([&language] {
      MainApp::DeviceInterface()->OnSetMenuLanguage(language.menu);
      return std::string();
    });
    std::string clock;
    EXPECT_TRUE(shell_test::eventually([&] { return (clock = ask_gui(BrowserClock)).rfind(language.clock, 0) == 0; }))
        << clock;
  }

  // The player names the song as the list does.
  type("return\n");
  ASSERT_TRUE(Music("list //" + std::string(120, 'd') + " at " + std::string(120, 'e')));
  type("return\n");
  ASSERT_TRUE(Music("list /Été at " + std::string(120, 'd')));
  ASSERT_TRUE(FocusOn(MusicScreen, "d", "list /Été at Café à Montréal.mp3"));
  type("ok\n");
  EXPECT_TRUE(Music("player Title: Café à Montréal.mp3 | Artist: Les Testeurs Français | Album: Chansons d'été"));
  EXPECT_TRUE(screenshot_taken("viewer_accented_player"));
  type("exit\n");
  stop();
}

// On the GUI thread: the photo viewer as "<title> | <file size> |
// <resolution>" once its photo is decoded, "failed" when it could not be,
// or where the walk stands.
std::string PhotoOpened() {
  auto* viewer = Form<MediaPlayer::PhotoSingleView>(WinIDs::WIN_ID_PhotoSingleView);
  if (!viewer) return PhotoScreen();
  Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
  if (!current || current->PictureState == Media::PictureDataItem::NotDecoded) return "viewer decoding";
  if (current->PictureState != Media::PictureDataItem::Decoded) return "viewer failed";
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  if (!banner) return "viewer decoded";
  return "viewer " + SeenText(banner->TitleText) + " | " + SeenText(banner->FileSizeText) + " | " +
         SeenText(banner->ResolutionText);
}

// On the GUI thread: the movie player's title and file size while the film
// plays, or where the walk stands.
std::string FilmPlaying() {
  auto* player = Form<MediaPlayer::MovieFullScreenPlay>(WinIDs::WIN_ID_MoviePlayer);
  if (!player || !player->Banner) return DeviceRows();
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  if (info->NavStatus != 1) return "film not playing (" + std::to_string(info->NavStatus) + ")";
  return "film " + Utf8(player->Banner->TitleText.String) + " | " + SeenText(player->Banner->FileSizeText);
}

// On the GUI thread: the music player's banner while the song plays.
std::string SongPlaying() {
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  std::string shown = MusicScreen();
  if (shown.rfind("player ", 0) != 0 || info->NavStatus == 1) return shown;
  return shown + " (not playing: " + std::to_string(info->NavStatus) + ")";
}

// Folders and files whose names go beyond ASCII, and beyond Latin-1, on a
// disk put in from a host folder so named: each is opened by its name as
// the disk spells it (UTF-8), a photo decoding with its size and
// resolution, a song and a film playing, each under its own name.
TEST_F(MediaViewerConsoleTest, MediaInFoldersNamedBeyondAsciiOpenAndPlay) {
  const std::string host = root_ + "/Médias 日本";
  ASSERT_EQ(platform::media::WriteSampleMedia(host), "");
  // Beside the samples' "Été", a folder and names outside Latin-1.
  const std::string omega = host + "/Ωmega 日本";
  fs::create_directories(omega);
  fs::copy_file(host + "/Été/日本.jpg", omega + "/φωτό.jpg");
  fs::copy_file(host + "/Été/Café à Montréal.mp3", omega + "/Ωδή.mp3");
  fs::copy_file(host + "/Été/Le film d'été.mkv", omega + "/映画.mkv");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("usb in " + host + "\nwait screen ConfirmMultiOptionDialog\nexit\n");
  // Each song and film plays again and again, however late the test looks.
  OnGui([] {
    MainApp::DeviceInterface()->OnSetMusic_Repeat(2);
    MainApp::DeviceInterface()->OnSetMovie_Repeat(2);
  });

  const std::string songTags = " | Artist: Les Testeurs Français | Album: Chansons d'été";
  struct Case {
    int row;  // of the media page: 1 Video, 2 Photo, 3 Music
    const char* folder;
    const char* file;
    std::string (*screen)();
    std::string opened;
  } cases[] = {
      {2, "Été", "日本.jpg", PhotoOpened,
       "viewer 日本.jpg | " + FileSizeOf(host + "/Été/日本.jpg") + " | Resolution: 320 X 240"},
      {2, "Ωmega 日本", "φωτό.jpg", PhotoOpened,
       "viewer φωτό.jpg | " + FileSizeOf(omega + "/φωτό.jpg") + " | Resolution: 320 X 240"},
      {3, "Été", "Café à Montréal.mp3", SongPlaying, "player Title: Café à Montréal.mp3" + songTags},
      {3, "Ωmega 日本", "Ωδή.mp3", SongPlaying, "player Title: Ωδή.mp3" + songTags},
      {1, "Été", "Le film d'été.mkv", FilmPlaying,
       "film Le film d'été.mkv | " + FileSizeOf(host + "/Été/Le film d'été.mkv")},
      {1, "Ωmega 日本", "映画.mkv", FilmPlaying, "film 映画.mkv | " + FileSizeOf(omega + "/映画.mkv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + "/" + c.file);
    ASSERT_NO_FATAL_FAILURE(OpenMediaRow(c.row));
    std::string (*list)() = c.row == 2 ? PhotoScreen : c.row == 3 ? MusicScreen : DeviceRows;
    const std::string folder = c.folder;
    const std::string top = c.row == 2 ? "grid at " : c.row == 3 ? "list / at " : "movies / at ";
    const std::string inside = c.row == 2   ? "grid at "
                               : c.row == 3 ? "list /" + folder + " at "
                                            : "movies /" + folder + " at ";
    const char* next = c.row == 2 ? "r" : "d";
    ASSERT_TRUE(shell_test::eventually([&] { return ask_gui(list).rfind(top, 0) == 0; })) << ask_gui(list);
    ASSERT_TRUE(FocusOn(list, next, top + folder));
    type("ok\n");
    ASSERT_TRUE(shell_test::eventually([&] { return ask_gui(list).rfind(inside, 0) == 0; })) << ask_gui(list);
    ASSERT_TRUE(FocusOn(list, next, inside + c.file));
    type("ok\n");
    EXPECT_TRUE(ShowsOn(c.screen, c.opened));
    type_when_still("exit\n");
  }
  stop();
}

// A media server named beyond Latin-1, sharing a folder of such names: the
// device list names it, its film plays, and a controller's push of its
// picture shows.
TEST_F(MediaViewerConsoleTest, AServerNamedBeyondLatin1PlaysItsFilmAndShowsAPushedPicture) {
  RendererConfigured renderer;
  const std::string share = platform::set_path("/srv/ωmega/日本");
  fs::create_directories(share);
  ASSERT_EQ(platform::media::WriteSampleFilm(share + "/映画.mkv", 2), "");
  ASSERT_EQ(platform::media::WriteSampleJpeg(share + "/φωτό.jpg", 320, 240, 1, true), "");
  fs::create_directories(Host());
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  OnGui([] { MainApp::DeviceInterface()->OnSetMovie_Repeat(2); });
  type("server add \"Ωmega NAS\" 192.168.1.20 00:11:22:33:44:55 /srv/ωmega\n");
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(1));
  ASSERT_TRUE(Devices("devices USB:usba, LAN-S:Ωmega NAS"));
  type("d\nok\n");
  ASSERT_TRUE(Devices("movies / at 日本"));
  type("ok\n");
  ASSERT_TRUE(Devices("movies /日本 at 映画.mkv"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(FilmPlaying, "film 映画.mkv | " + FileSizeOf(share + "/映画.mkv")));
  type_when_still("exit\n");

  ASSERT_NO_FATAL_FAILURE(LetThePhonePush());
  type("push picture \"Phone\" \"dlna://Ωmega NAS/日本/φωτό.jpg\"\n");
  EXPECT_TRUE(ShowsOn(PushedPicture, "shown | Resolution: 320 X 240"));
  type("push stop \"Phone\"\n");
  stop();
}

// A controller's push names a file by its bytes, whatever they are: a name
// that is no UTF-8 (a Latin-1 byte) shows or plays that very file, not the
// one whose name lacks the byte.
TEST_F(MediaViewerConsoleTest, APushedFileNamedInLatin1IsTheOneShown) {
  RendererConfigured renderer;
  const std::string folder = Host() + "/Pushed";
  fs::create_directories(folder);
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/caf\xE9.jpg", 320, 240, 1, true), "");
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/caf.jpg", 160, 120, 1, true), "");
  ASSERT_EQ(platform::media::WriteSampleFilm(folder + "/caf\xE9.mkv", 2), "");
  ASSERT_EQ(platform::media::WriteSampleFilm(folder + "/caf.mkv", 1), "");
  ASSERT_NE(FileSizeOf(folder + "/caf\xE9.mkv"), FileSizeOf(folder + "/caf.mkv"));
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  ASSERT_NO_FATAL_FAILURE(LetThePhonePush());
  struct Case {
    const char* push;
    std::string (*screen)();
    std::string shown;
  } cases[] = {
      {"push picture \"Phone\" /mnt/removable/usba/Pushed/caf\xE9.jpg", PushedPicture, "shown | Resolution: 320 X 240"},
      {"push film \"Phone\" /mnt/removable/usba/Pushed/caf\xE9.mkv", PushedFilm,
       "film | " + FileSizeOf(folder + "/caf\xE9.mkv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.push);
    type(std::string(c.push) + "\n");
    EXPECT_TRUE(ShowsOn(c.screen, c.shown));
  }
  type("push stop \"Phone\"\n");
  stop();
}

// A slide show decodes each photo ahead while the one before shows: the
// banner tells the number, size and resolution of the photo on screen, none
// for a photo that cannot be shown; the last photo stays one interval, then
// the viewer leaves, also when the show starts on it.
TEST_F(MediaViewerConsoleTest, TheShowsBannerTellsThePhotoOnScreenAndTheShowEndsAfterTheLast) {
  const std::string host = Host();
  const std::string show = host + "/Show";
  fs::create_directories(show);
  ASSERT_EQ(platform::media::WriteSampleJpeg(show + "/a.jpg", 640, 480, 1, true), "");
  std::ofstream(show + "/b.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF broken", 10);
  ASSERT_EQ(platform::media::WriteSampleJpeg(show + "/c.jpg", 800, 600, 1, false), "");
  const std::string figures[] = {"a.jpg | 1/3 | " + FileSizeOf(show + "/a.jpg") + " | Resolution: 640 X 480",
                                 "b.jpg | 2/3 | (hidden) | ",
                                 "c.jpg | 3/3 | " + FileSizeOf(show + "/c.jpg") + " | Resolution: 800 X 600"};
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  OnGui([] {
    MainApp::DeviceInterface()->OnSetMM_IntervalTime(0);  // 3 s
    MainApp::DeviceInterface()->OnSetPhoto_Repeat(0);
  });
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(PhotoScreen).rfind("grid at ", 0) == 0; }));
  ASSERT_TRUE(FocusOn(PhotoScreen, "r", "grid at Show"));
  type("ok\n");
  ASSERT_TRUE(Photos("grid at a.jpg"));
  type("ok\n");
  ASSERT_TRUE(Photos("viewer " + figures[0]));
  type("ok\n");
  // Every look at the banner while the show runs: the figures of the photo on
  // screen. The last look that saw another photo began before the last
  // photo came.
  std::vector<std::string> seen;
  auto beforeLast = std::chrono::steady_clock::now();
  ASSERT_TRUE(shell_test::eventually([&] {
    const auto asked = std::chrono::steady_clock::now();
    std::string now = ask_gui(PhotoScreen);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    if (now.rfind("viewer c.jpg", 0) == 0) return true;
    beforeLast = asked;
    return false;
  }));
  for (const std::string& shown : seen) {
    std::string photo = shown.substr(7, 5);
    size_t at = photo == "a.jpg" ? 0 : photo == "b.jpg" ? 1 : 2;
    EXPECT_EQ(shown, "viewer " + figures[at]);
  }
  EXPECT_TRUE(Photos("grid at c.jpg")) << "the show ends and the grid focuses the last photo";
  EXPECT_GE(std::chrono::steady_clock::now() - beforeLast, std::chrono::milliseconds(2900)) << "after one interval";

  // Started on the last photo, even before it came in, the show keeps it
  // one interval and ends too; it never goes back to the first photo.
  type("ok\nok\n");
  const auto started = std::chrono::steady_clock::now();
  seen.clear();
  bool opened = false;
  ASSERT_TRUE(shell_test::eventually([&] {
    std::string now = ask_gui(PhotoScreen);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    opened = opened || now.rfind("viewer", 0) == 0;
    return opened && now == "grid at c.jpg";
  }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900));
  // Back in the grid, the folder is listed again ("grid" while it waits).
  for (const std::string& shown : seen)
    EXPECT_TRUE(shown.rfind("viewer c.jpg", 0) == 0 || shown.rfind("viewer (none)", 0) == 0 || shown == "grid" ||
                shown == "grid at c.jpg")
        << shown;
  type("exit\n");
  stop();
}

// A server that leaves the network takes its browser and its playing film
// with it, as a pulled disk does.
TEST_F(MediaViewerConsoleTest, AServerThatLeavesClosesItsBrowserAndItsFilm) {
  const std::string host = Host();
  fs::create_directories(platform::set_path("/srv/den/Films"));
  ASSERT_EQ(platform::media::WriteSampleFilm(platform::set_path("/srv/den/Films/long.mkv"), 60), "");
  ASSERT_EQ(platform::media::WriteSampleMedia(host), "");
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "a film plays" : "the share is browsed");
    type("server add \"Den NAS\" 192.168.1.20 00:11:22:33:44:55 /srv/den\n");
    ASSERT_NO_FATAL_FAILURE(OpenMediaRow(1));
    ASSERT_TRUE(Devices("devices USB:usba, LAN-S:Den NAS"));
    type("d\nok\n");
    ASSERT_TRUE(Devices("movies / at Films"));
    if (playing) {
      type("ok\n");
      ASSERT_TRUE(Devices("movies /Films at long.mkv"));
      type("ok\n");
      ASSERT_TRUE(shell_test::eventually([] { return ask_gui(FilmState).rfind("1 ", 0) == 0; })) << "the film plays";
    }
    type("server remove Den NAS\n");
    EXPECT_TRUE(Devices("message " + std::to_string(NonMenuSystem::DirectMsgTypeDeviceRemoved)));
    EXPECT_EQ(ask_gui([] { return std::string(MainApp::MediaServices()->GetCurMedium() ? "held" : "left"); }), "left");
    EXPECT_EQ(ask_gui(FilmState).substr(0, 2), "7 ") << "nothing plays";
    type_when_still("exit\n");
  }
  stop();
}

// With repeat one, each new run of a film keeps the audio track chosen.
TEST_F(MediaViewerConsoleTest, ARepeatedFilmKeepsTheAudioTrackChosen) {
  const std::string host = Host();
  ASSERT_EQ(platform::media::WriteSampleMedia(host), "");
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  OnGui([] { MainApp::DeviceInterface()->OnSetMovie_Repeat(2); });
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(1));
  ASSERT_TRUE(Devices("movies / at Movies"));
  type("ok\n");
  ASSERT_TRUE(FocusOn(DeviceRows, "d", "movies /Movies at pattern.mkv"));
  type("ok\n");
  // The sample film: two seconds, MPEG audio first, then AC-3 (format 3).
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(FilmState).rfind("1 ", 0) == 0; }));
  type("audio\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(FilmState).substr(ask_gui(FilmState).size() - 1) == "3"; }));
  // Twice round: each run starts at 0 s again.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(shell_test::eventually([] { return ask_gui(FilmState).rfind("1 1 ", 0) == 0; }));
    ASSERT_TRUE(shell_test::eventually([] { return ask_gui(FilmState).rfind("1 0 ", 0) == 0; })) << "a new run";
    EXPECT_EQ(ask_gui(FilmState), "1 0 3") << "on the track chosen";
  }
  type("exit\n");
  stop();
}

// A photo whose path is longer than the library's record holds: the grid
// shows its name, and OK on it shows what the set says of a file it cannot
// open.
TEST_F(MediaViewerConsoleTest, APhotoWhosePathOutgrowsTheRecordShowsItsNameAndCannotBeOpened) {
  const std::string far = std::string(250, 'f');
  const std::string name = std::string(240, 'p') + ".jpg";
  fs::create_directories(Host() + "/" + far);
  ASSERT_EQ(platform::media::WriteSampleJpeg(Host() + "/" + far + "/" + name, 64, 48, 1, false), "");
  ASSERT_GE(("/mnt/removable/usba/" + far + "/" + name).size(), std::size_t{PSL_URI_SIZE});
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(Photos("grid at " + far));
  type("ok\n");
  ASSERT_TRUE(Photos("grid at " + name));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(WarningBar, "Unsupported File"));
  EXPECT_TRUE(Photos("grid at " + name)) << "no viewer opens";
  type("exit\n");
  stop();
}

// On the GUI thread: the movie list's warning and the size it tells of the
// focused film.
std::string MovieListNotes() {
  auto* movies = Form<MediaPlayer::MovieListView>(WinIDs::WIN_ID_MovieListView);
  if (!movies) return "no list";
  return (movies->WarningMessage ? Utf8(movies->WarningMessage->OnGetMessageInfo()) : "no warning") + " | " +
         SeenText(movies->FileSizeText);
}

// A folder whose path is longer than the library's record opens, as its row
// promises, and so does a folder in it; its film, whose path outgrows the
// record too, tells no size and OK on it says why it does not play; Back
// climbs out again.
TEST_F(MediaViewerConsoleTest, AFolderWhosePathOutgrowsTheRecordOpensAndItsFilmSaysWhyItCannotPlay) {
  const std::string far = std::string(250, 'f'), name = std::string(245, 'm');
  const std::string folder = Host() + "/" + far + "/" + name;
  fs::create_directories(folder + "/Inner");
  ASSERT_EQ(platform::media::WriteSampleFilm(folder + "/film.mkv", 2), "");
  fs::copy_file(folder + "/film.mkv", folder + "/Inner/inner.mkv");
  ASSERT_GE(("/mnt/removable/usba/" + far + "/" + name).size(), std::size_t{PSL_URI_SIZE});
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(1));
  ASSERT_TRUE(Devices("movies / at " + far));
  type("ok\n");
  ASSERT_TRUE(Devices("movies /" + far + " at " + name));
  type("ok\n");
  ASSERT_TRUE(Devices("movies //" + name + " at Inner")) << "the folder opens";
  type("ok\n");
  ASSERT_TRUE(Devices("movies ///Inner at inner.mkv")) << "and the folder in it";
  type("return\n");
  ASSERT_TRUE(Devices("movies //" + name + " at Inner"));
  type("d\n");
  ASSERT_TRUE(Devices("movies //" + name + " at film.mkv"));
  EXPECT_TRUE(ShowsOn(MovieListNotes, "no warning | (hidden)")) << "no size to tell";
  type("ok\n");
  EXPECT_TRUE(ShowsOn(MovieListNotes, "Unsupported File | (hidden)"));
  EXPECT_TRUE(Devices("movies //" + name + " at film.mkv")) << "no player opens";
  type("return\n");
  EXPECT_TRUE(Devices("movies /" + far + " at " + name));
  type("exit\n");
  stop();
}

// A photo with a long name: the grid shortens the name before the photo's
// resolution, in English and French.
TEST_F(MediaViewerConsoleTest, TheGridKeepsALongNameApartFromTheResolution) {
  const std::string host = Host();
  const std::string folder = host + "/Long";
  fs::create_directories(folder);
  const std::string name = std::string(100, 'n') + ".jpg";
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/" + name, 4000, 3000, 1, true), "");
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/x.jpg", 640, 480, 1, true), "");
  ASSERT_NO_FATAL_FAILURE(StartWithDisk());
  ASSERT_NO_FATAL_FAILURE(OpenMediaRow(2));
  ASSERT_TRUE(Photos("grid at Long"));
  type("ok\n");
  ASSERT_TRUE(Photos("grid at " + name));
  for (int32_t menu : {0, 2}) {
    SCOPED_TRACE(menu);
    ask_gui([menu] {
      MainApp::DeviceInterface()->OnSetMenuLanguage(menu);
      return std::string();
    });
    // The language's resolution caption comes with the next look at the photo.
    type("r\n");
    ASSERT_TRUE(Photos("grid at x.jpg"));
    type("l\n");
    ASSERT_TRUE(Photos("grid at " + name));
    EXPECT_TRUE(ShowsOn(GridNameBesideResolution, "apart"));
  }
  EXPECT_TRUE(screenshot_taken("viewer_long_name_grid"));
  type("exit\n");
  stop();
}

// A controller pushes a film, then a picture of a media server: the picture
// shows, with no count on its banner; a folder is refused as no file the
// set plays.
TEST_F(MediaViewerConsoleTest, APushedServerPictureShowsAndAPushedFolderIsRefused) {
  // A set built with the renderer, for this test alone.
  struct WithRenderer {
    WithRenderer() { PSLSIM_SetRendererConfigured(1); }
    ~WithRenderer() { PSLSIM_SetRendererConfigured(-1); }
  } renderer;
  fs::create_directories(platform::set_path("/srv/good"));
  ASSERT_EQ(platform::media::WriteSampleJpeg(platform::set_path("/srv/good/beach.jpg"), 1600, 1200, 1, true), "");
  ASSERT_EQ(platform::media::WriteSampleFilm(platform::set_path("/srv/good/film.mkv"), 2), "");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("server add Good 192.168.1.20 00:11:22:33:44:55 /srv/good\n");
  type("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66\n");
  OnGui([] {
    MainApp::MediaServices()->SetEnableDlna(3);
    MainApp::MediaServices()->SetDmcAccessControl(false);
  });
  type("push film \"Phone\" dlna://Good/film.mkv\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] {
             return std::string(Form<MediaPlayer::MovieFullScreenPlayDMR>(WinIDs::WIN_ID_MoviePlayerDMR) ? "film" : "");
           }) == "film";
  }));
  type("push picture \"Phone\" dlna://Good/beach.jpg\n");
  auto pushed = [] {
    auto* viewer = Form<MediaPlayer::PhotoSingleViewDMR>(WinIDs::WIN_ID_PhotoSingleViewDMR);
    if (!viewer) return std::string("none");
    Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
    if (!current || current->PictureState != Media::PictureDataItem::Decoded) return std::string("waiting");
    MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
    if (!banner || !banner->Visible) return std::string("shown");
    return "shown | " + SeenText(banner->IndexText) + " | " + SeenText(banner->ResolutionText);
  };
  EXPECT_TRUE(ShowsOn(+pushed, "shown | (hidden) | Resolution: 1600 X 1200"));
  EXPECT_TRUE(screenshot_taken("viewer_pushed_server_picture"));
  const int refusals = PSLSIM_RendererRefusals();
  type("push picture \"Phone\" dlna://Good\n");
  EXPECT_EQ(PSLSIM_RendererRefusals(), refusals + 1);
  char why[256] = "";
  ASSERT_EQ(PSLSIM_LastRendererRefusal(why, sizeof why), 1);
  EXPECT_NE(std::string(why).find("no file the set plays"), std::string::npos) << why;
  EXPECT_TRUE(ShowsOn(+pushed, "shown | (hidden) | Resolution: 1600 X 1200")) << "the picture before stays";
  type("push stop \"Phone\"\n");
  stop();
}

// The server set-up lists each server with the address it was given.
TEST_F(MediaViewerConsoleTest, TheServerListShowsEachServersAddress) {
  fs::create_directories(platform::set_path("/srv/média"));
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("server add \"Serveur Média\" 192.168.1.20 00:11:22:33:44:55 /srv/média\n");
  type("serversetup\n");
  auto rows = [] {
    auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    for (int32_t i = 1; i <= agent->Length(); ++i)
      if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data))
        if (auto* servers = Ew::Cast<MediaPlayer::MediaServerSetupDialog>(popups->Focus.get())) {
          std::string shown;
          for (Core::View* view = servers->ServerList.FirstView; view; view = view->NextView)
            if (auto* row = Ew::Cast<ListForm::MediaServerListItem>(view); row && row->Visible)
              shown += Utf8(row->Text) + " " + Utf8(row->AddressText.String);
          return shown;
        }
    return std::string("no list");
  };
  EXPECT_TRUE(ShowsOn(+rows, "Serveur Média 00-11-22-33-44-55"));
  EXPECT_TRUE(screenshot_taken("viewer_server_addresses"));
  type("exit\n");
  stop();
}

}  // namespace
