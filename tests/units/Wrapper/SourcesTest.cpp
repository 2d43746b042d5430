/*
 * Switches sources in the main and the picture-in-picture window and checks what the wrapper
 * remembers, finds and forwards. SetSource records the source being left in LastSource, and
 * SetLastSource and SetMainWindowToTuner switch through the same memory, so the order of switches
 * decides each result. The lookups turn source numbers into positions and types into numbers. The
 * antenna or cable test covers the memory of the last channel, which is separate from that of the
 * last source.
 */
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// These are source numbers, not positions or types: Hdmi1 is number 15, stands at position 4 and
// has type 5.
constexpr int32_t Tuner = 0, Tuner2 = 29, Hdmi1 = 15, Hdmi2 = 16, Usb = 23, Ext = 22;

TEST_F(WrapperTest, SwitchingTheMainWindowRemembersTheSourceLeft) {
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi1));
  EXPECT_EQ(Tuner, wrapper->LastSource);
  EXPECT_EQ(std::vector<std::string>{"XPM_SetSource(0, 15)"}, CallsOf("XPM_SetSource"));
  // The same source again leaves the memory.
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi1));
  EXPECT_EQ(Tuner, wrapper->LastSource);
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi2));
  EXPECT_EQ(Hdmi1, wrapper->LastSource);
}

TEST_F(WrapperTest, MediaSourcesAreNeverRemembered) {
  // Leaving the tuner for USB is remembered, but leaving USB or EXT is not, so the tuner survives
  // two further switches.
  ASSERT_EQ(0, wrapper->SetSource(0, Usb));
  EXPECT_EQ(Tuner, wrapper->LastSource);
  ASSERT_EQ(0, wrapper->SetSource(0, Ext));
  EXPECT_EQ(Tuner, wrapper->LastSource);  // USB (type 9) left
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi1));
  EXPECT_EQ(Tuner, wrapper->LastSource);  // EXT (type 7) left
  // Leaving the media player returns to the source shown before it.
  ASSERT_TRUE(wrapper->SetLastSource());
  EXPECT_EQ(Tuner, wrapper->GetCurrentSource(0));
}

TEST_F(WrapperTest, SetLastSourceTogglesBetweenTwoSources) {
  // With no source remembered yet, the method answers false and sends nothing.
  EXPECT_FALSE(wrapper->SetLastSource());
  EXPECT_TRUE(CallsOf("XPM_SetSource").empty());
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi1));
  // Going back also records the source it leaves, which makes the call a toggle: HDMI 1 to the
  // tuner with 15 remembered, then to 15 again.
  ASSERT_TRUE(wrapper->SetLastSource());
  EXPECT_EQ(Tuner, wrapper->GetCurrentSource(0));
  EXPECT_EQ(Hdmi1, wrapper->LastSource);
  ASSERT_TRUE(wrapper->SetLastSource());
  EXPECT_EQ(Hdmi1, wrapper->GetCurrentSource(0));
}

TEST_F(WrapperTest, SourcePositionsAndTypes) {
  // An unknown number gives 11, whereas -1 gives -1.
  EXPECT_EQ(11, wrapper->GetSourceIndex(99));
  EXPECT_EQ(-1, wrapper->GetSourceIndex(-1));
  EXPECT_EQ(4, wrapper->GetSourceIndex(Hdmi1));
  EXPECT_EQ(Tuner2, wrapper->GetSourceByType(0, 12, 1));
  EXPECT_EQ(Hdmi1, wrapper->GetSourceByType(0, 5, 1));
  // The last argument picks the match: the second source of type 5 is Hdmi2. The next call starts
  // at position 5, past Hdmi1 at 4, and so meets Hdmi2 first. A fifth match does not exist and
  // gives -1.
  EXPECT_EQ(Hdmi2, wrapper->GetSourceByType(0, 5, 2));
  EXPECT_EQ(Hdmi2, wrapper->GetSourceByType(5, 5, 0));
  EXPECT_EQ(-1, wrapper->GetSourceByType(0, 5, 5));
  EXPECT_EQ(Ext, wrapper->GetSourceByType(99, 7, 1));  // start clamped to the last position
  EXPECT_EQ(Tuner, wrapper->GetSourceByType(-4, 1, 1));
  XPMSIM_FailCall("XPM_GetNumSources", 1);
  EXPECT_EQ(Hdmi1, wrapper->GetSourceByType(0, 5, 1));  // the fallback count of 10 still walks
}

