// What the recording lists and their screens write of a schedule or a
// recorded show: dates, times, lengths, margins, and the status and repeat
// marks of a row.
#pragma once

#include "runtime/ewrt.h"
#include "units/Resources/Bitmap.h"
#include "units/Structures/Time.h"

namespace Record {

// The short day and month names of the rows, index 0 Sunday and January.
struct RowNames {
  Ew::String Days[7];
  Ew::String Months[12];
  void Load();
};

// "Wed, Dec 30" (a schedule row) or "Dec 30" (a recorded show); null for no time.
XString ScheduleDateText(const RowNames& names, const Structures::LocalTime* time);
XString ShowDateText(const RowNames& names, const Structures::LocalTime* time);
// "01:30" of seconds: hours of at least two digits, minutes of two.
XString DurationText(int32_t seconds);
// "On Time", "n min. Early" up to 10 minutes, else empty.
XString StartEarlyText(int32_t seconds);
// "On Time", "n min. Delay" up to 60 minutes, else empty.
XString EndDelayText(int32_t seconds);
// "Timer" (1), "Guide" (2), else empty.
XString MethodText(int32_t method);
// The repeat (or the day of a once-only schedule) and " at " with the time
// range the schedule records (ScheduleRangeText); null without a start time.
XString ScheduleTimeText(int32_t timesType, const Structures::LocalTime* start, int32_t seconds,
                         const RowNames& names);

// The repeat mark of a type 1-5; none for any other.
Resources::Bitmap* RepeatBitmap(int32_t timesType);
// The status mark of a schedule row and of a recorded-show row.
Resources::Bitmap* ScheduleStatusBitmap(int32_t status);
Resources::Bitmap* ShowStatusBitmap(int32_t status);

}  // namespace Record
