// 3D in the running application, driven through the console of a series-2
// set as a viewer at `make run` would: the 3D key on television opens the
// mode choice, the first start brings the important information, the format
// choice shows the picture side by side, and the 3D key leaves 3D again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_video_plane.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class ThreeDConsoleTest : public ConsoleAppTest {
 protected:
  // The class of the open 3D pop-up, or "none".
  static std::string threed_screen() {
    std::string name = "none";
    on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      if (Primitives::KeyRoutingForm* form = widgets ? widgets->FindForm(WinIDs::WIN_ID_3D_Dialog) : nullptr)
        name = EwClassOf(form)->Name;
    });
    return name;
  }
  static std::pair<int32_t, int32_t> mode_and_output() {
    int32_t mode = 0, output = 0;
    XPMSIM_Get3DState(&mode, &output, nullptr);
    return {mode, output};
  }
};

TEST_F(ThreeDConsoleTest, TheThreeDKeyStartsThreeDAndEndsIt) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));

  console("3d\n");
  ASSERT_TRUE(eventually([] { return threed_screen() == "ThreeD::SelectMode_Button"; })) << threed_screen();
  // The 3D choice, not 2D to 3D: the first start's information comes first.
  console("r\nok\n");
  ASSERT_TRUE(eventually([] { return threed_screen() == "ThreeD::ImportantInfoDialog"; })) << threed_screen();
  // Down reads the text to its end, then reaches "Display this message every time?".
  for (int line = 0; line < 40; ++line) console("d\n");
  console("ok\n");
  ASSERT_TRUE(eventually([] { return threed_screen() == "ThreeD::SelectFormat"; })) << threed_screen();
  EXPECT_TRUE(eventually([] { return mode_and_output() == std::make_pair(2, 1); })) << "side by side is previewed";
  Gen::Image screen = screenshot("threed_format");
  ASSERT_EQ(screen.Pixels.size(), 960u * 540u);
  std::vector<std::uint32_t> plane(960 * 540);
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  // Side by side: the colour bars start again in the right half.
  EXPECT_EQ(plane[100 * 960 + 10], plane[100 * 960 + 490]);
  EXPECT_EQ(screen.Pixels[20 * 960 + 10], plane[20 * 960 + 10]) << "the picture shows beside the pop-up";

  // OK keeps the format; the safety notice and then the mode icon follow.
  console("ok\n");
  ASSERT_TRUE(eventually([] {
    std::string shown = threed_screen();
    return shown == "ThreeD::StartMessage" || shown == "ThreeD::DisplayMode";
  })) << threed_screen();
  if (threed_screen() == "ThreeD::StartMessage") console("ok\n");
  EXPECT_TRUE(eventually([] { return threed_screen() == "none"; })) << threed_screen();
  EXPECT_EQ(mode_and_output(), std::make_pair(2, 1));

  // The 3D key on a 3D picture goes back to 2D.
  console("3d\n");
  EXPECT_TRUE(eventually([] { return mode_and_output().second == 0; }));
  EXPECT_TRUE(eventually([] { return threed_screen() == "ThreeD::DisplayMode"; })) << threed_screen();
  stop();
}

}  // namespace
