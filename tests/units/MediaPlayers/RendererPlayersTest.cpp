// The renderer players: a controller's push opens the player of its kind
// with the start message, the playback's start takes the message away, a
// push of another kind replaces the player, a stop closes it 3 s later
// unless a new push comes, and the renderer players ignore the keys that
// would choose another item.
#include <cstdlib>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "platform/media_servers.h"
#include "platform/psl_renderer.h"
#include "platform/xpm_volume.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "tests/support/screen_checks.h"
#include "units/WidgetManager/ProductWidgetManager.h"

namespace PlayerTests {
namespace {

constexpr const char* kFilm = "/mnt/removable/usba/Movies/pattern.mkv";
constexpr const char* kPicture = "/mnt/removable/usba/Photos/beach.jpg";
constexpr const char* kSong = "/mnt/removable/usba/Music/morning.wav";

class RendererPlayersTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    MediaPlayer::RegisterPlayers();
    ASSERT_EQ(platform::media::AddNetworkDevice({true, "Phone", "192.168.1.30", "00:11:22:33:44:66", ""}), "");
    bridge->SetEnableDlna(3);
    bridge->SetDmcAccessControl(false);
  }
  int32_t Push(uint16_t contentClass, const char* uri, int32_t volume = -1) {
    return PSLSIM_ControllerPush("Phone", contentClass, uri, "Pushed", volume);
  }
  template <class T>
  T* Front(int32_t windowId) {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    return Ew::Cast<T>(widgets->FindForm(windowId));
  }
  MediaPlayer::MovieFullScreenPlayDMR* Movie() {
    return Front<MediaPlayer::MovieFullScreenPlayDMR>(WinIDs::WIN_ID_MoviePlayerDMR);
  }
  MediaPlayer::PhotoSingleViewDMR* Photo() {
    return Front<MediaPlayer::PhotoSingleViewDMR>(WinIDs::WIN_ID_PhotoSingleViewDMR);
  }
  MediaPlayer::MusicFullScreenPlayDMR* Music() {
    return Front<MediaPlayer::MusicFullScreenPlayDMR>(WinIDs::WIN_ID_MusicPlayerDMR);
  }
  static std::string StartMessage(MediaPlayer::MediaPlayerFullScreenTemplate* player) {
    return player && player->DmrStartMsg ? A(player->DmrStartMsg->MessageInfo) : "(none)";
  }
};

// A pushed film opens the renderer movie player with the start message; the
// film's start replaces the message by the banner.
TEST_F(RendererPlayersTest, APushedFilmOpensTheRendererPlayerWithTheStartMessage) {
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, kFilm), 0);
  Play(20);
  MediaPlayer::MovieFullScreenPlayDMR* player = Movie();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsDMR);
  EXPECT_TRUE(device->OnGetIsInDmrPlay());
  // The start message until the film shows: its report comes with the push.
  EXPECT_TRUE(player->DmrStartMsg || (player->Banner && player->Banner->Visible));
  Play(200);
  EXPECT_EQ(StartMessage(player), "(none)");
  ASSERT_TRUE(player->Banner);
  EXPECT_TRUE(player->Banner->Visible);
  EXPECT_EQ(Shown(player->Banner->FileSizeText),
            A(MediaPlayer::FileSizeString(static_cast<int32_t>(std::filesystem::file_size(platform::set_path(kFilm))))))
      << "the film's size, below a mebibyte";
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_STREQ(info.location, kFilm);

  // Skip keys choose nothing for the controller.
  PSLSIM_ClearCalls();
  Key(Core::SkipForward);
  Key(Core::SkipBack);
  EXPECT_EQ(Commands(), std::vector<std::string>{});
}

// The message shows alone while nothing plays yet.
TEST_F(RendererPlayersTest, TheStartMessageShowsUntilPlaybackBegins) {
  auto* report = Ew::New<Events::DMRStatusEvent>()->Initialize(PSL_RENDERER_VIDEO, 3, S(kFilm), "Film");
  gate->Broadcast(report);
  Cycle();
  MediaPlayer::MovieFullScreenPlayDMR* player = Movie();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(StartMessage(player), "Media playback from a remote server is starting.");
  EXPECT_FALSE(player->Banner->Visible) << "the banner starts hidden";
  EXPECT_EQ(player->ShowWaiting, 1);
}

// A picture while the film plays: the photo viewer replaces the player and
// tells the renderer the picture showed. A film again replaces the viewer.
TEST_F(RendererPlayersTest, APushOfAnotherKindReplacesThePlayer) {
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, kFilm), 0);
  Play(200);
  ASSERT_NE(Movie(), nullptr);
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  ASSERT_EQ(Push(PSL_RENDERER_PICTURE, kPicture), 0);
  Play(200);
  EXPECT_EQ(Movie(), nullptr);
  MediaPlayer::PhotoSingleViewDMR* viewer = Photo();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->PictureShown);
  // The picture is the controller's alone: its banner counts no items.
  EXPECT_TRUE(device->OnGetIsInDmrPlay());
  ASSERT_TRUE(viewer->Banner);
  EXPECT_TRUE(viewer->Banner->Visible);
  EXPECT_EQ(Shown(viewer->Banner->IndexText), "(hidden)");
  EXPECT_EQ(Shown(viewer->Banner->ResolutionText), "Resolution: 1600 X 1200");
  EXPECT_EQ(TestSupport::MiddlewareCalls("updateDMRState"), std::vector<std::string>{"updateDMRState(2)"});
  EXPECT_EQ(StartMessage(viewer), "(none)");
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 7) << "the film stopped";

  ASSERT_EQ(Push(PSL_RENDERER_MUSIC, kSong), 0);
  Play(200);
  EXPECT_EQ(Photo(), nullptr);
  EXPECT_NE(Music(), nullptr);
}

