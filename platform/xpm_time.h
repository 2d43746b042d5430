// Television middleware: the set's local clock, the automatic update from
// the broadcast, the time zone with its daylight-saving flag and the offset
// from GMT. The clock runs on the middleware's own time.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Nine 32-bit values in the order of the C library's broken-down time.
typedef struct {
  int32_t second;
  int32_t minute;
  int32_t hour;
  int32_t day;    // 1-31
  int32_t month;  // 0-11
  int32_t year;   // since 1900
  int32_t week_day;
  int32_t year_day;
  int32_t daylight_saving;
} XPM_LocalTime;

int XPM_GetLocalTime(XPM_LocalTime* time);
// Week day and day of the year are recomputed from the date.
int XPM_SetLocalTime(XPM_LocalTime time);
// Bit 0: from the broadcast; bit 1: from a network time server (0-3).
int XPM_GetAutoTimeUpdate(int* on);
int XPM_SetAutoTimeUpdate(int on);
// Zones 0-8.
int XPM_GetTimeZone(int* zone, int* daylight_saving);
int XPM_SetTimeZone(int zone, int daylight_saving);
int XPM_GetGMTOffset(int zone, int8_t daylight_saving, float* hours);

#ifdef __cplusplus
}
#endif
