/*
 * Draws and measures Bezier curves with two, three or four points as views. The shapes supply
 * Evaluate for a position from 0 to 1, their drawing and their extent; Segment adds sampling,
 * length, thick lines and markers. Neighbouring linked segments share one parameter range, and
 * ResolvePoint finds the one responsible for a position. Changing a point or the number of
 * divisions invalidates the view and posts UpdateSlot, which in turn posts OnUpdated.
 */
#include "units/Curves/Curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Bitmap.h"

EW_DEFINE_ABSTRACT_CLASS(Curves::Segment, Core::View)
EW_DEFINE_CLASS(Curves::LinearBezier, Curves::Segment)
EW_DEFINE_CLASS(Curves::SquareBezier, Curves::Segment)
EW_DEFINE_CLASS(Curves::CubicBezier, Curves::Segment)

namespace Curves {

namespace {

// Brings t into 0 to 1: 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 stays, so the end of a
// curve does not jump back to its start.
double Wrap(double t) {
  while (t < 0) t += 1;
  while (t > 1) t -= 1;
  return t;
}

bool IsLinkedSegment(Core::View* view) {
  Segment* segment = Ew::Cast<Segment>(view);
  return segment && segment->IsLinked;
}

// The linked run around `piece` in stacking order, earliest added first.
std::vector<Segment*> ChainOf(Segment* piece) {
  // The piece itself must be linked, as both callers check; otherwise the result may be empty and
  // back() would have nothing to return.
  Core::View* first = piece;
  while (IsLinkedSegment(first->PrevView)) first = first->PrevView;
  std::vector<Segment*> chain;
  // A sibling that is not a linked segment ends the run, so it separates two chains in the same
  // group.
  for (Core::View* view = first; IsLinkedSegment(view); view = view->NextView)
    chain.push_back(static_cast<Segment*>(view));
  return chain;
}

XPoint Truncated(double x, double y) { return XPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)}; }

}  // namespace

// Segment

XPoint Segment::GetPointAt(double) { return XPoint{0, 0}; }

// Splits the range evenly over the chain, whatever the lengths of its segments. With three
// segments, t = 0.5 falls to the second, where u = 0.5 * 3 - 1 = 0.5. Another segment is handed
// the full t, not u, because it works out its own share.
XPoint Segment::ResolvePoint(double t) {
  t = Wrap(t);
  double u = t;
  if (IsLinked && ParentGroup) {
    std::vector<Segment*> chain = ChainOf(this);
    int32_t c = static_cast<int32_t>(chain.size());
    int32_t k = 0;
    while (k < c - 1 && t > static_cast<double>(k + 1) / c) ++k;
    if (chain[static_cast<size_t>(k)] != this) return chain[static_cast<size_t>(k)]->GetPointAt(t);
    u = t * c - k;
  }
  if (IsInverted) u = 1 - u;
  return Evaluate(std::clamp(u, 0.0, 1.0));
}

// Rounds up to a whole number: a step of (1,1) has the square 2 and gives 2, while (3,4) gives
// exactly 5.
int32_t Segment::GetDistance(XPoint p1, XPoint p2) {
  int64_t dx = p2.X - p1.X, dy = p2.Y - p1.Y;
  int64_t square = dx * dx + dy * dy;
  auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(square)));
  // The square root in double may be one off either way for large values.
  while (d > 0 && (d - 1) * (d - 1) >= square) --d;
  while (d * d < square) ++d;
  return static_cast<int32_t>(d);
}

int32_t Segment::GetLength() {
  Segment* sampled = this;
  // The last segment and its NoOfDivisions stand for the whole chain, so each member reports the
  // same length.
  if (IsLinked && ParentGroup) sampled = ChainOf(this).back();
  int32_t n = sampled->NoOfDivisions;
  if (n < 1) return 0;
  int32_t length = 0;
  XPoint previous = sampled->GetPointAt(0);
  double step = 1.0 / n;
  for (double u = step; u <= 1; u += step) {
    XPoint point = sampled->GetPointAt(u);
    length += GetDistance(previous, point);
    previous = point;
  }
  return length;
}

