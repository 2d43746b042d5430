// The input pop-ups in the running application on the simulated set: after
// the first-time set-up the INPUT action opens the input selection and the
// input menu's next state the labels; the console's screenshot shows each.
#include <gtest/gtest.h>

#include "apps/root_binding.h"
#include "console_fixture.h"
#include "platform/xpm_sources.h"
#include "units/CoreRoot/Root.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using InputsAppTest = ConsoleAppTest;

TEST_F(InputsAppTest, InputSelectionAndLabelsAfterTheSetUp) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup());
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  Gen::Image television = screenshot("television");

  // What the key table's INPUT row calls.
  ASSERT_TRUE(on_gui([] {
    if (NonMenuSystem::NonMenuSystem* found = popups()) found->OpenInputSelection();
  }));
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  ASSERT_TRUE(open(WinIDs::WIN_ID_ExternalInputDialog));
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
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  ASSERT_TRUE(open(WinIDs::WIN_ID_InputLabelingDialog));
  Gen::Image labels = screenshot("labels");
  EXPECT_NE(labels.At(480, 100), television.At(480, 100));
  stop();
}

// The set has eleven inputs and the pop-up ten rows: the rows scroll, so
// that Up from the first input reaches the last one, EXT, and OK switches to it.
TEST_F(InputsAppTest, TheEleventhInputCanBeChosenFromThePopUp) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup());
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  console("input\n");
  ASSERT_TRUE(shell_test::eventually([] { return open(WinIDs::WIN_ID_ExternalInputDialog); }));
  console("u\nok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    int source = -1;
    return XPM_GetCurrentSource(XPM_WINDOW(0), &source) == 0 && source == 22;
  })) << "EXT (source 22) is chosen";
  stop();
}

}  // namespace
