#include "units/Forms/Form.h"

#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(Forms::Ctrl, Core::Group)
EW_DEFINE_CLASS(Forms::Form, Forms::Ctrl)

namespace Forms {

Ctrl::Ctrl(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Bounds = Core::MakeRect(0, 0, 200, 150);
}

void Form::HandleModality(bool begin) {
  if (begin) {
    if (ParentGroup) ParentGroup->RestackTop(this);
    SavedVisible = Visible;
    OnSetVisible(true);
  } else {
    OnSetVisible(SavedVisible);
  }
}

void Form::DoEndModal(XObject* data) {
  ModalData = data;
  EwSignal(OnEndModal, this);
  ModalData = nullptr;
}

}  // namespace Forms
