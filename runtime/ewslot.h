// Slots, posted and idle signals, and observers.
#pragma once

#include "runtime/ewobject.h"

extern "C" {
XSlot EwNewSlot(XObject* object, XSlotProc proc);
XBool EwCompSlot(XSlot a, XSlot b);
void EwSignal(XSlot slot, XObject* sender);
void EwPostSignal(XSlot slot);
void EwIdleSignal(XSlot slot);
XBool EwProcessSignals(void);
XBool EwAnyPendingSignals(void);
void EwDiscardSignals(void);
void EwMarkSignals(void);
void EwMarkSlot(XSlot slot);
void EwMarkSlots(const XSlot* slots, int count);

XBool EwAttachObserver(XSlot slot, uint32_t id);
XBool EwAttachObjObserver(XSlot slot, XObject* object, uint32_t id);
XBool EwAttachRefObserver(XSlot slot, XRef ref, uint32_t id);
XBool EwDetachObserver(XSlot slot, uint32_t id);
XBool EwDetachObjObserver(XSlot slot, XObject* object, uint32_t id);
XBool EwDetachRefObserver(XSlot slot, XRef ref, uint32_t id);
void EwNotifyObservers(uint32_t id);
void EwNotifyObjObservers(XObject* object, uint32_t id);
void EwNotifyRefObservers(XRef ref, uint32_t id);
void EwDisposeObservers(uint32_t markCycle);
}

namespace Ew {

// The slot procedure that calls Method on an object of class C.
template <auto Method>
struct SlotThunk;
// The class is deduced from the method pointer, so callers name just the method.
template <class C, void (C::*Method)(XObject*)>
struct SlotThunk<Method> {
  // The cast is unchecked: the object must really be a C. Sender is null when the call comes from
  // a signal queue.
  static void Call(XObject* self, XObject* sender) { (static_cast<C*>(self)->*Method)(sender); }
};

// Ew::MakeSlot<&Core::Group::OnUpdate>(group)
template <auto Method, class C>
XSlot MakeSlot(C* object) {
  // The same method yields the same procedure address each time, so slots made separately for one
  // object compare equal. Repeated posts, observer duplicates and detaching all depend on this.
  return XSlot(object, &SlotThunk<Method>::Call);
}

// While a signal is being delivered, its entry is still counted here.
size_t PendingPostedSignals();
size_t PendingIdleSignals();
size_t ObserverCount();

}  // namespace Ew
