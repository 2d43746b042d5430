// Parental locks over the simulated set: ratings, states, masks, channel and
// input locks, rating languages and the lock reset's ring walk.
#include "platform/xpm_rating.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

using WrapperTests::Channel;

// TV rating contents: the whole rating 0x1, D 0x10, L 0x100, S 0x1000, V
// 0x10000, FV 0x1000000; 0x1111111 the rating with all of them.
constexpr int32_t kWhole = 0x1, kL = 0x100, kV = 0x10000, kFV = 0x1000000, kAll = 0x1111111;

TEST_F(WrapperTest, RatingsReadBackWhatWasBlocked) {
  // Each of the four scales gets one block, so the reads below can show that a block stays with
  // its own content and scale: V on rating 3 leaves L and the whole rating open, and level 5 of
  // Canadian scale 1 leaves scale 0 open.
  ASSERT_EQ(0, wrapper->SetUsAgeRating(3, kV, true, 1));  // TV-PG V
  ASSERT_EQ(0, wrapper->SetUsChildRating(2, kFV, true, 1));  // TV-Y7 FV
  ASSERT_EQ(0, wrapper->SetUsMovieRating(4, true, 1));    // PG-13
  ASSERT_EQ(0, wrapper->SetCanadaLevel(1, 5, true, 1));
  EXPECT_TRUE(wrapper->GetUsAgeRating(3, kV));
  EXPECT_FALSE(wrapper->GetUsAgeRating(3, kL));
  EXPECT_FALSE(wrapper->GetUsAgeRating(3, kWhole));
  EXPECT_TRUE(wrapper->GetUsChildRating(2, kFV));
  EXPECT_FALSE(wrapper->GetUsChildRating(2, kWhole));
  EXPECT_TRUE(wrapper->GetUsMovieRating(4));
  EXPECT_TRUE(wrapper->GetCanadaLevel(1, 5));
  EXPECT_FALSE(wrapper->GetCanadaLevel(0, 5));
  // French Canadian ratings stop at level 5; TV-MA has no D, TV-G no content.
  EXPECT_NE(0, wrapper->SetCanadaLevel(1, 6, true, 1));
  EXPECT_NE(0, wrapper->SetUsAgeRating(5, 0x10, true, 1));
  EXPECT_NE(0, wrapper->SetUsAgeRating(2, kV, true, 1));
  EXPECT_NE(0, wrapper->SetUsAgeRating(3, 0x2, true, 1)) << "not a content bit";
  XPMSIM_FailCall("XPM_GetUsMovieRating", 3);
  // A read that fails counts as not blocked, although rating 4 was blocked above.
  EXPECT_FALSE(wrapper->GetUsMovieRating(4));
}

