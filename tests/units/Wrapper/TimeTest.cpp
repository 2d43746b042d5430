// The clock over the simulated set: reading and setting it, zones and
// daylight saving, and the twelve-hour conversions.
#include "platform/xpm_time.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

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
    SCOPED_TRACE(c.hour24);
    Structures::AMPMHour* twelve = wrapper->Convert24HourToAMPM(c.hour24);
    EXPECT_EQ(c.hour12, twelve->Hour);
    EXPECT_EQ(c.am, twelve->IsAM);
    EXPECT_EQ(c.hour24, wrapper->ConvertAMPMTo24Hour(c.hour12, c.am));
    EXPECT_EQ(std::u16string(c.text), std::u16string(wrapper->GetTimeAMPM(c.hour24, 5)));
  }
  EXPECT_EQ(u"12:00AM", std::u16string(wrapper->GetTimeAMPM(0, 0)));
}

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
  EwProcessTimers();
  Structures::LocalTime* now = wrapper->GetCurrentTime();
  EXPECT_EQ((std::vector<int32_t>{30, 59, 23, 9, 2, 113, 6, 67}),
            (std::vector<int32_t>{now->Second, now->Minute, now->Hour, now->Day, now->Month, now->Year, now->WeekDay,
                                  now->YearDay}));
  XPMSIM_Pump(45000);
  now = wrapper->GetCurrentTime();
  EXPECT_EQ((std::vector<int32_t>{15, 0, 0, 10, 0}),
            (std::vector<int32_t>{now->Second, now->Minute, now->Hour, now->Day, now->WeekDay}));
  time->Day = 31;
  time->Month = 1;
  EXPECT_NE(0, wrapper->SetCurrentTime(time));
  XPMSIM_FailCall("XPM_GetLocalTime", 2);
  now = wrapper->GetCurrentTime();
  ASSERT_NE(nullptr, now);
  EXPECT_EQ(0, now->Year + now->Day + now->Hour + now->Second);
}

TEST_F(WrapperTest, ZoneAndDaylightSavingEachKeepTheOther) {
  wrapper->OnSetDaylightSavingTime(5);
  wrapper->OnSetTimeZone(3);
  EXPECT_EQ(1, wrapper->OnGetDaylightSavingTime());
  EXPECT_EQ(3, wrapper->OnGetTimeZone());
  wrapper->OnSetDaylightSavingTime(0);
  EXPECT_EQ(3, wrapper->OnGetTimeZone());
  EXPECT_EQ(0, wrapper->OnGetDaylightSavingTime());
  EXPECT_DOUBLE_EQ(-8.0, wrapper->GetGMTOffset(3, false));
  EXPECT_DOUBLE_EQ(-2.5, wrapper->GetGMTOffset(7, true));
  EXPECT_DOUBLE_EQ(0.0, wrapper->GetGMTOffset(12, false));
  // An unreadable zone counts as zone 0 when the flag is written.
  XPMSIM_FailCall("XPM_GetTimeZone", 2);
  wrapper->OnSetDaylightSavingTime(1);
  const std::vector<std::string> sets = CallsOf("XPM_SetTimeZone");
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ("XPM_SetTimeZone(0, 1)", sets.back());
}

TEST_F(WrapperTest, ClockSettersRefuseUnderTheOsdLock) {
  wrapper->SetOSDLock(true);
  XPMSIM_ClearCalls();
  EXPECT_NE(0, wrapper->SetCurrentTime(Ew::New<Structures::LocalTime>()));
  EXPECT_NE(0, wrapper->SetAutoTimeUpdate(false));
  EXPECT_TRUE(Calls().empty());
  wrapper->SetOSDLock(false);
  ASSERT_EQ(0, wrapper->SetAutoTimeUpdate(false));
  EXPECT_FALSE(wrapper->GetAutoTimeUpdate());
}

}  // namespace
