// A timer that overlaps stored ones on its tuner: the conflict dialog, its
// preview of each choice, and what Modify and Cancel leave stored.
#include <functional>

#include "record_fixture.h"

namespace RecordTests {
namespace {

using Record::ConflictTimerDialog;
using Record::RecordTimerDialog;

class ConflictDialogTest : public RecordTest {
 protected:
  // A new timer from 20:00 to 21:00 on channel 2-1, over the stored ones.
  ConflictTimerDialog* Conflict() {
    Key(Core::Blue);
    RecordTimerDialog* dialog = TimerDialog();
    if (!dialog) return nullptr;
    newId = device->OnGetActiveTimerId();
    dialog->OnSetFocus(&dialog->DoneButton);
    Key(Core::Ok);
    return Shown<ConflictTimerDialog>();
  }
  static bool Enabled(int id) {
    bool enabled = false;
    return StoredTimer(id, &enabled) && enabled;
  }
  static int RowActive(int id) {
    DBSIM_ScheduledRow row{};
    return DBSIM_GetScheduledRow(id, &row) == 0 ? row.active : -1;
  }
  SkinBin::ConflictTimerInfo* Conflicts() { return device->ConflictTimerList; }
  int32_t newId = 0;
};

TEST_F(ConflictDialogTest, AnOverlapOpensTheDialogAboveTheTimerDialog) {
  StoreTimer(5, 2, 20, 30, 3600);
  ConflictTimerDialog* conflict = Conflict();
  ASSERT_NE(conflict, nullptr);
  EXPECT_NE(TimerDialog(), nullptr) << "the timer dialog stays underneath";
  EXPECT_EQ(256, conflict->Layer);
  EXPECT_EQ("08:00PM - 09:00PM", A(conflict->TimeText.String));
  EXPECT_EQ("Tuner 1 - 2-1", A(conflict->Caption)) << "no programme title, so the tuner and channel";
  ASSERT_NE(Conflicts(), nullptr);
  ASSERT_EQ(1, Conflicts()->GetNumEvents());
  EXPECT_EQ(5, Conflicts()->Events[0]->TimerId);
  EXPECT_EQ(1, conflict->ConflictList.GetItemsNum(nullptr));

  // The focused choice previews its outcome in the list's records only.
  EXPECT_EQ(&conflict->ModifyButton, conflict->Focus.get());
  EXPECT_FALSE(Conflicts()->Events[0]->Timer->Enable);
  Key(Core::Right);
  EXPECT_EQ(&conflict->BackButton, conflict->Focus.get());
  Key(Core::Right);
  EXPECT_EQ(&conflict->CancelButton, conflict->Focus.get());
  EXPECT_TRUE(Conflicts()->Events[0]->Timer->Enable);
  EXPECT_TRUE(Enabled(5));
  EXPECT_EQ(1, RowActive(5));
}

// The conflict dialog's frame is translucent: the timer dialog beneath would
// show its texts through it, so it hides until the conflict dialog leaves.
TEST_F(ConflictDialogTest, TheTimerDialogHidesWhileCoveredAndShowsWhenTheConflictDialogLeaves) {
  struct Case {
    const char* how;
    std::function<void()> leave;
  } cases[] = {
      {"Back", [this] { Key(Core::Return); }},
      {"the time-out", [this] { Run(60000 + 100); }},
  };
  StoreTimer(5, 2, 20, 30, 3600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NE(Conflict(), nullptr);
    RecordTimerDialog* below = TimerDialog();
    ASSERT_NE(below, nullptr);
    EXPECT_FALSE(below->Visible);
    c.leave();
    EXPECT_EQ(Shown<ConflictTimerDialog>(), nullptr);
    ASSERT_EQ(TimerDialog(), below) << "the timer dialog stays open";
    EXPECT_TRUE(below->Visible);
    below->Close();
  }
}

TEST_F(ConflictDialogTest, CancelWritesNothingAndBothDialogsLeave) {
  StoreTimer(5, 2, 20, 30, 3600);
  ConflictTimerDialog* conflict = Conflict();
  ASSERT_NE(conflict, nullptr);
  RecordCalls();
  conflict->OnSetFocus(&conflict->CancelButton);
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetTimer"), std::vector<std::string>{});
  EXPECT_TRUE(Enabled(5));
  EXPECT_EQ(1, RowActive(5));
  EXPECT_FALSE(StoredTimer(newId));
  EXPECT_FALSE(HasRow(newId));
  EXPECT_EQ(Shown<ConflictTimerDialog>(), nullptr);
  EXPECT_EQ(TimerDialog(), nullptr);
}

TEST_F(ConflictDialogTest, BackReturnsToTheTimerDialog) {
  StoreTimer(5, 2, 20, 30, 3600);
  ASSERT_NE(Conflict(), nullptr);
  Key(Core::Return);
  EXPECT_EQ(Shown<ConflictTimerDialog>(), nullptr);
  ASSERT_NE(TimerDialog(), nullptr);
  EXPECT_TRUE(Enabled(5));
}

TEST_F(ConflictDialogTest, ModifyStoresTheNewTimerAndSwitchesTheOthersOff) {
  StoreTimer(5, 2, 20, 30, 3600);
  ConflictTimerDialog* conflict = Conflict();
  ASSERT_NE(conflict, nullptr);
  Key(Core::Ok);
  EXPECT_FALSE(Enabled(5));
  EXPECT_EQ(0, RowActive(5));
  EXPECT_TRUE(Enabled(newId));
  EXPECT_EQ(1, RowActive(newId));
  EXPECT_EQ(Shown<ConflictTimerDialog>(), nullptr);
  EXPECT_EQ(TimerDialog(), nullptr);
}

TEST_F(ConflictDialogTest, ARefusedModifyPutsTheOtherTimersBack) {
  // Two stored timers overlap the new one; the list offers only the first,
  // so the new timer still overlaps the second after Modify.
  StoreTimer(5, 2, 20, 0, 1800);
  StoreTimer(6, 2, 20, 30, 1800);
  const int32_t listed[] = {5};
  XPMSIM_SetConflictTimers(listed, 1);
  ConflictTimerDialog* conflict = Conflict();
  ASSERT_NE(conflict, nullptr);
  Key(Core::Ok);
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeTimerOverlap, MessageShown());
  // The message takes the conflict dialog's layer; the timer dialog stays.
  EXPECT_NE(TimerDialog(), nullptr);
  EXPECT_TRUE(Enabled(5)) << "the refused timer switched no other off";
  EXPECT_EQ(1, RowActive(5));
  EXPECT_TRUE(Enabled(6));
  EXPECT_FALSE(StoredTimer(newId));
}

TEST_F(ConflictDialogTest, TimersOnTheOtherTunerOrAtOtherTimesDoNotConflict) {
  StoreTimer(5, 2, 21, 0, 1800);  // starts as the new one ends
  StoreTimer(6, 3, 20, 0, 3600);  // the next day
  Key(Core::Blue);
  RecordTimerDialog* dialog = TimerDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->OnSetFocus(&dialog->DoneButton);
  Key(Core::Ok);
  EXPECT_EQ(Shown<ConflictTimerDialog>(), nullptr);
  EXPECT_TRUE(StoredTimer(device->OnGetActiveTimerId()));
}

}  // namespace
}  // namespace RecordTests
