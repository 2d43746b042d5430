// The date and time dialog over the simulated set's clock: the update
// choice, the spinner pop-ups, what reaches the clock and what does not.
#include <ctime>

#include "adjust_fixture.h"
#include "platform/xpm_time.h"
#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/DateTimeDialog.h"

namespace AdjustTests {
namespace {

using NonMenuSystem::DateSettingDialog;
using NonMenuSystem::DateTimeDialog;
using NonMenuSystem::TimeSettingDialog;
using PopupTests::A;

// Drives the date and time dialog by keys and direct calls, then checks three places: the dialog's
// texts and spinners, the simulated clock, and the recorded platform calls. The usual path is
// SetClock, then OpenDialog, which reads the clock, then OpenPopup, which walks the focus to a
// button and opens its spinners. Spinner changes show on the dialog's button at once, while the
// clock is written when the pop-up closes. Tests that count writes call RecordCalls after the
// set-up, so that its own calls stay out of the count.
class DateTimeDialogTest : public AdjustTest {
 protected:
  // Takes the calendar month and the full year and converts them to the clock's fields, where
  // January is 0 and years count from 1900: 2012, 3 is stored as year 112, month 2. Clock()
  // returns the raw fields, so checks on it use the converted numbers.
  static void SetClock(int year, int month, int day, int hour, int minute) {
    ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, minute, hour, day, month - 1, year - 1900, 0, 0, 0}));
  }
  static XPM_LocalTime Clock() {
    XPM_LocalTime time{};
    EXPECT_EQ(0, XPM_GetLocalTime(&time));
    return time;
  }
  // The dialog with the clock free to set (no automatic update).
  DateTimeDialog* OpenDialog(int status = 0) {
    // The status is set before the dialog is created, since the dialog takes its check boxes and
    // the lock on its buttons from it. Any status but 0 in these tests locks the buttons, and
    // OpenPopup then cannot reach them.
    EXPECT_EQ(0, XPM_SetAutoTimeUpdate(status));
    return OpenState<DateTimeDialog>(0, Constants::MSG_FROM_MENUSYSTEM);
  }
  // Walks the pop-up group's views and returns the first one of class T, or null when none is
  // there; tests use the null to prove that a pop-up has closed.
  template <class T>
  T* Shown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<T>(view)) return form;
    return nullptr;
  }
  // OK on the date or the time button, reached with the arrows.
  template <class T>
  T* OpenPopup(bool time) {
    // Counts on the focus being on the channel check box, where a new dialog starts: Up leads to
    // the date button, and Right from there to the time button. Once a pop-up has been opened and
    // closed, the focus is elsewhere and these steps no longer fit.
    Key(Core::Up);
    if (time) Key(Core::Right);
    Key(Core::Ok);
    return Shown<T>();
  }
};

TEST_F(DateTimeDialogTest, ShowsTheClockAndTheUpdateChoiceOfTheDevice) {
  // The status is a sum: 1 for the channel, 2 for the network, so 3 checks both boxes. With 0
  // neither source sets the clock, and the two buttons are enabled.
  struct Case {
    int status;
    bool channel, network, buttonsEnabled;
  } cases[] = {{0, false, false, true}, {1, true, false, false}, {2, false, true, false}, {3, true, true, false}};
  SetClock(2012, 3, 7, 21, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    DateTimeDialog* dialog = OpenDialog(c.status);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ("Mar 7, 2012", A(dialog->DateButton.Text));
    EXPECT_EQ("09:05PM", A(dialog->TimeButton.Text));
    EXPECT_EQ(c.channel, dialog->ChannelUpdateCheckBox.IsChecked);
    EXPECT_EQ(c.network, dialog->NTPUpdateCheckBox.IsChecked);
    EXPECT_EQ(c.buttonsEnabled, dialog->DateButton.Enabled);
    EXPECT_EQ(c.buttonsEnabled, dialog->TimeButton.Enabled);
    EXPECT_EQ(!c.buttonsEnabled, dialog->TimeButton.IsDisabled);
    EXPECT_EQ(c.status, dialog->GetAutoUpdateStatus());
    dialog->Close();
  }

  // A status the dialog does not know leaves the boxes and locks the buttons.
  DateTimeDialog* dialog = OpenDialog(1);
  // Opened with 1, the dialog has the channel box checked; 7 must not change that, although its
  // lowest two bits are both set.
  dialog->SetAutoUpdateStatus(7);
  EXPECT_TRUE(dialog->ChannelUpdateCheckBox.IsChecked);
  EXPECT_FALSE(dialog->NTPUpdateCheckBox.IsChecked);
  EXPECT_FALSE(dialog->DateButton.Enabled);
}

