/*
 * Exercises the wrapper's input and channel queries: the channel browser list switches, source
 * labels and disabling, shared audio jacks and channel lookup. Settings are written through the
 * wrapper and then checked both through its getters and directly in PersistentData. The argument
 * of NewWrapper decides whether that store exists, and without one the list switches read as off.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"

namespace {

using namespace SkinBinTests;

class InputsTest : public SkinBinTest {};

TEST_F(InputsTest, WithoutAStoreListsAreOffAndLabelsNull) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  // Switching a list on has nowhere to be kept without a store, so the read below still gives 0.
  wrapper->OnSetHistoryList(1);
  EXPECT_EQ(0, wrapper->OnGetHistoryList());
  EXPECT_EQ(0, wrapper->GetCBListsNum());
  EXPECT_EQ("", A(wrapper->GetSourceLabel(15)));
}

TEST_F(InputsTest, ChannelBrowserListsAndLabelsLiveInTheStore) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  // 111 is 0x6F, with bits 0, 1, 2, 3, 5 and 6 set, hence six lists. 0x300 adds bits 8 and 9,
  // which the count must leave out.
  wrapper->PersistentData->PutInteger(S("CBListMask"), 0x300 | 111);
  EXPECT_EQ(6, wrapper->GetCBListsNum()) << "bits above 7 do not count";
  wrapper->OnSetInputsList(0);
  EXPECT_EQ(0, wrapper->OnGetInputsList());
  wrapper->OnSetUlmarLinkList(1);
  EXPECT_EQ(1, wrapper->OnGetUlmarLinkList());
  // Each setter changes its own bit and keeps the others: 0x36F loses 0x4 for the inputs list and
  // gains 0x10 for the link list, giving 0x37B. The high bits survive too.
  EXPECT_EQ(((0x300 | 111) & ~0x4) | 0x10, wrapper->PersistentData->GetInteger(S("CBListMask")));

  wrapper->SetSourceLabel(15, S("Blu-ray"));
  EXPECT_EQ("Blu-ray", A(wrapper->GetSourceLabel(15)));
  wrapper->SetSourceLabel(15, S(""));
  EXPECT_EQ("", A(wrapper->GetSourceLabel(15)));
  // Clearing a label removes its key from the store, so a cleared source looks the same as one
  // that was never labelled.
  EXPECT_FALSE(wrapper->PersistentData->IsStringExist(S("Source15Label")));
  wrapper->SetSourceDisable(17, 1);
  EXPECT_TRUE(wrapper->GetSourceDisable(17));
  // The disable flag is kept per source, so switching off 17 leaves its neighbour alone.
  EXPECT_FALSE(wrapper->GetSourceDisable(16));
}

TEST_F(InputsTest, SharedAudioJacks) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  struct Case {
    int32_t side, rear, series, source;
    bool selected;
  };
  // Source 5 follows the side flag. Source 13 with the rear flag set is selected on series 0 but
  // not on series 4, where 15 is selected instead, so both the flag and the series matter.
  const Case cases[] = {{1, 0, 4, 5, true},   {0, 0, 4, 5, false},  {0, 0, 4, 12, true}, {0, 1, 4, 21, false},
                        {0, 1, 4, 13, false}, {0, 1, 0, 13, true},  {0, 1, 4, 15, true}};
  for (const Case& c : cases) {
    wrapper->SideSharedAudio = c.side;
    wrapper->RearSharedAudio = c.rear;
    wrapper->SeriesType = static_cast<uint16_t>(c.series);
    EXPECT_EQ(c.selected, wrapper->IsAudioSelectedSource(c.source)) << c.source;
  }
}

TEST_F(InputsTest, ChannelInformationAndSingleDigitNumbers) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  Structures::ChannelData* info = wrapper->GetChannelInfo(13, 3);
  ASSERT_NE(nullptr, info);
  EXPECT_TRUE(info->Valid);
  EXPECT_EQ("WORLD", A(info->Name));
  EXPECT_EQ(1, info->Info1) << "locked";
  // A channel that is not in the list gives null, which callers must check before reading fields.
  EXPECT_EQ(nullptr, wrapper->GetChannelInfo(99, 9));
  EXPECT_EQ("7", A(wrapper->VerifySingleDigitChannel(7, false))) << "no channel 7 without a minor";
  EXPECT_EQ("-1", A(wrapper->VerifySingleDigitChannel(-1, false)));
}

}  // namespace
