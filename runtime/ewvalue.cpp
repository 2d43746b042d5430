/*
 * Computes on points, rectangles and colours passed by value, and reads and writes properties
 * through references. The value operations return a new value and share no state, so they can be
 * called in any order. Rectangles are half-open, and the intersection and union code gives empty
 * ones special treatment instead of taking their coordinates at face value. Property access goes
 * through two templates that turn a reference's untyped procedures back into typed calls, and a
 * macro stamps out one exported getter and setter for each property type.
 */
#include "runtime/ewvalue.h"

#include <cmath>

namespace {

inline uint8_t Clamp255(int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

// One axis of an intersection; an empty interval counts as [0, 0].
inline void IntersectAxis(int32_t a1, int32_t a2, int32_t b1, int32_t b2, int32_t& r1, int32_t& r2) {
  // Both inputs are normalised first, so an inverted interval such as [9, 3] cannot leak its
  // bounds into the result.
  if (a1 >= a2) a1 = a2 = 0;
  if (b1 >= b2) b1 = b2 = 0;
  r1 = a1 > b1 ? a1 : b1;
  r2 = a2 < b2 ? a2 : b2;
  // Disjoint or merely touching intervals end up here: [0, 5] and [5, 9] give r1 = 5 and r2 = 5,
  // which becomes [0, 0].
  if (r1 >= r2) r1 = r2 = 0;
}

// V must be exactly the type the getter was defined with, because the cast restores the signature
// that XRefProc dropped and the compiler cannot check it. OnGet is called without a null test, so
// the caller must supply a reference that has one.
template <class V>
V Get(XRef ref) {
  return reinterpret_cast<V (*)(XObject*)>(ref.OnGet)(ref.Object);
}
// The same contract holds for OnSet: V must match the setter's own parameter type, and the
// procedure must not be null.
template <class V>
void Set(XRef ref, V value) {
  reinterpret_cast<void (*)(XObject*, V)>(ref.OnSet)(ref.Object, value);
}

}  // namespace

extern "C" {

XPoint EwNewPoint(int32_t x, int32_t y) { return {x, y}; }
// The result is inverted like that of a comparison function: 0 means equal, 1 means different. The
// other EwComp functions here do the same.
XBool EwCompPoint(XPoint a, XPoint b) { return !(a == b); }
XPoint EwMovePointPos(XPoint p, XPoint d) { return {p.X + d.X, p.Y + d.Y}; }
XPoint EwMovePointNeg(XPoint p, XPoint d) { return {p.X - d.X, p.Y - d.Y}; }
XPoint EwNegPoint(XPoint p) { return {-p.X, -p.Y}; }
XPoint EwSetPointX(XPoint p, int32_t x) { return {x, p.Y}; }
XPoint EwSetPointY(XPoint p, int32_t y) { return {p.X, y}; }

XRect EwNewRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {{x1, y1}, {x2, y2}}; }
XRect EwNewRect2Point(XPoint p1, XPoint p2) { return {p1, p2}; }
XBool EwCompRect(XRect a, XRect b) { return !(a == b); }
// One empty or inverted axis is enough to make the whole rectangle empty.
XBool EwIsRectEmpty(XRect r) { return r.Point1.X >= r.Point2.X || r.Point1.Y >= r.Point2.Y; }
XBool EwIsPointInRect(XRect r, XPoint p) {
  return p.X >= r.Point1.X && p.X < r.Point2.X && p.Y >= r.Point1.Y && p.Y < r.Point2.Y;
}
int32_t EwGetRectW(XRect r) { return r.Point2.X - r.Point1.X; }
int32_t EwGetRectH(XRect r) { return r.Point2.Y - r.Point1.Y; }
XPoint EwGetRectSize(XRect r) { return {EwGetRectW(r), EwGetRectH(r)}; }
int32_t EwGetRectArea(XRect r) { return EwGetRectW(r) * EwGetRectH(r); }
// Half the size is added to the first corner, and the division drops the remainder: x from 10 to
// 15 gives 10 + 5 / 2 = 12.
XPoint EwGetRectCenter(XRect r) {
  return {r.Point1.X + EwGetRectW(r) / 2, r.Point1.Y + EwGetRectH(r) / 2};
}
XRect EwGetRectORect(XRect r) { return {{0, 0}, {EwGetRectW(r), EwGetRectH(r)}}; }
XRect EwMoveRectPos(XRect r, XPoint d) { return {EwMovePointPos(r.Point1, d), EwMovePointPos(r.Point2, d)}; }
XRect EwMoveRectNeg(XRect r, XPoint d) { return {EwMovePointNeg(r.Point1, d), EwMovePointNeg(r.Point2, d)}; }
// The corners move in opposite directions, so each dimension grows by twice d. A negative d
// shrinks the rectangle and can leave it inverted, as nothing is normalised here.
XRect EwInflateRect(XRect r, XPoint d) { return {EwMovePointNeg(r.Point1, d), EwMovePointPos(r.Point2, d)}; }
XRect EwSetRectX1(XRect r, int32_t v) { r.Point1.X = v; return r; }
XRect EwSetRectY1(XRect r, int32_t v) { r.Point1.Y = v; return r; }
XRect EwSetRectX2(XRect r, int32_t v) { r.Point2.X = v; return r; }
XRect EwSetRectY2(XRect r, int32_t v) { r.Point2.Y = v; return r; }
XRect EwSetRectPoint1(XRect r, XPoint p) { r.Point1 = p; return r; }
XRect EwSetRectPoint2(XRect r, XPoint p) { r.Point2 = p; return r; }
XRect EwSetRectW(XRect r, int32_t w) { r.Point2.X = r.Point1.X + w; return r; }
XRect EwSetRectH(XRect r, int32_t h) { r.Point2.Y = r.Point1.Y + h; return r; }
XRect EwSetRectSize(XRect r, XPoint s) { return {r.Point1, {r.Point1.X + s.X, r.Point1.Y + s.Y}}; }
// The size is kept: x from 10 to 30 moved to 5 ends at 30 + 5 - 10 = 25.
XRect EwSetRectOrigin(XRect r, XPoint p) {
  return {p, {r.Point2.X + p.X - r.Point1.X, r.Point2.Y + p.Y - r.Point1.Y}};
}

// The axes are handled separately, so rectangles that overlap only vertically give X as [0, 0] but
// keep their common Y range. Test the result with EwIsRectEmpty, not against an all-zero
// rectangle.
XRect EwIntersectRect(XRect a, XRect b) {
  XRect r;
  IntersectAxis(a.Point1.X, a.Point2.X, b.Point1.X, b.Point2.X, r.Point1.X, r.Point2.X);
  IntersectAxis(a.Point1.Y, a.Point2.Y, b.Point1.Y, b.Point2.Y, r.Point1.Y, r.Point2.Y);
  return r;
}

// Here an empty operand means "no restriction" and the other one is returned unchanged, whereas
// EwIntersectRect would give an empty result.
XRect EwIntersectRect2(XRect a, XRect b) {
  if (EwIsRectEmpty(a)) return b;
  if (EwIsRectEmpty(b)) return a;
  return EwIntersectRect(a, b);
}

XRect EwUnionRect(XRect a, XRect b) {
  if (EwIsRectEmpty(a)) {
    // With nothing to join, b is the result, but any axis on which b is itself empty is reset to
    // [0, 0].
    if (b.Point1.X >= b.Point2.X) b.Point1.X = b.Point2.X = 0;
    if (b.Point1.Y >= b.Point2.Y) b.Point1.Y = b.Point2.Y = 0;
    return b;
  }
  if (EwIsRectEmpty(b)) return a;
  return {{a.Point1.X < b.Point1.X ? a.Point1.X : b.Point1.X, a.Point1.Y < b.Point1.Y ? a.Point1.Y : b.Point1.Y},
          {a.Point2.X > b.Point2.X ? a.Point2.X : b.Point2.X, a.Point2.Y > b.Point2.Y ? a.Point2.Y : b.Point2.Y}};
}

XColor EwNewColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) { return {red, green, blue, alpha}; }
XBool EwCompColor(XColor a, XColor b) { return !(a == b); }
// The cast keeps the low eight bits and does not clamp: 300 is stored as 44 and -1 as 255.
XColor EwSetColorRed(XColor c, int32_t v) { c.Red = static_cast<uint8_t>(v); return c; }
XColor EwSetColorGreen(XColor c, int32_t v) { c.Green = static_cast<uint8_t>(v); return c; }
XColor EwSetColorBlue(XColor c, int32_t v) { c.Blue = static_cast<uint8_t>(v); return c; }
XColor EwSetColorAlpha(XColor c, int32_t v) { c.Alpha = static_cast<uint8_t>(v); return c; }

