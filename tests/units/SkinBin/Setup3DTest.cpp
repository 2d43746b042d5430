/*
 * Checks how Setup3D turns the input format and the display into a display state, and that state
 * into mode and output calls to the middleware. The state is either matched from given values,
 * refreshed from the middleware, or set by the switch to 2D, and applying it is a separate step
 * that can be deferred. SetUp clears the call log last, so a test finds its own calls in it.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"
#include "units/ProductWrapper/Setup3D.h"

namespace {

using namespace SkinBinTests;
using SkinBin::Setup3D;

class Setup3DTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    state = Keep(Ew::New<Setup3D>());
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  Setup3D* state = nullptr;
};

TEST_F(Setup3DTest, DisplayStateFromInputAndDisplay) {
  struct Case {
    int32_t format, display, state;
  };
  // Formats 3, -2 and 5 count as 3D, 1 and 0 as 2D; displays of 2 and above count as 3D, 1 and
  // below as 2D. Format 3 thus gives 1 on display 2 and 4 on display 1, while format 1 gives 3 and
  // 2.
  const Case cases[] = {{3, 1, 4}, {3, 2, 1}, {-2, 0, 4}, {5, 7, 1}, {1, 1, 2}, {1, 2, 3}, {0, 2, 3}, {0, -1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.state, state->MatchInputAndDisplay(c.format, c.display)) << c.format << "/" << c.display;
    EXPECT_EQ(c.state, state->DisplayState);
  }
}

TEST_F(Setup3DTest, Predicates) {
  EXPECT_TRUE(Setup3D::Is3DMode(-2));
  EXPECT_FALSE(Setup3D::IsFormatSupported(-2));
  EXPECT_FALSE(Setup3D::IsFormatSupported(0));
  EXPECT_TRUE(Setup3D::IsFormatSupported(1));
  EXPECT_FALSE(Setup3D::Is3DMode(1));
  EXPECT_TRUE(Setup3D::IsSourceSupported3D(10));
  EXPECT_FALSE(Setup3D::IsSourceSupported3D(6));
  // These numbers are display states, not the display values given to MatchInputAndDisplay: 1 and
  // 3 are the states for which ApplyState switches the output to 1.
  for (int32_t display : {0, 1, 2, 3, 4}) EXPECT_EQ(display == 1 || display == 3, Setup3D::Is3DDisplay(display));
  state->InputFormat = 6;
  EXPECT_TRUE(state->IsFramePacking());
  EXPECT_TRUE(state->IsFormatSelected());
  state->InputFormat = 1;
  state->DisplayState = 3;
  EXPECT_TRUE(state->IsFormatSelected());
}

TEST_F(Setup3DTest, RefreshReadsTheMiddlewareAndResetsTheSwapOutsideConversion) {
  XPMSIM_Set3DInput(1);
  XPM_3DTV_SetOutput(1);
  state->OnSetThreeD_LeftRightImage(1);
  state->RefreshState();
  EXPECT_EQ(3, state->DisplayState) << "2D input shown in 3D is a conversion";
  EXPECT_EQ(1, state->ThreeD_LeftRightImage) << "the swap stays while converting";

  // The output is still 1 from above, so a 3D input gives state 1. That is no conversion, and the
  // swap must go back to 0 in the field and in the middleware.
  XPMSIM_Set3DInput(4);
  state->RefreshState();
  EXPECT_EQ(1, state->DisplayState);
  EXPECT_EQ(4, state->InputFormat);
  EXPECT_EQ(0, state->ThreeD_LeftRightImage);
  // Starts at -1 so that an answer never written can't pass for 0.
  int32_t reverse = -1;
  XPMSIM_Get3DState(nullptr, nullptr, &reverse);
  EXPECT_EQ(0, reverse);
}

TEST_F(Setup3DTest, ApplyDrivesModeAndOutputByState) {
  struct Case {
    int32_t state, input, mode;
    std::vector<std::string> calls;
  };
  // State 1 sends the input format as the mode if it is 3D, so 4 wins over Mode 1, and Mode if the
  // input is 2D. State 3 sends Mode, but skips the mode call for -1. State 0 sends nothing.
  const std::vector<Case> cases = {
      {1, 4, 1, {"XPM_3DTV_SetMode(4)", "XPM_3DTV_SetOutput(1)"}},
      {1, 1, 3, {"XPM_3DTV_SetMode(3)", "XPM_3DTV_SetOutput(1)"}},
      {2, 1, 1, {"XPM_3DTV_SetMode(1)", "XPM_3DTV_SetOutput(0)"}},
      {4, 5, 5, {"XPM_3DTV_SetMode(5)", "XPM_3DTV_SetOutput(0)"}},
      {3, 1, 7, {"XPM_3DTV_SetMode(7)", "XPM_3DTV_SetOutput(1)"}},
      {3, 1, -1, {"XPM_3DTV_SetOutput(1)"}},
      {0, 4, 4, {}},
  };
  for (const Case& c : cases) {
    XPMSIM_ClearCalls();
    state->DisplayState = c.state;
    state->InputFormat = c.input;
    state->Mode = c.mode;
    state->ApplyState();
    std::vector<std::string> calls = CallsOf("XPM_3DTV_SetMode");
    // Output calls are appended after the mode calls whatever their order in time, so the table
    // compares which calls were made and not their sequence.
    for (const std::string& call : CallsOf("XPM_3DTV_SetOutput")) calls.push_back(call);
    EXPECT_EQ(c.calls, calls) << "state " << c.state;
  }
  XPMSIM_ClearCalls();
  state->SetOutput(7);
  EXPECT_EQ((std::vector<std::string>{"XPM_3DTV_SetOutput(1)"}), CallsOf("XPM_3DTV_SetOutput"));
}

TEST_F(Setup3DTest, SwitchTo2DAppliesAtOnceOrAfterTheCycle) {
  state->InputFormat = 3;
  state->SwitchTo2DState();
  EXPECT_EQ(4, state->DisplayState);
  EXPECT_EQ(3, state->Mode);
  EXPECT_EQ((std::vector<std::string>{"XPM_3DTV_SetOutput(0)"}), CallsOf("XPM_3DTV_SetOutput"));

  XPMSIM_ClearCalls();
  state->InputFormat = 1;
  // With the flag set, the new state is there at once but the output call waits until the runtime
  // works off its signals, which the test has to trigger itself.
  state->DeferredFlag = 1;
  state->SwitchTo2DState();
  EXPECT_EQ(2, state->DisplayState);
  EXPECT_TRUE(CallsOf("XPM_3DTV_SetOutput").empty());
  EwProcessSignals();
  EwProcessSignals();
  EXPECT_EQ((std::vector<std::string>{"XPM_3DTV_SetOutput(0)"}), CallsOf("XPM_3DTV_SetOutput"));
}

}  // namespace
