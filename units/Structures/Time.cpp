#include "units/Structures/Time.h"

EW_DEFINE_CLASS(Structures::LocalTime, XObject)
EW_DEFINE_CLASS(Structures::AMPMHour, XObject)
EW_DEFINE_CLASS(Structures::TimerData, XObject)

namespace Structures {

namespace {

constexpr int32_t kNormalYear[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kLeapYear[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kSecondsPerDay = 86400;

// Division rounding toward minus infinity, so that times before 1970 split
// into a day and a non-negative second of the day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days from 1970-01-01 to January 1st of a full year (Gregorian calendar).
int64_t DaysToYear(int64_t year) {
  int64_t y = year - 1;
  return 365 * (year - 1970) + (FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400)) - 477;
}

}  // namespace

bool LocalTime::IsLeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t LocalTime::Month2days(int32_t month) {
  return (month >= 0 && month <= 12) ? kNormalYear[month] : 0;
}

int32_t LocalTime::MonthLeapYear2days(int32_t month) {
  return (month >= 0 && month <= 12) ? kLeapYear[month] : 0;
}

int64_t LocalTime::GetTicks() const {
  int64_t year = int64_t{Year} + 1900;
  int64_t days = DaysToYear(year) + (IsLeapYear(year) ? MonthLeapYear2days(Month) : Month2days(Month)) +
                 int64_t{Day} - 1;
  return days * kSecondsPerDay + int64_t{Hour} * 3600 + int64_t{Minute} * 60 + Second;
}

int64_t LocalTime::Difference(const LocalTime* other) const {
  if (!other) return -1;
  return GetTicks() - other->GetTicks();
}

LocalTime* LocalTime::AddTicks(int64_t seconds) const {
  int64_t ticks = GetTicks() + seconds;
  int64_t days = FloorDiv(ticks, kSecondsPerDay);
  int64_t secondOfDay = ticks - days * kSecondsPerDay;

  // Estimate the year from the mean Gregorian year, then correct it.
  int64_t year = 1970 + FloorDiv(days * 400, 146097);
  while (DaysToYear(year) > days) --year;
  while (DaysToYear(year + 1) <= days) ++year;
  int32_t dayOfYear = static_cast<int32_t>(days - DaysToYear(year));

  const int32_t* table = IsLeapYear(year) ? kLeapYear : kNormalYear;
  int32_t month = dayOfYear / 32;  // never past the month sought
  if (month < 11 && table[month + 1] <= dayOfYear) ++month;

  auto* result = Ew::New<LocalTime>();
  result->Year = static_cast<int32_t>(year - 1900);
  result->Month = month;
  result->Day = dayOfYear - table[month] + 1;
  result->Hour = static_cast<int32_t>(secondOfDay / 3600);
  result->Minute = static_cast<int32_t>(secondOfDay / 60 % 60);
  result->Second = static_cast<int32_t>(secondOfDay % 60);
  return result;
}

bool TimerData::Difference(const TimerData* other) const {
  if (!other || !StartTime) return false;
  if (DaysOfWeek != other->DaysOfWeek || Duration != other->Duration || Source != other->Source ||
      Major != other->Major || Minor != other->Minor || Aux1 != other->Aux1 || Enable != other->Enable ||
      TimesType != other->TimesType || Aux2 != other->Aux2 || Aux3 != other->Aux3 ||
      SourceType != other->SourceType || MapId != other->MapId)
    return true;
  // A timer moved to an earlier start is as much a change as a later one.
  if (!other->StartTime) return true;
  return StartTime->Difference(other->StartTime) != 0;
}

}  // namespace Structures
