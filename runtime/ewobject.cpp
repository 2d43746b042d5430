/*
 * Creates objects, frees them by mark and sweep, and keeps the locked roots, the shared auto
 * objects and the style variants. The first construction of a class records the offsets of its
 * object-valued fields, and marking later follows those offsets. A collection marks from the root
 * set, gives signals and observers their turn, then drops unmarked auto object entries, objects
 * and finally strings. The state is plain globals without locks, so calls must come from one
 * thread.
 */
#include "runtime/ewobject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "runtime/ewslot.h"
#include "runtime/ewstring.h"

// An object counts as marked when its stamp equals this number. Raising it at the start of a
// collection therefore unmarks everything at once, with no pass to clear old stamps.
uint32_t EwMarkCycle = 0;

namespace Ew {

const XClassVariant NoVariants[1] = {{0, nullptr}};
const XAutoObjectVariant NoAutoVariants[1] = {{0, nullptr}};

// While the first object of a class is being built, its block and the layout
// gathered so far.
struct ConstructionFrame {
  const char* begin;
  const char* end;
  FieldLayout* layout;
};
// Null while no layout is being recorded. RecordFieldSlow reads through it unchecked, so it must
// be called only when this is set.
ConstructionFrame* CurrentFrame = nullptr;

void RecordFieldSlow(const void* address, FieldKind kind) {
  const char* at = static_cast<const char*>(address);
  // Anything outside the block is not part of its layout. With a 64-byte block at 0x1000, a field
  // at 0x1018 gives offset 24, while one at 0x1040 is already outside.
  if (at < CurrentFrame->begin || at >= CurrentFrame->end) return;
  uint32_t offset = static_cast<uint32_t>(at - CurrentFrame->begin);
  switch (kind) {
    case FieldKind::Pointer: CurrentFrame->layout->Pointers.push_back(offset); break;
    case FieldKind::List: CurrentFrame->layout->Lists.push_back(offset); break;
    case FieldKind::Embedded:
      // Offset 0 is the object being built itself, reported by its own XObject constructor.
      if (offset != 0) CurrentFrame->layout->Embedded.push_back(offset);
      break;
  }
}

namespace {

XObject* Objects = nullptr;  // live objects, newest first
size_t ObjectCount = 0;
uint64_t Made = 0;
// A null slot is free. Locking an object twice fills two slots, so it takes two unlocks; a
// seventeenth lock held at once panics.
XObject* RootSet[16];
bool StressMode = false;
bool Collecting = false;

struct AutoObjectEntry {
  AutoObjectEntry* next;
  const void* key;
  XObject* object;  // null while the auto object is being built
};
AutoObjectEntry* AutoObjects = nullptr;

// Style variants of objects; no class of the system has one, so a side table
// keeps XObject small.
std::unordered_map<XObject*, XObject*>& Variants() {
  static std::unordered_map<XObject*, XObject*> table;
  return table;
}

// Marking runs on an explicit stack: sibling chains of tens of thousands of
// views must not exhaust the GUI thread's stack. Marking is the collector's
// hottest loop, so it keeps to a plain array of its own and reads the
// layouts' and lists' elements in place: a program that links the runtime
// and makes its own copies of the standard containers' members (an
// unoptimised test program) cannot put them in this loop.
class MarkStackType {
 public:
  void Push(XObject* object) {
    if (size_ == capacity_) Grow();
    items_[size_++] = object;
  }
  XObject* Pop() { return items_[--size_]; }
  bool Empty() const { return size_ == 0; }

