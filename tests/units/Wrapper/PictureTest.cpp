// Picture settings over the simulated set: the two renumberings, per-window
// and per-preset controls, the OSD lock, freeze and the video description.
#include "platform/xpm_picture.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Reads the middleware directly, past the wrapper, so a test can compare the stored number with
// the renumbered one. A getter that fails is reported here and leaves -99 unless it wrote
// something, a value that no row of the tables expects.
int Raw(int (*get)(void*, int*), int window = 0) {
  int value = -99;
  EXPECT_EQ(0, get(XPM_WINDOW(window), &value));
  return value;
}

// One row of a mapping that need not be reversible. read_back differs from user where several user
// values share a middleware value: preset 9 goes out as 8 and comes back as 0.
struct Renumbering {
  int32_t user;
  int32_t middleware;
  int32_t read_back;  // the user value the middleware value gives back
};

TEST_F(WrapperTest, PresetsAreRenumberedBothWays) {
  // The last two rows lie outside the mapped presets: 9 and -1 both go out as middleware 8, the
  // number of preset 0, and so read back as 0.
  const Renumbering cases[] = {{0, 8, 0}, {1, 4, 1}, {2, 0, 2},  {3, 1, 3},  {4, 6, 4},
                               {5, 5, 5}, {6, 2, 6}, {7, 7, 7}, {9, 8, 0}, {-1, 8, 0}};
  for (const Renumbering& c : cases) {
    SCOPED_TRACE(c.user);
    wrapper->OnSetVideoPreset(c.user);
    EXPECT_EQ(c.user, wrapper->VideoPreset);
    EXPECT_EQ(c.middleware, Raw(XPM_GetVideoPreset));
    EXPECT_EQ(c.read_back, wrapper->OnGetVideoPreset());
    // GetVideoPreset gives the middleware number as it stands, while OnGetVideoPreset above turns
    // it back into the user's: for user 1 they answer 4 and 1.
    EXPECT_EQ(c.middleware, wrapper->GetVideoPreset());
  }
  // Middleware preset 3 has no user number.
  ASSERT_EQ(0, wrapper->SetVideoPreset(3));
  EXPECT_EQ(0, wrapper->GetCustomVideoPreset());
}

TEST_F(WrapperTest, ViewModesAreRenumberedOnTheLowByteBothWays) {
  // 5 and 7 cross over to 6 and 5, while 6 falls to 0 and 8 to 1. 0x103 has the low byte 3, so bit
  // 8 is lost on the way out and does not return.
  const Renumbering cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},
                               {5, 6, 5}, {6, 0, 0}, {7, 5, 7}, {8, 1, 1}, {0x103, 3, 3}};
  for (const Renumbering& c : cases) {
    SCOPED_TRACE(c.user);
    wrapper->OnSetViewMode(c.user);
    // Has to be checked before OnGetViewMode runs, because that getter overwrites the field with
    // the value read back. For user 6 the field holds 6 here and 0 after the read.
    EXPECT_EQ(c.user, wrapper->ViewMode);
    EXPECT_EQ(c.middleware, Raw(XPM_GetViewMode));
    EXPECT_EQ(c.read_back, wrapper->OnGetViewMode());
    EXPECT_EQ(c.read_back, wrapper->ViewMode);
  }
}

TEST_F(WrapperTest, PreferredViewModeKeepsBits8To11AndDropsTheRest) {
  // 0x205 splits into 0x200, which is kept, and the low byte 5, which becomes 6, giving 0x206. In
  // 0xF001 the set bits 12 to 15 are dropped, so 0x001 remains and the user never sees them again.
  const Renumbering cases[] = {{0x205, 0x206, 0x205}, {0x307, 0x305, 0x307}, {0xF001, 0x001, 0x001}, {6, 0, 0}};
  for (const Renumbering& c : cases) {
    SCOPED_TRACE(c.user);
    wrapper->OnSetPreferViewMode(c.user);
    EXPECT_EQ(c.middleware, Raw(XPM_GetPreferredViewMode));
    EXPECT_EQ(c.read_back, wrapper->OnGetPreferViewMode());
  }
  // Writing past the wrapper tests the way back alone: the low byte 5 becomes 7 and 0x300 passes
  // unchanged.
  ASSERT_EQ(0, XPM_SetPreferredViewMode(XPM_WINDOW(0), 0x305));
  EXPECT_EQ(0x307, wrapper->GetPreferViewMode());
}

