/*
 * Drives the wrapper's parental locks, ratings, PINs and rating region against the simulated
 * middleware, checking the resulting state and often the exact calls that got there. SetUp resets
 * the simulator and starts call recording, so CallsOf shows what was logged since the last
 * XPMSIM_ClearCalls. XPMSIM_FailCall makes a named call return an error, and passing 0 lifts it.
 * The region tests work on wrapper->RatingRegion, which remembers the chosen region, dimension and
 * level, so a selection has to come before the query that uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_status.h"

namespace {

using namespace SkinBinTests;

class RatingsLocksTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    XPMSIM_ResetRatingRegion();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  // Recording and the rating region live in the simulator, outside the fixture, so they are put
  // back here rather than left for the next test.
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    XPMSIM_ResetRatingRegion();
    SkinBinTest::TearDown();
  }
  static int Mask() {
    uint8_t mask = 0;
    XPM_GetParentalLocksMask(&mask);
    return mask;
  }
  // The query's status is ignored, so an injected XPM_GetChannelLock failure must be lifted before
  // this is asked.
  static bool Locked(int major, int minor) {
    int locked = 0;
    XPM_GetChannelLock(major, minor, &locked);
    return locked != 0;
  }
};

TEST_F(RatingsLocksTest, RatingBlockSwitchesOnlyItsBitAndOnlyWhenItChanges) {
  auto* wrapper = NewWrapper(false);
  struct Case {
    int maskBefore;
    int value;
    int maskAfter;
    bool written;
  };
  // The rating block is the bit of value 2: 0x05 (101 in binary) becomes 0x07 (111) when it is
  // switched on, and the other two bits stay. Setting what is already set writes nothing, and
  // neither does 3, which is no on or off value.
  const Case cases[] = {
      {0x05, 1, 0x07, true}, {0x07, 1, 0x07, false}, {0x07, 0, 0x05, true},
      {0x05, 0, 0x05, false}, {0x05, 3, 0x05, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maskBefore << " <- " << c.value);
    ASSERT_EQ(0, XPM_SetParentalLocksMask(static_cast<uint8_t>(c.maskBefore)));
    // The line above has itself called XPM_SetParentalLocksMask, which would otherwise count as a
    // write by the wrapper.
    XPMSIM_ClearCalls();
    wrapper->OnSetEnableRatingBlock(c.value);
    EXPECT_EQ(c.value, wrapper->EnableRatingBlock);
    EXPECT_EQ(c.maskAfter, Mask());
    EXPECT_EQ(c.written, !CallsOf("XPM_SetParentalLocksMask").empty());
    // The getter answers from the mask and not from the field: after the value 3 the field holds
    // 3, yet the getter returns 0.
    EXPECT_EQ((c.maskAfter & 2) ? 1 : 0, wrapper->OnGetEnableRatingBlock());
  }
}

TEST_F(RatingsLocksTest, UnratedBlockNeedsAllThreeBlocks) {
  auto* wrapper = NewWrapper(false);
  EXPECT_FALSE(wrapper->GetNoneRating());
  wrapper->SetNoneRating(true);
  // 17895697 is 0x1111111, a 1 in each of seven hex digits. One age call and two movie calls
  // together make up the block for unrated shows.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetUsAgeRating(1, 17895697, 1, 0)"}), CallsOf("XPM_SetUsAgeRating"));
  EXPECT_EQ((std::vector<std::string>{"XPM_SetUsMovieRating(8, 1, 0)", "XPM_SetUsMovieRating(1, 1, 0)"}),
            CallsOf("XPM_SetUsMovieRating"));
  EXPECT_TRUE(wrapper->GetNoneRating());
  // Takes away one of the three blocks behind the wrapper's back; the other two must not be
  // enough.
  ASSERT_EQ(0, XPM_SetUsMovieRating(1, 0, 0));
  EXPECT_FALSE(wrapper->GetNoneRating()) << "one block missing";
  wrapper->SetNoneRating(true);
  XPMSIM_FailCall("XPM_GetUsMovieRating", 4);
  EXPECT_FALSE(wrapper->GetNoneRating()) << "a failed query counts as not blocked";
  XPMSIM_FailCall("XPM_GetUsMovieRating", 0);

  wrapper->SetOSDLock(true);
  // Runs while the lock is on, so the three blocks set earlier must still be found after it is
  // lifted.
  wrapper->SetNoneRating(false);
  wrapper->SetOSDLock(false);
  EXPECT_TRUE(wrapper->GetNoneRating()) << "nothing is written under the OSD lock";
}

TEST_F(RatingsLocksTest, ChannelLockResetUnlocksEveryLockedChannelItCanRead) {
  auto* wrapper = NewWrapper(false);
  ASSERT_TRUE(Locked(13, 3)) << "the line-up locks 13-3";
  // A second lock, so that the reset has to go through the line-up and cannot stop at the first
  // hit.
  ASSERT_EQ(0, XPM_SetChannelLock(4, 2, 1));
  XPMSIM_ClearCalls();

  XPMSIM_FailCall("XPM_GetChannelLock", 5);
  wrapper->ResetChannelLocks();
  XPMSIM_FailCall("XPM_GetChannelLock", 0);
  EXPECT_TRUE(Locked(13, 3)) << "a channel whose lock cannot be read is left alone";
  EXPECT_TRUE(CallsOf("XPM_SetChannelLock").empty());

  wrapper->ResetChannelLocks();
  EXPECT_FALSE(Locked(13, 3));
  EXPECT_FALSE(Locked(4, 2));
  // Two writes in all: channels that were not locked get no call, and 4-2 comes before 13-3.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetChannelLock(4, 2, 0)", "XPM_SetChannelLock(13, 3, 0)"}),
            CallsOf("XPM_SetChannelLock"));

  XPMSIM_ClearCalls();
  // Here the walk through the channels fails, not the reading of a lock, so not even a lock query
  // may follow.
  XPMSIM_FailCall("XPM_GetNextChannel", 11);
  wrapper->ResetChannelLocks();
  XPMSIM_FailCall("XPM_GetNextChannel", 0);
  EXPECT_TRUE(CallsOf("XPM_GetChannelLock").empty()) << "no channel, nothing to do";
}

TEST_F(RatingsLocksTest, PinsExistOnlyAsStoredHashes) {
  EXPECT_FALSE(NewWrapper(false)->IsPinExisting()) << "no store";
  auto* wrapper = NewWrapper(true);
  auto* store = wrapper->PersistentData.get();
  EXPECT_FALSE(wrapper->IsPinExisting());
  EXPECT_FALSE(wrapper->Is3DPinExisting());
  ASSERT_EQ(0, store->PutString(S("Password"), S("")));
  EXPECT_FALSE(wrapper->IsPinExisting()) << "an empty PIN is none";
  store->PutPin(S("Password"), S("4711"));
  EXPECT_TRUE(wrapper->IsPinExisting());
  EXPECT_FALSE(wrapper->Is3DPinExisting());
  EXPECT_NE("4711", A(store->GetString(S("Password"))));
  // The 3D PIN has its own key, so storing "Password" above did not make it exist.
  store->PutPin(S("PIN3D"), S("0000"));
  EXPECT_TRUE(wrapper->Is3DPinExisting());
}

TEST_F(RatingsLocksTest, PictureLockIsAPersistentInt) {
  auto* wrapper = NewWrapper(true);
  EXPECT_EQ(0, wrapper->OnGetLorvex());
  wrapper->OnSetLorvex(1);
  EXPECT_EQ(1, wrapper->PersistentData->GetInteger(S("Lorvex")));
  // Clears the field without the setter, so the 1 that comes back can only have been read from the
  // store.
  wrapper->Lorvex = 0;
  EXPECT_EQ(1, wrapper->OnGetLorvex());
}

TEST_F(RatingsLocksTest, CurrentRatingInfoCarriesTheChannelsRatingWords) {
  auto* wrapper = NewWrapper(false);
  XPM_RatingDimension entry{};
  XPMSIM_SetChannelRating(0x40000000, 7, &entry, 1);
  auto* info = wrapper->GetCurrentRatingInfo();
  EXPECT_EQ(0x40000000, info->RatingWord1);
  EXPECT_EQ(7, info->RatingWord2);
  ASSERT_NE(nullptr, info->StartTime.get());
  EXPECT_EQ("", A(info->Title));
  // After a failure both words must read 0 and not keep the values of the previous answer.
  XPMSIM_FailCall("XPM_GetCurrentChannelRatingInfo", 2);
  info = wrapper->GetCurrentRatingInfo();
  EXPECT_EQ(0, info->RatingWord1);
  EXPECT_EQ(0, info->RatingWord2);
}

TEST_F(RatingsLocksTest, RatingRegionSelectionReadsItsTexts) {
  auto* wrapper = NewWrapper(false);
  SkinBin::DynamicRatingData& region = wrapper->RatingRegion;
  EXPECT_EQ(5, region.GetRatingRegionId());
  // Selects region 5 and dimension 1; the queries below take no arguments and fill fields of
  // region from this selection.
  region.SetRegionDimension(5, 1);
  region.GetRegionInfoEx();
  EXPECT_TRUE(region.RegionValid);
  EXPECT_EQ(3, region.DimensionCount);
  EXPECT_EQ(1, region.ExtraRegionValue);
  region.GetDimensionInfo();
  EXPECT_EQ("Dialogue", A(region.DimensionName));
  EXPECT_TRUE(region.Graduated);
  EXPECT_EQ(4, region.LevelCount);
  region.SetLevel(2);
  region.GetLevelInfo();
  EXPECT_EQ("D+", A(region.LevelName));
  region.SetRatingLevel(true);
  // Blocked is read back by a separate query after the write.
  region.GetRatingLevel();
  EXPECT_TRUE(region.Blocked);
  region.SetRatingRegionEnable(5, true);
  EXPECT_EQ(1, XPMSIM_RatingRegionEnabled());

  // Without a downloaded region every query reports nothing.
  XPMSIM_SetRatingRegion(0, 0);
  EXPECT_EQ(0, region.GetRatingRegionId());
  region.GetRegionInfo();
  EXPECT_FALSE(region.RegionValid);
  // The texts become null instead of keeping those of the region that was there before.
  EXPECT_EQ(nullptr, region.RegionName.get());
  region.GetDimensionInfo();
  EXPECT_EQ(nullptr, region.DimensionName.get());
  EXPECT_FALSE(region.Graduated);
  region.GetLevelInfo();
  EXPECT_EQ(nullptr, region.LevelText.get());
}

TEST_F(RatingsLocksTest, SavedBlockValuesComeBackAndOnlyChangedOnesAreWritten) {
  auto* wrapper = NewWrapper(false);
  SkinBin::DynamicRatingData& region = wrapper->RatingRegion;
  region.SetRegionDimension(5, 0);
  region.GetRegionInfo();
  // The top levels, so that the graduated dimensions block nothing more.
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 0, 5, 1, 0));
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 2, 2, 1, 0));
  // Copies the block values into an array indexed by dimension and level. The widest dimension has
  // 6 levels, so 5 is its last index.
  region.LoadRRTArray();
  EXPECT_EQ(6, region.MaxLevelCount);
  EXPECT_EQ(1, region.GetRRTArray(0, 5));
  EXPECT_EQ(1, region.GetRRTArray(2, 2));
  EXPECT_EQ(0, region.GetRRTArray(1, 1));

  region.ResetRegion();
  // Blocks a level that the saved copy holds as 0, so that restoring must also clear a block and
  // not just set some.
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 1, 3, 1, 0));
  XPMSIM_ClearCalls();
  region.ApplyRRTArray();
  // Three cells differ from the copy: (0, 5) and (2, 2) were cleared by the reset and go back to
  // 1, and (1, 3) goes back to 0. Equal cells cause no call.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetRatingLevel(5, 0, 5, 1, 1)", "XPM_SetRatingLevel(5, 1, 3, 0, 1)",
                                      "XPM_SetRatingLevel(5, 2, 2, 1, 1)"}),
            CallsOf("XPM_SetRatingLevel"));
}

TEST_F(RatingsLocksTest, OversizedRegionIsSavedWithinItsCopy) {
  auto* wrapper = NewWrapper(false);
  SkinBin::DynamicRatingData& region = wrapper->RatingRegion;
  EXPECT_EQ(0, region.GetRRTArray(0, 0)) << "no copy yet";
  // There is no array to write to yet; the call has to return without touching memory.
  region.SetRRTArray(0, 0, 1);
  XPMSIM_SetRatingRegion(300, 120);
  // Dimension 254 with level 99 is the last cell of a copy of 255 by 100. The two cells blocked
  // next lie outside it, one by its dimension and one by its level.
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 254, 99, 1, 0));
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 260, 5, 1, 0));
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 3, 110, 1, 0));
  region.SetRegionDimension(5, 0);
  region.GetRegionInfo();
  ASSERT_EQ(300, region.DimensionCount);
  // Loading covers up to 255 * 100 = 25500 cells, so its calls are kept out of the log.
  XPMSIM_SetCallRecording(0);
  region.LoadRRTArray();
  XPMSIM_SetCallRecording(1);
  EXPECT_EQ(100, region.MaxLevelCount);
  EXPECT_EQ(1, region.GetRRTArray(254, 99));
  EXPECT_EQ(0, region.GetRRTArray(255, 0)) << "outside the copy reads 0";
  EXPECT_EQ(0, region.GetRRTArray(3, 100));
  // Writes past either end are dropped, negative indexes included; the single call expected after
  // ApplyRRTArray confirms that they left nothing to restore.
  region.SetRRTArray(260, 5, 1);
  region.SetRRTArray(3, 110, 1);
  region.SetRRTArray(-1, 0, 1);
  EXPECT_EQ(0, region.GetRRTArray(-1, 0));
  // Restoring touches nothing beyond 255 dimensions of 100 levels.
  ASSERT_EQ(0, XPM_SetRatingLevel(5, 254, 99, 0, 0));
  XPMSIM_ClearCalls();
  region.ApplyRRTArray();
  EXPECT_EQ(std::vector<std::string>{"XPM_SetRatingLevel(5, 254, 99, 1, 0)"}, CallsOf("XPM_SetRatingLevel"));
}

TEST_F(RatingsLocksTest, AlternateRatingsStopAt120Entries) {
  auto* wrapper = NewWrapper(false);
  std::vector<XPM_RatingDimension> entries(130);
  // Each entry carries its own index, so entry 119 proves that the first 120 of the 130 were kept
  // in order.
  for (size_t i = 0; i < entries.size(); ++i) entries[i].dimension = static_cast<int32_t>(i);
  XPMSIM_SetChannelRating(0, 0, entries.data(), static_cast<int32_t>(entries.size()));
  auto* info = wrapper->GetCurrentChannelRatingInfo();
  EXPECT_EQ(120, info->Count);
  EXPECT_EQ(119, info->Dimensions[119]->Dimension);
}

}  // namespace
