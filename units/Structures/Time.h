// Broken-down times, twelve-hour clock values and TV timers.
#pragma once

#include "runtime/ewobject.h"

namespace Structures {

// Fields in the order of the platform's broken-down calendar time; they stay
// 32 bits wide because the platform exchanges them as such. Tick arithmetic
// runs in 64 bits so that dates after January 2038 keep their value.
class LocalTime : public XObject {
  EW_CLASS()
 public:
  LocalTime(XObject* link, XHandle argument) : XObject(link, argument) {}

  int32_t Second = 0;
  int32_t Minute = 0;
  int32_t Hour = 0;
  int32_t Day = 0;    // 1-31
  int32_t Month = 0;  // 0-11
  int32_t Year = 0;   // counted from 1900
  int32_t WeekDay = 0;
  int32_t YearDay = 0;
  int32_t DaylightSaving = 0;

  // Seconds since 1970-01-01 00:00; WeekDay, YearDay and DaylightSaving are
  // not looked at.
  int64_t GetTicks() const;
  // GetTicks() of this time minus that of the other; -1 when other is null.
  int64_t Difference(const LocalTime* other) const;
  // A new time the given seconds later (earlier when negative); its WeekDay,
  // YearDay and DaylightSaving are 0.
  LocalTime* AddTicks(int64_t seconds) const;

  // Days of a normal / leap year before month 0-12; 0 for any other month.
  static int32_t Month2days(int32_t month);
  static int32_t MonthLeapYear2days(int32_t month);
  static bool IsLeapYear(int64_t year);  // full year, e.g. 2000
};

class AMPMHour : public XObject {
  EW_CLASS()
 public:
  AMPMHour(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool IsAM = false;
  int32_t Hour = 0;  // 1-12
};

// A TV timer as the middleware's timer record carries it.
class TimerData : public XObject {
  EW_CLASS()
 public:
  TimerData(XObject* link, XHandle argument) : XObject(link, argument) {}

  bool Enable = false;
  int32_t TimerId = 0;
  int32_t DaysOfWeek = 0;  // bit n: week day n, 0 Sunday
  int32_t Duration = 0;    // seconds
  int32_t Source = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Aux1 = 0;
  Ew::Ref<LocalTime> StartTime;
  int32_t TimesType = 0;  // 1 daily, 2 Mon-Fri, 3 weekend, 4 once, 5 weekly
  int32_t Aux2 = 0;
  int32_t Aux3 = 0;
  int32_t SourceType = 1;
  int32_t MapId = 0;
  int32_t StartEarly = 0;
  int32_t EndDelay = 0;

  // Whether other describes a different timer; TimerId, StartEarly and
  // EndDelay take no part.
  bool Difference(const TimerData* other) const;
};

}  // namespace Structures
