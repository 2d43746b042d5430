// What the viewer sees of the picture, audio and locks branches and the PIN
// pages: each leaf menu beside the main menu as reached from MENU, the audio
// menu re-captioned in French while it is open, the choices of their choice
// rows on one sheet, and every text of them fitting in English, French and
// Spanish.
#include "menu_fixture.h"
#include "menu_support.h"
#include "platform/xpm_rrt.h"
#include "runtime/ewresource.h"
#include "storage/pin.h"
#include "tests/support/text_fit.h"
#include "units/MenuSystem/DornAudioMenu.h"
#include "units/MenuSystem/DornLocksMenu.h"
#include "units/MenuSystem/PinMenus.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;

class TreeScreensTest : public LocksMenuTest {
 protected:
  // Lets the icon animation of a newly focused entry run to its end.
  void Rest() {
    Wait(1000);
    Settle();
  }
  // MENU, down to the entry, into its page, then OK on each row of the path.
  MenuSystem::DornSubMenu* Reach(int32_t entry, const std::vector<std::string>& path = {}) {
    MenuToEntry(entry);
    Press(Core::Ok);
    Settle();
    if (Ew::Cast<MenuSystem::EnterPinMenu>(FocusedPage())) TypeDigits("1234");
    for (const std::string& row : path) {
      DownToRow(FocusedPage(), row);
      Press(Core::Ok);
      Settle();
    }
    Rest();
    return FocusedPage();
  }
  std::vector<std::string> Unfit(Core::Group* screen) { return TestSupport::TextsThatDoNotFit(screen); }
};

struct Shot {
  const char* reference;
  int32_t entry;
  std::vector<std::string> path;
  XClass page;
};

const Shot kShots[] = {
    {"picture_settings_page", 1, {"Picture Settings"}, &MenuSystem::DornPictureSettingsMenu::EwClass},
    {"advanced_settings_page", 1, {"Advanced Settings"}, &MenuSystem::DornAdvancedSettingsMenu::EwClass},
    {"audio_page", 2, {}, &MenuSystem::DornAudioMenu::EwClass},
    {"treble_bass_page", 2, {"Treble & Bass"}, &MenuSystem::DornTrebleBassMenu::EwClass},
    {"enter_pin_page", 5, {}, &MenuSystem::EnterPinMenu::EwClass},
    {"locks_page", 5, {}, &MenuSystem::DornLocksMenu::EwClass},
    {"ratings_locks_page", 5, {"Ratings Locks"}, &MenuSystem::DornRatingsLocksMenu::EwClass},
    {"change_pin_page", 5, {"Change PIN"}, &MenuSystem::ChangePinMenu::EwClass},
};

TEST_F(TreeScreensTest, EachLeafMenuAsReachedFromMenu) {
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  store->PutInteger(S("RRTRegion"), 5);
  Start();
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.reference);
    MenuSystem::DornSubMenu* page;
    if (shot.page == &MenuSystem::EnterPinMenu::EwClass) {
      // Beside the Locks entry, before OK moves into it.
      MenuToEntry(5);
      Rest();
      page = OpenPage();
    } else {
      page = Reach(shot.entry, shot.path);
    }
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(EwClassOf(page), shot.page);
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), shot.reference));
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(TreeScreensTest, TheHVSizeMenuThatNoRowOpens) {
  Start();
  Press(Core::Menu);
  Rest();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &MenuSystem::DornHVsizeMenu::EwClass;
  auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->ChangeState(state));
  ASSERT_NE(page, nullptr);
  menus->OnSetFocus(page);
  Rest();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "hv_size_page"));
}

TEST_F(TreeScreensTest, TheFirstPinAndItsMessages) {
  Start();
  auto* create = Ew::Cast<MenuSystem::ChangePinMenu>(Reach(5));
  ASSERT_NE(create, nullptr);
  TypeDigits("29582958");
  Rest();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "create_pin_refused"));
}

