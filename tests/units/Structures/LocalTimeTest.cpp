/*
 * Checks conversion between calendar fields and ticks, which are seconds counted from 1970-01-01
 * 00:00:00. Each day of 130 years is compared with the C library, and fixed cases then cover leap
 * days, the 32-bit limit and dates before 1970. Stored years count from 1900 and months from 0,
 * while the helpers take full years and do the subtraction. The remaining checks cover time
 * differences and the cumulative month tables, which also supply the month lengths for the
 * day-by-day run.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "runtime/ewrt.h"
#include "units/Structures/Time.h"

namespace {

using Structures::LocalTime;

class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { EwSetCollectorStress(1); }
  void TearDown() override {
    EwSetCollectorStress(0);
    EwReclaimMemory();
  }

  // Month counts from 0 and day from 1, so Make(2040, 5, 1) is 1 June 2040, stored with Year 140.
  static LocalTime* Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    auto* t = Ew::New<LocalTime>();
    t->Year = year - 1900;
    t->Month = month;
    t->Day = day;
    t->Hour = hour;
    t->Minute = minute;
    t->Second = second;
    return t;
  }

  // The C library's own conversion serves as the independent reference.
  static int64_t Reference(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC and normalises those out of range, so 32 January becomes 1
    // February. The midnight check depends on that.
    return static_cast<int64_t>(timegm(&tm));
  }
};

TEST_F(LocalTimeTest, EveryDayFrom1970To2099RoundTrips) {
  static_assert(sizeof(time_t) == 8, "the reference needs 64-bit time");
  int days = 0;
  for (int year = 1970; year <= 2099; ++year) {
    for (int month = 0; month < 12; ++month) {
      // A month's length is the gap between two cumulative entries: February has 60 - 31 = 29 days
      // in a leap year and 59 - 31 = 28 otherwise. December needs entry 12.
      const int inMonth = (LocalTime::IsLeapYear(year) ? LocalTime::MonthLeapYear2days(month + 1) -
                                                             LocalTime::MonthLeapYear2days(month)
                                                       : LocalTime::Month2days(month + 1) - LocalTime::Month2days(month));
      for (int day = 1; day <= inMonth; ++day, ++days) {
        // Spread the time of day so hours, minutes and seconds are all exercised.
        const int hour = days % 24, minute = (days * 7) % 60, second = (days * 13) % 60;
        LocalTime* t = Make(year, month, day, hour, minute, second);
        const int64_t ticks = t->GetTicks();
        // ASSERT ends the run at the first wrong day instead of reporting thousands of follow-on
        // failures.
        ASSERT_EQ(ticks, Reference(year, month, day, hour, minute, second))
            << year << "-" << month + 1 << "-" << day;

        LocalTime* back = t->AddTicks(0);
        ASSERT_EQ(back->Year, year - 1900) << ticks;
        ASSERT_EQ(back->Month, month) << ticks;
        ASSERT_EQ(back->Day, day) << ticks;
        ASSERT_EQ(back->Hour, hour) << ticks;
        ASSERT_EQ(back->Minute, minute) << ticks;
        ASSERT_EQ(back->Second, second) << ticks;

        // One second before midnight rolls over into the next day.
        LocalTime* midnight = Make(year, month, day, 23, 59, 59)->AddTicks(1);
        // On the last day of a month, day + 1 does not exist and is left to timegm to carry over.
        ASSERT_EQ(midnight->GetTicks(), Reference(year, month, day + 1, 0, 0, 0));
        ASSERT_EQ(midnight->Hour + midnight->Minute + midnight->Second, 0);
      }
      // Nothing locks the objects made for each day, so they are released month by month.
      EwReclaimMemory();
    }
  }
  // 130 years of 365 days make 47450, plus 32 leap days from 1972 to 2096.
  EXPECT_EQ(days, 47482);
}

struct TicksCase {
  const char* name;
  int year, month, day, hour, minute, second;
  int64_t ticks;
};

TEST_F(LocalTimeTest, KnownTicks) {
  // The 790 days to 1 March 1972 are two years of 365, plus 31 for January and 29 for February.
  const TicksCase cases[] = {
      {"epoch", 1970, 0, 1, 0, 0, 0, 0},
      {"first leap day after", 1972, 2, 1, 0, 0, 0, 790LL * 86400},
      {"last 32-bit second", 2038, 0, 19, 3, 14, 7, 2147483647LL},
      {"first second past 32 bits", 2038, 0, 19, 3, 14, 8, 2147483648LL},
      {"end of range", 2099, 11, 31, 23, 59, 59, 4102444799LL},
      {"2000 is a leap year", 2000, 2, 1, 0, 0, 0, 951868800LL},
  };
  for (const auto& c : cases) {
    LocalTime* t = Make(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(t->GetTicks(), c.ticks) << c.name;
  }
}

TEST_F(LocalTimeTest, AddTicksAcrossBoundaries) {
  struct Case {
    const char* name;
    int64_t add;
    int year, month, day, hour, minute, second;
  };
  // All from 1972-12-30 12:00:00.
  const Case cases[] = {
      {"last day of a leap year", 86400, 1972, 11, 31, 12, 0, 0},
      {"into the next year", 2 * 86400, 1973, 0, 1, 12, 0, 0},
      {"backwards", -366LL * 86400, 1971, 11, 30, 12, 0, 0},
      {"before 1970", -3LL * 366 * 86400 - 43201, 1969, 11, 27, 23, 59, 59},
      {"past 2038", 66LL * 365 * 86400, 2038, 11, 14, 12, 0, 0},
  };
  // Going back 366 days lands on the same date in 1971 because 29 February 1972 lies between.
  // Going forward 66 times 365 days skips over 16 leap days, so it ends on 14 December 2038
  // instead of the 30th.
  for (const auto& c : cases) {
    LocalTime* base = Make(1972, 11, 30, 12, 0, 0);
    // Nonzero on purpose: the zeros expected below show that these three fields are not carried
    // over into the result.
    base->WeekDay = 6;
    base->YearDay = 364;
    base->DaylightSaving = 1;
    LocalTime* r = base->AddTicks(c.add);
    EXPECT_EQ(r->Year, c.year - 1900) << c.name;
    EXPECT_EQ(r->Month, c.month) << c.name;
    EXPECT_EQ(r->Day, c.day) << c.name;
    EXPECT_EQ(r->Hour, c.hour) << c.name;
    EXPECT_EQ(r->Minute, c.minute) << c.name;
    EXPECT_EQ(r->Second, c.second) << c.name;
    EXPECT_EQ(r->WeekDay, 0) << c.name;
    EXPECT_EQ(r->YearDay, 0) << c.name;
    EXPECT_EQ(r->DaylightSaving, 0) << c.name;
    // Holds only if the base is left unchanged and its daylight saving flag adds nothing to the
    // ticks.
    EXPECT_EQ(r->GetTicks(), base->GetTicks() + c.add) << c.name;
  }
}

// The result is this time minus the argument. With b at tick 0, it equals a's own ticks, which
// exceed 32 bits in 2040; a null argument gives -1.
TEST_F(LocalTimeTest, DifferenceAndMonthTables) {
  LocalTime* a = Make(2040, 5, 1);
  LocalTime* b = Make(1970, 0, 1);
  EXPECT_EQ(a->Difference(b), a->GetTicks());
  EXPECT_GT(a->Difference(b), int64_t{INT32_MAX});
  EXPECT_EQ(b->Difference(a), -a->GetTicks());
  EXPECT_EQ(a->Difference(nullptr), -1);

  // Entry m is the number of days before month m, counted from 0, and entry 12 is the whole year.
  // Other indices give 0.
  const int normal[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const int leap[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (int m = 0; m <= 12; ++m) {
    EXPECT_EQ(LocalTime::Month2days(m), normal[m]) << m;
    EXPECT_EQ(LocalTime::MonthLeapYear2days(m), leap[m]) << m;
  }
  for (int m : {-1, 13, 1000}) {
    EXPECT_EQ(LocalTime::Month2days(m), 0) << m;
    EXPECT_EQ(LocalTime::MonthLeapYear2days(m), 0) << m;
  }
}

}  // namespace
