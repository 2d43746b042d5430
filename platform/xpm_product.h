// Television middleware: favourite source rings, the channel a timer starts
// from, channel logos, the tuner in use, the sub window's size, the current
// audio service and the power-on counter.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#include "platform/xpm_channels.h"

#ifdef __cplusplus
extern "C" {
#endif

// Favourite source rings 1 to 4: inputs, and channels of the tuner inputs
// with the medium flag (1 cable). An entry is listed once.
int XPM_AddSourceToRing(int ring, int source, int8_t flag, int major, int minor);
int XPM_RemoveSourceFromRing(int ring, int source, int8_t flag, int major, int minor);
int XPM_GetNumSourcesInRing(int ring, int* count);
// The entry after (source, flag, major, minor) in the order added; source -1
// starts at the first. With wrap 0 the end answers XPM_ERR_END_OF_RING.
int XPM_GetNextSource(int ring, int source, int flag, int major, int minor, int* next_source, int* next_flag,
                      XPM_VirtualChannel* channel, int wrap);

// The channel the tuner (0 first, 1 second) would show on a map (0 antenna,
// 1 cable): the main window's channel when it shows that map, else the
// map's first channel.
int XPM_GetTempCurrentChannel(int tuner, int map, XPM_VirtualChannel* channel);

// The large-logo index kept with a channel of the current map (0: none).
int XPM_SetChannelLogoIndex(int major, int minor, int index);
int XPM_GetChannelLogoIndex(int major, int minor, int* index);

// The tuner the main window uses: 0 the first, 1 the second.
int XPM_GetCurrent_TunerId(int* id);

// Size of the picture-in-picture window, 0 to 2.
int XPM_GetPipSize(int* size);
int XPM_SetPipSize(int size);

// The audio service a window plays, in the 80-byte answer below: that of a
// digital programme, or the digital audio of an HDMI (types 5 and 10) or
// USB (type 9) input with a device behind it. Analog programmes and inputs
// have none.
typedef struct {
  char name[64];
  char language[4];   // empty for an input
  int32_t format;  // 1 MPEG-1, 2 MPEG-2, 3 Dolby Digital, 4 Dolby Digital Plus, 5 PCM
  int32_t value1;  // channel mode: 1 mono, 2 stereo, 3-4 with a second programme, 5-8 multi-channel
  int32_t value2;  // sample-rate code: 0 48 kHz, 1 44.1 kHz, 2 32 kHz
} XPM_CurrentAudioServiceInfo;
int XPM_GetCurrentAudioServiceInfo(int window, XPM_CurrentAudioServiceInfo* info);

// Accumulated hours the set has been switched on.
int XPM_GetPowerOnTime(int* hours);

// Control for tests: the counter behind XPM_GetPowerOnTime.
void XPMSIM_SetPowerOnTime(int hours);
// The audio format and channel mode of a window's digital programme
// (value1 of the audio-service answer); the line-up starts at 3 and 2.
int XPMSIM_SetAudioFormat(int window, int32_t format, int32_t mode);
// The audio an input's device sends (format, channel mode and sample-rate
// code as in the answer); inputs start with PCM stereo at 48 kHz.
int XPMSIM_SetInputAudio(int source, int32_t format, int32_t mode, int32_t rate);

#ifdef __cplusplus
}
#endif
