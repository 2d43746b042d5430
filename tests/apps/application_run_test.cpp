// The application itself on the simulated set: the first start with an
// empty store runs the first-time set-up, finishing it stores the step and
// one backup, and the next start goes straight to television.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "apps/root_binding.h"
#include "apps/screen_composition.h"
#include "app_fixture.h"
#include "console_fixture.h"
#include "ge/GenScreenshot.h"
#include "platform/control.h"
#include "platform/paths.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"
#include "units/PersistentData/PersistentData.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;

class ApplicationRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  static std::string store_path() {
    char path[4096];
    EXPECT_EQ(TV_MapSetPath("/mnt/nvram/APP_NVRAM.dat", path, sizeof path), 0);
    return path;
  }
  // Set-up reports to the service manager: event 1 with 1 (will run) or 0
  // (will not), event 10 at its end.
  static int reports(int event, int value) {
    int count = 0;
    for (const auto& report : shell_test::async_events()) {
      if (report.event != event) continue;
      if (value < 0) {
        ++count;
      } else if (report.stored >= 4 && shell_test::block_words(report)[0] == value) {
        ++count;
      }
    }
    return count;
  }
  // The on-screen display alone, read on the GUI thread.
  static bool read_osd(Gen::Image* image) {
    struct Read : shell::GuiRequest {
      Gen::Image* image;
      std::promise<bool> done;
      void run() override {
        Core::Root* root = shell::root_object();
        done.set_value(root != nullptr && root->Canvas && Gen::ReadBitmap(root->Canvas->bitmap, image));
      }
    };
    auto* request = new Read;
    request->image = image;
    std::future<bool> done = request->done.get_future();
    if (!shell::post_gui_request(request)) return false;
    return done.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)) == std::future_status::ready && done.get();
  }
};

TEST_F(ApplicationRunTest, FirstStartRunsTheSetupAndTheNextGoesToTelevision) {
  const std::string store = store_path();
  ASSERT_FALSE(std::filesystem::exists(store));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(eventually([] { return reports(1, 1) == 1; })) << "the set-up will run";
  EXPECT_TRUE(std::filesystem::exists(store)) << "the defaults were written";
  EXPECT_FALSE(std::filesystem::exists(store + ".bakup"));

  // The whole set-up from the console, on cable: each screen in turn, the
  // scan, and its result, where OK watches television.
  struct Step {
    const char* keys;
    const char* screen;
  };
  const Step steps[] = {
      {"", "InitialSetup::LanguageDialog"},
      {"ok\n", "InitialSetup::TimeZoneDialog"},
      {"ok\n", "InitialSetup::DaylightSavingDialog"},
      {"ok\n", "InitialSetup::TunerSelectDialog"},
      {"ok\n", "InitialSetup::WyrAntennaCableDialog"},
      {"d\nok\n", "InitialSetup::AutoTuningConfirmDialog"},
      {"ok\n", "InitialSetup::AutoTuningDialog"},
  };
  shell_test::forward_tuner_reports();
  for (const Step& step : steps) {
    console(step.keys);
    EXPECT_EQ(shell_test::setup_screen(), step.screen);
  }
  EXPECT_TRUE(eventually([] { return XPMSIM_ScanState() == 1; })) << "the scan runs";
  ASSERT_TRUE(eventually([] { return shell_test::setup_screen() == "InitialSetup::AutoTuningCompleteDialog"; }))
      << "the channels found";
  EXPECT_EQ(reports(10, -1), 0);
  // The confirmation stored that the set-up is done, with the one backup.
  ASSERT_TRUE(std::filesystem::exists(store + ".bakup"));
  auto backup_written = std::filesystem::last_write_time(store + ".bakup");
  console("ok\n");
  ASSERT_TRUE(eventually([] { return reports(10, -1) == 1; })) << "the set-up has finished";
  EXPECT_EQ(shell_test::setup_screen(), "none");
  int medium = -1;
  XPM_VirtualChannel tuned{};
  ASSERT_EQ(XPM_GetMedium(&medium), 0);
  EXPECT_EQ(medium, 1);
  ASSERT_TRUE(eventually([&] { return XPM_GetCurrentChannel(0, &tuned) == 0 && tuned.major == 2 && tuned.minor == 0; }))
      << "the first cable channel: " << tuned.major << "-" << tuned.minor;
  EXPECT_EQ(std::filesystem::last_write_time(store + ".bakup"), backup_written) << "one backup";

  TVCTL_ServiceManagerStop();
  ASSERT_TRUE(TVCTL_WaitForRound(1, 0, TestSupport::kPatienceMs));
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(gui_up(2));
  // The set stayed on while the application restarted; it reports the
  // wake-up of the next power-on.
  TVCTL_ReportWakeUp(1);
  ASSERT_TRUE(eventually([] { return reports(1, 0) == 1; })) << "the second start runs no set-up";
  EXPECT_EQ(reports(1, 1), 1);
  stop();

  auto* data = Ew::New<PersistentData::PersistentData>();
  EwLockObject(data);
  data->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
  EXPECT_EQ(data->GetInteger(EwNewStringAnsi("SetupStep")), 9);
  EXPECT_EQ(data->GetInteger(EwNewStringAnsi("CBListMask")), 111);
  EwUnlockObject(data);
}

