// The movie and music players over the sample disk: the banner and its
// time-outs, trick play, the end of the playlist, unplayable files, audio
// tracks and subtitles, skip back, seeking while paused, 3D and the ways out.
#include "player_fixture.h"
#include "platform/media_servers.h"

#include <algorithm>
#include <functional>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Events/PowerEvents.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/SkinControls/SkinArt.h"

// The classes are declared in the included headers, but their class records are defined once for
// the whole test program. The other player tests use ListProbe and DeviceProbe through the same
// fixture and do not repeat these lines; a second definition would clash when linking.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)
EW_DEFINE_CLASS(PlayerTests::BridgeGate, Core::Group)
EW_DEFINE_CLASS(PlayerTests::ListProbe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PlayerTests::DeviceProbe, NonMenuSystem::WidgetClass)

namespace PlayerTests {
namespace {

// Gives the bitmap to compare icons with by pointer, so it relies on the skin art returning one
// object per resource.
Resources::Bitmap* BitmapOf(const XVariant<XResourceData>& resource) { return SkinBin::Art::Bitmap(resource); }

TEST_F(PlayerTest, TheBannerShowsWhatPlaysHidesAfterEightSecondsAndInfoKeepsItUpForAMinute) {
  device->OnSetMovie_Repeat(2);  // the film plays on and on
  MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
  ASSERT_NE(player, nullptr);
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  ASSERT_NE(banner, nullptr);
  Play(1000);
  EXPECT_TRUE(banner->Visible);
  EXPECT_EQ(Shown(banner->IndexText), "2/2");
  EXPECT_EQ(Shown(banner->TitleText), "pattern.mkv");
  // Read from the bridge without running the clock in between, so the banner's times can be
  // compared with the very position it was last told.
  Overlay::PlaybackInfo* info = bridge->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  // Besides checking that the film has not ended, this keeps the total above zero for the division
  // below.
  ASSERT_GT(info->TotalTime, info->CurrentTime);
  EXPECT_EQ(Shown(banner->ElapsedText), A(Overlay::PlaybackInfo::FormatTime(info->CurrentTime)));
  EXPECT_EQ(Shown(banner->TotalText), A(Overlay::PlaybackInfo::FormatTime(info->TotalTime)));
  // Whole percent, rounded down: a film 1 s into 3 s would give 33.
  EXPECT_EQ(banner->ProgressBar.Value, static_cast<int32_t>(info->CurrentTime * 100 / info->TotalTime));
  EXPECT_TRUE(banner->ProgressBar.Visible);
  EXPECT_EQ(banner->RepeatIcon.Bitmap.get(), BitmapOf(Bitmaps::MediaPlayerRepeatOne));
  EXPECT_EQ(banner->PlayStateIcon.Bitmap.get(), BitmapOf(Bitmaps::MediaPlay));

  // With the second already played this makes 7.9 s, just short of the eight; the 200 ms that
  // follow lead to 8.1 s.
  Play(6900);
  EXPECT_TRUE(banner->Visible) << "up for eight seconds";
  Play(200);
  EXPECT_FALSE(banner->Visible);
  EXPECT_NE(Movie(), nullptr) << "the banner hides, the player stays";

  Key(Core::Info);
  EXPECT_TRUE(banner->Visible);
  // The same bracket around a minute: still up after 59.9 s, gone after 60.1 s.
  Play(59900);
  EXPECT_TRUE(banner->Visible) << "INFO keeps it up for a minute";
  Play(200);
  EXPECT_FALSE(banner->Visible);
  Key(Core::Info);
  Key(Core::Info);
  EXPECT_FALSE(banner->Visible) << "a second INFO hides it";
}

// "File Size: 12,345Byte" for a file of the disk below a mebibyte.
std::string FileSizeOf(const std::string& file) {
  // The path is relative to the root of the sample disk, as in "Movies/clip.avi".
  const std::string digits = std::to_string(fs::file_size(platform::set_path("/mnt/removable/usba/" + file)));
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Groups the digits from the right: 1234 gets its comma before the digit at i = 1, where three
    // are left, and becomes 1,234.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return "File Size: " + grouped + "Byte";
}

// The film banner tells the size of the film playing, and of the next one
// once the playlist moves on to it.
TEST_F(PlayerTest, TheFilmBannerShowsTheSizeOfTheFilmPlaying) {
  // Repeat one must not be set here, or clip.avi would start again and the playlist would not
  // reach pattern.mkv.
  MediaPlayer::MovieFullScreenPlay* player = PlayFilm("Movies", "clip.avi");
  ASSERT_NE(player, nullptr);
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  ASSERT_NE(banner, nullptr);
  // If both films had the same size, a banner that kept the old figure would pass unnoticed.
  ASSERT_NE(FileSizeOf("Movies/clip.avi"), FileSizeOf("Movies/pattern.mkv"));
  Play(300);
  EXPECT_EQ(Shown(banner->TitleText), "clip.avi");
  EXPECT_EQ(Shown(banner->FileSizeText), FileSizeOf("Movies/clip.avi"));
  // Makes 1.5 s in all, past the end of the short clip. The title is asserted first, so the size
  // is compared once the second film is known to be playing.
  Play(1200);
  ASSERT_EQ(Shown(banner->TitleText), "pattern.mkv") << "the next film plays";
  EXPECT_EQ(Shown(banner->FileSizeText), FileSizeOf("Movies/pattern.mkv"));
}

TEST_F(PlayerTest, WindingDoublesTheShownSpeedUpToSixteenAndPlayGoesBackToThePlayIcon) {
  device->OnSetMovie_Repeat(2);
  MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
  ASSERT_NE(player, nullptr);
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  struct Press {
    uint16_t key;
    const char* speed;
    const XVariant<XResourceData>* icon;
  };
  // One row per key press, in order, each building on the state the row before left. Fast forward
  // runs through x2, x4, x8 and x16, and the fifth press returns to normal play. Rewind starts at
  // x2 again, and Play ends it from x4.
  const Press presses[] = {
      {Core::FastForward, "x2", &Bitmaps::MediaForward},  {Core::FastForward, "x4", &Bitmaps::MediaForward},
      {Core::FastForward, "x8", &Bitmaps::MediaForward},  {Core::FastForward, "x16", &Bitmaps::MediaForward},
      {Core::FastForward, "(hidden)", &Bitmaps::MediaPlay}, {Core::Rewind, "x2", &Bitmaps::MediaBackward},
      {Core::Rewind, "x4", &Bitmaps::MediaBackward},      {Core::Play, "(hidden)", &Bitmaps::MediaPlay},
  };
  // Cleared once before the loop, so the counts below cover all eight presses.
  PSLSIM_ClearCalls();
  for (const Press& press : presses) {
    SCOPED_TRACE(std::string("after key ") + std::to_string(press.key) + ", " + press.speed);
    // Rewinding to the start would play on by itself: wind from the middle.
    if (press.key == Core::Rewind) bridge->RequestSeek(1);
    Key(press.key);
    Play(20);
    EXPECT_EQ(Shown(banner->SpeedText), press.speed);
    EXPECT_EQ(banner->PlayStateIcon.Bitmap.get(), BitmapOf(*press.icon));
    EXPECT_TRUE(banner->Visible);
  }
  std::vector<std::string> sent = Commands();
  // Five presses of fast forward send five commands: the fifth goes out as the same command,
  // although it brings the film back to normal speed.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "PslExternalSendNavCommand(25, 0, 0)"), 5);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "PslExternalSendNavCommand(27, 0, 0)"), 2);
  EXPECT_EQ(sent.back(), "PslExternalSendNavCommand(3, 0, 0)");

  // Winding keeps the banner up, and INFO then does nothing.
  Key(Core::FastForward);
  // One second more than the banner's usual eight, so a time-out still running would have hidden
  // it.
  Play(9000);
  EXPECT_TRUE(banner->Visible);
  Key(Core::Info);
  EXPECT_TRUE(banner->Visible);
  Key(Core::Play);
  // The eight seconds count from the Play key, not from the first showing: 7.9 s after it the
  // banner is up, at 8.1 s it is gone.
  Play(7900);
  EXPECT_TRUE(banner->Visible);
  Play(200);
  EXPECT_FALSE(banner->Visible) << "play gives the banner its eight seconds again";
}

TEST_F(PlayerTest, AtTheEndOfThePlaylistMusicReturnsAtOnceAndAFilmTenSecondsLaterOnTheLastItem) {
  struct Case {
    const char* name;
    XClass player;
    uint16_t kind;
    const char* folder;
    const char* first;
    const char* last;
    // Taken together with returnsAfter this sets the checkpoints. Music with 5000 is checked at
    // 4.7 s, still playing, and at 5.3 s, back at the list. The film with 3000 and 10000 is
    // checked at 2.7, 3.3 and 12.7 s without the list, and at 13.3 s with it.
    uint32_t playing;  // from the first item's start to the end of the last
    uint32_t returnsAfter;
  };
  const Case cases[] = {
      {"music", &MediaPlayer::MusicFullScreenPlay::EwClass, MediaPlayer::MUSIC, "Music", "morning.wav", "untagged.wav",
       5000, 0},
      {"movie", &MediaPlayer::MovieFullScreenPlay::EwClass, MediaPlayer::MOVIE, "Movies", "clip.avi", "pattern.mkv",
       3000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t first = Browse(c.folder, c.kind, c.first);
    int32_t last = EntryTitled(c.last);
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    // Builds the state by hand because the player's class differs from case to case, while the
    // OpenPlayer helper takes it as a template argument.
    auto* selected = Ew::New<MediaPlayer::SelectedParam>();
    selected->ItemIndex = first;
    // The class to go on to from the list. It has to travel through the player to the list, where
    // the PrevState check below finds it.
    selected->ReturnClass = &DeviceProbe::EwClass;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = c.player;
    state->Parameter = selected;
    state->PrevState = &ListProbe::EwClass;
    Primitives::KeyRoutingForm* player = popups->ChangeState(state);
    ASSERT_NE(player, nullptr);
    player->PrevState = &ListProbe::EwClass;
    // The films' lengths are their containers', a little over or under.
    Play(c.playing - 300);
    ASSERT_EQ(List(), nullptr) << "still playing";
    Play(600);
    // Music has no waiting time, so its list must be open already at this point; these checks are
    // for the film alone.
    if (c.returnsAfter > 0) {
      ASSERT_EQ(List(), nullptr) << "not at once";
      Play(c.returnsAfter - 600);
      ASSERT_EQ(List(), nullptr) << "not before its time";
      Play(600);
    }
    ListProbe* list = List();
    ASSERT_NE(list, nullptr) << "back at the list";
    // EntryTitled() counts from zero and the list from one. The first item is what the player was
    // opened on, so this also shows that the focus follows the playlist.
    EXPECT_EQ(list->FocusedItem, last + 1) << "on the item played last";
    EXPECT_EQ(list->PrevState, &DeviceProbe::EwClass) << "the chain back goes on";
    EXPECT_EQ(Movie(), nullptr);
    EXPECT_EQ(Music(), nullptr);
    list->Close();
    // Lets go of the media state after the list is closed, so the second case starts browsing from
    // the beginning.
    bridge->Reset();
  }
}

TEST_F(PlayerTest, AnUnplayableFileWarnsAfterHalfASecondAndIsSkippedUnlessItRepeats) {
  struct Case {
    int32_t setting;  // "Movie_Repeat": 0 off, 1 all, 2 one
    bool skipped;
  };
  // Repeat off and repeat all both move on to the next film. Repeat one has no next film to go to,
  // so the warning stays.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE("repeat setting " + std::to_string(c.setting));
    device->OnSetMovie_Repeat(c.setting);
    MediaPlayer::MovieFullScreenPlay* player = PlayFilm("Mixed", "a_broken.mkv");
    ASSERT_NE(player, nullptr);
    // 460 ms, then 40 more: the warning has to appear between those two points.
    Play(460);
    EXPECT_EQ(player->PlaybackWarnMsg.get(), nullptr) << "not yet";
    Play(40);
    ASSERT_NE(player->PlaybackWarnMsg.get(), nullptr);
    EXPECT_EQ(A(player->PlaybackWarnMsg->MessageInfo), "Unsupported File");
    EXPECT_EQ(player->PlaybackWarnMsg->ParentGroup.get(), player);
    // Cleared after the warning has come up, so the commands sent to start the file do not count,
    // and the skip is the first one expected.
    PSLSIM_ClearCalls();
    // The same bracket for the two seconds: nothing sent after 1.98 s, the skip sent by 2.02 s.
    Play(1980);
    EXPECT_EQ(Commands(), (std::vector<std::string>{})) << "the warning shows for two seconds first";
    Play(40);
    if (c.skipped) {
      EXPECT_EQ(Commands(), (std::vector<std::string>{"PslExternalSendNavCommand(21, 0, 0)"}));
      Play(20);
      EXPECT_EQ(player->PlaybackWarnMsg.get(), nullptr);
    } else {
      EXPECT_EQ(Commands(), (std::vector<std::string>{}));
      Play(5000);
      EXPECT_NE(player->PlaybackWarnMsg.get(), nullptr) << "repeat one keeps the message";
    }
    Overlay::PlaybackInfo* info = bridge->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
    // One comparison for both outcomes: after a skip the next film must be playing, and under
    // repeat one nothing may be.
    EXPECT_EQ(info->NavStatus == MediaPlayer::NavPlaying, c.skipped);
    if (c.skipped) {
      EXPECT_EQ(info->CurrentItem, 2) << "the next film plays";
    }
    Key(Core::Exit);
    EXPECT_EQ(Movie(), nullptr);
  }
}

TEST_F(PlayerTest, TheAudioKeyCyclesTheFilmsTracksWithTheirFormatMarkAndCaptionsTurnSubtitlesOnAndOff) {
  device->OnSetMovie_Repeat(2);
  MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
  ASSERT_NE(player, nullptr);
  Play(1000);
  ASSERT_TRUE(player->Banner->Visible);
  EXPECT_TRUE(player->DolbyIcon.Visible);
  // The icon is visible together with the banner but holds no bitmap, so the absence of a mark
  // shows in the bitmap and not in the visibility.
  EXPECT_EQ(player->DolbyIcon.Bitmap.get(), nullptr) << "MPEG audio has no mark";
  // Paused, the film stays on its first run; INFO shown again reads the
  // track anew.
  Key(Core::Pause);
  Play(20);
  // Each row: the mark after one more press.
  struct Track {
    const XVariant<XResourceData>* mark;
  };
  // The film has two tracks. One press leads to the track with the Dolby mark, the next wraps
  // round to the MPEG track without one.
  for (const Track& track : {Track{&MediaPlayers::MediaPlayerDolbySound}, Track{nullptr}}) {
    PSLSIM_ClearCalls();
    Key(Core::Audio);
    Play(20);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"PslExternalSendNavCommand(51, 0, 0)"}));
    // The first INFO hides the banner and the second brings it back, so it must be visible before
    // the pair. An odd number of presses would leave it hidden.
    Key(Core::Info);
    Key(Core::Info);
    ASSERT_TRUE(player->Banner->Visible);
    EXPECT_EQ(player->DolbyIcon.Bitmap.get(), track.mark ? BitmapOf(*track.mark) : nullptr);
  }
  // On and off send the same command, so the log cannot tell them apart; the test checks that each
  // press sends it exactly once and that it returns 0.
  for (int press = 0; press < 2; ++press) {
    PSLSIM_ClearCalls();
    Key(Core::ClosedCaption);
    EXPECT_EQ(TestSupport::MediaLibraryCalls("PslExternalSendNavCommand("),
              (std::vector<std::string>{"PslExternalSendNavCommand(45, 0, 0) = 0"}))
        << "subtitles " << (press == 0 ? "on" : "off");
  }
  // The mark follows the banner.
  Key(Core::Info);
  EXPECT_FALSE(player->Banner->Visible);
  EXPECT_FALSE(player->DolbyIcon.Visible);
}

