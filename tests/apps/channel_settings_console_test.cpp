// The channel settings in the running application, reached from the console
// as a viewer at `make run` does: MENU, down to "Channel", into its page,
// "Master List" to skip a channel and clear the ring, "Channel Logo
// Setting" to give a channel a logo from the grid.
#include "menu_console_fixture.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "tests/support/xstring.h"
#include "units/Channels/ChannelSettings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

// The open channel dialog and its focused row, or the menus' focused row.
std::string ChannelScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto caption = [](Core::View* view) {
    auto* button = Ew::Cast<Button::ButtonClass>(view);
    return button ? TestSupport::A(button->Text) : std::string("-");
  };
  if (Ew::Cast<Channels::ChannelLogoPanel>(widgets->FindForm(WinIDs::WIN_ID_ChannelLogoPanel)))
    return "logo panel";
  if (auto* logos = Ew::Cast<Channels::ChannelLogoSettingDialog>(widgets->FindForm(WinIDs::WIN_ID_ChannelLogoSettingDialog)))
    return "logos / " + caption(logos->LogoList.Focus);
  if (auto* options = Ew::Cast<Channels::ChannelOptionDialog>(widgets->FindForm(WinIDs::WIN_ID_ChannelOptionDialog)))
    return "options / " + caption(options->Focus.get() == &options->OptionList ? options->OptionList.Focus.get()
                                                                             : options->Focus.get());
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  if (!main) return "closed";
  MenuSystem::DornSubMenu* page = main->OpenSubMenu;
  return "menu " + std::to_string(main->CurrentItemIndex) + " / " + (page ? caption(page->Focus) : "-");
}

class ChannelSettingsConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(ChannelScreen, expected); }
};

TEST_F(ChannelSettingsConsoleTest, TheChannelMenuLeadsToTheChannelOptionsAndLogos) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  int ring = -1;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &ring));
  ASSERT_GT(ring, 1);

  type_when_still("menu\nd\nd\n");
  EXPECT_TRUE(Shows("menu 3 / Master List"));
  type("ok\nok\n");
  EXPECT_TRUE(Shows("options / 2-1"));
  std::string path = root_ + "/options.png";
  type("screenshot " + path + "\n");
  type("red\n");
  int in = -1;
  EXPECT_TRUE(eventually([&] { return XPM_IsChannelInRing(0, 2, 1, &in) == 0 && in == 0; })) << "2-1 is skipped";
  type("l\nd\nok\n");
  EXPECT_TRUE(Shows("options / Clear"));
  EXPECT_TRUE(eventually([&] { return XPM_GetNumChannelsInRing(0, &ring) == 0 && ring == 0; })) << "the ring is empty";
  type("u\nok\n");
  EXPECT_TRUE(eventually([&] { return XPM_GetNumChannelsInRing(0, &ring) == 0 && ring > 1; })) << "and full again";

  // Back to the channel page, down to its last row.
  type("return\n");
  EXPECT_TRUE(Shows("menu 3 / Master List"));
  type_when_still("d\nd\nd\nd\nd\nd\n");
  EXPECT_TRUE(Shows("menu 3 / Channel Logo Setting"));
  type("ok\n");
  EXPECT_TRUE(Shows("logos / WCBS-HD"));
  type("ok\n");
  EXPECT_TRUE(Shows("logo panel"));
  type("r\nr\nok\n");
  EXPECT_TRUE(Shows("logos / WCBS-HD"));
  int logo = -1;
  EXPECT_TRUE(eventually([&] { return XPM_GetChannelLogoIndex(2, 1, &logo) == 0 && logo == 3; })) << logo;
  type("exit\n");
  EXPECT_TRUE(Shows("closed"));
  stop();
}

}  // namespace
