// What the viewer sees of the menus: the main menu on each of its entries,
// the picture page with the focus and a choice pop-up, as reference
// pictures; and every text of them fits in English, French and Spanish.
#include "menu_fixture.h"
#include "menu_support.h"
#include "runtime/ewresource.h"
#include "tests/support/text_fit.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;

class MenuScreensTest : public MenuTest {
 protected:
  // Lets the icon animation of a newly focused entry run to its end.
  void Rest() {
    Wait(1000);
    Settle();
  }
  std::vector<std::string> Unfit(Core::Group* screen) { return TestSupport::TextsThatDoNotFit(screen); }
};

TEST_F(MenuScreensTest, TheMainMenuOnEachEntry) {
  Start();
  Press(Core::Menu);
  Rest();
  for (int32_t entry = 1; entry <= 7; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_EQ(FocusedEntry(), entry);
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "main_menu_entry_" + std::to_string(entry)));
    Press(Core::Down);
    FinishMove();
    Rest();
  }
}

TEST_F(MenuScreensTest, ThePicturePageAndTheChoicesOfOneOfItsRows) {
  Start();
  Press(Core::Menu);
  Rest();
  Press(Core::Ok);
  Rest();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "picture_page"));
  for (int move = 0; move < 3; ++move) {
    Press(Core::Down);
    FinishMove();
  }
  Rest();
  ASSERT_EQ(FocusedRow(OpenPage()), "View Mode");
  Press(Core::Ok);
  Rest();
  ASSERT_EQ(menus->Focus.get(), OpenChoices());
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "view_mode_choices"));
}

TEST_F(MenuScreensTest, TheChoicesOfEachChoiceRowOnOneSheet) {
  Start();
  root->Add(ChoicesSheet({{"Auto Aspect", OptionDatabase::OPTION_TYPE_AUTO_ASPECT},
                          {"View Mode", SkinBin::OPTION_TYPE_PICTURE_SIZE},
                          {"HDMI Output Resolution", SkinBin::OPTION_TYPE_HDMI_OUTPUT}},
                         SheetLayout{40, 40, 300, 3, 280, 30, 40}, LoadFont()),
            0);
  Settle();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "picture_choices_sheet"));
}

TEST_F(MenuScreensTest, EveryTextFitsInEachLanguage) {
  Start();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Press(Core::Menu);
    Settle();
    EXPECT_EQ(Unfit(MainMenu()), std::vector<std::string>{});
    Press(Core::Ok);
    Settle();
    MenuSystem::DornSubMenu* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Unfit(page), std::vector<std::string>{});
    // Each choice row's pop-up, the row focused and shown as the viewer meets it.
    for (int move = 0; move < 5; ++move) {
      Press(Core::Down);
      FinishMove();
      Settle();
      EXPECT_EQ(Unfit(page), std::vector<std::string>{}) << FocusedRow(page);
      if (MenuSystem::DornOptionMenu* choices = OpenChoices()) {
        SCOPED_TRACE(FocusedRow(page));
        EXPECT_GT(choices->ItemNum, 1);
        EXPECT_EQ(Unfit(choices), std::vector<std::string>{});
      }
    }
    Press(Core::Exit);
  }
}

TEST_F(MenuScreensTest, TheChannelPageInEachLanguage) {
  Start();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Press(Core::Menu);
    Rest();
    // The menu opens on the entry it was left on.
    for (int move = 0; move < 7 && FocusedEntry() != 3; ++move) {
      Press(Core::Down);
      FinishMove();
    }
    Rest();
    ASSERT_EQ(FocusedEntry(), 3);
    Press(Core::Ok);
    Rest();
    MenuSystem::DornSubMenu* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Unfit(page), std::vector<std::string>{});
    if (language == 0) {
      EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "channel_page"));
    }
    Press(Core::Exit);
    Settle();
  }
  EwSetLanguage(0);
}

TEST_F(MenuScreensTest, ALanguageSwitchRecaptionsAnOpenPage) {
  Start();
  Press(Core::Menu);
  Press(Core::Ok);
  Settle();
  MenuSystem::DornSubMenu* page = OpenPage();
  EwSetLanguage(1);
  Cycle();
  EXPECT_EQ(TestSupport::A(page->Title.String), "Image");
  EXPECT_EQ(FocusedRow(page), "R\xE9glages de l'image");
}

}  // namespace
}  // namespace MenuFlowTests
