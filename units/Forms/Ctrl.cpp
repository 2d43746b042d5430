/*
 * Keeps a control's state number in step with its enabled, focus and active flags, and passes
 * unconsumed events and pending changes to an attached handler. Changes to those flags post a
 * signal instead of redrawing at once; ForceCtrlStateUpdate then stores the new CtrlState and
 * hands the old and new numbers to UpdateCtrlState. Links to handlers and labels run both ways,
 * and the setters here keep the two ends in agreement.
 */
#include "units/Forms/Ctrl.h"

#include "runtime/ewdebug.h"
#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"
#include "units/Forms/Accessories.h"
#include "units/Forms/Form.h"

EW_DEFINE_CLASS(Forms::Ctrl, Core::Group)

namespace Forms {

Ctrl::Ctrl(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Bounds = Core::MakeRect(0, 0, 200, 150);
}

// The tests run in order of precedence: a disabled control gets 0 even on the focus path, and
// Active counts only on that path. A control that is its owner's Focus while the owner is off the
// path gets 2.
void Ctrl::ForceCtrlStateUpdate(XObject*) {
  uint16_t state = 1;
  if (!Enabled)
    state = 0;
  else if (OnFocusPath)
    state = Active ? 4 : 3;
  else if (ParentGroup && ParentGroup->Focus.get() == this)
    state = 2;
  uint16_t old = CtrlState;
  CtrlState = state;
  UpdateCtrlState(old, state);
}

void Ctrl::PostCtrlStateUpdate() { EwPostSignal(Ew::MakeSlot<&Ctrl::ForceCtrlStateUpdate>(this)); }

void Ctrl::OnSetEnabled(bool value) {
  if (value == Enabled) return;
  Enabled = value;
  // A disabled control must not keep its owner's focus. When FindFocusable has no substitute, null
  // is passed on.
  if (!value && ParentGroup && ParentGroup->Focus.get() == this) ParentGroup->OnSetFocus(ParentGroup->FindFocusable(this));
  PostCtrlStateUpdate();
}

void Ctrl::Activate(bool value) {
  if (value == Active) return;
  if (value) {
    if (!OnFocusPath) return;
    Active = true;
  } else {
    Active = false;
    // Deactivation commits a pending change, and Active is already false when the handler runs.
    Apply();
  }
  PostCtrlStateUpdate();
}

bool Ctrl::Apply() {
  bool pending = PendingChange;
  // Cleared before the handler is called, so a nested or later Apply does not deliver the same
  // change twice. Without a handler the change is dropped and the result is true.
  PendingChange = false;
  if (pending && Handler) return Handler->Apply();
  return true;
}

void Ctrl::HandleFocus(bool focused) {
  Core::Group::HandleFocus(focused);
  if (!focused) Activate(false);
  PostCtrlStateUpdate();
}

void Ctrl::UpdateFocus(bool focused) {
  bool was = OnFocusPath;
  Core::Group::UpdateFocus(focused);
  // Covers controls that leave the focus path without having been active. If HandleFocus has
  // already applied the change, PendingChange is false and this call does nothing.
  if (was && !OnFocusPath && Handler) Apply();
}

void Ctrl::HandleSelection(bool selected) {
  Core::Group::HandleSelection(selected);
  PostCtrlStateUpdate();
}

XObject* Ctrl::DispatchEvent(Core::Event* event) {
  XObject* result = Core::Group::DispatchEvent(event);
  if (!result && Handler) result = Handler->HandleEvent(event);
  return result;
}

void Ctrl::OnSetHandler(Forms::Handler* value) {
  if (value == Handler.get()) return;
  if (value && value->Control) EwPanicAnsi("The handler is already attached to a control");
  if (Handler) Handler->Control = nullptr;
  Handler = value;
  if (value) value->Control = this;
}

void Ctrl::OnSetLabel(Forms::Label* value) {
  if (value == Label.get()) return;
  if (Label) Label->Control = nullptr;
  // A label moves over from its former control, whose own Label is cleared by this call; a handler
  // that is still attached panics instead.
  if (value && value->Control) value->Control->OnSetLabel(nullptr);
  Label = value;
  if (value) value->Control = this;
}

namespace {
// The control, or the owner of it, that lies directly in a form.
Ctrl* ClimbToForm(Ctrl* ctrl, Form** form) {
  Core::View* view = ctrl;
  while (view && view->ParentGroup) {
    if (Form* owner = dynamic_cast<Form*>(view->ParentGroup.get())) {
      *form = owner;
      // The nearest enclosing form ends the climb. If the view directly inside it is a plain
      // group, the result is null although form is set, so callers test the control first.
      return AsCtrl(view);
    }
    view = view->ParentGroup;
  }
  return nullptr;
}
}  // namespace

bool Ctrl::HasVertSibling() {
  Form* form = nullptr;
  Ctrl* ctrl = ClimbToForm(this, &form);
  return ctrl && (form->GetUpperCtrl(ctrl) || form->GetLowerCtrl(ctrl));
}

bool Ctrl::HasHorzSibling() {
  Form* form = nullptr;
  Ctrl* ctrl = ClimbToForm(this, &form);
  return ctrl && (form->GetLeftCtrl(ctrl) || form->GetRightCtrl(ctrl));
}

XRect Ctrl::GetMinMaxSize() {
  XPoint size = Core::RectSize(Bounds);
  return XRect{size, size};
}

}  // namespace Forms
