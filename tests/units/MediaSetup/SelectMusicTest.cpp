// The background-music chooser over a running slide show: its folders, the
// way back up, the choice of a song, and the show going on behind it.
#include <functional>

#include "setup_fixture.h"

#include "platform/media_samples.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/MenuSystem/QuickPopups.h"
#include "units/SkinControls/SkinArt.h"

namespace SetupTests {
namespace {

namespace fs = std::filesystem;
constexpr int kPhotos = 6;

class SelectMusicTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    const std::string show = platform::set_path("/mnt/removable/usba/Show");
    fs::create_directories(show);
    for (int i = 0; i < kPhotos; ++i)
      ASSERT_EQ(platform::media::WriteSampleJpeg(show + "/photo" + std::to_string(i) + ".jpg", 320, 240, 1, false), "");
    device->PersistentData = MainApp::Store();
    device->OnSetMM_IntervalTime(0);  // 3 s
    device->OnSetPhoto_Repeat(1);
    device->OnSetBackgroundMusicOnOff(1);
  }
  // The viewer on the first photo of the folder, its slide show running.
  MediaPlayer::PhotoSingleView* RunningShow() {
    int32_t item = Browse("Show", MediaPlayer::PHOTO, "photo0.jpg");
    if (item < 0) return nullptr;
    auto* viewer = OpenPlayer<MediaPlayer::PhotoSingleView>(item);
    if (!viewer || !WaitFor([viewer] { return viewer->PictureShown; })) return nullptr;
    Key(Core::Ok);
    Play(20);
    return viewer->IsSlideshow ? viewer : nullptr;
  }
  // The chooser as the quick menu's music page opens it, its first folder read.
  MediaPlayer::SelectBGMusicDialog* OpenChooser() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::SelectBGMusicDialog::EwClass;
    state->PrevState = &QuickMenu::BgMusicMenu::EwClass;
    auto* chooser = Ew::Cast<MediaPlayer::SelectBGMusicDialog>(popups->ChangeState(state));
    if (!chooser || !WaitFor([chooser] { return chooser->MusicList.Visible; })) return nullptr;
    return chooser;
  }
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) Play(10);
    return done();
  }
  static std::vector<std::string> Rows(MediaPlayer::SelectBGMusicDialog* chooser) {
    std::vector<std::string> rows;
    if (!chooser->MusicList.Visible) return rows;
    for (Core::View* view = chooser->MusicList.FirstView; view; view = view->NextView)
      if (auto* row = Ew::Cast<ListForm::BGMListItem>(view); row && row->Visible) rows.push_back(A(row->Text));
    return rows;
  }
  static std::string Focused(MediaPlayer::SelectBGMusicDialog* chooser) {
    ListForm::MediaContentListItem* row = chooser->MusicList.FocusedItem();
    return row ? A(row->Text) : "(none)";
  }
  // Down until the row is focused, then OK; false when no row has the text.
  bool Choose(MediaPlayer::SelectBGMusicDialog* chooser, const std::string& text) {
    for (int i = 0; i < 20 && Focused(chooser) != text; ++i) Key(Core::Down);
    if (Focused(chooser) != text) return false;
    Key(Core::Ok);
    return true;
  }
  static int Decodes() { return static_cast<int>(TestSupport::MediaLibraryCalls("PslMediaRequestPictureOfUri").size()); }
};

TEST_F(SelectMusicTest, OpensAtTheTopFolderAndBackClimbsBeforeItCloses) {
  ASSERT_NE(RunningShow(), nullptr);
  MediaPlayer::SelectBGMusicDialog* chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(A(chooser->FolderText.String), "/");
  std::vector<std::string> top = Rows(chooser);
  ASSERT_TRUE(Choose(chooser, "Music")) << ::testing::PrintToString(top);
  ASSERT_TRUE(WaitFor([&] { return Rows(chooser) != top && chooser->MusicList.Visible; }));
  EXPECT_EQ(A(chooser->FolderText.String), "/Music");
  Key(Core::Return);
  ASSERT_TRUE(WaitFor([&] { return Rows(chooser) == top; }));
  EXPECT_EQ(A(chooser->FolderText.String), "/");
  EXPECT_EQ(Chooser(), chooser) << "Back inside a folder keeps the chooser open";
  Key(Core::Return);
  EXPECT_EQ(Chooser(), nullptr);
}

