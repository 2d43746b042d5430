/*
 * Checks how a list form pages a long run of items through a few reused controls. NumberList
 * supplies the items and the clamped cursor, Item controls record the data handed to them, and the
 * form under test connects the two. Build opens the form on the fixture's group, a scroll call
 * moves the cursor and the focus, and Cycle must run before the shown data and indicators are
 * compared. The scroll and indicator fixtures replay tables of steps on one form, so each row
 * starts from the state the previous one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/units/Primitives/screens_support.h"
#include "units/Primitives/ListForm.h"

namespace ScreensTest {
namespace {

// An item control that remembers what it shows and counts its data traffic.
class Item : public Primitives::KeyRoutingCtrl {
  EW_CLASS()
 public:
  Item(XObject* link, XHandle argument) : KeyRoutingCtrl(link, argument) {}
  XObject* SetData(XObject* data) override {
    Data = data;
    ++Sets;
    return data;
  }
  // Counts only reads made through this method. Shown looks at Data directly, so the checks
  // themselves never add to the tally that reveals a shift.
  XObject* GetData(XObject*) override {
    ++Gets;
    return Data;
  }
  Ew::Ref<XObject> Data;
  int Sets = 0;
  int Gets = 0;
};

// A list of numbered items with a clamped cursor.
class NumberList : public Primitives::KeyRoutingListForm {
  EW_CLASS()
 public:
  NumberList(XObject* link, XHandle argument) : KeyRoutingListForm(link, argument) {}
  // Gives each item its own index as value, so a shown value is also a list position. This holds
  // for one call on an empty list, since a second call would append values starting at 0 again.
  void Fill(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      auto* item = Ew::New<Structures::RefInt>();
      item->Value = i;
      Items.push_back(item);
    }
  }
  // Mode 0 takes delta as an absolute index, mode 1 counts from the cursor and any other mode
  // counts from the last item. The result is the distance really moved after clamping: with 20
  // items and the cursor at 7, mode 2 with delta 0 lands on 19 and returns 12.
  int32_t MoveCursor(int32_t delta, int32_t mode) override {
    int32_t count = static_cast<int32_t>(Items.size());
    int32_t target = mode == 0 ? delta : mode == 1 ? Cursor + delta : count - 1 + delta;
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs a lower
    // bound that is not above the upper one.
    target = std::clamp(target, 0, std::max(count - 1, 0));
    int32_t moved = target - Cursor;
    Cursor = target;
    return moved;
  }
  // The offset is relative to the cursor, not to the first control. Positions before the start or
  // past the end give null, which Shown reports as -1.
  XObject* GetItemData(int32_t offset) override {
    int32_t index = Cursor + offset;
    return index >= 0 && index < static_cast<int32_t>(Items.size()) ? Items[static_cast<size_t>(index)] : nullptr;
  }
  int32_t GetItemsCount() override { return static_cast<int32_t>(Items.size()); }
  Ew::RefList<Structures::RefInt> Items;
  int32_t Cursor = 0;
};

}  // namespace
}  // namespace ScreensTest

EW_DEFINE_CLASS(ScreensTest::Item, Primitives::KeyRoutingCtrl)
EW_DEFINE_CLASS(ScreensTest::NumberList, Primitives::KeyRoutingListForm)

namespace ScreensTest {
namespace {

class ListFormTest : public Fixture {
 protected:
  // Items and row width are set before the form is initialized and opened, and the closing Cycle
  // lets it fill its controls. Controls are appended to ctrls in the order they are added, which
  // is the order Shown and FocusPosition rely on.
  void Build(int32_t items, int32_t controls, int32_t perRow = 1) {
    list = Ew::New<NumberList>();
    list->Fill(items);
    list->OnSetItemsPerRow(perRow);
    for (int32_t i = 0; i < controls; ++i) {
      auto* item = Ew::New<Item>();
      list->Add(item, 0);
      ctrls.push_back(item);
    }
    list->Initialize(ParameterFor(app));
    list->Open();
    app->OnSetFocus(list);
    Cycle();
  }
  // The item number each control shows, -1 for none.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> shown;
    for (Item* item : ctrls) {
      auto* data = Ew::Cast<Structures::RefInt>(item->Data);
      shown.push_back(data ? data->Value : -1);
    }
    return shown;
  }
  // Gives the index of the focused control in ctrls, or -1 when the focus is on none of them, as
  // with an empty list.
  int32_t FocusPosition() const {
    auto it = std::find(ctrls.begin(), ctrls.end(), list->Focus.get());
    return it == ctrls.end() ? -1 : static_cast<int32_t>(it - ctrls.begin());
  }
  std::vector<int32_t> Range(int32_t first, int32_t count) const {
    std::vector<int32_t> range;
    for (int32_t i = 0; i < count; ++i) range.push_back(first + i);
    return range;
  }

  NumberList* list = nullptr;
  std::vector<Item*> ctrls;
};

struct FillCase {
  int32_t items, controls, perRow;
  int32_t focus;
  std::vector<int32_t> shown;
};

// The last case has two rows of four controls but only six items, so the second row is half filled
// and its last two controls show nothing.
TEST_F(ListFormTest, FirstCycleFillsTheControlsFromTheTop) {
  const FillCase cases[] = {
      {0, 4, 1, -1, {-1, -1, -1, -1}},
      {2, 4, 1, 0, {0, 1, -1, -1}},
      {9, 4, 1, 0, {0, 1, 2, 3}},
      {6, 8, 4, 0, {0, 1, 2, 3, 4, 5, -1, -1}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items in " << c.controls << " controls");
    // Build appends to ctrls, so controls of the previous case would otherwise still be counted.
    ctrls.clear();
    Build(c.items, c.controls, c.perRow);
    EXPECT_EQ(FocusPosition(), c.focus);
    EXPECT_EQ(Shown(), c.shown);
    list->Close();
  }
}

// One scroll call and the state expected after it. First and Last ignore count, and moved is what
// the call returns, which is smaller than the request when the cursor hits an end.
struct ScrollStep {
  enum Op { Items, Rows, Pages, First, Last } op;
  int32_t count;
  int32_t moved;
  int32_t focus;
  int32_t firstShown;
  int32_t refilled;  // controls that received an item no control showed before
  bool shifted;      // data moved between controls instead of a refill
};

class ListScrollTest : public ListFormTest {
 protected:
  void Play(const std::vector<ScrollStep>& steps, int32_t controls) {
    int index = 0;
    for (const ScrollStep& step : steps) {
      SCOPED_TRACE(::testing::Message() << "step " << index++);
      std::vector<int32_t> before = Shown();
      std::set<int32_t> shownBefore(before.begin(), before.end());
      // The counters are cleared before the scroll, so reads and writes from earlier steps cannot
      // pass for a shift.
      for (Item* item : ctrls) item->Sets = item->Gets = 0;
      int32_t moved = 0;
      switch (step.op) {
        case ScrollStep::Items: moved = list->ScrollItems(step.count); break;
        case ScrollStep::Rows: moved = list->ScrollRows(step.count); break;
        case ScrollStep::Pages: moved = list->ScrollPages(step.count); break;
        case ScrollStep::First: moved = list->ScrollToFirst(); break;
        case ScrollStep::Last: moved = list->ScrollToLast(); break;
      }
      Cycle();
      std::vector<int32_t> after = Shown();
      int32_t refilled = 0;
      for (int32_t value : after)
        if (value >= 0 && !shownBefore.count(value)) ++refilled;
      int gets = 0;
      for (Item* item : ctrls) gets += item->Gets;
      EXPECT_EQ(moved, step.moved);
      EXPECT_EQ(FocusPosition(), step.focus);
      // Expects every control to be filled with consecutive items, so this table suits only lists
      // with at least as many items as controls.
      EXPECT_EQ(after, Range(step.firstShown, controls));
      EXPECT_EQ(refilled, step.refilled);
      EXPECT_EQ(gets > 0, step.shifted);
      // The cursor has to stay on the focused control's item: first shown 15 with focus 4 means
      // cursor 19.
      EXPECT_EQ(list->Cursor, step.firstShown + step.focus);
    }
  }
};

// With five controls, moving from item 4 to 5 keeps the focus on the last control and shifts the
// window from 0 to 1, so only item 5 is new. A page step moves by five and keeps the focus
// position. Steps against either end return 0 and change nothing.
TEST_F(ListScrollTest, ItemsShiftOneControlAtTheEdgeAndOnlyMoveTheFocusElsewhere) {
  using S = ScrollStep;
  Build(20, 5);
  Play({{S::Items, 1, 1, 1, 0, 0, false},
        {S::Items, 3, 3, 4, 0, 0, false},
        {S::Items, 1, 1, 4, 1, 1, true},
        {S::Items, 1, 1, 4, 2, 1, true},
        {S::Items, -1, -1, 3, 2, 0, false},
        {S::Items, -3, -3, 0, 2, 0, false},
        {S::Items, -1, -1, 0, 1, 1, true},
        {S::Items, -1, -1, 0, 0, 1, true},
        {S::Items, -1, 0, 0, 0, 0, false},
        {S::Pages, 1, 5, 0, 5, 5, false},
        {S::Rows, 2, 2, 2, 5, 0, false},
        {S::Last, 0, 12, 4, 15, 5, false},
        {S::Items, 1, 0, 4, 15, 0, false},
        {S::Pages, -1, -5, 4, 10, 5, false},
        {S::First, 0, -14, 0, 0, 5, false}},
       5);
}

// Moving three items from the last control refills instead of shifting. The cursor then stands on
// item 3 at the first control, so the page step back is cut from 5 to 3 and the window starts at
// 0.
TEST_F(ListScrollTest, PartialPageAtTheTopPutsTheFocusOnTheFirstItem) {
  using S = ScrollStep;
  Build(12, 5);
  Play({{S::Items, 4, 4, 4, 0, 0, false},
        {S::Items, 3, 3, 4, 3, 3, false},
        {S::Items, -4, -4, 0, 3, 0, false},
        {S::Pages, -1, -3, 0, 0, 3, false}},
       5);
}

// The focus stays on control 0, so the first shown item equals the cursor. A single item step
// shifts data between controls, while the two-item step and the row step refill them.
TEST_F(ListScrollTest, FixedFocusScrollsTheContentsUnderIt) {
  using S = ScrollStep;
  Build(20, 5);
  list->OnSetFixed(true);
  Play({{S::Items, 1, 1, 0, 1, 1, true}, {S::Items, 2, 2, 0, 3, 2, false}, {S::Rows, -1, -1, 0, 2, 1, false}}, 5);
}

// Expected enabled state of both indicators after one scroll call; count is again unused for First
// and Last.
struct IndicatorStep {
  ScrollStep::Op op;
  int32_t count;
  bool prev, next;
};

class ListIndicatorTest : public ListFormTest {
 protected:
  // Call after Build: the views join an open form, and the Cycle lets their first state settle.
  // They stay out of ctrls, so Shown and FocusPosition ignore them.
  void Attach() {
    prev = Ew::New<Forms::Indicator>();
    next = Ew::New<Forms::Indicator>();
    bar = Ew::New<Forms::ScrollBar>();
    list->Add(prev, 0);
    list->Add(next, 0);
    list->Add(bar, 0);
    list->OnSetPrevIndicator(prev);
    list->OnSetNextIndicator(next);
    list->OnSetScrollBar(bar);
    Cycle();
  }
  void Play(const std::vector<IndicatorStep>& steps) {
    int index = 0;
    for (const IndicatorStep& step : steps) {
      SCOPED_TRACE(::testing::Message() << "step " << index++);
      switch (step.op) {
        case ScrollStep::Items: list->ScrollItems(step.count); break;
        case ScrollStep::Rows: list->ScrollRows(step.count); break;
        case ScrollStep::Pages: list->ScrollPages(step.count); break;
        case ScrollStep::First: list->ScrollToFirst(); break;
        case ScrollStep::Last: list->ScrollToLast(); break;
      }
      Cycle();
      EXPECT_EQ(prev->Enabled, step.prev);
      EXPECT_EQ(next->Enabled, step.next);
    }
  }
  Forms::Indicator* prev = nullptr;
  Forms::Indicator* next = nullptr;
  Forms::ScrollBar* bar = nullptr;
};

// Traces twelve items in five controls. Cursor 10 shows items 6 to 10 and leaves one below; cursor
// 11 shows 7 to 11, so next goes off. Going back four only moves the focus, and next stays off
// until the fifth step back shifts the window.
TEST_F(ListIndicatorTest, IndicatorsFollowTheItemsBeyondTheControls) {
  using S = ScrollStep;
  Build(12, 5);
  Attach();
  EXPECT_FALSE(prev->Enabled);
  EXPECT_TRUE(next->Enabled);
  // The one-control shifts at the edge keep the focus, so only the shift updates them.
  Play({{S::Items, 4, false, true},
        {S::Items, 1, true, true},
        {S::Items, 5, true, true},
        {S::Items, 1, true, false},
        {S::Items, -4, true, false},
        {S::Items, -1, true, true},
        {S::First, 0, false, true},
        {S::Last, 0, true, false},
        {S::Pages, -1, true, true},
        {S::Pages, -1, false, true}});
}

// Five items in five controls is the boundary case: everything is visible, so there is nothing to
// scroll to.
TEST_F(ListIndicatorTest, ShortAndEmptyListsDisableBothIndicators) {
  for (int32_t items : {0, 3, 5}) {
    SCOPED_TRACE(::testing::Message() << items << " items");
    ctrls.clear();
    Build(items, 5);
    Attach();
    EXPECT_FALSE(prev->Enabled);
    EXPECT_FALSE(next->Enabled);
    list->Close();
  }
}

// Scrolling by seven puts item 3 in the first control, so items lie above. The new indicator still
// stays disabled until the cycle after the setter.
TEST_F(ListIndicatorTest, IndicatorsSetLaterAreUpdatedInTheNextCycle) {
  Build(20, 5);
  list->ScrollItems(7);
  Cycle();
  auto* late = Ew::New<Forms::Indicator>();
  list->Add(late, 0);
  list->OnSetPrevIndicator(late);
  EXPECT_FALSE(late->Enabled);
  Cycle();
  EXPECT_TRUE(late->Enabled);
}

// Content and Page both equal the item count and Pos is -1, even after the list has scrolled.
TEST_F(ListIndicatorTest, ScrollBarShowsTheWholeListWithoutACursor) {
  Build(20, 5);
  Attach();
  list->ScrollItems(9);
  Cycle();
  EXPECT_EQ(bar->Content, 20);
  EXPECT_EQ(bar->Pos, -1);
  EXPECT_EQ(bar->Page, 20);
  // The item is pushed straight into the vector, so Reload is what makes the form count again.
  list->Items.push_back(Ew::New<Structures::RefInt>());
  list->Reload();
  Cycle();
  EXPECT_EQ(bar->Content, 21);
  EXPECT_EQ(bar->Page, 21);
}

TEST_F(ListIndicatorTest, DisablingTheListDisablesItsScrollBar) {
  Build(20, 5);
  Attach();
  ASSERT_TRUE(bar->Enabled);
  list->OnSetEnabled(false);
  Cycle();
  EXPECT_FALSE(bar->Enabled);
  list->OnSetEnabled(true);
  Cycle();
  EXPECT_TRUE(bar->Enabled);
}

// Two rows of four controls. From item 1 a row step reaches item 5 in the second row; the next one
// reaches item 9 and moves the window by a whole row, so the focus stays on control 5, still in
// column 1.
TEST_F(ListFormTest, GridRowsKeepTheColumn) {
  Build(30, 8, 4);
  EXPECT_EQ(list->ScrollItems(1), 1);
  EXPECT_EQ(FocusPosition(), 1);
  EXPECT_EQ(list->ScrollRows(1), 4);
  Cycle();
  EXPECT_EQ(FocusPosition(), 5);
  EXPECT_EQ(Shown(), Range(0, 8));
  EXPECT_EQ(list->ScrollRows(1), 4);
  Cycle();
  EXPECT_EQ(FocusPosition(), 5);
  EXPECT_EQ(Shown(), Range(4, 8));
  EXPECT_EQ(list->Cursor, 9);
}

// The row step only moves the focus from the first to the second control, so the single SetData
// per control comes from the two merged reloads.
TEST_F(ListFormTest, ManyReloadsInOneCycleRefillOnce) {
  Build(20, 5);
  for (Item* item : ctrls) item->Sets = 0;
  list->Reload();
  list->Reload();
  list->ScrollRows(1);
  Cycle();
  for (Item* item : ctrls) EXPECT_EQ(item->Sets, 1);
}

TEST_F(ListFormTest, ItemsPerRowIsAtLeastOne) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}};
  list = Ew::New<NumberList>();
  for (auto [value, stored] : cases) {
    list->OnSetItemsPerRow(value);
    EXPECT_EQ(list->ItemsPerRow, stored) << value;
  }
}

}  // namespace
}  // namespace ScreensTest