// The channels are added as int, so 200 + 100 reaches the clamp as 300 and saturates at 255
// instead of wrapping.
XColor EwPlusColor(XColor a, XColor b) {
  return {Clamp255(a.Red + b.Red), Clamp255(a.Green + b.Green), Clamp255(a.Blue + b.Blue), Clamp255(a.Alpha + b.Alpha)};
}

XColor EwMinusColor(XColor a, XColor b) {
  return {Clamp255(a.Red - b.Red), Clamp255(a.Green - b.Green), Clamp255(a.Blue - b.Blue), Clamp255(a.Alpha - b.Alpha)};
}

// Lays b over a, weighted by b's alpha alone: with alpha 128, 200 over 100 gives (25600 + 12700) /
// 255 = 150. The resulting alpha combines both transparencies, so 128 over 128 gives 255 - 127 *
// 127 / 255 = 192.
XColor EwBlendColor(XColor a, XColor b) {
  int32_t ab = b.Alpha;
  auto mix = [ab](int32_t under, int32_t over) { return Clamp255((ab * over + (255 - ab) * under) / 255); };
  return {mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue),
          static_cast<uint8_t>(255 - ((255 - a.Alpha) * (255 - ab)) / 255)};
}

// Scales all four channels, alpha included, by v / 255: 200 at v = 128 becomes 100. The range
// checks come first so that the narrowing cast never sees a value outside 0 to 255.
XColor EwBlendColorInt(XColor c, int32_t v) {
  if (v < 0) return {0, 0, 0, 0};
  if (v > 255) return c;
  auto scale = [v](int32_t channel) { return static_cast<uint8_t>(channel * v / 255); };
  return {scale(c.Red), scale(c.Green), scale(c.Blue), scale(c.Alpha)};
}

