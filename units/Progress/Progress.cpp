/*
 * Turns a value between two limits into the position of an indicator inside a control. A key press
 * or a setter changes the state and queues a refresh; Refresh then computes the bounds of the
 * background and indicator views in one pass. The geometry is worked out along an abstract axis,
 * so horizontal and vertical controls share the same arithmetic. An indicator frame with a bitmap
 * takes precedence over an indicator image, and with neither only the position number is computed.
 */
#include "units/Progress/Progress.h"

#include <algorithm>

#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"
#include "units/Resources/Bitmap.h"

EW_DEFINE_CLASS(Progress::ProgressClass, Primitives::KeyRoutingCtrl)
EW_DEFINE_CLASS(Progress::Progress, Progress::ProgressClass)

namespace Progress {

namespace {

// A rectangle described along the control's axis: `start` and `end` along it,
// `from` and `to` across it.
struct AxisRect {
  int32_t start, end, from, to;
};

// For a vertical control the axis runs along Y: start 10, end 30, from 0, to 20 becomes the
// rectangle (0, 10, 20, 30). FromRect is the exact inverse.
XRect ToRect(const AxisRect& r, bool horizontal) {
  return horizontal ? Core::MakeRect(r.start, r.from, r.end, r.to) : Core::MakeRect(r.from, r.start, r.to, r.end);
}

AxisRect FromRect(XRect r, bool horizontal) {
  return horizontal ? AxisRect{r.Point1.X, r.Point2.X, r.Point1.Y, r.Point2.Y}
                    : AxisRect{r.Point1.Y, r.Point2.Y, r.Point1.X, r.Point2.X};
}

int32_t Along(XPoint p, bool horizontal) { return horizontal ? p.X : p.Y; }
int32_t Across(XPoint p, bool horizontal) { return horizontal ? p.Y : p.X; }

// travel x c / range without overflow on long travels.
int32_t Scaled(int32_t travel, int32_t c, int32_t range) {
  // The product is formed in 64 bits and the quotient is truncated: 180 x 33 / 100 gives 59. The
  // range must not be zero, which Refresh ensures before it calls.
  return static_cast<int32_t>(static_cast<int64_t>(travel) * c / range);
}

}  // namespace

// ProgressClass

void ProgressClass::PostRefresh() { EwPostSignal(Ew::MakeSlot<&ProgressClass::RefreshSlot>(this)); }

// Adapts the slot signature to the virtual Refresh, so the queued call reaches the derived class's
// layout.
void ProgressClass::RefreshSlot(XObject*) { Refresh(); }

void ProgressClass::OnSetValue(int32_t value) {
  // With Min above Max this order of min and max still has a defined result, Max, where std::clamp
  // would not.
  Value = std::min(std::max(value, Min), Max);
  PostRefresh();
}

XObject* ProgressClass::HandleEvent(Core::Event* event) {
  // A press steps once; its release must not step again.
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!ReadOnly && key && key->IsDown && (key->KeyCode == IncreaseKey || key->KeyCode == DecreaseKey)) {
    // OnSetValue holds the step inside the limits. The signal follows even when the value was
    // already at its limit and did not move.
    OnSetValue(key->KeyCode == IncreaseKey ? Value + Step : Value - Step);
    EwSignal(OnValueChanged, this);
    return this;
  }
  return Primitives::KeyRoutingCtrl::HandleEvent(event);
}

// Progress

Progress::Progress(XObject* link, XHandle argument) : ProgressClass(link, argument) {
  // Only the interiors: the groove and the indicator stretch without borders.
  for (Views::Frame* frame : {&BgFrameView, &IndicatorFrameView}) {
    frame->OnSetDrawUpperEdge(false);
    frame->OnSetDrawRightEdge(false);
    frame->OnSetDrawBottomEdge(false);
    frame->OnSetDrawLeftEdge(false);
  }
  // Refresh reads the image's size back from these bounds, so the 48 by 48 box is what a knob
  // image keeps as its length and thickness.
  IndicatorImageView.OnSetBounds(Core::MakeRect(0, 0, 48, 48));
  Add(&BgFrameView, 0);
  Add(&BgImageView, 0);
  Add(&IndicatorFrameView, 0);
  Add(&IndicatorImageView, 0);
}

void Progress::OnSetBounds(XRect value) {
  XPoint old = Core::RectSize(Bounds);
  ProgressClass::OnSetBounds(value);
  XPoint now = Core::RectSize(Bounds);
  // Children are placed relative to the control, so a plain move needs no new layout; only a
  // changed size queues one.
  if (old.X != now.X || old.Y != now.Y) PostRefresh();
}

void Progress::OnSetIndicatorFrameBitmap(Resources::Bitmap* value) {
  // The bitmap is kept here for the getter and in the view for Refresh, which tests the view's
  // copy to choose between frame and image layout.
  IndicatorFrameBitmap = value;
  IndicatorFrameView.OnSetBitmap(value);
}
void Progress::OnSetBgFrameBitmap(Resources::Bitmap* value) {
  BgFrameBitmap = value;
  BgFrameView.OnSetBitmap(value);
}
void Progress::OnSetBgImageBitmap(Resources::Bitmap* value) {
  BgImageBitmap = value;
  BgImageView.OnSetBitmap(value);
}
void Progress::OnSetIndicatorImageBitmap(Resources::Bitmap* value) {
  IndicatorImageBitmap = value;
  IndicatorImageView.OnSetBitmap(value);
}

