// The media player's set-up screens over the pop-up subsystem, the simulated
// set and the media library reading the project's sample disk, registered
// as the application registers them at start.
#pragma once

#include "platform/xpm_playback.h"
#include "tests/units/MediaPlayers/player_fixture.h"
#include "units/MediaSetup/ConfirmDialogs.h"
#include "units/MediaSetup/Registration.h"
#include "units/MediaSetup/SelectBGMusic.h"
#include "units/ProductWrapper/MediaViews.h"

namespace SetupTests {

using PlayerTests::S;
using TestSupport::A;

// Stands for the USB media-player menu that Yes opens.
class UsbMenuProbe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t WindowId = 0x12000071;
  UsbMenuProbe(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WindowId;
    OnSetTimeOutValue(0);
  }
};

class SetupTest : public PlayerTests::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    saved_ = SkinBin::GetMediaViews();
    MediaPlayer::RegisterPlayers();
    MediaPlayer::RegisterMediaSetup();
    MediaPlayer::RegisterUSBMediaPlayerMenu(&UsbMenuProbe::EwClass);
  }
  void TearDown() override {
    MediaPlayer::RegisterUSBMediaPlayerMenu(nullptr);
    SkinBin::SetMediaViews(saved_);
    PlayerTest::TearDown();
  }
  MediaPlayer::MediaPlayerOpenConfirmDialog* Question() {
    return Open<MediaPlayer::MediaPlayerOpenConfirmDialog>(WinIDs::WIN_ID_OpenConfirmDialog);
  }
  MediaPlayer::SelectBGMusicDialog* Chooser() {
    return Open<MediaPlayer::SelectBGMusicDialog>(WinIDs::WIN_ID_BGM_SELECT);
  }

 private:
  SkinBin::MediaViews saved_;
};

}  // namespace SetupTests