double Segment::GetDeltaAt(double t) {
  XPoint p1 = GetPointAt(t), p2 = GetPointAt(t + 0.1);
  // A vertical step would divide by zero, so it reports a slope of 0.
  if (p2.X == p1.X) return 0;
  return static_cast<double>(p2.Y - p1.Y) / (p2.X - p1.X);
}

void Segment::UpdateSlot(XObject*) { EwPostSignal(OnUpdated); }

// Stacks copies downward from the given points: a Thickness of 3 at Y 10 fills rows 10, 11 and 12.
void Segment::DrawThickLine(Graphics::Canvas* canvas, XRect clip, XPoint p1, XPoint p2, XColor color, bool blend) {
  for (int32_t i = 0; i < Thickness; ++i)
    canvas->DrawLine(clip, XPoint{p1.X, p1.Y + i}, XPoint{p2.X, p2.Y + i}, color, blend);
}

void Segment::OnSetColor(XColor value) {
  if (value.Red == Color.Red && value.Green == Color.Green && value.Blue == Color.Blue && value.Alpha == Color.Alpha)
    return;
  Color = value;
  InvalidateView();
}

void Segment::OnSetNoOfDivisions(int32_t value) {
  if (value == NoOfDivisions) return;
  // DrawPolyline divides by this number, so zero and negative values are refused and the old one
  // stays.
  if (value < 1) {
    EwTrace("only positive values allowed!");
    return;
  }
  NoOfDivisions = value;
  InvalidateView();
  EwPostSignal(Ew::MakeSlot<&Segment::UpdateSlot>(this));
}

void Segment::ChangePoint(XPoint& point, XPoint value) {
  if (point.X == value.X && point.Y == value.Y) return;
  // Taken before the point changes, since the extent follows the points; without it the old curve
  // would stay on the screen.
  XRect before = GetExtent();
  point = value;
  InvalidateRect(Core::Union(before, GetExtent()), true);
  EwPostSignal(Ew::MakeSlot<&Segment::UpdateSlot>(this));
}

void Segment::DrawMarker(Graphics::Canvas* canvas, XRect clip, XPoint at, Resources::Bitmap* bitmap, int32_t opacity,
                         bool blend) {
  if (!bitmap) return;
  // Centres the bitmap on the point: a 9x9 marker at (20,20) starts at (16,16).
  canvas->DrawBitmap(clip, XPoint{at.X - bitmap->Size.X / 2, at.Y - bitmap->Size.Y / 2}, bitmap, blend, opacity);
}

// Joins samples of Evaluate, so IsInverted has no effect on drawing. Summing the step can end
// slightly beside 1, so the closing line goes to the given last point instead of a computed one.
void Segment::DrawPolyline(Graphics::Canvas* canvas, XRect clip, XPoint offset, XPoint first, XPoint last,
                           bool blend) {
  auto n = static_cast<uint32_t>(NoOfDivisions);
  XPoint previous = Core::PointAdd(first, offset);
  double step = 1.0 / n;
  for (double u = 0; u < 1; u += step) {
    XPoint point = Core::PointAdd(Evaluate(u), offset);
    DrawThickLine(canvas, clip, previous, point, Color, blend);
    previous = point;
  }
  DrawThickLine(canvas, clip, previous, Core::PointAdd(last, offset), Color, blend);
}

// Needs at least one point. Points (0,0) and (100,50) give (-10,-10)-(111,61); the extra 1 is
// there because the lower right corner is exclusive. The margin holds markers up to 21 pixels and
// lines up to 11 thick.
XRect Segment::ExtentOf(std::initializer_list<XPoint> points) const {
  XPoint low = *points.begin(), high = low;
  for (XPoint p : points) {
    low = XPoint{std::min(low.X, p.X), std::min(low.Y, p.Y)};
    high = XPoint{std::max(high.X, p.X), std::max(high.Y, p.Y)};
  }
  // Room for the markers and the thick line around the points themselves.
  return Core::MakeRect(low.X - 10, low.Y - 10, high.X + 1 + 10, high.Y + 1 + 10);
}

