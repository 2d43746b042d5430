// Mute, tone, speakers and outputs, analog audio modes, digital audio
// services and languages, sound processing and the audio reset.
#include <cstdio>
#include <cstring>

#include "platform/xpm_audio.h"
#include "platform/xpm_sources.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

void* AudioWindow(int32_t window) { return XPM_WINDOW(window); }

// Runs one middleware getter and returns its value only when the status is 0. On failure the
// fallback is returned even if the getter has already written to the variable, so callers choose
// the fallback as their answer for an unreadable setting.
template <class Call>
int32_t ReadAudio(int32_t fallback, Call call) {
  int value = fallback;
  return call(&value) == 0 ? value : fallback;
}

// User-interface language numbers: 0 English, 1 Spanish, 2 French.
const char* LanguageCode(int32_t language) { return language == 1 ? "spa" : language == 2 ? "fre" : "eng"; }

// Prints failures and lets the caller go on. A status of 0 prints nothing.
void ReportAudioFailure(const char* function, int status) {
  if (status != 0) std::printf("%s returned error: %d\n", function, status);
}

}  // namespace

// The property takes the requested value before the device is asked, and the status is dropped.
// The other OnSet methods here follow the same pattern, so a property holds the last request,
// which need not be what the device accepted.
void Wrapper::OnSetMute(int32_t on) {
  Mute = on;
  SetAudioMute(on != 0);
}

// Reads the device and leaves the Mute property as it is, unlike OnGetBalance and its neighbours,
// which store what they read.
int32_t Wrapper::OnGetMute() { return GetAudioMute() ? 1 : 0; }

int32_t Wrapper::SetAudioMute(bool on) {
  // While the OSD lock is on, the call ends with Refused before anything is traced or sent. The
  // setters for balance, bass, treble, speaker, external output and analog modes begin with the
  // same test.
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Audio mute", on ? 1 : 0);
  return XPM_SetMute(8, on ? 1 : 0);
}

bool Wrapper::GetAudioMute() { return ReadAudio(0, [](int* v) { return XPM_GetMute(v); }) != 0; }

int32_t Wrapper::GetBalance() { return ReadAudio(0, [](int* v) { return XPM_GetBalance(v); }); }
int32_t Wrapper::SetBalance(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Balance", value);
  return XPM_SetBalance(value);
}
// Reading also refreshes the property. A failed read stores 0.
int32_t Wrapper::OnGetBalance() { return Balance = GetBalance(); }
void Wrapper::OnSetBalance(int32_t value) {
  Balance = value;
  SetBalance(value);
}

int32_t Wrapper::GetBass() { return ReadAudio(0, [](int* v) { return XPM_GetBass(v); }); }
int32_t Wrapper::SetBass(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Bass", value);
  return XPM_SetBass(value);
}
int32_t Wrapper::OnGetBass() { return Bass = GetBass(); }
void Wrapper::OnSetBass(int32_t value) {
  Bass = value;
  SetBass(value);
}

int32_t Wrapper::GetTreble() { return ReadAudio(0, [](int* v) { return XPM_GetTreble(v); }); }
int32_t Wrapper::SetTreble(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Treble", value);
  return XPM_SetTreble(value);
}
int32_t Wrapper::OnGetTreble() { return Treble = GetTreble(); }
void Wrapper::OnSetTreble(int32_t value) {
  Treble = value;
  SetTreble(value);
}

// An unreadable speaker setting counts as on, hence the fallback of 1.
bool Wrapper::GetSpeaker() { return ReadAudio(1, [](int* v) { return XPM_GetSpeaker(v); }) != 0; }
int32_t Wrapper::SetSpeaker(bool on) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Speaker", on ? 1 : 0);
  return XPM_SetSpeaker(on ? 1 : 0);
}

// Outputs.

int32_t Wrapper::GetSpdifFormat() { return ReadAudio(0, [](int* v) { return XPM_GetSpdifFormat(v); }); }
// Has no OSD-lock test, so the format also changes while the lock is on.
int32_t Wrapper::SetSpdifFormat(int32_t format) {
  TraceLine::Value("Set Spdif Format", format);
  return XPM_SetSpdifFormat(format);
}
void Wrapper::OnSetSpdifFormat(int32_t format) {
  SpdifFormat = format;
  SetSpdifFormat(format);
}

int32_t Wrapper::OnGetHDMIAudioOutput() {
  return HDMIAudioOutput = ReadAudio(0, [](int* v) { return XPM_Get_Output_Audio_Format(v); });
}
// Goes straight to the middleware, with neither a lock test nor a trace line.
void Wrapper::OnSetHDMIAudioOutput(int32_t format) {
  HDMIAudioOutput = format;
  XPM_Set_Output_Audio_Format(format, 0);
}

