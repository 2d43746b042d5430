/*
 * Checks the wrapper's start state, its re-initialisation, the animation counter, the last-channel
 * timer, the OSD lock and the values its getters give when the middleware fails. The tests call
 * the wrapper directly and judge it by its own fields, by the calls the simulated middleware
 * logged and by captured standard output. Two of them walk tables whose rows hold a callable
 * taking the wrapper, so one loop puts many operations through the same steps. Where a timer
 * matters, the test first advances the clock and then has the timers processed.
 */
#include <functional>

#include "platform/xpm_volume.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Uses a fresh object instead of the fixture's wrapper, whose state may already have been changed
// by set-up. The recording timer has a Begin of 5000 and a Period of 0, so it expires once, while
// the count-down timer repeats each 60000 ms.
TEST_F(WrapperTest, ConstructionSetsTheDocumentedStart) {
  auto* fresh = Ew::New<Wrapper::Wrapper>();
  EXPECT_TRUE(fresh->TimerEditing);
  EXPECT_TRUE(fresh->LastChannelRecording);
  EXPECT_EQ(-1, fresh->LastSource);
  // EwCompString returns 0 for equal strings.
  EXPECT_EQ(0, EwCompString(fresh->VersionText, u"0.1"));
  EXPECT_FALSE(fresh->RecordLastChannelTimer.Enabled);
  EXPECT_EQ(5000, fresh->RecordLastChannelTimer.Begin);
  EXPECT_EQ(0, fresh->RecordLastChannelTimer.Period);
  EXPECT_FALSE(fresh->CountDownTimer.Enabled);
  EXPECT_EQ(60000, fresh->CountDownTimer.Period);
  EXPECT_FALSE(fresh->LastChannel);
}

TEST_F(WrapperTest, InitializeKeepsARecordedLastChannel) {
  // Tuning away from the start channel 2.1 is what records 2.1 as the last channel. Initialize
  // must keep that record while it clears the lock and the animation count.
  TuneTo(4, 1);
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->LastChannel));
  wrapper->OSDLock = true;
  wrapper->AnimationCount = 3;
  wrapper->Initialize();
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->LastChannel));
  EXPECT_FALSE(wrapper->OSDLock);
  EXPECT_EQ(0, wrapper->AnimationCount);
}

TEST_F(WrapperTest, AnimationCounterNeverGoesBelowZero) {
  // A stop without a matching start stays at 0. If it went to -1, the next start would give 0 and
  // a running animation would not be seen.
  EXPECT_EQ(0, wrapper->StopAnimation());
  EXPECT_FALSE(wrapper->IsAnimating());
  EXPECT_EQ(1, wrapper->StartAnimation());
  EXPECT_EQ(2, wrapper->StartAnimation());
  EXPECT_TRUE(wrapper->IsAnimating());
  EXPECT_EQ(1, wrapper->StopAnimation());
  EXPECT_EQ(0, wrapper->StopAnimation());
  EXPECT_FALSE(wrapper->IsAnimating());
}

TEST_F(WrapperTest, RecordLastChannelTimerReenablesRecordingAtItsSingleExpiry) {
  wrapper->LastChannelRecording = false;
  wrapper->RecordLastChannelTimer.OnSetEnabled(true);
  // 4999 ms is one short of the timer's 5000 ms Begin, so the flag must still be off here and turn
  // on with the next millisecond.
  Advance(4999);
  EwProcessTimers();
  EXPECT_FALSE(wrapper->LastChannelRecording);
  Advance(1);
  EwProcessTimers();
  EXPECT_TRUE(wrapper->LastChannelRecording);
  EXPECT_FALSE(wrapper->RecordLastChannelTimer.Enabled);
}

// The callable is a std::function because some rows capture the test's channel object, which a
// plain function pointer could not hold.
struct LockedCase {
  const char* name;
  std::function<int32_t(Wrapper::Wrapper*)> call;
};

// Every device-changing operation of the family refuses under the OSD lock,
// says why, and leaves the middleware alone.
TEST_F(WrapperTest, OSDLockRefusesDeviceChanges) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = 4;
  channel->Minor = 1;
  const LockedCase cases[] = {
      {"SetSource", [](Wrapper::Wrapper* w) { return w->SetSource(0, 15); }},
      {"SwapSource", [](Wrapper::Wrapper* w) { return w->SwapSource(); }},
      {"AddChannelToRing", [&](Wrapper::Wrapper* w) { return w->AddChannelToRing(1, channel); }},
      {"RemoveChannelFromRing", [&](Wrapper::Wrapper* w) { return w->RemoveChannelFromRing(0, channel); }},
      {"SetChannelName", [&](Wrapper::Wrapper* w) { return w->SetChannelName(channel, EwNewStringAnsi("X")); }},
      {"SetVolume", [](Wrapper::Wrapper* w) { return w->SetVolume(50); }},
  };
  wrapper->SetOSDLock(true);
  for (const LockedCase& c : cases) {
    // The call log is cleared and the output captured anew for each row, so an operation is judged
    // on its own calls and its own message.
    XPMSIM_ClearCalls();
    testing::internal::CaptureStdout();
    int32_t status = c.call(wrapper);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(0, status) << c.name;
    EXPECT_EQ("trace: \"OSD is locked. Please disable the OSD lock!!!\"\n", out) << c.name;
    EXPECT_TRUE(Calls().empty()) << c.name;
  }
  // The refused SetSource and SwapSource must not leave a trace in the wrapper either: LastSource
  // still has its start value.
  EXPECT_EQ(-1, wrapper->LastSource);
}

