// The screens only the console opens, in the running application: the
// animated main menu ("mainmenu") with its carousel and arcs, and the guide's
// theme view once the guide service offers themes ("themes on").
#include <gtest/gtest.h>

#include <string>

#include "menu_console_fixture.h"
#include "platform/db_records.h"
#include "platform/guide_listing.h"
#include "platform/xpm_oem.h"
#include "tests/support/xstring.h"
#include "units/Channels/GuideDialog.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

// The caption of a menu's focused entry, "none" without one.
std::string FocusedCaption(SubSystem::MenuClass* menu) {
  auto* button = menu ? Ew::Cast<Button::ButtonClass>(menu->Focus.get()) : nullptr;
  return button ? TestSupport::A(button->Text) : std::string("none");
}

// "<carousel entry> / <arc entry>" where each has the focus, the arc part
// only while the arc holds the controller's focus; "closed" without the menu.
std::string AnimatedMenuState() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::MainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  if (!main) return "closed";
  std::string state = FocusedCaption(main);
  MenuSystem::SecondaryMenu* arc = main->OpenSecondaryMenu;
  if (arc && arc->ParentGroup && arc->ParentGroup->Focus.get() == arc) state += " / " + FocusedCaption(arc);
  return state;
}

// The guide's theme view: "<focused theme> <theme shown> <rows>", "channels"
// in the channel view, "none" without a guide.
std::string ThemeViewState() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog));
  if (!guide) return "none";
  if (!guide->ThemeForm.Visible) return "channels";
  ListForm::EPGThemeProgramList& programmes = guide->ThemeForm.ThemeProgramList;
  auto* name = Ew::Cast<ListForm::ListItem>(guide->ThemeForm.ThemeNameList.Focus.get());
  return (name ? TestSupport::A(name->Text) : std::string("-")) + " " + TestSupport::A(programmes.Theme) + " " +
         std::to_string(programmes.DataSource ? programmes.DataSource->Num : 0);
}

class AnimatedMenuConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  }
  void TearDown() override {
    XPM_SetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, 0);
    MenuConsoleFixture::TearDown();
  }
};

TEST_F(AnimatedMenuConsoleTest, MainMenuOpensTheCarouselAndItsArcs) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("mainmenu\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Settings"));
  // Left turns to Timer, Right twice on to Network; Up into its arc.
  type_when_still("l\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Timer"));
  type_when_still("r\nr\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Network"));
  type_when_still("u\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Network / KESTRIN"));
  type_when_still("r\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Network / Network Setup"));
  EXPECT_TRUE(screenshot_taken("mainmenu"));
  // Back returns to the carousel, Back there closes every menu.
  type_when_still("return\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Network"));
  type_when_still("return\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "closed"));
  // MENU still opens the other main menu.
  type("menu\n");
  EXPECT_EQ(ask_gui(AnimatedMenuState), "closed");
  stop();
}

// The open page of the menus by its window id, "none" without one.
std::string OptionPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  for (int32_t id : {WinIDs::WIN_ID_PictureMenu, WinIDs::WIN_ID_SoundMenu, WinIDs::WIN_ID_SetupMenu})
    if (XObject* form = widgets->FindForm(id)) return EwClassOf(form)->Name;
  return "none";
}

TEST_F(AnimatedMenuConsoleTest, TheSettingsArcOpensTheOptionPages) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("mainmenu\nu\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Settings / PICTURE"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(OptionPage, "MenuSystem::PictureMenu"));
  type_when_still("return\n");
  EXPECT_TRUE(ShowsOn(OptionPage, "none"));
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Settings / PICTURE")) << "back in the arc";
  type_when_still("r\nok\n");
  EXPECT_TRUE(ShowsOn(OptionPage, "MenuSystem::SoundMenu"));
  // SOUND, PICTURE, then round to SETUP, the set-up page.
  type_when_still("return\nl\nl\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "Settings / SETUP"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(OptionPage, "MenuSystem::SetupMenu"));
  type("exit\n");
  EXPECT_TRUE(ShowsOn(AnimatedMenuState, "closed"));
  stop();
}

TEST_F(AnimatedMenuConsoleTest, ThemesOnGivesTheGuideItsThemeView) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("guide\n");
  EXPECT_TRUE(ShowsOn(ThemeViewState, "channels"));
  // Without the guide service's themes the guide leaves green to the pop-ups.
  type("green\n");
  EXPECT_TRUE(ShowsOn(ThemeViewState, "none"));
  type("themes on\nguide\ngreen\n");
  EXPECT_TRUE(ShowsOn(ThemeViewState, "Movie Movie 8"));
  // Down three times quickly, then rest: News is reported once and loaded.
  type("d\nd\nd\n");
  std::string state;
  EXPECT_TRUE(eventually([&] {
    state = ask_gui(ThemeViewState);
    return state.rfind("News News ", 0) == 0;
  })) << state;
  type("green\n");
  EXPECT_TRUE(ShowsOn(ThemeViewState, "channels"));
  type("guide\nthemes off\n");
  stop();
}

}  // namespace
