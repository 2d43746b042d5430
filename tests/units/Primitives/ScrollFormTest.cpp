/*
 * Checks that a scroll form keeps its focused row visible, moves its contents by the change in
 * position and mirrors that position in a linked scroll bar. SetUp builds a page of rows taller
 * than itself, opens it on the application group and focuses the first row. Keys enter at the root
 * through the fixture's Key, whose result tells which object consumed them. ArrowPage turns the
 * arrows into focus moves, and with automatic scrolling on, the form follows the focus.
 */
#include <gtest/gtest.h>

#include "tests/units/Primitives/screens_support.h"
#include "units/Primitives/ScrollForm.h"

namespace ScreensTest {
namespace {

// A page that moves the focus by geometry on the arrow keys, as screens do.
class ArrowPage : public Primitives::KeyRoutingScrollForm {
  EW_CLASS()
 public:
  ArrowPage(XObject* link, XHandle argument) : KeyRoutingScrollForm(link, argument) {}
  // Up and Down are consumed even when the focus cannot move further, so a press at either end
  // does not leave the page. Releases and other keys return null and travel on outward.
  XObject* HandleEvent(Core::Event* event) override {
    auto* key = Ew::Cast<Core::KeyEvent>(event);
    if (!key || !key->IsDown) return nullptr;
    switch (key->KeyCode) {
      case Core::Up: SelectUpper(); return this;
      case Core::Down: SelectLower(); return this;
      default: return nullptr;
    }
  }
};

}  // namespace
}  // namespace ScreensTest

EW_DEFINE_CLASS(ScreensTest::ArrowPage, Primitives::KeyRoutingScrollForm)

namespace ScreensTest {
namespace {

// Six 40-pixel rows 50 pixels apart (contents 290 high) in a 120-high page.
class ScrollFormTest : public Fixture {
 protected:
  // The base SetUp comes first because it creates app and turns on collector stress. The recorder
  // is locked against that collector until TearDown releases it. Row bounds are relative to the
  // page, so the first row starts at 0 although the page sits at 100.
  void SetUp() override {
    Fixture::SetUp();
    recorder = Ew::New<Recorder>();
    EwLockObject(recorder);
    page = Ew::New<ArrowPage>();
    page->OnSetBounds(Core::MakeRect(100, 100, 300, 220));
    for (int32_t i = 0; i < 6; ++i) {
      auto* row = Ew::New<Primitives::KeyRoutingCtrl>();
      row->OnSetBounds(Core::MakeRect(0, 50 * i, 200, 50 * i + 40));
      row->OnSetOnActivate(recorder->MakeSlot());
      page->Add(row, 0);
      rows.push_back(row);
    }
    bar = Ew::New<Forms::ScrollBar>();
    page->Add(bar, 0);
    page->OnSetVertScrollBar(bar);
    page->OnSetFocus(rows[0]);
    page->OnSetAutoScroll(true);
    page->Initialize(ParameterFor(app));
    page->Open();
    app->OnSetFocus(page);
    Cycle();
  }
  void TearDown() override {
    EwUnlockObject(recorder);
    Fixture::TearDown();
  }
  int32_t FocusIndex() const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (page->Focus.get() == rows[i]) return static_cast<int32_t>(i);
    return -1;
  }

  ArrowPage* page = nullptr;
  Forms::ScrollBar* bar = nullptr;
  Recorder* recorder = nullptr;
  std::vector<Primitives::KeyRoutingCtrl*> rows;
};

struct ArrowCase {
  uint16_t key;
  int32_t focus;
  int32_t scrollY;
};

// The limit is 290 - 120 = 170. Going down, row 2 ends at 140 and needs a scroll of 20. Going up
// from 170, row 4 starts at 200 and is already visible, so the position holds until row 3, which
// starts at 150, pulls it back to 150.
TEST_F(ScrollFormTest, ArrowKeysMoveTheFocusAndScrollJustEnoughToShowIt) {
  ASSERT_EQ(page->OnGetMaxScrollPos().Y, 170);
  const ArrowCase cases[] = {
      {Core::Down, 1, 0},   {Core::Down, 2, 20},  {Core::Down, 3, 70}, {Core::Down, 4, 120},
      {Core::Down, 5, 170}, {Core::Down, 5, 170}, {Core::Up, 4, 170},  {Core::Up, 3, 150},
      {Core::Up, 2, 100},   {Core::Up, 1, 50},    {Core::Up, 0, 0},    {Core::Up, 0, 0},
  };
  int index = 0;
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << index++);
    EXPECT_EQ(Key(c.key), page);
    Cycle();
    EXPECT_EQ(FocusIndex(), c.focus);
    EXPECT_EQ(page->ScrollPos.Y, c.scrollY);
    // The focused row lies wholly inside the page, the bar stays put.
    EXPECT_GE(rows[static_cast<size_t>(c.focus)]->Bounds.Point1.Y, 0);
    EXPECT_LE(rows[static_cast<size_t>(c.focus)]->Bounds.Point2.Y, 120);
    EXPECT_EQ(bar->Pos, c.scrollY);
    EXPECT_EQ(bar->Bounds.Point1.Y, 0);
  }
}