TEST_F(WrapperTest, ControlsAreKeptPerWindowAndPerPreset) {
  // The preset has to be chosen before the values, since a control is stored for the preset and
  // window current at that moment. Contrast 77 belongs to preset 1 and 33 to preset 2, and neither
  // write may show under the other.
  wrapper->OnSetVideoPreset(1);
  wrapper->OnSetContrast(77);
  wrapper->OnSetTint(12);
  wrapper->OnSetVideoPreset(2);
  int other_preset = wrapper->OnGetContrast();
  EXPECT_NE(77, other_preset);
  wrapper->OnSetContrast(33);
  wrapper->OnSetVideoPreset(1);
  EXPECT_EQ(77, wrapper->OnGetContrast());
  EXPECT_EQ(12, wrapper->OnGetTint());
  wrapper->Window = 1;
  EXPECT_NE(77, wrapper->OnGetContrast());
  // Back to window 0, so that the reset and the reads after it address the window that holds 77
  // and 33.
  wrapper->Window = 0;
  // The factory values come back for the current preset only.
  wrapper->ResetVideo();
  EXPECT_NE(77, wrapper->OnGetContrast());
  wrapper->OnSetVideoPreset(2);
  EXPECT_EQ(33, wrapper->OnGetContrast());
  // Four preset switches and one ResetVideo leave the counter at 1, so switching presets is not
  // counted each time.
  EXPECT_EQ(1, XPMSIM_GetPictureNewPresetCount());
}

TEST_F(WrapperTest, BasicControlGettersDoNotTouchTheCacheAndTheLockKeepsOnlyTheCache) {
  // The wrapper's write fills both the field and the middleware with 40. The direct write then
  // changes the middleware alone, so the two differ and the getter shows which one it reads.
  wrapper->OnSetBacklight(40);
  ASSERT_EQ(0, XPM_SetBacklight(60));
  EXPECT_EQ(60, wrapper->OnGetBacklight());
  EXPECT_EQ(40, wrapper->Backlight);
  wrapper->SetOSDLock(true);
  // The log is emptied once the lock is set, so it holds only what the three setters below cause.
  // The OnSet methods still store their value in the field, whereas SetContrast reports the
  // refusal through its status 1.
  XPMSIM_ClearCalls();
  wrapper->OnSetBacklight(10);
  wrapper->OnSetRed_Gain(5);
  EXPECT_EQ(1, wrapper->SetContrast(5));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(10, wrapper->Backlight);
  EXPECT_EQ(5, wrapper->Red_Gain);
  wrapper->SetOSDLock(false);
  // Releasing the lock does not send the cached 10 to the middleware, which still holds the 60
  // written before.
  EXPECT_EQ(60, wrapper->OnGetBacklight());
}

TEST_F(WrapperTest, WhiteBalanceSlotsAddressTheirColour) {
  // Six different values, one of them negative, so two swapped slots or a lost sign would change
  // the vector compared below.
  wrapper->OnSetRed_Offset(-3);
  wrapper->OnSetGreen_Offset(4);
  wrapper->OnSetBlue_Offset(5);
  wrapper->OnSetRed_Gain(100);
  wrapper->OnSetGreen_Gain(110);
  wrapper->OnSetBlue_Gain(120);
  EXPECT_EQ((std::vector<int32_t>{-3, 4, 5, 100, 110, 120}),
            (std::vector<int32_t>{wrapper->OnGetRed_Offset(), wrapper->OnGetGreen_Offset(), wrapper->OnGetBlue_Offset(),
                                  wrapper->OnGetRed_Gain(), wrapper->OnGetGreen_Gain(), wrapper->OnGetBlue_Gain()}));
  int raw = 0;
  // Slot 1 is green: the direct read has to find the 110 given to OnSetGreen_Gain.
  ASSERT_EQ(0, XPM_GetColorTemperatureGain(1, &raw));
  EXPECT_EQ(110, raw);
}

using WrapperTests::Fallback;

TEST_F(WrapperTest, PictureGettersFallBackWhenTheMiddlewareFails) {
  // The third field is what the getter answers on failure, and it differs by getter: 33 for
  // brightness, saturation and hue, 0 for contrast, 1 for both view modes and -1 for the aspect
  // ratio.
  const Fallback cases[] = {
      {"XPM_GetBrightness", [](Wrapper::Wrapper* w) { return w->GetBrightness(); }, 33},
      {"XPM_GetSaturation", [](Wrapper::Wrapper* w) { return w->GetSaturation(); }, 33},
      {"XPM_GetHue", [](Wrapper::Wrapper* w) { return w->GetHue(); }, 33},
      {"XPM_GetContrast", [](Wrapper::Wrapper* w) { return w->GetContrast(); }, 0},
      {"XPM_GetViewMode", [](Wrapper::Wrapper* w) { return w->GetViewMode(); }, 1},
      {"XPM_GetPreferredViewMode", [](Wrapper::Wrapper* w) { return w->GetPreferViewMode(); }, 1},
      {"XPM_GetVideoPreset", [](Wrapper::Wrapper* w) { return w->GetCustomVideoPreset(); }, 0},
      {"XPM_GetVideoContentInfo", [](Wrapper::Wrapper* w) { return w->GetVideoAspectRatio(); }, -1},
  };
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.function);
    XPMSIM_FailCall(c.function, 9);
    EXPECT_EQ(c.expected, c.get(wrapper));
    // Status 0 disarms the failure, so the next row runs with its own fault only.
    XPMSIM_FailCall(c.function, 0);
  }
}