TEST_F(PlayerTest, SkipBackRestartsFirstAndGoesBackOnlyWithinTwoSeconds) {
  struct Case {
    const char* name;
    int32_t setting;  // "Music_Repeat"
    const char* item;
    uint32_t between;
    std::vector<std::string> sent;
  };
  // The last number of command 38 is the target in seconds: 0 restarts the item, and the
  // paused-seek test below expects 8 there. Command 23 goes to the previous item.
  const std::string restart = "PslExternalSendNavCommand(38, 2, 0)", previous = "PslExternalSendNavCommand(23, 0, 0)";
  // The first press restarts in each row; the rows differ in the second. The first item has
  // nothing before it unless repeat all wraps round to the end, and repeat one stays on its item
  // however quickly the key follows.
  const Case cases[] = {
      {"second item, twice quickly", 0, "second.wav", 300, {restart, previous}},
      {"first item, repeat off", 0, "first.wav", 300, {restart, restart}},
      {"first item, repeat all", 1, "first.wav", 300, {restart, previous}},
      {"repeat one", 2, "second.wav", 300, {restart, restart}},
      {"second press after the window", 0, "second.wav", 2100, {restart, restart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->OnSetMusic_Repeat(c.setting);
    int32_t item = Browse("Long", MediaPlayer::MUSIC, c.item);
    ASSERT_GE(item, 0);
    auto* player = OpenPlayer<MediaPlayer::MusicFullScreenPlay>(item);
    ASSERT_NE(player, nullptr);
    Play(500);
    // The clearing comes after half a second of play, so commands from opening the player are not
    // compared with the two expected ones.
    PSLSIM_ClearCalls();
    Key(Core::SkipBack);
    // 300 ms lies within the two-second window; 2100 ms lies just outside it, so that the second
    // press counts as a first one again.
    Play(c.between);
    Key(Core::SkipBack);
    EXPECT_EQ(Commands(), c.sent);
    Key(Core::Exit);
  }
}

TEST_F(PlayerTest, RightWhilePausedMovesTheTargetASecondFurtherEachPressAndSeeksOnceAfterTheKeysStop) {
  int32_t item = Browse("Long", MediaPlayer::MUSIC, "first.wav");
  auto* player = OpenPlayer<MediaPlayer::MusicFullScreenPlay>(item);
  ASSERT_NE(player, nullptr);
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  Play(3000);
  Key(Core::Pause);
  Play(20);
  ASSERT_EQ(banner->NavStatus, MediaPlayer::NavPaused);
  EXPECT_EQ(banner->PlayStateIcon.Bitmap.get(), BitmapOf(Bitmaps::MediaPause));
  PSLSIM_ClearCalls();
  // The presses are 50 ms apart, less than the 200 ms the player waits for, so each one puts the
  // seek off and moves the target on instead.
  for (int press = 0; press < 5; ++press) {
    Key(Core::Right);
    Play(50);
  }
  EXPECT_EQ(Shown(banner->ElapsedText), "00:00:08") << "paused at 3 s, five presses";
  // 20 percent at 8 s fits a song of about 40 s. The bar follows the target although no seek has
  // been sent yet.
  EXPECT_EQ(banner->ProgressBar.Value, 20);
  // With the 50 ms after the last press this makes 190 ms, just under the limit. The next step
  // leads to 400 ms, when the one seek must have gone out.
  Play(140);
  EXPECT_EQ(Commands(), (std::vector<std::string>{})) << "no seek before 200 ms after the last press";
  Play(210);
  // The five presses end in a single command carrying the final target of 8 s, with none for the
  // seconds between.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"PslExternalSendNavCommand(38, 2, 8)"}));
  Play(1000);
  EXPECT_EQ(Commands().size(), 1u) << "one seek";
  EXPECT_EQ(Shown(banner->ElapsedText), "00:00:08");
  // The step starts again at one second; a step before the start is not taken.
  Key(Core::Left);
  EXPECT_EQ(Shown(banner->ElapsedText), "00:00:07");
  // Longer than the 200 ms wait, so the step back has been dealt with before playing goes on.
  Play(500);
  Key(Core::Play);
  Play(20);
  EXPECT_EQ(banner->NavStatus, MediaPlayer::NavPlaying);
  EXPECT_EQ(Shown(banner->SpeedText), "(hidden)");
}

TEST_F(PlayerTest, LeavingAFilmWatchedIn3DTurnsThePictureBackTo2D) {
  device->OnSetMovie_Repeat(2);
  MediaPlayer::MovieFullScreenPlay* player = PlayFilm();
  ASSERT_NE(player, nullptr);
  // The viewer turns the film into 3D, top and bottom.
  ASSERT_EQ(XPM_3DTV_SetMode(3), 0);
  ASSERT_EQ(XPM_3DTV_SetOutput(1), 0);
  Play(1000);
  ASSERT_TRUE(player->Banner->Visible);
  // The mode was set behind the application's back through the platform library, so the device has
  // to read it again before the indicators can follow.
  device->ThreeDState.RefreshState();
  Play(1000);
  EXPECT_TRUE(player->Mode3DButton.Visible);
  EXPECT_EQ(A(player->Mode3DButton.Text), "2D to 3D");
  EXPECT_TRUE(player->Format3DButton.Visible);
  EXPECT_EQ(A(player->Format3DButton.Text), "Top and Bottom");
  // Recording starts after 3D has been switched on, so the lists below hold just the calls made on
  // leaving: one for the mode and one for the output.
  RecordCalls();
  Key(Core::Return);
  EXPECT_EQ(Calls("XPM_3DTV_SetMode"), std::vector<std::string>{"XPM_3DTV_SetMode(1) = 0"});
  EXPECT_EQ(Calls("XPM_3DTV_SetOutput"), std::vector<std::string>{"XPM_3DTV_SetOutput(0) = 0"});
  EXPECT_EQ(Movie(), nullptr);
  EXPECT_NE(List(), nullptr);
}

TEST_F(PlayerTest, ExitStandbyAndAPulledDiskEachEndThePlayback) {
  // Three ways to end playback, with the message each must show, where -1 means none, and whether
  // the set's source is checked to have changed back. For standby the source is left unchecked.
  struct Case {
    const char* name;
    std::function<void()> act;
    int32_t message;
    bool sourceBack;
  };
  const Case cases[] = {
      {"exit", [this] { Key(Core::Exit); }, -1, true},
      {"standby", [this] { root->DispatchEvent(Ew::New<Events::XPM_EVENT_STANDBY>()); }, -1, false},
      {"disk pulled", [] { ASSERT_EQ(XPMSIM_UnplugDisk("usba"), 0); }, NonMenuSystem::DirectMsgTypeDeviceRemoved,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->OnSetMovie_Repeat(2);
    ASSERT_NE(PlayFilm(), nullptr);
    // Confirms that playing moved the set to the external source; otherwise the later check for
    // having left it would prove nothing.
    EXPECT_EQ(device->GetCurrentSource(0), SkinBin::Wrapper::GetExtSourceId());
    PSLSIM_ClearCalls();
    c.act();
    Play(20);
    EXPECT_EQ(Movie(), nullptr);
    // Unlike the Return key, none of these three ways leads back to the file list.
    EXPECT_EQ(List(), nullptr);
    // The log was cleared just before the action, so the first entry is the first thing the ending
    // sends. Stopping the film must come before other commands.
    EXPECT_EQ(Commands().front(), "PslExternalSendNavCommand(5, 0, 0)") << "the film stops";
    EXPECT_EQ(bridge->GetCurMedium(), nullptr) << "the medium is let go";
    EXPECT_EQ(MessageShown(), c.message);
    if (c.sourceBack) {
      EXPECT_NE(device->GetCurrentSource(0), SkinBin::Wrapper::GetExtSourceId());
    }
    // Removes what the case left open, such as the message about the pulled disk, before the next
    // case starts.
    popups->ClearAll(popups);
    Cycle();
    // Only the pulled disk has a message, so this picks out the case that must plug the disk in
    // again. The later play time gives the disk a chance to be listed before the next case browses
    // it.
    if (c.message > 0) {
      ASSERT_EQ(XPMSIM_PlugDisk("usba"), 0);
    }
    Play(100);
  }
}

// A server that leaves the network ends the film it plays, as a pulled disk
// does; a server whose name begins the same way leaves it playing.
TEST_F(PlayerTest, AServerThatLeavesEndsItsFilmAndOnlyItsOwn) {
  // Just the first server gets a film; the second needs no content, since it is there to be
  // removed.
  for (const char* folder : {"/srv/nas/Films", "/srv/two"}) fs::create_directories(platform::set_path(folder));
  fs::copy_file(platform::set_path("/mnt/removable/usba/Movies/pattern.mkv"),
                platform::set_path("/srv/nas/Films/pattern.mkv"));
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den NAS 2", "192.168.1.21", "00:11:22:33:44:56", "/srv/two"}),
            "");
  // The destructor runs even when a failed ASSERT returns early, so the servers do not stay on the
  // network for later tests. In a full run both are gone by then, and the result of removing them
  // again is ignored.
  struct Remove {
    ~Remove() {
      for (const char* name : {"Den NAS", "Den NAS 2"}) platform::media::RemoveNetworkDevice(name);
    }
  } remove;
  device->OnSetMovie_Repeat(2);
  Play(20);
  // Finds the server by its full name, because its position among the media depends on what else
  // is connected.
  for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
    if (A(bridge->GetMedium(i)->Name) == "Den NAS") bridge->RequestBrowseMedium(i, MediaPlayer::MOVIE);
  Play(100);
  ASSERT_GE(EntryTitled("Films"), 0);
  bridge->RequestBrowseFolder(bridge->GetMediaItem(EntryTitled("Films"))->Uri, MediaPlayer::MOVIE);
  Play(100);
  ASSERT_NE(OpenPlayer<MediaPlayer::MovieFullScreenPlay>(EntryTitled("pattern.mkv")), nullptr);
  Play(200);
  // "Den NAS 2" begins with "Den NAS", so code that compared only the beginning of the names would
  // stop the wrong film here.
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Den NAS 2"), "");
  Play(20);
  EXPECT_NE(Movie(), nullptr) << "another server went";
  PSLSIM_ClearCalls();
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Den NAS"), "");
  Play(20);
  EXPECT_EQ(Movie(), nullptr);
  // front() on an empty vector is undefined, so the test has to end here if nothing was sent.
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().front(), "PslExternalSendNavCommand(5, 0, 0)") << "the film stops";
  EXPECT_EQ(bridge->GetCurMedium(), nullptr) << "the medium is let go";
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeDeviceRemoved);
}

