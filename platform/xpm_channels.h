// Television middleware: channel maps, rings, tuning, channel information,
// channel scans and guide-data scans; the board's front channel display.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Status codes of the simulated middleware.
#define XPM_ERR_INVALID_ARGUMENT 1
#define XPM_ERR_NO_SUCH_CHANNEL 2
#define XPM_ERR_NOT_A_TUNER 3
#define XPM_ERR_BUSY 4
#define XPM_ERR_END_OF_RING 11

typedef struct {
  int32_t major;
  int32_t minor;
} XPM_VirtualChannel;

// Channel properties that ring walks select on: (properties & mask) == value.
#define XPM_CHANNEL_PROP_HIDDEN 0x01   // service the broadcaster marks hidden
#define XPM_CHANNEL_PROP_LOST 0x04     // not found again by the last scan
#define XPM_CHANNEL_PROP_ANALOG 0x10    // an analog channel: mask 0x15 with value 0 walks the digital ones

// The 80-byte channel-information record.
typedef struct {
  int32_t major;          // 0
  int32_t minor;          // 4
  int32_t digital;        // 8
  char name[40];          // 12, zero-terminated
  uint8_t hidden;         // 52
  uint8_t reserved1[7];   // 53
  uint8_t enabled;        // 60: in the master ring
  uint8_t reserved2[3];   // 61
  uint8_t locked;         // 64
  uint8_t reserved3[3];   // 65
  int32_t physical;       // 68
  int32_t signal;         // 72: 0-100
  int32_t number;         // 76: position in the channel map, from 1
} XPM_ChannelInfo;

// Rings: 0 is the master ring, 1 to 4 the favourite rings.
#define XPM_RING_COUNT 5

int XPM_GetNumChannelsInRing(int ring, int* count);
int XPM_IsChannelInRing(int ring, int major, int minor, int* in_ring);
// (-1, -1) adds or removes every channel of the map.
int XPM_AddChannelToRing(int ring, int major, int minor);
int XPM_RemoveChannelFromRing(int ring, int major, int minor);
// Walks a ring in channel order from (major, minor), (-1, -1) for the start,
// over the channels whose properties match. With wrap 0 the end of the ring
// answers XPM_ERR_END_OF_RING; with wrap 1 the walk goes round. A walk of
// ring 0 goes over the whole channel map: a channel taken out of the master
// ring (skipped) is walked with XPM_CHANNEL_PROP_HIDDEN, so that the channel
// keys pass it by while the channel lists still show it.
int XPM_GetNextChannel(int reserved1, int reserved2, int ring, int major, int minor, XPM_VirtualChannel* channel,
                       int mask, int value, int wrap);
int XPM_GetPrevChannel(int ring, int major, int minor, XPM_VirtualChannel* channel, int mask, int value, int wrap);

// Middleware buffers handed to the caller (kernel interface).
void* BKNI_Malloc(size_t size);
void BKNI_Free(void* memory);

// The virtual channels that a physical channel carries, as an array the
// caller releases with BKNI_Free (null when there are none).
int XPM_GetVirtualChannels(int physical, XPM_VirtualChannel** channels, int* count);
int XPM_GetChannelInfo(int major, int minor, XPM_ChannelInfo* info);
int XPM_SetChannelName(int major, int minor, const char* name);

// Tuning: the window must show a tuner source. The acquisition is reported
// later on the middleware's thread (kinds 19 and 20).
int XPM_SetChannel(int window, int major, int minor);
int XPM_GetCurrentChannel(int window, XPM_VirtualChannel* channel);
int XPM_GetCurrentPhysicalChannel(int window, int* physical);
int XPM_GetSignalQuality(int window, int* quality);

// Channel scans; progress and the end are reported on the middleware's thread.
int XPM_StartChannelScan(int medium, int add_analog, int add_digital, int additive, uint16_t first_value,
                         uint16_t second_value);
int XPM_AbortChannelScan(void);
// Single physical channel: flags add analog, add digital, store the channels
// found, tune the first one found, replace the stored channels of the
// physical channel.
int XPM_StartChannelDiscovery(int physical, int8_t analog, int8_t digital, int8_t store, int8_t tune,
                              int8_t replace);
int XPM_AbortChannelDiscovery(void);

int XPM_EPG_FullChannelScan(int handle, int first_physical, int last_physical, int medium, int tuner);
int XPM_EPG_SingleChannelScan(int handle, int c, int b, int a);
int XPM_EPG_AbortScan(int handle);

// Middleware report kinds of this family.
#define XPM_REPORT_SOURCE_ACQUIRED 5
#define XPM_REPORT_SOURCE_NOT_ACQUIRED 6
#define XPM_REPORT_FULL_SCAN_PROGRESS 14
#define XPM_REPORT_FULL_SCAN_COMPLETED 15
#define XPM_REPORT_FULL_SCAN_ABORTED 16
#define XPM_REPORT_SINGLE_SCAN_COMPLETED 17
#define XPM_REPORT_SINGLE_SCAN_ABORTED 18
#define XPM_REPORT_CHANNEL_ACQUIRED 19
#define XPM_REPORT_CHANNEL_NOT_ACQUIRED 20
#define XPM_REPORT_CHANNEL_MAP_EMPTY 22
#define XPM_REPORT_EPG_SCAN_PROGRESS 114
#define XPM_REPORT_EPG_SCAN_COMPLETED 115
#define XPM_REPORT_EPG_SCAN_ABORTED 116

// Scan progress report: nine words, then `count` {major, minor} pairs from
// byte 36. Word 8 is the byte offset of the pairs (the pointer slot of the
// 32-bit set).
typedef struct {
  int32_t physical;
  int32_t frequency_khz;
  int32_t percent;
  int32_t scan_type;  // 0 nothing found, 1 analog, 2 digital, 3 both
  int32_t reserved[3];
  int32_t count;
  int32_t pairs_offset;
} XPM_ScanProgress;

// Front channel display of the board, passed by value.
typedef struct {
  int32_t mode;  // 1 no channel, 2 scanning, 3 channel number
  int32_t major;
  int32_t minor;
} BCM_ChannelDisplay;
void BCM_DisplayChannelNumber(BCM_ChannelDisplay display);

#ifdef __cplusplus
}
#endif
