// Television middleware: the details of the channel a tuner window shows.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The middleware's current-channel record (100 bytes, little-endian).
typedef struct {
  int32_t major;         // 0
  int32_t minor;         // 4
  int32_t channel_type;  // 8: 0 analog, 1 digital television, 2 digital audio only, 3 data
  char name[48];         // 12: terminated
  uint8_t flags[8];      // 60: flag 0 set for a channel without programme details, flag 1 captions
  int32_t rf_channel;    // 68
  int32_t frequency;     // 72: kHz, -1 unknown
  int32_t signal_quality;  // 76: 0-100
  int32_t rating;        // 80: US rating word
  int32_t canadian_rating;  // 84
  int32_t video_pid;     // 88
  int32_t audio_pid;     // 92
  int32_t pcr_pid;       // 96
} XPM_CurrentChannelInfo;

int XPM_GetCurrentChannelInfo(int window, XPM_CurrentChannelInfo* info);

#ifdef __cplusplus
}
#endif
