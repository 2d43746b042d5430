/*
 * Exercises a menu page that lives inside a subsystem group, using five plain items and a subclass
 * that counts time-outs. Each test starts from the fixture's opened and settled page, changes a
 * property or the focus, and reads the result back from the items or the page. Layout is reached
 * in two ways: Refresh applies it at once, while adding, removing or resizing leaves it for the
 * next Cycle. Focus is given to the page through the subsystem group, and to an item through the
 * page itself.
 */
#include <gtest/gtest.h>

#include "tests/units/SubSystem/subsystem_support.h"
#include "units/SubSystem/Menu.h"

namespace ScreensTest {
namespace {

class CountingMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  CountingMenu(XObject* link, XHandle argument) : MenuClass(link, argument) {}
  // Counts instead of running the inherited reaction, so a test can tell one firing from two.
  void DoTimeout(XObject*) override { ++Timeouts; }
  int Timeouts = 0;
};

}  // namespace
}  // namespace ScreensTest

EW_DEFINE_CLASS(ScreensTest::CountingMenu, SubSystem::MenuClass)

namespace ScreensTest {
namespace {

// A 120-high page in the menu subsystem with five 40 x 40 items.
class MenuTest : public SubSystemFixture {
 protected:
  void SetUp() override {
    SubSystemFixture::SetUp();
    menu = Ew::New<CountingMenu>();
    menu->OnSetBounds(Core::MakeRect(0, 0, 300, 120));
    for (int32_t i = 0; i < 5; ++i) {
      auto* item = Ew::New<Primitives::KeyRoutingCtrl>();
      item->OnSetBounds(Core::MakeRect(0, 0, 40, 40));
      menu->AddItem(item);
      items.push_back(item);
    }
    menu->Initialize(ParameterFor(menus));
    menu->Open();
    // Runs the layout left pending by the five AddItem calls, so a test sees just the effects of
    // its own changes.
    Cycle();
  }
  std::vector<XPoint> Origins() const {
    std::vector<XPoint> origins;
    for (auto* item : items) origins.push_back(item->Bounds.Point1);
    return origins;
  }

  CountingMenu* menu = nullptr;
  std::vector<Primitives::KeyRoutingCtrl*> items;
};

struct LayoutCase {
  uint16_t mode;
  std::vector<XPoint> origins;
};

TEST_F(MenuTest, RefreshLaysTheEnabledItemsOutInARowOrAColumn) {
  // A disabled item takes no slot and is not moved: it must stay at (7, 7) while the item after it
  // closes up.
  items[2]->OnSetEnabled(false);
  items[2]->OnSetBounds(Core::MakeRect(7, 7, 47, 47));
  // The step is the item size plus the interval, 40 + 5 = 45. From the offsets (5, 3) a row gives
  // x = 5, 50, 95, 140 and a column gives y = 3, 48, 93, 138. Modes 1 and 2 share the column.
  const LayoutCase cases[] = {
      {0, {{5, 3}, {50, 3}, {7, 7}, {95, 3}, {140, 3}}},
      {1, {{5, 3}, {5, 48}, {7, 7}, {5, 93}, {5, 138}}},
      {2, {{5, 3}, {5, 48}, {7, 7}, {5, 93}, {5, 138}}},
  };
  menu->OnSetItemXOffset(5);
  menu->OnSetItemYOffset(3);
  menu->OnSetItemInterval(5);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
    menu->OnSetArrangeMode(c.mode);
    menu->Refresh();
    EXPECT_EQ(Origins(), c.origins);
  }
}

TEST_F(MenuTest, AddingAnItemOrResizingLaysOutInTheNextCycle) {
  menu->OnSetArrangeMode(1);
  menu->OnSetItemInterval(10);
  auto* extra = Ew::New<Primitives::KeyRoutingCtrl>();
  extra->OnSetBounds(Core::MakeRect(0, 0, 40, 40));
  menu->AddItem(extra);
  // The layout has not run yet; after the cycle the sixth item stands at 5 * (40 + 10) = 250.
  EXPECT_EQ(extra->Bounds.Point1.Y, 0);
  Cycle();
  EXPECT_EQ(extra->Bounds.Point1.Y, 250);
  menu->OnSetItemYOffset(4);
  // Moves the page but keeps it 300 x 120. Neither this nor the new offset asks for a layout, so
  // the first item stays at 0 until the height changes to 130 below.
  menu->OnSetBounds(Core::MakeRect(10, 10, 310, 130));
  Cycle();
  EXPECT_EQ(items[0]->Bounds.Point1.Y, 0);
  menu->OnSetBounds(Core::MakeRect(10, 10, 310, 140));
  Cycle();
  EXPECT_EQ(items[0]->Bounds.Point1.Y, 4);
}

TEST_F(MenuTest, ScrollingHidesItemsPartlyOutsideThePage) {
  menu->OnSetArrangeMode(1);
  menu->OnSetItemInterval(10);
  menu->Refresh();
  Cycle();
  // Items at 0, 50, 100, 150, 200 in a 120-high page.
  const std::pair<int32_t, std::vector<bool>> cases[] = {
      {30, {false, true, true, false, false}},
      {100, {false, false, true, true, false}},
      {130, {false, false, false, true, true}},
      {0, {true, true, false, false, false}},
  };
  // Position 30 shows 30 to 150: the items at 50 and 100 fit whole, the one at 0 is cut, and the
  // one at 150 begins at the edge. Visibility must change inside OnSetScrollPos, as no cycle runs
  // before it is read.
  for (const auto& [position, visible] : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << position);
    menu->OnSetScrollPos(XPoint{0, position});
    std::vector<bool> shown;
    for (auto* item : items) shown.push_back(item->Visible);
    EXPECT_EQ(shown, visible);
  }
}