// Blocking a rating blocks what is stricter on its scale; unblocking one
// unblocks what is milder, so the rating reset's few writes clear every block.
TEST_F(WrapperTest, RatingsCascadeAlongTheirScale) {
  // Blocking age 3 with all contents reaches 4 and 5 as well. Age 2 is milder and stays open, and
  // age 1 is not on the scale.
  ASSERT_EQ(0, wrapper->SetUsAgeRating(3, kAll, true, 1));  // TV-PG as a whole
  for (int32_t age : {3, 4, 5}) EXPECT_TRUE(wrapper->GetUsAgeRating(age, kAll)) << age;
  EXPECT_FALSE(wrapper->GetUsAgeRating(2, kWhole)) << "TV-G is milder";
  EXPECT_FALSE(wrapper->GetUsAgeRating(1, kAll)) << "unrated programmes stand apart";
  // Opening one content runs the other way: V opens on 4 and on the milder 3, while 5 keeps it.
  ASSERT_EQ(0, wrapper->SetUsAgeRating(4, kV, false, 1));  // TV-14 V open
  EXPECT_FALSE(wrapper->GetUsAgeRating(3, kV));
  EXPECT_FALSE(wrapper->GetUsAgeRating(4, kV));
  EXPECT_TRUE(wrapper->GetUsAgeRating(5, kV));
  EXPECT_TRUE(wrapper->GetUsAgeRating(4, kWhole)) << "a content never opens its rating";
  // The cascade crosses from child rating 1 to the FV content of rating 2, even though FV was not
  // named on its own.
  ASSERT_EQ(0, wrapper->SetUsChildRating(1, kAll, true, 1));  // TV-Y
  EXPECT_TRUE(wrapper->GetUsChildRating(2, kFV));
  // Movie ratings follow the same rule without contents: blocking 5 blocks 7 and leaves 4 open.
  ASSERT_EQ(0, wrapper->SetUsMovieRating(5, true, 1));  // R
  EXPECT_TRUE(wrapper->GetUsMovieRating(7));
  EXPECT_FALSE(wrapper->GetUsMovieRating(4));

  // The reset's writes: TV-MA and TV-Y7 as a whole, and X.
  ASSERT_EQ(0, wrapper->SetUsAgeRating(5, kAll, false, 1));
  ASSERT_EQ(0, wrapper->SetUsChildRating(2, kAll, false, 1));
  ASSERT_EQ(0, wrapper->SetUsMovieRating(7, false, 1));
  // Age 1 is left out because the cascade does not reach it. The pairs skipped inside are those
  // the setter refuses: D on age 5, and contents on age 2.
  for (int32_t age = 2; age <= 5; ++age) {
    for (int32_t content : {kWhole, 0x10, kL, 0x1000, kV}) {
      if ((age == 5 && content == 0x10) || (age == 2 && content != kWhole)) continue;  // no such rating
      EXPECT_FALSE(wrapper->GetUsAgeRating(age, content)) << age << " " << content;
    }
  }
  EXPECT_FALSE(wrapper->GetUsChildRating(1, kWhole));
  EXPECT_FALSE(wrapper->GetUsChildRating(2, kAll));
  for (int32_t movie = 2; movie <= 7; ++movie) EXPECT_FALSE(wrapper->GetUsMovieRating(movie)) << movie;
}

TEST_F(WrapperTest, ParentalLockStateAboveTwoIsOnlyCached) {
  XPMSIM_ClearCalls();
  // 3 is stored in the field but not sent, so the field and the middleware may differ. The later 1
  // is within range and goes through, which the getter confirms.
  wrapper->OnSetParentalLocks(3);
  EXPECT_EQ(3, wrapper->ParentalLocks);
  EXPECT_TRUE(CallsOf("XPM_SetParentalLocksState").empty());
  wrapper->OnSetParentalLocks(1);
  EXPECT_EQ(1, wrapper->OnGetParentalLocks());
}

TEST_F(WrapperTest, ParentalLockMaskKeepsItsHighBitsPositive) {
  // The middleware keeps the low eight bits, so 0x1C8 becomes 0xC8. The result must be 200; read
  // as a signed byte it would be -56.
  ASSERT_EQ(0, wrapper->SetParentalLocksMask(0x1C8));
  EXPECT_EQ(0xC8, wrapper->GetParentalLocksMask());
}

TEST_F(WrapperTest, ChannelLockOfNoChannelAddressesEveryChannel) {
  ASSERT_EQ(0, wrapper->SetChannelLock(Channel(-1, -1), true));
  // The pair -1, -1 goes on unchanged in a single call; the wrapper does not walk the channels
  // itself.
  EXPECT_EQ(std::vector<std::string>{"XPM_SetChannelLock(-1, -1, 1)"}, CallsOf("XPM_SetChannelLock"));
  EXPECT_TRUE(wrapper->GetChannelLock(Channel(2, 1)));
  EXPECT_TRUE(wrapper->GetChannelLock(Channel(7, 2)));
  // One channel can be opened again after the lock of all. Channel 99.9 reads as unlocked even
  // though every channel was addressed.
  ASSERT_EQ(0, wrapper->SetChannelLock(Channel(7, 2), false));
  EXPECT_FALSE(wrapper->GetChannelLock(Channel(7, 2)));
  EXPECT_FALSE(wrapper->GetChannelLock(Channel(99, 9)));
}

