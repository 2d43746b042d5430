/*
 * Answers the middleware's sound calls by reading and writing simulated state. Tone, output,
 * language and processing settings live in the one settings model, while decode mode and audio
 * services are kept for each window in tracks::Sound. A call written out here takes the lineup
 * lock first, opens a lineup::Call with its arguments, gives an injected status precedence over
 * its own checks, and leaves through call.Done. The one-value getters and setters hand a pointer
 * to their model member to the shared settings helpers instead.
 */
#include "platform/xpm_audio.h"

#include <cstdio>
#include <cstddef>
#include <cstring>

#include "platform/tracks_internal.h"
#include "platform/xpm_settings_state.h"

namespace {

// Common opening check of the calls that take a window. An injected status is returned before the
// window is looked at, so a test gets the status it asked for even with a bad window. The result
// is only handed back: the caller adds its own argument checks while it is still 0, and must pass
// the final value to call.Done itself.
int WindowSoundCall(lineup::Call& call, int w) {
  if (call.Injected()) return call.Injected();
  return settings::ValidWindow(w) ? 0 : XPM_ERR_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

int XPM_SetMute(int outputs, int muted) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetMute", "%d, %d", outputs, muted);
  if (call.Injected()) return call.Done(call.Injected());
  // Only the value 8 is accepted; with another value the mute state stays as it was.
  if (outputs != 8) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Reduced to 0 or 1, so a caller passing 5 reads back 1.
  settings::State().muted = muted != 0;
  return call.Done(0);
}
int XPM_GetMute(int* muted) { return settings::GetField("XPM_GetMute", muted, &settings::Model::muted); }

// Puts back the fields listed here and no others: mute, hdmi_audio, the preferred decode mode, the
// preferred language and the state of the windows keep their values. A setting added to the model
// is not reset until it gets a line of its own here.
int XPM_ResetAudioDefaults(void) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_ResetAudioDefaults");
  if (call.Injected()) return call.Done(call.Injected());
  settings::Model& m = settings::State();
  // A newly built model carries the default values, so they are defined in one place and not
  // repeated here.
  const settings::Model factory;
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

int XPM_GetBalance(int* v) { return settings::GetField("XPM_GetBalance", v, &settings::Model::balance); }
// The last two arguments are the limits of the value. Balance is signed around 0, unlike bass and
// treble, whose scale starts at 0.
int XPM_SetBalance(int v) { return settings::SetField("XPM_SetBalance", v, &settings::Model::balance, -50, 50); }
int XPM_GetBass(int* v) { return settings::GetField("XPM_GetBass", v, &settings::Model::bass); }
int XPM_SetBass(int v) { return settings::SetField("XPM_SetBass", v, &settings::Model::bass, 0, 100); }
int XPM_GetTreble(int* v) { return settings::GetField("XPM_GetTreble", v, &settings::Model::treble); }
int XPM_SetTreble(int v) { return settings::SetField("XPM_SetTreble", v, &settings::Model::treble, 0, 100); }
int XPM_GetSpeaker(int* v) { return settings::GetField("XPM_GetSpeaker", v, &settings::Model::speaker); }
int XPM_SetSpeaker(int v) { return settings::SetFlag("XPM_SetSpeaker", v, &settings::Model::speaker); }

int XPM_GetSpdifFormat(int* v) { return settings::GetField("XPM_GetSpdifFormat", v, &settings::Model::spdif); }
int XPM_SetSpdifFormat(int v) { return settings::SetField("XPM_SetSpdifFormat", v, &settings::Model::spdif, 0, 2); }
int XPM_Get_Output_Audio_Format(int* v) { return settings::GetField("XPM_Get_Output_Audio_Format", v, &settings::Model::hdmi_audio); }
// Written out because the shared setter takes a single value and this call has two. The second
// argument goes into the call record and has no other effect. The format has its own field, apart
// from the S/PDIF format, and XPM_ResetAudioDefaults restores only the latter.
int XPM_Set_Output_Audio_Format(int format, int reserved) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_Output_Audio_Format", "%d, %d", format, reserved);
  if (call.Injected()) return call.Done(call.Injected());
  if (format < 0 || format > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().hdmi_audio = format;
  return call.Done(0);
}
int XPM_GetMuteExtOutput(int* v) { return settings::GetField("XPM_GetMuteExtOutput", v, &settings::Model::ext_output_muted); }
int XPM_SetMuteExtOutput(int v) { return settings::SetFlag("XPM_SetMuteExtOutput", v, &settings::Model::ext_output_muted); }

// This preference is a single value in the settings model; the mode of a particular window is held
// separately and goes through XPM_GetAudioDecodeMode.
int XPM_GetPreferredAudioDecodeMode(int* v) {
  return settings::GetField("XPM_GetPreferredAudioDecodeMode", v, &settings::Model::preferred_decode_mode);
}
int XPM_SetPreferredAudioDecodeMode(int v) {
  return settings::SetField("XPM_SetPreferredAudioDecodeMode", v, &settings::Model::preferred_decode_mode, 0, 2);
}

int XPM_GetAudioDecodeMode(void* window, int* mode) {
  settings::Guard guard(lineup::Lock());
  // The handle is turned into a number before the call is opened, so that the record shows the
  // window number and not a pointer.
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetAudioDecodeMode", "%d", w);
  int status = WindowSoundCall(call, w);
  // Tested only while the status is still 0, so an injected status or a bad window is not replaced
  // by this one.
  if (status == 0 && !mode) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *mode = tracks::Sound(w).decode_mode;
  call.Out("%d", *mode);
  return call.Done(0);
}

int XPM_SetAudioDecodeMode(void* window, int mode) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_SetAudioDecodeMode", "%d, %d", w, mode);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (mode < 0 || mode > 2)) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  tracks::Sound(w).decode_mode = mode;
  return call.Done(0);
}