// LinearBezier

XPoint LinearBezier::Evaluate(double u) {
  return Truncated((1 - u) * Point1.X + u * Point2.X, (1 - u) * Point1.Y + u * Point2.Y);
}

void LinearBezier::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  bool blend = Mode == 1;
  XPoint p1 = Core::PointAdd(Point1, offset), p2 = Core::PointAdd(Point2, offset);
  // The line comes first so that the markers cover its ends; the curved shapes draw their markers
  // first and the curve over them.
  DrawThickLine(canvas, clip, p1, p2, Color, blend);
  DrawMarker(canvas, clip, p1, EndPointBitmap, 255, blend);
  DrawMarker(canvas, clip, p2, EndPointBitmap, 255, blend);
}

void LinearBezier::MoveView(XPoint delta) {
  OnSetPoint1(Core::PointAdd(Point1, delta));
  OnSetPoint2(Core::PointAdd(Point2, delta));
}

XRect LinearBezier::GetExtent() { return ExtentOf({Point1, Point2}); }

// SquareBezier

XPoint SquareBezier::Evaluate(double u) {
  // The weights add up to 1. At u = 0.5 they are 0.25, 0.5 and 0.25, so (0,0), (50,100), (100,0)
  // give (50,50).
  double a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
  return Truncated(a * Point1.X + b * Point2.X + c * Point3.X, a * Point1.Y + b * Point2.Y + c * Point3.Y);
}

void SquareBezier::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  bool blend = Mode == 1;
  DrawMarker(canvas, clip, Core::PointAdd(Point1, offset), EndPointBitmap, 255, blend);
  DrawMarker(canvas, clip, Core::PointAdd(Point3, offset), EndPointBitmap, 255, blend);
  DrawMarker(canvas, clip, Core::PointAdd(Point2, offset), ControlPointBitmap, 128, blend);
  DrawPolyline(canvas, clip, offset, Point1, Point3, blend);
}

void SquareBezier::MoveView(XPoint delta) {
  OnSetPoint1(Core::PointAdd(Point1, delta));
  OnSetPoint2(Core::PointAdd(Point2, delta));
  OnSetPoint3(Core::PointAdd(Point3, delta));
}

XRect SquareBezier::GetExtent() { return ExtentOf({Point1, Point2, Point3}); }

// CubicBezier

XPoint CubicBezier::Evaluate(double u) {
  double v = 1 - u;
  // At u = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, so the curve is pulled towards the
  // two inner points without generally touching them.
  double a = v * v * v, b = 3 * u * v * v, c = 3 * u * u * v, d = u * u * u;
  return Truncated(a * Point1.X + b * Point2.X + c * Point3.X + d * Point4.X,
                   a * Point1.Y + b * Point2.Y + c * Point3.Y + d * Point4.Y);
}

void CubicBezier::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  bool blend = Mode == 1;
  DrawMarker(canvas, clip, Core::PointAdd(Point1, offset), EndPointBitmap, 255, blend);
  DrawMarker(canvas, clip, Core::PointAdd(Point4, offset), EndPointBitmap, 255, blend);
  DrawMarker(canvas, clip, Core::PointAdd(Point2, offset), ControlPointBitmap, 128, blend);
  DrawMarker(canvas, clip, Core::PointAdd(Point3, offset), ControlPointBitmap, 128, blend);
  DrawPolyline(canvas, clip, offset, Point1, Point4, blend);
}

void CubicBezier::MoveView(XPoint delta) {
  OnSetPoint1(Core::PointAdd(Point1, delta));
  OnSetPoint2(Core::PointAdd(Point2, delta));
  OnSetPoint3(Core::PointAdd(Point3, delta));
  OnSetPoint4(Core::PointAdd(Point4, delta));
}

XRect CubicBezier::GetExtent() { return ExtentOf({Point1, Point2, Point3, Point4}); }

}  // namespace Curves
