// The set's clock, the automatic update, time zone and daylight saving, the
// offset from GMT and the twelve-hour clock.
#include <cstdint>
#include <cstdio>

#include "platform/xpm_guide.h"
#include "platform/xpm_time.h"
#include "units/Strings/Strings.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Reads and sets the clock, converts between local time and network seconds, and handles the time
// zone and twelve-hour display. The two seconds conversions mirror each other, down to what they
// do when the middleware cannot convert, and LocalTimeAfter runs through both. Time zone and
// daylight saving form one middleware setting, so the setter for either half reads the pair before
// writing it.
Structures::LocalTime* NewLocalTime(const XPM_LocalTime& time) {
  auto* local = Ew::New<Structures::LocalTime>();
  local->Second = time.second;
  local->Minute = time.minute;
  local->Hour = time.hour;
  local->Day = time.day;
  local->Month = time.month;
  local->Year = time.year;
  local->WeekDay = time.week_day;
  local->YearDay = time.year_day;
  local->DaylightSaving = time.daylight_saving;
  return local;
}

}  // namespace

Structures::LocalTime* Wrapper::GetCurrentTime() {
  XPM_LocalTime time{};
  // On failure the caller gets a fresh object with default fields, not null.
  if (XPM_GetLocalTime(&time) != 0) return Ew::New<Structures::LocalTime>();
  return NewLocalTime(time);
}

int64_t Wrapper::NetworkSecondsOf(const Structures::LocalTime* time) {
  if (!time) return 0;
  // The values are matched by position, so they must follow the field order of XPM_LocalTime.
  XPM_LocalTime local{time->Second,  time->Minute,  time->Hour,    time->Day,           time->Month,
                      time->Year,    time->WeekDay, time->YearDay, time->DaylightSaving};
  uint32_t seconds = 0;
  // A time the middleware cannot place counts as if its zone were GMT.
  if (XPM_LocalTime2NetworkSeconds(local, &seconds) != 0) return time->GetTicks();
  return seconds;
}

Structures::LocalTime* Wrapper::LocalTimeOfNetworkSeconds(int64_t seconds) {
  XPM_LocalTime local{};
  // The range is tested before the cast, which would otherwise wrap: -1 would become 4294967295, a
  // valid-looking late time.
  if (seconds >= 0 && seconds <= UINT32_MAX && XPM_NetworkSeconds2LocalTime(static_cast<uint32_t>(seconds), &local) == 0)
    return NewLocalTime(local);
  // As NetworkSecondsOf counts a time the middleware cannot place.
  auto* epoch = Ew::New<Structures::LocalTime>();
  // Year 70 is 1970, the start from which the fallback counts its ticks.
  epoch->Year = 70;
  epoch->Day = 1;
  return epoch->AddTicks(seconds);
}

Structures::LocalTime* Wrapper::LocalTimeAfter(const Structures::LocalTime* start, int64_t seconds) {
  if (!start) return nullptr;
  // Adding in seconds lets the conversions carry into minutes, days and years: 23:59:30 plus 45
  // gives 00:00:15 on the next day when no clock change lies between.
  return LocalTimeOfNetworkSeconds(NetworkSecondsOf(start) + seconds);
}

int32_t Wrapper::SetCurrentTime(Structures::LocalTime* time) {
  // A set lock and a null time give the same Refused result.
  if (GetOSDLock()) return Refused;
  if (!time) return Refused;
  XPM_LocalTime value{time->Second, time->Minute, time->Hour,    time->Day,           time->Month,
                      time->Year,   time->WeekDay, time->YearDay, time->DaylightSaving};
  std::printf(
      "Set time to XPM with sec[%ld] min[%ld] hour[%ld] day[%ld] mon[%ld] year[%ld] wday[%ld ]yday[%ld] dst[%ld]\n",
      static_cast<long>(value.second), static_cast<long>(value.minute), static_cast<long>(value.hour),
      static_cast<long>(value.day), static_cast<long>(value.month), static_cast<long>(value.year),
      static_cast<long>(value.week_day), static_cast<long>(value.year_day), static_cast<long>(value.daylight_saving));
  return XPM_SetLocalTime(value);
}

