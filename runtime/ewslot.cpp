/*
 * Delivers slots later from two queues and turns observer notifications into posted signals.
 * EwProcessSignals empties the post queue, including what is posted meanwhile, then makes the idle
 * queue the post queue of its next call. Notifying an observer just posts its slot, so the slot
 * runs in that same delivery loop. Queued signals keep their objects alive through EwMarkSignals,
 * whereas observers do not: EwDisposeObservers drops those whose objects were left unmarked.
 */
#include "runtime/ewslot.h"

#include <cstdio>
#include <new>

#include "runtime/ewdebug.h"

namespace {

struct SignalEntry {
  SignalEntry* next;
  XObject* object;
  XSlotProc proc;
  // Set while EwProcessSignals runs the slot; Enqueue then refuses the same slot, and
  // EwDiscardSignals spares the entry.
  uint32_t delivering;
};

struct Queue {
  SignalEntry* head = nullptr;
  SignalEntry* tail = nullptr;
  size_t size = 0;

  void Append(SignalEntry* entry) {
    entry->next = nullptr;
    if (tail) tail->next = entry;
    else head = entry;
    tail = entry;
    ++size;
  }
  // Unlinks the entry whose predecessor is `before` (null for the head).
  void Unlink(SignalEntry* before, SignalEntry* entry) {
    if (before) before->next = entry->next;
    else head = entry->next;
    if (tail == entry) tail = before;
    entry->next = nullptr;
    --size;
  }
  void Clear() {
    while (head) {
      SignalEntry* next = head->next;
      delete head;
      head = next;
    }
    tail = nullptr;
    size = 0;
  }
};

Queue PostSignals;
Queue IdleSignals;

bool Enqueue(Queue& queue, XSlot slot) {
  SignalEntry* before = nullptr;
  // A slot is identified by object and procedure together, so a queue holds it at most once.
  // Posting A, B, A leaves B, A.
  for (SignalEntry* entry = queue.head; entry; before = entry, entry = entry->next) {
    if (entry->object != slot.Object || entry->proc != slot.Proc) continue;
    if (entry->delivering) return false;
    // A repeated post moves the slot behind the ones posted since.
    queue.Unlink(before, entry);
    queue.Append(entry);
    return true;
  }
  SignalEntry* entry = new (std::nothrow) SignalEntry{nullptr, slot.Object, slot.Proc, 0};
  if (!entry) EwPanicAnsi("Can not post a signal. Out of memory");
  queue.Append(entry);
  return true;
}

// Three kinds share this record: observers of an id alone have neither observed object nor getter,
// object observers have no getter, and reference observers have both the object and its OnGet.
struct Observer {
  Observer* next;
  XObject* slotObject;
  XSlotProc slotProc;
  XObject* observed;
  XRefProc getter;
  uint32_t id;
};
Observer* Observers = nullptr;
size_t ObserverTotal = 0;

bool Attach(XSlot slot, XObject* observed, XRefProc getter, uint32_t id) {
  for (Observer* o = Observers; o; o = o->next)
    if (o->slotObject == slot.Object && o->slotProc == slot.Proc && o->observed == observed &&
        o->getter == getter && o->id == id)
      return false;
  // New observers go to the front, so a notification posts the latest attached first.
  Observer* o = new (std::nothrow) Observer{Observers, slot.Object, slot.Proc, observed, getter, id};
  if (!o) EwPanicAnsi("Can not attach observer. Out of memory");
  Observers = o;
  ++ObserverTotal;
  return true;
}

bool Detach(XSlot slot, XObject* observed, XRefProc getter, uint32_t id) {
  for (Observer** link = &Observers; *link; link = &(*link)->next) {
    Observer* o = *link;
    if (o->slotObject == slot.Object && o->slotProc == slot.Proc && o->observed == observed &&
        o->getter == getter && o->id == id) {
      *link = o->next;
      delete o;
      --ObserverTotal;
      return true;
    }
  }
  return false;
}

void Notify(XObject* observed, XRefProc getter, uint32_t id) {
  // Posting only queues the slot. No observer code runs during this walk, so the list cannot
  // change under it.
  for (Observer* o = Observers; o; o = o->next)
    if (o->observed == observed && o->getter == getter && o->id == id) EwPostSignal(XSlot(o->slotObject, o->slotProc));
}

}  // namespace

namespace Ew {
size_t PendingPostedSignals() { return PostSignals.size; }
size_t PendingIdleSignals() { return IdleSignals.size; }
size_t ObserverCount() { return ObserverTotal; }
}  // namespace Ew

