// The clock over the simulated set: reading and setting it, zones and
// daylight saving, and the twelve-hour conversions.
#include <ostream>

#include "platform/xpm_time.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Hours 0 and 12 are the edges: both show as 12, told apart only by the AM flag. The table goes
// through each case in both directions, so 21 must give 9 PM and 9 PM must give 21 again.
TEST_F(WrapperTest, TwentyFourHourClockConvertsBothWays) {
  struct Case {
    int32_t hour24, hour12;
    bool am;
    const char16_t* text;  // at minute 5
  };
  const Case cases[] = {{0, 12, true, u"12:05AM"},  {1, 1, true, u"01:05AM"},   {11, 11, true, u"11:05AM"},
                        {12, 12, false, u"12:05PM"}, {13, 1, false, u"01:05PM"}, {21, 9, false, u"09:05PM"},
                        {23, 11, false, u"11:05PM"}};
  for (const Case& c : cases) {
    // Names the 24-hour value in a failure message, since the checks below share the same lines
    // for all cases.
    SCOPED_TRACE(c.hour24);
    Structures::AMPMHour* twelve = wrapper->Convert24HourToAMPM(c.hour24);
    EXPECT_EQ(c.hour12, twelve->Hour);
    EXPECT_EQ(c.am, twelve->IsAM);
    EXPECT_EQ(c.hour24, wrapper->ConvertAMPMTo24Hour(c.hour12, c.am));
    EXPECT_EQ(std::u16string(c.text), std::u16string(wrapper->GetTimeAMPM(c.hour24, 5)));
  }
  // Minute 0 must be padded to two digits, just as minute 5 is above.
  EXPECT_EQ(u"12:00AM", std::u16string(wrapper->GetTimeAMPM(0, 0)));
}

// Years count from 1900 and months from 0, so 113, 2, 9 is 9 March 2013. The test sets 23:59:30 on
// that day, lets the runtime's time pass without effect, then lets the simulated set's time pass
// across midnight.
TEST_F(WrapperTest, ClockRunsOnTheMiddlewaresTimeOnly) {
  auto* time = Ew::New<Structures::LocalTime>();
  time->Year = 113;
  time->Month = 2;
  time->Day = 9;
  time->Hour = 23;
  time->Minute = 59;
  time->Second = 30;
  ASSERT_EQ(0, wrapper->SetCurrentTime(time));
  // Runtime timers do not move the set's clock.
  Advance(120000);
  // Two minutes of runtime time are handed to the timers here. The seconds must still read 30
  // below, which shows that the clock is not kept by a runtime timer.
  EwProcessTimers();
  Structures::LocalTime* now = wrapper->GetCurrentTime();
  // The last two values were never set: the set derives them from the date. 9 March 2013 is a
  // Saturday, day 6 with Sunday as 0, and its day of the year counted from 0 is 31 + 28 + 9 - 1 =
  // 67.
  EXPECT_EQ((std::vector<int32_t>{30, 59, 23, 9, 2, 113, 6, 67}),
            (std::vector<int32_t>{now->Second, now->Minute, now->Hour, now->Day, now->Month, now->Year, now->WeekDay,
                                  now->YearDay}));
  // The pump takes milliseconds: 45 seconds after 23:59:30 is 00:00:15 on the 10th, a Sunday, so
  // the weekday wraps from 6 to 0.
  XPMSIM_Pump(45000);
  now = wrapper->GetCurrentTime();
  EXPECT_EQ((std::vector<int32_t>{15, 0, 0, 10, 0}),
            (std::vector<int32_t>{now->Second, now->Minute, now->Hour, now->Day, now->WeekDay}));
  // The same object now holds 31 February, a date that does not exist, and the setter must answer
  // with a nonzero status.
  time->Day = 31;
  time->Month = 1;
  EXPECT_NE(0, wrapper->SetCurrentTime(time));
  // With the clock read made to fail, the getter still returns an object, with zeros in the fields
  // summed below, so a caller need not test for null in this case.
  XPMSIM_FailCall("XPM_GetLocalTime", 2);
  now = wrapper->GetCurrentTime();
  ASSERT_NE(nullptr, now);
  EXPECT_EQ(0, now->Year + now->Day + now->Hour + now->Second);
}