TEST_F(DateTimeDialogTest, EachCheckBoxSendsTheCombinedStatusAtOnce) {
  DateTimeDialog* dialog = OpenDialog(2);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(&dialog->ChannelUpdateCheckBox, dialog->Focus.get());
  Key(Core::Up);
  EXPECT_EQ(&dialog->ChannelUpdateCheckBox, dialog->Focus.get()) << "the date button is locked";
  // Recording starts after OpenDialog, whose own XPM_SetAutoTimeUpdate(2) would otherwise break
  // the exact list compared below.
  RecordCalls();
  // Each OK flips one part of the sum: from 2, the channel box gives 2 + 1 = 3, the network box
  // then 3 - 2 = 1, and the channel box again 1 - 1 = 0.
  Key(Core::Ok);
  EXPECT_TRUE(dialog->ChannelUpdateCheckBox.IsChecked);
  EXPECT_EQ(3, device->GetAutoTimeUpdateStatus());
  Key(Core::Down);
  EXPECT_EQ(&dialog->NTPUpdateCheckBox, dialog->Focus.get());
  Key(Core::Ok);
  EXPECT_EQ(1, device->GetAutoTimeUpdateStatus());
  Key(Core::Up);
  Key(Core::Ok);
  EXPECT_EQ(0, device->GetAutoTimeUpdateStatus());
  EXPECT_EQ((std::vector<std::string>{"XPM_SetAutoTimeUpdate(3) = 0", "XPM_SetAutoTimeUpdate(1) = 0",
                                      "XPM_SetAutoTimeUpdate(0) = 0"}),
            Calls("XPM_SetAutoTimeUpdate"));
  EXPECT_TRUE(dialog->DateButton.Enabled);
  // With the status at 0 the same key that was refused at the start now reaches the date button.
  Key(Core::Up);
  EXPECT_EQ(&dialog->DateButton, dialog->Focus.get());
  Key(Core::Right);
  EXPECT_EQ(&dialog->TimeButton, dialog->Focus.get());
  Key(Core::Down);
  EXPECT_EQ(&dialog->ChannelUpdateCheckBox, dialog->Focus.get());
}

