// Scroll bars, indicators and image indicators driven by their properties.
#include "tests/units/Forms/forms_support.h"
#include "units/Resources/Bitmap.h"

using Core::MakeRect;

namespace FormsTest {
namespace {

// Records where the thumb goes.
class TrackedBar : public Forms::ScrollBar {
  EW_CLASS()
 public:
  TrackedBar(XObject* link, XHandle argument) : Forms::ScrollBar(link, argument) {}
  // Only stores the arguments and does not call the base class, so tracker holds what the last
  // arrangement asked for.
  void ArrangeTracker(int32_t pos, int32_t page, int32_t content) override { tracker = {pos, page, content}; }
  std::vector<int32_t> tracker;
};
EW_DEFINE_CLASS(TrackedBar, Forms::ScrollBar)

// Counts the scroll signals of a bar or indicator.
class Listener : public XObject {
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : XObject(link, argument) {}
  void OnScroll(XObject* sender) {
    ++count;
    last = sender;
  }
  XSlot Slot() { return Ew::MakeSlot<&Listener::OnScroll>(this); }
  int count = 0;
  XObject* last = nullptr;
};
EW_DEFINE_CLASS(Listener, XObject)

class AccessoriesTest : public Fixture {};

TEST_F(AccessoriesTest, ScrollBarPlacesItsThumbWithinRange) {
  // The thumb's position is limited to 0 up to content minus page. With 100 and 50 the limit is
  // 50, so 80 becomes 50 and -5 becomes 0. A page of -5 counts as 0, which leaves 10 as it is.
  // Once the page covers the content the tracker gets zeros, and autoHide decides whether the bar
  // stays visible.
  struct Case {
    const char* what;
    int32_t content, page, pos;
    bool autoHide;
    std::vector<int32_t> tracker;
    bool visible;
  } cases[] = {
      {"part shown", 100, 50, 10, false, {10, 50, 100}, true},
      {"position limited for the thumb only", 100, 50, 80, false, {50, 50, 100}, true},
      {"negative position limited", 100, 50, -5, true, {0, 50, 100}, true},
      {"negative page counts as 0", 100, -5, 10, true, {10, 0, 100}, true},
      {"everything fits, auto hide", 100, 100, 0, true, {0, 0, 0}, false},
      {"everything fits, shown", 100, 150, 0, false, {0, 0, 0}, true},
      {"no content, auto hide", 0, 50, 0, true, {0, 0, 0}, false},
  };
  TrackedBar* bar = Ew::New<TrackedBar>();
  root->Add(bar, 0);
  EXPECT_EQ(bar->Bounds, MakeRect(0, 0, 30, 70));
  for (const Case& c : cases) {
    // One bar serves all cases, so each case sets all four properties and nothing carries over
    // from the one before.
    bar->OnSetAutoHide(c.autoHide);
    bar->OnSetContent(c.content);
    bar->OnSetPage(c.page);
    bar->OnSetPos(c.pos);
    // Called directly, so the thumb is arranged at once without a signal cycle.
    bar->UpdateScrollBar();
    EXPECT_EQ(bar->tracker, c.tracker) << c.what;
    EXPECT_EQ(bar->Visible, c.visible) << c.what;
    // The limit applies to the arguments of ArrangeTracker only: Pos still reads 80 while the
    // thumb stands at 50.
    EXPECT_EQ(bar->Pos, c.pos) << c.what;
  }
}

TEST_F(AccessoriesTest, ScrollBarScroll) {
  Forms::ScrollBar* bar = Ew::New<Forms::ScrollBar>();
  Listener* listener = Ew::New<Listener>();
  root->Add(bar, 0);
  // The listener is not added to the root, so a lock keeps it alive until the end of the test.
  EwLockObject(listener);
  EXPECT_FALSE(bar->Scroll(10)) << "no OnScroll";
  EXPECT_EQ(bar->Pos, 0);
  bar->OnSetOnScroll(listener->Slot());
  // The steps build on each other. The upper limit of 50 comes from the bar's initial Content and
  // Page, which this test leaves alone. 10 + 100 is cut to 50 and signals; 5 more changes nothing,
  // so the count stays at 2 although Scroll still returns true. 50 - 70 is cut to 0 in the same
  // way.
  struct Step {
    int32_t delta;
    int32_t pos;
    int signals;
  } steps[] = {{10, 10, 1}, {100, 50, 2}, {5, 50, 2}, {-70, 0, 3}, {-1, 0, 3}};
  for (const Step& s : steps) {
    EXPECT_TRUE(bar->Scroll(s.delta));
    EXPECT_EQ(bar->Pos, s.pos) << s.delta;
    EXPECT_EQ(listener->count, s.signals) << s.delta;
  }
  EXPECT_EQ(listener->last, bar);
  bar->OnSetEnabled(false);
  EXPECT_FALSE(bar->Scroll(10));
  EXPECT_EQ(bar->Pos, 0);
  // A control state change enables or disables the bar; an equal one does nothing.
  bar->UpdateCtrlState(0, 1);
  EXPECT_TRUE(bar->Enabled);
  bar->UpdateCtrlState(3, 0);
  EXPECT_FALSE(bar->Enabled);
  // State 1 would enable the bar, but old and new are equal, so it stays disabled from the call
  // before.
  bar->UpdateCtrlState(1, 1);
  EXPECT_FALSE(bar->Enabled);
  EwUnlockObject(listener);
}

TEST_F(AccessoriesTest, IndicatorSignalsOnlyWhenEnabled) {
  Forms::Indicator* indicator = Ew::New<Forms::Indicator>();
  Listener* listener = Ew::New<Listener>();
  root->Add(indicator, 0);
  EwLockObject(listener);
  indicator->OnSetOnScroll(listener->Slot());
  EXPECT_FALSE(indicator->Enabled);
  // A connected slot is not enough: the indicator starts disabled, and Scroll returns false until
  // it is enabled.
  EXPECT_FALSE(indicator->Scroll());
  indicator->OnSetEnabled(true);
  EXPECT_TRUE(indicator->Scroll());
  EXPECT_EQ(listener->count, 1);
  EXPECT_EQ(listener->last, indicator);
  EwUnlockObject(listener);
}

TEST_F(AccessoriesTest, ImageIndicatorShowsTheBitmapOfItsState) {
  Forms::ImageIndicator* indicator = Ew::New<Forms::ImageIndicator>();
  root->Add(indicator, 0);
  Resources::Bitmap* on = Ew::New<Resources::Bitmap>();
  Resources::Bitmap* off = Ew::New<Resources::Bitmap>();
  EXPECT_EQ(indicator->Bounds, MakeRect(0, 0, 60, 60));
  EXPECT_EQ(indicator->Image.Bounds, MakeRect(0, 0, 60, 60));
  EXPECT_EQ(indicator->Image.AlignH, 1);
  EXPECT_EQ(indicator->Image.AlignV, 1);
  indicator->OnSetEnabledBitmap(on);
  EXPECT_EQ(indicator->Image.Bitmap.get(), nullptr) << "disabled: not shown yet";
  // This bitmap shows at once because the indicator is still disabled; the one set before it waits
  // until OnSetEnabled(true).
  indicator->OnSetDisabledBitmap(off);
  EXPECT_EQ(indicator->Image.Bitmap.get(), off);
  indicator->OnSetEnabled(true);
  EXPECT_EQ(indicator->Image.Bitmap.get(), on);
  indicator->OnSetEnabled(false);
  EXPECT_EQ(indicator->Image.Bitmap.get(), off);
  // The image is placed in the indicator's own coordinates: 50 - 10 by 30 - 10 gives 40 x 20,
  // starting at 0, 0.
  indicator->OnSetBounds(MakeRect(10, 10, 50, 30));
  EXPECT_EQ(indicator->Image.Bounds, MakeRect(0, 0, 40, 20));
}

}  // namespace
}  // namespace FormsTest
