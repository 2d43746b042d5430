// Pointer presses, holds, drags and capture at the root, delivered to the form
// accessories and scroll forms on the manual clock.
#include "tests/units/Forms/forms_support.h"

using Core::MakeRect;

namespace FormsTest {
namespace {

// Notes the clock at every scroll signal.
class Clocked : public XObject {
  EW_CLASS()
 public:
  Clocked(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Keeps the manual clock's time for each signal, so a test can compare a whole repeat pattern as
  // one list.
  void OnScroll(XObject*) { times.push_back(Ew::ManualClock::Now); }
  XSlot Slot() { return Ew::MakeSlot<&Clocked::OnScroll>(this); }
  std::vector<uint32_t> times;
};
EW_DEFINE_CLASS(Clocked, XObject)

// A bar with arrow areas of 10 pixels at both ends and a thumb that follows the pointer.
class ArrowBar : public Forms::ScrollBar {
  EW_CLASS()
 public:
  ArrowBar(XObject* link, XHandle argument) : Forms::ScrollBar(link, argument) {}
  bool IsDecButtonArea(XPoint p) override { return IsCtrlArea(p) && p.Y < 10; }
  // On a bar 100 high this covers Y from 90 upwards, and the decrement area covers Y below 10. A
  // press between the two goes to the thumb.
  bool IsIncButtonArea(XPoint p) override { return IsCtrlArea(p) && p.Y >= Core::RectHeight(Bounds) - 10; }
  // Scales the pointer's travel by content over bar height, multiplying first so that the integer
  // division loses as little as possible. The bar must have a height other than zero.
  int32_t CalcScrollOffset(XPoint offset, int32_t content) override {
    return offset.Y * content / Core::RectHeight(Bounds);
  }
};
EW_DEFINE_CLASS(ArrowBar, Forms::ScrollBar)

class PointerTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    clock = Ew::New<Clocked>();
    // Held by a plain pointer like the root, so it is locked here and unlocked before the base
    // fixture takes the runtime down.
    EwLockObject(clock);
  }
  void TearDown() override {
    EwUnlockObject(clock);
    Fixture::TearDown();
  }
  Forms::Indicator* MakeIndicator(XRect bounds) {
    Forms::Indicator* indicator = Ew::New<Forms::Indicator>();
    indicator->OnSetBounds(bounds);
    indicator->OnSetEnabled(true);
    indicator->OnSetOnScroll(clock->Slot());
    root->Add(indicator, 0);
    return indicator;
  }
  // A page of 200 x 100 over contents of 400 x 300 leaves 200 pixels to scroll on each axis. The
  // cycle lets the form take in its new contents before a test presses on it.
  Forms::ScrollForm* MakeScrolled() {
    Forms::ScrollForm* form = MakeForm<Forms::ScrollForm>(MakeRect(0, 0, 200, 100));
    AddCtrl(form, MakeRect(0, 0, 400, 300));
    Cycle();
    return form;
  }
  bool Press(int32_t x, int32_t y) { return root->DriveCursorHitting(true, 0, XPoint{x, y}); }
  bool Release(int32_t x, int32_t y) { return root->DriveCursorHitting(false, 0, XPoint{x, y}); }
  bool MoveTo(int32_t x, int32_t y) { return root->DriveCursorMovement(XPoint{x, y}); }
  Clocked* clock = nullptr;
};

// The gaps between signals shrink from 500 to 400 and 300, then 200 and at last 100. Leaving the
// indicator suppresses a signal but does not restart the pattern: the one due at 1400 is lost, and
// the next still comes at 1500. The release at 1750 ends the series.
TEST_F(PointerTest, HeldIndicatorRepeatsSlowlyThenEvery100ms) {
  MakeIndicator(MakeRect(500, 0, 560, 60));
  EXPECT_TRUE(Press(510, 10));
  Run(1250);
  MoveTo(700, 10);  // outside: the hold at 1400 does not scroll
  Run(200);
  MoveTo(510, 10);
  Run(300);
  EXPECT_TRUE(Release(510, 10));
  Run(500);
  EXPECT_EQ(clock->times, (std::vector<uint32_t>{0, 500, 900, 1200, 1500, 1600, 1700}));
}

TEST_F(PointerTest, IndicatorIgnoresRepeatedAndOtherFingerPresses) {
  Forms::Indicator* indicator = MakeIndicator(MakeRect(500, 0, 560, 60));
  Press(510, 10);
  Release(510, 10);
  EXPECT_FALSE(Press(510, 10)) << "a repeated press is not a hit";
  EXPECT_FALSE(root->DriveCursorHitting(true, 1, XPoint{510, 10}));
  // Moves the clock on, so that the press on the disabled indicator is not an immediate repeat of
  // the earlier ones.
  Run(300);
  indicator->OnSetEnabled(false);
  EXPECT_FALSE(Press(510, 10));
  EXPECT_EQ(clock->times.size(), 1u);
}

TEST_F(PointerTest, ScrollBarArrowsRepeatAndTheThumbDrags) {
  ArrowBar* bar = Ew::New<ArrowBar>();
  bar->OnSetBounds(MakeRect(600, 0, 630, 100));
  // The page is taken off the end of the range, which gives the largest position of 90 seen in the
  // last drag step.
  bar->OnSetPage(10);
  bar->OnSetOnScroll(clock->Slot());
  root->Add(bar, 0);
  EXPECT_TRUE(Press(615, 95));
  Run(1000);
  Release(615, 95);
  // The arrow is released at 1000, before the repeat due at 1200. Three signals have moved the
  // position by one each, hence the 3 below.
  EXPECT_EQ(clock->times, (std::vector<uint32_t>{0, 500, 900}));
  EXPECT_EQ(bar->Pos, 3);
  EXPECT_FALSE(bar->ArrowRepeat);
  Run(500);
  Press(615, 50);
  EXPECT_TRUE(bar->ThumbDrag);
  // Each position is worked out from the point of the press and the position at that time, not
  // from the step before. Pressed at 50 with position 3, a move to 70 gives 3 + 20 = 23 and one to
  // 60 gives 13. Moving to 0 would give -47 and is held at 0; moving to 539 is held at 90.
  struct Step {
    XPoint to;
    int32_t pos;
  } steps[] = {{{615, 70}, 23}, {{615, 60}, 13}, {{615, 0}, 0}, {{615, 539}, 90}};
  for (const Step& s : steps) {
    MoveTo(s.to.X, s.to.Y);
    EXPECT_EQ(bar->Pos, s.pos) << s.to.Y;
  }
  Release(615, 539);
  EXPECT_FALSE(bar->ThumbDrag);
  // A press without OnScroll is not a hit.
  bar->OnSetOnScroll(XSlot());
  Run(500);
  EXPECT_FALSE(Press(615, 50));
}

// The contents follow the pointer, so moving it left and up raises the position. Offsets count
// from the press at (100, 50): (90, 45) gives (10, 5), whatever the move before it had reached.
TEST_F(PointerTest, ScrollFormDragsItsContents) {
  Forms::ScrollForm* form = MakeScrolled();
  EXPECT_TRUE(Press(100, 50));
  EXPECT_TRUE(form->Dragging);
  MoveTo(80, 30);
  EXPECT_EQ(form->ScrollPos, (XPoint{20, 20}));
  MoveTo(90, 45);
  EXPECT_EQ(form->ScrollPos, (XPoint{10, 5}));
  Run(300);
  MoveTo(0, 0);
  EXPECT_EQ(form->ScrollPos, (XPoint{100, 50}));
  Release(0, 0);
  EXPECT_FALSE(form->Dragging);
  EXPECT_FALSE(MoveTo(50, 50)) << "no press, no drag";
  EXPECT_EQ(form->ScrollPos, (XPoint{100, 50}));
  form->OnSetEnabled(false);
  Run(500);
  EXPECT_FALSE(Press(100, 50));
}

TEST_F(PointerTest, LabelActivatesItsControlOnReleaseInside) {
  Forms::Form* form = MakeForm();
  Probe* ctrl = AddCtrl(form, MakeRect(0, 0, 100, 30));
  root->OnSetFocus(form);
  form->OnSetFocus(ctrl);
  Forms::Label* label = Ew::New<Forms::Label>();
  label->OnSetBounds(MakeRect(500, 200, 600, 220));
  root->Add(label, 0);
  ctrl->OnSetLabel(label);
  struct Case {
    const char* what;
    XPoint release;
    bool active;
  } cases[] = {{"released outside", {650, 210}, false}, {"released inside", {510, 210}, true}};
  for (const Case& c : cases) {
    // Resets the control before each case, so that Active can only come from this case's release.
    ctrl->Activate(false);
    EXPECT_TRUE(Press(510, 210)) << c.what;
    EXPECT_TRUE(label->Pressed);
    MoveTo(c.release.X, c.release.Y);
    Release(c.release.X, c.release.Y);
    EXPECT_FALSE(label->Pressed) << c.what;
    EXPECT_EQ(ctrl->Active, c.active) << c.what;
    // Both cases press the same point, and time must pass between them or the second press would
    // count as a repeated one.
    Run(500);
  }
  ctrl->OnSetEnabled(false);
  EXPECT_FALSE(Press(510, 210)) << "a label of a disabled control is not hit";
}

// The indicator lies over the form's corner and was added later, so a press at (160, 60) normally
// goes to it. Capturing in the middle of a press releases the indicator and presses the form in
// its place, with the hold time starting again from 0.
TEST_F(PointerTest, CaptureTakesOverThePressAndLaterPresses) {
  Forms::ScrollForm* form = MakeScrolled();
  Forms::Indicator* indicator = MakeIndicator(MakeRect(150, 50, 210, 110));
  EXPECT_TRUE(Press(160, 60));
  Run(300);
  root->CaptureCursor(form);
  EXPECT_FALSE(indicator->Pressed) << "the old target was released";
  EXPECT_EQ(root->PointerTarget.get(), form);
  EXPECT_TRUE(form->Dragging);
  EXPECT_EQ(root->HeldFor, 0);
  Run(300);
  EXPECT_EQ(root->HeldFor, 300);
  MoveTo(150, 40);
  // The drag counts from (160, 60), where the pointer was when the form took over, so (150, 40)
  // gives (10, 20).
  EXPECT_EQ(form->ScrollPos, (XPoint{10, 20}));
  Run(1000);
  Release(150, 40);
  // The indicator signalled once for its own press. Its first repeat was due at 500, but the form
  // had the pointer from 300 on.
  EXPECT_EQ(clock->times, (std::vector<uint32_t>{0})) << "holds after the capture went to the form";
  // Captured: a press over the indicator goes to the form, one outside it finds no target.
  Run(500);
  EXPECT_TRUE(Press(160, 60));
  EXPECT_EQ(root->PointerTarget.get(), form);
  Release(160, 60);
  Run(500);
  EXPECT_FALSE(Press(700, 300));
  // The capture outlives a release and lasts until it is given up here. The same press then
  // reaches the indicator again and adds the second signal.
  root->CaptureCursor(nullptr);
  EXPECT_TRUE(Press(160, 60));
  EXPECT_EQ(root->PointerTarget.get(), indicator);
  Release(160, 60);
  EXPECT_EQ(clock->times.size(), 2u);
}

}  // namespace
}  // namespace FormsTest
