// Points, rectangles, colours, property references and scalar helpers.
#pragma once

#include "runtime/ewobject.h"

extern "C" {
XPoint EwNewPoint(int32_t x, int32_t y);
XBool EwCompPoint(XPoint a, XPoint b);
// Takes its arguments by value, as the other point functions here do, so the caller's point cannot
// change; only the returned point carries the result.
XPoint EwMovePointPos(XPoint p, XPoint d);
XPoint EwMovePointNeg(XPoint p, XPoint d);
XPoint EwNegPoint(XPoint p);
XPoint EwSetPointX(XPoint p, int32_t x);
XPoint EwSetPointY(XPoint p, int32_t y);

XRect EwNewRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
XRect EwNewRect2Point(XPoint p1, XPoint p2);
XBool EwCompRect(XRect a, XRect b);
XBool EwIsRectEmpty(XRect r);
XBool EwIsPointInRect(XRect r, XPoint p);
int32_t EwGetRectW(XRect r);
int32_t EwGetRectH(XRect r);
XPoint EwGetRectSize(XRect r);
int32_t EwGetRectArea(XRect r);
XPoint EwGetRectCenter(XRect r);
XRect EwGetRectORect(XRect r);
XRect EwMoveRectPos(XRect r, XPoint d);
XRect EwMoveRectNeg(XRect r, XPoint d);
XRect EwInflateRect(XRect r, XPoint d);
XRect EwSetRectX1(XRect r, int32_t v);
XRect EwSetRectY1(XRect r, int32_t v);
XRect EwSetRectX2(XRect r, int32_t v);
XRect EwSetRectY2(XRect r, int32_t v);
XRect EwSetRectPoint1(XRect r, XPoint p);
XRect EwSetRectPoint2(XRect r, XPoint p);
XRect EwSetRectW(XRect r, int32_t w);
XRect EwSetRectH(XRect r, int32_t h);
XRect EwSetRectSize(XRect r, XPoint s);
XRect EwSetRectOrigin(XRect r, XPoint p);
XRect EwIntersectRect(XRect a, XRect b);
XRect EwIntersectRect2(XRect a, XRect b);
XRect EwUnionRect(XRect a, XRect b);

// The uint8_t parameters reduce a wider argument modulo 256 before the call, so 300 arrives as 44
// and -1 as 255. The EwSetColor functions take int32_t and receive such numbers unreduced.
XColor EwNewColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
XBool EwCompColor(XColor a, XColor b);
XColor EwSetColorRed(XColor c, int32_t v);
XColor EwSetColorGreen(XColor c, int32_t v);
XColor EwSetColorBlue(XColor c, int32_t v);
XColor EwSetColorAlpha(XColor c, int32_t v);
XColor EwPlusColor(XColor a, XColor b);
XColor EwMinusColor(XColor a, XColor b);
XColor EwBlendColor(XColor a, XColor b);
XColor EwBlendColorInt(XColor c, int32_t v);
XColor EwBlendColorUInt(XColor c, uint32_t v);

XRef EwNewRef(XObject* object, XRefProc onGet, XRefProc onSet);
XBool EwCompRef(XRef a, XRef b);
void EwMarkRef(XRef ref);
void EwMarkRefs(const XRef* refs, int count);

int8_t EwOnGetInt8(XRef ref);
int16_t EwOnGetInt16(XRef ref);
int32_t EwOnGetInt32(XRef ref);
uint8_t EwOnGetUInt8(XRef ref);
uint16_t EwOnGetUInt16(XRef ref);
uint32_t EwOnGetUInt32(XRef ref);
XBool EwOnGetBool(XRef ref);
double EwOnGetFloat(XRef ref);
XChar EwOnGetChar(XRef ref);
XString EwOnGetString(XRef ref);
XPoint EwOnGetPoint(XRef ref);
XRect EwOnGetRect(XRef ref);
XColor EwOnGetColor(XRef ref);
XEnum EwOnGetEnum(XRef ref);
XSet EwOnGetSet(XRef ref);
XObject* EwOnGetObject(XRef ref);
XSlot EwOnGetSlot(XRef ref);
XLangId EwOnGetLangId(XRef ref);
XStylesSet EwOnGetStylesSet(XRef ref);
XClass EwOnGetClass(XRef ref);

void EwOnSetInt8(XRef ref, int8_t value);
void EwOnSetInt16(XRef ref, int16_t value);
void EwOnSetInt32(XRef ref, int32_t value);
void EwOnSetUInt8(XRef ref, uint8_t value);
void EwOnSetUInt16(XRef ref, uint16_t value);
void EwOnSetUInt32(XRef ref, uint32_t value);
void EwOnSetBool(XRef ref, XBool value);
void EwOnSetFloat(XRef ref, double value);
void EwOnSetChar(XRef ref, XChar value);
void EwOnSetString(XRef ref, XString value);
void EwOnSetPoint(XRef ref, XPoint value);
void EwOnSetRect(XRef ref, XRect value);
void EwOnSetColor(XRef ref, XColor value);
void EwOnSetEnum(XRef ref, XEnum value);
void EwOnSetSet(XRef ref, XSet value);
void EwOnSetObject(XRef ref, XObject* value);
void EwOnSetSlot(XRef ref, XSlot value);
void EwOnSetLangId(XRef ref, XLangId value);
void EwOnSetStylesSet(XRef ref, XStylesSet value);
void EwOnSetClass(XRef ref, XClass value);

double EwSqrt(double x);
double EwSinus(double degrees);
double EwCosinus(double degrees);
}

