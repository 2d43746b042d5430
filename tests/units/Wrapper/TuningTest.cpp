/*
 * Drives every way the wrapper can change channel, by number, by a step along a ring, back to the
 * last channel, by physical channel and by property. The tests start on 2-1 and compare up to
 * three traces of a tune: the channel the middleware reports, the acquisition events the root
 * recorded and the log of middleware calls. Tunes share the wrapper's memory of the last and older
 * channel, so the order of tunes within a test matters. The class near the end replaces the tune
 * slot to show that these ways all pass through it.
 */
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::Acquired;
using WrapperTests::WrapperTest;

TEST_F(WrapperTest, SetChannelRefusesNegativeMajorsWithoutAnyCall) {
  // 48 is the wrapper's own refusal. The sign is checked before anything else happens, so neither
  // a call nor an event results.
  EXPECT_EQ(48, wrapper->SetChannel(-1, 0, true, true));
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(root->events.empty());
}

TEST_F(WrapperTest, EmptyMasterRingIsReportedOnceWithReason7) {
  // Empties ring 0, the master ring. Tuning is then refused without being tried, and the event
  // carries channel 0-0 with reason 7.
  ASSERT_EQ(0, XPM_RemoveChannelFromRing(0, -1, -1));
  EXPECT_EQ(48, wrapper->SetChannel(4, 1, true, true));
  EXPECT_EQ((std::vector<Acquired>{{0, 0, 0, 7}}), root->events);
  EXPECT_TRUE(CallsOf("XPM_SetChannel").empty());
  // A channel step reports the empty map, then that it cannot tune.
  root->events.clear();
  EXPECT_EQ(48, wrapper->ChannelChange(true, false, true));
  // The second event names 2-1, the channel still tuned, with the refusal status 48 as its reason.
  EXPECT_EQ((std::vector<Acquired>{{0, 0, 0, 7}, {0, 2, 1, 48}}), root->events);
}

TEST_F(WrapperTest, SetChannelOnAnExternalInputNeedsForce) {
  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  // Without force, the third argument, a tune on an external input is refused silently: status 48
  // but no event, unlike the other refusals here.
  EXPECT_EQ(48, wrapper->SetChannel(4, 1, false, true));
  EXPECT_TRUE(root->events.empty());
  EXPECT_TRUE(CallsOf("XPM_SetChannel").empty());
  EXPECT_EQ(0, wrapper->SetChannel(4, 1, true, true));
  EXPECT_EQ(0, wrapper->GetCurrentSource(0));
  EXPECT_EQ(4, Tuned().major);
  // Forced to the tuner, the channel left is not recorded.
  EXPECT_EQ(std::make_pair(-1, -1), Of(wrapper->LastChannel));
}

TEST_F(WrapperTest, SetChannelWhilePictureInPictureHoldsTheTunerIsRefused) {
  ASSERT_EQ(0, wrapper->SetPIP(1));
  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  EXPECT_EQ(48, wrapper->SetChannel(4, 1, true, true));
  // Force does not help while the tuner is taken. The refusal is reported with -2, -2 in place of
  // a channel.
  EXPECT_EQ((std::vector<Acquired>{{0, -2, -2, 48}}), root->events);
}

TEST_F(WrapperTest, FailedTuneIsReportedWithReason6) {
  // Set by hand so the test can see it survive: a successful tune of another kind would end the
  // series and clear it, a failed one must not.
  wrapper->LastChannelToggling = true;
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, wrapper->SetChannel(9, 1, false, true));
  // The event carries 0-0 and not the channel asked for, while the caller gets the middleware's
  // own status.
  EXPECT_EQ((std::vector<Acquired>{{0, 0, 0, 6}}), root->events);
  EXPECT_TRUE(wrapper->LastChannelToggling);
  EXPECT_EQ(std::make_pair(-1, -1), Of(wrapper->LastChannel));
}

