/*
 * Builds a curve through a row of points out of Bezier pieces. CreateCurve either joins the points
 * with straight pieces or derives control points first and lays quadratic pieces at the ends and
 * cubic ones between. PieceAt reuses a piece of the right class from an earlier build, and
 * SetSegment takes a replaced one out of the group. Slot i holds the piece from point i to point i
 * + 1.
 */
#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Curves/Curves.h"
#include "units/Resources/Bitmap.h"

EW_DEFINE_CLASS(Curves::SmoothCurve, Core::Group)

namespace Curves {

namespace {
XPoint Half(XPoint p) { return XPoint{p.X / 2, p.Y / 2}; }
// Moves from centre towards target by the share k: 0 stays at centre, 1 reaches target. The cast
// drops the fraction, so centre 20, target 33 and k 0.5 give 20 + 6 = 26.
XPoint Pulled(XPoint centre, XPoint target, double k) {
  return XPoint{centre.X + static_cast<int32_t>(k * (target.X - centre.X)),
                centre.Y + static_cast<int32_t>(k * (target.Y - centre.Y))};
}
}  // namespace

SmoothCurve::SmoothCurve(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Bounds = Core::MakeRect(0, 0, 300, 200);
  AreaRect.OnSetBounds(Core::MakeRect(0, 0, 300, 200));
  AreaRect.OnSetColor(XColor{0, 0, 0, 255});
  AreaRect.OnSetVisible(false);
  Add(&AreaRect, 0);
}

void SmoothCurve::SetPoint(int32_t index, int32_t x, int32_t y) {
  if (index >= 0 && index < PointNum) Points[index] = XPoint{x, y};
}

// Lowering the count leaves the surplus points and pieces in place; the next CreateCurve drops the
// pieces.
void SmoothCurve::OnSetPointNum(int32_t value) { PointNum = std::clamp(value, 0, MaxPointNum); }

// Only fills the slot: the new piece is not added to the group here, PieceAt does that. A null
// segment empties the slot.
void SmoothCurve::SetSegment(int32_t index, Segment* segment) {
  if (index < 0 || index >= MaxPointNum) return;
  Segment* old = Segments[index];
  if (old && old->ParentGroup.get() == this) Remove(old);
  Segments[index] = segment;
}

// Shifts the line between two neighbouring midpoints onto the point, so both control points lie in
// one direction through it and the pieces meet without a corner. For (0,0), (20,20), (40,0) the
// midpoints are (10,10) and (30,10), d is (0,10), and k 0.5 gives (15,20) and (25,20).
void SmoothCurve::CalculateControlPoint(double k) {
  int32_t n = PointNum;
  if (n < 2) return;
  for (int32_t i = 0; i + 1 < n; ++i) MidPoints[i] = Half(Core::PointAdd(Points[i], Points[i + 1]));
  for (int32_t j = 1; j + 1 < n; ++j) {
    XPoint a = MidPoints[j - 1], b = MidPoints[j], p = Points[j];
    XPoint d = Core::PointSub(p, Half(Core::PointAdd(a, b)));
    ControlPoints[j][0] = Pulled(p, Core::PointAdd(a, d), k);
    ControlPoints[j][1] = Pulled(p, Core::PointAdd(b, d), k);
  }
}

template <class T>
T* SmoothCurve::PieceAt(int32_t index) {
  T* piece = Ew::Cast<T>(Segments[index]);
  // Compares the exact class, so a piece of a class derived from T is replaced as well.
  if (!piece || piece->EwGetClass() != &T::EwClass) {
    piece = Ew::New<T>();
    SetSegment(index, piece);
  }
  piece->OnSetColor(Color);
  piece->OnSetThickness(Thickness);
  // A reused piece is already a child and must not be added twice.
  if (piece->ParentGroup.get() != this) Add(piece, 0);
  return piece;
}

void SmoothCurve::CreateCurve(double k, int32_t divisions) {
  int32_t n = PointNum;
  // A smooth curve needs three points; with fewer, no piece may stay from an earlier build.
  int32_t firstUnused = 0;
  if (Linear) {
    auto* point = static_cast<Resources::Bitmap*>(EwLoadResource(&Bitmaps::Point, &Resources::Bitmap::EwClass));
    for (int32_t i = 0; i + 1 < n; ++i) {
      LinearBezier* piece = PieceAt<LinearBezier>(i);
      piece->OnSetPoint1(Points[i]);
      piece->OnSetPoint2(Points[i + 1]);
      piece->OnSetEndPointBitmap(point);
    }
    firstUnused = std::max(n - 1, 0);
  } else {
    CalculateControlPoint(k);
    if (n >= 3) {
      SquareBezier* head = PieceAt<SquareBezier>(0);
      head->OnSetPoint1(Points[0]);
      head->OnSetPoint2(ControlPoints[1][0]);
      head->OnSetPoint3(Points[1]);
      head->OnSetNoOfDivisions(divisions);
      // With five points the head takes slot 0, this loop slots 1 and 2, and the tail slot 3; with
      // three points the loop does not run.
      for (int32_t j = 1; j <= n - 3; ++j) {
        CubicBezier* piece = PieceAt<CubicBezier>(j);
        piece->OnSetPoint1(Points[j]);
        piece->OnSetPoint2(ControlPoints[j][1]);
        piece->OnSetPoint3(ControlPoints[j + 1][0]);
        piece->OnSetPoint4(Points[j + 1]);
        piece->OnSetNoOfDivisions(divisions);
      }
      SquareBezier* tail = PieceAt<SquareBezier>(n - 2);
      tail->OnSetPoint1(Points[n - 2]);
      tail->OnSetPoint2(ControlPoints[n - 2][1]);
      tail->OnSetPoint3(Points[n - 1]);
      tail->OnSetNoOfDivisions(divisions);
      firstUnused = n - 1;
    }
  }
  // Empties the slots left from a longer build, so their pieces leave the group.
  for (int32_t i = firstUnused; i <= MaxPointNum - 2; ++i) SetSegment(i, nullptr);
}

}  // namespace Curves
