// Watching television in the running application, driven through the
// console as a viewer at `make run` would: digits and channel up tune, the
// sound keys show their bars, the caption and audio keys their option
// pop-ups, and each of them can be taken as a screenshot.
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "platform/control.h"
#include "platform/xpm_caption.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_time.h"
#include "platform/xpm_volume.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WidgetManager/ProductWidgetManager.h"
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

// What a viewer sets from the console is there again after the application
// terminates and starts anew: the set comes back as it was left.
TEST_F(LiveTvTest, VolumeChannelCaptionsPictureModeAndTimeZoneSurviveARestart) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  console("ok\n");  // English
  shell::wait_for_gui(TestSupport::kPatienceMs);
  console("d\nok\n");  // the second time zone
  shell::wait_for_gui(TestSupport::kPatienceMs);
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }));
  console("volup\nvolup\nvolup\nexit\n7\ndot\n2\nok\n");
  ASSERT_TRUE(eventually([] { return channel() == "7-2"; })) << channel();
  console("exit\ncc\ncc\nexit\npicmode\nd\nok\nexit\n");
  shell::wait_for_gui(TestSupport::kPatienceMs);
  struct Kept {
    int volume = -1, captions = -1, preset = -1, zone = -1, dst = -1;
    std::string tuned;
    bool operator==(const Kept&) const = default;
  };
  auto now = [] {
    Kept kept;
    XPM_GetVolume(&kept.volume);
    XPM_GetCaptionRenderState(XPM_WINDOW(0), &kept.captions);
    XPM_GetVideoPreset(XPM_WINDOW(0), &kept.preset);
    XPM_GetTimeZone(&kept.zone, &kept.dst);
    kept.tuned = channel();
    return kept;
  };
  const Kept set = now();
  stop();
  ASSERT_EQ(XPMSIM_SaveState(), 0);

  // A new start: the set's families as a new process has them, then the kept state.
  TVCTL_ResetPlatform();
  const Kept factory = now();
  EXPECT_NE(factory.volume, set.volume);
  EXPECT_NE(factory.tuned, set.tuned);
  EXPECT_NE(factory.captions, set.captions);
  EXPECT_NE(factory.preset, set.preset);
  EXPECT_NE(factory.zone, set.zone);
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  start();
  ASSERT_TRUE(gui_up(1));
  EXPECT_EQ(setup_finished(), 0) << "no set-up again";
  EXPECT_TRUE(eventually([&] { return now() == set; }));
  Kept again = now();
  EXPECT_EQ(again.volume, set.volume);
  EXPECT_EQ(again.tuned, set.tuned);
  EXPECT_EQ(again.captions, set.captions);
  EXPECT_EQ(again.preset, set.preset);
  EXPECT_EQ(again.zone, set.zone);
  stop();
}

}  // namespace
