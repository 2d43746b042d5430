/*
 * Checks the record of which picture option groups were changed under each video preset. Each
 * group has one stored integer under "ResetMark_" plus its name, and bit n of it belongs to preset
 * n. Marking goes by option id and current preset, while asking and clearing go by group name and
 * current preset.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"

namespace {

using namespace SkinBinTests;

class OptionMarksTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    device = NewWrapper(true);
  }
  // Reads the raw stored mask, so the steps see the bits of all presets and not just the current
  // one.
  int32_t Mask(const char* group) { return device->PersistentData->GetInteger(S(std::string("ResetMark_") + group)); }
  SkinBin::Wrapper* device = nullptr;
};

TEST_F(OptionMarksTest, EachPresetHasItsOwnBitInTheStore) {
  struct Step {
    int32_t preset;  // as the menus count them
    uint32_t option;
    int32_t common, advanced, expert;  // masks after the change
  } steps[] = {
      {2, 0x01000005, 0, 0, 1 << 2},            // tint
      {5, 0x01000005, 0, 0, (1 << 2) | (1 << 5)},
      {5, 0x81000019, 0, 1 << 5, (1 << 2) | (1 << 5)},  // super-resolution level
      {1, 0x01000003, 1 << 1, 1 << 5, (1 << 2) | (1 << 5)},  // brightness
      {7, 0x02000004, 1 << 1, 1 << 5, (1 << 2) | (1 << 5)},  // volume: no group
      {7, 0x87000000, 1 << 1, (1 << 5) | (1 << 7), (1 << 2) | (1 << 5)},  // red hue
  };
  // The steps build on one another: each row's masks include the bits left by the rows before, so
  // their order matters.
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "preset " << s.preset << " option " << std::hex << s.option);
    device->OnSetVideoPreset(s.preset);
    ASSERT_EQ(s.preset, device->OnGetVideoPreset());
    device->MarkOptionChange(static_cast<int32_t>(s.option));
    EXPECT_EQ(s.common, Mask("CommonPicture"));
    EXPECT_EQ(s.advanced, Mask("AdvancedPicture"));
    EXPECT_EQ(s.expert, Mask("ExpertPicture"));
  }
  // The expert mask is now 4 + 32 = 36, so presets 2 and 5 count as changed; the advanced mask is
  // 32 + 128 = 160, where bit 2 is clear.
  device->OnSetVideoPreset(2);
  EXPECT_TRUE(device->IsOptionChanged(S("ExpertPicture")));
  EXPECT_FALSE(device->IsOptionChanged(S("AdvancedPicture")));
  device->OnSetVideoPreset(1);
  EXPECT_FALSE(device->IsOptionChanged(S("ExpertPicture")));
  EXPECT_TRUE(device->IsOptionChanged(S("CommonPicture")));

  // A reset clears the current preset's bit only; an unknown group writes nothing.
  device->OnSetVideoPreset(5);
  device->SetOptionChange(S("ExpertPicture"), false);
  // Clearing bit 5 of 36 leaves 4, the mark of preset 2.
  EXPECT_EQ(1 << 2, Mask("ExpertPicture"));
  device->SetOptionChange(S("Picture"), true);
  EXPECT_FALSE(device->PersistentData->IsStringExist(S("ResetMark_Picture")));
  EXPECT_FALSE(device->IsOptionChanged(S("Picture")));
}

}  // namespace
