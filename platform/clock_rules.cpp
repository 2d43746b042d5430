/*
 * Converts between UTC seconds and local time by pure day counting. DaysFromCivil and YearOf go
 * between dates and day numbers, ChangesOf derives from them a year's two daylight-saving
 * instants, and DaylightAt tests against those. LocalOf and InstantOf build on that test.
 */
#include "platform/clock_rules.h"

namespace clockrules {

namespace {

constexpr int Offsets[ZoneCount] = {-9 * 60, -10 * 60, -8 * 60, -7 * 60, -6 * 60, -5 * 60, -4 * 60, -3 * 60 - 30, -11 * 60};
constexpr int64_t Day = 86400;

// Counts years from March, so that a leap day comes last, in eras of 400 years or 146097 days.
// 719468 shifts day 0 to 1970-01-01: that date gives era 4 and day 135080 of it, and 584388 +
// 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t of_era = year - era * 400;
  const int64_t of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t of_days = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  return era * 146097 + of_days - 719468;
}

int64_t YearOf(int64_t seconds) {
  // Rounds down, so that second -1 falls on day -1 and not on day 0.
  int64_t days = seconds >= 0 ? seconds / Day : (seconds - Day + 1) / Day;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t of_era = days - era * 146097;
  const int64_t of_year_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const int64_t of_year = of_era - (365 * of_year_era + of_year_era / 4 - of_year_era / 100);
  const int64_t month_index = (5 * of_year + 2) / 153;
  // Months 10 and 11 counted from March are January and February, which belong to the next
  // calendar year.
  return of_year_era + era * 400 + (month_index >= 10 ? 1 : 0);
}

// Local midnight of the n-th Sunday of a month, as seconds read as UTC.
int64_t NthSunday(int64_t year, int month, int n) {
  const int64_t first = DaysFromCivil(year, month, 1);
  const int64_t weekday = ((first + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
  // March 2024 begins on a Friday (weekday 5): 2 days on is the first Sunday, 7 more the second,
  // the 10th.
  return (first + (7 - weekday) % 7 + 7 * (n - 1)) * Day;
}

// The instants at which daylight time starts and ends in a year.
struct Changes {
  int64_t start, end;
};

Changes ChangesOf(int64_t year, int zone) {
  const int64_t standard = int64_t{StandardOffsetMinutes(zone)} * 60;
  // Each change is at 02:00 by the clock then in force, hence the extra hour in the second offset.
  // At -300 minutes they fall at 07:00 and 06:00 UTC.
  return {NthSunday(year, 3, 2) + 2 * 3600 - standard, NthSunday(year, 11, 1) + 2 * 3600 - (standard + 3600)};
}

}  // namespace

int StandardOffsetMinutes(int zone) { return zone >= 0 && zone < ZoneCount ? Offsets[zone] : 0; }

bool DaylightAt(int64_t instant, int zone, bool observed) {
  if (!observed) return false;
  const Changes changes = ChangesOf(YearOf(instant + int64_t{StandardOffsetMinutes(zone)} * 60), zone);
  return instant >= changes.start && instant < changes.end;
}

int64_t LocalOf(int64_t instant, int zone, bool observed) {
  return instant + int64_t{StandardOffsetMinutes(zone)} * 60 + (DaylightAt(instant, zone, observed) ? 3600 : 0);
}

// Tries both readings and keeps one that DaylightAt confirms. In the autumn hour both hold and
// prefer_daylight decides; in the skipped spring hour neither does, and the standard one is
// returned, so 02:30 comes back from LocalOf as 03:30.
int64_t InstantOf(int64_t local, int zone, bool observed, bool prefer_daylight) {
  const int64_t standard = local - int64_t{StandardOffsetMinutes(zone)} * 60;
  const int64_t daylight = standard - 3600;
  const bool standard_holds = !DaylightAt(standard, zone, observed);
  const bool daylight_holds = DaylightAt(daylight, zone, observed);
  if (daylight_holds && (!standard_holds || prefer_daylight)) return daylight;
  return standard;
}

bool Shown(int64_t local) {
  return local >= DaysFromCivil(FirstYear, 1, 1) * Day && local < DaysFromCivil(LastYear + 1, 1, 1) * Day;
}

bool InstantShown(int64_t instant, int zone, bool observed) {
  // A day either side holds every zone's offset, and keeps the sums below
  // from overflowing.
  if (instant < DaysFromCivil(FirstYear, 1, 1) * Day - Day || instant > DaysFromCivil(LastYear + 1, 1, 1) * Day + Day)
    return false;
  return Shown(LocalOf(instant, zone, observed));
}

bool HostTimeHolds(int64_t seconds) { return seconds > 0 && seconds < DaysFromCivil(10000, 1, 1) * Day; }

}  // namespace clockrules
