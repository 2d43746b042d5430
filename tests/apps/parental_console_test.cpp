// A locked channel in the running application, driven through the console
// as a viewer at `make run` would: tuning it blanks the picture and brings
// the PIN bar, a wrong PIN says so, the right one lifts the locks until the
// channel changes, and the screenshot shows the bar over the black picture.
#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"
#include "storage/pin.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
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
    // Tuning reports its refusals on the middleware's thread, as in the program.
    shell_test::forward_tuner_reports();
    // The PIN's hash at its cheapest: a loaded machine would take seconds.
    PIN_UseTestCost(1);
  }
  void TearDown() override {
    PIN_UseTestCost(0);
    AppTest::TearDown();
  }
  static bool pin_bar_open() {
    return ask_gui([] {
             auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
             Primitives::KeyRoutingForm* form = widgets ? widgets->FindForm(WinIDs::WIN_ID_PinEntry) : nullptr;
             return std::string(form ? EwClassOf(form)->Name : "none");
           }) == "ParentalLocks::ChannelLockEnterPin";
  }
  static bool message_open() {
    return ask_gui([] {
             auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
             return std::string(widgets && widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) ? "open" : "closed");
           }) == "open";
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
  // Without the scan, which would store the channels without their locks.
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false))
      << "the set-up has finished";
  ASSERT_EQ(ask_gui([] {
              auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
              return std::string(store && store->PutPin(EwNewStringAnsi("Password"), EwNewStringAnsi("1357")) == 0
                                     ? "stored"
                                     : "not stored");
            }),
            "stored");

  console("1\n3\ndot\n3\nok\n");
  ASSERT_TRUE(eventually([] { return channel() == "13-3"; })) << channel();
  ASSERT_TRUE(eventually([] { return pin_bar_open(); })) << "the lock brings the PIN bar";
  EXPECT_EQ(shell_test::video_plane_at(20, 20), kBlack) << "the locked picture is black";
  EXPECT_TRUE(screenshot_taken("locked_channel"));

  console("exit\nreturn\n");
  EXPECT_TRUE(pin_bar_open()) << "EXIT and BACK leave the bar";
  console("0\n0\n0\n0\n");
  EXPECT_TRUE(eventually([] { return message_open(); })) << "the wrong PIN is reported";
  EXPECT_EQ(shell_test::parental_locks_state(), 2);
  console("exit\n1\n3\n5\n7\n");
  EXPECT_TRUE(eventually([] { return shell_test::parental_locks_state() == 1 && !pin_bar_open(); }));
  EXPECT_TRUE(eventually([] { return shell_test::video_plane_at(20, 20) == kWhiteBar; })) << "the picture comes back";

  console("chup\n");
  EXPECT_TRUE(eventually([] { return shell_test::parental_locks_state() == 2 && channel() != "13-3"; })) << "a channel change locks again";
  console("exit\n1\n3\ndot\n3\nok\n");
  EXPECT_TRUE(eventually([] { return channel() == "13-3" && pin_bar_open(); })) << "the lock is back: " << channel();
  EXPECT_EQ(shell_test::video_plane_at(20, 20), kBlack);
  stop();
}

}  // namespace
