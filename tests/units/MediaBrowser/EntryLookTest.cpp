// How the way into the media player and the browse lists look: the device
// selection, the USB media-player menu, the device information, and the
// movie, music and photo lists in a folder of the sample disk, the music
// list also in its folder of accented names; and every text of theirs fits
// in English, French and Spanish.
#include "entry_fixture.h"

#include "tests/support/screen_checks.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Views/Shapes.h"

namespace EntryTests {
namespace {

class EntryLookTest : public EntryTest {
 protected:
  // The video plane beneath the on-screen display, black with no picture.
  void SetUp() override {
    EntryTest::SetUp();
    plane_ = Ew::New<Views::Rectangle>();
    EwLockObject(plane_);
    plane_->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    plane_->OnSetColor(XColor{0, 0, 0, 255});
    root->Add(plane_, 0);
    root->RestackBehind(plane_, app);
  }
  void TearDown() override {
    root->Remove(plane_);
    EwUnlockObject(plane_);
    EntryTest::TearDown();
  }
  Core::Group* DeviceInformation() {
    AddServer();
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "Den NAS") bridge->RequestBrowseMedium(i, MediaPlayer::MOVIE);
    Play(100);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::DmsDeviceInfo::EwClass;
    Core::Group* info = popups->ChangeState(state);
    Play(20);
    return info;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"media_device_selection",
         [this]() -> Core::Group* {
           Plug("usbb");
           AddServer();
           OpenSelection(MediaPlayer::MOVIE);
           return Selection();
         }},
        {"media_usb_menu", [this] { return MediaPlayer::OpenUSBMediaPlayerMenu(popups, 0); }},
        {"media_device_information", [this] { return DeviceInformation(); }},
        {"media_movie_list", [this] { return OpenListIn(MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView, "Movies"); }},
        {"media_music_list", [this] { return OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Music"); }},
        // Names and tags beyond ASCII, as the disk and the song give them.
        {"media_music_list_accented",
         [this] { return OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Été"); }},
        {"media_photo_list",
         [this] {
           // Photos browse as a grid unless the list is chosen.
           MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
           return OpenListIn(MediaPlayer::PHOTO, WinIDs::WIN_ID_PhotoMultiView, "Photos", 1);
         }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              Key(Core::Exit);
              Play(20);
              bridge->RequestBrowseMedium(-1, MediaPlayer::MOVIE);
              XPMSIM_UnplugDisk("usbb");
              platform::media::RemoveNetworkDevice("Den NAS");
              Play(20);
            },
            [this]() -> std::vector<Core::Group*> {
              auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
              if (bar && bar->Visible) return {bar};
              return {};
            }};
  }

 private:
  Views::Rectangle* plane_ = nullptr;
};

TEST_F(EntryLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(EntryLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace EntryTests
