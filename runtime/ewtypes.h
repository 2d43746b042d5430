// Basic value types of the object runtime: characters and strings, points,
// rectangles, colours, slots and property references.
#pragma once

#include <cstddef>
#include <cstdint>

class XObject;
namespace Ew { struct ClassDescriptor; }

typedef char16_t XChar;          // one UTF-16 code unit
typedef XChar* XString;          // null is the empty string
typedef intptr_t XHandle;        // the argument word handed to constructors
typedef int XBool;
typedef uint32_t XLangId;
typedef uint32_t XStylesSet;
typedef uint32_t XEnum;
typedef uint32_t XSet;
typedef const Ew::ClassDescriptor* XClass;

struct XPoint {
  int32_t X;
  int32_t Y;
};

// x2 and y2 are exclusive.
struct XRect {
  XPoint Point1;
  XPoint Point2;
};

struct XColor {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Alpha;
};

namespace Ew {
// Object-valued storage records its place when the first object of a class is
// built, so that the collector's mark procedure of the class is derived from
// the class's own field declarations and no field can be left out.
enum class FieldKind : uint8_t { Pointer, List, Embedded };
struct ConstructionFrame;
extern ConstructionFrame* CurrentFrame;
void RecordFieldSlow(const void* address, FieldKind kind);
inline void RecordField(const void* address, FieldKind kind) {
  if (CurrentFrame) RecordFieldSlow(address, kind);
}
}  // namespace Ew

// A slot names one method of one object. The method is called with the slot
// object and the sender.
typedef void (*XSlotProc)(XObject* self, XObject* sender);

struct XSlot {
  XObject* Object;
  XSlotProc Proc;
  // Declared as a field, a slot keeps its object alive; construct slot fields
  // in place (no initializer, or a slot returned by EwNewSlot) so it is seen.
  XSlot() noexcept : Object(nullptr), Proc(nullptr) { Ew::RecordField(this, Ew::FieldKind::Pointer); }
  XSlot(XObject* object, XSlotProc proc) noexcept : Object(object), Proc(proc) {
    Ew::RecordField(this, Ew::FieldKind::Pointer);
  }
};

// A property reference reads and writes one property of one object. OnGet and
// OnSet are typed by the property's type; the runtime stores them untyped.
typedef void (*XRefProc)();

struct XRef {
  XObject* Object;
  XRefProc OnGet;
  XRefProc OnSet;
  XRef() noexcept : Object(nullptr), OnGet(nullptr), OnSet(nullptr) {
    Ew::RecordField(this, Ew::FieldKind::Pointer);
  }
  XRef(XObject* object, XRefProc onGet, XRefProc onSet) noexcept : Object(object), OnGet(onGet), OnSet(onSet) {
    Ew::RecordField(this, Ew::FieldKind::Pointer);
  }
};
