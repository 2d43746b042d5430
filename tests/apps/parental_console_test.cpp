// A locked channel in the running application, driven through the console
// as a viewer at `make run` would: tuning it blanks the picture and brings
// the PIN bar, a wrong PIN says so, the right one lifts the locks until the
// channel changes, and the screenshot shows the bar over the black picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

#include "app_fixture.h"
#include "apps/console.h"
#include "platform/control.h"
#include "platform/sim_internal.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"
#include "units/MainApp/AutoObjects.h"
#include "units/PersistentData/PersistentData.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhiteBar = 0xFFC0C0C0u;

class ParentalConsoleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
    // The simulated tuner's reports reach the application as in the program.
    XPMSIM_SetReportSink([](void*, std::uint32_t kind, const void* data,
                            std::uint32_t length) { platform::queue_middleware_event(0, kind, data, length); },
                         nullptr);
    ASSERT_EQ(XPMSIM_StartThread(), 0);
  }
  void TearDown() override {
    XPMSIM_StopThread();
    XPMSIM_SetReportSink(nullptr, nullptr);
    AppTest::TearDown();
  }
  static int setup_finished() {
    int count = 0;
    for (const auto& report : shell_test::async_events()) count += report.event == 10;
    return count;
  }
  // The start after a wake-up tells the service manager that it runs no
  // set-up; keys typed before the set has started are lost, as on the set.
  static bool started_without_setup() {
    for (const auto& report : shell_test::async_events())
      if (report.event == 1 && report.stored >= 4 && shell_test::block_words(report)[0] == 0) return true;
    return false;
  }
  static void console(const std::string& script) {
    std::string text = script;
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(input, nullptr);
    std::FILE* out = std::fopen("/dev/null", "w");
    shell::run_console(input, out);
    std::fclose(input);
    std::fclose(out);
  }
  // Runs `work` on the GUI thread; its answer.
  template <class Work>
  static auto on_gui(Work work) -> decltype(work()) {
    using Answer = decltype(work());
    struct Request : shell::GuiRequest {
      Work work;
      std::promise<Answer> done;
      explicit Request(Work w) : work(std::move(w)) {}
      void run() override { done.set_value(work()); }
    };
    auto* request = new Request(std::move(work));
    std::future<Answer> done = request->done.get_future();
    if (!shell::post_gui_request(request)) return Answer{};
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? done.get() : Answer{};
  }
  static bool pin_bar_open() {
    return on_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      Primitives::KeyRoutingForm* form = widgets ? widgets->FindForm(WinIDs::WIN_ID_PinEntry) : nullptr;
      return form && std::string(EwClassOf(form)->Name) == "ParentalLocks::ChannelLockEnterPin";
    });
  }
  static bool message_open() {
    return on_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      return widgets && widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) != nullptr;
    });
  }
  static int locks_state() {
    int state = -1;
    XPM_GetParentalLocksState(&state);
    return state;
  }
  static std::uint32_t picture_at(int x, int y) {
    std::vector<std::uint32_t> pixels(960 * 540);
    XPMSIM_DrawVideoPlane(pixels.data(), 960, 540, 960);
    return pixels[static_cast<size_t>(y) * 960 + x];
  }
  static std::string channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
};

TEST_F(ParentalConsoleTest, ALockedChannelAsksForThePinAndTheRightOneShowsIt) {
  start();
  ASSERT_TRUE(gui_up(1));
  for (int step = 0; step < 12 && setup_finished() == 0; ++step) {
    console("ok\n");
    shell::wait_for_gui(5000);
  }
  ASSERT_EQ(setup_finished(), 1) << "the set-up has finished";
  // Switched off and on again, a set that has been set up goes straight to
  // television.
  TVCTL_ServiceManagerStop();
  ASSERT_TRUE(TVCTL_WaitForRound(1, 0, 10000));
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(gui_up(2));
  TVCTL_ReportWakeUp(1);
  ASSERT_TRUE(eventually(started_without_setup)) << "the second start runs no set-up";
  ASSERT_TRUE(on_gui([] {
    auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
    return store && store->PutPin(EwNewStringAnsi("Password"), EwNewStringAnsi("1357")) == 0;
  }));

  console("1\n3\ndot\n3\nok\n");
  ASSERT_TRUE(eventually([] { return channel() == "13-3"; })) << channel();
  ASSERT_TRUE(eventually([] { return pin_bar_open(); })) << "the lock brings the PIN bar";
  EXPECT_EQ(picture_at(20, 20), kBlack) << "the locked picture is black";
  std::string shot = root_ + "/locked_channel.png";
  console("screenshot " + shot + "\n");
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 0; }));

  console("exit\nreturn\n");
  EXPECT_TRUE(pin_bar_open()) << "EXIT and BACK leave the bar";
  console("0\n0\n0\n0\n");
  EXPECT_TRUE(eventually([] { return message_open(); })) << "the wrong PIN is reported";
  EXPECT_EQ(locks_state(), 2);
  console("exit\n1\n3\n5\n7\n");
  EXPECT_TRUE(eventually([] { return locks_state() == 1 && !pin_bar_open(); }));
  EXPECT_TRUE(eventually([] { return picture_at(20, 20) == kWhiteBar; })) << "the picture comes back";

  console("chup\n");
  EXPECT_TRUE(eventually([] { return locks_state() == 2 && channel() != "13-3"; })) << "a channel change locks again";
  console("exit\n1\n3\ndot\n3\nok\n");
  EXPECT_TRUE(eventually([] { return channel() == "13-3" && pin_bar_open(); })) << "the lock is back: " << channel();
  EXPECT_EQ(picture_at(20, 20), kBlack);
  stop();
}

}  // namespace
