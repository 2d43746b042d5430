// The media player's set-up page in the application group: opened by the
// applications' media page, always one row, its option, its looks.
#include <string>
#include <vector>

#include "tests/support/text_fit.h"
#include "tests/units/MenuSystem/menu_support.h"
#include "units/MediaSetup/SelectBGMusic.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/MenuSystem/QuickPopups.h"
#include "units/MenuSystem/ApplicationPages.h"

namespace SetupMenuTests {
namespace {

using namespace MenuTests;
namespace MS = MenuSystem;

// Checks the media player's set-up page by pressing keys as a viewer would and reading back the
// page shown, its rows and the device's settings. Tests call Start first, and most then go through
// OpenFromMediaPage, which yields null unless the set-up page is what ends up on screen. Settle
// follows key presses so that forms have changed before they are inspected.
class SetupMenuTest : public PageTest {
 protected:
  // Walks the controls by index and skips hidden ones and those that are not menu items, so the
  // result lists just the visible rows, in page order.
  static std::vector<std::string> RowTexts(MS::ThirdMenu* page) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < page->GetCount(); ++i)
      if (auto* row = Ew::Cast<MS::SubMenuItem>(page->GetCtrlAt(i)); row && row->Visible)
        rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  // The applications' media page, and OK on its "Setup" row.
  MediaPlayer::MediaPlayerSetupMenu* OpenFromMediaPage() {
    auto* media = Ew::Cast<MS::AppMediaPlayerMenu>(OpenPage(&MS::AppMediaPlayerMenu::EwClass));
    if (!media) return nullptr;
    // Focusing the row directly keeps the helper independent of how many rows lie above it.
    media->OnSetFocus(media->Rows[MS::AppMediaPlayerMenu::Setup]);
    Settle();
    Press(Core::Ok);
    Settle();
    return Ew::Cast<MediaPlayer::MediaPlayerSetupMenu>(Shown());
  }
};

TEST_F(SetupMenuTest, OpensFromTheMediaPageWithOnlyUsbAutoStartWhateverTheNetwork) {
  Start();
  // Keeps the active device of each pass, so the end of the test can prove that switching the LAN
  // really changed the network; otherwise both passes would check the same case.
  std::vector<int32_t> devices;
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    device->Network.LAN_Enable(enabled);
    device->Network.WLAN_Enable(false);
    devices.push_back(device->Network.LAN_GetActivatedDev());
    MediaPlayer::MediaPlayerSetupMenu* page = OpenFromMediaPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TestSupport::A(page->Caption), "Setup");
    EXPECT_EQ(RowTexts(page), std::vector<std::string>{"USB Auto Start"});
    EXPECT_EQ(page->ItemsNum, 1);
    EXPECT_EQ(page->Focus.get(), page->Rows[MediaPlayer::MediaPlayerSetupMenu::AutoStartItem].get());
    Press(Core::Return);
    Settle();
    EXPECT_NE(Ew::Cast<MS::AppMediaPlayerMenu>(Shown()), nullptr) << "Back returns to the media page";
    // Closes the media page too, so the second pass opens it afresh.
    Press(Core::Exit);
    Settle();
  }
  EXPECT_NE(devices[0], devices[1]) << "the two cases differ in the network device";
}

// The quick menu's music page opens the music chooser from "Select Music".
TEST_F(SetupMenuTest, SelectMusicOnTheQuickMenusMusicPageOpensTheChooser) {
  Start();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::BgMusicMenu::EwClass;
  auto* page = Ew::Cast<QuickMenu::BgMusicMenu>(popups->ChangeState(state));
  ASSERT_NE(page, nullptr);
  Settle();
  QuickMenu::QuickMenuItem* selectMusic = nullptr;
  // Finds the row by its English caption among the page's sibling views; if none matches, the
  // pointer stays null and the assertion below stops the test.
  for (Core::View* view = page->FirstView; view; view = view->NextView)
    if (auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(view); item && TestSupport::A(item->Text) == "Select Music")
      selectMusic = item;
  ASSERT_NE(selectMusic, nullptr);
  page->OnSetFocus(selectMusic);
  Settle();
  Press(Core::Ok);
  Settle();
  EXPECT_NE(Ew::Cast<MediaPlayer::SelectBGMusicDialog>(widgets->FindForm(WinIDs::WIN_ID_BGM_SELECT)), nullptr);
  // The chooser must open by itself, without the set-up menu's window.
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_BGM_SETUP_MENU), nullptr);
}

TEST_F(SetupMenuTest, TheRowSwitchesAutomaticStart) {
  Start();
  // A known start value makes the results definite: the first Right turns 1 into 0, the second
  // turns 0 back into 1.
  device->OnSetUSBSDAutoStart(1);
  MediaPlayer::MediaPlayerSetupMenu* page = OpenFromMediaPage();
  ASSERT_NE(page, nullptr);
  Press(Core::Right);
  Settle();
  EXPECT_EQ(device->OnGetUSBSDAutoStart(), 0);
  Press(Core::Right);
  Settle();
  EXPECT_EQ(device->OnGetUSBSDAutoStart(), 1);
}

TEST_F(SetupMenuTest, LooksAsItsReferenceAndItsTextsFitInEachLanguage) {
  Start();
  MediaPlayer::MediaPlayerSetupMenu* page = OpenFromMediaPage();
  ASSERT_NE(page, nullptr);
  // The picture is compared before the loop below changes the language.
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "media_player_setup_page"));
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    Settle();
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{});
  }
  // The language is global and would carry over into later tests; a failed EXPECT in the loop does
  // not return, so this line is still reached.
  EwSetLanguage(0);
}

}  // namespace
}  // namespace SetupMenuTests