// Without an antenna the scan finds nothing: the set-up says so, and OK
// starts again from the tuner choice, from which cable finds channels.
TEST_F(ApplicationRunTest, ASetUpScanWithoutSignalGoesBackToTheTunerChoice) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(eventually([] { return reports(1, 1) == 1; }));
  shell_test::forward_tuner_reports();
  ASSERT_EQ(XPMSIM_SetMediumPlugged(0, 0), 0);
  for (int step = 0; step < 6; ++step) console("ok\n");
  ASSERT_TRUE(eventually([] { return shell_test::setup_screen() == "InitialSetup::AutoTuningErrorDialog"; }));
  console("ok\n");
  EXPECT_EQ(shell_test::setup_screen(), "InitialSetup::TunerSelectDialog");
  console("ok\nd\nok\nok\n");
  ASSERT_TRUE(eventually([] { return shell_test::setup_screen() == "InitialSetup::AutoTuningCompleteDialog"; }))
      << "the cable's channels";
  console("ok\n");
  EXPECT_TRUE(eventually([] { return reports(10, -1) == 1; })) << "the set-up has finished";
  stop();
}

}  // namespace

namespace {

// The console's screenshot is the on-screen display laid over the video
// plane: where the display is transparent the picture shows, where it is
// opaque the display hides it, in between the two are blended.
struct Composition {
  int transparent = 0, opaque = 0, blended = 0, wrong = 0;
  std::uint32_t shown_at_top_left = 0;
};

class ScreenshotTest : public ApplicationRunTest {
 protected:
  Composition screenshot() {
    Composition seen;
    std::string path = root_ + "/screen.png";
    std::string error;
    Gen::Image screen, osd;
    EXPECT_TRUE(shell::take_screenshot(path, &error)) << error;
    EXPECT_TRUE(Gen::ReadPng(path, &screen, &error)) << error;
    EXPECT_TRUE(read_osd(&osd));
    std::vector<std::uint32_t> plane(960 * 540);
    XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
    if (screen.Pixels.size() != plane.size() || osd.Pixels.size() != plane.size()) {
      ADD_FAILURE() << "a 960 x 540 screen";
      return seen;
    }
    int32_t track[4];
    XPMSIM_VideoPlaneMovingArea(960, 540, track);
    for (int y = 0; y < 540; ++y)
      for (int x = 0; x < 960; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * 960 + x;
        std::uint32_t top = osd.Pixels[i];
        std::uint32_t alpha = top >> 24;
        // The moving element has stepped on since the screenshot.
        if (y >= track[1] && y < track[1] + track[3] && alpha != 0xFF) continue;
        seen.wrong += screen.Pixels[i] != shell::over_video(top, plane[i]);
        seen.transparent += alpha == 0;
        seen.opaque += alpha == 0xFF;
        seen.blended += alpha != 0 && alpha != 0xFF;
      }
    seen.shown_at_top_left = screen.At(20, 20);
    return seen;
  }
};

TEST_F(ScreenshotTest, ShowTheSetUpOverTheVideoAndThenTheTunedChannel) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(eventually([] { return reports(1, 1) == 1; }));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));

  Composition setup = screenshot();
  EXPECT_EQ(setup.wrong, 0) << "pixels that are not the set-up's screen over the video";
  EXPECT_GT(setup.opaque, 0);
  EXPECT_GT(setup.transparent + setup.blended, 0) << "the video shows through somewhere";

  ASSERT_TRUE(shell_test::walk_setup(console, [] { return reports(10, -1) == 1; }))
      << "the set-up has finished";
  XPM_VirtualChannel tuned{};
  ASSERT_EQ(XPM_GetCurrentChannel(0, &tuned), 0);
  EXPECT_EQ(tuned.major, 2);
  EXPECT_EQ(tuned.minor, 1);
  Composition television = screenshot();
  EXPECT_EQ(television.wrong, 0) << "pixels that are not the on-screen display over the video";
  EXPECT_GT(television.transparent, 0);
  EXPECT_EQ(television.shown_at_top_left, 0xFFC0C0C0u) << "the card's first colour bar";
  stop();
}

}  // namespace
