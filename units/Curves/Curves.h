// Linear, quadratic and cubic Bezier pieces, optionally chained into one
// parameter range, and a smooth curve built from them through up to 11 points.
#pragma once

#include <initializer_list>

#include "runtime/ewslot.h"
#include "units/Core/Group.h"
#include "units/Resources/Bitmap.h"
#include "units/Views/Shapes.h"

namespace Curves {

// Draws Bezier curves as views and answers where the point at a parameter t lies. The concrete
// pieces hold their own points and route GetPointAt through ResolvePoint, which relies on the
// virtual Evaluate for the shape, while their point setters go through ChangePoint so that the
// screen follows a move. SmoothCurve is the group on top, which turns an array of points into such
// pieces as its children. Its setters draw nothing by themselves, so set the point count first,
// then the points, colour and thickness, and call CreateCurve last.
class Segment : public Core::View {
  EW_CLASS()
 public:
  Segment(XObject* link, XHandle argument) : Core::View(link, argument) {}

  // The point at parameter t (wrapped into 0..1); (0, 0) for the abstract piece.
  virtual XPoint GetPointAt(double t);

  static int32_t GetDistance(XPoint p1, XPoint p2);
  int32_t GetLength();
  double GetDeltaAt(double t);
  double GetSpeedAt(double) { return 0; }
  void UpdateSlot(XObject* sender = nullptr);
  void DrawThickLine(Graphics::Canvas* canvas, XRect clip, XPoint p1, XPoint p2, XColor color, bool blend);

  void OnSetColor(XColor value);
  void OnSetNoOfDivisions(int32_t value);
  // Stores the flag and nothing more: unlike a point setter, this one and the inline setters below
  // invalidate no area.
  void OnSetIsLinked(bool value) { IsLinked = value; }
  void OnSetIsInverted(bool value) { IsInverted = value; }
  void OnSetEndPointBitmap(Resources::Bitmap* value) { EndPointBitmap = value; }
  void OnSetControlPointBitmap(Resources::Bitmap* value) { ControlPointBitmap = value; }
  void OnSetIndex(int32_t value) { Index = value; }
  void OnSetThickness(int32_t value) { Thickness = value; }
  void OnSetOnUpdated(XSlot value) { OnUpdated = value; }
  bool OnGetIsInverted() const { return IsInverted; }
  bool OnGetIsLinked() const { return IsLinked; }
  XColor OnGetColor() const { return Color; }
  int32_t OnGetNoOfDivisions() const { return NoOfDivisions; }
  XSlot OnGetOnUpdated() const { return OnUpdated; }
  Resources::Bitmap* OnGetEndPointBitmap() const { return EndPointBitmap; }
  Resources::Bitmap* OnGetControlPointBitmap() const { return ControlPointBitmap; }
  int32_t OnGetIndex() const { return Index; }
  int32_t OnGetThickness() const { return Thickness; }

  bool IsInverted = false;
  bool IsLinked = false;
  XColor Color{0, 0, 0, 255};
  // SmoothCurve sets this on its quadratic and cubic pieces only; its straight pieces keep the
  // default.
  int32_t NoOfDivisions = 16;
  XSlot OnUpdated;
  Ew::Ref<Resources::Bitmap> EndPointBitmap;
  Ew::Ref<Resources::Bitmap> ControlPointBitmap;
  int32_t Index = 0;
  int32_t Thickness = 1;

