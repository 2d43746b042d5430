/*
 * Checks the wrapper's colour adjustments against what the simulated board stores: hue, saturation
 * and brightness packed into one word per colour, white balance records per preset and source, the
 * RGB filter and the test patterns. Setters go through the wrapper, and the helpers read the
 * stored words back past it, so an error shared by a setter and its getter still shows. Several
 * setters read a stored word, change their part and write the whole back. For that reason the
 * tests also arm read failures and expect no write at all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SkinBinFixture.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_sources.h"

namespace {

using namespace SkinBinTests;
using Device = SkinBin::Wrapper;

class ColourTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
    // The log is cleared before the wrapper is built, so calls made while building it stay in.
    // Tests that count without clearing again, such as the one for a red hue of -15, rely on
    // building it making none of the calls they count.
    XPMSIM_ClearCalls();
    device = NewWrapper(true);
  }
  void TearDown() override {
    // Failures are disarmed here as well as in the tests, so a test that ends early or leaves one
    // armed does not pass it on to the next.
    XPMSIM_FailCall("XPM_GetCM3DVantrel", 0);
    XPMSIM_FailCall("XPM_GetColorTemperature_RGB_Filter", 0);
    XPMSIM_FailCall("XPM_GetExtOemPropertyRecord", 0);
    XPMSIM_SetCallRecording(0);
    SkinBinTest::TearDown();
  }
  static int32_t Word(int colour) {
    int32_t word = 0;
    // EXPECT is used because ASSERT needs a function returning void.
    EXPECT_EQ(0, XPM_GetCM3DVantrel(colour, &word));
    return word;
  }
  // The six white-balance words the board keeps for a preset and source.
  static std::vector<int32_t> Balance(int preset, int source) {
    // The first two words are the key, preset and source; the six values follow in words 2 to 7.
    int32_t record[8] = {preset, source};
    EXPECT_EQ(0, XPM_GetExtOemPropertyRecord(54, record, 8));
    return std::vector<int32_t>(record + 2, record + 8);
  }
  static int MainSource() {
    int source = -1;
    XPM_GetCurrentSource(XPM_WINDOW(0), &source);
    return source;
  }
  Device* device = nullptr;
};

// One row per component: the colour's index, the bit position of its byte in that colour's word,
// and the wrapper's setter and getter as member pointers.
struct ComponentCase {
  int colour, shift;
  void (Device::*set)(int32_t);
  int32_t (Device::*get)();
};

// Within each word hue sits in bits 0 to 7, saturation in 8 to 15 and brightness in 16 to 23.
const ComponentCase Components[] = {
    {0, 0, &Device::OnSetRedHue, &Device::OnGetRedHue},
    {0, 8, &Device::OnSetRedSaturation, &Device::OnGetRedSaturation},
    {0, 16, &Device::OnSetRedBrightness, &Device::OnGetRedBrightness},
    {1, 0, &Device::OnSetGreenHue, &Device::OnGetGreenHue},
    {1, 8, &Device::OnSetGreenSaturation, &Device::OnGetGreenSaturation},
    {1, 16, &Device::OnSetGreenBrightness, &Device::OnGetGreenBrightness},
    {2, 0, &Device::OnSetBlueHue, &Device::OnGetBlueHue},
    {2, 8, &Device::OnSetBlueSaturation, &Device::OnGetBlueSaturation},
    {2, 16, &Device::OnSetBlueBrightness, &Device::OnGetBlueBrightness},
    {3, 0, &Device::OnSetYellowHue, &Device::OnGetYellowHue},
    {3, 8, &Device::OnSetYellowSaturation, &Device::OnGetYellowSaturation},
    {3, 16, &Device::OnSetYellowBrightness, &Device::OnGetYellowBrightness},
    {4, 0, &Device::OnSetMagentaHue, &Device::OnGetMagentaHue},
    {4, 8, &Device::OnSetMagentaSaturation, &Device::OnGetMagentaSaturation},
    {4, 16, &Device::OnSetMagentaBrightness, &Device::OnGetMagentaBrightness},
    {5, 0, &Device::OnSetCyanHue, &Device::OnGetCyanHue},
    {5, 8, &Device::OnSetCyanSaturation, &Device::OnGetCyanSaturation},
    {5, 16, &Device::OnSetCyanBrightness, &Device::OnGetCyanBrightness},
};

TEST_F(ColourTest, EachComponentLandsInItsOwnByteOfItsColour) {
  // The value grows by 7 per component, from -15 to 104 over the 18 rows. Each is different, none
  // is 0 and none reaches the limits of a byte.
  int32_t value = -15;
  for (const ComponentCase& c : Components) {
    std::vector<int32_t> before;
    // All six words are saved first, so a write that spills into another colour is caught as well
    // as one that spills into a neighbouring byte.
    for (int colour = 0; colour < 6; ++colour) before.push_back(Word(colour));
    std::invoke(c.set, device, value);
    for (int colour = 0; colour < 6; ++colour) {
      // Unsigned arithmetic keeps the masking and shifting well defined. Only the byte at the
      // shift is replaced; the rest of the word, its top byte included, must survive.
      uint32_t expected = static_cast<uint32_t>(before[colour]);
      if (colour == c.colour)
        expected = (expected & ~(0xFFu << c.shift)) | (static_cast<uint32_t>(value + 128) << c.shift);
      EXPECT_EQ(expected, static_cast<uint32_t>(Word(colour))) << "colour " << colour << " after " << c.colour << "/"
                                                             << c.shift;
    }
    EXPECT_EQ(value, std::invoke(c.get, device));
    value += 7;
  }
}

TEST_F(ColourTest, RedHueOfMinusFifteenInAFactoryWord) {
  ASSERT_EQ(0x808080, Word(0));
  device->OnSetRedHue(-15);
  // A component is stored with 128 added: -15 becomes 113, or 0x71, in the lowest byte. The
  // untouched bytes hold 0x80, which reads as 0.
  EXPECT_EQ(0x808071, Word(0));
  EXPECT_EQ(-15, device->OnGetRedHue());
  EXPECT_EQ(0, device->OnGetRedSaturation());
  EXPECT_EQ(0, device->OnGetRedBrightness());
  EXPECT_EQ((std::vector<std::string>{"XPM_SetCM3DVantrel(0, 0x808071)"}), CallsOf("XPM_SetCM3DVantrel"));
}

TEST_F(ColourTest, WordsAreKeptPerInputAndPreset) {
  device->OnSetCyanSaturation(9);
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 4));
  EXPECT_EQ(0, device->OnGetCyanSaturation()) << "another preset has its own words";
  device->OnSetCyanSaturation(-3);
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  EXPECT_EQ(0, device->OnGetCyanSaturation()) << "another input too";
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
  // Input 0 comes back with preset 4 still chosen, so the value is -3; the 9 belongs to preset 0
  // and returns only once that preset is set again.
  EXPECT_EQ(-3, device->OnGetCyanSaturation());
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 0));
  EXPECT_EQ(9, device->OnGetCyanSaturation());

  // The reset brings back the current preset's factory words only.
  device->OnSetRedBrightness(5);
  // Red brightness and cyan saturation lie in different words, so the two checks below show that
  // the reset reaches beyond a single colour.
  device->ResetVantrel();
  EXPECT_EQ(0, device->OnGetRedBrightness());
  EXPECT_EQ(0, device->OnGetCyanSaturation());
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 4));
  EXPECT_EQ(-3, device->OnGetCyanSaturation());
}

TEST_F(ColourTest, AFailedReadKeepsTheLastValueAndWritesNothing) {
  // These two writes give the wrapper the last values it must fall back on once reads fail.
  device->OnSetGreenHue(-15);
  device->OnSetGreenBrightness(12);
  XPMSIM_FailCall("XPM_GetCM3DVantrel", 7);
  XPMSIM_ClearCalls();
  EXPECT_EQ(-15, device->OnGetGreenHue()) << "not the -128 of an empty word";
  EXPECT_EQ(12, device->OnGetGreenBrightness());
  // Setting one component needs the stored word for the other two bytes, so without a successful
  // read nothing may be written.
  device->OnSetGreenSaturation(4);
  EXPECT_TRUE(CallsOf("XPM_SetCM3DVantrel").empty()) << "the other components would be lost";
  EXPECT_EQ(0, device->GetVantrelValue(1)) << "the raw read reports nothing";
  XPMSIM_FailCall("XPM_GetCM3DVantrel", 0);
  EXPECT_EQ(-15, device->OnGetGreenHue());
  EXPECT_EQ(12, device->OnGetGreenBrightness());
  // The refused 4 is not held back for later: with reads working again the board's own value, 0,
  // is returned.
  EXPECT_EQ(0, device->OnGetGreenSaturation());
}

TEST_F(ColourTest, ComponentsOutsideAByteAreHeldAtItsEnds) {
  device->OnSetMagentaHue(300);
  device->OnSetMagentaBrightness(-300);
  // 300 + 128 is 428 and is held at 0xFF; -300 + 128 is -172 and is held at 0. The saturation byte
  // between them stays 0x80. The mask limits the check to the three component bytes.
  EXPECT_EQ(0x0080FF, Word(4) & 0xFFFFFF);
  EXPECT_EQ(127, device->OnGetMagentaHue());
  EXPECT_EQ(-128, device->OnGetMagentaBrightness());
  EXPECT_EQ(0, device->OnGetMagentaSaturation());
}

// One row per white balance value: its place among the six, the setter and getter, and the wrapper
// field that must mirror it.
struct BalanceCase {
  int index;
  void (Device::*set)(int32_t);
  int32_t (Device::*get)();
  int32_t Device::*field;
};

const BalanceCase Balances[] = {
    {0, &Device::OnSetRed_Gain, &Device::OnGetRed_Gain, &Device::Red_Gain},
    {1, &Device::OnSetGreen_Gain, &Device::OnGetGreen_Gain, &Device::Green_Gain},
    {2, &Device::OnSetBlue_Gain, &Device::OnGetBlue_Gain, &Device::Blue_Gain},
    {3, &Device::OnSetRed_Offset, &Device::OnGetRed_Offset, &Device::Red_Offset},
    {4, &Device::OnSetGreen_Offset, &Device::OnGetGreen_Offset, &Device::Green_Offset},
    {5, &Device::OnSetBlue_Offset, &Device::OnGetBlue_Offset, &Device::Blue_Offset},
};

TEST_F(ColourTest, WhiteBalanceRoundTripsThroughTheRecordOfPresetAndSource) {
  int preset = 0, source = MainSource();
  XPM_GetVideoPreset(XPM_WINDOW(0), &preset);
  // The expected values build up over the loop, so each step also checks that the values written
  // before are still there.
  std::vector<int32_t> expected(6, 0);
  for (const BalanceCase& c : Balances) {
    XPMSIM_ClearCalls();
    // Gives -7, -4, -1, 2, 5 and 8: all different and none 0, so a value in the wrong word cannot
    // pass unnoticed.
    int32_t value = 3 * c.index - 7;
    std::invoke(c.set, device, value);
    expected[c.index] = value;
    EXPECT_EQ(expected, Balance(preset, source)) << c.index;
    EXPECT_EQ(value, std::invoke(c.get, device));
    EXPECT_EQ(value, device->*c.field);
    EXPECT_EQ(1u, CallsOf("XPM_SetColorTemperature").size()) << "the colour temperature is applied again";
  }
  EXPECT_EQ(Balance(preset, source)[5], device->OnGetBlue_Offset()) << "word 7 of the record";

  // Another preset and another input keep theirs.
  EXPECT_EQ(std::vector<int32_t>(6, 0), Balance(preset == 1 ? 2 : 1, source));
  EXPECT_EQ(std::vector<int32_t>(6, 0), Balance(preset, 15));
  // The copy takes the current preset's values to input 15, and the check on another preset shows
  // that it takes nothing else.
  device->WB_Copy2AllInputs();
  EXPECT_EQ(expected, Balance(preset, 15));
  // The conditional picks a preset that differs from the current one, whichever that is.
  EXPECT_EQ(std::vector<int32_t>(6, 0), Balance(preset == 1 ? 2 : 1, 15));
  device->WB_Reset();
  EXPECT_EQ(std::vector<int32_t>(6, 0), Balance(preset, source));
  EXPECT_EQ(expected, Balance(preset, 15)) << "the reset touches the current input only";
}

TEST_F(ColourTest, WhiteBalanceWritesAreRefusedUnderTheOsdLockOrWithoutTheRecord) {
  device->OnSetGreen_Gain(4);
  device->SetOSDLock(true);
  XPMSIM_ClearCalls();
  device->OnSetGreen_Gain(9);
  EXPECT_TRUE(CallsOf("XPM_SetExtOemPropertyRecord").empty());
  // The lock stops writes, not reads: the value stored before it is still returned.
  EXPECT_EQ(4, device->OnGetGreen_Gain());
  device->SetOSDLock(false);

  device->OnSetBlue_Offset(-2);
  XPMSIM_FailCall("XPM_GetExtOemPropertyRecord", 3);
  XPMSIM_ClearCalls();
  // The six values share one record, so a single change needs the old record first; when that
  // cannot be read the write is dropped.
  device->OnSetRed_Offset(6);
  EXPECT_TRUE(CallsOf("XPM_SetExtOemPropertyRecord").empty()) << "the other five values would be zeroed";
  XPMSIM_FailCall("XPM_GetExtOemPropertyRecord", 0);
  EXPECT_EQ(4, device->OnGetGreen_Gain());
  EXPECT_EQ(-2, device->OnGetBlue_Offset());
  EXPECT_EQ(0, device->OnGetRed_Offset());
}

// Each channel owns two nibbles 12 bits apart: blue at bits 0 and 12, green at 4 and 16, red at 8
// and 20. Red and blue on together therefore give 0x100100 | 0x001001 = 0x101101.
TEST_F(ColourTest, FilterChannelsUseBothOfTheirNibbles) {
  device->SetRGBFilter(0);
  device->OnSetRGBFilterBlue(1);
  EXPECT_EQ(0x001001, device->GetRGBFilter());
  device->OnSetRGBFilterGreen(0);
  EXPECT_EQ(0x001001, device->GetRGBFilter());
  device->OnSetRGBFilterRed(1);
  EXPECT_EQ(0x101101, device->GetRGBFilter());
  EXPECT_EQ(1, device->OnGetRGBFilterRed());
  EXPECT_EQ(0, device->OnGetRGBFilterGreen());
  EXPECT_EQ(1, device->OnGetRGBFilterBlue());
  // Either nibble alone reads as on; switching off clears both.
  device->SetRGBFilter(0x050000 | 0x000020);
  // The word set above has 5 in green's upper nibble and 2 in its lower one, so any value other
  // than 0 counts as on.
  EXPECT_EQ(1, device->OnGetRGBFilterGreen());
  device->OnSetRGBFilterGreen(0);
  EXPECT_EQ(0, device->GetRGBFilter());
  EXPECT_EQ(0, device->OnGetRGBFilterGreen());

  device->SetRGBFilter(0x111111);
  // This successful read stores the 1 that the failed read below has to return.
  EXPECT_EQ(1, device->OnGetRGBFilterRed());
  XPMSIM_FailCall("XPM_GetColorTemperature_RGB_Filter", 2);
  XPMSIM_ClearCalls();
  EXPECT_EQ(1, device->OnGetRGBFilterRed()) << "a failed read keeps the last value";
  device->OnSetRGBFilterBlue(0);
  EXPECT_TRUE(CallsOf("XPM_SetColorTemperature_RGB_Filter").empty());
}

TEST_F(ColourTest, PatternsReturnToTheViewersSource) {
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 17));
  EXPECT_EQ(0, device->OnGetTestPattern());
  device->OnSetTestPattern(1);
  EXPECT_EQ(27, MainSource());
  // The on/off property and the raw pattern number differ: on is 9 for the test pattern and 13 for
  // the window display, and each property reads 0 while the other's pattern shows.
  EXPECT_EQ(9, device->GetTestPattern());
  EXPECT_EQ(1, device->OnGetTestPattern());
  EXPECT_EQ(0, device->OnGetWB_WindowDisplay());
  EXPECT_EQ(1u, CallsOf("XPM_SetVideoPreset").size()) << "the preset is applied again";

  XPMSIM_ClearCalls();
  device->OnSetTestPattern(1);
  EXPECT_TRUE(CallsOf("XPM_SetExtOemPathProperty").empty()) << "already on";

  // Going straight from one pattern to the other must not save source 27 as the one to return to;
  // the check for 17 at the end depends on that.
  device->OnSetWB_WindowDisplay(1);
  EXPECT_EQ(13, device->GetTestPattern());
  EXPECT_EQ(1, device->OnGetWB_WindowDisplay());
  EXPECT_EQ(0, device->OnGetTestPattern());
  // Pattern 18, set directly, also reads as the window display being on.
  device->SetTestPattern(18);
  EXPECT_EQ(1, device->OnGetWB_WindowDisplay());

  device->OnSetWB_WindowDisplay(0);
  EXPECT_EQ(17, MainSource()) << "the source from before the first pattern";
  EXPECT_EQ(0, device->OnGetWB_WindowDisplay());
  EXPECT_EQ(0, device->OnGetTestPattern());
}

}  // namespace
