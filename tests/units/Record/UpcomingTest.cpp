// The upcoming recordings: opened by Green, its rows, the details of the
// focused schedule, deletion, editing and the two panels.
#include "lists_fixture.h"

#include <filesystem>

#include "platform/xpm_recording.h"
#include "units/Constants/Messages.h"
#include "units/Record/TimerDialogs.h"
#include "units/WinIDs/WinIDs.h"

namespace RecordListTests {
namespace {

using UpcomingList = RecordListTest;

TEST_F(UpcomingList, GreenOpensItAndTheDetailsFollowTheFocus) {
  // Timer 3 repeats as type 4, a single date, on the 2nd at 21:00 for an hour. It starts after the
  // file's four coming schedules, so it is the fifth row and takes four Downs to reach.
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(nullptr, dialog->PrevState) << "opened from live television";
  // The file's schedules still to come and the timer's row, in start order.
  EXPECT_EQ(Titles(dialog->List),
            (std::vector<std::string>{"Parade", "Midday Report", "Drama Night", "Early News", "Night Film"}));
  EXPECT_EQ("Parade", A(dialog->TitleValue.String)) << "the first row's details show at once";
  for (int i = 0; i < 4; ++i) Key(Core::Down);
  Cycle();
  EXPECT_EQ("Night Film", A(dialog->TitleValue.String));
  EXPECT_EQ("Monday Jan 02, 2012 at 09:00PM - 10:00PM", A(dialog->TimeValue.String));
  // The margins are the ones MakeTimer stores, 120 s early and 600 s of delay, shown in minutes;
  // its 3600 s appear as 01:00 in the row.
  EXPECT_EQ("2 min. Early", A(dialog->StartValue.String));
  EXPECT_EQ("10 min. Delay", A(dialog->EndValue.String));
  EXPECT_EQ("Timer", A(dialog->MethodValue.String));
  EXPECT_EQ("Active", A(dialog->ActiveValue.String));
  auto* row = dialog->List.FocusedSchedule();
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(3, row->TimerId);
  EXPECT_EQ("01:00", A(row->DurationText.String));
  EXPECT_EQ("7-1", A(row->ChannelText.String));
  Key(Core::Green);
  EXPECT_EQ(nullptr, Upcoming()) << "Green closes what Green opened";
}

TEST_F(UpcomingList, RedAndYesDeleteTheScheduleAndItsTimer) {
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  for (int i = 0; i < 4; ++i) Key(Core::Down);
  Key(Core::Red);
  ASSERT_NE(nullptr, Confirmation());
  EXPECT_EQ(NonMenuSystem::ConfirmTypeDeleteScheduledRecord, Confirmation()->ConfirmType);
  AnswerYes();
  Cycle();
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"Parade", "Midday Report", "Drama Night", "Early News"}));
  // The lookup returns 0 when it finds the row, so any other answer means the row is gone.
  // Deletion has three places to clear: the schedule row, the reservation of the timer id, and the
  // timer itself, which is disabled and set back to its defaults.
  DBSIM_ScheduledRow gone{};
  EXPECT_NE(0, DBSIM_GetScheduledRow(3, &gone)) << "the schedule row is deleted";
  EXPECT_EQ(0, DBSIM_IsTimerCheckedOut(3)) << "the timer id is free again";
  Structures::TimerData* timer = device->GetTimer(3);
  ASSERT_NE(nullptr, timer);
  EXPECT_FALSE(timer->Enable);
  EXPECT_EQ(-2, timer->Major) << "the timer is back to its defaults";
}

TEST_F(UpcomingList, DeletingTheLastScheduleEmptiesTheDetails) {
  // With the database emptied, the timer's row is the only one, so deleting it leaves the list
  // with just its placeholder row. Type 1 repeats daily, which is why its time reads as every day
  // instead of a date.
  UseRecords("");
  MakeTimer(3, 1, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("Every day at 09:00PM - 10:00PM", A(dialog->TimeValue.String));
  Key(Core::Red);
  AnswerYes();
  Cycle();
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"No Information Available"}));
  EXPECT_EQ("", A(dialog->TitleValue.String));
  EXPECT_EQ("", A(dialog->TimeValue.String));
  EXPECT_EQ("", A(dialog->MethodValue.String));
  Key(Core::Red);
  EXPECT_EQ(nullptr, Confirmation()) << "the empty row has nothing to delete";
}

