// Objects, classes and the mark-and-sweep collector.
//
// Every class of the system derives from XObject and carries one static class
// descriptor. A class is declared with EW_CLASS() in its body and defined with
// EW_DEFINE_CLASS(Unit::Class, Unit::Base) in one source file. C++ supplies
// the lifecycle: the constructor (link, argument) is the initialiser, the
// virtual destructor the finaliser, EwReInit() the language re-initialiser.
//
// Object-valued fields are Ew::Ref<T>, Ew::RefList<T>, XSlot or XRef (never a
// raw XObject*); embedded objects are plain members built with `this` as link.
// The runtime records where they lie when the first object of a class is built
// and marks exactly those places, so a field cannot be forgotten.
#pragma once

#include <new>
#include <vector>

#include "runtime/ewtypes.h"

struct XClassVariant {
  XStylesSet Styles;
  XClass Class;
};

namespace Ew {

struct FieldLayout {
  std::vector<uint32_t> Pointers;   // offsets of object pointers (refs, slots, property refs)
  std::vector<uint32_t> Lists;      // offsets of RefList vectors
  std::vector<uint32_t> Embedded;   // offsets of embedded objects, in construction order
};

struct ClassDescriptor {
  const char* Name;
  const ClassDescriptor* Base;
  const XClassVariant* Variants;
  size_t Size;
  XObject* (*Construct)(void* memory, XObject* link, XHandle argument);
  mutable const FieldLayout* Layout;  // filled when the first object is built
};

extern const XClassVariant NoVariants[1];

template <class T>
XObject* Construct(void* memory, XObject* link, XHandle argument) {
  return new (memory) T(link, argument);
}

}  // namespace Ew

class XObject {
 public:
  static const Ew::ClassDescriptor EwClass;

  explicit XObject(XObject* link = nullptr, XHandle argument = 0) noexcept;
  XObject(const XObject&) = delete;
  XObject& operator=(const XObject&) = delete;
  virtual ~XObject();

  virtual XClass EwGetClass() const { return &EwClass; }
  // Reloads language-dependent values; overrides call their base first.
  virtual void EwReInit() {}

  XObject* EwOwner;      // owner of an embedded object, else null
  XObject* EwNext;       // next object in the live-object list
  uint32_t EwMarkStamp;  // collector cycle of the last mark
};

#define EW_CLASS()                                         \
 public:                                                   \
  static const ::Ew::ClassDescriptor EwClass;              \
  XClass EwGetClass() const override { return &EwClass; }

#define EW_CONCAT_(a, b) a##b
#define EW_CONCAT(a, b) EW_CONCAT_(a, b)

// The initializer of a static member is read in the class's own scope, where a
// class named like its unit (Wrapper::Wrapper) would name its constructor; the
// class and its base are therefore named through aliases made where the macro
// stands. The aliases are numbered by __COUNTER__, taken once per use, so that
// two files compiled as one unit do not clash.
#define EW_DESCRIBE_CLASS_N_(Class, BaseClass, N, Construct)                                             \
  namespace {                                                                                             \
  using EW_CONCAT(EwDescribedClass, N) = Class;                                                           \
  using EW_CONCAT(EwDescribedBase, N) = BaseClass;                                                        \
  }                                                                                                       \
  const ::Ew::ClassDescriptor Class::EwClass = {#Class, &EW_CONCAT(EwDescribedBase, N)::EwClass,          \
                                                ::Ew::NoVariants, sizeof(EW_CONCAT(EwDescribedClass, N)), \
                                                Construct, nullptr};

#define EW_DEFINE_CLASS_N_(Class, BaseClass, N) \
  EW_DESCRIBE_CLASS_N_(Class, BaseClass, N, &::Ew::Construct<EW_CONCAT(EwDescribedClass, N)>)
#define EW_DEFINE_CLASS(Class, BaseClass) EW_DEFINE_CLASS_N_(Class, BaseClass, __COUNTER__)

// A class that is never instantiated on its own.
#define EW_DEFINE_ABSTRACT_CLASS(Class, BaseClass) EW_DESCRIBE_CLASS_N_(Class, BaseClass, __COUNTER__, nullptr)