TEST_F(MenuTest, TimeOutCountsOnlyWhileThePageHasTheFocus) {
  EXPECT_EQ(menu->TimeOutValue, 60000);
  menus->OnSetFocus(menu);
  Wait(59999);
  EXPECT_EQ(menu->Timeouts, 0);
  Wait(1);
  EXPECT_EQ(menu->Timeouts, 1);
  // Losing and regaining the focus starts a new period. It is broken off after 30000, and the
  // 60000 spent without focus must add nothing.
  menus->OnSetFocus(nullptr);
  menus->OnSetFocus(menu);
  Wait(30000);
  menus->OnSetFocus(nullptr);
  Wait(60000);
  EXPECT_EQ(menu->Timeouts, 1);
}

struct IndexCase {
  int32_t set;
  int32_t focus;  // item expected to hold the focus, -1 for the one before
  int32_t get;
};

TEST_F(MenuTest, CurrentItemIndexIsOneBasedOverEveryControl) {
  items[1]->OnSetEnabled(false);
  // Item 1 is disabled but still counted, so index 4 means items[3]. Indexes 0 and 9 lie outside 1
  // to 5 and leave the focus where it was.
  const IndexCase cases[] = {{4, 3, 4}, {1, 0, 1}, {0, -1, 1}, {9, -1, 1}, {5, 4, 5}};
  Core::View* before = menu->Focus;
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.set);
    menu->OnSetCurrentItemIndex(c.set);
    EXPECT_EQ(menu->CurrentItemIndex, c.set);
    Core::View* expected = c.focus == -1 ? before : items[static_cast<size_t>(c.focus)];
    EXPECT_EQ(menu->Focus.get(), expected);
    // The setter stores even an invalid index; the getter corrects it from the focus and moves the
    // old value to LastItemIndex. After setting 9 it returns 1 and keeps 9 as the last.
    int32_t last = menu->CurrentItemIndex;
    EXPECT_EQ(menu->OnGetCurrentItemIndex(), c.get);
    EXPECT_EQ(menu->LastItemIndex, last);
    before = menu->Focus;
  }
}

TEST_F(MenuTest, NoFocusedItemReadsAsZeroAndKeepsTheLastIndex) {
  menu->OnSetCurrentItemIndex(3);
  menu->OnGetCurrentItemIndex();
  menu->OnSetFocus(items[4]);
  EXPECT_EQ(menu->OnGetCurrentItemIndex(), 5);
  ASSERT_EQ(menu->LastItemIndex, 3);
  menu->OnSetFocus(nullptr);
  // With no focused item the current index drops to 0, but the last index stays 3 instead of
  // taking the 5 just read.
  EXPECT_EQ(menu->OnGetCurrentItemIndex(), 0);
  EXPECT_EQ(menu->CurrentItemIndex, 0);
  EXPECT_EQ(menu->LastItemIndex, 3);
}

TEST_F(MenuTest, RemovingAnItemClosesTheGap) {
  menu->OnSetArrangeMode(0);
  menu->OnSetItemInterval(2);
  menu->RemoveItem(items[1]);
  menu->RemoveItem(nullptr);
  Cycle();
  // The third item moves into the second slot, 40 + 2 = 42. Removing null changes nothing, so the
  // count falls by one.
  EXPECT_EQ(items[2]->Bounds.Point1.X, 42);
  EXPECT_EQ(menu->GetCount(), 4);
}

}  // namespace
}  // namespace ScreensTest
