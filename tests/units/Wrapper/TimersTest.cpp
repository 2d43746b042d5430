// TV timers over the simulated timer table: the 100-byte record byte for
// byte, the active timer, and the edit buffer that defers writes.
#include "platform/xpm_timer.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

// Builds a record from up to 25 words, low byte first, and leaves the words not given at zero. For
// example 3600 is 0x0E10, so word 13 becomes the bytes 10 0E 00 00 from byte 52 on.
XPM_TimerRecord RecordOf(const std::vector<int32_t>& words) {
  XPM_TimerRecord record{};
  for (size_t i = 0; i < words.size() && i < 25; ++i) {
    // The unsigned copy keeps the bit pattern of negative values and makes the shifts plain: -7
    // gives F9 FF FF FF.
    auto bits = static_cast<uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) record.bytes[4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return record;
}

// Word n of the record is at byte 4n.
const std::vector<int32_t> Stored = {
    -7,                                 // 0 further value B
    1,                                  // 4 enabled
    0,  30, 20, 14, 5, 113, 5, 164, 1,  // 8-40 start time
    0,  0,                              // 44, 48 unused
    3600,                               // 52 duration
    0x41,                               // 56 Sunday and Saturday
    15,                                 // 60 source
    -1, -1,                             // 64, 68 channel
    25,                                 // 72 volume
    5,                                  // 76 times type
    123456,                             // 80 further value A
    12,                                 // 84 source type
    77,                                 // 88 map id
    -2,                                 // 92 start early
    300};                               // 96 end delay

class TimersTest : public WrapperTest {
 protected:
  // The base set-up must run first, because it prepares the simulator and the wrapper. Timer 3 is
  // then written straight to the middleware, and the log is cleared so that tests counting writes
  // see only the wrapper's.
  void SetUp() override {
    WrapperTest::SetUp();
    XPM_TimerRecord record = RecordOf(Stored);
    ASSERT_EQ(0, XPM_SetTimer(3, record));
    XPMSIM_ClearCalls();
  }
  // Reads past the wrapper, so a test can compare what is really stored with what the wrapper
  // reports. The check inside does not end the function, since it has to return a record.
  static XPM_TimerRecord Read(int id) {
    XPM_TimerRecord record{};
    EXPECT_EQ(0, XPM_GetTimer(id, &record));
    return record;
  }
  // Turns the raw array into a vector, which the test framework can compare and print byte by
  // byte.
  static std::vector<uint8_t> Bytes(const XPM_TimerRecord& record) {
    return std::vector<uint8_t>(record.bytes, record.bytes + XPM_TIMER_RECORD_SIZE);
  }
};

TEST_F(TimersTest, RecordFieldsAreReadFromTheirOffsets) {
  Structures::TimerData* timer = wrapper->GetTimer(3);
  ASSERT_NE(nullptr, timer);
  // The values in Stored differ enough to expose most swapped offsets. Aux3 comes from the first
  // word of the record and Aux2 from byte 80, so the order of the fields is not that of the bytes.
  EXPECT_EQ((std::vector<int32_t>{3, 1, 0x41, 3600, 15, -1, -1, 25, 5, 123456, -7, 12, 77, -2, 300}),
            (std::vector<int32_t>{timer->TimerId, timer->Enable, timer->DaysOfWeek, timer->Duration, timer->Source,
                                  timer->Major, timer->Minor, timer->Aux1, timer->TimesType, timer->Aux2,
                                  timer->Aux3, timer->SourceType, timer->MapId, timer->StartEarly, timer->EndDelay}));
  const Structures::LocalTime* start = timer->StartTime;
  ASSERT_NE(nullptr, start);
  EXPECT_EQ((std::vector<int32_t>{0, 30, 20, 14, 5, 113, 5, 164, 1}),
            (std::vector<int32_t>{start->Second, start->Minute, start->Hour, start->Day, start->Month, start->Year,
                                  start->WeekDay, start->YearDay, start->DaylightSaving}));
  // Reading a timer also makes it the edit buffer: the caller and the wrapper hold the same
  // object, and a change through one is seen by the other.
  EXPECT_EQ(timer, wrapper->EditedTimer.get());
  EXPECT_EQ(nullptr, wrapper->GetTimer(9));
}

TEST_F(TimersTest, RecordRoundTripsByteForByte) {
  const XPM_TimerRecord before = Read(3);
  Structures::TimerData* timer = wrapper->GetTimer(3);
  ASSERT_NE(nullptr, timer);
  // The id is not part of the 100 bytes; it only says where to write. Changing it to 4 therefore
  // stores an identical copy of timer 3 there.
  timer->TimerId = 4;
  ASSERT_EQ(0, wrapper->SetTimer(timer));
  EXPECT_EQ(Bytes(before), Bytes(Read(4)));
  // What the middleware does not define is normalised on the way back.
  std::vector<int32_t> loose = Stored;
  // The low byte of 0x7F00 is 0, so the timer counts as disabled although the word is not zero.
  loose[1] = 0x7F00;      // enable: only the low byte counts
  loose[11] = 99;         // unused words
  // Cut to 16 bits, 0x10002 leaves 2.
  loose[16] = 0x10002;    // major: 16 bits
  XPM_TimerRecord record = RecordOf(loose);
  ASSERT_EQ(0, XPM_SetTimer(5, record));
  timer = wrapper->GetTimer(5);
  ASSERT_NE(nullptr, timer);
  EXPECT_FALSE(timer->Enable);
  EXPECT_EQ(2, timer->Major);
  ASSERT_EQ(0, wrapper->SetTimer(timer));
  // Starts again from Stored, so the unused word that held 99 is expected to be 0 after the write.
  std::vector<int32_t> canonical = Stored;
  canonical[1] = 0;
  canonical[16] = 2;
  EXPECT_EQ(Bytes(RecordOf(canonical)), Bytes(Read(5)));
}

TEST_F(TimersTest, EditBufferDefersWritesUntilTheCommit) {
  // Making timer 3 active loads it into the edit buffer, which the setters below change.
  ASSERT_NE(nullptr, wrapper->OnSetActiveTimerId(3));
  wrapper->OnSetTimerDuration(5400);
  wrapper->OnSetTimerChannel(wrapper->UniteChannelNum(7, 2));
  wrapper->OnSetEnableTimer(0);
  EXPECT_TRUE(CallsOf("XPM_SetTimer").empty());
  // The getters answer from the buffer while the stored record still has its old bytes, so the
  // edits are visible to the user interface before they are saved.
  EXPECT_EQ(5400, wrapper->OnGetTimerDuration());
  EXPECT_EQ(wrapper->UniteChannelNum(7, 2), wrapper->OnGetTimerChannel());
  EXPECT_EQ(Bytes(RecordOf(Stored)), Bytes(Read(3)));
  // A null argument means to write the edit buffer. The timer is then read afresh, so the values
  // below have been through the record.
  ASSERT_EQ(0, wrapper->SetTimer(nullptr));
  Structures::TimerData* written = wrapper->GetTimer(3);
  EXPECT_EQ((std::vector<int32_t>{5400, 7, 2, 0}),
            (std::vector<int32_t>{written->Duration, written->Major, written->Minor, written->Enable}));
}

TEST_F(TimersTest, WithoutAnEditBufferPropertiesGoStraightToTheActiveTimer) {
  // An unknown id leaves no edit buffer; the properties then work on the
  // active timer, which the middleware does not know either.
  EXPECT_EQ(nullptr, wrapper->OnSetActiveTimerId(8));
  wrapper->OnSetTimerMapId(5);
  // The property keeps the value although there was no timer to write it to.
  EXPECT_EQ(5, wrapper->TimerMapId);
  EXPECT_TRUE(CallsOf("XPM_SetTimer").empty());
  // A known one without editing is written field by field.
  wrapper->TimerEditing = false;
  wrapper->OnSetActiveTimerId(3);
  XPMSIM_ClearCalls();
  wrapper->OnSetTimerMapId(6);
  EXPECT_EQ(1u, CallsOf("XPM_SetTimer").size());
  std::vector<int32_t> expected = Stored;
  // Word 22 is the map id at byte 88. The other bytes must come back untouched.
  expected[22] = 6;
  EXPECT_EQ(Bytes(RecordOf(expected)), Bytes(Read(3)));
  EXPECT_EQ(6, wrapper->OnGetTimerMapId());
  EXPECT_EQ(15, wrapper->OnGetTimerSource());
  EXPECT_EQ(wrapper->UniteChannelNum(-1, -1), wrapper->OnGetTimerChannel());
  // A channel number packs two 16-bit halves, and splitting must restore the sign: the half comes
  // back as -1, not as 65535.
  EXPECT_EQ(-1, wrapper->SplitChannelNum(wrapper->OnGetTimerChannel(), false));
}

TEST_F(TimersTest, CommitWithNothingToWriteAndUnderTheLockWritesNothing) {
  wrapper->TimerEditing = false;
  // With no edit buffer there is nothing to commit, and the status is 1.
  EXPECT_EQ(1, wrapper->SetTimer(nullptr));
  wrapper->TimerEditing = true;
  // The buffer is loaded before the lock is taken, so the refusals below are due to the lock and
  // not to an empty buffer.
  wrapper->OnSetActiveTimerId(3);
  wrapper->SetOSDLock(true);
  // A refused write reports failure, not success.
  EXPECT_NE(0, wrapper->SetTimer(nullptr));
  EXPECT_NE(0, wrapper->SetTimer(wrapper->EditedTimer));
  EXPECT_TRUE(CallsOf("XPM_SetTimer").empty());
}

TEST_F(TimersTest, StartTimeSharesTheRecordsObject) {
  wrapper->OnSetActiveTimerId(3);
  Structures::LocalTime* start = wrapper->OnGetTimerStartTime();
  // The getter hands out the buffer's own start time, not a copy, so changing its fields edits the
  // timer.
  EXPECT_EQ(wrapper->EditedTimer->StartTime.get(), start);
  auto* later = Ew::New<Structures::LocalTime>();
  later->Year = 114;
  later->Day = 2;
  // The setter swaps in the given object itself. The old one no longer belongs to the timer, and
  // later changes to the new one do.
  wrapper->OnSetTimerStartTime(later);
  EXPECT_EQ(later, wrapper->EditedTimer->StartTime.get());
  ASSERT_EQ(0, wrapper->SetTimer(nullptr));
  EXPECT_EQ(114, wrapper->GetTimer(3)->StartTime->Year);
}

TEST_F(TimersTest, ValidityDaysAndFreeIds) {
  EXPECT_TRUE(wrapper->IsTimerValid(3));
  std::vector<int32_t> no_days = Stored;
  // Word 14 holds the days at byte 56. Timer 6 exists but has no day to run on, so it is not
  // valid; timer 7 is not stored at all.
  no_days[14] = 0;
  ASSERT_EQ(0, XPM_SetTimer(6, RecordOf(no_days)));
  EXPECT_FALSE(wrapper->IsTimerValid(6));
  EXPECT_FALSE(wrapper->IsTimerValid(7));
  // The arguments run from Sunday in bit 0 to Saturday in bit 6: 0x01 + 0x40 = 0x41.
  EXPECT_EQ(0x41, wrapper->GetDaysOfWeek(true, false, false, false, false, false, true));
  EXPECT_EQ(0x7F, wrapper->GetDaysOfWeek(true, true, true, true, true, true, true));
  // The second argument is a mask, not a day number: 0x41 and 0x40 share the Saturday bit, while
  // 0x41 and 0x02 share none.
  EXPECT_TRUE(wrapper->IsWeekDayActive(0x41, 0x40));
  EXPECT_FALSE(wrapper->IsWeekDayActive(0x41, 0x02));
  // 1 and 2 are the stored schedules' ids, 3 a timer's.
  EXPECT_EQ(4, wrapper->GetFirstAvailableTimerId());
  // Asking for a free id also makes it the active one.
  EXPECT_EQ(4, wrapper->OnGetActiveTimerId());
  XPMSIM_FailCall("DB_Get_TimerId", 4);
  // A failed id query gives -1, which cannot be mistaken for a free id.
  EXPECT_EQ(-1, wrapper->GetFirstAvailableTimerId());
}

}  // namespace
