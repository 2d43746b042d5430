/*
 * Three views draw a line, a filled rectangle and an outline, each with a single canvas call.
 * Their setters ignore unchanged values, store the new one and invalidate: a colour or width
 * change redraws the view, while a geometry change redraws the union of old and new areas. Mode 1
 * asks the canvas to blend; other modes do not.
 */
#include "units/Views/Shapes.h"

#include <algorithm>

#include "units/Core/Geometry.h"
#include "units/Graphics/Canvas.h"

EW_DEFINE_CLASS(Views::Line, Core::View)
EW_DEFINE_CLASS(Views::Rectangle, Core::View)
EW_DEFINE_CLASS(Views::Border, Core::View)

namespace Views {

// Right and bottom are exclusive, hence the + 1: a line from (0, 0) to (100, 100) needs 0 to 101,
// and a horizontal line still has a height of 1. The points may come in either order.
XRect Line::GetExtent() {
  return Core::MakeRect(std::min(Point1.X, Point2.X), std::min(Point1.Y, Point2.Y), std::max(Point1.X, Point2.X) + 1,
                  std::max(Point1.Y, Point2.Y) + 1);
}

void Line::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  canvas->DrawLine(clip, Core::PointAdd(Point1, offset), Core::PointAdd(Point2, offset), Color, Mode == 1);
}

void Line::MoveView(XPoint delta) {
  // Moves one end at a time. Both setters invalidate the extent before and after their own step,
  // so the old and final positions are covered.
  OnSetPoint1(Core::PointAdd(Point1, delta));
  OnSetPoint2(Core::PointAdd(Point2, delta));
}

void Line::OnSetColor(XColor value) {
  if (value == Color) return;
  Color = value;
  InvalidateView();
}

void Line::OnSetPoint1(XPoint value) {
  if (value == Point1) return;
  // The extent is computed from both points, so it has to be read before the point changes.
  XRect before = GetExtent();
  Point1 = value;
  InvalidateRect(Core::Union(before, GetExtent()), true);
}

void Line::OnSetPoint2(XPoint value) {
  if (value == Point2) return;
  XRect before = GetExtent();
  Point2 = value;
  InvalidateRect(Core::Union(before, GetExtent()), true);
}

void Rectangle::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  canvas->DrawRectangle(clip, Core::RectMove(Bounds, offset), Color, Mode == 1);
}

// A fill that writes, or lays an opaque colour, leaves nothing of what is below.
bool Rectangle::Overwrites(XRect clip, XPoint offset) {
  // In mode 1 even an alpha of 254 lets something through, so only 255 counts. The clip must also
  // lie wholly inside the moved rectangle.
  return (Mode != 1 || Color.Alpha == 255) && Core::Encloses(Core::RectMove(Bounds, offset), clip);
}

void Rectangle::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }

void Rectangle::OnSetBounds(XRect value) {
  if (Core::SameRect(value, Bounds)) return;
  XRect before = Bounds;
  Bounds = value;
  InvalidateRect(Core::Union(before, value), true);
}

void Rectangle::OnSetColor(XColor value) {
  if (value == Color) return;
  Color = value;
  InvalidateView();
}

void Border::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  if (Width == 0) return;
  canvas->DrawBorder(clip, Core::RectMove(Bounds, offset), Color, Width, Mode == 1);
}

void Border::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }

void Border::OnSetWidth(int32_t value) {
  // Negative widths are stored as 0, which Draw treats as no outline.
  value = std::max(value, 0);
  if (value == Width) return;
  Width = value;
  InvalidateView();
}

void Border::OnSetColor(XColor value) {
  if (value == Color) return;
  Color = value;
  InvalidateView();
}

void Border::OnSetBounds(XRect value) {
  if (Core::SameRect(value, Bounds)) return;
  // Kept so that the outline is also cleared from the place it leaves.
  XRect before = Bounds;
  Bounds = value;
  InvalidateRect(Core::Union(before, value), true);
}

}  // namespace Views
