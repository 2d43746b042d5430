// What the recording-timer screens share: the week day of a date, the day
// mask of a repeat type, the rule that starts a stored timer at once, the
// time range of a recording, and storing the held timer's schedule row.
#pragma once

#include "runtime/ewrt.h"
#include "units/Structures/Time.h"

namespace SkinBin {
class Wrapper;
}
namespace NonMenuSystem {
class NonMenuSystem;
}

namespace Record {

// Schedule kinds, the value a timer screen is opened with.
inline constexpr int32_t KindManual = 1;
inline constexpr int32_t KindGuide = 2;
inline constexpr int32_t KindOnAir = 3;

// Repeat types of a timer.
inline constexpr int32_t TimesEveryday = 1;
inline constexpr int32_t TimesWeekdays = 2;
inline constexpr int32_t TimesWeekend = 3;
inline constexpr int32_t TimesOnce = 4;
inline constexpr int32_t TimesWeekly = 5;

// The middleware's answers to a timer write.
inline constexpr int32_t TimerStored = 0;
inline constexpr int32_t TimerFull = 5;
inline constexpr int32_t TimerOverlap = 39;
inline constexpr int32_t TimerBadDuration = 41;
inline constexpr int32_t TimerStartPassed = 43;

// Height of the help text under a timer screen's lower divider: two lines.
inline constexpr int32_t kHelpHeight = 48;

// Week day 0 (Sunday) to 6 of a date, month 1-12.
int32_t GetWeekDay(int32_t year, int32_t month, int32_t day);
// The week day of a local time (month 0-11, year from 1900).
int32_t WeekDayOf(const Structures::LocalTime* time);
// The day mask of a repeat type; Once and Weekly the start's day; another
// type keeps `current`.
int32_t DaysOfWeekFor(int32_t timesType, const Structures::LocalTime* start, int32_t current);

// Whether a timer stored now is already inside one of its slots, in minutes
// of the day; seconds for the duration and margins.
struct TimerSlot {
  int32_t nowMinute = 0;  // hour * 60 + minute
  int32_t today = 0;      // week day, 0 Sunday
  int32_t startMinute = 0;
  int32_t duration = 0;
  int32_t endDelay = 0;
  int32_t startEarly = 0;
  int32_t days = 0;  // bit 0 Sunday
};
bool StartsAtOnce(const TimerSlot& slot);

// The local time at which an occurrence set for `start` begins: a time of
// the hour spring's change skips is the daylight time an hour on.
Structures::LocalTime* OccurrenceStart(const Structures::LocalTime* start);
// "09:30AM - 10:30AM" of one occurrence (a programme, a once-timer) as it
// records: from its start, to the duration later in real time.
XString TimeRangeText(SkinBin::Wrapper* device, const Structures::LocalTime* start, int32_t duration);
// The range a timer of a repeat type records: a once-timer its occurrence's,
// a repeating one its usual range, from the time typed to the duration's
// whole minutes later on the clock (an end past midnight wraps).
XString ScheduleRangeText(SkinBin::Wrapper* device, int32_t timesType, const Structures::LocalTime* start,
                          int32_t duration);

// A copy of the held timer record, the "before" of an edited schedule.
Structures::TimerData* CopyOfHeldTimer(SkinBin::Wrapper* device);
// Makes sure a held timer record exists for the active timer id: a timer
// id never written yet gets a blank Once record.
void HoldActiveTimer(SkinBin::Wrapper* device);

// The schedule row of the held timer, written after the middleware stored
// it: an edit updates the row, a new timer inserts one (titled after the
// programme on air for kind 3, after the guide's focused programme for kind
// 2) and checks its id out. When the row cannot be written the timer is put
// back as it was, so that the middleware and the database agree; the
// database's status is returned (0 written).
int32_t SaveSchedule(SkinBin::Wrapper* device, bool isUpdate, Structures::TimerData* original, int32_t kind,
                     XString title = nullptr, XString description = nullptr);
// The title and description of a new schedule row for a kind: "---" unless
// the programme on air (kind 3) or the guide's focused one (kind 2) is known.
void ScheduleTexts(SkinBin::Wrapper* device, int32_t kind, XString* title, XString* description);

// Starts recording the held timer on its tuner now; 0 when it started. A
// failure shows what stopped it (no disk, tuner busy, failed) when there is
// a pop-up subsystem.
int32_t StartHeldRecording(SkinBin::Wrapper* device, NonMenuSystem::NonMenuSystem* popups);

// Gives the held timer back with its schedule row: nothing of it is listed
// or stored.
void TakeBackHeldTimer(SkinBin::Wrapper* device);
// Takes a stored schedule back: a new timer goes with its row, an edited one
// gets what was stored before the edit.
void TakeBackSchedule(SkinBin::Wrapper* device, bool isUpdate, Structures::TimerData* original);

// The message of a refused timer write (45, 44, 48), 0 for none.
int32_t RefusalMessage(int32_t status);
// A message with a parameter to every receiver.
void SendToAll(int32_t id, int32_t parameter = 0);
// The text a timer screen shows when storing failed with a status.
XString StoreErrorText(int32_t status);

}  // namespace Record
