// The channel browser in the running application: after the first-time
// set-up the console's browser key opens it over television, and the
// console's screenshot shows it laid over the video plane.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "apps/console.h"
#include "apps/event_bridge.h"
#include "ge/GenScreenshot.h"
#include "platform/control.h"
#include "platform/xpm_video_plane.h"
#include "units/Agent/MessageAgent.h"
#include "units/Core/Event.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;

std::string Ansi(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(*c);
  return out;
}

class BrowserConsoleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  // The title of the list the open browser shows, or "none".
  static std::string browser_title() {
    return on_gui([](NonMenuSystem::NonMenuSystem* popups) {
      auto* browser = Ew::Cast<NonMenuSystem::ChBrowserDialog>(popups->Focus.get());
      return browser ? Ansi(browser->ListTitle.String) : std::string("none");
    });
  }
  // The caption of the strip's focused entry.
  static std::string focused_entry() {
    return on_gui([](NonMenuSystem::NonMenuSystem* popups) {
      auto* browser = Ew::Cast<NonMenuSystem::ChBrowserDialog>(popups->Focus.get());
      ListForm::CBListClass* strip = browser ? browser->CurrentList.get() : nullptr;
      auto* item = strip ? Ew::Cast<ListForm::CBListItem>(strip->Focus.get()) : nullptr;
      return item ? Ansi(item->Text) : std::string("none");
    });
  }
  // Runs `work` on the GUI thread with the application's pop-up subsystem.
  static std::string on_gui(std::function<std::string(NonMenuSystem::NonMenuSystem*)> work) {
    struct Request : shell::GuiRequest {
      std::function<std::string(NonMenuSystem::NonMenuSystem*)> work;
      std::promise<std::string> done;
      void run() override {
        auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
        NonMenuSystem::NonMenuSystem* popups = nullptr;
        for (int32_t i = 1; i <= agent->Length() && !popups; ++i)
          popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data);
        done.set_value(popups ? work(popups) : std::string("no pop-up subsystem"));
      }
    };
    auto* request = new Request;
    request->work = std::move(work);
    std::future<std::string> done = request->done.get_future();
    if (!shell::post_gui_request(request)) return "not posted";
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? done.get() : "timed out";
  }
};

TEST_F(BrowserConsoleTest, BrowserKeyOpensTheBrowserOverTelevisionAndTheScreenshotShowsIt) {
  start();
  ASSERT_TRUE(gui_up(1));
  // Without the scan, which would leave the favourite lists empty.
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false))
      << "the set-up has finished";

  EXPECT_EQ(browser_title(), "none");
  // The console's word for the remote's browser key (B in the window).
  console("browser\n");
  ASSERT_TRUE(shell::wait_for_gui(5000));
  EXPECT_EQ(browser_title(), "Favorites List 1");
  EXPECT_EQ(focused_entry(), "2-1");
  // The remote's keys reach the strip.
  console("r\n");
  ASSERT_TRUE(shell::wait_for_gui(5000));
  EXPECT_EQ(focused_entry(), "4-1");
  std::string path = root_ + "/browser.png";
  console("screenshot " + path + "\n");
  Gen::Image screen;
  std::string error;
  ASSERT_TRUE(Gen::ReadPng(path, &screen, &error)) << error;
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
