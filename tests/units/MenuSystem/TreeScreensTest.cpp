// What the viewer sees of the settings, caption, network, media and record
// pages: one reference picture of each beside the main menu, and every text
// of each page fits in English, French and Spanish.
#include "menu_fixture.h"
#include "runtime/ewresource.h"
#include "tests/support/text_fit.h"
#include "units/MenuSystem/DornCCMenu.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/DornSettingsMenu.h"

namespace TreeScreenTests {
namespace {

using namespace MenuTests;

struct PageShot {
  const char* reference;
  XClass page;
};

// Every page of this part of the tree, the ones no row opens on this set included.
const PageShot kTreePages[] = {
    {"settings_page", &MenuSystem::DornSettingsMenu::EwClass},
    {"input_page", &MenuSystem::DornInputMenu::EwClass},
    {"hdmi_cec_page", &MenuSystem::DornCECMenu::EwClass},
    {"scale_window_page", &MenuSystem::DornScaleWindowMenu::EwClass},
    {"captions_page", &MenuSystem::DornCCMenu::EwClass},
    {"caption_style_page", &MenuSystem::DornDTVCCStyleMenu::EwClass},
    {"picture_in_picture_page", &MenuSystem::DornPIPMenu::EwClass},
    {"screen_saver_page", &MenuSystem::DornScreenSaverMenu::EwClass},
    {"date_time_page", &MenuSystem::DornDateTimeMenu::EwClass},
    {"networking_page", &MenuSystem::DornNetworkingMenu::EwClass},
    {"wireless_setup_page", &MenuSystem::DornWirelessSetup::EwClass},
    {"wps_pin_page", &MenuSystem::DornWPSPinMenu::EwClass},
    {"media_page", &MenuSystem::DornMediaMenu::EwClass},
    {"record_page", &MenuSystem::DornRecordMenu::EwClass},
    {"schedule_record_page", &MenuSystem::DornScheduleRecordMenu::EwClass},
};

class TreeScreensTest : public MenuTest {
 protected:
  // The main menu, and the page in place of the page beside it, focused.
  MenuSystem::DornSubMenu* ShowPage(XClass pageClass) {
    Press(Core::Menu);
    Wait(1000);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = pageClass;
    auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->ChangeState(state));
    if (page) menus->OnSetFocus(page);
    Wait(1000);
    Settle();
    return page;
  }
};

TEST_F(TreeScreensTest, EachPageBesideTheMainMenu) {
  store->PutInteger(S("NetworkType"), 1);
  Start();
  for (const PageShot& shot : kTreePages) {
    SCOPED_TRACE(shot.reference);
    MenuSystem::DornSubMenu* page = ShowPage(shot.page);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), shot.reference));
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(TreeScreensTest, EveryTextFitsInEachLanguage) {
  store->PutInteger(S("NetworkType"), 1);
  Start();
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    for (const PageShot& shot : kTreePages) {
      SCOPED_TRACE(std::string(shot.reference) + " in language " + std::to_string(language));
      MenuSystem::DornSubMenu* page = ShowPage(shot.page);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{});
      Press(Core::Exit);
      Settle();
    }
  }
  EwSetLanguage(0);
}

TEST_F(TreeScreensTest, ALanguageSwitchRecaptionsTitlesAndRows) {
  Start();
  MenuSystem::DornSubMenu* page = ShowPage(&MenuSystem::DornDateTimeMenu::EwClass);
  ASSERT_NE(page, nullptr);
  EwSetLanguage(2);
  Cycle();
  EXPECT_EQ(TestSupport::A(page->Title.String), "Ajustes - Fecha & Hora");
  EXPECT_EQ(FocusedRow(page), "Zona horaria");
  EXPECT_EQ(TestSupport::A(Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(2))->Text), "Manual Time Setting")
      << "one text in every language";
  EwSetLanguage(0);
}

}  // namespace
}  // namespace TreeScreenTests