// The window is checked and recorded but does not select the answer: both values come from the
// shared settings model, so any valid window gets the same result.
int XPM_GetAudioReceptionInfo(void* window, int* stereo, int* second_programme) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetAudioReceptionInfo", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (!stereo || !second_programme)) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *stereo = settings::State().stereo;
  *second_programme = settings::State().second_programme;
  call.Out("%d, %d", *stereo, *second_programme);
  return call.Done(0);
}

// A window without services answers 0 with a successful status.
int XPM_GetNumAudioServices(void* window, int* count) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetNumAudioServices", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && !count) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *count = static_cast<int>(tracks::Sound(w).services.size());
  call.Out("%d", *count);
  return call.Done(0);
}

int XPM_GetCurrentAudioService(void* window, int* index) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetCurrentAudioService", "%d", w);
  int status = WindowSoundCall(call, w);
  if (status == 0 && !index) status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  *index = tracks::Sound(w).current_service;
  call.Out("%d", *index);
  return call.Done(0);
}

// Selects by zero-based position in the window's service list. With two services 0 and 1 are
// accepted and 2 is refused; with an empty list no index passes.
int XPM_SetAudioService(void* window, int index) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_SetAudioService", "%d, %d", w, index);
  int status = WindowSoundCall(call, w);
  // The status test must come first: it keeps tracks::Sound from being asked about an invalid
  // window. The size is cast to int so that the comparison stays signed.
  if (status == 0 && (index < 0 || index >= static_cast<int>(tracks::Sound(w).services.size())))
    status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  tracks::Sound(w).current_service = index;
  return call.Done(0);
}

int XPM_GetAudioServiceInfo(void* window, int index, XPM_AudioServiceInfo* info) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetAudioServiceInfo", "%d, %d", w, index);
  int status = WindowSoundCall(call, w);
  if (status == 0 && (!info || index < 0 || index >= static_cast<int>(tracks::Sound(w).services.size())))
    status = XPM_ERR_INVALID_ARGUMENT;
  if (status) return call.Done(status);
  // Clears the whole record, so the words not filled below read 0 instead of what the caller's
  // memory held.
  std::memset(info, 0, sizeof *info);
  // The record counts services from 1 while the calls count from 0: index 0 gives 1 here.
  info->words[0] = index + 1;
  const std::string& language = tracks::Sound(w).services[static_cast<size_t>(index)];
  // The field has 8 bytes, so a longer name is cut to 7 characters and still terminated.
  std::snprintf(info->language, sizeof info->language, "%s", language.c_str());
  call.Out("%s", info->language);
  return call.Done(0);
}

