// How the players look: the movie player's banner over a paused film frame,
// its "Unsupported File" warning, the music player with a song's tags, and
// the photo viewer with and without its banner and on a photo it cannot
// show, the photo grid browsing, on a long name and as the wallpaper chooser;
// and every text of theirs fits in English, French and Spanish.
#include "player_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ge/GenBlend.h"
#include "platform/xpm_video_plane.h"
#include "tests/support/screen_checks.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/Views/Image.h"

namespace PlayerTests {
namespace {

class PlayersLookTest : public PlayerTest {
 protected:
  void TearDown() override {
    if (plane_) {
      root->Remove(plane_);
      EwUnlockObject(plane_);
    }
    PlayerTest::TearDown();
  }
  // The film paused a second in, as the video plane shows it, beneath the
  // on-screen display.
  Core::Group* PausedFilm() {
    device->OnSetMovie_Repeat(2);
    MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
    if (!player) return nullptr;
    Play(1000);
    Key(Core::Pause);
    Play(20);
    ShowPlane();
    return player;
  }
  void ShowPlane() {
    auto* canvas = Ew::New<Graphics::Canvas>();
    canvas->OnSetSize(XPoint{960, 540});
    std::vector<uint32_t> pixels(960 * 540);
    XPMSIM_DrawVideoPlane(pixels.data(), 960, 540, 960);
    {
      Gen::LockedPixels locked(canvas->bitmap);
      if (!locked.Valid()) return;
      for (int32_t y = 0; y < 540; ++y) std::copy_n(pixels.data() + y * 960, 960, locked.At(0, y));
    }
    if (!plane_) {
      plane_ = Ew::New<Views::Image>();
      EwLockObject(plane_);
      plane_->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
      // Above the root's own clear, beneath the application.
      root->Add(plane_, 0);
      root->RestackBehind(plane_, app);
    }
    plane_->OnSetBitmap(canvas);
    plane_->OnSetVisible(true);
  }
  // The film turned into 3D in frame packing: the indicators show with the
  // banner.
  Core::Group* FilmIn3D() {
    device->OnSetMovie_Repeat(2);
    MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
    if (!player) return nullptr;
    XPM_3DTV_SetMode(5);
    XPM_3DTV_SetOutput(1);
    device->ThreeDState.RefreshState();
    Play(1000);
    Key(Core::Pause);
    Play(20);
    return player;
  }
  Core::Group* Unsupported() {
    MediaPlayer::MovieFullScreenPlay* player = PlayFilm("Mixed", "a_broken.mkv");
    if (!player) return nullptr;
    Play(600);
    return player;
  }
  Core::Group* Song() {
    int32_t item = Browse("Music", MediaPlayer::MUSIC, "morning.wav");
    auto* player = OpenPlayer<MediaPlayer::MusicFullScreenPlay>(item);
    if (!player) return nullptr;
    std::srand(7);
    Play(1000);
    return player;
  }
  // A photo of the sample disk in the viewer, with its banner or alone.
  Core::Group* Photo(bool banner) {
    int32_t item = Browse("Photos", MediaPlayer::PHOTO, "beach.jpg");
    auto* viewer = OpenPlayer<MediaPlayer::PhotoSingleView>(item);
    if (!viewer) return nullptr;
    for (int i = 0; i < 6000 && !viewer->PictureShown; ++i) Play(10);
    Play(100);
    if (!banner) Key(Core::Info);
    Play(20);
    return viewer;
  }
  // The grid on the sample disk's photos, every thumbnail in, the second
  // photo focused.
  Core::Group* PhotoGrid(bool chooser) {
    device->PersistentData = MainApp::Store();
    device->OnSetPhotoBrowseMode(0);
    int32_t disk = -1;
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "usba") disk = i;
    MediaPlayer::RegisterWallpaperSetupClass(chooser ? &DeviceProbe::EwClass : nullptr);
    SubSystem::State* state = MediaPlayer::NewWallpaperChooserState(disk);
    if (!chooser) Ew::Cast<MediaPlayer::SelectedParam>(state->Parameter.get())->ReturnClass = &DeviceProbe::EwClass;
    auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(popups->ChangeState(state));
    if (!grid) return nullptr;
    Play(100);
    auto focused = [grid] {
      ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
      return cell && cell->MediaItem ? A(cell->MediaItem->Title) : std::string();
    };
    for (int i = 0; i < 10 && focused() != "Photos"; ++i) {
      Key(Core::Right);
      Play(20);
    }
    if (focused() != "Photos") return nullptr;
    Key(Core::Ok);
    Play(100);
    Key(Core::Right);
    for (int i = 0; i < 100; ++i) Play(10);
    return grid;
  }
  // The grid on a photo whose name is longer than its row, in a folder
  // whose name is longer than the grid is wide.
  Core::Group* LongName() {
    const std::string name =
        "All the photos of the summer holidays at the seaside, with the grandparents, the dog and the neighbours' children";
    const std::string folder = platform::set_path("/mnt/removable/usba/" + name);
    fs::create_directories(folder);
    if (!platform::media::WriteSampleJpeg(
             folder + "/The whole family at the seaside on the first day of the summer holidays.jpg", 4000, 3000, 1,
             true)
             .empty())
      return nullptr;
    device->PersistentData = MainApp::Store();
    device->OnSetPhotoBrowseMode(0);
    int32_t disk = -1;
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "usba") disk = i;
    auto* selected = Ew::New<MediaPlayer::SelectedParam>();
    selected->MediumIndex = disk;
    selected->ReturnClass = &DeviceProbe::EwClass;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::PhotoMultiView::EwClass;
    state->Parameter = selected;
    auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(popups->ChangeState(state));
    if (!grid) return nullptr;
    Play(100);
    auto focused = [grid] {
      ListForm::PhotoGridItem* cell = grid->PhotoGrid.FocusedCell();
      return cell && cell->MediaItem ? A(cell->MediaItem->Title) : std::string();
    };
    if (focused() != name) return nullptr;
    Key(Core::Ok);
    for (int i = 0; i < 100; ++i) Play(10);
    return grid;
  }
  // A photo that cannot be shown: the notice, and a banner without figures.
  Core::Group* FailedPhoto() {
    std::ofstream(platform::set_path("/mnt/removable/usba/Mixed/a_broken.jpg"), std::ios::binary)
        << std::string("\xFF\xD8\xFF broken", 10);
    int32_t item = Browse("Mixed", MediaPlayer::PHOTO, "a_broken.jpg");
    auto* viewer = OpenPlayer<MediaPlayer::PhotoSingleView>(item);
    if (!viewer) return nullptr;
    for (int i = 0; i < 6000 && !viewer->PictureShown; ++i) Play(10);
    Play(100);
    return viewer;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"movie_player_paused_film", [this] { return PausedFilm(); }},
        {"movie_player_3d_indicators", [this] { return FilmIn3D(); }},
        {"movie_player_unsupported_file", [this] { return Unsupported(); }},
        {"music_player_song", [this] { return Song(); }},
        {"photo_viewer_banner", [this] { return Photo(true); }},
        {"photo_viewer_photo", [this] { return Photo(false); }},
        {"photo_grid_thumbnails", [this] { return PhotoGrid(false); }},
        {"photo_grid_chooser", [this] { return PhotoGrid(true); }},
        {"photo_grid_long_name", [this] { return LongName(); }},
        {"photo_viewer_failed_photo", [this] { return FailedPhoto(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              Key(Core::Exit);
              MediaPlayer::RegisterWallpaperSetupClass(nullptr);
              XPMSIM_Reset3D();
              if (plane_) plane_->OnSetVisible(false);
              Play(20);
            },
            // The help bar the screen puts up beside it.
            [this] {
              std::vector<Core::Group*> beside;
              if (auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar)) beside.push_back(bar);
              return beside;
            }};
  }

 private:
  Views::Image* plane_ = nullptr;
};

TEST_F(PlayersLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(PlayersLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace PlayerTests
