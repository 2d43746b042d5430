// The on-screen display laid over the video plane, pixel by pixel and as a
// whole frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/screen_composition.h"
#include "ge/GenScreenshot.h"
#include "platform/control.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_power.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "plane_reference.h"

namespace {

TEST(ScreenComposition, BlendsEachDisplayPixelOverTheVideoByItsAlpha) {
  struct Case {
    std::uint32_t osd, video, shown;
  };
  const Case cases[] = {
      {0x00FFFFFFu, 0xFF123456u, 0xFF123456u},  // transparent: the video, whatever the colour
      {0xFF204080u, 0xFFC0C0C0u, 0xFF204080u},  // opaque: the display alone
      {0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},  // half: both
      {0xDC0000FFu, 0xFFC0C000u, 0xFF1A1ADCu},  // a translucent blue banner over a yellow bar
      {0x01FFFFFFu, 0xFF000000u, 0xFF010101u},  // the faintest display still counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::over_video(c.osd, c.video), c.shown) << std::hex << c.osd << " over " << c.video;
}

TEST(ScreenComposition, ATransparentDisplayShowsThePlaneAndStandbyShowsBlack) {
  char error[200] = "";
  ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
  XPMSIM_ResetSettings();
  TVCTL_UseManualClock(1);
  constexpr int kWidth = 96, kHeight = 54;
  // A display with a gap of three pixels a row, transparent but for an
  // opaque square.
  std::vector<std::uint32_t> osd((kWidth + 3) * kHeight, 0);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) osd[y * (kWidth + 3) + x] = 0xFF336699u;
  std::vector<std::uint32_t> frame(kWidth * kHeight), plane(kWidth * kHeight);
  ASSERT_GT(shell::compose_screen(osd.data(), kWidth + 3, kWidth, kHeight, frame.data()), 0) << "the card moves";
  XPMSIM_DrawVideoPlane(plane.data(), kWidth, kHeight, kWidth);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      bool square = x >= 10 && x < 20 && y >= 10 && y < 20;
      ASSERT_EQ(frame[y * kWidth + x], square ? 0xFF336699u : plane[y * kWidth + x]) << x << "," << y;
    }
  EXPECT_EQ(frame[0], 0xFFC0C0C0u) << "the card's first bar";

  ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
  EXPECT_EQ(shell::compose_screen(osd.data(), kWidth + 3, kWidth, kHeight, frame.data()), -1);
  EXPECT_EQ(frame[0], 0xFF000000u);
  EXPECT_EQ(frame[15 * kWidth + 15], 0xFF336699u);
  TVCTL_UseManualClock(0);
  TVCTL_ResetPlatform();
}

using shell_test::plane_matches_reference;

TEST(VideoCard, LooksAsItsReference) {
  char error[200] = "";
  ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
  XPMSIM_ResetSettings();
  ASSERT_EQ(XPM_SetChannel(0, 4, 1), 0);
  EXPECT_TRUE(plane_matches_reference("video_card_channel"));
  ASSERT_EQ(XPM_SetSource(nullptr, 16), 0);  // HDMI 2, nothing plugged in
  EXPECT_TRUE(plane_matches_reference("video_card_no_signal"));
  TVCTL_ResetPlatform();
}

}  // namespace
