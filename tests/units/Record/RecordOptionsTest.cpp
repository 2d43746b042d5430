// The Record key's options: recording the channel now for a fixed time, the
// manual timer behind the last entry, and what happens without a free timer.
#include "record_fixture.h"

namespace RecordTests {
namespace {

using Record::RecordOptionsDialog;

// Opens the options with the Record key and follows each choice to its end: a stored timer with a
// running recording, a refusal message, a conflict, or the manual timer dialog. The simulated
// clock stands at 8 PM on Monday, 2 January 2012, which decides the weekday bits and which timers
// overlap. A choice that goes ahead closes the options, so the tests check both the outcome and
// that the options have gone.
class RecordOptionsTest : public RecordTest {
 protected:
  RecordOptionsDialog* OpenByRecord() {
    Key(Core::Record);
    return Open<RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog);
  }
};

TEST_F(RecordOptionsTest, TheRecordKeyOpensTheOptionsOfTheChannel) {
  RecordOptionsDialog* options = OpenByRecord();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ("Record Options     (Channel 2-1)", A(options->Caption));
  EXPECT_EQ(&options->Buttons[0], options->Focus.get());
  Key(Core::Up);
  // Up from the first button wraps to the fifth and last, and Down wraps back.
  EXPECT_EQ(&options->Buttons[4], options->Focus.get());
  Key(Core::Down);
  EXPECT_EQ(&options->Buttons[0], options->Focus.get());
}

TEST_F(RecordOptionsTest, RecordNowStoresAOnceTimerAndRecords) {
  RecordOptionsDialog* options = OpenByRecord();
  ASSERT_NE(options, nullptr);
  Key(Core::Down);
  Key(Core::Down);
  // Two moves down reach the third entry, which records for two hours: 2 * 3600 = 7200 seconds.
  Key(Core::Ok);
  int32_t id = device->OnGetActiveTimerId();
  XPM_TimerRecord record{};
  ASSERT_EQ(0, XPM_GetTimer(id, &record));
  EXPECT_EQ(7200, Word(record, 52));
  // The days are a bit mask that counts from Sunday as bit 0, so Monday is 1 << 1 = 2.
  EXPECT_EQ(1 << 1, Word(record, 56)) << "Monday";
  EXPECT_EQ(Record::TimesOnce, Word(record, 76));
  EXPECT_TRUE(HasRow(id));
  EXPECT_TRUE(XPMSIM_GetRecorder().recording[0]);
  EXPECT_EQ(Open<RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog), nullptr);
}

TEST_F(RecordOptionsTest, WithoutADiskTheRecordingIsRefusedAloud) {
  // The scratch folder is replaced by a new one without a disk before the options open.
  scratch.Remove();
  ASSERT_TRUE(scratch.Make("tvset-record-nodisk"));
  scratch.Use();
  ASSERT_NE(OpenByRecord(), nullptr);
  Key(Core::Ok);
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeRecordUSBNotConnect, MessageShown());
  EXPECT_FALSE(Recording());
}

TEST_F(RecordOptionsTest, WithoutAFreeTimerNothingIsWritten) {
  ASSERT_NE(OpenByRecord(), nullptr);
  // Logging starts before the key, so the empty list below proves that the timer was not even
  // tried.
  RecordCalls();
  XPMSIM_FailCall("DB_Get_TimerId", 4);
  Key(Core::Ok);
  // The failure stays in force until it is set to 0.
  XPMSIM_FailCall("DB_Get_TimerId", 0);
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeInvalidTimerId, MessageShown());
  EXPECT_EQ(Calls("XPM_SetTimer"), std::vector<std::string>{});
  EXPECT_EQ(Open<RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog), nullptr);
}

TEST_F(RecordOptionsTest, AConflictOutlivesTheClosedOptions) {
  // Timer 5 runs from 8 PM for an hour, which is the hour that a recording started now would take.
  StoreTimer(5, 2, 20, 0, 3600);
  ASSERT_NE(OpenByRecord(), nullptr);
  Key(Core::Ok);
  auto* conflict = Shown<Record::ConflictTimerDialog>();
  ASSERT_NE(conflict, nullptr);
  EXPECT_EQ(Open<RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog), nullptr);
  EXPECT_EQ(nullptr, conflict->LiveOwner()) << "the options have gone";
  // Modify stores the recording and starts it, with no owner to tell.
  Key(Core::Ok);
  EXPECT_EQ(Shown<Record::ConflictTimerDialog>(), nullptr);
  bool enabled = true;
  ASSERT_TRUE(StoredTimer(5, &enabled));
  // The older timer is switched off but not deleted. The variable starts as true, so the check
  // cannot pass by accident.
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(XPMSIM_GetRecorder().recording[0]);
}

TEST_F(RecordOptionsTest, TheManualEntryOpensTheTimerDialogThatComesBack) {
  ASSERT_NE(OpenByRecord(), nullptr);
  Key(Core::Up);
  Key(Core::Ok);
  Record::RecordTimerDialog* dialog = TimerDialog();
  ASSERT_NE(dialog, nullptr);
  // The class kept as the previous state is what lets Return bring the options back.
  EXPECT_EQ(&RecordOptionsDialog::EwClass, dialog->PrevState);
  EXPECT_EQ(1, dialog->GetPrevStateType());
  EXPECT_EQ("08:00PM", A(dialog->TimeButton.Text));
  EXPECT_EQ("01:00", A(dialog->DurationButton.Text));
  Key(Core::Return);
  EXPECT_EQ(TimerDialog(), nullptr);
  EXPECT_NE(Open<RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog), nullptr);
}

}  // namespace
}  // namespace RecordTests
