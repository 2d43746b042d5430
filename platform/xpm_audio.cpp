#include "platform/xpm_audio.h"

#include <cstdio>
#include <cstddef>
#include <cstring>

#include "platform/tracks_internal.h"
#include "platform/xpm_settings_state.h"

using namespace settings;

namespace {

int WindowSoundCall(lineup::Call& call, int w) {
  if (call.Injected()) return call.Injected();
  return ValidWindow(w) ? 0 : XPM_ERR_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

int XPM_SetMute(int outputs, int muted) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetMute", "%d, %d", outputs, muted);
  if (call.Injected()) return call.Done(call.Injected());
  if (outputs != 8) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().muted = muted != 0;
  return call.Done(0);
}
int XPM_GetMute(int* muted) { return GetField("XPM_GetMute", muted, &Model::muted); }

int XPM_ResetAudioDefaults(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_ResetAudioDefaults");
  if (call.Injected()) return call.Done(call.Injected());
  Model& m = State();
  const Model factory;
  m.balance = factory.balance;
  m.bass = factory.bass;
  m.treble = factory.treble;
  m.speaker = factory.speaker;
  m.spdif = factory.spdif;
  m.ext_output_muted = factory.ext_output_muted;
  m.tru_surround = factory.tru_surround;
  m.tru_volume = factory.tru_volume;
  m.ss_tru_surround = factory.ss_tru_surround;
  m.ss_tru_volume = factory.ss_tru_volume;
  m.aeq = factory.aeq;
  m.dynamic_volume = factory.dynamic_volume;
  m.volume_levelling = factory.volume_levelling;
  m.equalizer = factory.equalizer;
  m.audio_delay = factory.audio_delay;
  return call.Done(0);
}

int XPM_GetBalance(int* v) { return GetField("XPM_GetBalance", v, &Model::balance); }
int XPM_SetBalance(int v) { return SetField("XPM_SetBalance", v, &Model::balance, -50, 50); }
int XPM_GetBass(int* v) { return GetField("XPM_GetBass", v, &Model::bass); }
int XPM_SetBass(int v) { return SetField("XPM_SetBass", v, &Model::bass, -50, 50); }
int XPM_GetTreble(int* v) { return GetField("XPM_GetTreble", v, &Model::treble); }
int XPM_SetTreble(int v) { return SetField("XPM_SetTreble", v, &Model::treble, -50, 50); }
int XPM_GetSpeaker(int* v) { return GetField("XPM_GetSpeaker", v, &Model::speaker); }
int XPM_SetSpeaker(int v) { return SetFlag("XPM_SetSpeaker", v, &Model::speaker); }

int XPM_GetSpdifFormat(int* v) { return GetField("XPM_GetSpdifFormat", v, &Model::spdif); }
int XPM_SetSpdifFormat(int v) { return SetField("XPM_SetSpdifFormat", v, &Model::spdif, 0, 2); }
int XPM_Get_Output_Audio_Format(int* v) { return GetField("XPM_Get_Output_Audio_Format", v, &Model::hdmi_audio); }
int XPM_Set_Output_Audio_Format(int format, int reserved) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_Output_Audio_Format", "%d, %d", format, reserved);
  if (call.Injected()) return call.Done(call.Injected());
  if (format < 0 || format > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().hdmi_audio = format;
  return call.Done(0);
}
int XPM_GetMuteExtOutput(int* v) { return GetField("XPM_GetMuteExtOutput", v, &Model::ext_output_muted); }
int XPM_SetMuteExtOutput(int v) { return SetFlag("XPM_SetMuteExtOutput", v, &Model::ext_output_muted); }

int XPM_GetPreferredAudioDecodeMode(int* v) {
  return GetField("XPM_GetPreferredAudioDecodeMode", v, &Model::preferred_decode_mode);
}
int XPM_SetPreferredAudioDecodeMode(int v) {
  return SetField("XPM_SetPreferredAudioDecodeMode", v, &Model::preferred_decode_mode, 0, 2);
}

int XPM_GetAudioDecodeMode(void* window, int* mode) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetAudioDecodeMode", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && !mode) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *mode = tracks::Sound(w).decode_mode;
  call.Out("%d", *mode);
  return call.Done(0);
}

int XPM_SetAudioDecodeMode(void* window, int mode) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_SetAudioDecodeMode", "%d, %d", w, mode);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (mode < 0 || mode > 2)) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  tracks::Sound(w).decode_mode = mode;
  return call.Done(0);
}

int XPM_GetAudioReceptionInfo(void* window, int* stereo, int* second_programme) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetAudioReceptionInfo", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (!stereo || !second_programme)) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *stereo = State().stereo;
  *second_programme = State().second_programme;
  call.Out("%d, %d", *stereo, *second_programme);
  return call.Done(0);
}