TEST_F(WrapperTest, TunerWindowFollowsTheSourcesShown) {
  EXPECT_EQ(0, wrapper->GetTunerWindow());
  EXPECT_TRUE(wrapper->IsTunerSource());
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi1));
  EXPECT_EQ(-1, wrapper->GetTunerWindow());
  EXPECT_FALSE(wrapper->IsTunerSource());
  // The second window is opened before it gets the tuner; the result is then window 1, since the
  // main window still shows HDMI.
  ASSERT_EQ(0, wrapper->SetPIP(1));
  ASSERT_EQ(0, wrapper->SetSource(1, Tuner));
  EXPECT_EQ(1, wrapper->GetTunerWindow());
  // A failing source read counts as not a tuner, not as the fallback source 0.
  XPMSIM_FailCall("XPM_GetCurrentSource", 2);
  EXPECT_EQ(-1, wrapper->GetTunerWindow());
}

TEST_F(WrapperTest, MainWindowToTuner) {
  // -1 says the tuner was already shown and nothing was switched. Otherwise the result is the
  // source left, here 16, which LastSource holds as well.
  EXPECT_EQ(-1, wrapper->SetMainWindowToTuner());
  EXPECT_TRUE(CallsOf("XPM_SetSource").empty());
  ASSERT_EQ(0, wrapper->SetSource(0, Hdmi2));
  EXPECT_EQ(Hdmi2, wrapper->SetMainWindowToTuner());
  EXPECT_EQ(Tuner, wrapper->GetCurrentSource(0));
  EXPECT_EQ(Hdmi2, wrapper->LastSource);
}

TEST_F(WrapperTest, AntennaCableChangeAlwaysForgetsTheLastChannel) {
  TuneTo(4, 1);
  TuneTo(7, 1);
  ASSERT_EQ(std::make_pair(4, 1), Of(wrapper->LastChannel));
  // Tuning from 2.1 to 4.1 and 7.1 leaves 4.1 as the last channel and 2.1 as the older one. Only
  // the last one is cleared, even though the input stays the same.
  wrapper->OnSetAntCableIn(0);  // the medium does not change
  EXPECT_EQ(0, wrapper->AntCableIn);
  EXPECT_EQ(std::make_pair(-1, -1), Of(wrapper->LastChannel));
  EXPECT_EQ(std::make_pair(2, 1), Of(wrapper->OlderLastChannel));
  EXPECT_TRUE(wrapper->LastChannelToggling);
  EXPECT_FALSE(wrapper->LastChannelTarget);
  // A real change of the input also retunes, to 2.0.
  wrapper->OnSetAntCableIn(1);
  EXPECT_EQ(1, wrapper->OnGetAntCableIn());
  EXPECT_EQ(2, Tuned().major);
  EXPECT_EQ(0, Tuned().minor);
}

TEST_F(WrapperTest, PictureInPictureCallsPassTheirValues) {
  EXPECT_FALSE(wrapper->IsPipEnabled());
  ASSERT_EQ(0, wrapper->SetPIP(2));
  EXPECT_EQ(2, wrapper->GetPIPState());
  ASSERT_EQ(0, wrapper->SetPipAudio(true));
  EXPECT_TRUE(wrapper->GetPipAudio());
  ASSERT_EQ(0, wrapper->SetPipPosition(3));
  EXPECT_EQ(3, wrapper->GetPipPosition());
  ASSERT_EQ(0, wrapper->SwapSource());
  // The swap brings the second window's source, 15, into the main window.
  EXPECT_EQ(Hdmi1, wrapper->GetCurrentSource(0));
  ASSERT_EQ(0, wrapper->SetDisplayWindow(10, 324, 366, 206));
  ASSERT_EQ(0, wrapper->SetVideoWindow(1, 2, 3, 4));
  // The wrapper puts window 0 ahead of the four values, while SetVideoWindow passes its four
  // unchanged.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetDisplayWindow(0, 10, 324, 366, 206)"}), CallsOf("XPM_SetDisplayWindow"));
  EXPECT_EQ((std::vector<std::string>{"XPM_SetVideoWindow(1, 2, 3, 4)"}), CallsOf("XPM_SetVideoWindow"));
}

}  // namespace
