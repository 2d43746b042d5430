// How the set turns the one instant it keeps (seconds since 1970, UTC, as
// the broadcast's system time gives it) into the time of the viewer's zone,
// and back: the zones' offsets and the United States daylight-saving rules.
// Pure arithmetic: nothing here reads the host's clock or time zone.
#pragma once

#include <cstdint>

namespace clockrules {

constexpr int ZoneCount = 9;

// Minutes from GMT of zones 0-8 (Alaska, Hawaii, Pacific, Mountain,
// Central, Eastern, Atlantic, Newfoundland, Samoa) in standard time.
int StandardOffsetMinutes(int zone);

// Whether daylight time is in effect at `instant` for a viewer of `zone`
// who observes it: from the second Sunday of March, 02:00 standard time,
// to the first Sunday of November, 02:00 daylight time.
bool DaylightAt(int64_t instant, int zone, bool observed);

// The local time at `instant`, as seconds since 1970 read as UTC.
int64_t LocalOf(int64_t instant, int zone, bool observed);

// The instant of a local time. The hour skipped in spring counts as
// standard time; the hour met twice in autumn is its daylight one when
// `prefer_daylight`, else its standard one.
int64_t InstantOf(int64_t local, int zone, bool observed, bool prefer_daylight);

// The years the set's clock can show: its screens count the time in 32-bit
// seconds from 1970.
constexpr int FirstYear = 1970, LastYear = 2037;
// Whether a local time (seconds since 1970 read as UTC) lies in those years.
bool Shown(int64_t local);
// Whether the local time of `instant` in the zone lies in those years; any
// number is asked safely.
bool InstantShown(int64_t instant, int zone, bool observed);
// Whether a reading of the host's clock (seconds since 1970) is one a clock
// of our days can give: after 1970 and before the year 10000.
bool HostTimeHolds(int64_t seconds);

}  // namespace clockrules