XColor EwBlendColorUInt(XColor c, uint32_t v) {
  if (v > 255) v = 255;
  auto scale = [v](uint32_t channel) { return static_cast<uint8_t>(channel * v / 255); };
  return {scale(c.Red), scale(c.Green), scale(c.Blue), scale(c.Alpha)};
}

XRef EwNewRef(XObject* object, XRefProc onGet, XRefProc onSet) { return XRef(object, onGet, onSet); }
XBool EwCompRef(XRef a, XRef b) { return !(a.Object == b.Object && a.OnGet == b.OnGet && a.OnSet == b.OnSet); }
// Only the object is passed on for marking, since the two procedures are plain function pointers.
void EwMarkRef(XRef ref) { EwMarkObject(ref.Object); }
void EwMarkRefs(const XRef* refs, int count) {
  for (int i = 0; i < count; ++i) EwMarkObject(refs[i].Object);
}

// The Type given here becomes V in Get and Set, so it decides the signature through which the
// stored procedures are called.
#define EW_REF_ACCESSORS(Name, Type)                            \
  Type EwOnGet##Name(XRef ref) { return Get<Type>(ref); }       \
  void EwOnSet##Name(XRef ref, Type value) { Set<Type>(ref, value); }

EW_REF_ACCESSORS(Int8, int8_t)
EW_REF_ACCESSORS(Int16, int16_t)
EW_REF_ACCESSORS(Int32, int32_t)
EW_REF_ACCESSORS(UInt8, uint8_t)
EW_REF_ACCESSORS(UInt16, uint16_t)
EW_REF_ACCESSORS(UInt32, uint32_t)
EW_REF_ACCESSORS(Bool, XBool)
EW_REF_ACCESSORS(Float, double)
EW_REF_ACCESSORS(Char, XChar)
EW_REF_ACCESSORS(String, XString)
EW_REF_ACCESSORS(Point, XPoint)
EW_REF_ACCESSORS(Rect, XRect)
EW_REF_ACCESSORS(Color, XColor)
EW_REF_ACCESSORS(Enum, XEnum)
EW_REF_ACCESSORS(Set, XSet)
EW_REF_ACCESSORS(Object, XObject*)
EW_REF_ACCESSORS(Slot, XSlot)
EW_REF_ACCESSORS(LangId, XLangId)
EW_REF_ACCESSORS(StylesSet, XStylesSet)
EW_REF_ACCESSORS(Class, XClass)
#undef EW_REF_ACCESSORS

double EwSqrt(double x) { return std::sqrt(x); }
// The angle is converted from degrees to radians, which std::sin expects.
double EwSinus(double degrees) { return std::sin(degrees * 3.1415926535 / 180.0); }
double EwCosinus(double degrees) { return std::cos(degrees * 3.1415926535 / 180.0); }

}  // extern "C"
