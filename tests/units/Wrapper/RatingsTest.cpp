// Parental locks over the simulated set: ratings, states, masks, channel and
// input locks, rating languages and the lock reset's ring walk.
#include "platform/xpm_rating.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

using WrapperTests::Channel;

TEST_F(WrapperTest, RatingsReadBackWhatWasBlocked) {
  ASSERT_EQ(0, wrapper->SetUsAgeRating(3, 2, true, 1));
  ASSERT_EQ(0, wrapper->SetUsChildRating(1, 0, true, 1));
  ASSERT_EQ(0, wrapper->SetUsMovieRating(4, true, 1));
  ASSERT_EQ(0, wrapper->SetCanadaLevel(1, 5, true, 1));
  EXPECT_TRUE(wrapper->GetUsAgeRating(3, 2));
  EXPECT_FALSE(wrapper->GetUsAgeRating(3, 1));
  EXPECT_TRUE(wrapper->GetUsChildRating(1, 0));
  EXPECT_FALSE(wrapper->GetUsAgeRating(1, 0));
  EXPECT_TRUE(wrapper->GetUsMovieRating(4));
  EXPECT_TRUE(wrapper->GetCanadaLevel(1, 5));
  EXPECT_FALSE(wrapper->GetCanadaLevel(0, 5));
  // French Canadian ratings stop at level 5.
  EXPECT_NE(0, wrapper->SetCanadaLevel(1, 6, true, 1));
  XPMSIM_FailCall("XPM_GetUsMovieRating", 3);
  EXPECT_FALSE(wrapper->GetUsMovieRating(4));
}

TEST_F(WrapperTest, ParentalLockStateAboveTwoIsOnlyCached) {
  XPMSIM_ClearCalls();
  wrapper->OnSetParentalLocks(3);
  EXPECT_EQ(3, wrapper->ParentalLocks);
  EXPECT_TRUE(CallsOf("XPM_SetParentalLocksState").empty());
  wrapper->OnSetParentalLocks(1);
  EXPECT_EQ(1, wrapper->OnGetParentalLocks());
}

TEST_F(WrapperTest, ParentalLockMaskKeepsItsHighBitsPositive) {
  ASSERT_EQ(0, wrapper->SetParentalLocksMask(0x1C8));
  EXPECT_EQ(0xC8, wrapper->GetParentalLocksMask());
}

TEST_F(WrapperTest, ChannelLockOfNoChannelAddressesEveryChannel) {
  ASSERT_EQ(0, wrapper->SetChannelLock(Channel(-1, -1), true));
  EXPECT_EQ(std::vector<std::string>{"XPM_SetChannelLock(-1, -1, 1)"}, CallsOf("XPM_SetChannelLock"));
  EXPECT_TRUE(wrapper->GetChannelLock(Channel(2, 1)));
  EXPECT_TRUE(wrapper->GetChannelLock(Channel(7, 2)));
  ASSERT_EQ(0, wrapper->SetChannelLock(Channel(7, 2), false));
  EXPECT_FALSE(wrapper->GetChannelLock(Channel(7, 2)));
  EXPECT_FALSE(wrapper->GetChannelLock(Channel(99, 9)));
}

TEST_F(WrapperTest, InputAndPanelLocksReadBack) {
  ASSERT_EQ(0, wrapper->SetSourceLock(15, true));
  EXPECT_TRUE(wrapper->GetSourceLock(15));
  EXPECT_FALSE(wrapper->GetSourceLock(5));
  wrapper->OnSetPanelLock(4);
  EXPECT_EQ(4, wrapper->PanelLock);
  EXPECT_EQ(1, wrapper->OnGetPanelLock());
  wrapper->OnSetBlockUnratedContent(2);
  EXPECT_EQ(1, wrapper->OnGetBlockUnratedContent());
}

TEST_F(WrapperTest, RatingLanguagesAreSetInPreferenceOrder) {
  const std::pair<int32_t, std::vector<std::string>> cases[] = {
      {1, {"XPM_SetPreferredRatingLanguage(spa)", "XPM_SetPreferredRatingLanguage(fre)",
           "XPM_SetPreferredRatingLanguage(eng)"}},
      {2, {"XPM_SetPreferredRatingLanguage(fre)", "XPM_SetPreferredRatingLanguage(eng)"}},
      {0, {"XPM_SetPreferredRatingLanguage(eng)"}},
      {9, {"XPM_SetPreferredRatingLanguage(eng)"}}};
  for (const auto& [language, calls] : cases) {
    XPMSIM_ClearCalls();
    wrapper->SetPreferRatingLanguage(language);
    EXPECT_EQ(calls, CallsOf("XPM_SetPreferredRatingLanguage")) << language;
  }
  char list[32] = {};
  XPMSIM_GetRatingLanguages(list, sizeof list);
  EXPECT_STREQ("spa,fre,eng", list);
}

TEST_F(WrapperTest, LockResetUnlocksOnlyTheLockedChannelsOfTheMasterRing) {
  ASSERT_EQ(0, XPM_SetChannelLock(-1, -1, 0));
  ASSERT_EQ(0, XPM_SetChannelLock(4, 1, 1));
  ASSERT_EQ(0, XPM_SetCanadaLevel(0, 6, 1, 1));
  ASSERT_EQ(0, XPM_SetParentalLocksState(0));
  XPMSIM_ClearCalls();
  wrapper->ResetLock();
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ("XPM_SetParentalLocksState(2) = 0", calls.back());
  EXPECT_EQ(std::vector<std::string>{"XPM_SetChannelLock(4, 1, 0)"}, CallsOf("XPM_SetChannelLock"));
  EXPECT_EQ(13u, CallsOf("XPM_SetCanadaLevel").size());
  int count = 0;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &count));
  EXPECT_EQ(static_cast<size_t>(count), CallsOf("XPM_GetChannelLock").size());
  EXPECT_FALSE(wrapper->GetCanadaLevel(0, 6));
  EXPECT_EQ(2, wrapper->GetParentalLocksState());
}

TEST_F(WrapperTest, LockResetEndsAtAnyFailureOfTheRingWalk) {
  ASSERT_EQ(0, XPM_SetChannelLock(4, 1, 1));
  XPMSIM_FailCall("XPM_GetNextChannel", 4);
  XPMSIM_ClearCalls();
  wrapper->ResetLock();
  EXPECT_EQ(1u, CallsOf("XPM_GetNextChannel").size());
  EXPECT_TRUE(CallsOf("XPM_SetChannelLock").empty());
  EXPECT_EQ(1u, CallsOf("XPM_SetParentalLocksState").size());
}

}  // namespace