TEST_F(WrapperTest, WithoutRootEventsAreDroppedAndResultsStay) {
  wrapper->OnSetRoot(nullptr);
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, wrapper->SetChannel(9, 1, false, true));
  // The recording root still exists but is no longer attached, so its empty list shows that the
  // event was dropped.
  EXPECT_TRUE(root->events.empty());
}

TEST_F(WrapperTest, SuccessfulTuneShiftsTheLastChannelMemory) {
  TuneTo(4, 1);
  TuneTo(7, 1);
  // Starting on 2-1, the tune to 4-1 remembers 2-1. The tune to 7-1 then moves 2-1 to the older
  // place and remembers 4-1.
  EXPECT_EQ(std::make_pair(4, 1), Of(wrapper->LastChannel));
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->OlderLastChannel));
  // With recording off, leaving 7-1 is not remembered, so the last channel stays 4-1.
  wrapper->LastChannelRecording = false;
  TuneTo(13, 1);
  EXPECT_EQ(std::make_pair(4, 1), Of(wrapper->LastChannel));
}

// The LAST key alternates between the channel watched when the series
// began and the channel left before it; any other tune ends the series.
TEST_F(WrapperTest, LastChannelToggleSeries) {
  EXPECT_EQ(6, wrapper->SetLastChannel());  // nothing left yet
  EXPECT_FALSE(wrapper->LastChannelToggling);
  TuneTo(4, 1);
  struct Step {
    const char* action;
    int32_t status, major, minor;
  };
  // The series begins on 4-1 with 2-1 remembered, so LAST goes 2-1, 4-1, 2-1. The step up to 2-2
  // ends it and remembers 2-1, and the next two presses alternate between 2-1 and 2-2.
  const Step steps[] = {{"last", 0, 2, 1}, {"last", 0, 4, 1}, {"last", 0, 2, 1}, {"up", 0, 2, 2},
                        {"last", 0, 2, 1}, {"last", 0, 2, 2}};
  for (const Step& s : steps) {
    int32_t status = std::string(s.action) == "up" ? wrapper->ChannelChange(true, false, true) : wrapper->SetLastChannel();
    EXPECT_EQ(s.status, status) << s.action;
    EXPECT_EQ(s.major, Tuned().major) << s.action;
    EXPECT_EQ(s.minor, Tuned().minor) << s.action;
  }
  EXPECT_TRUE(wrapper->LastChannelToggling);
}

TEST_F(WrapperTest, LastChannelFromAnExternalInputReturnsToTheTuner) {
  TuneTo(4, 1);
  ASSERT_EQ(0, wrapper->SetSource(0, 17));
  // The first press on an external input only switches the source back. The tuner was left on a
  // channel, so no new tune is needed.
  EXPECT_EQ(0, wrapper->SetLastChannel());
  EXPECT_EQ(0, wrapper->GetCurrentSource(0));
  EXPECT_TRUE(CallsOf("XPM_SetChannel").size() == 1);  // only the first tune
}

TEST_F(WrapperTest, LastChannelAfterASeriesOfEqualChannelsHasNothingToToggle) {
  TuneTo(4, 1);
  TuneTo(4, 1);  // last 4-1, older 2-1
  ASSERT_EQ(std::make_pair(4, 1), Of(wrapper->LastChannel));
  // Tuning to the channel already on still shifts the memory, which is how both places come to
  // hold 4-1. LAST then has no different channel to offer and answers 6.
  TuneTo(4, 1);  // last and older both 4-1
  EXPECT_EQ(6, wrapper->SetLastChannel());
  EXPECT_FALSE(wrapper->LastChannelToggling);
}

struct StepCase {
  const char* name;
  int32_t from_major, from_minor;
  bool up;
  int32_t major, minor;
};

