// The input pop-ups in the running application on the simulated set: after
// the first-time set-up the INPUT action opens the input selection and the
// input menu's next state the labels; the console's screenshot shows each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "apps/root_binding.h"
#include "app_fixture.h"
#include "ge/GenScreenshot.h"
#include "units/Agent/MessageAgent.h"
#include "units/CoreRoot/Root.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;

// Runs a function on the GUI thread and waits for it.
bool on_gui(std::function<void()> work) {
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

NonMenuSystem::NonMenuSystem* popups() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* found = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) return found;
  return nullptr;
}

bool form_open(int32_t win_id) {
  bool open = false;
  EXPECT_TRUE(on_gui([&] {
    open = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(win_id) != nullptr;
  }));
  return open;
}

class InputsAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  // The screenshot the console writes, as an image.
  Gen::Image screenshot(const std::string& name) {
    std::string path = root_ + "/" + name + ".png";
    console("screenshot " + path + "\n");
    Gen::Image image;
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(path, &image, &error)) << error;
    return image;
  }
};

TEST_F(InputsAppTest, InputSelectionAndLabelsAfterTheSetUp) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }))
      << "the set-up has finished";
  ASSERT_TRUE(shell::wait_for_gui(5000));
  Gen::Image television = screenshot("television");

  // What the key table's INPUT row calls.
  ASSERT_TRUE(on_gui([] {
    if (NonMenuSystem::NonMenuSystem* found = popups()) found->OpenInputSelection();
  }));
  ASSERT_TRUE(shell::wait_for_gui(5000));
  ASSERT_TRUE(form_open(WinIDs::WIN_ID_ExternalInputDialog));
  Gen::Image inputs = screenshot("inputs");
  ASSERT_EQ(inputs.Pixels.size(), television.Pixels.size());
  EXPECT_NE(inputs.At(100, 120), television.At(100, 120)) << "the pop-up shows over the television";

  // The labels, as the input menu opens them, on top.
  ASSERT_TRUE(on_gui([] {
    if (NonMenuSystem::NonMenuSystem* found = popups()) {
      auto* state = Ew::New<SubSystem::State>();
      state->Class = &NonMenuSystem::InputLabelingDialog::EwClass;
      found->ChangeState(state);
    }
  }));
  ASSERT_TRUE(shell::wait_for_gui(5000));
  ASSERT_TRUE(form_open(WinIDs::WIN_ID_InputLabelingDialog));
  Gen::Image labels = screenshot("labels");
  EXPECT_NE(labels.At(480, 100), television.At(480, 100));
  stop();
}

}  // namespace
