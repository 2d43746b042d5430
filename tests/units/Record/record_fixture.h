// The recording-timer screens over the simulated set: the pop-up subsystem
// with the screens' openers entered, a known clock (Monday 2 January 2012,
// 20:00) and a USB disk, and a look at the stored timers and schedule rows.
#pragma once

#include <string>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/paths.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_status.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_tvstate.h"
#include "tests/units/NonMenuSystem/adjust/adjust_fixture.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerRules.h"
#include "units/WinIDs/WinIDs.h"

namespace RecordTests {

using PopupTests::A;

class RecordTest : public AdjustTests::AdjustTest {
 protected:
  void SetUp() override {
    AdjustTest::SetUp();
    XPMSIM_ResetRecording();
    XPMSIM_ResetTVState();
    XPMSIM_ResetStatus();
    DBSIM_ResetSchedule();
    Record::RegisterRecordScreens();
    SetClock(2, 20, 0);
    MakeDisk();
  }
  void TearDown() override {
    XPMSIM_FailCall("XPM_SetTimer", 0);
    DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, 0);
    AdjustTest::TearDown();
  }
  // A day of January 2012 (the 2nd is a Monday).
  static void SetClock(int day, int hour, int minute) {
    ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, minute, hour, day, 0, 112, 0, 0, 0}));
  }
  static void MakeDisk() {
    char host[4096];
    ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/.keep", host, sizeof host));
  }
  Record::RecordTimerDialog* TimerDialog() { return Open<Record::RecordTimerDialog>(WinIDs::WIN_ID_RecordTimerDialog); }
  template <class T>
  T* Shown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<T>(view)) return form;
    return nullptr;
  }
  // The type of the message bar shown, 0 for none.
  int32_t MessageShown() {
    auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    return bar ? bar->MessageType : 0;
  }
  // A stored timer, or false when the id was never written.
  static bool StoredTimer(int id, bool* enabled = nullptr, int32_t* duration = nullptr) {
    XPM_TimerRecord record{};
    if (XPM_GetTimer(id, &record) != 0) return false;
    if (enabled) *enabled = record.bytes[4] != 0;
    if (duration) *duration = Word(record, 52);
    return true;
  }
  static int32_t Word(const XPM_TimerRecord& record, int offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(record.bytes[offset]) |
                                static_cast<uint32_t>(record.bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(record.bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(record.bytes[offset + 3]) << 24);
  }
  static void Put(XPM_TimerRecord& record, int offset, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) record.bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  // An enabled Once timer of channel 2-1 on tuner 1, stored with its row.
  static void StoreTimer(int id, int day, int hour, int minute, int32_t seconds) {
    XPM_TimerRecord record{};
    Put(record, 4, 1);
    const int32_t start[6] = {0, minute, hour, day, 0, 112};
    for (int i = 0; i < 6; ++i) Put(record, 8 + 4 * i, start[i]);
    Put(record, 52, seconds);
    Put(record, 64, 2);
    Put(record, 68, 1);
    Put(record, 76, Record::TimesOnce);
    ASSERT_EQ(0, XPM_SetTimer(id, record));
    ASSERT_EQ(0, DB_Insert_Scheduled_Data(id, record, 0, 0, "WCBS-HD", "Old show", "---"));
  }
  static bool HasRow(int id) {
    DBSIM_ScheduledRow row{};
    return DBSIM_GetScheduledRow(id, &row) == 0;
  }
  static bool Recording() {
    XPMSIM_RecorderState state = XPMSIM_GetRecorder();
    return state.recording[0] || state.recording[1];
  }
};

}  // namespace RecordTests
