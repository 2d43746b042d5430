// The quick menu in the running application, driven through the console as
// a viewer at `make run` would: the quick key on television opens it, Right
// steps the output resolution in place, OK opens the picture pop-up and Back
// returns to the quick menu on the item it came from.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "platform/xpm_oem.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class QuickMenuConsoleTest : public ConsoleAppTest {
 protected:
  // The class of the open form of the window id, or "none".
  static std::string shown(int32_t winId) {
    std::string name = "none";
    on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      if (Primitives::KeyRoutingForm* form = widgets ? widgets->FindForm(winId) : nullptr) name = EwClassOf(form)->Name;
    });
    return name;
  }
  static int hdmi_output() {
    int value = -1;
    XPM_GetExtOemProperty(kHdmiOutputProperty, &value);
    return value;
  }
  static constexpr int kHdmiOutputProperty = 107;
};

TEST_F(QuickMenuConsoleTest, TheQuickKeyOpensTheQuickMenuAndItsPictureSettings) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));

  console("quick\n");
  ASSERT_TRUE(eventually([] { return shown(WinIDs::WIN_ID_QuickMenu) == "QuickMenu::QuickMenu"; }))
      << shown(WinIDs::WIN_ID_QuickMenu);
  Gen::Image screen = screenshot("quick_menu");
  ASSERT_EQ(screen.Pixels.size(), 960u * 540u);

  // Down twice reaches "Output Resolution"; Right steps it in place.
  int before = hdmi_output();
  console("d\nd\nr\n");
  EXPECT_TRUE(eventually([&] { return hdmi_output() != before; })) << before;
  EXPECT_EQ(shown(WinIDs::WIN_ID_QuickMenu), "QuickMenu::QuickMenu");

  // Up twice is "PICTURE": OK opens the picture settings in its place.
  console("u\nu\nok\n");
  ASSERT_TRUE(eventually([] { return shown(0) == "QuickMenu::PictureMenu"; })) << shown(0);
  EXPECT_EQ(shown(WinIDs::WIN_ID_QuickMenu), "none");

  // Back comes back to the quick menu; EXIT closes it.
  console("return\n");
  ASSERT_TRUE(eventually([] { return shown(WinIDs::WIN_ID_QuickMenu) == "QuickMenu::QuickMenu"; }));
  console("exit\n");
  EXPECT_TRUE(eventually([] { return shown(WinIDs::WIN_ID_QuickMenu) == "none"; }));
  stop();
}

}  // namespace