// The property and the device can disagree: under the lock the field takes 55 while GetVolume
// still reads 30 from the middleware. After unlocking, 45 reaches both.
TEST_F(WrapperTest, VolumePropertyKeepsTheValueAlsoWhenRefused) {
  wrapper->SetOSDLock(true);
  wrapper->OnSetVolume(55);
  EXPECT_EQ(55, wrapper->Volume);
  EXPECT_EQ(30, wrapper->GetVolume());
  wrapper->SetOSDLock(false);
  wrapper->OnSetVolume(45);
  EXPECT_EQ(45, wrapper->OnGetVolume());
}

// Getters give their fallback when the middleware call fails.
struct FallbackCase {
  const char* function;
  // Results of other types are converted to int32_t by the rows, so one comparison serves them
  // all.
  std::function<int32_t(Wrapper::Wrapper*)> read;
  int32_t fallback;
};

TEST_F(WrapperTest, FailingMiddlewareGivesTheFallbacks) {
  // A function may appear in several rows when more than one getter depends on it. The last
  // fallback is channel -2.-2 packed into one word: each half is 0xFFFE, which gives 0xFFFEFFFE.
  const FallbackCase cases[] = {
      {"XPM_GetVolume", [](Wrapper::Wrapper* w) { return w->GetVolume(); }, 33},
      {"XPM_GetNumSources", [](Wrapper::Wrapper* w) { return w->GetNumSources(); }, 10},
      {"XPM_GetSignalQuality", [](Wrapper::Wrapper* w) { return w->GetSignalStrength(); }, 70},
      {"XPM_GetSourceType", [](Wrapper::Wrapper* w) { return w->GetSourceType(15); }, 1},
      {"XPM_GetCurrentSource", [](Wrapper::Wrapper* w) { return w->GetCurrentSource(0); }, 0},
      {"XPM_GetSourceID", [](Wrapper::Wrapper* w) { return w->GetSourceId(3); }, 0},
      {"XPM_GetMedium", [](Wrapper::Wrapper* w) { return w->GetMedium(); }, 1},
      {"XPM_GetMedium", [](Wrapper::Wrapper* w) { return w->OnGetAntCableIn(); }, 1},
      {"XPM_GetDualWindowMode", [](Wrapper::Wrapper* w) { return w->GetPIPState(); }, 0},
      {"XPM_GetPipPosition", [](Wrapper::Wrapper* w) { return w->GetPipPosition(); }, 0},
      {"XPM_GetCurrentPhysicalChannel", [](Wrapper::Wrapper* w) { return w->GetCurrentPhysicalChannel(); }, 0},
      {"XPM_GetChannelInfo", [](Wrapper::Wrapper* w) { return int32_t(w->IsDigitalChannel(2, 1)); }, 0},
      {"XPM_GetChannelInfo", [](Wrapper::Wrapper* w) { return int32_t(w->IsChannelExist(2, 1)); }, 0},
      {"XPM_IsChannelInRing", [](Wrapper::Wrapper* w) { return int32_t(w->IsChannelInRing(0, 2, 1)); }, 0},
      {"XPM_IsSourceSelectable", [](Wrapper::Wrapper* w) { return int32_t(w->IsSourceSelectable(15, 0)); }, 0},
      {"XPM_GetCurrentChannel", [](Wrapper::Wrapper* w) { return w->OnGetCurrentChannel(); },
       static_cast<int32_t>(0xFFFEFFFE)},
  };
  for (const FallbackCase& c : cases) {
    // Read first so that the last check can show the getter returning to the middleware's value
    // once the failure ends, and not holding on to the fallback.
    int32_t working = c.read(wrapper);
    XPMSIM_FailCall(c.function, 7);
    EXPECT_EQ(c.fallback, c.read(wrapper)) << c.function;
    XPMSIM_FailCall(c.function, 0);
    EXPECT_EQ(working, c.read(wrapper)) << c.function;
  }
}

// Ring 9 gives a count of 0 and a printed line instead of a negative status. Ring 0 is counted
// afterwards to show that a known ring still works.
TEST_F(WrapperTest, UnknownRingPrintsTheErrorLineAndCountsNothing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, wrapper->GetNumChannelsInRing(9));
  EXPECT_EQ("  Get channel number of Ring(9) is wrong!  \n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(14, wrapper->GetNumChannelsInRing(0));
}

}  // namespace
