// Watching television in the running application, driven through the
// console as a viewer at `make run` would: digits and channel up tune, the
// sound keys show their bars, the caption and audio keys their option
// pop-ups, and each of them can be taken as a screenshot.
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "platform/control.h"
#include "platform/xpm_channels.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class LiveTvTest : public ConsoleAppTest {
 protected:
  static std::string channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
  void screenshot_of(const std::string& name) { EXPECT_FALSE(screenshot(name).Pixels.empty()) << name; }
};

TEST_F(LiveTvTest, ChannelsSoundAndOptionKeysFromTheConsole) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup());
  ASSERT_EQ(channel(), "2-1");

  console("7\ndot\n2\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_ChannelEntry); }));
  screenshot_of("channel_entry");
  console("ok\n");
  EXPECT_TRUE(eventually([] { return channel() == "7-2"; })) << channel();

  console("exit\nchup\n");
  EXPECT_TRUE(eventually([] { return channel() == "8-0"; })) << "channel up tunes at once: " << channel();

  console("volup\n");
  EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_VolumeBar); }));
  screenshot_of("volume_bar");
  console("mute\n");
  EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_MuteBar) && !open(WinIDs::WIN_ID_VolumeBar); }));
  screenshot_of("mute_bar");
  console("mute\n");
  EXPECT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_MuteBar); })) << "unmuted: the bar closes";

  console("cc\n");
  EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_OptionDialogWithCaption); }));
  screenshot_of("caption_popup");
  console("exit\naudio\n");
  EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_OptionDialogWithCaption); }));
  screenshot_of("audio_popup");
  console("exit\nsleep\n");
  EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_SleepTimerDialog); }));
  stop();
}

}  // namespace
