// The manual recording timer: opened by Blue on live television, what Done
// stores with the middleware and the schedule database, the refusals that
// keep it open, the duration pop-up and the focus rules.
#include "record_fixture.h"

namespace RecordTests {
namespace {

using Record::RecordTimerDialog;
using Record::TimerDurationDialog;

// Opens the manual timer dialog, changes its settings and presses Done, then checks the timer kept
// by the middleware against its row in the schedule database. Opening the dialog already takes a
// timer id, but nothing is stored under it before Done. Done asks the middleware first and writes
// the row second, and only a full success closes the dialog. The settings are held by the device,
// so the tests can change them there, but the dialog must then be told to refresh. The simulated
// clock stands at 8 PM on Monday, 2 January 2012.
class RecordTimerDialogTest : public RecordTest {
 protected:
  // Returns null when Blue has left no timer dialog on the screen.
  RecordTimerDialog* OpenByBlue() {
    Key(Core::Blue);
    return TimerDialog();
  }
  // Puts the focus on Done directly, so these tests do not depend on the path the arrow keys take
  // through the buttons.
  void PressDone(RecordTimerDialog* dialog) {
    dialog->OnSetFocus(&dialog->DoneButton);
    Key(Core::Ok);
  }
};

TEST_F(RecordTimerDialogTest, BlueOpensANewTimerForNowAndOneHour) {
  RecordTimerDialog* dialog = OpenByBlue();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ("Record Schedule Timer", A(dialog->Caption));
  EXPECT_EQ("Jan 2, 2012", A(dialog->DateButton.Text));
  EXPECT_EQ("08:00PM", A(dialog->TimeButton.Text));
  EXPECT_EQ("01:00", A(dialog->DurationButton.Text));
  EXPECT_EQ("Once", A(dialog->TypeButton.Text));
  EXPECT_EQ("Tuner 1", A(dialog->InputButton.Text));
  EXPECT_TRUE(dialog->ActiveCheckBox.IsChecked);
  EXPECT_TRUE(dialog->DateButton.Enabled) << "a Once timer has a date";
  EXPECT_FALSE(dialog->IsShortcut);
  EXPECT_EQ(60000, dialog->TimeOutValue);
  EXPECT_EQ(&dialog->ActiveCheckBox, dialog->Focus.get());
  EXPECT_EQ(3600, device->OnGetTimerDuration());
  EXPECT_EQ(1 << 1, device->OnGetTimerDaysOfWeek()) << "Monday";

  // Blue again closes the dialog it opened.
  Key(Core::Blue);
  EXPECT_EQ(TimerDialog(), nullptr);
}

TEST_F(RecordTimerDialogTest, DoneStoresTheTimerAndItsRowAndRecordsWhenTheSlotRuns) {
  RecordTimerDialog* dialog = OpenByBlue();
  ASSERT_NE(dialog, nullptr);
  int32_t id = device->OnGetActiveTimerId();
  ASSERT_GT(id, 0);
  // The id is taken, but no timer is stored under it yet.
  EXPECT_FALSE(StoredTimer(id));
  PressDone(dialog);
  bool enabled = false;
  int32_t duration = 0;
  ASSERT_TRUE(StoredTimer(id, &enabled, &duration));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(3600, duration);
  DBSIM_ScheduledRow row{};
  ASSERT_EQ(0, DBSIM_GetScheduledRow(id, &row));
  // A manual timer has no show title, so its row gets this placeholder.
  EXPECT_EQ(std::string("---"), row.title);
  EXPECT_EQ(1, DBSIM_IsTimerCheckedOut(id));
  EXPECT_TRUE(Recording()) << "the slot holds the current minute";
  EXPECT_EQ(TimerDialog(), nullptr);
}

TEST_F(RecordTimerDialogTest, ALaterSlotIsStoredWithoutRecording) {
  RecordTimerDialog* dialog = OpenByBlue();
  ASSERT_NE(dialog, nullptr);
  // An hour and a half after the simulated time, so the timer is stored and has to wait.
  dialog->UpdateTimeSettings(9, 30, PopupTests::S("PM"));
  EXPECT_EQ("09:30PM", A(dialog->TimeButton.Text));
  PressDone(dialog);
  EXPECT_TRUE(StoredTimer(device->OnGetActiveTimerId()));
  EXPECT_FALSE(Recording());
}

TEST_F(RecordTimerDialogTest, RefusalsShowTheirMessageAndKeepTheDialog) {
  struct Case {
    // Three statuses of XPM_SetTimer have a message of their own: 41 the duration, 5 the timer id,
    // 43 the start time.
    int status, message;
  } cases[] = {{41, NonMenuSystem::DirectMsgTypeInvalidTimerDuration},
               {5, NonMenuSystem::DirectMsgTypeInvalidTimerId},
               {43, NonMenuSystem::DirectMsgTypeInvalidTimerStarttime}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    RecordTimerDialog* dialog = OpenByBlue();
    ASSERT_NE(dialog, nullptr);
    XPMSIM_FailCall("XPM_SetTimer", c.status);
    PressDone(dialog);
    EXPECT_EQ(c.message, MessageShown());
    EXPECT_EQ(TimerDialog(), dialog);
    // The refusal comes before the schedule row is written, so there is no row to take back.
    EXPECT_FALSE(HasRow(device->OnGetActiveTimerId()));
    XPMSIM_FailCall("XPM_SetTimer", 0);
    // The message and the refused dialog are both still open; without this the next Blue would not
    // open a new dialog.
    popups->ClearAll(nullptr);
    Cycle();
  }

  // A status without a message of its own is reported in the dialog.
  RecordTimerDialog* dialog = OpenByBlue();
  XPMSIM_FailCall("XPM_SetTimer", 7);
  PressDone(dialog);
  EXPECT_EQ(TimerDialog(), dialog);
  EXPECT_EQ("The schedule could not be saved (error 7). Please try again.", A(dialog->HelpText.String));
}

TEST_F(RecordTimerDialogTest, APastOnceTimerIsRefusedByTheSet) {
  RecordTimerDialog* dialog = OpenByBlue();
  // 7 PM is an hour before the simulated time. No failure is injected here: the refusal comes from
  // the check of the start time itself.
  dialog->UpdateTimeSettings(7, 0, PopupTests::S("PM"));
  PressDone(dialog);
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeInvalidTimerStarttime, MessageShown());
  EXPECT_FALSE(StoredTimer(device->OnGetActiveTimerId()));
}

TEST_F(RecordTimerDialogTest, NoChannelIsRefusedBeforeAnythingIsWritten) {
  RecordTimerDialog* dialog = OpenByBlue();
  // The pair -2, -2 stands for no channel, and the dialog stops at it before a timer is stored.
  device->OnSetTimerChannel(device->UniteChannelNum(-2, -2));
  PressDone(dialog);
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeInvalidTimerChannel, MessageShown());
  EXPECT_FALSE(StoredTimer(device->OnGetActiveTimerId()));
}