TEST_F(SelectMusicTest, ChoosingASongSwitchesTheMusicWhileTheShowGoesOnBehind) {
  MediaPlayer::PhotoSingleView* viewer = RunningShow();
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->Banner.get(), nullptr);
  // The music of the show so far: the folder's first song.
  MediaPlayer::SelectBGMusicDialog* chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(Choose(chooser, "Music"));
  ASSERT_TRUE(WaitFor([&] { return A(chooser->FolderText.String) == "/Music" && chooser->MusicList.Visible; }));
  std::vector<std::string> songs = Rows(chooser);
  ASSERT_EQ(songs.size(), 3u) << ::testing::PrintToString(songs);
  ASSERT_TRUE(Choose(chooser, songs.front()));
  Play(50);
  ASSERT_TRUE(bridge->OnGetIsBgmPlaying());

  chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(Choose(chooser, "Music"));
  ASSERT_TRUE(WaitFor([&] { return A(chooser->FolderText.String) == "/Music" && chooser->MusicList.Visible; }));
  // The show keeps changing pictures while the chooser is open: one every
  // 3 s of the set's clock.
  int decodes = Decodes();
  Play(7000);
  EXPECT_GE(Decodes() - decodes, 2);
  PSLSIM_ClearCalls();
  ASSERT_TRUE(Choose(chooser, songs.back()));
  Play(50);
  EXPECT_EQ(Chooser(), nullptr);
  // The first song stops; the folder becomes the playlist and plays from
  // the chosen song, its third entry. (The pictures, the focused rows and
  // the collector's freeing of the old playlist are not what is looked at.)
  std::vector<std::string> music;
  for (const std::string& call : TestSupport::MediaLibraryCalls())
    if (call.rfind("PslMediaRequestPictureOfUri", 0) != 0 && call.rfind("PslMediaSelectItem", 0) != 0 &&
        call.rfind("PslMediaPlaylistDestroy", 0) != 0)
      music.push_back(call);
  EXPECT_EQ(music, (std::vector<std::string>{"PslExternalSendNavCommand(5, 0, 0) = 0", "PslMediaPlaylistCreate(7, 5) = 0",
                                             "PslMediaSetPlaylist(3, 7, 5) = 0", "PslMediaPlaylistSeek(3, 2) = 0",
                                             "PslExternalSendNavCommand(38, 1, 3) = 0",
                                             "PslExternalSendNavCommand(3, 0, 0) = 0", "PslGuiSetRepeatMode(2) = 0"}));
  EXPECT_TRUE(bridge->OnGetIsBgmPlaying());
  EXPECT_EQ(viewer->Banner->BgmIcon.Bitmap.get(), SkinBin::Art::Bitmap(MediaPlayers::MediaPlayerBGM));
  decodes = Decodes();
  Play(7000);
  EXPECT_GE(Decodes() - decodes, 2) << "the show goes on after the choice";
}

TEST_F(SelectMusicTest, WithTheMusicOffAChoiceOnlySetsThePlaylist) {
  device->OnSetBackgroundMusicOnOff(0);
  MediaPlayer::PhotoSingleView* viewer = RunningShow();
  ASSERT_NE(viewer, nullptr);
  MediaPlayer::SelectBGMusicDialog* chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(Choose(chooser, "Music"));
  ASSERT_TRUE(WaitFor([&] { return A(chooser->FolderText.String) == "/Music" && chooser->MusicList.Visible; }));
  PSLSIM_ClearCalls();
  Key(Core::Play);
  Play(50);
  EXPECT_EQ(Chooser(), nullptr);
  EXPECT_TRUE(bridge->IsBgmSelected());
  EXPECT_FALSE(bridge->OnGetIsBgmPlaying());
  EXPECT_TRUE(TestSupport::MediaLibraryCalls("PslExternalSendNavCommand(3").empty());
  EXPECT_EQ(viewer->Banner->BgmIcon.Bitmap.get(), SkinBin::Art::Bitmap(MediaPlayers::BgmGrayout));
}

TEST_F(SelectMusicTest, PullingTheBrowsedDiskClosesTheChooserWithTheRemovalMessage) {
  ASSERT_NE(RunningShow(), nullptr);
  ASSERT_NE(OpenChooser(), nullptr);
  // Another disk going away changes nothing.
  gate->Broadcast(Ew::New<Events::StatusEvent>()->Initialize(18, 5, 0, 243, 0));
  Play(20);
  ASSERT_NE(Chooser(), nullptr);
  XPMSIM_UnplugDisk("usba");
  Play(50);
  EXPECT_EQ(Chooser(), nullptr);
  auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypeDeviceRemoved);
}

}  // namespace
}  // namespace SetupTests