void Progress::OnSetStretchIndicator(uint16_t value) {
  StretchIndicator = value;
  PostRefresh();
}

void Progress::OnSetPositionMode(uint16_t value) {
  PositionMode = value;
  PostRefresh();
}

void Progress::OnSetIndicatorTopLeft(XPoint value) {
  IndicatorTopLeft = value;
  PostRefresh();
}
void Progress::OnSetIndicatorBottomRight(XPoint value) {
  IndicatorBottomRight = value;
  PostRefresh();
}
void Progress::OnSetBackgroundImageTopLeft(XPoint value) {
  BackgroundImageTopLeft = value;
  PostRefresh();
}
void Progress::OnSetBackgroundImageBottomRight(XPoint value) {
  BackgroundImageBottomRight = value;
  PostRefresh();
}

void Progress::Refresh() {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  if (BgFrameView.Bitmap) BgFrameView.OnSetBounds(Core::MakeRect(0, 0, w, h));
  // The bottom-right offset is added to the control's size, so a negative value pulls the image's
  // edge inwards. The indicator's bottom-right offset below is subtracted instead.
  if (BgImageView.Bitmap)
    BgImageView.OnSetBounds(Core::MakeRect(BackgroundImageTopLeft.X, BackgroundImageTopLeft.Y,
                                           w + BackgroundImageBottomRight.X, h + BackgroundImageBottomRight.Y));
  // Equal limits would divide by zero below. The widened Max is stored, so OnGetMax reports it
  // from then on.
  if (Max == Min) Max = Min + 1;
  int32_t range = Max - Min;
  // Distance covered so far, counted from Max when inverted: value 30 in 0 to 100 gives 70 instead
  // of 30.
  int32_t c = Inverse ? Max - Value : Value - Min;
  bool atMinimum = Value <= Min;

  bool horizontal = PositionMode == 1;
  int32_t length = horizontal ? w : h;
  int32_t across = horizontal ? h : w;
  int32_t s = Along(IndicatorTopLeft, horizontal), e = Along(IndicatorBottomRight, horizontal);
  int32_t sAcross = Across(IndicatorTopLeft, horizontal);

  if (Resources::Bitmap* bitmap = IndicatorFrameView.Bitmap) {
    int32_t bw = Along(bitmap->Size, horizontal);
    // The part of the length that the bitmap's two end pieces take, each counted as a third: a 30
    // pixel bitmap gives 20.
    int32_t corners = 2 * bw / 3;
    AxisRect r = FromRect(IndicatorFrameView.Bounds, horizontal);
    r.from = sAcross;
    r.to = sAcross + across;
    switch (StretchIndicator) {
      case Knob: {
        // A frame knob is as long as the control is thick. At 200 by 20 without offsets, travel is
        // 180, and value 50 of 100 puts the knob at 90 to 110.
        int32_t travel = length - s - e - across;
        r.start = s + Scaled(travel, c, range);
        r.end = r.start + across;
        break;
      }
      case OneStepMarker: {
        int32_t travel = length - s - e - corners;
        // A marker is as wide as one unit of the range, and at least one pixel when the range
        // exceeds the travel.
        int32_t width = std::max(travel / range, 1);
        r.start = s + corners + Scaled(travel, c, range);
        r.end = r.start + width;
        if (atMinimum) r.start = s;
        break;
      }
      case Bar: {
        int32_t travel = length - s - e - corners;
        r.start = s;
        // With length 200 and corners 20, half of the range ends the bar at 90 + 20 = 110 and the
        // full range at 200. At the minimum the bar has no length.
        r.end = s + (atMinimum ? 0 : Scaled(travel, c, range) + corners);
        break;
      }
      default: {
        // Unknown modes leave the frame where it is.
        r = FromRect(IndicatorFrameView.Bounds, horizontal);
        break;
      }
    }
    IndicatorFrameView.OnSetBounds(ToRect(r, horizontal));
    // Backs off one end piece from the far edge: a bar ending at 110 with a 30 pixel bitmap
    // reports 100.
    CurrentIndicatorPos = r.end - bw / 3;
    return;
  }

  int32_t travel = length - s - e;
  if (IndicatorImageView.Bitmap) {
    AxisRect r = FromRect(IndicatorImageView.Bounds, horizontal);
    int32_t size = r.end - r.start, thickness = r.to - r.from;
    int32_t position = Scaled(travel, c, range);
    bool known = true;
    switch (StretchIndicator) {
      case Knob:
        // An image knob is centred on the position, so it may reach half its size past either end
        // of the travel: a 48 pixel image at position 100 covers 76 to 124.
        r.start = s + position - size / 2;
        r.end = r.start + size;
        break;
      case OneStepMarker: {
        int32_t width = std::max(travel / range, 1);
        r.start = s + position - width / 2;
        r.end = r.start + width;
        if (atMinimum) r.start = s;
        break;
      }
      case Bar:
        r.start = s;
        r.end = s + (atMinimum ? 0 : position);
        break;
      default:
        known = false;
        break;
    }
    if (known) {
      r.from = sAcross;
      r.to = sAcross + thickness;
      IndicatorImageView.OnSetBounds(ToRect(r, horizontal));
    }
    CurrentIndicatorPos = r.end;
    return;
  }

  // Nothing is drawn as indicator here, but the position stays available to code that places its
  // own.
  CurrentIndicatorPos = std::clamp(s + Scaled(travel, c, range), 0, length);
}

}  // namespace Progress
