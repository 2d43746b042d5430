// Sound settings of the product: the speakers or the audio system over
// HDMI-CEC, its volume and mute, Dolby dynamic range control, bass boost and
// voice enhancement, the digital output, the half mute and two stored choices.
#include "platform/xpm_cec.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture_product.h"
#include "units/Media/MediaWrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

constexpr int CecAudioVolume = 12, CecAudioMute = 13;
constexpr int HalfMuteProperty = 47;

XString AudioKey(const char* key) { return EwNewStringAnsi(key); }

// The shared equaliser preset for a bass boost and a voice enhancement; a
// voice value other than 0 or 1 counts as off, a bass boost beyond 2 writes 0.
int32_t EqualizerPresetFor(int32_t bass, int32_t voice) {
  int32_t voiceBit = voice == 1 ? 1 : 0;
  if (bass == 1 || bass == 2) return 2 * bass + voiceBit;
  if (bass == 0) return voiceBit;
  return 0;
}

int32_t BassOf(int32_t preset) {
  if (preset == 2 || preset == 3) return 1;
  if (preset == 4 || preset == 5) return 2;
  return 0;
}

int32_t VoiceOf(int32_t preset) { return preset == 0 || preset == 2 || preset == 4 ? 0 : 1; }

}  // namespace

int32_t Wrapper::OnGetSpeakerPreference() { return SpeakerPreference = CecData.GetHdmiCecAudioControl() ? 1 : 0; }

void Wrapper::OnSetSpeakerPreference(int32_t value) {
  SpeakerPreference = value;
  // The audio system takes the sound before the return channel is asked for.
  CecData.SetHdmiCecAudioControl(value);
  CecData.SetCecArcReq(value);
}

int32_t Wrapper::OnGetAmplifierVolume() {
  uint8_t volume = 0;
  if (XPM_HdmiCec_Get(CecAudioVolume, &volume) != 0) return 0;
  return volume;
}

void Wrapper::OnSetAmplifierVolume(int32_t value) {
  AmplifierVolume = value;
  int status = XPM_HdmiCec_Set(CecAudioVolume, static_cast<uint8_t>(value & 0xFF));
  if (status != 0)
    EwPrint("\n******** XPM_HdmiCec_Set XPM_CEC_CNTL_AUDIO_VOLUME failed with result code %d\n", status);
}

int32_t Wrapper::OnGetAmplifierMute() {
  uint8_t mute = 0;
  if (XPM_HdmiCec_Get(CecAudioMute, &mute) != 0) mute = 0;
  return AmplifierMute = mute != 0 ? 1 : 0;
}

void Wrapper::OnSetAmplifierMute(int32_t value) {
  AmplifierMute = value;
  XPM_HdmiCec_Set(CecAudioMute, value != 0 ? 1 : 0);
}

int32_t Wrapper::OnGetAmplifierControl() {
  if (Store()) AmplifierControl = Store()->GetInteger(AudioKey("AmplifierControl"));
  return AmplifierControl;
}

void Wrapper::OnSetAmplifierControl(int32_t value) {
  if (Store()) Store()->PutInteger(AudioKey("AmplifierControl"), value);
  AmplifierControl = value;
}

int32_t Wrapper::OnGetDynamicRangeControl() {
  int on = 0;
  if (XPM_GetDolbyDRC(&on) != 0) on = 0;
  return DynamicRangeControl = on != 0 ? 1 : 0;
}

void Wrapper::OnSetDynamicRangeControl(int32_t value) {
  DynamicRangeControl = value;
  int status = XPM_SetDolbyDRC(value != 0 ? 1 : 0);
  if (status != 0) EwPrint("\n******** XPM_SetDolbyDRC failed with result code %d\n", status);
}

int32_t Wrapper::OnGetDynamicBassBoost() { return DynamicBassBoost = BassOf(GetEqualizerPreset()); }

void Wrapper::OnSetDynamicBassBoost(int32_t value) {
  DynamicBassBoost = value;
  SetEqualizerPreset(EqualizerPresetFor(value, OnGetVoiceEnhancement()));
}

int32_t Wrapper::OnGetVoiceEnhancement() { return VoiceEnhancement = VoiceOf(GetEqualizerPreset()); }

void Wrapper::OnSetVoiceEnhancement(int32_t value) {
  VoiceEnhancement = value;
  SetEqualizerPreset(EqualizerPresetFor(OnGetDynamicBassBoost(), value));
}

int32_t Wrapper::OnGetDigitalAudioOutput() { return DigitalAudioOutput = GetSpdifFormat(); }

void Wrapper::OnSetDigitalAudioOutput(int32_t value) {
  DigitalAudioOutput = value;
  SetSpdifFormat(value);
}

int32_t Wrapper::GetHalfMute() {
  int value = 0;
  if (XPM_GetExtOemPathProperty(Window, HalfMuteProperty, &value) != 0) return 0;
  return value;
}

void Wrapper::SetHalfMute(int32_t value) { XPM_SetExtOemPathProperty(Window, HalfMuteProperty, value); }

int32_t Wrapper::OnGetAudioEffect() {
  if (Store()) AudioEffect = Store()->GetInteger(AudioKey("AudioEffect"));
  return AudioEffect;
}

void Wrapper::OnSetAudioEffect(int32_t value) {
  if (Store()) Store()->PutInteger(AudioKey("AudioEffect"), value);
  AudioEffect = value;
}

int32_t Wrapper::OnGetMax_Volume_Setup() {
  if (Store()) Max_Volume_Setup = Store()->GetInteger(AudioKey("MaxVolSetupDefault"));
  return Max_Volume_Setup;
}

void Wrapper::OnSetMax_Volume_Setup(int32_t value) {
  if (Store()) Store()->PutInteger(AudioKey("MaxVolSetupDefault"), value);
  Max_Volume_Setup = value;
  // The renderer holds a controller's volume at the cap from now on.
  Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->LimitDmcVolume(value);
}

}  // namespace SkinBin