// Folds the middleware's number into yes or no; GetAutoTimeUpdateStatus returns the number itself,
// so a status of 2 is true here and 2 there.
bool Wrapper::GetAutoTimeUpdate() {
  int on = 0;
  return XPM_GetAutoTimeUpdate(&on) == 0 && on != 0;
}

int32_t Wrapper::SetAutoTimeUpdate(bool on) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Auto Time Update", on ? 1 : 0);
  return XPM_SetAutoTimeUpdate(on ? 1 : 0);
}

int32_t Wrapper::GetAutoTimeUpdateStatus() {
  int status = 0;
  return XPM_GetAutoTimeUpdate(&status) == 0 ? status : 0;
}

int32_t Wrapper::SetAutoTimeUpdateStatus(int32_t status) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Auto Time Update", status);
  return XPM_SetAutoTimeUpdate(status);
}

int32_t Wrapper::OnGetTimeZone() {
  int zone = 0, daylight = 0;
  if (XPM_GetTimeZone(&zone, &daylight) != 0) zone = 0;
  return TimeZone = zone;
}

int32_t Wrapper::OnGetDaylightSavingTime() {
  int zone = 0, daylight = 0;
  if (XPM_GetTimeZone(&zone, &daylight) != 0) daylight = 0;
  // Any nonzero value is reported as 1.
  return DaylightSavingTime = daylight != 0 ? 1 : 0;
}

// Each setter keeps the other half of the middleware's setting; when it
// cannot be read it counts as 0.
void Wrapper::OnSetTimeZone(int32_t zone) {
  TimeZone = zone;
  int current_zone = 0, daylight = 0;
  if (XPM_GetTimeZone(&current_zone, &daylight) != 0) daylight = 0;
  // With zone 5 and daylight 1 in force, setting zone 7 writes 7 and 1.
  XPM_SetTimeZone(zone, daylight);
}

void Wrapper::OnSetDaylightSavingTime(int32_t on) {
  DaylightSavingTime = on;
  int zone = 0, daylight = 0;
  if (XPM_GetTimeZone(&zone, &daylight) != 0) zone = 0;
  // The middleware gets 0 or 1, while the member keeps the value as it was given.
  XPM_SetTimeZone(zone, on != 0 ? 1 : 0);
}

double Wrapper::GetGMTOffset(int32_t zone, bool daylight_saving) {
  float hours = 0.0f;
  // The offset is fractional because some zones lie half an hour off. A failed call gives 0.0, the
  // same as GMT itself.
  if (XPM_GetGMTOffset(zone, static_cast<int8_t>(daylight_saving ? 1 : 0), &hours) != 0) return 0.0;
  return hours;
}

Structures::AMPMHour* Wrapper::Convert24HourToAMPM(int32_t hour) {
  auto* result = Ew::New<Structures::AMPMHour>();
  // A remainder in C++ keeps the sign, so 24 is added before the second one: -1 gives -1, then 23.
  // Hour 24 becomes 0.
  hour = ((hour % 24) + 24) % 24;
  result->IsAM = hour < 12;
  int32_t twelve = hour % 12;
  // Hours 0 and 12 both leave 0 here and are shown as 12; IsAM tells them apart.
  result->Hour = twelve == 0 ? 12 : twelve;
  return result;
}

// Expects an hour from 1 to 12. 12 AM gives 0, 12 PM stays 12 and 3 PM gives 15.
int32_t Wrapper::ConvertAMPMTo24Hour(int32_t hour, bool am) {
  if (am) return hour == 12 ? 0 : hour;
  return hour == 12 ? 12 : hour + 12;
}

XString Wrapper::GetTimeAMPM(int32_t hour, int32_t minute) {
  Structures::AMPMHour* twelve = Convert24HourToAMPM(hour);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(twelve->Hour), static_cast<int>(minute));
  // 15:05 becomes 03:05 followed directly by the PM text; no space is added here.
  return EwConcatString(EwNewStringAnsi(text), Strings::Text(twelve->IsAM ? Strings::SID_AM : Strings::SID_PM));
}

}  // namespace Wrapper