namespace Ew {

// Typed property procedures behind an XRef: Ew::MakeRef<&C::OnGetX, &C::OnSetX>(object).
template <auto Getter>
struct GetThunk;
// Matches only a non-const member function without parameters. For another shape, such as a const
// getter, just the undefined primary template is left and the build stops.
template <class C, class V, V (C::*Getter)()>
struct GetThunk<Getter> {
  typedef V Value;
  // The downcast is not checked at run time: self must really be a C, and C must derive from
  // XObject.
  static V Call(XObject* self) { return (static_cast<C*>(self)->*Getter)(); }
};
template <auto Setter>
struct SetThunk;
// V is deduced here independently of GetThunk, and MakeRef does not compare the two, so a getter
// and setter pair has to be declared with the same type.
template <class C, class V, void (C::*Setter)(V)>
struct SetThunk<Setter> {
  static void Call(XObject* self, V value) { (static_cast<C*>(self)->*Setter)(value); }
};

// C comes from the object argument, while each thunk casts to the class named in its member
// pointer. Both procedures are required, since a null pointer in place of either finds no thunk to
// instantiate.
template <auto Getter, auto Setter, class C>
XRef MakeRef(C* object) {
  // The casts drop V from the pointer types, so the compiler can no longer check a call. Whoever
  // calls a procedure must first cast it back to its exact signature, V(XObject*) or
  // void(XObject*, V); an int32_t getter called as an int16_t one is undefined behaviour.
  return XRef(object, reinterpret_cast<XRefProc>(&GetThunk<Getter>::Call),
              reinterpret_cast<XRefProc>(&SetThunk<Setter>::Call));
}

}  // namespace Ew

inline bool operator==(XPoint a, XPoint b) { return a.X == b.X && a.Y == b.Y; }
// Compares corners, not extent: (0,0,0,0) and (5,5,5,5) differ although both have zero width and
// height. Needs the XPoint operator declared before it.
inline bool operator==(XRect a, XRect b) { return a.Point1 == b.Point1 && a.Point2 == b.Point2; }
// Alpha counts like the other channels, and two colours with alpha 0 still differ when their red
// does.
inline bool operator==(XColor a, XColor b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}
