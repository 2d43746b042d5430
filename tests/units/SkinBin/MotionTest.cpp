/*
 * Checks how the wrapper's picture settings reach the middleware: motion, super resolution,
 * automatic brightness, backlight and view modes. A test sets a value through the device and then
 * reads it back through the device, through the middleware getter, or from the recorded calls.
 * Several settings share one stored value or belong to the current picture preset, so many tests
 * switch presets or change one half and check that the other stays. The simulator keeps its
 * settings outside the device object, which is why set-up resets them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SkinBinFixture.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_sources.h"

namespace {

using namespace SkinBinTests;
using Device = SkinBin::Wrapper;

class MotionTest : public SkinBinTest {
 protected:
  // Settings are reset before the device is created, so it starts from the defaults. Recording
  // must be on for CallsOf to find anything. Series 1 is the starting point, and tests that depend
  // on the series change it themselves.
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
    device = NewWrapper(true);
    device->SeriesType = 1;
  }
  // Injected failures and call recording belong to the simulator and not to this object, so they
  // are withdrawn here even if a test stopped early at a failed assertion.
  void TearDown() override {
    XPMSIM_FailCall("XPM_GetSuperResolutionLevel", 0);
    XPMSIM_FailCall("XPM_ResetAudioVideoProperties", 0);
    XPMSIM_SetCallRecording(0);
    SkinBinTest::TearDown();
  }
  // Reads a setting past the device, to tell a value that reached the middleware from one the
  // wrapper merely remembers. The -1 start value makes a getter that wrote nothing stand out.
  static int Middleware(int (*get)(int*)) {
    int value = -1;
    EXPECT_EQ(0, get(&value));
    return value;
  }
  // Returns the combined word as stored, with status and level still together.
  static int Level() {
    int level = -1;
    EXPECT_EQ(0, XPM_GetSuperResolutionLevel(XPM_WINDOW(0), &level));
    return level;
  }
  // Takes the middleware's preset number, which differs from the user number that OnSetVideoPreset
  // expects.
  static void Preset(int preset) { ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), preset)); }
  Device* device = nullptr;
};

TEST_F(MotionTest, FrameRateConversionFollowsInterpolationAndFilmStabilization) {
  // Each step changes one of the two settings; the mode must match the pair.
  struct Step {
    bool mirvane;
    int32_t value, mode;
  } steps[] = {
      {false, 1, 5},  // film 1 with interpolation off
      {true, 0, 5},   // interpolation set off again: film 1 decides
      {false, 1, 5},
      {true, 1, 5},   // interpolation on: film 1 still decides
      {false, 2, 6},  // another film value with interpolation on
      {true, 0, 7},   // ... and off
      {false, 0, 1},  // both off
      {true, 1, 2},   // interpolation alone
      {false, 3, 6},
  };
  // The steps build on one another, since each leaves the other setting as it was. For example,
  // film 2 with interpolation on gives 6, and switching interpolation off then gives 7.
  for (const Step& s : steps) {
    XPMSIM_ClearCalls();
    if (s.mirvane) device->OnSetMirvane(s.value);
    else device->OnSetFilmStabilization(s.value);
    EXPECT_EQ(s.mode, Middleware(XPM_GetFrcMode)) << (s.mirvane ? "mirvane " : "film ") << s.value;
    // Each change must write the mode exactly once, so no intermediate mode reaches the panel.
    EXPECT_EQ(1u, CallsOf("XPM_SetFrcMode").size());
  }
  // The same rule as a pure function: film 1 gives 5 whatever the other setting; film 0 gives 2 or
  // 1 for interpolation on or off; other film values give 6 or 7. Interpolation 3 counts as on,
  // just like 1.
  for (int32_t mirvane : {0, 1, 3})
    for (int32_t film : {0, 1, 2, 5})
      EXPECT_EQ(film == 1 ? 5 : film == 0 ? (mirvane ? 2 : 1) : (mirvane ? 6 : 7), Device::FrcModeFor(mirvane, film));
}

TEST_F(MotionTest, StrengthsAndTheModeSwitch) {
  // The switch turns 1 into mode 6 and passes 0 and 3 through unchanged. The getter folds any
  // non-zero mode back to 1, so the exact mode cannot be recovered from it.
  device->OnSetFrcMode(1);
  EXPECT_EQ(6, Middleware(XPM_GetFrcMode));
  device->OnSetFrcMode(0);
  EXPECT_EQ(0, Middleware(XPM_GetFrcMode));
  device->OnSetFrcMode(3);
  EXPECT_EQ(3, Middleware(XPM_GetFrcMode));
  EXPECT_EQ(1, device->OnGetFrcMode()) << "any running mode reads as on";

  // The plain and 240 Hz film getters read one shared strength, and so do the two interpolation
  // getters below.
  device->OnSetFrcFilm(7);
  EXPECT_EQ(7, device->OnGetFilmStabilization());
  EXPECT_EQ(7, device->OnGetFilmStabilization240());
  device->OnSetMirvane240(4);
  EXPECT_EQ(4, device->OnGetFrcVideo());
  EXPECT_EQ(4, device->OnGetMirvane());
  EXPECT_EQ(3, Middleware(XPM_GetFrcMode)) << "strength setters leave the mode";
}

TEST_F(MotionTest, CinemaCadenceFollowsFilmStabilizationOnTheSeriesThatHaveIt) {
  for (uint16_t series : {0, 1, 2, 3}) {
    device->SeriesType = series;
    // Cinema mode is cleared before each setter, so a 1 afterwards can come just from that setter.
    // The plain one switches it on for series 2 and 3 alone.
    device->OnSetKVN_CinemaMode(0);
    device->OnSetFilmStabilization(2);
    EXPECT_EQ(series == 2 || series == 3 ? 1 : 0, device->OnGetKVN_CinemaMode()) << series;
    device->OnSetKVN_CinemaMode(0);
    device->OnSetFilmStabilization240(2);
    EXPECT_EQ(1, device->OnGetKVN_CinemaMode()) << "the 240 Hz variant on every series";
  }
}

TEST_F(MotionTest, DynamicBacklightDimsThe3DSeriesZones) {
  for (uint16_t series : {0, 1, 2, 3}) {
    device->SeriesType = series;
    // Local dimming lives in the middleware and would carry over from the previous round. It
    // follows the backlight setting on series 3 and stays 0 on the others.
    XPM_3DTV_Set3DLocalDimming(0);
    device->OnSetBrevix(1);
    EXPECT_EQ(1, device->OnGetBrevix());
    EXPECT_EQ(series == 3 ? 1 : 0, XPMSIM_Get3DLocalDimming()) << series;
    device->OnSetBrevix(0);
  }
}

TEST_F(MotionTest, PlainSettingsReadBackWhatWasWritten) {
  // Setter and getter are held as member pointers, so a new plain setting needs one more row. The
  // negative gamma checks that the sign survives the round trip.
  struct Case {
    const char* name;
    void (Device::*set)(int32_t);
    int32_t (Device::*get)();
    int32_t value;
  } cases[] = {
      {"Zorvik", &Device::OnSetZorvik, &Device::OnGetZorvik, 4},
      {"RoomLighting", &Device::OnSetRoomLighting, &Device::OnGetRoomLighting, 3},
      {"StaticGamma", &Device::OnSetStaticGamma, &Device::OnGetStaticGamma, -6},
      {"HDMI_RGBRange", &Device::OnSetHDMI_RGBRange, &Device::OnGetHDMI_RGBRange, 2},
      {"KVN_CinemaMode", &Device::OnSetKVN_CinemaMode, &Device::OnGetKVN_CinemaMode, 1},
      {"Brevix", &Device::OnSetBrevix, &Device::OnGetBrevix, 1},
      {"ThreeDDepth", &Device::OnSetThreeDDepth, &Device::OnGetThreeDDepth, 5},
  };
  for (const Case& c : cases) {
    std::invoke(c.set, device, c.value);
    EXPECT_EQ(c.value, std::invoke(c.get, device)) << c.name;
  }
  // The picture ones belong to the preset; the range and the depth do not.
  Preset(5);
  EXPECT_EQ(0, device->OnGetZorvik());
  EXPECT_EQ(0, device->OnGetStaticGamma());
  EXPECT_EQ(2, device->OnGetHDMI_RGBRange());
  EXPECT_EQ(5, device->OnGetThreeDDepth());
}

// While the switch is on, the stored word is the level plus 5: level 3 is 8 when on and 3 when
// off, and level 5 is 10 when on. Each setter therefore reads the word first, to keep the half it
// does not change.
TEST_F(MotionTest, SuperResolutionKeepsStatusAndLevelInOneWord) {
  Preset(1);
  device->OnSetSuperResolutionStatus(1);
  device->OnSetSuperResolutionLevel(3);
  EXPECT_EQ(8, Level());
  EXPECT_EQ(3, device->OnGetSuperResolutionLevel());
  EXPECT_EQ(1, device->OnGetSuperResolutionStatus());
  device->OnSetSuperResolutionStatus(0);
  EXPECT_EQ(3, Level());
  device->OnSetSuperResolutionLevel(5);
  EXPECT_EQ(5, Level()) << "the level keeps the switch off";
  device->OnSetSuperResolutionStatus(1);
  EXPECT_EQ(10, Level());

  // Preset 0 shows its level around 0.
  Preset(0);
  // The word 8 means on with level 3, which this preset shows as 0. Setting -2 selects level 1,
  // stored as 1 + 5 = 6.
  ASSERT_EQ(0, XPM_SetSuperResolutionLevel(XPM_WINDOW(0), 8));
  EXPECT_EQ(0, device->OnGetSuperResolutionLevel());
  device->OnSetSuperResolutionLevel(-2);
  EXPECT_EQ(6, Level());
  EXPECT_EQ(-2, device->OnGetSuperResolutionLevel());

  // If the read fails, neither setter may write, because a guessed other half would overwrite the
  // real one.
  XPMSIM_FailCall("XPM_GetSuperResolutionLevel", 4);
  XPMSIM_ClearCalls();
  device->OnSetSuperResolutionStatus(0);
  device->OnSetSuperResolutionLevel(1);
  EXPECT_TRUE(CallsOf("XPM_SetSuperResolutionLevel").empty()) << "the other half is unknown";
}

TEST_F(MotionTest, AutomaticBrightnessIsAPresetSwitchThatRunsTheSensorLoop) {
  // A known plain backlight is needed, since switching the sensor off at the end must restore this
  // 70.
  ASSERT_EQ(0, device->SetBacklight(70));
  Preset(1);
  device->OnSetAutoBrightnessSensor(1);
  EXPECT_TRUE(device->LumivoRunning);
  EXPECT_EQ(1, device->OnGetAutoBrightnessSensor());
  EXPECT_EQ((std::vector<std::string>{"XPM_SetExtOemProperty(94, 65537)"}), CallsOf("XPM_SetExtOemProperty"));

  // User preset 3 is middleware preset 1, user preset 2 middleware preset 0.
  device->OnSetVideoPreset(2);
  EXPECT_FALSE(device->LumivoRunning) << "off in the new preset";
  EXPECT_EQ(0, device->OnGetAutoBrightnessSensor());
  // The switch is remembered per preset, so coming back starts the sensor loop again without
  // setting it anew.
  device->OnSetVideoPreset(3);
  EXPECT_TRUE(device->LumivoRunning);

  XPMSIM_ClearCalls();
  device->OnSetAutoBrightnessSensor(0);
  EXPECT_FALSE(device->LumivoRunning);
  EXPECT_EQ((std::vector<std::string>{"XPM_SetBacklight(70)"}), CallsOf("XPM_SetBacklight"))
      << "the plain backlight comes back";
}

TEST_F(MotionTest, BacklightAroundZeroAndTheViewModeFlags) {
  // The menu value is centred on 50: -20 is stored as 50 - 20 = 30, and reading subtracts the 50
  // again.
  device->OnSetBacklightAuto(-20);
  EXPECT_EQ(30, Middleware(XPM_GetBacklight));
  EXPECT_EQ(-20, device->OnGetBacklightAuto());

  ASSERT_EQ(0, device->SetPreferViewMode(4));
  device->OnSetAutoAspect(1);
  device->OnSetStretch43(1);
  // The flags share a word with the mode: 4 plus 0x100 for automatic aspect plus 0x200 for stretch
  // gives 0x304. Each setter must change its own bit and leave the rest.
  EXPECT_EQ(0x304, device->GetPreferViewMode());
  device->OnSetAutoAspect(0);
  EXPECT_EQ(0x204, device->GetPreferViewMode()) << "the stretch flag and the mode stay";
  EXPECT_EQ(0, device->OnGetAutoAspect());
  EXPECT_EQ(1, device->OnGetStretch43());

  device->OnSetViewMode(3);
  EXPECT_EQ(3, device->OnGetPreferViewMode()) << "the view mode in force";
}

TEST_F(MotionTest, WithoutAutomaticAspectThePreferredViewModeIsTheOneShown) {
  device->OnSetViewMode(1);
  device->OnSetPreferViewMode(3);
  EXPECT_EQ(3, device->OnGetPreferViewMode()) << "the menus read back what they chose";
  device->OnSetAutoAspect(1);
  device->OnSetViewMode(4);
  // 0x102 is mode 2 with the automatic aspect flag set. The getter still returns 4, the view mode
  // in force, and not the preference just written.
  device->OnSetPreferViewMode(0x102);
  EXPECT_EQ(4, device->OnGetPreferViewMode()) << "with automatic aspect the signal decides";
}

TEST_F(MotionTest, BacklightCurveIsKeptPerPresetAndResets) {
  Preset(2);
  // The factory value is read and not written out, so the test does not depend on the curve's
  // numbers. It does rely on presets 2 and 3 starting with the same value at level 4.
  int32_t factory = device->GetBacklightAdjustment(4);
  device->SetBacklightAdjustment(4, 93);
  EXPECT_EQ(93, device->GetBacklightAdjustment(4));
  Preset(3);
  EXPECT_EQ(factory, device->GetBacklightAdjustment(4));
  Preset(2);
  // The reset acts on the current preset, so preset 2 has to be selected again first.
  device->ResetBacklightAdjustment();
  EXPECT_EQ(factory, device->GetBacklightAdjustment(4));
  EXPECT_EQ(0, device->GetBacklightAdjustment(11)) << "no such level";

  XPMSIM_SetLightSensor(700);
  EXPECT_EQ(700, device->GetLightSensor());
}

TEST_F(MotionTest, AudioVideoResetAndPresetAnnouncement) {
  // Both settings are moved off their defaults first, so the reset has something to undo.
  // Interpolation goes back to 1, not to 0.
  device->OnSetStaticGamma(5);
  device->OnSetMirvane(0);
  device->ResetAudioVideoSettings();
  EXPECT_EQ(0, device->OnGetStaticGamma());
  EXPECT_EQ(1, device->OnGetMirvane()) << "frame interpolation is on in a new set";

  XPMSIM_ClearCalls();
  // 200 does not fit a signed byte and arrives as 200 - 256 = -56.
  device->SetNewPicturePreset(200);
  EXPECT_EQ((std::vector<std::string>{"XPM_New_Picture_Preset(-56)"}), CallsOf("XPM_New_Picture_Preset"))
      << "passed as a signed byte";
}

}  // namespace