TEST_F(UpcomingList, ARecordingScheduleIsNeitherDeletedNorEdited) {
  UseRecords("");
  // The timer starts at 08:00 on the 1st, exactly where the set's clock begins, so it can be
  // recording already. The disk's folder has to exist before the recording is started on it.
  MakeTimer(4, 4, 1, 8, 0, 3600, "Morning Show", 2, 1);
  std::filesystem::create_directories(scratch_.path() + "/mnt/removable/usba");
  ASSERT_EQ(0, XPM_Set_Timer_Record_Valid(1, 0, 4, 0));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 2, 1, 0, 1));
  // Without this check the refusals below could pass for some other reason than a recording under
  // way.
  ASSERT_EQ(4, device->GetActiveTimer(0));
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  ASSERT_NE(nullptr, dialog->List.FocusedSchedule());
  EXPECT_EQ(Constants::XPM_RECORD_STATUS_RECORDING, dialog->List.FocusedSchedule()->Status);
  Key(Core::Red);
  EXPECT_EQ(nullptr, Confirmation());
  EXPECT_EQ(50, MessageShown());
  Key(Core::Exit);
  // Exit closed the first dialog, so its pointer must not be used again and the new one is looked
  // up.
  dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  Key(Core::Ok);
  EXPECT_EQ(51, MessageShown()) << "its timer records now";
  DBSIM_ScheduledRow row{};
  // Here 0 is the wanted answer: the row is still stored after both refused attempts.
  EXPECT_EQ(0, DBSIM_GetScheduledRow(4, &row));
}

TEST_F(UpcomingList, OkEditsTheScheduleInItsTimerDialog) {
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  for (int i = 0; i < 4; ++i) Key(Core::Down);
  Key(Core::Ok);
  Cycle();
  auto* editor = Open<Record::RecordTimerDialog>(WinIDs::WIN_ID_RecordTimerDialog);
  ASSERT_NE(nullptr, editor);
  // The editor must know that it changes an existing timer; the start, the duration and the active
  // id 3 show that it has loaded that timer and not a new one.
  EXPECT_TRUE(editor->IsUpdate);
  EXPECT_EQ(nullptr, editor->PrevState);
  EXPECT_FALSE(editor->IsShortcut);
  EXPECT_EQ(3600, editor->Duration);
  ASSERT_NE(nullptr, editor->StartTime.get());
  EXPECT_EQ(21, editor->StartTime->Hour);
  EXPECT_EQ(3, device->OnGetActiveTimerId());
}

TEST_F(UpcomingList, OkOffATunerSaysTimersCannotBeSet) {
  // The source is switched before the list opens, so the dialog builds its banner without a
  // channel. Ok then brings a message instead of the editor.
  ASSERT_EQ(0, device->SetSource(0, 15));
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  EXPECT_FALSE(dialog->ChannelFrame.Visible) << "no channel off a tuner";
  EXPECT_EQ(std::string::npos, A(dialog->SourceText.String).find(" - "));
  Key(Core::Ok);
  EXPECT_EQ(47, MessageShown());
}

TEST_F(UpcomingList, FillingTheRowsKeepsTheTimerBeingEdited) {
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  MakeTimer(5, 1, 3, 6, 0, 1800, "Early Bird");
  // Timer 3 is held as the one being edited while the list fills rows for timers 3 and 5.
  // Comparing the pointer as well as the id catches a reload that would replace the record, and
  // with it any unsaved changes, by an equal copy.
  Structures::TimerData* held = device->OnSetActiveTimerId(3);
  ASSERT_NE(nullptr, held);
  ASSERT_NE(nullptr, OpenUpcoming());
  Key(Core::Down);
  Key(Core::SkipForward);
  EXPECT_EQ(3, device->OnGetActiveTimerId());
  EXPECT_EQ(held, device->EditedTimer.get()) << "the rows read their timers without taking the held record";
}