// The middleware takes zone and daylight flag in one call, so each setter has to read the other
// value first and pass it along. Any slip there would show as a zone lost when the flag is
// written, or the reverse.
TEST_F(WrapperTest, ZoneAndDaylightSavingEachKeepTheOther) {
  // The flag is reduced to 0 or 1: the 5 written here reads back as 1.
  wrapper->OnSetDaylightSavingTime(5);
  wrapper->OnSetTimeZone(3);
  EXPECT_EQ(1, wrapper->OnGetDaylightSavingTime());
  EXPECT_EQ(3, wrapper->OnGetTimeZone());
  wrapper->OnSetDaylightSavingTime(0);
  EXPECT_EQ(3, wrapper->OnGetTimeZone());
  EXPECT_EQ(0, wrapper->OnGetDaylightSavingTime());
  // Zones 0-8: Alaska, Hawaii, Pacific, Mountain, Central, Eastern,
  // Atlantic, Newfoundland, Samoa.
  const double standard[] = {-9.0, -10.0, -8.0, -7.0, -6.0, -5.0, -4.0, -3.5, -11.0};
  for (int32_t zone = 0; zone < 9; ++zone) {
    SCOPED_TRACE(zone);
    EXPECT_DOUBLE_EQ(standard[zone], wrapper->GetGMTOffset(zone, false));
    // The daylight argument adds one hour whatever the zone, so zone 7 goes from -3.5 to -2.5.
    // Whether a zone observes daylight saving in practice plays no part.
    EXPECT_DOUBLE_EQ(standard[zone] + 1.0, wrapper->GetGMTOffset(zone, true));
  }
  // A zone outside the table gives an offset of 0 and no error.
  EXPECT_DOUBLE_EQ(0.0, wrapper->GetGMTOffset(12, false));
  // An unreadable zone counts as zone 0 when the flag is written.
  XPMSIM_FailCall("XPM_GetTimeZone", 2);
  // The zone was 3 until here. The 0 in the logged call can therefore only come from the fallback
  // for the failed read.
  wrapper->OnSetDaylightSavingTime(1);
  const std::vector<std::string> sets = CallsOf("XPM_SetTimeZone");
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ("XPM_SetTimeZone(0, 1)", sets.back());
}

// A local time as the set's clock gives it, and the daylight flag.
struct Shown {
  // Year and month are kept as the clock gives them, from 1900 and from 0: {112, 2, 11, 1, 59, 30,
  // 0} is 11 March 2012, 01:59:30 standard time.
  int32_t year, month, day, hour, minute, second, daylight;
  // Compares the daylight flag too, so the right hour with the wrong flag still fails.
  bool operator==(const Shown&) const = default;
};

// The test framework finds this operator through the namespace of Shown and uses it to print
// values that differ. The case above prints as 2012-3-11 1:59:30 standard.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.year + 1900 << "-" << s.month + 1 << "-" << s.day << " " << s.hour << ":" << s.minute << ":"
             << s.second << (s.daylight ? " daylight" : " standard");
}

// Weekday and day of the year are left out, so the tables below need not state them. The clock
// read must succeed for the result to mean anything.
Shown ShownNow(Wrapper::Wrapper* wrapper) {
  Structures::LocalTime* now = wrapper->GetCurrentTime();
  return {now->Year, now->Month, now->Day, now->Hour, now->Minute, now->Second, now->DaylightSaving};
}

// The assertion needs a function returning void, and when it fails it leaves only this helper, not
// the calling test. Weekday and day of the year are not filled in, as the set works them out.
void SetClock(Wrapper::Wrapper* wrapper, const Shown& local) {
  auto* time = Ew::New<Structures::LocalTime>();
  time->Year = local.year;
  time->Month = local.month;
  time->Day = local.day;
  time->Hour = local.hour;
  time->Minute = local.minute;
  time->Second = local.second;
  time->DaylightSaving = local.daylight;
  ASSERT_EQ(0, wrapper->SetCurrentTime(time));
}

