// The running application driven as a viewer drives it at `make run`: lines
// of the console, what is open on screen asked on the GUI thread, and the
// console's screenshots.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "app_fixture.h"
#include "apps/console.h"
#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "ge/GenScreenshot.h"
#include "platform/xpm_time.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"

namespace shell_test {

class ConsoleAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  // The first-time set-up walked with OK as a viewer does, with the channel
  // scan or (without `scan`) leaving at its question.
  static ::testing::AssertionResult finish_setup(bool scan = true) {
    walk_setup([](const std::string& line) { console(line); }, [] { return setup_finished() != 0; }, scan);
    if (setup_finished() != 1)
      return ::testing::AssertionFailure() << "the set-up did not finish (" << setup_finished()
                                           << " ends told); waiting on the screen " << setup_screen();
    return ::testing::AssertionSuccess();
  }
  // The channel's acquisition has reached the application (it closes the
  // pop-ups, so what comes next waits for it).
  static void channel_acquired() {
    bool seen = false;
    ASSERT_TRUE(eventually([&seen] {
      for (const std::string& line : take_dispatched())
        seen = seen || line.rfind("Events::XPM_EVENT_CHANNEL_ACQUIRED", 0) == 0;
      return seen;
    })) << "the channel was acquired";
  }
  // Runs `work` on the GUI thread and waits for it; false when it did not run.
  static bool on_gui(std::function<void()> work) {
    struct Run : shell::GuiRequest {
      std::function<void()> work;
      std::promise<void> done;
      void run() override {
        work();
        done.set_value();
      }
    };
    auto* request = new Run;
    request->work = std::move(work);
    std::future<void> done = request->done.get_future();
    if (!shell::post_gui_request(request)) return false;
    return done.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)) == std::future_status::ready;
  }
  // The application's pop-up subsystem (GUI thread only).
  static NonMenuSystem::NonMenuSystem* popups() {
    auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    for (int32_t i = 1; i <= agent->Length(); ++i)
      if (auto* found = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) return found;
    return nullptr;
  }
  // Whether a screen of the window id is open.
  static bool open(int32_t win_id) {
    bool shown = false;
    bool asked = on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      shown = widgets && widgets->FindForm(win_id) != nullptr;
    });
    return asked && shown;
  }
  // The class of the screen open under the window id, "none" when there is
  // none.
  static std::string open_screen(int32_t win_id) {
    return ask_gui([win_id] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      XObject* form = widgets ? widgets->FindForm(win_id) : nullptr;
      return std::string(form ? EwClassOf(form)->Name : "none");
    });
  }
  // Sets the set's clock, before the application starts, to a time of its
  // factory day (2012-01-01): the sample schedule Parade records on tuner 1
  // from 07:30 to 09:00, so a test of a timer that is not about conflicts
  // starts at 09:00.
  static bool clock_at(int hour, int minute) {
    XPM_LocalTime time{};
    time.hour = hour;
    time.minute = minute;
    time.day = 1;
    time.year = 112;
    return XPM_SetLocalTime(time) == 0;
  }
  // The console's screenshot, as an image.
  Gen::Image screenshot(const std::string& name) {
    EXPECT_TRUE(screenshot_taken(name));
    Gen::Image image;
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(root_ + "/" + name + ".png", &image, &error)) << name << ": " << error;
    return image;
  }
};

}  // namespace shell_test