int XPM_GetNumAudioServices(void* window, int* count) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetNumAudioServices", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && !count) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *count = static_cast<int>(tracks::Sound(w).services.size());
  call.Out("%d", *count);
  return call.Done(0);
}

int XPM_GetCurrentAudioService(void* window, int* index) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetCurrentAudioService", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && !index) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *index = tracks::Sound(w).current_service;
  call.Out("%d", *index);
  return call.Done(0);
}

int XPM_SetAudioService(void* window, int index) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_SetAudioService", "%d, %d", w, index);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (index < 0 || index >= static_cast<int>(tracks::Sound(w).services.size())))
    status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  tracks::Sound(w).current_service = index;
  return call.Done(0);
}

int XPM_GetAudioServiceInfo(void* window, int index, XPM_AudioServiceInfo* info) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetAudioServiceInfo", "%d, %d", w, index);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (!info || index < 0 || index >= static_cast<int>(tracks::Sound(w).services.size())))
    status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  std::memset(info, 0, sizeof *info);
  info->words[0] = index + 1;
  const std::string& language = tracks::Sound(w).services[static_cast<size_t>(index)];
  std::snprintf(info->language, sizeof info->language, "%s", language.c_str());
  call.Out("%s", info->language);
  return call.Done(0);
}

int XPM_GetPreferredAudioLanguage(char* language) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPreferredAudioLanguage");
  if (call.Injected()) return call.Done(call.Injected());
  if (!language) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(language, XPM_LANGUAGE_SIZE, "%s", State().audio_language.c_str());
  call.Out("%s", language);
  return call.Done(0);
}

int XPM_SetPreferredAudioLanguage(const char* language) {
  Guard guard(lineup::Lock());
  bool valid = ValidLanguage(language);
  lineup::Call call("XPM_SetPreferredAudioLanguage", "%s", valid ? language : "?");
  if (call.Injected()) return call.Done(call.Injected());
  if (!valid) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().audio_language = language;
  return call.Done(0);
}

int XPM_GetTruSurround(int* v) { return GetField("XPM_GetTruSurround", v, &Model::tru_surround); }
int XPM_SetTruSurround(int v) { return SetFlag("XPM_SetTruSurround", v, &Model::tru_surround); }
int XPM_GetTruVolume(int* v) { return GetField("XPM_GetTruVolume", v, &Model::tru_volume); }
int XPM_SetTruVolume(int v) { return SetFlag("XPM_SetTruVolume", v, &Model::tru_volume); }
int XPM_GetStudioSoundTruSurround(int* v) {
  return GetField("XPM_GetStudioSoundTruSurround", v, &Model::ss_tru_surround);
}
int XPM_SetStudioSoundTruSurround(int v) {
  return SetFlag("XPM_SetStudioSoundTruSurround", v, &Model::ss_tru_surround);
}
int XPM_GetStudioSoundTruVolume(int* v) { return GetField("XPM_GetStudioSoundTruVolume", v, &Model::ss_tru_volume); }
int XPM_SetStudioSoundTruVolume(int v) { return SetFlag("XPM_SetStudioSoundTruVolume", v, &Model::ss_tru_volume); }
int XPM_GetAEQ(int* v) { return GetField("XPM_GetAEQ", v, &Model::aeq); }
int XPM_SetAEQ(int v) { return SetFlag("XPM_SetAEQ", v, &Model::aeq); }
int XPM_GetAudDynamicVolume(int* v) { return GetField("XPM_GetAudDynamicVolume", v, &Model::dynamic_volume); }
int XPM_SetAudDynamicVolume(int v) { return SetField("XPM_SetAudDynamicVolume", v, &Model::dynamic_volume, 0, 3); }
int XPM_GetVolumeLevelling(int* v) { return GetField("XPM_GetVolumeLevelling", v, &Model::volume_levelling); }
int XPM_SetVolumeLevelling(int v) { return SetFlag("XPM_SetVolumeLevelling", v, &Model::volume_levelling); }
int XPM_GetEqualizerPreset(int* v) { return GetField("XPM_GetEqualizerPreset", v, &Model::equalizer); }
int XPM_SetEqualizerPreset(int v) { return SetField("XPM_SetEqualizerPreset", v, &Model::equalizer, 0, 7); }
int XPM_GetAdditionalAudioDelay(int* v) { return GetField("XPM_GetAdditionalAudioDelay", v, &Model::audio_delay); }
int XPM_SetAdditionalAudioDelay(int v) {
  return SetField("XPM_SetAdditionalAudioDelay", v, &Model::audio_delay, 0, 250);
}

}  // extern "C"

static_assert(offsetof(XPM_AudioServiceInfo, language) == 68, "language at byte 68");
