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
#include "units/Agent/MessageAgent.h"
#include "units/MainApp/AutoObjects.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinBin/WidgetManager.h"

namespace shell_test {

// Runs the lines as the console would read them from standard input.
inline void run_console_lines(const std::string& script) {
  std::string text = script;
  std::FILE* input = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(input, nullptr);
  std::FILE* out = std::fopen("/dev/null", "w");
  shell::run_console(input, out);
  std::fclose(input);
  std::fclose(out);
}

class ConsoleAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  static void console(const std::string& script) { run_console_lines(script); }
  // Finished first-time set-ups, as the service manager heard of them.
  static int setup_finished() {
    int count = 0;
    for (const auto& report : async_events()) count += report.event == 10;
    return count;
  }
  // OK through the first-time set-up until it reports its end.
  static ::testing::AssertionResult finish_setup() {
    for (int step = 0; step < 12 && setup_finished() == 0; ++step) {
      console("ok\n");
      shell::wait_for_gui(5000);
    }
    if (setup_finished() != 1) return ::testing::AssertionFailure() << "the set-up did not finish";
    return ::testing::AssertionSuccess();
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
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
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
  // The console's screenshot, as an image.
  Gen::Image screenshot(const std::string& name) {
    std::string path = root_ + "/" + name + ".png";
    console("screenshot " + path + "\n");
    Gen::Image image;
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(path, &image, &error)) << name << ": " << error;
    return image;
  }
};

}  // namespace shell_test