TEST_F(WrapperTest, EnhancementGettersStoreWhatTheMiddlewareHolds) {
  // The setter stores 0x1FF as given but the middleware keeps its low byte. Unlike the basic
  // controls, this getter writes what it read into the field, so 0xFF replaces 0x1FF there.
  wrapper->OnSetCinemaMode(0x1FF);
  EXPECT_EQ(0x1FF, wrapper->CinemaMode);
  EXPECT_EQ(0xFF, wrapper->OnGetCinemaMode());
  EXPECT_EQ(0xFF, wrapper->CinemaMode);
  wrapper->OnSetSuperResolution(7);
  EXPECT_EQ(1, wrapper->OnGetSuperResolution());
  wrapper->OnSetAnalogNR(2);
  wrapper->OnSetDigitalNR(3);
  EXPECT_EQ(2, wrapper->OnGetAnalogNR());
  EXPECT_EQ(3, wrapper->OnGetDigitalNR());
  wrapper->OnSetVGAPhase(20);
  wrapper->OnSetHorizontalPosition(30);
  // AutoSync replaces both adjustments in the middleware: the phase goes from 20 to 15 and the
  // position from 30 to 50.
  ASSERT_EQ(0, wrapper->AutoSync());
  EXPECT_EQ(15, wrapper->OnGetVGAPhase()) << "the middle of 0 to 30";
  EXPECT_EQ(50, wrapper->OnGetHorizontalPosition());
}

TEST_F(WrapperTest, FreezeFollowsTheMiddleware) {
  wrapper->OnSetIsFrozen(true);
  EXPECT_TRUE(wrapper->IsFrozen);
  XPMSIM_FailCall("XPM_SetVideoFreezeState", 4);
  wrapper->OnSetIsFrozen(false);
  // The refused change must not reach the field: it still says frozen, as the picture does.
  EXPECT_TRUE(wrapper->IsFrozen);
  XPMSIM_FailCall("XPM_GetVideoFreezeState", 4);
  // With the read failing too, the getter still answers true. Once reads work again the middleware
  // confirms it, because the unfreeze above never took effect.
  EXPECT_TRUE(wrapper->OnGetIsFrozen());
  XPMSIM_FailCall("XPM_GetVideoFreezeState", 0);
  EXPECT_TRUE(wrapper->OnGetIsFrozen());
}

TEST_F(WrapperTest, VideoDescriptionFieldsAndTheFullHdTest) {
  // Both descriptions in this test are 1920 by 1080, so Is1080p cannot be judged by size alone.
  // The twelve words fill the record in order: the fifth, 2, is the aspect and the eighth and
  // ninth are the PC flags.
  const int32_t interlaced[12] = {1920, 1080, 1, 3, 2, 5, 6, 1, 1, 1, 10, 11};
  ASSERT_EQ(0, XPMSIM_SetVideoContent(0, interlaced));
  EXPECT_FALSE(wrapper->Is1080p());
  EXPECT_TRUE(wrapper->IsPCSignal());
  EXPECT_EQ(2, wrapper->GetVideoAspectRatio());
  Structures::VideoContentInfo* info = wrapper->GetVideoContentInfo(0);
  EXPECT_EQ((std::vector<int32_t>{1920, 1080, 1, 3, 2, 5, 6, 1, 1, 1, 10, 11}),
            (std::vector<int32_t>{info->Width, info->Lines, info->ScanType, info->Word3, info->Aspect, info->Word5,
                                  info->FrameRate, info->PCTiming, info->PCSignal, info->Flag9, info->Word10,
                                  info->Word11}));
  const int32_t progressive[12] = {1920, 1080, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0};
  ASSERT_EQ(0, XPMSIM_SetVideoContent(0, progressive));
  EXPECT_TRUE(wrapper->Is1080p());
  EXPECT_FALSE(wrapper->IsPCSignal());
}

}  // namespace
