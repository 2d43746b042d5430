// How the media player's set-up pop-ups look: the question after a disk is
// plugged in, the music chooser at the top folder and inside one; and every
// text of theirs fits in English, French and Spanish.
#include "setup_fixture.h"

#include "platform/xpm.h"
#include "platform/xpm_status.h"
#include "tests/support/screen_checks.h"
#include "units/MenuSystem/QuickPopups.h"

namespace SetupTests {
namespace {

// Drives the USB question and the music chooser, then hands them to the shared screen checks as a
// table of named builders. SetUp leaves a simulated disk with its pop-up message and auto start
// switched on, which the question relies on. Each builder returns the open form, or null when it
// could not be reached, and the tour's second step clears pop-ups, help bar and bridge.
class SetupLookTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "ext3", 8u * 1024 * 1024, 4u * 1024 * 1024);
    XPM_EnableUSBPopupMsg();
    device->OnSetEnablePopMessage(1);
    device->OnSetUSBSDAutoStart(1);
  }
  void TearDown() override {
    XPMSIM_ResetStatus();
    SetupTest::TearDown();
  }
  Core::Group* UsbQuestion() {
    // Builders run repeatedly, so the disk may still be plugged in from an earlier run; unplugging
    // first makes the plug a new event.
    XPMSIM_UnplugDisk("usba");
    Play(50);
    XPMSIM_PlugDisk("usba");
    Play(50);
    return Question();
  }
  // The chooser over the browsed disk, at its top folder or inside "Music".
  Core::Group* Chooser(bool inMusic) {
    // This overload hides the fixture's Chooser() without arguments, so calls in this class must
    // pass the bool.
    if (Browse("Photos", MediaPlayer::PHOTO, "beach.jpg") < 0) return nullptr;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::SelectBGMusicDialog::EwClass;
    state->PrevState = &QuickMenu::BgMusicMenu::EwClass;
    auto* chooser = Ew::Cast<MediaPlayer::SelectBGMusicDialog>(popups->ChangeState(state));
    if (!chooser) return nullptr;
    // Stops as soon as the list shows, and gives up after 600 steps so a list that never appears
    // cannot hang the test.
    for (int i = 0; i < 600 && !chooser->MusicList.Visible; ++i) Play(10);
    if (!inMusic) return chooser;
    for (int i = 0; i < 10; ++i) {
      ListForm::MediaContentListItem* row = chooser->MusicList.FocusedItem();
      if (row && A(row->Text) == "Music") break;
      Key(Core::Down);
    }
    Key(Core::Ok);
    for (int i = 0; i < 600 && A(chooser->FolderText.String) != "/Music"; ++i) Play(10);
    Play(50);
    return chooser;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"usb_question", [this] { return UsbQuestion(); }},
        {"music_chooser_top", [this] { return Chooser(false); }},
        {"music_chooser_songs", [this] { return Chooser(true); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[this] { Play(20); },
            [this](Core::Group*) {
              popups->ClearAll(nullptr);
              popups->ClearHelpBar();
              bridge->Reset();
              Play(20);
            },
            [this]() -> std::vector<Core::Group*> {
              std::vector<Core::Group*> shown;
              // The help bar is a form of its own, so it is added only when open.
              if (auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar)) shown.push_back(bar);
              return shown;
            }};
  }
};

TEST_F(SetupLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(SetupLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace SetupTests