TEST_F(UpcomingList, ARowShowsOnlyItsOwnRecord) {
  // The row is driven without a dialog. SetData is called twice on the same object, so whatever
  // the second content does not set must be cleared by the row itself.
  auto* row = Ew::New<ListForm::ScheduledRecordListItem>();
  auto* full = Ew::New<ListForm::ScheduledRecordListCourier>();
  full->HasSchedule = true;
  full->Text = S("Night Film");
  full->RecordStartTime = Ew::New<Structures::LocalTime>();
  full->RecordStartTime->Hour = 21;
  full->TimesType = 5;
  full->Status = 18;
  full->Active = true;
  row->SetData(full);
  // These two checks prove that the first content really showed an image and a time; otherwise the
  // empty fields further down would prove nothing.
  ASSERT_NE(nullptr, row->RepeatImage.Bitmap.get());
  ASSERT_NE("", A(row->TimeText.String));
  // The next content has no time, an unknown repeat type and a status
  // without a mark: nothing of the row before stays.
  auto* bare = Ew::New<ListForm::ScheduledRecordListCourier>();
  bare->HasSchedule = true;
  bare->Text = S("Bare");
  bare->TimesType = 6;
  bare->Status = 19;
  row->SetData(bare);
  EXPECT_EQ("", A(row->DateText.String));
  EXPECT_EQ("", A(row->TimeText.String));
  EXPECT_EQ(nullptr, row->RepeatImage.Bitmap.get());
  EXPECT_EQ(nullptr, row->StatusImage.Bitmap.get());
  EXPECT_FALSE(row->Active);
  // GetData and SetData carry a row's schedule to another row, timer included.
  full->TimerId = 9;
  row->SetData(full);
  auto* moved = Ew::Cast<ListForm::ScheduledRecordListCourier>(row->GetData(nullptr));
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(9, moved->TimerId);
  EXPECT_EQ(5, moved->TimesType);
}

TEST_F(UpcomingList, OpeningDropsOnlyOneTimeSchedulesThatAreOver) {
  // The clock stands at 08:00 on the 1st. Schedule 201 ended at 07:00 and is dropped, while 202
  // runs from 07:30 to 08:30 and stays. Timers 3 and 5 have the same hours, both over, and only
  // the repeat type keeps the second.
  UseRecords(
      "scheduled 201 0 ant 2-1 2012-01-01T06:00 60 0 WCBS-HD | Over | Ended at seven.\n"
      "scheduled 202 0 ant 2-1 2012-01-01T07:30 60 0 WCBS-HD | Under Way | Ends at half past eight.\n");
  MakeTimer(3, 4, 1, 5, 0, 3600, "Once Yesterday");
  MakeTimer(5, 1, 1, 5, 0, 3600, "Daily Early");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Titles(dialog->List), (std::vector<std::string>{"Daily Early", "Under Way"}));
  DBSIM_ScheduledRow row{};
  EXPECT_NE(0, DBSIM_GetScheduledRow(3, &row));
  EXPECT_EQ(0, DBSIM_GetScheduledRow(5, &row)) << "a repeating timer's next occurrence is to come";
}

TEST_F(UpcomingList, TheTableHoldsFortySchedules) {
  std::string records;
  for (int i = 0; i < 45; ++i) {
    char line[160];
    // The ids run from 300 to 344 and the days from 2 to 29, starting again at 2 for the 29th
    // line. Every date is valid and later than the clock, so no schedule is dropped as over and
    // only the table's limit can shorten the list.
    std::snprintf(line, sizeof line, "scheduled %d 0 ant 2-1 2012-01-%02dT20:00 30 0 WCBS-HD | Show %d | -\n",
                  300 + i, 2 + i % 28, i);
    records += line;
  }
  UseRecords(records);
  ASSERT_EQ(45, DBSIM_ScheduledCount());
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  ASSERT_NE(nullptr, device->ScheduledRecordList.get());
  EXPECT_EQ(40, device->ScheduledRecordList->GetNumEvents());
  EXPECT_EQ(40, dialog->List.DataSource->Num);
  // Fifty Downs are more than the forty rows, so the focus is driven past the last one; the list
  // must still show a full page of seven.
  for (int i = 0; i < 50; ++i) Key(Core::Down);
  EXPECT_EQ(7u, Titles(dialog->List).size());
}