 protected:
  // The piece's own point at local parameter u in 0..1, before inversion and chaining.
  virtual XPoint Evaluate(double) { return XPoint{0, 0}; }
  // Wraps t, hands it to the chain piece it falls on, applies inversion and the end rules.
  XPoint ResolvePoint(double t);
  // Invalidates the old and new extent around a point change.
  void ChangePoint(XPoint& point, XPoint value);
  void DrawMarker(Graphics::Canvas* canvas, XRect clip, XPoint at, Resources::Bitmap* bitmap, int32_t opacity,
                  bool blend);
  // The polyline of a quadratic or cubic piece, from `first` to `last`.
  void DrawPolyline(Graphics::Canvas* canvas, XRect clip, XPoint offset, XPoint first, XPoint last, bool blend);
  // Takes a list so that pieces with two, three or four points can share it.
  XRect ExtentOf(std::initializer_list<XPoint> points) const;
};

class LinearBezier : public Segment {
  EW_CLASS()
 public:
  LinearBezier(XObject* link, XHandle argument) : Segment(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override;
  // Replaces the base result of (0, 0); the piece's own shape comes in through Evaluate.
  XPoint GetPointAt(double t) override { return ResolvePoint(t); }

  // ChangePoint gets the member by reference, so it still sees the old value when it invalidates
  // the old extent. Writing Point1 directly skips that.
  void OnSetPoint1(XPoint value) { ChangePoint(Point1, value); }
  void OnSetPoint2(XPoint value) { ChangePoint(Point2, value); }
  XPoint OnGetPoint1() const { return Point1; }
  XPoint OnGetPoint2() const { return Point2; }

  XPoint Point1{20, 20};
  XPoint Point2{40, 20};

 protected:
  XPoint Evaluate(double u) override;
};

// Quadratic piece: Point1 and Point3 are its ends, and Point2 is the control point that bends it
// without lying on the curve in general. SmoothCurve uses it for the first and last stretch, where
// only one neighbouring control point exists.
class SquareBezier : public Segment {
  EW_CLASS()
 public:
  SquareBezier(XObject* link, XHandle argument) : Segment(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override;
  XPoint GetPointAt(double t) override { return ResolvePoint(t); }

  void OnSetPoint1(XPoint value) { ChangePoint(Point1, value); }
  void OnSetPoint2(XPoint value) { ChangePoint(Point2, value); }
  void OnSetPoint3(XPoint value) { ChangePoint(Point3, value); }
  XPoint OnGetPoint1() const { return Point1; }
  XPoint OnGetPoint2() const { return Point2; }
  XPoint OnGetPoint3() const { return Point3; }

  // The defaults share one Y, so a fresh piece is a flat line until its points are set.
  XPoint Point1{20, 20};
  XPoint Point2{40, 20};
  XPoint Point3{80, 20};

 protected:
  XPoint Evaluate(double u) override;
};

// Cubic piece: Point1 and Point4 are its ends, Point2 and Point3 the control points next to them.
// SmoothCurve uses it for the inner stretches, which have a control point at both ends.
class CubicBezier : public Segment {
  EW_CLASS()
 public:
  CubicBezier(XObject* link, XHandle argument) : Segment(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override;
  XPoint GetPointAt(double t) override { return ResolvePoint(t); }

  void OnSetPoint1(XPoint value) { ChangePoint(Point1, value); }
  void OnSetPoint2(XPoint value) { ChangePoint(Point2, value); }
  void OnSetPoint3(XPoint value) { ChangePoint(Point3, value); }
  void OnSetPoint4(XPoint value) { ChangePoint(Point4, value); }
  XPoint OnGetPoint1() const { return Point1; }
  XPoint OnGetPoint2() const { return Point2; }
  XPoint OnGetPoint3() const { return Point3; }
  XPoint OnGetPoint4() const { return Point4; }

  XPoint Point1{20, 20};
  XPoint Point2{40, 20};
  XPoint Point3{80, 20};
  XPoint Point4{60, 20};

 protected:
  XPoint Evaluate(double u) override;
};

class SmoothCurve : public Core::Group {
  EW_CLASS()
 public:
  // Eleven points need at most ten pieces, so CreateCurve never fills the last slot of Segments.
  static constexpr int32_t kMaxPoints = 11;

  SmoothCurve(XObject* link, XHandle argument);

  void SetPoint(int32_t index, int32_t x, int32_t y);
  void SetSegment(int32_t index, Segment* segment);
  // Null means either an index out of range or a slot without a piece, so callers have to check
  // the result.
  Segment* GetSegment(int32_t index) const { return index >= 0 && index < MaxPointNum ? Segments[index].get() : nullptr; }
  void CalculateControlPoint(double k);
  void CreateCurve(double k, int32_t divisions);

  void OnSetPointNum(int32_t value);
  int32_t OnGetPointNum() const { return PointNum; }
  // Read by CreateCurve only; pieces that already exist keep their kind until the next call.
  void OnSetLinear(bool value) { Linear = value; }
  bool OnGetLinear() const { return Linear; }
  void OnSetColor(XColor value) { Color = value; }
  XColor OnGetColor() const { return Color; }
  void OnSetThickness(int32_t value) { Thickness = value; }
  int32_t OnGetThickness() const { return Thickness; }

  bool Linear = false;
  // Only the first PointNum entries count; SetPoint refuses the others.
  XPoint Points[kMaxPoints] = {};
  int32_t PointNum = 0;
  // Limits both PointNum and the slot index, so it must not exceed kMaxPoints, the size of the
  // arrays.
  int32_t MaxPointNum = kMaxPoints;
  XColor Color{29, 94, 145, 255};
  Ew::Ref<Segment> Segments[kMaxPoints];
  // Entry i lies halfway between points i and i + 1, so PointNum points fill PointNum - 1 entries.
  XPoint MidPoints[kMaxPoints] = {};
  // The entries of the first and last point are not computed, as those points have a neighbour on
  // one side only.
  XPoint ControlPoints[kMaxPoints][2] = {};  // before and after each point
  Views::Rectangle AreaRect{this, 0};  // never shown
  int32_t Thickness = 1;

 private:
  // The body is in SmoothCurve.cpp, so only code in that file can instantiate it.
  template <class T>
  T* PieceAt(int32_t index);
};

}  // namespace Curves