TEST_F(WrapperTest, ChannelStepsWalkTheMasterRingSkippingHiddenServices) {
  // The ring runs from 2-1 to 25-0 and wraps at both ends. Hidden services between 4-2 and 7-1 are
  // passed in both directions, while a locked channel such as 13-3 is still a stop.
  const StepCase cases[] = {{"NextDigital", 2, 1, true, 2, 2},   {"IntoAnalog", 2, 2, true, 3, 0},
                            {"OverHidden", 4, 2, true, 7, 1},    {"BackOverHidden", 7, 1, false, 4, 2},
                            {"WrapUp", 25, 0, true, 2, 1},       {"WrapDown", 2, 1, false, 25, 0},
                            {"LockedStillVisited", 13, 2, true, 13, 3}};
  for (const StepCase& c : cases) {
    // The start is tuned past the wrapper. The last channel checked below must therefore be what
    // the middleware had tuned before the step, not something the wrapper remembered from the
    // previous case.
    ASSERT_EQ(0, XPM_SetChannel(0, c.from_major, c.from_minor));
    EXPECT_EQ(0, wrapper->ChannelChange(c.up, false, true)) << c.name;
    EXPECT_EQ(c.major, Tuned().major) << c.name;
    EXPECT_EQ(c.minor, Tuned().minor) << c.name;
    EXPECT_EQ(std::make_pair(c.from_major, c.from_minor), Of(wrapper->LastChannel)) << c.name;
  }
}

TEST_F(WrapperTest, ChannelStepOnAFavouriteRingAndWithPropertyFilters) {
  // Ring 1 has its own order: after 4-1 comes 7-1, where the master ring has 4-2. Going back from
  // 2-1 wraps to 13-1.
  EXPECT_EQ(std::make_pair(7, 1), Of(wrapper->GetNextChannel(1, 4, 1)));
  EXPECT_EQ(std::make_pair(13, 1), Of(wrapper->GetPrevChannel(1, 2, 1)));
  struct FilterCase {
    bool next, first, second;
    int32_t major, minor;
    // The expected text near the end of the logged call. Either filter adds 16 to the first
    // number; the second is 16 for analog only and 0 for digital only.
    const char* mask;
  } cases[] = {{true, false, false, 4, 3, "5, 0"},    // hidden skipped: 7-1
               {true, true, false, 7, 1, "21, 0"},    // digital only: 7-2
               {true, false, true, 3, 0, "21, 16"},   // analog only: 8-0
               {false, true, false, 7, 1, "21, 0"}};  // digital only backwards: 4-2
  const std::pair<int32_t, int32_t> expected[] = {{7, 1}, {7, 2}, {8, 0}, {4, 2}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const FilterCase& c = cases[i];
    XPMSIM_ClearCalls();
    auto* found = c.next ? wrapper->GetNextChannelWithProp(0, c.major, c.minor, c.first, c.second)
                         : wrapper->GetPrevChannelWithProp(0, c.major, c.minor, c.first, c.second);
    EXPECT_EQ(expected[i], Of(found)) << i;
    // One logged call per question shows that the middleware does the walking and filtering, not a
    // loop in the wrapper.
    ASSERT_EQ(1u, Calls().size());
    EXPECT_NE(std::string::npos, Calls()[0].find(std::string(c.mask) + ", 1)")) << Calls()[0];
  }
  // A failed walk gives back the channel asked about.
  EXPECT_EQ(std::make_pair(4, 1), Of(wrapper->GetNextChannel(9, 4, 1)));
}

TEST_F(WrapperTest, ChannelChangeWithoutTunerWindow) {
  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  EXPECT_EQ(-1, wrapper->ChannelChange(true, false, false));
  EXPECT_TRUE(CallsOf("XPM_SetChannel").empty());
  // With retune it brings the tuner back and tunes its channel again.
  EXPECT_EQ(0, wrapper->ChannelChange(true, true, false));
  // The tune is to 2-1, the channel the tuner already had, so this step does not move up the ring.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetChannel(0, 2, 1)"}), CallsOf("XPM_SetChannel"));
}

TEST_F(WrapperTest, FailedChannelStepKeepsTheLastChannel) {
  TuneTo(4, 1);
  XPMSIM_FailCall("XPM_SetChannel", 5);
  EXPECT_EQ(5, wrapper->ChannelChange(true, false, true));
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->LastChannel));
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->OlderLastChannel));
  // The middleware's status is passed on, but unlike a failed direct tune a failed step sends no
  // event.
  EXPECT_TRUE(root->events.empty());
}