TEST_F(WrapperTest, InputAndPanelLocksReadBack) {
  ASSERT_EQ(0, wrapper->SetSourceLock(15, true));
  EXPECT_TRUE(wrapper->GetSourceLock(15));
  EXPECT_FALSE(wrapper->GetSourceLock(5));
  wrapper->OnSetPanelLock(4);
  // The field keeps the 4 it was given, while the middleware answers 1. OnSetBlockUnratedContent
  // below likewise turns 2 into 1 on reading.
  EXPECT_EQ(4, wrapper->PanelLock);
  EXPECT_EQ(1, wrapper->OnGetPanelLock());
  wrapper->OnSetBlockUnratedContent(2);
  EXPECT_EQ(1, wrapper->OnGetBlockUnratedContent());
}

TEST_F(WrapperTest, RatingLanguagesAreSetInPreferenceOrder) {
  // Every list ends with eng, so English remains the last choice. The unknown language 9 sends eng
  // alone, just as 0 does.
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
  // The later, shorter cases sent fre and eng again, yet spa is still first. A language already in
  // the list keeps its place, and nothing in these calls removes one.
  EXPECT_STREQ("spa,fre,eng", list);
}

TEST_F(WrapperTest, LockResetUnlocksOnlyTheLockedChannelsOfTheMasterRing) {
  // Every channel is opened first so that 4.1 is the only locked one. Otherwise a channel locked
  // from the start would add unlock calls to the log compared below.
  ASSERT_EQ(0, XPM_SetChannelLock(-1, -1, 0));
  ASSERT_EQ(0, XPM_SetChannelLock(4, 1, 1));
  ASSERT_EQ(0, XPM_SetCanadaLevel(0, 6, 1, 1));
  ASSERT_EQ(0, XPM_SetParentalLocksState(0));
  XPMSIM_ClearCalls();
  wrapper->ResetLock();
  // Copied before the checks add calls of their own. Lock state 2 has to be the last call, after
  // the channels and ratings have been opened.
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ("XPM_SetParentalLocksState(2) = 0", calls.back());
  EXPECT_EQ(std::vector<std::string>{"XPM_SetChannelLock(4, 1, 0)"}, CallsOf("XPM_SetChannelLock"));
  EXPECT_EQ(13u, CallsOf("XPM_SetCanadaLevel").size());
  int count = 0;
  ASSERT_EQ(0, XPM_GetNumChannelsInRing(0, &count));
  // The walk reads the lock of each channel in ring 0 once and writes only where it finds one set,
  // hence many reads and a single unlock.
  EXPECT_EQ(static_cast<size_t>(count), CallsOf("XPM_GetChannelLock").size());
  EXPECT_FALSE(wrapper->GetCanadaLevel(0, 6));
  EXPECT_EQ(2, wrapper->GetParentalLocksState());
}

TEST_F(WrapperTest, LockResetEndsAtAnyFailureOfTheRingWalk) {
  ASSERT_EQ(0, XPM_SetChannelLock(4, 1, 1));
  // The first step of the walk fails, so it ends after one call and 4.1 stays locked. The lock
  // state is still written once, so a broken walk does not stop the rest of the reset.
  XPMSIM_FailCall("XPM_GetNextChannel", 4);
  XPMSIM_ClearCalls();
  wrapper->ResetLock();
  EXPECT_EQ(1u, CallsOf("XPM_GetNextChannel").size());
  EXPECT_TRUE(CallsOf("XPM_SetChannelLock").empty());
  EXPECT_EQ(1u, CallsOf("XPM_SetParentalLocksState").size());
}

}  // namespace