 private:
  void Grow() {
    size_t capacity = capacity_ ? capacity_ * 2 : 4096;
    std::unique_ptr<XObject*[]> items(new XObject*[capacity]);
    // Copied before the move below, which frees the old array that items_ still points to.
    std::copy(items_, items_ + size_, items.get());
    owned_ = std::move(items);
    items_ = owned_.get();
    capacity_ = capacity;
  }
  std::unique_ptr<XObject*[]> owned_;
  XObject** items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
MarkStackType& MarkStack() {
  static MarkStackType stack;
  return stack;
}
bool Draining = false;

inline void Stamp(XObject* object) {
  if (object && object->EwMarkStamp != EwMarkCycle) {
    // Stamped before it is pushed, so an object enters the stack at most once per collection and
    // reference loops come to an end.
    object->EwMarkStamp = EwMarkCycle;
    MarkStack().Push(object);
  }
}

void Scan(XObject* object) {
  if (object->EwOwner) {
    // The owner's block holds this object's fields; marking the owner covers them.
    Stamp(object->EwOwner);
    return;
  }
  const FieldLayout* layout = object->EwGetClass()->Layout;
  if (!layout) return;
  const char* base = reinterpret_cast<const char*>(object);
  const uint32_t* pointers = layout->Pointers.data();
  for (size_t i = 0, n = layout->Pointers.size(); i < n; ++i)
    Stamp(*reinterpret_cast<XObject* const*>(base + pointers[i]));
  const uint32_t* lists = layout->Lists.data();
  for (size_t i = 0, n = layout->Lists.size(); i < n; ++i) {
    // The offset is all that is known here, so a field reported as List must really be a vector of
    // XObject pointers.
    const auto& list = *reinterpret_cast<const std::vector<XObject*>*>(base + lists[i]);
    XObject* const* items = list.data();
    for (size_t j = 0, count = list.size(); j < count; ++j) Stamp(items[j]);
  }
}

void Drain() {
  if (Draining) return;
  Draining = true;
  MarkStackType& stack = MarkStack();
  while (!stack.Empty()) Scan(stack.Pop());
  Draining = false;
}

// The first match in a table wins, and one shared bit is enough: with EwStylesSet 0x4, an entry of
// 0x2 is passed over and one of 0x6 is taken, while Styles 0 fits always. The search then goes on
// in the chosen class's own table until nothing fits.
XClass ChooseVariantClass(XClass aClass) {
  const XClassVariant* table = aClass->Variants;
  XClass chosen = aClass;
  while (table && table->Class) {
    const XClassVariant* pick = nullptr;
    for (const XClassVariant* v = table; v->Class; ++v)
      if (v->Styles == 0 || (v->Styles & EwStylesSet)) {
        pick = v;
        break;
      }
    if (!pick) break;
    chosen = pick->Class;
    table = chosen->Variants;
  }
  return chosen;
}

}  // namespace

size_t LiveObjectCount() { return ObjectCount; }
uint64_t ObjectsMade() { return Made; }

}  // namespace Ew

const Ew::ClassDescriptor XObject::EwClass = {"XObject", nullptr, Ew::NoVariants, sizeof(XObject), nullptr, nullptr};

// The object reports its own address, which is how objects embedded in a larger block get into
// that block's layout.
XObject::XObject(XObject* link, XHandle) noexcept : EwOwner(link), EwNext(nullptr), EwMarkStamp(0) {
  Ew::RecordField(this, Ew::FieldKind::Embedded);
}

XObject::~XObject() = default;

extern "C" {

XObject* EwNewObjectIndirect(XClass aClass, XHandle argument) {
  if (!aClass || !aClass->Construct) EwPanicAnsi("Invalid class (null)");
  void* memory = std::calloc(1, aClass->Size);
  if (!memory) EwPanicAnsi("Can not create an object. Out of memory");

  // The first object of a class tells where its object-valued fields lie.
  Ew::ConstructionFrame* outer = Ew::CurrentFrame;
  Ew::FieldLayout* recording = nullptr;
  Ew::ConstructionFrame frame{static_cast<const char*>(memory), static_cast<const char*>(memory) + aClass->Size,
                          nullptr};
  // One recording serves all later objects of the class, so its constructor has to register the
  // same fields every time.
  if (!aClass->Layout) {
    recording = new Ew::FieldLayout;
    frame.layout = recording;
    Ew::CurrentFrame = &frame;
  } else {
    Ew::CurrentFrame = nullptr;
  }
  XObject* object;
  try {
    object = aClass->Construct(memory, nullptr, argument);
  } catch (...) {
    Ew::CurrentFrame = outer;
    delete recording;
    std::free(memory);
    throw;
  }
  Ew::CurrentFrame = outer;
  if (recording) {
    if (aClass->Layout) delete recording;  // a nested build of the same class got there first
    else aClass->Layout = recording;
  }
  // Linked in only once it is built, so a collection started from inside the constructor cannot
  // sweep the unfinished block.
  object->EwNext = Ew::Objects;
  Ew::Objects = object;
  ++Ew::ObjectCount;
  ++Ew::Made;
  return object;
}

XClass EwCastClass(XClass aClass, XClass base) {
  if (!base) return aClass;
  for (XClass c = aClass; c; c = c->Base)
    if (c == base) return aClass;
  return nullptr;
}

XObject* EwCastObject(XObject* object, XClass aClass) {
  if (!aClass) EwPanicAnsi("Invalid class (null)");
  if (!object) return nullptr;
  for (XClass c = object->EwGetClass(); c; c = c->Base)
    if (c == aClass) return object;
  return nullptr;
}

XClass EwClassOf(XObject* object) { return object ? object->EwGetClass() : nullptr; }

void EwLockObject(XObject* object) {
  if (!object) return;
  for (XObject*& slot : Ew::RootSet)
    if (!slot) {
      slot = object;
      return;
    }
  EwPanicAnsi("Rootset is full");
}

void EwUnlockObject(XObject* object) {
  if (!object) return;
  for (XObject*& slot : Ew::RootSet)
    if (slot == object) {
      slot = nullptr;
      return;
    }
  EwPanicAnsi("Object is not in the rootset");
}

void EwMarkObject(XObject* object) {
  Ew::Stamp(object);
  Ew::Drain();
}

void EwMarkObjects(XObject* const* objects, int count) {
  for (int i = 0; i < count; ++i) Ew::Stamp(objects[i]);
  Ew::Drain();
}

void EwReclaimMemory(void) {
  if (Ew::Collecting) return;
  Ew::Collecting = true;
  ++EwMarkCycle;

  bool rootSetEmpty = true;
  for (XObject* object : Ew::RootSet) {
    if (object) rootSetEmpty = false;
    Ew::Stamp(object);
  }
  Ew::Drain();
  if (rootSetEmpty) EwDiscardSignals();
  EwMarkSignals();
  EwDisposeObservers(EwMarkCycle);

  for (Ew::AutoObjectEntry** link = &Ew::AutoObjects; *link;) {
    Ew::AutoObjectEntry* entry = *link;
    // Entries do not keep their object alive. One with an unmarked object must go before the sweep
    // frees it, or a later lookup would return a dangling pointer; one with a null object is still
    // being built and stays.
    if (!entry->object || entry->object->EwMarkStamp == EwMarkCycle) {
      link = &entry->next;
    } else {
      *link = entry->next;
      delete entry;
    }
  }

  for (XObject** link = &Ew::Objects; *link;) {
    XObject* object = *link;
    if (object->EwMarkStamp == EwMarkCycle) {
      link = &object->EwNext;
      continue;
    }
    *link = object->EwNext;
    --Ew::ObjectCount;
    // Variants are found by the object's address, so the entry must go before that address can be
    // handed out again.
    EwDetachObjectVariant(object);
    object->~XObject();
    // The block came from calloc, hence free instead of delete. Construct must therefore return
    // the start of the block it was given.
    std::free(object);
  }

  EwDisposeStrings();
  if (rootSetEmpty) EwClearStringCache();
  Ew::Collecting = false;
}

void EwReconstructObjects(void) {
  for (XObject* object = Ew::Objects; object; object = object->EwNext) {
    if (const Ew::FieldLayout* layout = object->EwGetClass()->Layout) {
      char* base = reinterpret_cast<char*>(object);
      // Embedded objects are not in the Objects list, so they are reached through the layout, and
      // before the object that holds them.
      for (uint32_t offset : layout->Embedded) reinterpret_cast<XObject*>(base + offset)->EwReInit();
    }
    object->EwReInit();
  }
}

// Returns the one object for a record, building it on first use. aClass decides the class only
// then; later calls merely check it, and a null aClass skips the check.
XObject* EwGetAutoObject(const XAutoObject* record, XClass aClass) {
  // Follow the style variants to the record that applies.
  const XAutoObject* chosen = record;
  for (;;) {
    const XAutoObjectVariant* table = chosen->Variants;
    const XAutoObjectVariant* pick = nullptr;
    for (; table && table->Record; ++table)
      if (table->Styles == 0 || (table->Styles & EwStylesSet)) {
        pick = table;
        break;
      }
    if (!pick) break;
    chosen = pick->Record;
  }
  const void* key = chosen->InitCell;

  for (Ew::AutoObjectEntry** link = &Ew::AutoObjects; *link; link = &(*link)->next) {
    Ew::AutoObjectEntry* entry = *link;
    if (entry->key != key) continue;
    *link = entry->next;
    if (!entry->object) {
      // Put back before the panic, because a hook may throw and the list must then still hold the
      // entry.
      entry->next = Ew::AutoObjects;
      Ew::AutoObjects = entry;
      EwPanicAnsi("Recursive access to an auto object performing the initialization");
    }
    entry->next = Ew::AutoObjects;
    Ew::AutoObjects = entry;
    // The first caller chose the class; a later one asking for a class the
    // object is not would work on the wrong object.
    if (aClass && !EwCastObject(entry->object, aClass)) {
      std::string message = std::string("The auto object made as ") + entry->object->EwGetClass()->Name +
                            " is asked for as " + aClass->Name;
      EwPanicAnsi(message.c_str());
    }
    return entry->object;
  }

  Ew::AutoObjectEntry* entry = new (std::nothrow) Ew::AutoObjectEntry{Ew::AutoObjects, key, nullptr};
  if (!entry) EwPanicAnsi("Out of memory");
  // Listed with a null object before the build starts, so that an init cell asking for the same
  // record is caught above instead of recursing without end.
  Ew::AutoObjects = entry;
  XObject* object = EwNewObjectIndirect(aClass, 0);
  if (*chosen->InitCell) (*chosen->InitCell)(object);
  entry->object = object;
  return object;
}

void EwAttachObjectVariant(XObject* object, XObject* link, XHandle argument) {
  XClass aClass = object->EwGetClass();
  if (!aClass->Variants || !aClass->Variants[0].Class) return;
  XClass variant = Ew::ChooseVariantClass(aClass);
  if (variant == aClass || !variant->Construct) return;
  void* memory = std::calloc(1, variant->Size);
  if (!memory) EwPanicAnsi("Can not create an object. Out of memory");
  XObject* built = variant->Construct(memory, link ? link : object, argument);
  // The variant never enters the Objects list, so the sweep does not see it; it lives until
  // EwDetachObjectVariant destroys it.
  Ew::Variants()[object] = built;
}

void EwDetachObjectVariant(XObject* object) {
  auto& table = Ew::Variants();
  if (table.empty()) return;
  auto found = table.find(object);
  if (found == table.end()) return;
  XObject* variant = found->second;
  table.erase(found);
  variant->~XObject();
  std::free(variant);
}

void* EwAlloc(size_t size) { return std::malloc(size); }
void EwFree(void* block) { std::free(block); }
void EwPrintProfilerStatistic(void) {}

void EwSetCollectorStress(XBool on) { Ew::StressMode = on != 0; }
XBool EwGetCollectorStress(void) { return Ew::StressMode; }
// With stress on, a call runs a full collection unless one is already under way. Objects the
// caller still needs must be locked or reachable from something marked by then.
void EwStressPoint(void) {
  if (Ew::StressMode) EwReclaimMemory();
}

}  // extern "C"