extern "C" {

XSlot EwNewSlot(XObject* object, XSlotProc proc) { return XSlot(object, proc); }

// As with a string comparison, 0 means equal and 1 means different.
XBool EwCompSlot(XSlot a, XSlot b) { return !(a.Object == b.Object && a.Proc == b.Proc); }

void EwSignal(XSlot slot, XObject* sender) {
  if (slot.Object && slot.Proc) slot.Proc(slot.Object, sender);
}

void EwPostSignal(XSlot slot) {
  if (!slot.Object) return;
  if (!Enqueue(PostSignals, slot)) {
    std::printf("'postsignal' is failed. The signal is just delivered\n");
    std::fflush(stdout);
  }
}

void EwIdleSignal(XSlot slot) {
  if (!slot.Object) return;
  // A slot may request itself here during its own delivery, because the flagged entry is in the
  // other queue. It then runs in the next EwProcessSignals call.
  Enqueue(IdleSignals, slot);
}

XBool EwProcessSignals(void) {
  // Taken before delivery: the result tells whether posted signals were waiting, and idle signals
  // moved up at the end do not count.
  bool any = PostSignals.head != nullptr;
  while (SignalEntry* entry = PostSignals.head) {
    entry->delivering = 1;
    if (entry->proc) entry->proc(entry->object, nullptr);
    // The entry stays at the head while it is delivered: posts append behind it.
    PostSignals.Unlink(nullptr, entry);
    delete entry;
    // The entry is already gone, so a collection here no longer keeps its object alive on its
    // account.
    EwStressPoint();
  }
  // The post queue is empty now, so nothing is lost by overwriting it. Resetting the idle queue
  // leaves a single owner for the moved entries.
  PostSignals = IdleSignals;
  IdleSignals = Queue{};
  return any;
}

XBool EwAnyPendingSignals(void) { return PostSignals.head || IdleSignals.head; }

void EwDiscardSignals(void) {
  // An entry being delivered stays: its delivery loop still holds it.
  SignalEntry* delivering = PostSignals.head && PostSignals.head->delivering ? PostSignals.head : nullptr;
  if (delivering) PostSignals.Unlink(nullptr, delivering);
  PostSignals.Clear();
  IdleSignals.Clear();
  // The spared entry becomes the head again, which the delivery loop relies on when it unlinks it
  // without a predecessor.
  if (delivering) PostSignals.Append(delivering);
}

void EwMarkSignals(void) {
  for (SignalEntry* e = PostSignals.head; e; e = e->next) EwMarkObject(e->object);
  for (SignalEntry* e = IdleSignals.head; e; e = e->next) EwMarkObject(e->object);
}

void EwMarkSlot(XSlot slot) { EwMarkObject(slot.Object); }

void EwMarkSlots(const XSlot* slots, int count) {
  for (int i = 0; i < count; ++i) EwMarkObject(slots[i].Object);
}

XBool EwAttachObserver(XSlot slot, uint32_t id) {
  if (!slot.Object) return 0;
  return Attach(slot, nullptr, nullptr, id);
}

XBool EwAttachObjObserver(XSlot slot, XObject* object, uint32_t id) {
  // A null object is refused because Attach would record it as an observer of the id alone.
  if (!slot.Object || !object) return 0;
  return Attach(slot, object, nullptr, id);
}

XBool EwAttachRefObserver(XSlot slot, XRef ref, uint32_t id) {
  if (!slot.Object || !ref.Object) return 0;
  return Attach(slot, ref.Object, ref.OnGet, id);
}

XBool EwDetachObserver(XSlot slot, uint32_t id) { return Detach(slot, nullptr, nullptr, id); }
XBool EwDetachObjObserver(XSlot slot, XObject* object, uint32_t id) { return Detach(slot, object, nullptr, id); }
XBool EwDetachRefObserver(XSlot slot, XRef ref, uint32_t id) { return Detach(slot, ref.Object, ref.OnGet, id); }

void EwNotifyObservers(uint32_t id) { Notify(nullptr, nullptr, id); }

void EwNotifyObjObservers(XObject* object, uint32_t id) {
  if (object) Notify(object, nullptr, id);
}

void EwNotifyRefObservers(XRef ref, uint32_t id) {
  if (ref.Object) Notify(ref.Object, ref.OnGet, id);
}

void EwDisposeObservers(uint32_t markCycle) {
  for (Observer** link = &Observers; *link;) {
    Observer* o = *link;
    // Reads the mark stamps, so it must run after marking is complete and before unmarked objects
    // are freed.
    bool dead = !o->slotObject || o->slotObject->EwMarkStamp != markCycle ||
                (o->observed && o->observed->EwMarkStamp != markCycle);
    if (dead) {
      *link = o->next;
      delete o;
      --ObserverTotal;
    } else {
      link = &o->next;
    }
  }
}

}  // extern "C"
