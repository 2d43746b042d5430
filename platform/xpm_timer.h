// Television middleware: the table of TV timers (the on-timer and the
// recording timers), and the recording database's free timer ids.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XPM_TIMER_COUNT 32
#define XPM_TIMER_RECORD_SIZE 100

// The timer record: 25 little-endian 32-bit words.
// Byte 0 further value B, 4 enable (low byte), 8-40 start time (nine words as
// XPM_LocalTime), 44 and 48 unused, 52 duration, 56 day mask (bit 0 Sunday),
// 60 source, 64 channel major, 68 channel minor, 72 volume, 76 times type,
// 80 further value A, 84 source type, 88 map id, 92 start early, 96 end delay.
typedef struct {
  uint8_t bytes[XPM_TIMER_RECORD_SIZE];
} XPM_TimerRecord;

// Refusals of XPM_SetTimer for an enabled recording timer (ids 1 and up):
// an occurrence that overlaps one of another enabled timer on the same tuner
// (XPM_GetConflictTimers then names those timers), a duration under a minute
// or over a day, a Once timer whose start minute has passed. A refused
// record is not stored. A full table (XPM_TIMER_FULL) never happens here,
// each recording timer id having its own slot, but callers must expect it.
#define XPM_TIMER_FULL 5
#define XPM_TIMER_OVERLAP 39
#define XPM_TIMER_BAD_DURATION 41
#define XPM_TIMER_START_PASSED 43

// A timer id that was never written is unknown.
int XPM_GetTimer(int id, XPM_TimerRecord* record);
int XPM_SetTimer(int id, XPM_TimerRecord record);

// The first timer id not in use, nor checked out of the schedule database.
int DB_Get_TimerId(int* id);

// Control of the simulated set, for tests: with 0 the refusals above are
// off, so that a test can store timers the set would refuse (overlapping
// ones, a blank start); 1, the default, turns them back on.
void XPMSIM_CheckTimers(int on);

#ifdef __cplusplus
}
#endif
