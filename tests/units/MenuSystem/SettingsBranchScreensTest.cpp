// What the viewer sees of the settings, caption, network, media and record
// pages: one reference picture of each beside the main menu, the choices of
// every choice row on contact sheets, and every text of each page and of its
// choices fits in English, French and Spanish.
#include "menu_fixture.h"
#include "runtime/ewresource.h"
#include "tests/support/text_fit.h"
#include "units/MenuSystem/DornCCMenu.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/ProductWrapper/Records.h"
#include "units/Views/Text.h"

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

struct ChoiceRow {
  std::string caption;
  int32_t option;
};

class SettingsBranchScreensTest : public MenuTest {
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
  // The choice rows of a page, the ones it drops included.
  static std::vector<ChoiceRow> ChoiceRows(MenuSystem::DornSubMenu* page) {
    std::vector<ChoiceRow> rows;
    for (int32_t i = 0; MenuSystem::DornSubMenuItem* row = page->TableRow(i); ++i)
      if (row->IsItemValue && row->OptionType != 0) rows.push_back({TestSupport::A(row->Text), row->OptionType});
    return rows;
  }
  // A group over the whole screen for pop-ups made by the test.
  Core::Group* Sheet() {
    Core::Group* sheet = ContactSheet();
    root->Add(sheet, 0);
    return sheet;
  }
  // The choice pop-up of an option, as the page opens it beside a row.
  static MenuSystem::DornOptionMenu* Choices(Core::Group* sheet, int32_t option) {
    auto* menu = Ew::New<MenuSystem::DornOptionMenu>();
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = option;
    menu->Initialize(Primitives::NewRoutingParameter(sheet, open));
    sheet->Add(menu, 0);
    return menu;
  }
  std::vector<std::string> UnfitChoices(MenuSystem::DornSubMenu* page) {
    std::vector<std::string> unfit;
    for (const ChoiceRow& row : ChoiceRows(page)) {
      Core::Group* sheet = Sheet();
      MenuSystem::DornOptionMenu* menu = Choices(sheet, row.option);
      Settle();
      for (const std::string& text : TestSupport::TextsThatDoNotFit(menu)) unfit.push_back(row.caption + ": " + text);
      root->Remove(sheet);
    }
    return unfit;
  }
};

TEST_F(SettingsBranchScreensTest, EachPageBesideTheMainMenu) {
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

TEST_F(SettingsBranchScreensTest, EveryTextFitsInEachLanguage) {
  store->PutInteger(S("NetworkType"), 1);
  Start();
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    for (const PageShot& shot : kTreePages) {
      SCOPED_TRACE(std::string(shot.reference) + " in language " + std::to_string(language));
      MenuSystem::DornSubMenu* page = ShowPage(shot.page);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{});
      EXPECT_EQ(UnfitChoices(page), std::vector<std::string>{});
      Press(Core::Exit);
      Settle();
    }
  }
  EwSetLanguage(0);
}

// Every choice row's pop-up, four to a sheet, each under its row's caption.
TEST_F(SettingsBranchScreensTest, TheChoicesOfEveryChoiceRowOnSheets) {
  Start();
  std::vector<ChoiceRow> rows;
  for (const PageShot& shot : kTreePages) {
    MenuSystem::DornSubMenu* page = ShowPage(shot.page);
    ASSERT_NE(page, nullptr);
    for (const ChoiceRow& row : ChoiceRows(page))
      if (std::none_of(rows.begin(), rows.end(), [&](const ChoiceRow& seen) { return seen.option == row.option; }))
        rows.push_back(row);
    Press(Core::Exit);
    Settle();
  }
  constexpr size_t kPerSheet = 4;
  for (size_t first = 0; first < rows.size(); first += kPerSheet) {
    std::string name = "tree_choices_sheet_" + std::to_string(first / kPerSheet + 1);
    SCOPED_TRACE(name);
    Core::Group* sheet = Sheet();
    for (size_t i = first; i < std::min(rows.size(), first + kPerSheet); ++i) {
      int32_t x = 10 + static_cast<int32_t>(i - first) * 238;
      auto* label = Ew::New<Views::Text>();
      label->OnSetFont(LoadFont());
      label->OnSetColor(XColor{176, 184, 192, 255});
      label->OnSetAlignH(0);
      label->OnSetString(S(rows[i].caption.c_str()));
      label->OnSetBounds(Core::MakeRect(x, 10, x + 230, 40));
      sheet->Add(label, 0);
      MenuSystem::DornOptionMenu* menu = Choices(sheet, rows[i].option);
      EXPECT_GT(menu->ItemNum, 1) << rows[i].caption;
      menu->OnSetBounds(Core::RectAt(menu->Bounds, XPoint{x, 45}));
    }
    Settle();
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), name));
    root->Remove(sheet);
  }
}

TEST_F(SettingsBranchScreensTest, ALanguageSwitchRecaptionsTitlesAndRows) {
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