TEST_F(DateTimeDialogTest, TheDayFollowsTheLengthOfTheMonthAndTheLeapYears) {
  SetClock(2012, 1, 31, 8, 0);
  DateTimeDialog* dialog = OpenDialog();
  auto* popup = OpenPopup<DateSettingDialog>(false);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(256, popup->Layer);
  // The month spinner counts from 0, while the day and the year spinners hold the numbers as
  // shown.
  EXPECT_EQ(0, popup->MonthSpinner.Current);
  EXPECT_EQ(31, popup->DaySpinner.Current);
  EXPECT_EQ(2012, popup->YearSpinner.Current);
  EXPECT_EQ("Jan", A(popup->MonthSpinner.Text));
  Key(Core::Up);
  EXPECT_EQ(29, popup->DaySpinner.Current) << "31 January becomes 29 February in 2012";
  EXPECT_EQ("Feb 29, 2012", A(dialog->DateButton.Text));
  Key(Core::Up);
  EXPECT_EQ(29, popup->DaySpinner.Current) << "March keeps the day it was given";

  // 31 January moved to April in one change.
  popup->MonthSpinner.OnSetCurrent(0);
  // Setting a spinner from code is followed by an explicit ValueChanged, which fits the day to the
  // month and refreshes the dialog's button; a key press needs no such call.
  popup->ValueChanged(&popup->MonthSpinner);
  popup->DaySpinner.OnSetCurrent(31);
  // The day is still 31 when the month becomes 3, and the single ValueChanged then cuts it to
  // April's 30.
  popup->MonthSpinner.OnSetCurrent(3);
  popup->ValueChanged(&popup->MonthSpinner);
  EXPECT_EQ(30, popup->DaySpinner.Current);
  EXPECT_EQ("Apr 30, 2012", A(dialog->DateButton.Text));

  // February's length by year, over the spinner's whole range.
  popup->MonthSpinner.OnSetCurrent(1);
  for (int32_t year = 2010; year <= 2030; ++year) {
    SCOPED_TRACE(year);
    // Maximum and day go back to 31 for each year, or the previous year's limit would carry over:
    // 2011 leaves the day at 28, and 2012 would then keep 28 instead of being cut to 29.
    popup->DaySpinner.OnSetMaximum(31);
    popup->DaySpinner.OnSetCurrent(31);
    popup->YearSpinner.OnSetCurrent(year);
    popup->ValueChanged(&popup->YearSpinner);
    // Dividing by 4 is enough here, as no century year lies between 2010 and 2030; the leap years
    // met are 2012, 2016, 2020, 2024 and 2028.
    int32_t days = year % 4 == 0 ? 29 : 28;
    EXPECT_EQ(days == 29, popup->IsLeapYear());
    EXPECT_EQ(days, popup->DaySpinner.Maximum);
    EXPECT_EQ(days, popup->DaySpinner.Current);
  }

  // Wrapping: the year after 2030 is 2010; RIGHT from the last spinner is the first.
  popup->YearSpinner.OnSetCurrent(2030);
  Key(Core::Right);
  Key(Core::Right);
  ASSERT_EQ(&popup->YearSpinner, popup->Focus.get());
  Key(Core::Up);
  EXPECT_EQ(2010, popup->YearSpinner.Current);
  Key(Core::Right);
  EXPECT_EQ(&popup->MonthSpinner, popup->Focus.get());
  Key(Core::Left);
  EXPECT_EQ(&popup->YearSpinner, popup->Focus.get());
}

TEST_F(DateTimeDialogTest, APopupOpenedOnAFebruaryDateStopsAtItsLastDay) {
  SetClock(2013, 2, 10, 8, 0);
  OpenDialog();
  auto* popup = OpenPopup<DateSettingDialog>(false);
  ASSERT_NE(popup, nullptr);
  // The limit is checked before any spinner moves, so it must come from the date the pop-up opened
  // with and not from a ValueChanged.
  EXPECT_EQ(28, popup->DaySpinner.Maximum);
  Key(Core::Right);
  popup->DaySpinner.OnSetCurrent(28);
  Key(Core::Up);
  EXPECT_EQ(1, popup->DaySpinner.Current) << "no 29 February 2013";
}

TEST_F(DateTimeDialogTest, TwelveHourTimeIsStoredAsTheDayHour) {
  // The two hours of 12 are the special cases: 12 AM is 0 and 12 PM stays 12. Other PM hours gain
  // 12, so 9 PM is 21, and 11 AM stays as it is.
  struct Case {
    int32_t hour;
    const char* ampm;
    int32_t stored;
  } cases[] = {{12, "AM", 0}, {12, "PM", 12}, {1, "PM", 13}, {11, "AM", 11}, {9, "PM", 21}};
  DateTimeDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + c.ampm);
    dialog->UpdateTimeSettings(c.hour, 5, PopupTests::S(c.ampm));
    EXPECT_EQ(c.stored, dialog->LocalTime->Hour);
    EXPECT_EQ(5, dialog->LocalTime->Minute);
    // UpdateTimeSettings fills the dialog's LocalTime, and LocalTimeChanged carries it to the
    // clock, so the clock is checked after this call.
    dialog->LocalTimeChanged(nullptr);
    EXPECT_EQ(c.stored, Clock().hour);
    EXPECT_EQ(5, Clock().minute);
  }
}

