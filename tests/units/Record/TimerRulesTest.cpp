// The timer screens' arithmetic: week days, day masks, the rule that starts
// a stored timer at once, and the margin texts of the conflict rows.
#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

#include "tests/support/xstring.h"
#include "units/ListForm/ConflictTimerList.h"
#include "units/Record/TimerRules.h"

namespace RecordTests {
namespace {

TEST(TimerRules, WeekDayOfDates) {
  struct Case {
    // Months count from 1 in these rows, and the week day runs from 0 for Sunday to 6 for
    // Saturday: 2012-01-01 gives 0. The rows sit on leap-year edges: 2012-02-29 itself, 2000-03-01
    // just past the leap day of a century year, and 1900, a century year without one.
    int year, month, day, weekday;
  } cases[] = {{2012, 1, 1, 0}, {2012, 2, 29, 3}, {2011, 1, 30, 0}, {2000, 3, 1, 3},
               {1900, 1, 1, 1}, {2026, 12, 15, 2}, {2024, 12, 31, 2}};
  for (const Case& c : cases) EXPECT_EQ(c.weekday, Record::GetWeekDay(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
}

class TimerTexts : public TestSupport::RuntimeTest {};

TEST_F(TimerTexts, DayMaskOfEachRepeatType) {
  auto* tuesday = Ew::New<Structures::LocalTime>();  // 2012-01-03
  // LocalTime counts years from 1900 and months from 0, unlike GetWeekDay above, so 112 and 0 mean
  // January 2012.
  tuesday->Year = 112;
  tuesday->Month = 0;
  tuesday->Day = 3;
  struct Case {
    // Bit n of a mask stands for week day n. Type 1 sets all seven bits, type 2 bits 1 to 5
    // (Monday to Friday), type 3 bits 0 and 6 (the weekend), and types 4 and 5 the single bit of
    // the start's own week day. Types 0 and 6 hand back the mask passed in, here 0x55.
    int type, mask;
  } cases[] = {{1, 0x7F}, {2, 0x3E}, {3, 0x41}, {4, 1 << 2}, {5, 1 << 2}, {0, 0x55}, {6, 0x55}};
  for (const Case& c : cases) EXPECT_EQ(c.mask, Record::DaysOfWeekFor(c.type, tuesday, 0x55)) << c.type;
}

TEST(TimerRules, ImmediateStartRule) {
  constexpr int Sunday = 0, Monday = 1, Tuesday = 2, Saturday = 6;
  auto at = [](int hour, int minute) { return hour * 60 + minute; };
  struct Case {
    const char* what;
    // The times now and start are minutes since midnight, while duration, delay and early are
    // seconds; mixing them up shifts a slot by a factor of 60.
    int now, today, start, duration, delay, early, days;
    bool starts;
  } cases[] = {
      {"weekly slot holds now", at(20, 30), Monday, at(20, 0), 3600, 0, 0, 1 << Monday, true},
      {"weekly slot of another day", at(20, 30), Tuesday, at(20, 0), 3600, 0, 0, 1 << Monday, false},
      {"last minute of the slot", at(21, 0), Monday, at(20, 0), 3600, 0, 0, 1 << Monday, true},
      {"a minute before the start", at(19, 59), Monday, at(20, 0), 3600, 0, 0, 1 << Monday, false},
      {"after the end", at(21, 1), Monday, at(20, 0), 3600, 0, 0, 1 << Monday, false},
      {"end delay keeps it running", at(21, 10), Monday, at(20, 0), 3600, 900, 0, 1 << Monday, true},
      {"daily", at(6, 15), Saturday, at(6, 0), 1800, 0, 0, 0x7F, true},
      {"start equal to end", at(6, 0), Saturday, at(6, 0), 0, 0, 0, 0x7F, true},
      {"start equal to end, a minute on", at(6, 1), Saturday, at(6, 0), 0, 0, 0, 0x7F, false},
      {"past midnight, the day after", at(0, 30), Tuesday, at(23, 0), 7200, 0, 0, 1 << Monday, true},
      {"past midnight, after the end", at(1, 30), Tuesday, at(23, 0), 7200, 0, 0, 1 << Monday, false},
      {"past midnight, before the start", at(22, 0), Monday, at(23, 0), 7200, 0, 0, 1 << Monday, false},
      {"past midnight, on the day", at(23, 30), Monday, at(23, 0), 7200, 0, 0, 1 << Monday, true},
      {"Saturday's slot runs into Sunday", at(0, 20), Sunday, at(23, 50), 3600, 0, 0, 1 << Saturday, true},
      {"early start the evening before", at(23, 58), Sunday, at(0, 2), 3600, 0, 300, 1 << Monday, true},
      {"early start not yet", at(23, 50), Sunday, at(0, 2), 3600, 0, 300, 1 << Monday, false},
      {"early start, on the day", at(0, 30), Monday, at(0, 2), 3600, 0, 300, 1 << Monday, true},
  };
  // Both ends of a slot count: 20:00 plus 3600 s still holds 21:00 but not 21:01, and a delay of
  // 900 s moves the end to 21:15. The day bit belongs to the start, so Saturday 23:50 plus an hour
  // covers Sunday 00:20. An early start can reach back a day: Monday 00:02 less 300 s is Sunday
  // 23:57, so 23:58 starts and 23:50 does not.
  for (const Case& c : cases) {
    Record::TimerSlot slot;
    slot.nowMinute = c.now;
    slot.today = c.today;
    slot.startMinute = c.start;
    slot.duration = c.duration;
    slot.endDelay = c.delay;
    slot.startEarly = c.early;
    slot.days = c.days;
    EXPECT_EQ(c.starts, Record::StartsAtOnce(slot)) << c.what;
  }
}

TEST_F(TimerTexts, MarginTextsOfTheConflictRows) {
  struct Case {
    // Seconds are cut to whole minutes, so 59 still reads as on time. The early text is empty from
    // 11 minutes on, the late text from 61, and a negative margin gives no text at all.
    int seconds;
    const char *early, *late;
  } cases[] = {{0, "On Time", "On Time"}, {59, "On Time", "On Time"}, {60, "1 min -", "1 min +"},
               {120, "2 mins -", "2 mins +"}, {300, "5 mins -", "5 mins +"}, {600, "10 mins -", "10 mins +"},
               {660, "", "11 mins +"}, {3600, "", "60 mins +"}, {3660, "", ""}, {-120, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.early, TestSupport::A(ListForm::StartEarlyText(c.seconds))) << c.seconds;
    EXPECT_EQ(c.late, TestSupport::A(ListForm::EndDelayText(c.seconds))) << c.seconds;
  }
}

}  // namespace
}  // namespace RecordTests