TEST_F(RecordTimerDialogTest, ARefusedScheduleRowLeavesTheTimerSwitchedOff) {
  RecordTimerDialog* dialog = OpenByBlue();
  int32_t id = device->OnGetActiveTimerId();
  // Of the two numbers, 9 is the error code that the help text shows.
  DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, 9);
  PressDone(dialog);
  EXPECT_EQ(TimerDialog(), dialog) << "the dialog stays to try again";
  EXPECT_EQ("The schedule could not be saved (error 9). Please try again.", A(dialog->HelpText.String));
  bool enabled = true;
  ASSERT_TRUE(StoredTimer(id, &enabled));
  // The timer was stored before the row failed. It stays but is switched off, so that it cannot
  // record without a row in the schedule.
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(HasRow(id));
  EXPECT_FALSE(Recording());
}

TEST_F(RecordTimerDialogTest, TheRepeatTypeDecidesTheDateAndTheFocusPath) {
  RecordTimerDialog* dialog = OpenByBlue();
  // Left on the time button reaches the date while a Once timer has one.
  dialog->OnSetFocus(&dialog->TimeButton);
  Key(Core::Left);
  EXPECT_EQ(&dialog->DateButton, dialog->Focus.get());

  device->OnSetTimerTimesType(Record::TimesEveryday);
  // The type was changed on the device behind the dialog's back; this call makes the buttons
  // follow it.
  dialog->RefreshGrayout();
  EXPECT_FALSE(dialog->DateButton.Enabled);
  dialog->OnSetFocus(&dialog->ChannelButton);
  // An Everyday timer has no date, so Right from the channel passes over the disabled date button
  // to the time.
  Key(Core::Right);
  EXPECT_EQ(&dialog->TimeButton, dialog->Focus.get());
  dialog->OnSetFocus(&dialog->DoneButton);
  EXPECT_EQ("The new schedule time:   Every day at 08:00PM - 09:00PM\nPress OK key to save the current schedule.",
            A(dialog->HelpText.String));

  device->OnSetTimerTimesType(Record::TimesWeekly);
  dialog->RefreshGrayout();
  // A weekly timer needs its date again, because the weekday is taken from it: 2 January 2012
  // gives "Every Monday".
  EXPECT_TRUE(dialog->DateButton.Enabled);
  // 11:30 PM plus the default hour passes midnight, and the end is written as 12:30AM without a
  // new weekday.
  dialog->UpdateTimeSettings(11, 30, PopupTests::S("PM"));
  EXPECT_EQ("The new schedule time:   Every Monday at 11:30PM - 12:30AM", A(dialog->ScheduleSummary()));
}