TEST_F(UpcomingList, InfoAndBlueToggleThePanelsWhichCloseByThemselves) {
  MakeTimer(3, 4, 2, 21, 0, 3600, "Night Film");
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  // Parade is already under way, from 07:30 to 09:00 with the clock at 08:00, and still counts as
  // upcoming. Only one panel is open at a time, so Blue replaces the information panel, and a
  // second Blue closes its own.
  Key(Core::Info);
  ASSERT_NE(nullptr, dialog->InfoPanel.get());
  EXPECT_EQ("Parade", A(dialog->InfoPanel->TitleText.String));
  EXPECT_EQ("Tuner 1 - ANT", A(dialog->InfoPanel->SourceText.String));
  EXPECT_EQ("07:30AM - 09:00AM", A(dialog->InfoPanel->TimeText.String));
  EXPECT_EQ("TV-PG", A(dialog->InfoPanel->RatingText.String));
  Key(Core::Blue);
  EXPECT_EQ(nullptr, dialog->InfoPanel.get()) << "Blue closes the information panel";
  ASSERT_NE(nullptr, dialog->HistoryPanel.get());
  EXPECT_EQ(3u, Titles(dialog->HistoryPanel->List).size());
  EXPECT_EQ("Morning Cartoons", Titles(dialog->HistoryPanel->List).front()) << "the most recent first";
  Key(Core::Blue);
  EXPECT_EQ(nullptr, dialog->HistoryPanel.get());
  Key(Core::Info);
  ASSERT_NE(nullptr, dialog->InfoPanel.get());
  // At 5.9 s the panel is still there and at 6.1 s it is gone, which pins the limit from both
  // sides. Time runs in steps of 100 ms, and the dialog beneath stays open.
  RuntimeTest::Run(5900, 100);
  EXPECT_NE(nullptr, dialog->InfoPanel.get());
  RuntimeTest::Run(200, 100);
  EXPECT_EQ(nullptr, dialog->InfoPanel.get()) << "the panel closes after 6 s";
  EXPECT_EQ(dialog, Upcoming());
  Key(Core::Blue);
  ASSERT_NE(nullptr, dialog->HistoryPanel.get());
  RuntimeTest::Run(6100, 100);
  EXPECT_EQ(nullptr, dialog->HistoryPanel.get());
}

TEST_F(UpcomingList, VolumeKeysStopAtTheEnds) {
  Record::ScheduledRecordDialog* dialog = OpenUpcoming();
  ASSERT_NE(nullptr, dialog);
  // At 100 the key changes nothing but still shows the volume text; from 20 one press takes a
  // single step down, to 19.
  device->OnSetVolume(100);
  Key(Core::VolumeUp);
  EXPECT_EQ(100, device->OnGetVolume());
  EXPECT_EQ("Volume: 100", A(dialog->VolumeText.String));
  device->OnSetVolume(20);
  Key(Core::VolumeDown);
  EXPECT_EQ(19, device->OnGetVolume());
  // The volume text goes away by itself within 2.1 s, while a second press of Mute takes its own
  // text away at once.
  RuntimeTest::Run(2100, 100);
  EXPECT_FALSE(dialog->VolumeText.Visible);
  Key(Core::Mute);
  EXPECT_EQ("Mute", A(dialog->VolumeText.String));
  Key(Core::Mute);
  EXPECT_FALSE(dialog->VolumeText.Visible);
}

}  // namespace
}  // namespace RecordListTests
