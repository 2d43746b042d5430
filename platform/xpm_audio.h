// Television middleware: mute, tone and balance, speakers and external
// outputs, analog audio modes, digital audio services and languages, and
// the sound-processing switches. The volume is in xpm_volume.h.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The first argument names the outputs that are muted; the set passes 8 (all).
int XPM_SetMute(int outputs, int muted);
int XPM_GetMute(int* muted);
int XPM_ResetAudioDefaults(void);

// Balance -50 to 50 (0 centred); bass and treble 0-100 (50 flat).
int XPM_GetBalance(int* value);
int XPM_SetBalance(int value);
int XPM_GetBass(int* value);
int XPM_SetBass(int value);
int XPM_GetTreble(int* value);
int XPM_SetTreble(int value);
int XPM_GetSpeaker(int* on);
int XPM_SetSpeaker(int on);

int XPM_GetSpdifFormat(int* format);
int XPM_SetSpdifFormat(int format);
int XPM_Get_Output_Audio_Format(int* format);
int XPM_Set_Output_Audio_Format(int format, int reserved);
int XPM_GetMuteExtOutput(int* muted);
int XPM_SetMuteExtOutput(int muted);

// Analog audio modes (0 mono, 1 stereo, 2 second audio programme).
int XPM_GetPreferredAudioDecodeMode(int* mode);
int XPM_SetPreferredAudioDecodeMode(int mode);
int XPM_GetAudioDecodeMode(void* window, int* mode);
int XPM_SetAudioDecodeMode(void* window, int mode);
int XPM_GetAudioReceptionInfo(void* window, int* stereo, int* second_programme);

// Digital audio services of the programme a window shows.
#define XPM_LANGUAGE_SIZE 4  // three letters and the terminator
typedef struct {
  int32_t words[17];
  char language[8];  // byte 68, terminated
} XPM_AudioServiceInfo;
int XPM_GetNumAudioServices(void* window, int* count);
int XPM_GetCurrentAudioService(void* window, int* index);
int XPM_SetAudioService(void* window, int index);
int XPM_GetAudioServiceInfo(void* window, int index, XPM_AudioServiceInfo* info);
// Three-letter codes ("eng", "fre", "spa"); the answer fills at most
// XPM_LANGUAGE_SIZE bytes, terminated.
int XPM_GetPreferredAudioLanguage(char* language);
int XPM_SetPreferredAudioLanguage(const char* language);

int XPM_GetTruSurround(int* on);
int XPM_SetTruSurround(int on);
int XPM_GetTruVolume(int* on);
int XPM_SetTruVolume(int on);
int XPM_GetStudioSoundTruSurround(int* on);
int XPM_SetStudioSoundTruSurround(int on);
int XPM_GetStudioSoundTruVolume(int* on);
int XPM_SetStudioSoundTruVolume(int on);
int XPM_GetAEQ(int* on);
int XPM_SetAEQ(int on);
int XPM_GetAudDynamicVolume(int* value);
int XPM_SetAudDynamicVolume(int value);
int XPM_GetVolumeLevelling(int* on);
int XPM_SetVolumeLevelling(int on);
int XPM_GetEqualizerPreset(int* preset);
int XPM_SetEqualizerPreset(int preset);
int XPM_GetAdditionalAudioDelay(int* milliseconds);
int XPM_SetAdditionalAudioDelay(int milliseconds);

#ifdef __cplusplus
}
#endif