TEST_F(RecordTimerDialogTest, TheDurationPopupKeepsFiveMinutesAtLeast) {
  RecordTimerDialog* dialog = OpenByBlue();
  dialog->OnSetFocus(&dialog->DurationButton);
  Key(Core::Ok);
  auto* popup = Shown<TimerDurationDialog>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(1, popup->HourSpinner.Current);
  EXPECT_EQ(0, popup->MinuteSpinner.Current);
  // Hour 1 goes to 0, which would leave a length of 00:00. The minutes are raised to 5, and the
  // device gets 5 * 60 = 300 seconds.
  Key(Core::Down);
  EXPECT_EQ(0, popup->HourSpinner.Current);
  EXPECT_EQ(5, popup->MinuteSpinner.Current);
  EXPECT_EQ("00:05", A(dialog->DurationButton.Text));
  EXPECT_EQ(300, device->OnGetTimerDuration());
  Key(Core::Down);
  EXPECT_EQ(23, popup->HourSpinner.Current) << "wraps";
  Key(Core::Right);
  // The minutes stand at 5: five presses bring them to 0 and the sixth wraps to 59. The hour stays
  // at 23, which is why 0 minutes is allowed on the way.
  for (int i = 0; i < 6; ++i) Key(Core::Down);
  EXPECT_EQ("23:59", A(dialog->DurationButton.Text));
  Key(Core::Return);
  EXPECT_EQ(Shown<TimerDurationDialog>(), nullptr);
  EXPECT_EQ(TimerDialog(), dialog);
}

TEST_F(RecordTimerDialogTest, AnEditedScheduleKeepsBlueAndUpdatesOnlyWhatChanged) {
  // Timer 4 is set for 6 PM on the 3rd and lasts 1800 seconds, half an hour.
  StoreTimer(4, 3, 18, 0, 1800);
  device->OnSetActiveTimerId(4);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &RecordTimerDialog::EwClass;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = Record::KindManual;
  state->Parameter = open;
  auto* dialog = Ew::Cast<RecordTimerDialog>(popups->ChangeState(state));
  ASSERT_NE(dialog, nullptr);
  // The test fills in the stored schedule itself. The update mark, the start and the length are
  // set before ApplySourceType, and the button texts are read after it.
  dialog->OnSetIsUpdate(true);
  dialog->StartTime = device->OnGetTimerStartTime();
  dialog->Duration = 1800;
  dialog->ApplySourceType();
  Cycle();
  EXPECT_EQ("Update", A(dialog->DoneButton.Text));
  EXPECT_EQ("06:00PM", A(dialog->TimeButton.Text));
  Key(Core::Blue);
  EXPECT_EQ(TimerDialog(), dialog) << "Blue does nothing while a schedule is edited";
  // 45 minutes are stored as 45 * 60 = 2700 seconds, in place of the 1800 from before.
  dialog->UpdateDurationSettings(0, 45);
  PressDone(dialog);
  DBSIM_ScheduledRow row{};
  ASSERT_EQ(0, DBSIM_GetScheduledRow(4, &row));
  EXPECT_EQ(2700, row.duration);
  EXPECT_EQ(std::string("Old show"), row.title) << "the title is not rewritten";
}

TEST_F(RecordTimerDialogTest, TheMenusOpenerTakesAFreeTimerAndGoesBackToTheMenu) {
  // Without a free timer id the opener returns null and leaves no dialog on the screen.
  XPMSIM_FailCall("DB_Get_TimerId", 4);
  EXPECT_EQ(Record::OpenNewManualTimer(popups, Constants::MSG_FROM_MENUSYSTEM, nullptr, true), nullptr);
  XPMSIM_FailCall("DB_Get_TimerId", 0);
  EXPECT_EQ(TimerDialog(), nullptr);

  // A menu page stands behind it as its previous state.
  XClass page = &Record::RecordOptionsDialog::EwClass;
  // The last argument makes the dialog a shortcut. It keeps the page as its previous state, but
  // Return does not open that page.
  RecordTimerDialog* dialog = Record::OpenNewManualTimer(popups, Constants::MSG_FROM_MENUSYSTEM, page, true);
  ASSERT_NE(dialog, nullptr);
  Cycle();
  EXPECT_TRUE(dialog->IsShortcut);
  EXPECT_EQ(page, dialog->PrevState);
  EXPECT_EQ("01:00", A(dialog->DurationButton.Text));
  Key(Core::Blue);
  EXPECT_EQ(TimerDialog(), dialog) << "Blue closes only a dialog without a previous state";
  Key(Core::Return);
  EXPECT_EQ(TimerDialog(), nullptr);
  EXPECT_EQ(Open<Record::RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog), nullptr)
      << "a shortcut goes back to the menu, not to its previous state";
}

}  // namespace
}  // namespace RecordTests