int XPM_GetPreferredAudioLanguage(char* language) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPreferredAudioLanguage");
  if (call.Injected()) return call.Done(call.Injected());
  if (!language) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The size is the constant because sizeof on this pointer would not give the buffer's length.
  // The caller must provide at least 4 bytes; a longer text would be cut to three characters.
  std::snprintf(language, XPM_LANGUAGE_SIZE, "%s", settings::State().audio_language.c_str());
  call.Out("%s", language);
  return call.Done(0);
}

int XPM_SetPreferredAudioLanguage(const char* language) {
  settings::Guard guard(lineup::Lock());
  // Checked before the call is opened, because the record formats the text with %s. A refused
  // argument, which may not be printable text at all, is recorded as "?".
  bool valid = settings::ValidLanguage(language);
  lineup::Call call("XPM_SetPreferredAudioLanguage", "%s", valid ? language : "?");
  if (call.Injected()) return call.Done(call.Injected());
  if (!valid) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().audio_language = language;
  return call.Done(0);
}

int XPM_GetTruSurround(int* v) { return settings::GetField("XPM_GetTruSurround", v, &settings::Model::tru_surround); }
int XPM_SetTruSurround(int v) { return settings::SetFlag("XPM_SetTruSurround", v, &settings::Model::tru_surround); }
int XPM_GetTruVolume(int* v) { return settings::GetField("XPM_GetTruVolume", v, &settings::Model::tru_volume); }
int XPM_SetTruVolume(int v) { return settings::SetFlag("XPM_SetTruVolume", v, &settings::Model::tru_volume); }
// The StudioSound switches have fields of their own, so they are stored independently of the
// TruSurround and TruVolume pair above.
int XPM_GetStudioSoundTruSurround(int* v) {
  return settings::GetField("XPM_GetStudioSoundTruSurround", v, &settings::Model::ss_tru_surround);
}
int XPM_SetStudioSoundTruSurround(int v) {
  return settings::SetFlag("XPM_SetStudioSoundTruSurround", v, &settings::Model::ss_tru_surround);
}
int XPM_GetStudioSoundTruVolume(int* v) { return settings::GetField("XPM_GetStudioSoundTruVolume", v, &settings::Model::ss_tru_volume); }
int XPM_SetStudioSoundTruVolume(int v) { return settings::SetFlag("XPM_SetStudioSoundTruVolume", v, &settings::Model::ss_tru_volume); }
int XPM_GetAEQ(int* v) { return settings::GetField("XPM_GetAEQ", v, &settings::Model::aeq); }
int XPM_SetAEQ(int v) { return settings::SetFlag("XPM_SetAEQ", v, &settings::Model::aeq); }
int XPM_GetAudDynamicVolume(int* v) { return settings::GetField("XPM_GetAudDynamicVolume", v, &settings::Model::dynamic_volume); }
// Has four levels, 0 to 3, and therefore uses the ranged setter rather than the flag setter of its
// neighbours.
int XPM_SetAudDynamicVolume(int v) { return settings::SetField("XPM_SetAudDynamicVolume", v, &settings::Model::dynamic_volume, 0, 3); }
int XPM_GetVolumeLevelling(int* v) { return settings::GetField("XPM_GetVolumeLevelling", v, &settings::Model::volume_levelling); }
int XPM_SetVolumeLevelling(int v) { return settings::SetFlag("XPM_SetVolumeLevelling", v, &settings::Model::volume_levelling); }
int XPM_GetEqualizerPreset(int* v) { return settings::GetField("XPM_GetEqualizerPreset", v, &settings::Model::equalizer); }
int XPM_SetEqualizerPreset(int v) { return settings::SetField("XPM_SetEqualizerPreset", v, &settings::Model::equalizer, 0, 7); }
int XPM_GetAdditionalAudioDelay(int* v) { return settings::GetField("XPM_GetAdditionalAudioDelay", v, &settings::Model::audio_delay); }
// The delay is in milliseconds, with 250 as the upper limit.
int XPM_SetAdditionalAudioDelay(int v) {
  return settings::SetField("XPM_SetAdditionalAudioDelay", v, &settings::Model::audio_delay, 0, 250);
}

}  // extern "C"

// The 17 four-byte words take 68 bytes and a char array needs no padding before it. Adding or
// removing a word would move the text for callers that rely on the layout, so the build stops
// instead.
static_assert(offsetof(XPM_AudioServiceInfo, language) == 68, "language at byte 68");