// The clock across the spring and autumn changes of 2012 (11 March, 4
// November): set to a local time, it shows that time, then runs on the
// set's own time for one minute and another.
TEST_F(WrapperTest, ClockFollowsTheDaylightSavingRulesWhenObserved) {
  struct Case {
    const char* name;
    int32_t zone, observed;
    Shown set;
    Shown shown[3];  // at once, a minute later, two minutes later
  };
  // The daylight flag in the time to set matters only where the local time occurs twice: on 4
  // November 01:59 with flag 1 goes on to 01:00, with flag 0 to 02:00. Elsewhere the rules
  // override it, so noon in July set with flag 0 shows flag 1. The skipped 02:30 in March is read
  // as standard time, which is 03:30 daylight time.
  const Case cases[] = {
      {"Eastern, spring: the minute after 01:59 is 03:00",
       5,
       1,
       {112, 2, 11, 1, 59, 30, 0},
       {{112, 2, 11, 1, 59, 30, 0}, {112, 2, 11, 3, 0, 30, 1}, {112, 2, 11, 3, 1, 30, 1}}},
      {"Pacific, spring",
       2,
       1,
       {112, 2, 11, 1, 59, 30, 0},
       {{112, 2, 11, 1, 59, 30, 0}, {112, 2, 11, 3, 0, 30, 1}, {112, 2, 11, 3, 1, 30, 1}}},
      {"Eastern, spring, at 03:00:30",
       5,
       1,
       {112, 2, 11, 3, 0, 30, 1},
       {{112, 2, 11, 3, 0, 30, 1}, {112, 2, 11, 3, 1, 30, 1}, {112, 2, 11, 3, 2, 30, 1}}},
      {"Pacific, spring, at 03:00:30",
       2,
       1,
       {112, 2, 11, 3, 0, 30, 0},
       {{112, 2, 11, 3, 0, 30, 1}, {112, 2, 11, 3, 1, 30, 1}, {112, 2, 11, 3, 2, 30, 1}}},
      {"Eastern, 02:30 does not exist in spring: it counts as standard time",
       5,
       1,
       {112, 2, 11, 2, 30, 0, 0},
       {{112, 2, 11, 3, 30, 0, 1}, {112, 2, 11, 3, 31, 0, 1}, {112, 2, 11, 3, 32, 0, 1}}},
      {"Eastern, autumn: 01:59 daylight time is followed by 01:00 standard time",
       5,
       1,
       {112, 10, 4, 1, 59, 30, 1},
       {{112, 10, 4, 1, 59, 30, 1}, {112, 10, 4, 1, 0, 30, 0}, {112, 10, 4, 1, 1, 30, 0}}},
      {"Pacific, autumn",
       2,
       1,
       {112, 10, 4, 1, 59, 30, 1},
       {{112, 10, 4, 1, 59, 30, 1}, {112, 10, 4, 1, 0, 30, 0}, {112, 10, 4, 1, 1, 30, 0}}},
      {"Eastern, autumn, the second 01:59 goes on to 02:00",
       5,
       1,
       {112, 10, 4, 1, 59, 30, 0},
       {{112, 10, 4, 1, 59, 30, 0}, {112, 10, 4, 2, 0, 30, 0}, {112, 10, 4, 2, 1, 30, 0}}},
      {"Pacific, autumn, the second 01:59",
       2,
       1,
       {112, 10, 4, 1, 59, 30, 0},
       {{112, 10, 4, 1, 59, 30, 0}, {112, 10, 4, 2, 0, 30, 0}, {112, 10, 4, 2, 1, 30, 0}}},
      {"Eastern, summer is daylight time",
       5,
       1,
       {112, 6, 4, 12, 0, 0, 0},
       {{112, 6, 4, 12, 0, 0, 1}, {112, 6, 4, 12, 1, 0, 1}, {112, 6, 4, 12, 2, 0, 1}}},
      {"Eastern, winter is standard time",
       5,
       1,
       {112, 0, 1, 8, 0, 0, 1},
       {{112, 0, 1, 8, 0, 0, 0}, {112, 0, 1, 8, 1, 0, 0}, {112, 0, 1, 8, 2, 0, 0}}},
      {"Eastern, not observed: no change in spring",
       5,
       0,
       {112, 2, 11, 1, 59, 30, 0},
       {{112, 2, 11, 1, 59, 30, 0}, {112, 2, 11, 2, 0, 30, 0}, {112, 2, 11, 2, 1, 30, 0}}},
      {"Pacific, not observed: no change in autumn",
       2,
       0,
       {112, 10, 4, 1, 59, 30, 1},
       {{112, 10, 4, 1, 59, 30, 0}, {112, 10, 4, 2, 0, 30, 0}, {112, 10, 4, 2, 1, 30, 0}}},
      {"Newfoundland, half an hour off, springs forward at its own 02:00",
       7,
       1,
       {113, 2, 10, 1, 59, 0, 0},
       {{113, 2, 10, 1, 59, 0, 0}, {113, 2, 10, 3, 0, 0, 1}, {113, 2, 10, 3, 1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zone and observance come before the clock, because the local time is understood by the rules
    // in force when it is set. Both are written for every case, so nothing carries over from the
    // one before.
    wrapper->OnSetTimeZone(c.zone);
    wrapper->OnSetDaylightSavingTime(c.observed);
    SetClock(wrapper, c.set);
    for (int minute = 0; minute < 3; ++minute) {
      // The first reading is taken before any time passes. The two later ones each follow another
      // 60 seconds of the set's own time.
      if (minute > 0) XPMSIM_Pump(60000);
      EXPECT_EQ(c.shown[minute], ShownNow(wrapper)) << minute << " minute(s) on";
    }
  }
}

// A zone change with the clock following the broadcast shows the same
// instant in the new zone; a clock set by hand keeps the time typed.
TEST_F(WrapperTest, ZoneChangeMovesABroadcastClockAndKeepsOneSetByHand) {
  struct Case {
    const char* name;
    // 0 is a clock set by hand, 1 follows the broadcast and 2 the network. The cases expect 1 and
    // 2 to behave alike.
    int32_t autoUpdate;
    int32_t fromZone, fromObserved, toZone, toObserved;
    Shown set, shown;
  };
  // The expected times follow from the offsets: Eastern is -5 and Pacific -8, so 08:29 becomes
  // 05:29, and 22:00 the other way becomes 01:00 the next day. Giving up daylight time in July
  // takes 08:29 back to 07:29. Set by hand, the clock stays at 08:29 and only the flag changes.
  const Case cases[] = {
      {"broadcast, Eastern to Pacific", 1, 5, 0, 2, 0, {112, 0, 1, 8, 29, 0, 0}, {112, 0, 1, 5, 29, 0, 0}},
      {"broadcast, Pacific to Eastern across midnight", 1, 2, 0, 5, 0, {112, 0, 1, 22, 0, 0, 0},
       {112, 0, 2, 1, 0, 0, 0}},
      {"network time, Eastern to Alaska", 2, 5, 0, 0, 0, {112, 0, 1, 8, 29, 0, 0}, {112, 0, 1, 4, 29, 0, 0}},
      {"broadcast, daylight saving given up in summer", 1, 5, 1, 5, 0, {112, 6, 4, 8, 29, 0, 1},
       {112, 6, 4, 7, 29, 0, 0}},
      {"broadcast, daylight saving taken up in summer", 1, 2, 0, 2, 1, {112, 6, 4, 8, 29, 0, 0},
       {112, 6, 4, 9, 29, 0, 1}},
      {"by hand, Eastern to Pacific", 0, 5, 0, 2, 0, {112, 0, 1, 8, 29, 0, 0}, {112, 0, 1, 8, 29, 0, 0}},
      {"by hand, daylight saving given up in summer", 0, 5, 1, 5, 0, {112, 6, 4, 8, 29, 0, 1},
       {112, 6, 4, 8, 29, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The update mode and the starting zone are set before the clock, since a later change of zone
    // could move the time just set.
    ASSERT_EQ(0, wrapper->SetAutoTimeUpdateStatus(c.autoUpdate));
    wrapper->OnSetTimeZone(c.fromZone);
    wrapper->OnSetDaylightSavingTime(c.fromObserved);
    SetClock(wrapper, c.set);
    // Only the value that differs is written, so each case tests a single change, either of the
    // zone or of the observance.
    if (c.toZone != c.fromZone) wrapper->OnSetTimeZone(c.toZone);
    if (c.toObserved != c.fromObserved) wrapper->OnSetDaylightSavingTime(c.toObserved);
    EXPECT_EQ(c.shown, ShownNow(wrapper));
    XPMSIM_Pump(60000);
    Shown later = c.shown;
    // Adding to the minute without a carry is enough here, as the expected minutes are 0 or 29.
    later.minute += 1;
    EXPECT_EQ(later, ShownNow(wrapper)) << "the clock runs on";
  }
}

TEST_F(WrapperTest, ClockSettersRefuseUnderTheOsdLock) {
  wrapper->SetOSDLock(true);
  // The log is emptied after taking the lock, so whatever the lock itself calls is not counted.
  // The empty log below then shows that both setters refuse before they reach the middleware.
  XPMSIM_ClearCalls();
  EXPECT_NE(0, wrapper->SetCurrentTime(Ew::New<Structures::LocalTime>()));
  EXPECT_NE(0, wrapper->SetAutoTimeUpdate(false));
  EXPECT_TRUE(Calls().empty());
  wrapper->SetOSDLock(false);
  // The same call succeeds once the lock is gone, so the refusal above came from the lock and not
  // from the argument.
  ASSERT_EQ(0, wrapper->SetAutoTimeUpdate(false));
  EXPECT_FALSE(wrapper->GetAutoTimeUpdate());
}

}  // namespace