// Switching automatic scrolling off stops only the focus from moving the contents; an explicit
// position such as 60 is still applied.
TEST_F(ScrollFormTest, WithoutAutoScrollTheEdgesDoNotMoveTheContents) {
  page->OnSetAutoScroll(false);
  page->OnSetFocus(rows[5]);
  EXPECT_EQ(Key(Core::Down), page);
  EXPECT_EQ(page->ScrollPos.Y, 0);
  page->OnSetFocus(rows[0]);
  page->OnSetScrollPos(XPoint{0, 60});
  EXPECT_EQ(Key(Core::Up), page);
  EXPECT_EQ(page->ScrollPos.Y, 60);
}

// Focusing row 4, which ends at 240, scrolls to 120 at once, without a cycle. The press activates
// the row and the release is not consumed, so exactly one call is recorded.
TEST_F(ScrollFormTest, ActivationKeyReachesTheFocusedRowOfAScrolledPage) {
  page->OnSetFocus(rows[4]);
  ASSERT_EQ(page->ScrollPos.Y, 120);
  EXPECT_EQ(Key(Core::Ok), rows[4]);
  EXPECT_EQ(Key(Core::Ok, false), nullptr);
  ASSERT_EQ(recorder->Calls.size(), 1u);
  EXPECT_EQ(recorder->Calls[0], rows[4]);
  // Keys the page does not handle travel on outward.
  EXPECT_EQ(Key(Core::Left), nullptr);
}

// Scroll returns true for the bar that was given the recorder's slot and false for the one without
// a slot. That false result shows that linking installs no handler, so moving a bar does not drive
// the page.
TEST_F(ScrollFormTest, LinkedBarOnlyDisplaysThePosition) {
  EXPECT_EQ(bar->Content, 290);
  EXPECT_EQ(bar->Page, 120);
  bar->OnSetOnScroll(recorder->MakeSlot());
  page->OnSetVertScrollBar(nullptr);
  EXPECT_TRUE(bar->Scroll(50));
  Cycle();
  EXPECT_EQ(page->ScrollPos.Y, 0);
  // A linked bar is never given a slot of the form.
  auto* other = Ew::New<Forms::ScrollBar>();
  page->Add(other, 0);
  page->OnSetVertScrollBar(other);
  EXPECT_FALSE(other->Scroll(50));
}

// The rows start 10 pixels down, so position 4 puts the first row at 6, not at -4. Going from 8
// back to 6 moves it down by 2, from 2 to 4.
TEST_F(ScrollFormTest, ContentsThatStartInsideThePageMoveByTheChangeOnly) {
  for (Primitives::KeyRoutingCtrl* row : rows) row->MoveView(XPoint{0, 10});
  Cycle();
  const std::pair<int32_t, int32_t> steps[] = {{4, 6}, {8, 2}, {6, 4}};
  for (auto [position, top] : steps) {
    page->OnSetScrollPos(XPoint{0, position});
    EXPECT_EQ(rows[0]->Bounds.Point1.Y, top) << position;
    EXPECT_EQ(rows[5]->Bounds.Point1.Y, top + 250) << position;
  }
}

TEST_F(ScrollFormTest, MaxScrollPosIsReadOnly) {
  EXPECT_EQ(TestSupport::PanicText([&] { page->OnSetMaxScrollPos(XPoint{1, 1}); }),
            "The property 'MaxScrollPos' is READ ONLY.");
}

}  // namespace
}  // namespace ScreensTest
