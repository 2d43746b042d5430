// The recording lists over the pop-up subsystem and the simulated set, with
// timers and their schedule rows made as the timer dialogs make them.
#pragma once

#include <fstream>
#include <string>

#include "platform/xpm_timer.h"
#include "tests/units/Channels/guide_fixture.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/RecordListScreens.h"
#include "units/Record/HistoryDialog.h"
#include "units/Record/UpcomingDialog.h"

namespace RecordListTests {

using PopupTests::A;
using PopupTests::S;

class RecordListTest : public GuideTests::GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // Timers made here start in the past or overlap, as the set's own may.
    XPMSIM_CheckTimers(0);
    Record::RegisterRecordListScreens();
    device->ScheduledRecordList = nullptr;
    device->RecordedShowsList = nullptr;
  }
  void TearDown() override {
    device->ScheduledRecordList = nullptr;
    device->RecordedShowsList = nullptr;
    NonMenuSystem::SetRecordListScreenClasses({});
    Record::SetScheduleEditor(nullptr);
    XPMSIM_CheckTimers(1);
    GuideTest::TearDown();
  }

  // A timer and its schedule row, as a timer dialog stores them; the start
  // is on 2012-01-`day` (the set's clock starts on the 1st at 08:00).
  void MakeTimer(int32_t id, int32_t timesType, int32_t day, int32_t hour, int32_t minute, int32_t seconds,
                 const char* title, int32_t major = 7, int32_t minor = 1) {
    auto* timer = Ew::New<Structures::TimerData>();
    auto* start = Ew::New<Structures::LocalTime>();
    start->Year = 112;
    start->Month = 0;
    start->Day = day;
    start->Hour = hour;
    start->Minute = minute;
    timer->TimerId = id;
    timer->StartTime = start;
    timer->Enable = true;
    timer->TimesType = timesType;
    timer->DaysOfWeek = 0x7F;
    timer->Duration = seconds;
    timer->Major = major;
    timer->Minor = minor;
    timer->Source = 0;
    timer->SourceType = 1;
    timer->MapId = 0;
    timer->StartEarly = 120;
    timer->EndDelay = 600;
    ASSERT_EQ(0, device->SetTimer(timer));
    ASSERT_EQ(0, device->DB_InsertScheduledData(timer, S(title), S("A description.")));
    ASSERT_EQ(0, DB_CheckOut_Timer(id));
  }
  // Replaces the recording database by one written for the test.
  void UseRecords(const std::string& text) {
    std::string path = scratch_.path() + "/records.txt";
    std::ofstream(path) << text;
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadRecords(path.c_str(), error, sizeof error)) << error;
  }

  Record::ScheduledRecordDialog* Upcoming() {
    return Open<Record::ScheduledRecordDialog>(WinIDs::WIN_ID_ScheduledRecordDialog);
  }
  Record::RecordedShowsDialog* History() {
    return Open<Record::RecordedShowsDialog>(WinIDs::WIN_ID_RecordedShowsDialog);
  }
  Record::RecordedShowsDialog* OpenHistory() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Record::RecordedShowsDialog::EwClass;
    popups->ChangeState(state);
    Cycle();
    Cycle();
    return History();
  }
  // Green on live television, then the cycles the list's focus takes.
  Record::ScheduledRecordDialog* OpenUpcoming() {
    Key(Core::Green);
    Cycle();
    return Upcoming();
  }
  NonMenuSystem::ConfirmMultiOptionDialog* Confirmation() {
    return Open<NonMenuSystem::ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  }
  void AnswerYes() {
    NonMenuSystem::ConfirmMultiOptionDialog* ask = Confirmation();
    ASSERT_NE(nullptr, ask);
    ask->OnSetFocus(&ask->YesButton);
    Key(Core::Ok);
    Cycle();
  }
  // The captions of the rows shown.
  std::vector<std::string> Titles(ListForm::ListClass& list) { return Rows(list); }
};

}  // namespace RecordListTests
