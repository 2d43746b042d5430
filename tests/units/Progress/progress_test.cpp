// Value range, keys and the indicator layout of progress bars and sliders.
#include "tests/units/Button/controls_support.h"

using Core::MakeRect;

namespace ControlsTest {
namespace {

class ProgressTest : public Fixture {};

enum Indicator { FrameIndicator, ImageIndicator, NoIndicator };

// Knobs are centred on the value: at 25 of 100 on a 200-pixel axis the centre is 50, so a 48-pixel
// knob spans 26 to 74. The expected position is the far edge for image indicators and 10 pixels
// before it for these 30-pixel frame bitmaps, which gives -10 for the empty bar.
TEST_F(ProgressTest, IndicatorLayout) {
  // The mode values are 0 for a knob, 1 for a marker one step wide and 2 for a bar that grows from
  // the start. Position mode 1 is horizontal and 0 is vertical. The start and end points are
  // insets: 10 on both sides of 200 leaves 180, so half the range ends at 10 + 90 = 100.
  struct Case {
    const char* what;
    Indicator indicator;
    uint16_t mode, positionMode;
    int32_t bitmapSize;  // along the axis; the image view's size for image indicators
    XRect bounds;
    XPoint start, end;
    int32_t min, max, value;
    bool inverse;
    XRect expected;
    int32_t position;
  } cases[] = {
      {"image knob centred on the value", ImageIndicator, 0, 1, 20, MakeRect(0, 0, 200, 20), {0, 0}, {0, 0}, 0, 100,
       50, false, MakeRect(90, 0, 110, 48), 110},
      {"frame bar", FrameIndicator, 2, 1, 30, MakeRect(0, 0, 200, 20), {0, 0}, {0, 0}, 0, 100, 50, false,
       MakeRect(0, 0, 110, 20), 100},
      {"frame bar empty at the minimum", FrameIndicator, 2, 1, 30, MakeRect(0, 0, 200, 20), {0, 0}, {0, 0}, 0, 100, 0,
       false, MakeRect(0, 0, 0, 20), -10},
      {"frame knob is a square", FrameIndicator, 0, 1, 30, MakeRect(0, 0, 220, 20), {0, 2}, {0, 0}, 0, 100, 50,
       false, MakeRect(100, 2, 120, 22), 110},
      {"frame marker one step wide", FrameIndicator, 1, 1, 30, MakeRect(0, 0, 200, 20), {0, 0}, {0, 0}, 0, 9, 3,
       false, MakeRect(80, 0, 100, 20), 90},
      {"frame marker at the minimum reaches the start", FrameIndicator, 1, 1, 30, MakeRect(0, 0, 200, 20), {4, 0},
       {0, 0}, 0, 9, 0, false, MakeRect(4, 0, 43, 20), 33},
      {"tiny marker step is raised to 1", ImageIndicator, 1, 1, 48, MakeRect(0, 0, 200, 20), {0, 0}, {0, 0}, 0, 1000,
       500, false, MakeRect(100, 0, 101, 48), 101},
      {"image bar with insets", ImageIndicator, 2, 1, 48, MakeRect(0, 0, 200, 20), {10, 3}, {10, 0}, 0, 100, 50,
       false, MakeRect(10, 3, 100, 51), 100},
      {"inverse knob at the maximum sits at the start", ImageIndicator, 0, 1, 20, MakeRect(0, 0, 200, 20), {10, 0},
       {0, 0}, 0, 100, 100, true, MakeRect(0, 0, 20, 48), 20},
      {"vertical bar grows downward", FrameIndicator, 2, 0, 30, MakeRect(0, 0, 20, 200), {0, 0}, {0, 0}, 0, 100, 50,
       false, MakeRect(0, 0, 20, 110), 100},
      {"vertical image knob", ImageIndicator, 0, 0, 48, MakeRect(0, 0, 20, 200), {2, 0}, {0, 0}, 0, 100, 25, false,
       MakeRect(2, 26, 50, 74), 74},
      {"no indicator: only the position", NoIndicator, 0, 1, 0, MakeRect(0, 0, 200, 20), {10, 0}, {10, 0}, 0, 100,
       50, false, MakeRect(0, 0, 48, 48), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* bar = Place<Progress::Progress>(c.bounds);
    bool horizontal = c.positionMode == 1;
    // The tested size runs along the axis, so width and height swap for a vertical bar; 9 is the
    // size across it.
    if (c.indicator == FrameIndicator)
      bar->OnSetIndicatorFrameBitmap(horizontal ? SizedBitmap(c.bitmapSize, 9) : SizedBitmap(9, c.bitmapSize));
    if (c.indicator == ImageIndicator) {
      bar->OnSetIndicatorImageBitmap(SizedBitmap(4, 4));
      // The bitmap is only 4 by 4, but the expected sizes follow the view's bounds, so these are
      // set by hand after the bitmap.
      bar->IndicatorImageView.OnSetBounds(horizontal ? MakeRect(0, 0, c.bitmapSize, 48)
                                                     : MakeRect(0, 0, 48, c.bitmapSize));
    }
    bar->OnSetPositionMode(c.positionMode);
    bar->OnSetStretchIndicator(c.mode);
    bar->OnSetIndicatorTopLeft(c.start);
    bar->OnSetIndicatorBottomRight(c.end);
    bar->OnSetMin(c.min);
    bar->OnSetMax(c.max);
    bar->OnSetInverse(c.inverse);
    // The value goes last because its setter clamps to the current range: 500 set before the
    // maximum of 1000 would be cut to the default 100.
    bar->OnSetValue(c.value);
    Cycle();
    // Without an indicator this reads the image view too, and the expected 48 by 48 rectangle
    // shows that the layout left it alone.
    XRect actual = c.indicator == FrameIndicator ? bar->IndicatorFrameView.Bounds : bar->IndicatorImageView.Bounds;
    EXPECT_EQ(actual, c.expected);
    EXPECT_EQ(bar->CurrentIndicatorPos, c.position);
    form->Remove(bar);
  }
}

// Negative insets let the background image reach past the bar, from -3 to 203 on a width of 200.
// An empty range is widened by raising the maximum from 40 to 41, which keeps it at least one unit
// long.
TEST_F(ProgressTest, BackgroundViewsAndDegenerateRange) {
  auto* bar = Place<Progress::Progress>(MakeRect(10, 10, 210, 30));
  bar->OnSetBgFrameBitmap(SizedBitmap(30, 9));
  bar->OnSetBgImageBitmap(SizedBitmap(8, 8));
  bar->OnSetBackgroundImageTopLeft(XPoint{-3, -2});
  bar->OnSetBackgroundImageBottomRight(XPoint{3, 2});
  bar->OnSetMin(40);
  bar->OnSetMax(40);
  Cycle();
  EXPECT_EQ(bar->BgFrameView.Bounds, MakeRect(0, 0, 200, 20));
  EXPECT_EQ(bar->BgImageView.Bounds, MakeRect(-3, -2, 203, 22));
  EXPECT_EQ(bar->Max, 41);
  EXPECT_FALSE(bar->BgFrameView.DrawUpperEdge || bar->BgFrameView.DrawLeftEdge ||
               bar->IndicatorFrameView.DrawRightEdge || bar->IndicatorFrameView.DrawBottomEdge);
}

// A key that matches is consumed and signalled once even when clamping leaves the value where it
// was, as at 100. Only the last case overrides down, to send a release.
TEST_F(ProgressTest, KeysChangeTheValueWithinRange) {
  struct Case {
    const char* what;
    bool readOnly;
    int32_t start, step;
    uint16_t code;
    int32_t expected;
    bool consumed;
    int changes;
    bool down = true;
  } cases[] = {
      {"right adds the step", false, 50, 5, Core::Right, 55, true, 1},
      {"left subtracts the step", false, 50, 5, Core::Left, 45, true, 1},
      {"at the maximum still signals", false, 100, 5, Core::Right, 100, true, 1},
      {"below the minimum clamps", false, 3, 5, Core::Left, 0, true, 1},
      {"read-only ignores the keys", true, 50, 5, Core::Right, 50, false, 0},
      {"other keys pass", false, 50, 5, Core::Up, 50, false, 0},
      {"a release does not step again", false, 50, 5, Core::Right, 50, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* bar = Place<Progress::Progress>(MakeRect(0, 0, 200, 20));
    bar->OnSetReadOnly(c.readOnly);
    bar->OnSetStep(c.step);
    bar->OnSetValue(c.start);
    SignalCounter* changes = Counter();
    // The slot is attached after the start value is set, so the hits come from the key alone.
    bar->OnSetOnValueChanged(changes->Slot());
    EXPECT_EQ(bar->HandleEvent(Key(c.code, c.down)) != nullptr, c.consumed);
    EXPECT_EQ(bar->Value, c.expected);
    EXPECT_EQ(changes->hits, c.changes);
    form->Remove(bar);
  }
}

// The activation key is also made the increase key. Read-only mode skips the step, so the press
// activates the bar and the value stays 0.
TEST_F(ProgressTest, ReadOnlyActivationKeyReachesTheBase) {
  auto* bar = Place<Progress::Progress>(MakeRect(0, 0, 200, 20));
  bar->OnSetReadOnly(true);
  bar->OnSetIncreaseKey(Core::Ok);
  SignalCounter* activations = Counter();
  bar->OnSetOnActivate(activations->Slot());
  EXPECT_EQ(bar->HandleEvent(Key(Core::Ok)), bar);
  EXPECT_EQ(activations->hits, 1);
  EXPECT_EQ(bar->Value, 0);
}

TEST_F(ProgressTest, ValueSetterClampsAndRefreshesOncePerCycle) {
  struct Case {
    int32_t set, stored;
  } cases[] = {{150, 100}, {-5, 0}, {42, 42}};
  auto* bar = Place<CountingProgress>(MakeRect(0, 0, 200, 20));
  // Uses up the refresh caused by creating the bar, so the first case counts only its own.
  Cycle();
  for (const Case& c : cases) {
    bar->refreshes = 0;
    bar->OnSetValue(c.set);
    EXPECT_EQ(bar->Value, c.stored);
    Cycle();
    EXPECT_EQ(bar->refreshes, 1) << "also for an unchanged value";
  }
  bar->refreshes = 0;
  // A hundred setter calls in one cycle must merge into a single refresh. The second Cycle below
  // shows that none is left over for later.
  for (int i = 0; i < 20; ++i) {
    bar->OnSetValue(i);
    bar->OnSetStretchIndicator(static_cast<uint16_t>(i % 3));
    bar->OnSetPositionMode(1);
    bar->OnSetIndicatorTopLeft(XPoint{i, 0});
    bar->OnSetBounds(MakeRect(0, 0, 200 + i, 20));
  }
  Cycle();
  Cycle();
  EXPECT_EQ(bar->refreshes, 1);
  // The last round left the bar 219 by 20, and these bounds have the same size at another place.
  // The counter is not reset, so it must still read 1.
  bar->OnSetBounds(MakeRect(5, 5, 224, 25));
  Cycle();
  EXPECT_EQ(bar->refreshes, 1) << "a move alone does not relayout";
}

}  // namespace
}  // namespace ControlsTest