// A picture of a media server, known by its "dlna://" URI alone, shows.
TEST_F(RendererPlayersTest, APushedPictureOfAServerShows) {
  fs::create_directories(platform::set_path("/srv/good"));
  fs::copy_file(platform::set_path(kPicture), platform::set_path("/srv/good/beach.jpg"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Good", "192.168.1.20", "00:11:22:33:44:55", "/srv/good"}), "");
  struct Remove {
    ~Remove() { platform::media::RemoveNetworkDevice("Good"); }
  } remove;
  ASSERT_EQ(Push(PSL_RENDERER_PICTURE, "dlna://Good/beach.jpg"), 0);
  Play(200);
  MediaPlayer::PhotoSingleViewDMR* viewer = Photo();
  ASSERT_NE(viewer, nullptr);
  Media::PictureDataItem* shown = viewer->slideshowAnimator.Current;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PictureState, Media::PictureDataItem::Decoded);
  EXPECT_EQ(Shown(viewer->Banner->ResolutionText), "Resolution: 1600 X 1200");
  EXPECT_EQ(PSLSIM_RendererRefusals(), 0);
}

// A film the set cannot play: the warning stays, nothing is skipped to.
TEST_F(RendererPlayersTest, TheWarningOfAnUnplayableFilmStays) {
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, "/mnt/removable/usba/Mixed/a_broken.mkv"), 0);
  Play(100);
  MediaPlayer::MovieFullScreenPlayDMR* player = Movie();
  ASSERT_NE(player, nullptr);
  PSLSIM_ClearCalls();
  Play(5000);
  ASSERT_EQ(Movie(), player);
  ASSERT_TRUE(player->PlaybackWarnMsg);
  EXPECT_EQ(A(player->PlaybackWarnMsg->MessageInfo), "Unsupported File");
  EXPECT_EQ(Commands(), std::vector<std::string>{});
}

// A stop closes the player 3 s later with the waiting circle meanwhile; a
// new push within the 3 s keeps it.
TEST_F(RendererPlayersTest, AStopClosesThePlayerThreeSecondsLaterUnlessANewPushComes) {
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, kFilm), 0);
  Play(200);
  ASSERT_NE(Movie(), nullptr);
  ASSERT_EQ(PSLSIM_ControllerStop("Phone"), 0);
  Play(20);
  ASSERT_NE(Movie(), nullptr);
  EXPECT_EQ(Movie()->ShowWaiting, 1);
  Play(2000);
  ASSERT_NE(Movie(), nullptr) << "still waiting for the controller";
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, kFilm), 0);
  Play(2000);
  ASSERT_NE(Movie(), nullptr) << "the new push cancelled the exit";
  EXPECT_EQ(Movie()->TimeOutValue, 0);

  ASSERT_EQ(PSLSIM_ControllerStop("Phone"), 0);
  Play(2950);
  ASSERT_NE(Movie(), nullptr);
  Play(100);
  EXPECT_EQ(Movie(), nullptr) << "closed 3 s after the stop";
  EXPECT_FALSE(device->OnGetIsInDmrPlay());
  EXPECT_FALSE(bridge->dmrMode);
}

// The renderer refuses before anything opens: an unapproved controller
// while access control is on, a file outside the media. A push's volume is
// held at the stored maximum.
TEST_F(RendererPlayersTest, RefusedPushesOpenNothingAndTheVolumeIsCapped) {
  bridge->SetDmcAccessControl(true);
  EXPECT_EQ(Push(PSL_RENDERER_VIDEO, kFilm), PSL_RENDERER_NOT_APPROVED);
  Play(200);
  EXPECT_EQ(Movie(), nullptr);
  bridge->SetDmcAccessControl(false);
  EXPECT_EQ(Push(PSL_RENDERER_PICTURE, "file:///etc/passwd"), PSL_RENDERER_NO_ENTRY);
  Play(200);
  EXPECT_EQ(Photo(), nullptr);

  bridge->LimitDmcVolume(40);
  ASSERT_EQ(Push(PSL_RENDERER_VIDEO, kFilm, 90), 0);
  Play(200);
  int volume = -1;
  ASSERT_EQ(XPM_GetVolume(&volume), 0);
  EXPECT_EQ(volume, 40);
  EXPECT_NE(Movie(), nullptr);
}

// What the viewer sees: the movie player's start message before anything
// plays, the pushed picture, and the music player; in three languages.
class RendererPlayersLookTest : public RendererPlayersTest {
 protected:
  Core::Group* Starting() {
    gate->Broadcast(Ew::New<Events::DMRStatusEvent>()->Initialize(PSL_RENDERER_VIDEO, 3, S(kFilm), "Film"));
    Cycle();
    return Movie();
  }
  Core::Group* Picture() {
    if (Push(PSL_RENDERER_PICTURE, kPicture) != 0) return nullptr;
    for (int i = 0; i < 600 && !(Photo() && Photo()->PictureShown); ++i) Play(10);
    Play(100);
    return Photo();
  }
  Core::Group* Song() {
    if (Push(PSL_RENDERER_MUSIC, kSong) != 0) return nullptr;
    std::srand(7);
    Play(1000);
    return Music();
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"renderer_movie_starting", [this] { return Starting(); }},
        {"renderer_photo_pushed", [this] { return Picture(); }},
        {"renderer_music_pushed", [this] { return Song(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              Key(Core::Exit);
              Play(20);
            },
            {}};
  }
};

TEST_F(RendererPlayersLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(RendererPlayersLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace PlayerTests
