// What the recording lists write of dates, times, lengths and margins, and
// the marks they choose, in a table of cases.
#include "lists_fixture.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Record/RowTexts.h"
#include "units/Record/TimerRules.h"
#include "units/SkinControls/SkinArt.h"

// Checks the functions that turn the values of a recording into the words and marks of the list
// rows. Most cases stand in tables whose entries lie on both sides of a limit, such as 59 and 60
// seconds. The fixture loads the day and month names once per test, and At builds the times that
// are passed in. Values outside the known ranges give an empty text or no mark, so a list can show
// a damaged row without special handling.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace RecordListTests {
namespace {

class RowTexts : public RecordListTest {
 protected:
  // Takes the year and month as people write them and stores them as the structure counts them:
  // 2010 and 3 become 110 and 2. The weekday, with 0 for Sunday, is stored as given and not
  // checked against the date.
  static Structures::LocalTime* At(int32_t year, int32_t month, int32_t day, int32_t weekDay, int32_t hour,
                                   int32_t minute) {
    auto* time = Ew::New<Structures::LocalTime>();
    time->Year = year - 1900;
    time->Month = month - 1;
    time->Day = day;
    time->WeekDay = weekDay;
    time->Hour = hour;
    time->Minute = minute;
    return time;
  }
  Record::RowNames names;
  void SetUp() override {
    // The base fixture is set up first, since loading the names relies on what it prepares.
    RecordListTest::SetUp();
    names.Load();
  }
};

TEST_F(RowTexts, DatesTimesAndLengths) {
  Structures::LocalTime* march = At(2010, 3, 7, 0, 21, 5);
  EXPECT_EQ("Sun, Mar 07", A(Record::ScheduleDateText(names, march)));
  EXPECT_EQ("Mar 07", A(Record::ShowDateText(names, march)));
  EXPECT_EQ("Wed, Dec 30", A(Record::ScheduleDateText(names, At(2009, 12, 30, 3, 12, 30))));
  EXPECT_EQ("", A(Record::ScheduleDateText(names, nullptr)));
  EXPECT_EQ("09:05PM", A(device->GetTimeAMPM(march->Hour, march->Minute)));
  const struct {
    // Seconds are cut off and not rounded, so 59 gives 00:00. The hours are not limited to two
    // digits: 361800 seconds give 100:30.
    int32_t seconds;
    const char* text;
  } lengths[] = {{5400, "01:30"}, {59, "00:00"}, {36000, "10:00"}, {0, "00:00"}, {100 * 3600 + 30 * 60, "100:30"}};
  for (const auto& length : lengths) EXPECT_EQ(length.text, A(Record::DurationText(length.seconds))) << length.seconds;
  // The end wraps past midnight once.
  EXPECT_EQ("11:30PM - 01:00AM", A(Record::TimeRangeText(device, At(2012, 1, 1, 0, 23, 30), 90 * 60)));
  // 23:45 plus 30 minutes is 24:15, which is written as 12:15AM.
  EXPECT_EQ("11:45PM - 12:15AM", A(Record::TimeRangeText(device, At(2012, 1, 1, 0, 23, 45), 30 * 60)));
  EXPECT_EQ("", A(Record::TimeRangeText(device, nullptr, 30 * 60)));
}

TEST_F(RowTexts, MarginsAtTheirBoundariesAndTheMethod) {
  // Margins count in whole minutes, and less than one is on time. An early start is worded up to
  // 10 minutes and a late end up to 60, so 660 seconds are blank on one side and 11 minutes on the
  // other. Anything longer or negative is blank.
  const struct {
    int32_t seconds;
    const char* early;
    const char* delay;
  } margins[] = {{0, "On Time", "On Time"},          {59, "On Time", "On Time"},
                 {60, "1 min. Early", "1 min. Delay"}, {600, "10 min. Early", "10 min. Delay"},
                 {660, "", "11 min. Delay"},          {3600, "", "60 min. Delay"},
                 {3660, "", ""},                      {-60, "", ""}};
  for (const auto& margin : margins) {
    EXPECT_EQ(margin.early, A(Record::StartEarlyText(margin.seconds))) << margin.seconds;
    EXPECT_EQ(margin.delay, A(Record::EndDelayText(margin.seconds))) << margin.seconds;
  }
  EXPECT_EQ("Timer", A(Record::MethodText(1)));
  EXPECT_EQ("Guide", A(Record::MethodText(2)));
  EXPECT_EQ("", A(Record::MethodText(3)));
}

TEST_F(RowTexts, ScheduleTimesByRepeatType) {
  // 5 January 2015 was a Monday.
  EXPECT_EQ(1, Record::GetWeekDay(2015, 1, 5));
  // Here the month counts from 1, unlike the one stored in LocalTime, and the result counts from 0
  // for Sunday.
  EXPECT_EQ(0, Record::GetWeekDay(2012, 1, 1));
  EXPECT_EQ(3, Record::GetWeekDay(2009, 12, 30));
  EXPECT_EQ(1, Record::GetWeekDay(2000, 2, 28));
  Structures::LocalTime* start = At(2015, 1, 5, 1, 9, 30);
  // 5400 seconds from 09:30 end at 11:00. An unknown type such as 0 or 9 loses only the words for
  // the day; the " at " and the times stay.
  const struct {
    int32_t type;
    const char* text;
  } cases[] = {{1, "Every day at 09:30AM - 11:00AM"},
               {2, "Monday to Friday at 09:30AM - 11:00AM"},
               {3, "Saturday and Sunday at 09:30AM - 11:00AM"},
               {4, "Monday Jan 05, 2015 at 09:30AM - 11:00AM"},
               {5, "Every Monday at 09:30AM - 11:00AM"},
               {0, " at 09:30AM - 11:00AM"},
               {9, " at 09:30AM - 11:00AM"}};
  for (const auto& row : cases)
    EXPECT_EQ(row.text, A(Record::ScheduleTimeText(row.type, start, 5400, names))) << row.type;
  // Without a start the result is null and not an empty text, unlike the date and range functions
  // above, so a caller has to check for it.
  EXPECT_EQ(nullptr, Record::ScheduleTimeText(4, nullptr, 5400, names));
}

TEST_F(RowTexts, StatusAndRepeatMarks) {
  auto bitmap = [](const XVariant<XResourceData>& record) { return SkinBin::Art::Bitmap(record); };
  // In this table no status has a mark in both lists: 3 and 19 belong to recorded shows, the other
  // marks to schedules. Statuses 6, 7, 9 and 12 share the failed mark, while 2 and 13 have none.
  const struct {
    int32_t status;
    const XVariant<XResourceData>* schedule;  // null: no mark
    const XVariant<XResourceData>* show;
  } marks[] = {{1, &Bitmaps::RecordStatusInRecording, nullptr},
               {2, nullptr, nullptr},
               {3, nullptr, &Bitmaps::RecordStatusStop},
               {4, &Bitmaps::RecordStatusNoUSB, nullptr},
               {5, &Bitmaps::RecordStatusNoSize, nullptr},
               {6, &Bitmaps::RecordStatusFailed, nullptr},
               {7, &Bitmaps::RecordStatusFailed, nullptr},
               {9, &Bitmaps::RecordStatusFailed, nullptr},
               {12, &Bitmaps::RecordStatusFailed, nullptr},
               {13, nullptr, nullptr},
               {18, &Bitmaps::RecordStatusWillRecord, nullptr},
               // A show recorded to its end has the completed mark, not "will record".
               {19, nullptr, &Bitmaps::RecordStatusComplete}};
  for (const auto& mark : marks) {
    EXPECT_EQ(mark.schedule ? bitmap(*mark.schedule) : nullptr, Record::ScheduleStatusBitmap(mark.status))
        << mark.status;
    EXPECT_EQ(mark.show ? bitmap(*mark.show) : nullptr, Record::ShowStatusBitmap(mark.status)) << mark.status;
  }
  // The index is the repeat type. Types 1 to 5 have a mark, and 0 and 6 test the values just
  // outside. The Daily mark at 2 goes with the type that is worded "Monday to Friday", not with
  // every day.
  const XVariant<XResourceData>* repeats[] = {nullptr,
                                              &Bitmaps::EPG_RecordTypeEveryday,
                                              &Bitmaps::EPG_RecordTypeDaily,
                                              &Bitmaps::EPG_RecordTypeWeekendly,
                                              &Bitmaps::EPG_RecordTypeOnce,
                                              &Bitmaps::EPG_RecordTypeWeekly,
                                              nullptr};
  for (int32_t type = 0; type <= 6; ++type)
    EXPECT_EQ(repeats[type] ? bitmap(*repeats[type]) : nullptr, Record::RepeatBitmap(type)) << type;
}

}  // namespace
}  // namespace RecordListTests
