// The programme guides in the running application, driven from the console
// as at `make run`: GUIDE opens the full guide over the shrunken picture,
// its channel column tunes, and INFO steps the mini guide.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/control.h"
#include "platform/guide_listing.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_video_plane.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

class GuideConsoleTest : public shell_test::ConsoleAppTest {
 protected:
  void SetUp() override {
    ConsoleAppTest::SetUp();
    // The guide the running set reads at its start.
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  }
  static std::string channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
};

TEST_F(GuideConsoleTest, GuideAndInfoKeysOpenTheGuidesOverTelevision) {
  start();
  ASSERT_TRUE(gui_up(1));
  // Without the scan: the guide's listing follows the line-up's channels.
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false))
      << "the set-up has finished";
  ASSERT_EQ(channel(), "2-1");

  console("guide\n");
  ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FullEPGDialog) == "Channels::FullEPGDialog"; }));
  Gen::Image guide = screenshot("guide");
  ASSERT_EQ(guide.Pixels.size(), 960u * 540u);
  // The picture shows through the guide's window at the lower left, and the
  // guide covers it everywhere else.
  std::vector<std::uint32_t> plane(960 * 540);
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  int inside = 0, outside = 0;
  for (int y = 340; y < 510; ++y)
    for (int x = 30; x < 350; ++x) inside += guide.Pixels[y * 960 + x] == plane[y * 960 + x];
  for (int y = 100; y < 300; ++y)
    for (int x = 400; x < 900; ++x) outside += guide.Pixels[y * 960 + x] != plane[y * 960 + x];
  EXPECT_GT(inside, 170 * 320 * 9 / 10);
  EXPECT_GT(outside, 200 * 500 * 9 / 10);

  // The channel column tunes the channel it rests on.
  console("d\n");
  EXPECT_TRUE(eventually([] { return channel() == "2-2"; })) << channel();
  console("guide\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FullEPGDialog) == "none"; }));

  console("info\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "Channels::MiniGuideDialog"; }));
  screenshot("mini_guide");
  console("info\n");
  screenshot("mini_guide_description");
  EXPECT_EQ(open_screen(WinIDs::WIN_ID_InfoBanner), "Channels::MiniGuideDialog");
  console("info\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "none"; }));
  stop();
}

}  // namespace
