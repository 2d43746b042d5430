/*
 * Checks the limits and step that the wrapper hands a settings slider for an option id. A fake
 * slider offers three int properties; GetAdjustBarRange gets references to them, writes through
 * them, and the tests read the fields back. The answer also depends on state set before the call:
 * the wrapper's FactoryMode and the simulated source, video content and medium. SetUp therefore
 * resets the simulated settings before it builds the wrapper.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"
#include "platform/xpm_sources.h"
#include "units/OptionDatabase/OptionDatabase.h"

namespace RangeFakes {

// Three int properties, as a slider courier offers them.
class Slider : public XObject {
  EW_CLASS()
 public:
  Slider(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t OnGetMax() { return Max; }
  void OnSetMax(int32_t value) { Max = value; }
  int32_t OnGetMin() { return Min; }
  void OnSetMin(int32_t value) { Min = value; }
  int32_t OnGetStep() { return Step; }
  void OnSetStep(int32_t value) { Step = value; }
  // -999 lies outside the ranges expected here, which span -100 to 255, so a property that was not
  // written shows up at once.
  int32_t Max = -999, Min = -999, Step = -999;
};

}  // namespace RangeFakes

EW_DEFINE_CLASS(RangeFakes::Slider, XObject)

namespace {

using namespace SkinBinTests;
using RangeFakes::Slider;

class RangesTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    wrapper_ = NewWrapper(false);
    slider_ = Keep(Ew::New<Slider>());
  }
  // {max, min, step} of an option.
  std::vector<int32_t> Range(uint32_t module, int32_t position) {
    // Preset before each call, so that values left by the previous option cannot pass for a fresh
    // answer.
    slider_->Max = slider_->Min = slider_->Step = -999;
    EXPECT_EQ(0, wrapper_->GetAdjustBarRange(OptionDatabase::MakeOptionId(module, position),
                                             Ew::MakeRef<&Slider::OnGetMax, &Slider::OnSetMax>(slider_),
                                             Ew::MakeRef<&Slider::OnGetMin, &Slider::OnSetMin>(slider_),
                                             Ew::MakeRef<&Slider::OnGetStep, &Slider::OnSetStep>(slider_)));
    return {slider_->Max, slider_->Min, slider_->Step};
  }
  SkinBin::Wrapper* wrapper_ = nullptr;
  Slider* slider_ = nullptr;
};

TEST_F(RangesTest, TableOfRanges) {
  struct Case {
    uint32_t module;
    int32_t position, max, min;
  } cases[] = {
      {1, 0, 100, 0},     {1, 3, 50, -50},    {1, 6, 50, -50},    {1, 7, 100, 0},    {2, 1, 50, -50},
      {2, 3, 50, -50},    {2, 4, 100, 0},     {0x81, 1, 50, -50}, {0x81, 22, 50, -50}, {0x81, 24, 50, -50},
      {0x83, 21, 50, -50}, {0x83, 22, 50, -50}, {1, 10, 15, -15},  {1, 15, 15, -15},  {1, 25, 15, -15},
      {0x81, 26, 15, -15}, {0x87, 0, 15, -15}, {0x87, 17, 15, -15}, {1, 17, 10, 0},   {0x81, 19, 10, 0},
      {1, 22, 10, -10},   {1, 24, 5, -5},     {0x81, 7, 5, -5},   {0x81, 20, 5, -5}, {1, 27, 10, 1},
      {1, 28, 10, 1},     {2, 17, 3, -3},     {0x81, 21, 100, 10}, {0x81, 25, 5, 1}, {0x84, 19, 5, 1},
      {0x81, 29, 2, -2},  {0x83, 23, 0, -100}, {0x83, 24, 0, -100}, {0x87, 18, 255, 0}, {0x87, 27, 255, 0},
      {0x87, 28, 100, 0}, {0x82, 17, 100, 0}, {0x85, 19, 100, 0}, {3, 3, 100, 0},
  };
  // Factory mode "M" moves every slider in steps of 4 and keeps its range.
  for (const char* mode : {"", "M"})
    for (const Case& c : cases) {
      wrapper_->FactoryMode = S(mode);
      // The step follows the first character of mode: 'M' gives 4, while the terminator reads as 0
      // and gives 1. Option {1, 3} must thus yield {50, -50, 1} and then {50, -50, 4}.
      EXPECT_EQ((std::vector<int32_t>{c.max, c.min, *mode ? 4 : 1}), Range(c.module, c.position))
          << std::hex << c.module << " " << std::dec << c.position << " mode " << mode;
    }
}

TEST_F(RangesTest, VerticalPositionDependsOnAPCSourceAndItsRate) {
  EXPECT_EQ((std::vector<int32_t>{10, -5, 1}), Range(1, 21));
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 21));  // VGA
  int32_t video[12] = {1024, 768, 2, 0, 0, 0, 13, 1, 1, 0, 0, 0};
  ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video));
  EXPECT_EQ((std::vector<int32_t>{8, -8, 1}), Range(1, 21));
  // Element 6 is the one value that differs between the two VGA checks: 13 gives 8 to -8, and 9
  // gives 10 to -10.
  video[6] = 9;
  ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video));
  EXPECT_EQ((std::vector<int32_t>{10, -10, 1}), Range(1, 21));
}

TEST_F(RangesTest, PhysicalChannelRangeFollowsTheMediumAndFactoryModeStepsByFour) {
  ASSERT_EQ(0, XPM_SetMedium(0));
  EXPECT_EQ((std::vector<int32_t>{69, 2, 1}), Range(0x83, 0));
  ASSERT_EQ(0, XPM_SetMedium(1));
  EXPECT_EQ((std::vector<int32_t>{135, 1, 1}), Range(0x83, 0));
  wrapper_->FactoryMode = S("M");
  EXPECT_EQ((std::vector<int32_t>{135, 1, 4}), Range(0x83, 0));
  // Another factory mode than "M" keeps the step at 1; index 2 of the result is the step.
  wrapper_->FactoryMode = S("S");
  EXPECT_EQ(1, Range(1, 3)[2]);
}

// Calls the wrapper directly, as Range() passes three valid references. The empty references for
// max and step leave those fields at their initial -999, while min is still written and the call
// still returns 0.
TEST_F(RangesTest, NullReferencesAreSkipped) {
  EXPECT_EQ(0, wrapper_->GetAdjustBarRange(OptionDatabase::MakeOptionId(1, 3), XRef(),
                                           Ew::MakeRef<&Slider::OnGetMin, &Slider::OnSetMin>(slider_), XRef()));
  EXPECT_EQ(-999, slider_->Max);
  EXPECT_EQ(-50, slider_->Min);
  EXPECT_EQ(-999, slider_->Step);
}

}  // namespace