TEST_F(WrapperTest, PhysicalChannelTuning) {
  struct Case {
    int32_t physical, index;
    bool tuned;
    // Physical channel 28 carries 4-1 and 4-2. An index outside its list, 7 or -3, falls back to
    // the first, while channel 50 carries nothing and gives false.
    int32_t major, minor;
  } cases[] = {{28, 1, true, 4, 2}, {28, 7, true, 4, 1}, {28, -3, true, 4, 1}, {50, 0, false, 4, 1}};
  for (const Case& c : cases) {
    // Returns to 2-1 before each case, so a call that did nothing could not pass for a tune left
    // over from the case before.
    ASSERT_EQ(0, XPM_SetChannel(0, 2, 1));
    EXPECT_EQ(c.tuned, wrapper->SetPhysicalChannel(c.physical, c.index)) << c.physical << " " << c.index;
    if (c.tuned) {
      EXPECT_EQ(c.major, Tuned().major);
      EXPECT_EQ(c.minor, Tuned().minor);
    }
  }
  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  EXPECT_FALSE(wrapper->SetPhysicalChannel(28, 0));
}

TEST_F(WrapperTest, CurrentChannelProperty) {
  wrapper->OnSetCurrentChannel(wrapper->UniteChannelNum(13, 2));
  EXPECT_EQ(13, Tuned().major);
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->LastChannel));
  // The major number is in the upper 16 bits and the minor in the lower: 13 is 0x000D and 2 is
  // 0x0002.
  EXPECT_EQ(0x000D0002, wrapper->OnGetCurrentChannel());
  EXPECT_EQ(0x000D0002, wrapper->CurrentChannel);
  // The channel after 13-1 on the master ring is 13-2, the one tuned above.
  EXPECT_TRUE(wrapper->IsSameChannelWithCurrent(wrapper->GetNextChannel(0, 13, 1)));
  wrapper->TuneToFirstChannel();
  EXPECT_EQ(2, Tuned().major);
}

// The product binding replaces the tune slot; every tune of the class goes
// through it.
class TuningProductWrapper : public Wrapper::Wrapper {
  EW_CLASS()
 public:
  // The leading colons are needed: inside a derived class the plain name finds the base class
  // first, and the qualified form would then name its constructor.
  TuningProductWrapper(XObject* link, XHandle argument) : ::Wrapper::Wrapper(link, argument) {}
  int32_t SetChannelApi(int32_t window, int32_t major, int32_t minor) override {
    // Noted before the base does the real tune, so an attempt that fails is counted too. The last
    // field has no meaning here and is 0.
    tunes.push_back({window, major, minor, 0});
    return ::Wrapper::Wrapper::SetChannelApi(window, major, minor);
  }
  std::vector<Acquired> tunes;
};

TEST_F(WrapperTest, TunesGoThroughTheReplaceableSlot) {
  auto* product = Ew::New<TuningProductWrapper>();
  // The lock keeps the object from being collected while only this local pointer refers to it, and
  // is released at the end.
  EwLockObject(product);
  product->Initialize();
  product->SetChannel(4, 1, false, true);
  product->ChannelChange(true, false, true);
  product->SetLastChannel();
  product->RetuneChannel();
  product->SetPhysicalChannel(31, 0);
  product->TuneToFirstChannel();
  // One entry per call above, in order: direct to 4-1, up to 4-2, LAST back to 4-1, retune of 4-1,
  // physical channel 31 to 13-1 and first channel 2-1. A path around the slot would leave a gap.
  EXPECT_EQ((std::vector<Acquired>{{0, 4, 1, 0}, {0, 4, 2, 0}, {0, 4, 1, 0}, {0, 4, 1, 0}, {0, 13, 1, 0}, {0, 2, 1, 0}}),
            product->tunes);
  EwUnlockObject(product);
}

}  // namespace

EW_DEFINE_CLASS(TuningProductWrapper, Wrapper::Wrapper)
