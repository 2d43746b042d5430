/*
 * Checks the wrapper's sound settings on their way to the middleware and back: the shared
 * equalizer preset, the HDMI-CEC audio system, range control, digital output, half mute and the
 * choices kept in the persistent store. Several setters narrow their value, so tests compare what
 * the middleware received with what the getter and sometimes the field report. The simulated
 * settings are reset before each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SkinBinFixture.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_cec.h"
#include "platform/xpm_oem.h"

namespace {

using namespace SkinBinTests;
using Device = SkinBin::Wrapper;

class SoundSettingsTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
    device = NewWrapper(true);
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    SkinBinTest::TearDown();
  }
  static int Equalizer() {
    int preset = -1;
    EXPECT_EQ(0, XPM_GetEqualizerPreset(&preset));
    return preset;
  }
  Device* device = nullptr;
};

TEST_F(SoundSettingsTest, BassBoostAndVoiceEnhancementShareTheEqualizerPreset) {
  struct Case {
    int32_t before;  // preset in force
    bool bass;       // which setting changes
    // Presets 0 to 5 are twice the bass level plus the voice setting: preset 1 with bass 2 becomes
    // 2 * 2 + 1 = 5. Changing one setting keeps the other, but a bass level outside 0 to 2 gives
    // preset 0 and so drops voice as well: 5 with bass -1 ends at 0. A voice value of 2 counts as
    // off, so 3 becomes 2.
    int32_t value, after;
  } cases[] = {
      {0, true, 2, 4},  {1, true, 2, 5},  {5, false, 0, 4}, {4, false, 1, 5}, {0, false, 1, 1},
      {1, true, 3, 0},  {3, true, 0, 1},  {2, true, 1, 2},  {3, false, 2, 2}, {0, true, 1, 2},
      {7, true, 1, 3},  {7, false, 0, 0}, {6, true, 2, 5},  {2, false, 0, 2}, {5, true, -1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, XPM_SetEqualizerPreset(c.before));
    if (c.bass) device->OnSetDynamicBassBoost(c.value);
    else device->OnSetVoiceEnhancement(c.value);
    EXPECT_EQ(c.after, Equalizer()) << "from " << c.before << (c.bass ? " bass " : " voice ") << c.value;
  }
  // Presets 6 and 7 lie outside the pairing and read as bass 0 with voice on, which is why bass 1
  // set from 7 leads to preset 3.
  const int32_t bass[] = {0, 0, 1, 1, 2, 2, 0, 0}, voice[] = {0, 1, 0, 1, 0, 1, 1, 1};
  for (int32_t preset = 0; preset < 8; ++preset) {
    ASSERT_EQ(0, XPM_SetEqualizerPreset(preset));
    EXPECT_EQ(bass[preset], device->OnGetDynamicBassBoost()) << preset;
    EXPECT_EQ(voice[preset], device->OnGetVoiceEnhancement()) << preset;
  }
}

TEST_F(SoundSettingsTest, AudioSystemOverHdmiCec) {
  device->OnSetSpeakerPreference(1);
  std::vector<std::string> sets = CallsOf("XPM_HdmiCec_Set");
  EXPECT_EQ((std::vector<std::string>{"XPM_HdmiCec_Set(9, 1)", "XPM_HdmiCec_Set(16, 1)"}), sets)
      << "audio control before the return channel";
  EXPECT_EQ(1, device->OnGetSpeakerPreference());

  XPMSIM_ClearCalls();
  // The value travels as one byte: 300 - 256 = 44. The getter reports the 44 from the middleware,
  // while the field keeps 300 even after that read.
  device->OnSetAmplifierVolume(300);
  EXPECT_EQ((std::vector<std::string>{"XPM_HdmiCec_Set(12, 44)"}), CallsOf("XPM_HdmiCec_Set"));
  EXPECT_EQ(44, device->OnGetAmplifierVolume());
  EXPECT_EQ(300, device->AmplifierVolume);

  // A nonzero mute is sent as 1. The item is read back directly, so the check does not depend on
  // the getter.
  device->OnSetAmplifierMute(5);
  uint8_t mute = 0;
  ASSERT_EQ(0, XPM_HdmiCec_Get(13, &mute));
  EXPECT_EQ(1, mute);
  EXPECT_EQ(1, device->OnGetAmplifierMute());
  device->OnSetAmplifierMute(0);
  EXPECT_EQ(0, device->OnGetAmplifierMute());
}

TEST_F(SoundSettingsTest, RangeControlOutputAndHalfMute) {
  // Range control is also cut down to on or off: 3 is sent as 1.
  device->OnSetDynamicRangeControl(3);
  EXPECT_EQ((std::vector<std::string>{"XPM_SetDolbyDRC(1)"}), CallsOf("XPM_SetDolbyDRC"));
  EXPECT_EQ(1, device->OnGetDynamicRangeControl());
  device->OnSetDynamicRangeControl(0);
  EXPECT_EQ(0, device->OnGetDynamicRangeControl());

  device->OnSetDigitalAudioOutput(1);
  EXPECT_EQ(1, device->OnGetDigitalAudioOutput());
  EXPECT_EQ(1, device->GetSpdifFormat());

  device->SetHalfMute(1);
  EXPECT_EQ(1, XPMSIM_GetOemPathProperty(0, 47));
  EXPECT_EQ(1, device->GetHalfMute());
}

TEST_F(SoundSettingsTest, StoredChoicesWithAndWithoutAStore) {
  struct Case {
    const char* key;
    void (Device::*set)(int32_t);
    int32_t (Device::*get)();
  } cases[] = {
      {"AmplifierControl", &Device::OnSetAmplifierControl, &Device::OnGetAmplifierControl},
      {"AudioEffect", &Device::OnSetAudioEffect, &Device::OnGetAudioEffect},
      {"MaxVolSetupDefault", &Device::OnSetMax_Volume_Setup, &Device::OnGetMax_Volume_Setup},
  };
  Device* storeless = NewWrapper(false);
  for (const Case& c : cases) {
    std::invoke(c.set, device, 17);
    EXPECT_EQ(17, device->PersistentData->GetInteger(S(c.key))) << c.key;
    // Changes the store behind the wrapper. The getter must answer 23, not the 17 set before, so
    // with a store the stored value wins over the field.
    device->PersistentData->PutInteger(S(c.key), 23);
    EXPECT_EQ(23, std::invoke(c.get, device)) << c.key;
    std::invoke(c.set, storeless, 9);
    EXPECT_EQ(9, std::invoke(c.get, storeless)) << c.key << " is kept in the field";
  }
}

}  // namespace
