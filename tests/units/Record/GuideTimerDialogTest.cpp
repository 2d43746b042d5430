// The guide's recording timer: opened for a programme through the guide's
// opener, its option rows stepping in place, its buttons and what Done stores.
#include "record_fixture.h"
#include "units/ListForm/GuideLists.h"

namespace RecordTests {
namespace {

using Record::EPGRecordTimerDialog;

// Opens the guide's timer dialog with a hand-built request, steps through it with keys, and reads
// the outcome from the device's timer settings and from the stored timer. OpenFor is the way in
// for all tests and gives null when no opener is registered, no timer ID is free or another dialog
// came up. For an existing timer the caller first stores it and makes it the active one, then
// passes true.
class GuideTimerDialogTest : public RecordTest {
 protected:
  // The Record key on a later programme of the guide: 21:00 to 21:30.
  EPGRecordTimerDialog* OpenFor(bool existing = false) {
    ListForm::GuideRecordOpener opener = ListForm::GetGuideRecordOpener();
    if (!opener) return nullptr;
    if (device->GetFirstAvailableTimerId() < 0) return nullptr;
    auto* request = Ew::New<ListForm::GuideRecordRequest>();
    // One flag drives both values: a timer that exists can be updated and also deleted, a new one
    // neither.
    request->ScheduleKind = Record::KindGuide;
    request->IsUpdate = existing;
    request->CanDelete = existing;
    auto* start = Ew::New<Structures::LocalTime>();
    start->Year = 112;
    start->Day = 2;
    start->Hour = 21;
    request->StartTime = start;
    // In seconds: 21:00 plus 1800 gives the 09:30PM end shown in the dialog.
    request->Duration = 1800;
    request->Caption = PopupTests::S("Evening News");
    auto* dialog = Ew::Cast<EPGRecordTimerDialog>(opener(popups, request));
    Cycle();
    return dialog;
  }
};

TEST_F(GuideTimerDialogTest, OpensForTheProgrammeWithItsTitleAndTimes) {
  EPGRecordTimerDialog* dialog = OpenFor();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, Open<EPGRecordTimerDialog>(WinIDs::WIN_ID_EPGRecordTimerDialog));
  EXPECT_EQ("Evening News", A(dialog->Caption));
  EXPECT_EQ("09:00PM - 09:30PM", A(dialog->TimeText.String));
  EXPECT_EQ(&dialog->TypeButton, dialog->Focus.get());
  EXPECT_TRUE(dialog->ActiveCheckBox.IsChecked);
  EXPECT_FALSE(dialog->DeleteButton.Visible);
  EXPECT_EQ(2, device->OnGetTimerSourceType());
  // The request must reach the device and not just the screen, because the option rows and Done
  // work on the device's timer values.
  EXPECT_EQ(1800, device->OnGetTimerDuration());
}

TEST_F(GuideTimerDialogTest, TheEndDelayRunsThroughItsChoicesAndWraps) {
  EPGRecordTimerDialog* dialog = OpenFor();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Down);
  Key(Core::Down);
  // Two steps down from the repeat type. This has to hold before the loop, or Right would change
  // some other row.
  ASSERT_EQ(&dialog->EndButton, dialog->Focus.get());
  const char* texts[] = {"1 min +",  "2 mins +",  "3 mins +",  "4 mins +",  "5 mins +",
                         "10 mins +", "15 mins +", "30 mins +", "60 mins +", "On Time"};
  // The delays in seconds, index for index with the texts: "5 mins +" is 300 and "On Time" is 0.
  // The row starts at On Time, so ten steps to the right run through all the choices and end where
  // they began.
  const int32_t values[] = {60, 120, 180, 240, 300, 600, 900, 1800, 3600, 0};
  for (int i = 0; i < 10; ++i) {
    Key(Core::Right);
    EXPECT_EQ(texts[i], A(dialog->EndButton.ValueString)) << i;
    EXPECT_EQ(values[i], device->OnGetTimerEndDelay()) << i;
  }
  // Left from On Time wraps the other way, to the last choice.
  Key(Core::Left);
  EXPECT_EQ("60 mins +", A(dialog->EndButton.ValueString));
}

TEST_F(GuideTimerDialogTest, TheRepeatTypeStepsInPlace) {
  EPGRecordTimerDialog* dialog = OpenFor();
  ASSERT_NE(dialog, nullptr);
  device->OnSetTimerTimesType(Record::TimesEveryday);
  // The type was changed on the device behind the button's back. Setting the same option type
  // again makes the button take up the new value, so the first step goes from Everyday to Mon -
  // Fri.
  dialog->TypeButton.OnSetOptionType(dialog->TypeButton.OptionType);
  for (const char* text : {"Mon - Fri", "Sat & Sun", "Once", "Weekly", "Everyday"}) {
    Key(Core::Right);
    EXPECT_EQ(text, A(dialog->TypeButton.ValueString));
  }
}

TEST_F(GuideTimerDialogTest, RightOnDoneKeepsAVisibleButton) {
  EPGRecordTimerDialog* dialog = OpenFor();
  ASSERT_NE(dialog, nullptr);
  dialog->OnSetFocus(&dialog->DoneButton);
  Key(Core::Right);
  EXPECT_EQ(&dialog->DoneButton, dialog->Focus.get()) << "no Delete button to go to";
  // The dialog for a new timer has to go before the same opener is used for a stored one.
  popups->ClearAll(nullptr);
  Cycle();

  // Timer 4 has the programme's own start and length, so the dialog opens on a timer that matches
  // its request.
  StoreTimer(4, 2, 21, 0, 1800);
  device->OnSetActiveTimerId(4);
  dialog = OpenFor(true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->DeleteButton.Visible);
  EXPECT_EQ("Update", A(dialog->DoneButton.Text));
  EXPECT_EQ(55, dialog->DoneButton.Bounds.Point1.X);
  // Done stands at 55 and Delete at 227, 172 further right, which fits Right and Left moving
  // between them.
  EXPECT_EQ(227, dialog->DeleteButton.Bounds.Point1.X);
  dialog->OnSetFocus(&dialog->DoneButton);
  Key(Core::Right);
  EXPECT_EQ(&dialog->DeleteButton, dialog->Focus.get());
  Key(Core::Left);
  EXPECT_EQ(&dialog->DoneButton, dialog->Focus.get());
  Key(Core::Up);
  EXPECT_EQ(&dialog->EndButton, dialog->Focus.get());
}

TEST_F(GuideTimerDialogTest, DoneStoresTheProgrammesTimerAndRow) {
  EPGRecordTimerDialog* dialog = OpenFor();
  ASSERT_NE(dialog, nullptr);
  // Read while the dialog is still open: this is the ID under which Done must store both the timer
  // and its row.
  int32_t id = device->OnGetActiveTimerId();
  dialog->OnSetFocus(&dialog->DoneButton);
  Key(Core::Ok);
  int32_t duration = 0;
  ASSERT_TRUE(StoredTimer(id, nullptr, &duration));
  EXPECT_EQ(1800, duration);
  EXPECT_TRUE(HasRow(id));
  EXPECT_FALSE(Recording()) << "a later programme records at its time";
  EXPECT_EQ(Open<EPGRecordTimerDialog>(WinIDs::WIN_ID_EPGRecordTimerDialog), nullptr);
}

}  // namespace
}  // namespace RecordTests
