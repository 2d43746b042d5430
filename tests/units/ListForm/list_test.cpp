// The list's keys, focus modes and paging, the grid's moves across pages, and
// what scrolling costs in rows built.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/units/ListForm/list_fixture.h"

namespace ListFormTest {
namespace {

// One run of the list: how it is set up, the keys pressed, and the state expected after the last
// of them.
struct ListCase {
  const char* name;
  int32_t rows;
  int32_t focusRow;  // row the list opens on
  bool wrap;
  bool listMode;
  // 0 leaves the list without page keys.
  uint16_t pageDown;
  std::vector<uint16_t> keys;
  std::vector<int32_t> shown;  // rows of the shown controls, from the first
  int32_t focus;               // focused control, -1 for none
  // Row the data source stands on, -1 when there are no rows; unlike focus it does not depend on
  // where the window starts.
  int32_t cursor;
  // True when the list itself took the last key. A case without keys uses true, because the
  // consumer starts out as the list.
  bool lastConsumed;
  // Compared only when the case has keys, and only for signals the list sent.
  std::vector<std::string> signals;  // of the last key
};

TEST_F(ListsTest, ListKeysScrollWrapAndPage) {
  using K = Core::KeyCode;
  // The window holds six controls, so focus is the cursor less the first shown row. Opening 20
  // rows on row 18 gives the window 14 to 19 and focus 18 - 14 = 4. Six Downs from row 0 use five
  // to reach control 5 and one to scroll, which leaves rows 1 to 6 with the cursor on 6.
  const ListCase cases[] = {
      {"3 rows show three controls", 3, 0, true, true, 0, {}, {0, 1, 2}, 0, 0, true, {}},
      {"down on the last row wraps to the first", 3, 0, true, true, 0, {K::Down, K::Down, K::Down}, {0, 1, 2}, 0, 0,
       true, {"move:list"}},
      {"without wrap the last row stays", 3, 0, false, true, 0, {K::Down, K::Down, K::Down}, {0, 1, 2}, 2, 2, true,
       {"move:list"}},
      {"opened near the end shows a full window", 20, 18, true, true, 0, {}, {14, 15, 16, 17, 18, 19}, 4, 18, true,
       {}},
      {"down on the last control scrolls under it", 20, 0, true, true, 0,
       {K::Down, K::Down, K::Down, K::Down, K::Down, K::Down}, {1, 2, 3, 4, 5, 6}, 5, 6, true,
       {"focus:list", "move:list"}},
      {"up on the first row wraps to the last", 20, 0, true, true, 0, {K::Up}, {14, 15, 16, 17, 18, 19}, 5, 19, true,
       {"move:list"}},
      {"the page key pages forward", 20, 0, true, true, K::SkipForward, {K::SkipForward}, {6, 7, 8, 9, 10, 11}, 0, 6,
       true, {"focus:list", "move:list"}},
      {"without page keys, 39 and 40 are not taken", 20, 0, true, true, 0, {K::SkipForward},
       {0, 1, 2, 3, 4, 5}, 0, 0, false, {}},
      {"code 0 pages back from the second page", 20, 0, true, true, K::SkipForward, {K::SkipForward, K::NoKey},
       {0, 1, 2, 3, 4, 5}, 0, 0, true, {"focus:list", "move:list"}},
      {"focus mode: up on the first control goes to the last", 20, 0, false, false, 0, {K::Up}, {0, 1, 2, 3, 4, 5}, 5,
       0, true, {"move:list"}},
      {"focus mode: the page keys are not taken", 20, 0, true, false, K::SkipForward, {K::SkipForward},
       {0, 1, 2, 3, 4, 5}, 0, 0, false, {}},
      {"an empty list focuses nothing and still moves", 0, 0, true, true, 0, {K::Down}, {}, -1, -1, true,
       {"move:list"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* list = Ew::New<NumberList>();
    // Rows, start row and modes are set before Open, which initializes the list with them in
    // place.
    list->Rows = c.rows;
    list->FocusRow = c.focusRow;
    list->OnSetWrapAround(c.wrap);
    list->OnSetListMode(c.listMode);
    list->OnSetPageDownKey(c.pageDown);
    Watch(list);
    Open(list);
    XObject* consumer = list;
    for (uint16_t key : c.keys) {
      // Clearing before each key leaves just the last key's signals, and also drops those sent
      // while opening.
      signals->Seen.clear();
      consumer = Key(key);
    }
    std::vector<std::string> listSignals;
    // Signals from other senders are recorded as "other" and filtered out here, so the cases
    // describe the list alone.
    std::copy_if(signals->Seen.begin(), signals->Seen.end(), std::back_inserter(listSignals),
                 [](const std::string& s) { return s.ends_with(":list"); });
    EXPECT_EQ(ShownRows(list), c.shown);
    EXPECT_EQ(FocusPosition(list), c.focus);
    EXPECT_EQ(list->DataSource->Cursor, c.cursor);
    EXPECT_EQ(consumer == list, c.lastConsumed);
    if (!c.keys.empty()) {
      EXPECT_EQ(listSignals, c.signals);
    }
    // The controls beyond the rows stay hidden and disabled.
    for (int32_t k = std::min(c.rows, 6); k < 6; ++k) {
      EXPECT_FALSE(list->GetCtrlAt(k)->Visible);
      EXPECT_FALSE(list->GetCtrlAt(k)->Enabled);
    }
    // The root is shared by the cases, so each list leaves it before the next one is opened.
    root->Remove(list);
  }
}

// MoveCursor must return the same row it stores, and that row must lie within the list.
TEST_F(ListsTest, CursorStaysOnTheRowsInEveryMode) {
  struct Case {
    int32_t rows, delta, mode, cursor, moved;
  };
  // Delta 5 in 3 rows is held at row 2. Mode 7 is not a known mode and leaves the cursor on 0.
  // Without rows the result is -1 in modes 0, 1 and 2, whatever the delta.
  const Case cases[] = {{3, 5, 0, 2, 2}, {3, -2, 2, 0, 0}, {3, 1, 1, 1, 1}, {3, 2, 7, 0, 0},
                        {0, 0, 0, -1, -1}, {0, 3, 1, -1, -1}, {0, 0, 2, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, delta " << c.delta << ", mode " << c.mode);
    auto* source = Ew::New<ListForm::ListDataSource>();
    source->Num = c.rows;
    EXPECT_EQ(source->MoveCursor(c.delta, c.mode), c.moved);
    EXPECT_EQ(source->Cursor, c.cursor);
  }
}

TEST_F(ListsTest, RowsOutsideTheListOrOfAnUnknownClassAreNotBuilt) {
  auto* source = Ew::New<ListForm::ListDataSource>();
  source->Num = 3;
  source->Cursor = 1;
  // The index counts from the cursor: from row 1, -2 means row -1 and 2 means row 3, both outside
  // 0 to 2. The counter staying at 0 shows that the getter was not even called.
  EXPECT_EQ(source->GetItemData(&NumberList::EwClass, -2), nullptr);
  EXPECT_EQ(source->GetItemData(&NumberList::EwClass, 2), nullptr);
  EXPECT_EQ(RowsBuilt, 0);
  // Cursor 1 plus offset 1 is row 2, the last one.
  auto* row = Ew::Cast<ListForm::ListCourier>(source->GetItemData(&NumberList::EwClass, 1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ItemIndex, 2);
  // Only the exact class has the getter.
  EXPECT_EQ(source->GetItemData(&ListForm::ListClass::EwClass, 0), nullptr);
}

TEST_F(ListsTest, CurrentItemIndexIsTheFocusedControlAndRemembersTheLastOne) {
  auto* list = Ew::New<NumberList>();
  list->Rows = 20;
  Open(list);
  // The current item index counts from 1, so control 0 reads as 1, and two Downs later control 2
  // reads as 3.
  EXPECT_EQ(list->OnGetCurrentItemIndex(), 1);
  Key(Core::Down);
  Key(Core::Down);
  EXPECT_EQ(list->OnGetCurrentItemIndex(), 3);
  EXPECT_EQ(list->LastItemIndex, 1);
  // Index 0 stays on the first row.
  list->OnSetCurrentItemIndex(0);
  Cycle();
  EXPECT_EQ(list->DataSource->Cursor, 0);
  // Index 12 is row 11, beyond the six rows shown, so the window has to move as well.
  list->OnSetCurrentItemIndex(12);
  Cycle();
  EXPECT_EQ(list->DataSource->Cursor, 11);
  // Looks up the row under the focus instead of a fixed position, so the check holds wherever the
  // window ends up.
  EXPECT_EQ(ShownRows(list)[static_cast<size_t>(FocusPosition(list))], 11);
}

TEST_F(ListsTest, ItemsArrangeInAColumnOrARowAndTheCountOnlyShowsOrHides) {
  auto* list = Ew::New<NumberList>();
  list->Rows = 4;
  list->ItemXOffset = 5;
  list->ItemYOffset = 3;
  list->ItemInterval = 2;
  Open(list);
  // In a column, control k starts at 3 + k * (28 + 2), which is 33 for control 1 and 93 for
  // control 3. The x offset of 5 shifts them all alike.
  EXPECT_EQ(list->GetCtrlAt(1)->Bounds, Core::MakeRect(5, 33, 285, 61));
  EXPECT_EQ(list->GetCtrlAt(3)->Bounds, Core::MakeRect(5, 93, 285, 121));
  list->OnSetArrangeMode(0);
  list->Refresh();
  // In a row the step is the width plus the interval: 5 + (280 + 2) = 287, while y stays at the
  // offset 3.
  EXPECT_EQ(list->GetCtrlAt(1)->Bounds, Core::MakeRect(287, 3, 567, 31));
  Forms::Ctrl* first = list->GetCtrlAt(0);
  list->OnSetItemNum(6);
  list->OnSetItemNum(2);
  // The same pointer and a count of 6 show that lowering the number keeps the controls; those past
  // the second are merely disabled.
  EXPECT_EQ(list->GetCtrlAt(0), first);
  EXPECT_EQ(list->GetCount(), 6);
  EXPECT_TRUE(list->GetCtrlAt(1)->Enabled);
  EXPECT_FALSE(list->GetCtrlAt(2)->Enabled);
}

// What a move costs in rows built: a one-row step builds the row that enters;
// a page builds the shown rows; reloads within a cycle build them once.
TEST_F(ListsTest, ScrollingBuildsOnlyTheRowsItShows) {
  auto* list = Ew::New<NumberList>();
  list->Rows = 1000;
  list->OnSetPageDownKey(Core::SkipForward);
  Open(list);
  // Opening builds the six shown rows, not the 1000 in the list.
  EXPECT_EQ(RowsBuilt, 6);
  struct Step {
    const char* what;
    uint16_t key;
    int built;
  };
  // Five Downs take the focus from control 0 to control 5 without building. Two more scroll the
  // window to rows 2 to 7, one new row each. The page then moves it by six to rows 8 to 13, none
  // of which were shown before.
  const Step steps[] = {
      {"focus moves inside the window", Core::Down, 0},
      {"to the last control", Core::Down, 0},
      {"", Core::Down, 0},
      {"", Core::Down, 0},
      {"", Core::Down, 0},
      {"one row scrolls in", Core::Down, 1},
      {"one row scrolls in", Core::Down, 1},
      {"a page", Core::SkipForward, 6},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    RowsBuilt = 0;
    Key(step.key);
    EXPECT_EQ(RowsBuilt, step.built);
  }
  EXPECT_EQ(ShownRows(list), (std::vector<int32_t>{8, 9, 10, 11, 12, 13}));
  RowsBuilt = 0;
  // Five reloads before one cycle must cost 6 rows, not 30.
  for (int i = 0; i < 5; ++i) list->Reload();
  Cycle();
  EXPECT_EQ(RowsBuilt, 6);
}

// One run of the grid. The cursor is always page * 28 + focus, so page 1 with focus 1 is row 29.
struct GridCase {
  const char* name;
  int32_t rows;
  bool wrap;
  // Lets the page keys wrap as well; it has an effect only together with wrap.
  bool wrapPage;
  std::vector<uint16_t> keys;
  int32_t page;
  int32_t cells;  // shown on the page
  int32_t focus;
  int32_t cursor;
};

TEST_F(ListsTest, GridMovesAcrossPagesAndWrapsOnlyWhenAsked) {
  using K = Core::KeyCode;
  // Walks to the last cell of the first page: three Downs reach cell 21 in rows of 7, and six
  // Rights reach 27.
  const std::vector<uint16_t> toCell27 = {K::Down, K::Down, K::Down, K::Right, K::Right,
                                          K::Right, K::Right, K::Right, K::Right};
  // Takes the keys by value, so toCell27 itself stays unchanged for the cases that follow.
  auto with = [](std::vector<uint16_t> keys, std::initializer_list<uint16_t> more) {
    keys.insert(keys.end(), more);
    return keys;
  };
  // Key 100 pages down and 99 pages up. Down from cell 23 would land in column 2 of the next page,
  // which is row 30; the rows end at 29, so the cursor stops there. Up from row 28 keeps column 0
  // and lands on cell 21, the last row of the first page.
  const GridCase cases[] = {
      {"30 rows make two pages", 30, false, true, {}, 0, 28, 0, 0},
      {"right on the last cell shows the next page", 30, false, true, with(toCell27, {K::Right}), 1, 2, 0, 28},
      {"right at the end stays without wrap", 30, false, true, with(toCell27, {K::Right, K::Right, K::Right}), 1, 2,
       1, 29},
      {"right at the end wraps to the first page", 30, true, true, with(toCell27, {K::Right, K::Right, K::Right}), 0,
       28, 0, 0},
      {"left on the first cell wraps to the last page", 30, true, true, {K::Left}, 1, 2, 1, 29},
      {"left on the first cell stays without wrap", 30, false, true, {K::Left}, 0, 28, 0, 0},
      {"down from cell 23 clamps onto the next page", 30, false, true,
       {K::Down, K::Down, K::Down, K::Right, K::Right, K::Down}, 1, 2, 1, 29},
      {"up on the first row does not wrap", 30, true, true, {K::Right, K::Right, K::Right, K::Up}, 0, 28, 0, 0},
      {"up from the next page lands on the last row", 30, false, true, with(toCell27, {K::Right, K::Up}), 0, 28, 21,
       21},
      {"page down on the last page goes to its last cell", 30, false, true, {100, 100}, 1, 2, 1, 29},
      {"a further page down stays", 30, true, false, {100, 100, 100}, 1, 2, 1, 29},
      {"a further page down wraps with both wraps", 30, true, true, {100, 100, 100}, 0, 28, 0, 0},
      {"page up on the first page goes to its first cell", 30, false, true, {K::Right, K::Right, 99}, 0, 28, 0, 0},
      {"a short grid wraps right to its first cell", 5, true, true, {K::Right, K::Right, K::Right, K::Right, K::Right},
       0, 5, 0, 0},
      {"a short grid wraps left to its last cell", 5, true, true, {K::Left}, 0, 5, 4, 4},
      {"a short grid ignores the page keys", 5, true, true, {K::Right, 100, 99}, 0, 5, 1, 1},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* grid = Ew::New<NumberGrid>();
    grid->Rows = c.rows;
    grid->OnSetWrapAround(c.wrap);
    grid->OnSetWrapAroundPage(c.wrapPage);
    signals->Seen.clear();
    signals->List = grid;
    grid->OnSetFocusMove(Ew::MakeSlot<&Signals::Move>(signals));
    Open(grid);
    // The grid takes each key, even one that leaves the cursor where it was.
    for (uint16_t key : c.keys) EXPECT_EQ(Key(key), grid);
    // One move signal per key, also for keys that change nothing. The slot is connected before
    // Open, so a signal sent while opening would break the count.
    EXPECT_EQ(signals->Seen.size(), c.keys.size());
    EXPECT_EQ(grid->CurrentPage, c.page);
    EXPECT_EQ(static_cast<int32_t>(ShownRows(grid).size()), c.cells);
    EXPECT_EQ(FocusPosition(grid), c.focus);
    EXPECT_EQ(grid->DataSource->Cursor, c.cursor);
    // Cell k shows the row of its place on the page.
    std::vector<int32_t> shown = ShownRows(grid);
    for (size_t k = 0; k < shown.size(); ++k)
      EXPECT_EQ(shown[k], c.page * 28 + static_cast<int32_t>(k)) << "cell " << k;
    root->Remove(grid);
  }
}

TEST_F(ListsTest, GridCellsFillThePageRowByRowOrColumnByColumn) {
  auto* grid = Ew::New<NumberGrid>();
  grid->Rows = 10;
  grid->ItemXOffset = 4;
  grid->ItemXInterval = 2;
  grid->ItemYInterval = 1;
  Open(grid);
  // Cells keep the list item's 280 x 28.
  EXPECT_EQ(grid->GetCtrlAt(8)->Bounds.Point1, (XPoint{4 + 282, 29}));
  grid->OnSetArrangeMode(1);
  grid->Refresh();
  // Filled by columns of four, cell 8 is the top of column 2, so x = 4 + 2 * 282 = 568 and y = 0.
  EXPECT_EQ(grid->GetCtrlAt(8)->Bounds.Point1, (XPoint{4 + 2 * 282, 0}));
}

}  // namespace
}  // namespace ListFormTest
