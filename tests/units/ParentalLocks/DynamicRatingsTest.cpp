// The downloadable rating screens: the grid of "Edit Alternate Ratings" and
// its sizes, the graduated blocking of the copy, "Done" writing only the
// changed levels, the framed dimension and level pair (the level edits
// written on the way back, the dimension focused again), and the screens
// without a region.
#include "parental_fixture.h"
#include "units/ListForm/RRTLists.h"

namespace ParentalTests {
namespace {

using ListForm::RRTDimensionItem;
using ListForm::RRTLevelItem;
using ListForm::WyrRRTDimensionItem;
using ListForm::WyrRRTLevelItem;
using ParentalLocks::EditDynamicRatings;
using ParentalLocks::RRTDimensionDialog;
using ParentalLocks::RRTLevelDialog;

// Keeps two states apart: Blocked reads what the set itself blocks, CopyBlocked reads the device's
// copy that the screens edit. Most tests check one against the other before and after the edits
// are written.
class DynamicRatingsTest : public ParentalTest {
 protected:
  static bool LevelBlocked(int dimension, int level) {
    int32_t blocked = 0;
    // A read that fails counts as not blocked, so asking for a level the dimension does not have
    // adds nothing to the list.
    return XPM_GetRatingLevel(5, dimension, level, &blocked) == 0 && blocked != 0;
  }
  static std::vector<int> Blocked(int dimension, int levels) {
    std::vector<int> out;
    for (int level = 0; level < levels; ++level)
      if (LevelBlocked(dimension, level)) out.push_back(level);
    return out;
  }
  std::vector<int> CopyBlocked(int dimension, int levels) {
    std::vector<int> out;
    for (int level = 0; level < levels; ++level)
      if (device->RatingRegion.GetRRTArray(dimension, level)) out.push_back(level);
    return out;
  }
  static RRTDimensionItem* Column(EditDynamicRatings* screen, int index) {
    // Gives null when the control at the index is no dimension column, so callers assert on it.
    return Ew::Cast<RRTDimensionItem>(screen->Dimensions.GetCtrlAt(index));
  }
  // Toggles the level row of a grid column that shows the level.
  void ToggleGridLevel(EditDynamicRatings* screen, int column, int level) {
    RRTDimensionItem* c = Column(screen, column);
    ASSERT_NE(c, nullptr);
    // The column is focused first and its row afterwards, so the focus path leads to the row that
    // is then activated.
    screen->Dimensions.OnSetFocus(c);
    for (int i = 0; i < c->Levels.GetCount(); ++i) {
      auto* row = Ew::Cast<RRTLevelItem>(c->Levels.GetCtrlAt(i));
      // The row is found by the level it shows, not by its position. Hidden rows are passed over,
      // as a column can hold more rows than its dimension has levels.
      if (row && row->Visible && row->LevelIndex == level) {
        c->Levels.OnSetFocus(row);
        Activate(*row);
        return;
      }
    }
    FAIL() << "no row shows level " << level;
  }
  std::vector<std::string> LevelWrites() { return Calls("XPM_SetRatingLevel"); }
};

TEST_F(DynamicRatingsTest, TheGridFitsTheRegion) {
  struct Case {
    const char* what;
    bool stored;
    int32_t dimensions, levels;  // 0 dimensions: the set's own region
    int32_t width, height;
    bool shown;
  };
  // The sizes fit 126 per column plus 4, and 32 per level plus 24. Three columns give 382 and six
  // levels 216, the longest column deciding the height. Seven columns of nine levels give 634 and
  // 280, the size of five columns and eight rows, so the grid stops growing there.
  const Case cases[] = {
      {"no region stored", false, 0, 0, 4, 24, false},
      {"the set's region: 6, 4 and 3 levels", true, 0, 0, 382, 216, true},
      {"three dimensions of five levels", true, 3, 5, 382, 184, true},
      {"seven dimensions of nine levels", true, 7, 9, 634, 280, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) {
      StoreRegion(5);
    } else {
      // Without the stored region the screen opens with no grid, whatever ratings the simulated
      // set itself offers.
      store->RemoveString(S("RRTRegion"));
    }
    if (c.dimensions) {
      XPMSIM_SetRatingRegion(c.dimensions, c.levels);
    } else {
      // Puts the set's own region back, so a case does not depend on the dimensions an earlier one
      // set.
      XPMSIM_ResetRatingRegion();
    }
    EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Core::RectWidth(screen->Dimensions.Bounds), c.width);
    EXPECT_EQ(Core::RectHeight(screen->Dimensions.Bounds), c.height);
    EXPECT_EQ(screen->Dimensions.Visible, c.shown);
    if (!c.shown) {
      EXPECT_EQ(screen->Focus.get(), &screen->DoneButton) << "the buttons take the keys";
    }
    CloseAll();
  }
}

TEST_F(DynamicRatingsTest, GraduatedLevelsBlockUpwardsAndDoneWritesWhatChanged) {
  StoreRegion(5);
  EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
  ASSERT_NE(screen, nullptr);
  RRTDimensionItem* first = Column(screen, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(A(first->Text), "Entire Audience");
  // The column of three levels hides the rows it does not need.
  RRTDimensionItem* third = Column(screen, 2);
  ASSERT_NE(third, nullptr);
  int shown = 0;
  // GetCount includes the hidden rows, so the visible ones are added up one by one.
  for (int i = 0; i < third->Levels.GetCount(); ++i) shown += third->Levels.GetCtrlAt(i)->Visible;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(A(screen->HelpText.String), "Entire Audience None") << "the focused level's text";

  // In a graduated dimension, checking a level also blocks those above it: 3 of six levels gives
  // 3, 4 and 5.
  ToggleGridLevel(screen, 0, 3);
  EXPECT_EQ(CopyBlocked(0, 6), (std::vector<int>{3, 4, 5}));
  ToggleGridLevel(screen, 0, 2);
  // The first toggle of level 2 makes the copy {2, 3, 4, 5}. The second unchecks 2 and what lies
  // below it, which leaves {3, 4, 5}.
  ToggleGridLevel(screen, 0, 2);
  EXPECT_EQ(CopyBlocked(0, 6), (std::vector<int>{3, 4, 5})) << "unchecking 2 unblocks 0 to 2 only";
  EXPECT_TRUE(LevelWrites().empty()) << "only the copy changes";

  // Cleared just before "Done", so the log then holds the writes that the button caused.
  XPMSIM_ClearCalls();
  EwSignal(screen->DoneButton.OnActivate, &screen->DoneButton);
  Cycle();
  EXPECT_EQ(Blocked(0, 6), (std::vector<int>{3, 4, 5}));
  for (const std::string& call : LevelWrites()) EXPECT_EQ(call.rfind("XPM_SetRatingLevel(5, 0, ", 0), 0u) << call;
  // Needed beside the loop above, which would also pass with no writes at all.
  EXPECT_FALSE(LevelWrites().empty());
  EXPECT_EQ(Shown<EditDynamicRatings>(), screen) << "Done leaves the dialog open";
}

TEST_F(DynamicRatingsTest, DoneWritesOnlyTheLevelsWhoseBlockChanged) {
  StoreRegion(5);
  XPMSIM_SetRatingRegion(3, 5);
  // Level 4 is blocked before the screen opens, so the copy starts with it and "Done" has no
  // reason to write it again.
  ASSERT_EQ(XPM_SetRatingLevel(5, 1, 4, 1, 0), 0);
  EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
  ASSERT_NE(screen, nullptr);
  ToggleGridLevel(screen, 1, 1);
  ToggleGridLevel(screen, 1, 3);
  ToggleGridLevel(screen, 2, 0);
  // The second toggle puts level 0 of dimension 2 back where it was, so that dimension must cause
  // no write.
  ToggleGridLevel(screen, 2, 0);
  EXPECT_EQ(CopyBlocked(1, 5), (std::vector<int>{1, 3, 4})) << "a dimension that is not graduated changes one level";
  XPMSIM_ClearCalls();
  EwSignal(screen->DoneButton.OnActivate, &screen->DoneButton);
  Cycle();
  // Two calls are expected, although the copy has three blocked levels: 1 and 3 are new, while 4
  // was already blocked in the set.
  EXPECT_EQ(LevelWrites(),
            (std::vector<std::string>{"XPM_SetRatingLevel(5, 1, 1, 1, 0)", "XPM_SetRatingLevel(5, 1, 3, 1, 0)"}));
  EXPECT_EQ(Blocked(1, 5), (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(Blocked(2, 5).empty());
}

TEST_F(DynamicRatingsTest, DownPastTheLastLevelLeavesTheGridForTheButtons) {
  StoreRegion(5);
  EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
  ASSERT_NE(screen, nullptr);
  Key(Core::Right);
  Key(Core::Right);
  RRTDimensionItem* third = Column(screen, 2);
  ASSERT_EQ(screen->Dimensions.Focus.get(), third);
  Key(Core::Down);
  // The third column has levels 0 to 2, so two steps down from the first reach the last one.
  Key(Core::Down);
  auto* last = Ew::Cast<RRTLevelItem>(third->Levels.Focus.get());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->LevelIndex, 2);
  EXPECT_EQ(screen->Focus.get(), &screen->Dimensions);
  // The hidden rows below level 2 must not take the focus, so this key leaves the grid. Either
  // button is accepted as the next stop.
  Key(Core::Down);
  EXPECT_TRUE(screen->Focus.get() == &screen->DoneButton || screen->Focus.get() == &screen->ResetButton);
  EXPECT_EQ(A(screen->HelpText.String), "") << "the buttons have no help";
}

TEST_F(DynamicRatingsTest, ResetAsksThenResetsTheRegion) {
  StoreRegion(5);
  // Something has to be blocked first, or the empty lists at the end would prove nothing about the
  // reset.
  ASSERT_EQ(XPM_SetRatingLevel(5, 0, 2, 1, 1), 0);
  EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
  ASSERT_NE(screen, nullptr);
  EwSignal(screen->ResetButton.OnActivate, &screen->ResetButton);
  Cycle();
  NonMenuSystem::ConfirmMultiOptionDialog* confirm = OpenConfirm();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->ConfirmType, NonMenuSystem::ConfirmTypeResetRRT);
  // Yes is focused explicitly, so the test does not depend on which button the dialog focuses
  // first.
  confirm->OnSetFocus(&confirm->YesButton);
  Key(Core::Ok);
  // Six levels are asked for in each dimension, though the second and third have fewer. The
  // surplus reads count as not blocked.
  for (int dimension = 0; dimension < 3; ++dimension) EXPECT_TRUE(Blocked(dimension, 6).empty()) << dimension;
}

TEST_F(DynamicRatingsTest, TheLevelScreenWritesItsEditsOnTheWayBack) {
  StoreRegion(5);
  // An empty name makes the list fall back to "Dim 1", checked below.
  XPMSIM_SetRatingDimensionName(1, "");
  RRTDimensionDialog* dimensions = OpenScreen<RRTDimensionDialog>();
  ASSERT_NE(dimensions, nullptr);
  // The list is five rows of 28 shorter than its full 224, which leaves 84, or three rows for
  // three dimensions. The dialog shrinks by the same 140, from 350 to 210.
  EXPECT_EQ(Core::RectHeight(dimensions->Dimensions.Bounds), 224 - 5 * 28);
  EXPECT_EQ(Core::RectHeight(dimensions->Bounds), 350 - 5 * 28);
  auto* unnamed = Ew::Cast<WyrRRTDimensionItem>(dimensions->Dimensions.GetCtrlAt(1));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(A(unnamed->Text), "Dim 1");

  Key(Core::Down);
  Key(Core::Down);
  // Two steps down from dimension 0 focus dimension 2, and OK replaces the dimension list with the
  // levels of that dimension.
  Key(Core::Ok);
  EXPECT_EQ(Shown<RRTDimensionDialog>(), nullptr);
  RRTLevelDialog* levels = Shown<RRTLevelDialog>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(A(levels->Caption), "Violence");
  EXPECT_EQ(levels->Levels.Dimension, 2);
  EXPECT_TRUE(levels->MenuTriggered) << "opened from the menu, the levels keep its mode";
  // Three rows of 38 are taken off: 222 - 114 = 108 for the three levels.
  EXPECT_EQ(Core::RectHeight(levels->Levels.Bounds), 222 - 3 * 38);

  Key(Core::Down);
  XPMSIM_ClearCalls();
  Key(Core::Ok);
  EXPECT_TRUE(LevelWrites().empty()) << "the copy changes first";
  auto* row = Ew::Cast<WyrRRTLevelItem>(levels->Levels.Focus.get());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsChecked);
  Key(Core::Return);
  // One write for level 1 is enough although the set then blocks 1 and 2, because a graduated
  // write carries on upwards. The last argument is 1 here and 0 in the dimension that is not
  // graduated.
  EXPECT_EQ(LevelWrites(), (std::vector<std::string>{"XPM_SetRatingLevel(5, 2, 1, 1, 1)"}));
  EXPECT_EQ(Blocked(2, 3), (std::vector<int>{1, 2}));

  RRTDimensionDialog* back = Shown<RRTDimensionDialog>();
  ASSERT_NE(back, nullptr);
  auto* focused = Ew::Cast<WyrRRTDimensionItem>(back->Dimensions.Focus.get());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->DimensionIndex, 2) << "the dimension just edited";
  EXPECT_EQ(back->Dimensions.InitialFocusIndex, 2);
  EXPECT_EQ(CopyBlocked(2, 3), (std::vector<int>{1, 2})) << "the copy is what was written";
  // No arrow key is needed, as the focus is back on dimension 2. The reopened levels must show the
  // block just written.
  Key(Core::Ok);
  levels = Shown<RRTLevelDialog>();
  ASSERT_NE(levels, nullptr);
  auto* second = Ew::Cast<WyrRRTLevelItem>(levels->Levels.GetCtrlAt(1));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsChecked);

  // Leaving with EXIT keeps the set as it was.
  Key(Core::Up);
  Key(Core::Up);
  Key(Core::Ok);
  // Cleared after the edit, so what follows shows whether EXIT itself writes.
  XPMSIM_ClearCalls();
  Key(Core::Exit);
  EXPECT_TRUE(LevelWrites().empty());
  EXPECT_EQ(Shown<RRTLevelDialog>(), nullptr);
}