TEST_F(TreeScreensTest, FrenchWithTheAudioMenuOpenRecaptionsItAtOnce) {
  Start();
  MenuSystem::DornSubMenu* page = Reach(2);
  ASSERT_NE(Ew::Cast<MenuSystem::DornAudioMenu>(page), nullptr);
  EwSetLanguage(1);
  Cycle();
  Rest();
  EXPECT_EQ(TestSupport::A(page->Title.String), "Audio");
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::OpticalOut)->Text), "Sortie Optique (SPDIF)");
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::EffectSecond)->Text), "Egaliseur");
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::ResetAudioRow)->Text), "RAZ AUDIO");
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "audio_page_french"));
}

TEST_F(TreeScreensTest, TheChoicesOfTheChoiceRowsOnOneSheet) {
  Start();
  Core::Group* sheet = ChoicesSheet({{"HDMI Output", OptionDatabase::OPTION_TYPE_HDMI_AUDIO_OUTPUT},
                                     {"Equalizer", OptionDatabase::OPTION_TYPE_EQUALIZER},
                                     {"Optical Out (SPDIF)", OptionDatabase::OPTION_TYPE_SPDIF_FORMAT},
                                     {"Analog Perference", OptionDatabase::OPTION_TYPE_MTS},
                                     {"Digital Perference", OptionDatabase::OPTION_TYPE_DIGITAL_PREFERENCE},
                                     {"Preset", SkinBin::OPTION_TYPE_PICTURE_MODE},
                                     {"Front Panel Lock", OptionDatabase::OPTION_TYPE_PANEL_LOCK},
                                     {"Block Unrated Shows", OptionDatabase::OPTION_TYPE_BLOCK_UNRATED_CONTENT}},
                                    SheetLayout{10, 10, 236, 4, 230, 28, 32}, LoadFont());
  root->Add(sheet, 0);
  Settle();
  EXPECT_EQ(Unfit(sheet), std::vector<std::string>{});
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "tree_choices_sheet"));
}

TEST_F(TreeScreensTest, EveryTextOfTheBranchesFitsInEachLanguage) {
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  store->PutInteger(S("RRTRegion"), 5);
  Start();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    for (const Shot& shot : kShots) {
      SCOPED_TRACE(shot.reference);
      // Reached by its English captions, then shown in the language.
      EwSetLanguage(0);
      MenuSystem::DornSubMenu* page = Reach(shot.entry, shot.path);
      ASSERT_NE(page, nullptr);
      EwSetLanguage(language);
      Settle();
      EXPECT_EQ(Unfit(page), std::vector<std::string>{});
      // Every row of it, and the choices of each choice row as the viewer meets them.
      for (int32_t move = 1; move < page->ItemsNum; ++move) {
        Press(Core::Down);
        FinishMove();
        Settle();
        EXPECT_EQ(Unfit(page), std::vector<std::string>{}) << FocusedRow(page);
        if (MenuSystem::DornOptionMenu* choices = page->OpenOptionMenu) {
          EXPECT_EQ(Unfit(choices), std::vector<std::string>{}) << FocusedRow(page);
        }
      }
      Press(Core::Exit);
      Settle();
    }
    // The messages of the PIN pages.
    store->PutPin(S("Password"), S(""));
    auto* create = Ew::Cast<MenuSystem::ChangePinMenu>(Reach(5));
    ASSERT_NE(create, nullptr);
    for (const char* typed : {"29582958", "12341235"}) {
      TypeDigits(typed);
      EXPECT_EQ(Unfit(create), std::vector<std::string>{}) << TestSupport::A(create->Message.String);
    }
    Press(Core::Exit);
    store->PutPin(S("Password"), S("1234"));
    Press(Core::Menu);
    Settle();
    Press(Core::Ok);
    auto* ask = Ew::Cast<MenuSystem::EnterPinMenu>(FocusedPage());
    ASSERT_NE(ask, nullptr);
    for (int tries = 0; tries < 5; ++tries) {
      TypeDigits("0000");
      EXPECT_EQ(Unfit(ask), std::vector<std::string>{}) << TestSupport::A(ask->Message.String);
    }
    // The lock-out runs its minute out before the next language.
    Wait(61000);
    Press(Core::Exit);
    Settle();
  }
}

}  // namespace
}  // namespace MenuFlowTests