TEST_F(DateTimeDialogTest, TheTimePopupStepsAndWritesTheChangedTimeOnOk) {
  SetClock(2012, 6, 15, 8, 0);
  DateTimeDialog* dialog = OpenDialog();
  auto* popup = OpenPopup<TimeSettingDialog>(true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(8, popup->HourSpinner.Current);
  EXPECT_EQ(0, popup->MinuteSpinner.Current);
  EXPECT_EQ("AM", A(popup->AMPMSpinner.Text));
  RecordCalls();
  Key(Core::Up);
  EXPECT_EQ("09:00 AM", A(dialog->TimeButton.Text));
  Key(Core::Left);
  ASSERT_EQ(&popup->AMPMSpinner, popup->Focus.get()) << "LEFT from the first is the last";
  Key(Core::Up);
  EXPECT_EQ("09:00 PM", A(dialog->TimeButton.Text));
  Key(Core::Up);
  EXPECT_EQ("AM", A(popup->AMPMSpinner.Text)) << "UP on PM wraps to AM";
  // Returns the spinner to PM, so that the hour written is 9 + 12 = 21 and cannot be mistaken for
  // an untouched 9 AM.
  Key(Core::Down);
  EXPECT_TRUE(Calls("XPM_SetLocalTime").empty()) << "nothing is written while the pop-up is open";
  Key(Core::Ok);
  EXPECT_EQ(nullptr, Shown<TimeSettingDialog>());
  // Four spinner steps end in a single write, made when OK closes the pop-up.
  ASSERT_EQ(1u, Calls("XPM_SetLocalTime").size());
  XPM_LocalTime now = Clock();
  EXPECT_EQ(21, now.hour);
  EXPECT_EQ(0, now.minute);
  EXPECT_EQ(15, now.day);
  EXPECT_EQ(dialog, popups->Focus.get()) << "the dialog takes the keys again";
}

TEST_F(DateTimeDialogTest, ClosingAPopupWithoutAChangeWritesNothing) {
  struct Case {
    const char* what;
    bool time;
    uint16_t key;  // 0: the pop-up's time-out
  } cases[] = {
      {"date, BACK", false, Core::Return},
      {"date, OK", false, Core::Ok},
      {"time, BACK", true, Core::Return},
      {"time, time-out", true, 0},
  };
  SetClock(2012, 1, 1, 8, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateTimeDialog* dialog = OpenDialog();
    auto* popup = c.time ? static_cast<NonMenuSystem::WyrWidgetClass*>(OpenPopup<TimeSettingDialog>(true))
                         : static_cast<NonMenuSystem::WyrWidgetClass*>(OpenPopup<DateSettingDialog>(false));
    ASSERT_NE(popup, nullptr);
    // Lets a minute and a half pass with the pop-up open, so the clock has moved on from the time
    // read at opening. That difference alone must not count as a change by the user.
    XPMSIM_Pump(90000);
    RecordCalls();
    if (c.key)
      Key(c.key);
    else
      Wait(60000);
    EXPECT_EQ(nullptr, Shown<TimeSettingDialog>());
    EXPECT_EQ(nullptr, Shown<DateSettingDialog>());
    EXPECT_TRUE(Calls("XPM_SetLocalTime").empty());
    EXPECT_EQ(dialog, Shown<DateTimeDialog>()) << "only the pop-up closed";
    dialog->Close();
  }
}

TEST_F(DateTimeDialogTest, ALeapDayOpensOnItselfAndAChangeKeepsIt) {
  SetClock(2012, 2, 29, 8, 0);
  OpenDialog();
  auto* popup = OpenPopup<DateSettingDialog>(false);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(1, popup->MonthSpinner.Current);
  EXPECT_EQ(29, popup->DaySpinner.Current) << "not 28: the year is known by now";
  EXPECT_EQ(2012, popup->YearSpinner.Current);
  EXPECT_EQ(29, popup->DaySpinner.Maximum);
  // The day stepped down and back writes the 29th, not the 28th.
  Key(Core::Right);
  RecordCalls();
  // Down and Up end on the date the pop-up opened with, yet the spinner was moved, so one write is
  // still expected. BACK closes the pop-up and keeps the change.
  Key(Core::Down);
  EXPECT_EQ(28, popup->DaySpinner.Current);
  Key(Core::Up);
  Key(Core::Return);
  ASSERT_EQ(1u, Calls("XPM_SetLocalTime").size());
  XPM_LocalTime now = Clock();
  EXPECT_EQ(1, now.month);
  EXPECT_EQ(29, now.day);
  EXPECT_EQ(112, now.year);
}

TEST_F(DateTimeDialogTest, AChangedDateKeepsTheTimeThatPassedWhileTheDialogWasOpen) {
  SetClock(2012, 1, 1, 8, 0);
  OpenDialog();
  auto* popup = OpenPopup<DateSettingDialog>(false);
  ASSERT_NE(popup, nullptr);
  // Moves the clock from 8:00 to 8:02 after the dialog has read it. The write must join the new
  // date with the clock's present time.
  XPMSIM_Pump(120000);
  RecordCalls();
  Key(Core::Up);
  Key(Core::Return);
  ASSERT_EQ(1u, Calls("XPM_SetLocalTime").size());
  XPM_LocalTime now = Clock();
  EXPECT_EQ(1, now.month);
  EXPECT_EQ(1, now.day);
  EXPECT_EQ(112, now.year);
  EXPECT_EQ(8, now.hour);
  EXPECT_EQ(2, now.minute) << "not turned back to the time read at opening";
}

TEST_F(DateTimeDialogTest, AFailedClockReadShowsTheCurrentDateAndWritesNothing) {
  // The failure is set up before the dialog opens, because that is when the clock is read.
  XPMSIM_FailCall("XPM_GetLocalTime", 1);
  // The host's date, read before and after: the day may turn in between.
  auto host_date = [] {
    std::time_t seconds = std::time(nullptr);
    std::tm host{};
    gmtime_r(&seconds, &host);
    return host;
  };
  // If midnight passes between the two readings, the dialog may show either day, so both are
  // accepted. The dates are in UTC, from gmtime_r.
  const std::tm first = host_date();
  DateTimeDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const std::string shown = A(dialog->DateButton.Text);
  RecordCalls();
  auto* popup = OpenPopup<DateSettingDialog>(false);
  ASSERT_NE(popup, nullptr);
  const int day_shown = popup->DaySpinner.Current;
  const std::tm last = host_date();
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto text_of = [&months](const std::tm& date) {
    return std::string(months[date.tm_mon]) + " " + std::to_string(date.tm_mday) + ", " +
           std::to_string(date.tm_year + 1900);
  };
  EXPECT_TRUE(shown == text_of(first) || shown == text_of(last)) << shown;
  EXPECT_TRUE(day_shown == first.tm_mday || day_shown == last.tm_mday) << day_shown;
  Key(Core::Return);
  // The focus is back on the date button after the first pop-up, so Right and OK open the time
  // pop-up; OpenPopup would start with an Up that assumes the check box.
  Key(Core::Right);
  Key(Core::Ok);
  ASSERT_NE(nullptr, Shown<TimeSettingDialog>());
  Key(Core::Ok);
  EXPECT_TRUE(Calls("XPM_SetLocalTime").empty());
}

TEST_F(DateTimeDialogTest, SettingTheClockDoesNotMoveTheTimeOut) {
  DateTimeDialog* dialog = OpenState<DateTimeDialog>(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(15000, dialog->TimeOutValue);
  // Month 0 is January. The jump of years would end the time-out at once if it were measured on
  // the clock being set.
  dialog->UpdateDateSettings(0, 1, 2020);
  dialog->LocalTimeChanged(nullptr);
  ASSERT_EQ(120, Clock().year) << "the clock jumped eight years on";
  Wait(14000);
  EXPECT_EQ(dialog, Shown<DateTimeDialog>());
  // 14000 + 1001 is 15001, just past the 15000 counted from the opening, so the write has neither
  // restarted nor shortened it.
  Wait(1001);
  EXPECT_EQ(nullptr, Shown<DateTimeDialog>());
}

}  // namespace
}  // namespace AdjustTests