TEST_F(DynamicRatingsTest, ThePairKeepsTheOpenModeItWasGiven) {
  StoreRegion(5);
  // The open value and the mode are both passed on opening; the level screen opened from here must
  // inherit the mode.
  RRTDimensionDialog* dimensions = OpenScreen<RRTDimensionDialog>(1, Constants::MSG_FROM_NONMENUSYSTEM);
  ASSERT_NE(dimensions, nullptr);
  auto* focused = Ew::Cast<WyrRRTDimensionItem>(dimensions->Dimensions.Focus.get());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->DimensionIndex, 1) << "the open value is the dimension focused first";
  Key(Core::Ok);
  RRTLevelDialog* levels = Shown<RRTLevelDialog>();
  ASSERT_NE(levels, nullptr);
  // The counterpart of the test before, where the list was opened from the menu and the levels had
  // MenuTriggered set.
  EXPECT_FALSE(levels->MenuTriggered);
  EXPECT_EQ(levels->TimeOutValue, 15000);
  EXPECT_EQ(A(levels->Caption), "Dialogue");
}

TEST_F(DynamicRatingsTest, ARefusedLevelWriteShowsTheSetsOwnState) {
  StoreRegion(5);
  EditDynamicRatings* screen = OpenScreen<EditDynamicRatings>();
  ASSERT_NE(screen, nullptr);
  // The edit goes into the copy first, so the copy and the set differ when the write is refused.
  ToggleGridLevel(screen, 1, 2);
  Fail("XPM_SetRatingLevel");
  EwSignal(screen->DoneButton.OnActivate, &screen->DoneButton);
  Cycle();
  Cycle();
  // Dropping the edit shows that the copy was taken from the set again after the refusal.
  // Otherwise the grid would show a block that the set does not have.
  EXPECT_TRUE(CopyBlocked(1, 4).empty()) << "the copy is the set's again";
  // The user is told through the message bar, as the grid alone would just lose the edit.
  auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypeNotAvailable);
}

}  // namespace
}  // namespace ParentalTests