bool Wrapper::GetExtOutputMute() { return ReadAudio(0, [](int* v) { return XPM_GetMuteExtOutput(v); }) != 0; }
int32_t Wrapper::SetExtOutputMute(bool on) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set ExtOutput Mute", on ? 1 : 0);
  return XPM_SetMuteExtOutput(on ? 1 : 0);
}
// Stored as 0 or 1, whatever nonzero number the middleware reports.
int32_t Wrapper::OnGetMutePreference() { return MutePreference = GetExtOutputMute() ? 1 : 0; }
void Wrapper::OnSetMutePreference(int32_t value) {
  MutePreference = value;
  SetExtOutputMute(value != 0);
}

// Analog audio modes; with picture-in-picture on, the sub window follows.

int32_t Wrapper::SetPreferAudioDecodeMode(int32_t mode) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Prefer Audio Decode Mode", mode);
  int32_t status = XPM_SetPreferredAudioDecodeMode(mode);
  // The preferred-mode call takes no window, so the sub window, number 1, is set separately
  // through the plain decode-mode call. Its status is dropped, and callers see only the result of
  // the first call.
  if (GetPIPState() != 0) XPM_SetAudioDecodeMode(AudioWindow(1), mode);
  return status;
}
int32_t Wrapper::GetPreferAudioDecodeMode() {
  // Falls back to mode 1, the mode that ResetAudio sets.
  return ReadAudio(1, [](int* v) { return XPM_GetPreferredAudioDecodeMode(v); });
}
void Wrapper::OnSetMTS(int32_t mode) {
  MTS = mode;
  SetPreferAudioDecodeMode(mode);
}

int32_t Wrapper::SetAudioDecodeMode(int32_t mode) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Audio Decode Mode", mode);
  // Applies to the window selected by Window, and with picture-in-picture on also to window 1. The
  // returned status is that of the selected window.
  int32_t status = XPM_SetAudioDecodeMode(AudioWindow(Window), mode);
  if (GetPIPState() != 0) XPM_SetAudioDecodeMode(AudioWindow(1), mode);
  return status;
}
int32_t Wrapper::GetAudioDecodeMode() {
  return ReadAudio(1, [this](int* v) { return XPM_GetAudioDecodeMode(AudioWindow(Window), v); });
}

bool Wrapper::IsStereo_Present() {
  int stereo = 0, second = 0;
  // The query fills both answers at once; this method uses the first and IsSAP_Present the second.
  // Both ask about window 0, whatever Window is set to, and a failed query counts as not present.
  return XPM_GetAudioReceptionInfo(AudioWindow(0), &stereo, &second) == 0 && stereo != 0;
}

bool Wrapper::IsSAP_Present() {
  int stereo = 0, second = 0;
  return XPM_GetAudioReceptionInfo(AudioWindow(0), &stereo, &second) == 0 && second != 0;
}

// Digital audio services.

int32_t Wrapper::HasAlternateAudio() {
  // Returns the number of services and not a yes or no. A failed query gives 0.
  int32_t count = ReadAudio(0, [this](int* v) { return XPM_GetNumAudioServices(AudioWindow(Window), v); });
  TraceLine::Value("Alternate Audio num", count);
  return count;
}

int32_t Wrapper::GetCurrentAudioIndex() {
  // A failed query gives 0, which a caller cannot tell from index 0.
  return ReadAudio(0, [this](int* v) { return XPM_GetCurrentAudioService(AudioWindow(Window), v); });
}

int32_t Wrapper::SetAudioService(int32_t index) {
  TraceLine::Value("Set Audio Service", index);
  return XPM_SetAudioService(AudioWindow(Window), index);
}

XString Wrapper::GetAudioServiceLang(int32_t index) {
  XPM_AudioServiceInfo info{};
  XString language = nullptr;
  // A language is accepted only if it is exactly three characters long: "eng" is returned, while
  // "en" or an empty field leaves the result null. The strnlen limit keeps the test inside the
  // field. Callers must be ready for null.
  if (XPM_GetAudioServiceInfo(AudioWindow(Window), index, &info) == 0 &&
      strnlen(info.language, sizeof info.language) == 3)
    language = EwNewStringAnsi(info.language);
  EwTrace("%s%i%s%s", EwNewStringAnsi("Audio Service Lang"), index, EwNewStringAnsi(" "), language);
  return language;
}

int32_t Wrapper::SetPreferAudioLanguage(int32_t language) {
  TraceLine::Value("Set Prefer audio language", language);
  // Numbers other than 1 and 2 are sent as "eng".
  return XPM_SetPreferredAudioLanguage(LanguageCode(language));
}

int32_t Wrapper::GetPreferAudioLanguage() {
  char code[XPM_LANGUAGE_SIZE] = {};
  // A failed read counts as English, and so does a code that is neither "spa" nor "fre".
  if (XPM_GetPreferredAudioLanguage(code) != 0) return 0;
  // Ends the text inside the buffer whatever the middleware wrote, because strcmp below relies on
  // a terminator.
  code[XPM_LANGUAGE_SIZE - 1] = 0;
  if (std::strcmp(code, "spa") == 0) return 1;
  if (std::strcmp(code, "fre") == 0) return 2;
  return 0;
}

void Wrapper::OnSetDigitalPreference(int32_t language) {
  DigitalPreference = language;
  SetPreferAudioLanguage(language);
}

