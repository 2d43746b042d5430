// The channel browser in the running application: after the first-time
// set-up the console's browser key opens it over television, and the
// console's screenshot shows it laid over the video plane.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "ge/GenScreenshot.h"
#include "platform/control.h"
#include "platform/xpm_video_plane.h"
#include "units/Core/Event.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class BrowserConsoleTest : public ConsoleAppTest {
 protected:
  // The title of the list the open browser shows, or "none".
  static std::string browser_title() {
    return with_popups([](NonMenuSystem::NonMenuSystem* popups) {
      auto* browser = Ew::Cast<NonMenuSystem::ChBrowserDialog>(popups->Focus.get());
      return browser ? shell_test::text_of(browser->ListTitle.String) : std::string("none");
    });
  }
  // The caption of the strip's focused entry.
  static std::string focused_entry() {
    return with_popups([](NonMenuSystem::NonMenuSystem* popups) {
      auto* browser = Ew::Cast<NonMenuSystem::ChBrowserDialog>(popups->Focus.get());
      ListForm::CBListClass* strip = browser ? browser->CurrentList.get() : nullptr;
      auto* item = strip ? Ew::Cast<ListForm::CBListItem>(strip->Focus.get()) : nullptr;
      return item ? shell_test::text_of(item->Text) : std::string("none");
    });
  }
  // Runs `work` on the GUI thread with the application's pop-up subsystem.
  static std::string with_popups(std::function<std::string(NonMenuSystem::NonMenuSystem*)> work) {
    std::string result = "no pop-up subsystem";
    if (!on_gui([&] {
          if (NonMenuSystem::NonMenuSystem* found = popups()) result = work(found);
        }))
      return "not run";
    return result;
  }
};

TEST_F(BrowserConsoleTest, BrowserKeyOpensTheBrowserOverTelevisionAndTheScreenshotShowsIt) {
  start();
  ASSERT_TRUE(gui_up(1));
  // Without the scan, which would leave the favourite lists empty.
  ASSERT_TRUE(finish_setup(false));

  EXPECT_EQ(browser_title(), "none");
  // The console's word for the remote's browser key (B in the window).
  console("browser\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_EQ(browser_title(), "Favorites List 1");
  EXPECT_EQ(focused_entry(), "2-1");
  // The remote's keys reach the strip.
  console("r\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_EQ(focused_entry(), "4-1");
  Gen::Image screen = screenshot("browser");
  ASSERT_EQ(screen.Pixels.size(), 960u * 540u);
  std::vector<std::uint32_t> plane(960 * 540);
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  // The banner (51, 407)-(910, 503) hides the picture; above it the picture shows.
  int banner = 0, picture = 0;
  for (int y = 420; y < 500; ++y)
    for (int x = 60; x < 900; ++x) banner += screen.Pixels[y * 960 + x] != plane[y * 960 + x];
  for (int y = 300; y < 380; ++y)
    for (int x = 60; x < 900; ++x) picture += screen.Pixels[y * 960 + x] == plane[y * 960 + x];
  EXPECT_GT(banner, 80 * 840 * 9 / 10);
  EXPECT_GT(picture, 80 * 840 * 9 / 10);
  stop();
}

}  // namespace
