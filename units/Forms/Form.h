// Forms: controls that hold controls; the root keeps modal forms on a stack.
#pragma once

#include "runtime/ewslot.h"
#include "units/Forms/Ctrl.h"

namespace Forms {

class ScrollBar;

class Form : public Ctrl {
  EW_CLASS()
 public:
  Form(XObject* link, XHandle argument) : Ctrl(link, argument) {}

  // Begin: move to the top of the owner and show; end: restore the visibility.
  void HandleModality(bool begin);
  // Signals OnEndModal while ModalData holds the given data.
  void DoEndModal(XObject* data);

  bool SavedVisible = false;
  Ew::Ref<Form> NextModal;
  Ew::Ref<XObject> ModalData;
  XSlot OnEndModal;
  Ew::Ref<Forms::ScrollBar> ScrollBar;
};

}  // namespace Forms