TEST_F(PlayerTest, TheMusicPlayerShowsTheSongsTagsAndItsLogoFadesOutJumpsAndFadesIn) {
  int32_t item = Browse("Music", MediaPlayer::MUSIC, "morning.wav");
  auto* player = OpenPlayer<MediaPlayer::MusicFullScreenPlay>(item);
  ASSERT_NE(player, nullptr);
  // Taken before the clock runs, so it is the logo's place before the first jump.
  XRect start = player->Logo.Bounds;
  Play(500);
  MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
  auto* music = Ew::Cast<MediaPlayer::MusicFullViewBanner>(banner);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(Shown(music->TitleText), "Title: morning.wav");
  EXPECT_EQ(Shown(music->ArtistText), "Artist: Sample Band");
  EXPECT_EQ(Shown(music->AlbumText), "Album: Samples");
  EXPECT_EQ(Shown(music->GenreText), "Genre: Ambient");
  EXPECT_EQ(Shown(music->IndexText), "2/3");

  EXPECT_LT(player->Logo.Opacity, 255) << "fading out";
  // 500 + 1150 ms make 1650 ms, which is 33 frames of 50 ms: the fade-out is just complete.
  Play(1150);
  EXPECT_EQ(player->Logo.Opacity, 0) << "faded out in 33 frames of 50 ms, then it jumps";
  // Packs both coordinates into one number, so a jump along either axis counts. Y stays below 1000
  // on this screen, so two different places do not give the same number.
  EXPECT_NE(player->Logo.Bounds.Point1.X * 1000 + player->Logo.Bounds.Point1.Y,
            start.Point1.X * 1000 + start.Point1.Y);
  EXPECT_EQ(Core::RectSize(player->Logo.Bounds).X, Core::RectSize(start).X) << "its size stays";
  // The same 33 frames again for the way back to full opacity at the new place.
  Play(1650);
  EXPECT_EQ(player->Logo.Opacity, 255) << "faded in again";
}

}  // namespace
}  // namespace PlayerTests
