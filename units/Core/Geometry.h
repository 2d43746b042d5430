// Rectangle arithmetic of the view tree (exclusive right and bottom edges).
#pragma once

#include <algorithm>

#include "runtime/ewtypes.h"

namespace Core {

inline XRect MakeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return XRect{{x1, y1}, {x2, y2}}; }
inline bool IsEmpty(XRect r) { return r.Point1.X >= r.Point2.X || r.Point1.Y >= r.Point2.Y; }
inline bool SameRect(XRect a, XRect b) {
  return a.Point1.X == b.Point1.X && a.Point1.Y == b.Point1.Y && a.Point2.X == b.Point2.X &&
         a.Point2.Y == b.Point2.Y;
}
inline XRect Intersect(XRect a, XRect b) {
  XRect r{{std::max(a.Point1.X, b.Point1.X), std::max(a.Point1.Y, b.Point1.Y)},
          {std::min(a.Point2.X, b.Point2.X), std::min(a.Point2.Y, b.Point2.Y)}};
  return IsEmpty(r) ? XRect{{0, 0}, {0, 0}} : r;
}
// The smallest rectangle holding both; an empty side does not count.
inline XRect Union(XRect a, XRect b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return XRect{{std::min(a.Point1.X, b.Point1.X), std::min(a.Point1.Y, b.Point1.Y)},
               {std::max(a.Point2.X, b.Point2.X), std::max(a.Point2.Y, b.Point2.Y)}};
}
inline XRect RectMove(XRect r, XPoint d) {
  return XRect{{r.Point1.X + d.X, r.Point1.Y + d.Y}, {r.Point2.X + d.X, r.Point2.Y + d.Y}};
}
inline XPoint PointAdd(XPoint a, XPoint b) { return XPoint{a.X + b.X, a.Y + b.Y}; }
inline XPoint PointSub(XPoint a, XPoint b) { return XPoint{a.X - b.X, a.Y - b.Y}; }
inline int32_t RectWidth(XRect r) { return r.Point2.X - r.Point1.X; }
inline int32_t RectHeight(XRect r) { return r.Point2.Y - r.Point1.Y; }
inline XPoint RectSize(XRect r) { return XPoint{RectWidth(r), RectHeight(r)}; }
// The same size with its top-left corner at origin.
inline XRect RectAt(XRect r, XPoint origin) {
  return XRect{origin, {origin.X + RectWidth(r), origin.Y + RectHeight(r)}};
}
// True when the non-empty inner rectangle lies wholly within outer.
inline bool Encloses(XRect outer, XRect inner) {
  return !IsEmpty(inner) && inner.Point1.X >= outer.Point1.X && inner.Point1.Y >= outer.Point1.Y &&
         inner.Point2.X <= outer.Point2.X && inner.Point2.Y <= outer.Point2.Y;
}
inline bool Contains(XRect r, XPoint p) {
  return p.X >= r.Point1.X && p.X < r.Point2.X && p.Y >= r.Point1.Y && p.Y < r.Point2.Y;
}

}  // namespace Core