// Auto objects: named singletons created on first use.
typedef void (*XAutoObjectInitProc)(XObject* object);
struct XAutoObject;
struct XAutoObjectVariant {
  XStylesSet Styles;
  const XAutoObject* Record;
};
struct XAutoObject {
  const XAutoObjectInitProc* InitCell;  // the cell's address is the auto object's key
  uint32_t One;
  const XAutoObjectVariant* Variants;
};

namespace Ew {
extern const XAutoObjectVariant NoAutoVariants[1];
}

// Defines the record of an auto object; initProc may be null.
#define EW_DEFINE_AUTOOBJECT(Name, InitProc)                                   \
  static const XAutoObjectInitProc Name##InitCell_ = InitProc;                 \
  const XAutoObject Name = {&Name##InitCell_, 1, ::Ew::NoAutoVariants};

extern "C" {
XObject* EwNewObjectIndirect(XClass aClass, XHandle argument);
XObject* EwCastObject(XObject* object, XClass aClass);
XClass EwCastClass(XClass aClass, XClass base);
XClass EwClassOf(XObject* object);
void EwLockObject(XObject* object);
void EwUnlockObject(XObject* object);
void EwReclaimMemory(void);
void EwMarkObject(XObject* object);
void EwMarkObjects(XObject* const* objects, int count);
void EwReconstructObjects(void);
XObject* EwGetAutoObject(const XAutoObject* record, XClass aClass);
void EwAttachObjectVariant(XObject* object, XObject* link, XHandle argument);
void EwDetachObjectVariant(XObject* object);
void* EwAlloc(size_t size);
void EwFree(void* block);
void EwPrintProfilerStatistic(void);

// Collector stress mode: a collection after every step of the GUI cycle.
void EwSetCollectorStress(XBool on);
XBool EwGetCollectorStress(void);
void EwStressPoint(void);
}

extern uint32_t EwMarkCycle;

namespace Ew {

// An object-valued field. It keeps its object alive while the holder lives.
template <class T>
class Ref {
 public:
  Ref() noexcept { RecordField(this, FieldKind::Pointer); }
  Ref(T* object) noexcept : object_(object) { RecordField(this, FieldKind::Pointer); }
  Ref(const Ref& other) noexcept : object_(other.object_) { RecordField(this, FieldKind::Pointer); }
  Ref& operator=(const Ref& other) noexcept {
    object_ = other.object_;
    return *this;
  }
  Ref& operator=(T* object) noexcept {
    object_ = object;
    return *this;
  }
  T* get() const noexcept { return static_cast<T*>(object_); }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  operator T*() const noexcept { return get(); }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  XObject* object_ = nullptr;  // first word: the collector reads it here
};

// A growable list of objects held by an object.
template <class T>
class RefList {
 public:
  RefList() noexcept { RecordField(this, FieldKind::List); }
  RefList(const RefList&) = delete;
  RefList& operator=(const RefList&) = delete;
  std::vector<XObject*>& raw() noexcept { return items_; }
  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  T* operator[](size_t i) const noexcept { return static_cast<T*>(items_[i]); }
  void push_back(T* object) { items_.push_back(object); }
  void insert(size_t at, T* object) { items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), object); }
  void erase(size_t at) { items_.erase(items_.begin() + static_cast<ptrdiff_t>(at)); }
  void clear() noexcept { items_.clear(); }

 private:
  std::vector<XObject*> items_;  // first member: the collector reads it here
};

template <class T>
T* New(XHandle argument = 0) {
  return static_cast<T*>(EwNewObjectIndirect(&T::EwClass, argument));
}

template <class T>
T* Cast(XObject* object) {
  return static_cast<T*>(EwCastObject(object, &T::EwClass));
}

template <class T>
T* GetAutoObject(const XAutoObject& record) {
  return static_cast<T*>(EwGetAutoObject(&record, &T::EwClass));
}

// Runtime state, for tests and the GUI task.
size_t LiveObjectCount();
// How many objects were made so far; it only grows.
uint64_t ObjectsMade();

}  // namespace Ew