// Sound processing: getters store the property.

int32_t Wrapper::OnGetSRSTruSurround() {
  // The comparison is done before the assignment, so the property receives 0 or 1: a device value
  // of 3 is stored as 1.
  return SRSTruSurround = ReadAudio(0, [](int* v) { return XPM_GetTruSurround(v); }) != 0;
}
void Wrapper::OnSetSRSTruSurround(int32_t value) {
  // The property keeps the raw number while the device gets on or off: for 5, the property is 5
  // and the device is switched on.
  SRSTruSurround = value;
  XPM_SetTruSurround(value != 0);
}
int32_t Wrapper::OnGetSRSTruVolume() { return SRSTruVolume = ReadAudio(0, [](int* v) { return XPM_GetTruVolume(v); }) != 0; }
void Wrapper::OnSetSRSTruVolume(int32_t value) {
  SRSTruVolume = value;
  XPM_SetTruVolume(value != 0);
}
int32_t Wrapper::OnGetSSTruSurround() {
  return SSTruSurround = ReadAudio(0, [](int* v) { return XPM_GetStudioSoundTruSurround(v); }) != 0;
}
void Wrapper::OnSetSSTruSurround(int32_t value) {
  SSTruSurround = value;
  XPM_SetStudioSoundTruSurround(value != 0);
}
int32_t Wrapper::OnGetSSTruVolume() {
  return SSTruVolume = ReadAudio(0, [](int* v) { return XPM_GetStudioSoundTruVolume(v); }) != 0;
}
void Wrapper::OnSetSSTruVolume(int32_t value) {
  SSTruVolume = value;
  XPM_SetStudioSoundTruVolume(value != 0);
}
int32_t Wrapper::OnGetAudysseyEQ() { return AudysseyEQ = ReadAudio(0, [](int* v) { return XPM_GetAEQ(v); }) != 0; }
void Wrapper::OnSetAudysseyEQ(int32_t value) {
  AudysseyEQ = value;
  XPM_SetAEQ(value != 0);
}
int32_t Wrapper::OnGetDynamicVolume() {
  // Stored unchanged and not reduced to 0 or 1, so different nonzero settings stay distinct.
  return DynamicVolume = ReadAudio(0, [](int* v) { return XPM_GetAudDynamicVolume(v); });
}
void Wrapper::OnSetDynamicVolume(int32_t value) {
  DynamicVolume = value;
  XPM_SetAudDynamicVolume(value);
}
bool Wrapper::GetVolumeLevelling() { return ReadAudio(0, [](int* v) { return XPM_GetVolumeLevelling(v); }) != 0; }
int32_t Wrapper::SetVolumeLevelling(bool on) {
  TraceLine::Value("SetVolumeLevelling", on ? 1 : 0);
  return XPM_SetVolumeLevelling(on ? 1 : 0);
}
// Passes through the bool getter, so the property becomes 0 or 1, with 0 for a failed read.
int32_t Wrapper::OnGetAutoVolumeLevel() { return AutoVolumeLevel = GetVolumeLevelling() ? 1 : 0; }
void Wrapper::OnSetAutoVolumeLevel(int32_t value) {
  AutoVolumeLevel = value;
  SetVolumeLevelling(value != 0);
}
int32_t Wrapper::GetEqualizerPreset() { return ReadAudio(0, [](int* v) { return XPM_GetEqualizerPreset(v); }); }
int32_t Wrapper::SetEqualizerPreset(int32_t preset) {
  TraceLine::Value("Set EqualizerPreset", preset);
  return XPM_SetEqualizerPreset(preset);
}
void Wrapper::OnSetEqualizerPreset(int32_t preset) {
  EqualizerPreset = preset;
  SetEqualizerPreset(preset);
}
// The delay is passed through unchanged in both directions, with no range check here.
int32_t Wrapper::OnGetLipSync() { return LipSync = ReadAudio(0, [](int* v) { return XPM_GetAdditionalAudioDelay(v); }); }
void Wrapper::OnSetLipSync(int32_t value) {
  LipSync = value;
  XPM_SetAdditionalAudioDelay(value);
}

void Wrapper::ResetAudio() {
  TraceLine::Text("The audio settings are reset");
  // The reset calls the middleware directly, so the OSD lock does not stop it and the stored
  // properties keep their old values until they are read or set again. Each step runs even if the
  // one before it failed.
  ReportAudioFailure("XPM_SetPreferredAudioDecodeMode", XPM_SetPreferredAudioDecodeMode(1));
  ReportAudioFailure("XPM_SetPreferredAudioLanguage", XPM_SetPreferredAudioLanguage("eng"));
  ReportAudioFailure("XPM_ResetAudioDefaults", XPM_ResetAudioDefaults());
  // Unreadable counts as muted, so the reset always leaves sound on.
  int muted = 1;
  ReportAudioFailure("XPM_GetMute", XPM_GetMute(&muted));
  if (muted) ReportAudioFailure("XPM_SetMute", XPM_SetMute(8, 0));
}

}  // namespace Wrapper
