// How the recording playback screens look, and that their texts fit in
// English, French and Spanish.
#include "playback_fixture.h"
#include "tests/support/text_fit.h"
#include "units/Record/TimerDialogs.h"

namespace RecordPlaybackTests {
namespace {

// Compares the recording playback screens with reference pictures and searches them for texts that
// are too long for their place. The tests enter through the device selection or directly through
// the list, then go on by keys to the play options and the full-screen player. Time is run and the
// root updated before a picture is compared, so that the preview, the banner and the canvas have
// reached a known state. An empty result from Misfits means that every text it examined fits.
class PlaybackLook : public PlaybackTest {
 protected:
  std::vector<std::string> Misfits(Core::Group* screen) { return TestSupport::TextsThatDoNotFit(screen); }
  // Asks for the selection in its recording mode, which travels as the state's parameter. The
  // result is null once the selection has moved on to the only disk or has closed for want of one,
  // so the tests here ignore it and ask List() instead.
  MediaPlayer::MediaDeviceSelectDialog* OpenDevices() {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = MediaPlayer::RECORD;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::MediaDeviceSelectDialog::EwClass;
    state->Parameter = open;
    popups->ChangeState(state);
    Cycle();
    return Open<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer);
  }
};

// With the one disk the device selection never shows: it opens the disk's
// recordings at once, and Back from them goes past it to where it came from.
TEST_F(PlaybackLook, TheOnlyDiskSkipsTheDeviceSelectionBothWays) {
  OpenDevices();
  EXPECT_EQ(nullptr, Open<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer));
  Record::RecordPlaybackDialog* dialog = List();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("usba", A(dialog->DiskName)) << "the last four characters of the mount path";
  // Long enough for the delayed preview to start, so the picture shows a running playback.
  Run(600);
  // A fixed volume before the key gives the volume display the same level on every run.
  device->OnSetVolume(24);
  Key(Core::VolumeUp);
  Run(1000);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "recording_playback_list"));
  Key(Core::Return);
  Cycle();
  // Back has two screens to pass, the list and the device selection behind it, so two cycles run
  // before the check.
  Cycle();
  EXPECT_EQ(nullptr, List());
  EXPECT_EQ(nullptr, Open<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer)) << "skipped backwards";
}

// YELLOW on live television closes the pop-ups and opens the device
// selection for recordings, which goes straight to the only disk.
TEST_F(PlaybackLook, YellowOpensTheOnlyDisksRecordings) {
  Record::RegisterRecordScreens();
  Key(Core::Yellow);
  Cycle();
  Record::RecordPlaybackDialog* dialog = List();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("usba", A(dialog->DiskName));
}

TEST_F(PlaybackLook, WithoutADiskTheDeviceSelectionSaysSo) {
  ASSERT_EQ(0, XPMSIM_UnplugDisk("usba"));
  OpenDevices();
  Cycle();
  EXPECT_EQ(nullptr, Open<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer));
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeNoMediaDevice, MessageShown());
  EXPECT_EQ(nullptr, List());
  // Plugged in again so that the simulator is left as it was found.
  ASSERT_EQ(0, XPMSIM_PlugDisk("usba"));
}

TEST_F(PlaybackLook, ThePlayOptionsAndTheBanner) {
  Record::RecordPlaybackDialog* dialog = OpenList();
  ASSERT_NE(nullptr, dialog);
  Focus(dialog, 2);
  // The first Ok opens the play options of the second row; the Ok after the picture takes the
  // focused option and starts the full-screen player.
  Key(Core::Ok);
  Cycle();
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "recording_play_options"));
  Key(Core::Ok);
  Cycle();
  Record::RecordPlaybackFullScreenDialog* player = Player();
  ASSERT_NE(nullptr, player);
  device->OnSetPlayback_Repeat(2);
  // Setting the mode on the device does not reach the open banner by itself; the message makes the
  // player take it over.
  MainApp::SendMessage(Constants::MSG_APPLY_REPEAT, -1, nullptr);
  Cycle();
  EXPECT_EQ(2, player->Banner->RepeatMode);
  XPMSIM_Pump(5000);
  Run(1000);
  Key(Core::FastForward);
  Key(Core::FastForward);
  Run(1000);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "recording_playback_banner"));
  // The repeat mode is kept by the device and not by the player, so it is set back here.
  device->OnSetPlayback_Repeat(0);
}

TEST_F(PlaybackLook, TextsFitInEachLanguage) {
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    DBSIM_LoadRecords(nullptr, nullptr, 0);
    OpenDevices();
    Record::RecordPlaybackDialog* dialog = List();
    ASSERT_NE(nullptr, dialog);
    Run(600);
    // The rate text and the mute display are brought up first, so that they are measured along
    // with the rest.
    Key(Core::FastForward);
    Key(Core::Mute);
    EXPECT_EQ(Misfits(dialog), std::vector<std::string>{});
    Key(Core::Mute);
    Focus(dialog, 2);
    Key(Core::Ok);
    Cycle();
    Record::PlayOptionsDialog* options = Options();
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(Misfits(options), std::vector<std::string>{});
    Key(Core::Ok);
    Cycle();
    Record::RecordPlaybackFullScreenDialog* player = Player();
    ASSERT_NE(nullptr, player);
    Key(Core::Info);
    EXPECT_EQ(Misfits(player->Banner), std::vector<std::string>{});
    // Leaves the player so that the next language starts again from the device selection.
    Key(Core::Exit);
    Cycle();
  }
}

}  // namespace
}  // namespace RecordPlaybackTests
