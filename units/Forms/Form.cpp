/*
 * Treats the child list as an ordered set of controls: finds them by order, index or point, moves
 * the focus among them and passes data and hot keys to them. Sequential lookup passes over
 * disabled controls, while indexes and counts include them, so disabling a control shifts no
 * index. Changes of focus or child order post updateScrollBars, which shows the count and the
 * focused index in the bar. In return the bar signals onScrollBar, which turns its position back
 * into a focused control.
 */
#include "units/Forms/Form.h"

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Forms/Accessories.h"

EW_DEFINE_CLASS(Forms::Form, Forms::Ctrl)

namespace Forms {

namespace {
const char kNotOwnCtrl[] = "The control does not belong to the form.";
}

Ctrl* AsCtrl(Core::View* view) { return dynamic_cast<Ctrl*>(view); }

Ctrl* AsEnabledCtrl(Core::View* view) {
  Ctrl* ctrl = AsCtrl(view);
  return ctrl && ctrl->Enabled ? ctrl : nullptr;
}

// The sequential lookups walk sibling links, so a control of another group would lead them through
// a foreign list; this stops with a panic instead.
void Form::RequireOwnCtrl(Ctrl* ctrl) {
  if (ctrl->ParentGroup.get() != this) EwPanicAnsi(kNotOwnCtrl);
}

Ctrl* Form::GetFirstCtrl() {
  for (Core::View* v = FirstView; v; v = v->NextView)
    if (Ctrl* c = AsEnabledCtrl(v)) return c;
  return nullptr;
}

Ctrl* Form::GetLastCtrl() {
  for (Core::View* v = LastView; v; v = v->PrevView)
    if (Ctrl* c = AsEnabledCtrl(v)) return c;
  return nullptr;
}

Ctrl* Form::GetNextCtrl(Ctrl* ctrl) {
  if (!ctrl) return nullptr;
  RequireOwnCtrl(ctrl);
  for (Core::View* v = ctrl->NextView; v; v = v->NextView)
    if (Ctrl* c = AsEnabledCtrl(v)) return c;
  return nullptr;
}

Ctrl* Form::GetPrevCtrl(Ctrl* ctrl) {
  if (!ctrl) return nullptr;
  RequireOwnCtrl(ctrl);
  for (Core::View* v = ctrl->PrevView; v; v = v->PrevView)
    if (Ctrl* c = AsEnabledCtrl(v)) return c;
  return nullptr;
}

Ctrl* Form::GetCtrlAt(int32_t index) {
  if (index < 0) return nullptr;
  // The index counts controls and ignores other views: with a control, an image and a control as
  // children, index 1 gives the third child.
  for (Core::View* v = FirstView; v; v = v->NextView)
    if (Ctrl* c = AsCtrl(v))
      if (index-- == 0) return c;
  return nullptr;
}

int32_t Form::GetCount() {
  int32_t count = 0;
  for (Core::View* v = FirstView; v; v = v->NextView)
    if (AsCtrl(v)) ++count;
  return count;
}

int32_t Form::GetIndexOf(Ctrl* ctrl) {
  if (!ctrl) return -1;
  RequireOwnCtrl(ctrl);
  int32_t index = 0;
  // RequireOwnCtrl has made sure that the control is in this list, so the loop stops at it and not
  // at the end.
  for (Core::View* v = FirstView; v && v != ctrl; v = v->NextView)
    if (AsCtrl(v)) ++index;
  return index;
}

Ctrl* Form::GetCtrlAtPos(XPoint point) {
  // Walks from the last child back, so where controls overlap the later one wins. Disabled
  // controls are found too, hidden ones are not.
  for (Core::View* v = LastView; v; v = v->PrevView) {
    Ctrl* c = AsCtrl(v);
    if (c && c->Visible && Core::Contains(c->Bounds, point)) return c;
  }
  return nullptr;
}

XRect Form::GetCtrlsArea() {
  XRect area = Core::MakeRect(0, 0, 0, 0);
  for (Core::View* v = FirstView; v; v = v->NextView) {
    Ctrl* c = AsCtrl(v);
    if (c && c->Visible) area = Core::Union(area, c->Bounds);
  }
  return area;
}

// A null result leaves the focus where it is, so a move past the last control does nothing.
Ctrl* Form::FocusFound(Ctrl* ctrl) {
  if (ctrl) OnSetFocus(ctrl);
  return ctrl;
}

Ctrl* Form::SelectFirst() { return FocusFound(GetFirstCtrl()); }
Ctrl* Form::SelectLast() { return FocusFound(GetLastCtrl()); }

// Without a focused control, SelectNext, SelectRight and SelectLower enter at the first enabled
// control, and their opposites at the last.
Ctrl* Form::SelectNext() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetNextCtrl(focus) : GetFirstCtrl());
}

Ctrl* Form::SelectPrev() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetPrevCtrl(focus) : GetLastCtrl());
}

Ctrl* Form::SelectRight() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetRightCtrl(focus) : GetFirstCtrl());
}

Ctrl* Form::SelectLeft() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetLeftCtrl(focus) : GetLastCtrl());
}

Ctrl* Form::SelectUpper() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetUpperCtrl(focus) : GetLastCtrl());
}

Ctrl* Form::SelectLower() {
  Ctrl* focus = AsCtrl(Focus);
  return FocusFound(focus ? GetLowerCtrl(focus) : GetFirstCtrl());
}

Core::View* Form::FindFocusable(Core::View* view) {
  Ctrl* ctrl = AsCtrl(view);
  // Tested here because GetNextCtrl would panic on a control of another group, while this lookup
  // has to answer null.
  if (!ctrl || ctrl->ParentGroup.get() != this) return nullptr;
  // In a form with enabled controls A, B and C, losing B gives C, and losing C gives B.
  if (Ctrl* next = GetNextCtrl(ctrl)) return next;
  return GetPrevCtrl(ctrl);
}

void Form::OnSetFocus(Core::View* view) {
  // Keeps the rule that a form's focus is an enabled control or null; a disabled control or
  // another kind of view clears the focus.
  if (!AsEnabledCtrl(view)) view = nullptr;
  Core::Group::OnSetFocus(view);
  PostUpdateScrollBars();
}

// Posted and not called directly, so the bar is recomputed after the current change to the list or
// focus is complete.
void Form::PostUpdateScrollBars() { EwPostSignal(Ew::MakeSlot<&Form::updateScrollBars>(this)); }

void Form::Add(Core::View* view, int32_t order) {
  Core::Group::Add(view, order);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

void Form::AddBehind(Core::View* view, Core::View* sibling) {
  Core::Group::AddBehind(view, sibling);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

void Form::Remove(Core::View* view) {
  Core::Group::Remove(view);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

void Form::Restack(Core::View* view, int32_t order) {
  Core::Group::Restack(view, order);
  if (order != 0 && AsCtrl(view)) PostUpdateScrollBars();
}

void Form::RestackTop(Core::View* view) {
  Core::Group::RestackTop(view);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

void Form::RestackBack(Core::View* view) {
  Core::Group::RestackBack(view);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

void Form::RestackBehind(Core::View* view, Core::View* sibling) {
  Core::Group::RestackBehind(view, sibling);
  if (AsCtrl(view)) PostUpdateScrollBars();
}

XObject* Form::DispatchEvent(Core::Event* event) {
  // Hot keys come last: the children and then the handler have the first chance to consume the
  // key.
  if (XObject* result = Ctrl::DispatchEvent(event)) return result;
  auto* key = dynamic_cast<Core::KeyEvent*>(event);
  // HotKey is 0 for a control without one, so a key code of 0 would match all of those.
  if (!key || !key->IsDown || key->KeyCode == 0) return nullptr;
  // Search after the focused control first, so the focused one comes last.
  Core::View* focus = AsCtrl(Focus);
  Core::View* start = focus ? focus->NextView.get() : FirstView.get();
  Ctrl* match = nullptr;
  for (Core::View* v = start; v && !match; v = v->NextView) {
    Ctrl* c = AsEnabledCtrl(v);
    if (c && c->HotKey == key->KeyCode) match = c;
  }
  // The second pass runs from the first child up to and including the focused one. With A, B, C
  // and the focus on B, the order is C, A, B.
  if (focus)
    for (Core::View* v = FirstView; v && !match; v = v->NextView) {
      Ctrl* c = AsEnabledCtrl(v);
      if (c && c->HotKey == key->KeyCode) match = c;
      if (v == focus) break;
    }
  if (!match) return nullptr;
  match->Activate(true);
  return this;
}

XObject* Form::GetData(XObject* data) {
  Ctrl* focus = AsCtrl(Focus);
  return focus ? focus->GetData(data) : nullptr;
}

XObject* Form::SetData(XObject* data) {
  Ctrl* focus = AsCtrl(Focus);
  return focus ? focus->SetData(data) : nullptr;
}

// Works from the last control back, so each one's data is read before it is overwritten. With 1,
// 2, 3 in the controls and 9 passed in, they end up with 9, 1, 2 and 3 is returned. Disabled
// controls are passed over; without an enabled one the result is null and the data goes nowhere.
XObject* Form::ShiftNext(XObject* data) {
  Ctrl* last = GetLastCtrl();
  if (!last) return nullptr;
  XObject* result = last->GetData(nullptr);
  for (Ctrl* c = last; c;) {
    Ctrl* prev = GetPrevCtrl(c);
    c->SetData(prev ? prev->GetData(nullptr) : data);
    c = prev;
  }
  return result;
}

// The mirror of ShiftNext, working from the first control on: 1, 2, 3 with 9 passed in become 2,
// 3, 9, and 1 is returned.
XObject* Form::ShiftPrev(XObject* data) {
  Ctrl* first = GetFirstCtrl();
  if (!first) return nullptr;
  XObject* result = first->GetData(nullptr);
  for (Ctrl* c = first; c;) {
    Ctrl* next = GetNextCtrl(c);
    c->SetData(next ? next->GetData(nullptr) : data);
    c = next;
  }
  return result;
}

void Form::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  if (ScrollBar) ScrollBar->UpdateCtrlState(oldState, newState);
}

void Form::updateScrollBars(XObject*) {
  Forms::ScrollBar* bar = ScrollBar;
  if (!bar) return;
  int32_t content = GetCount();
  int32_t pos = Focus ? GetIndexOf(AsCtrl(Focus)) : -1;
  bar->OnSetContent(content);
  bar->OnSetPos(pos);
  // Five controls with the third focused give content 5, position 2 and page 1. Without focus the
  // page equals the content, so there is nothing left to scroll.
  bar->OnSetPage(pos == -1 ? content : 1);
}

void Form::OnSetScrollBar(Forms::ScrollBar* value) {
  if (value == ScrollBar.get()) return;
  if (Forms::ScrollBar* old = ScrollBar) {
    old->OnScroll = XSlot();
    // The old bar no longer follows this form's state, so it goes back to 1, plain enabled.
    old->UpdateCtrlState(CtrlState, 1);
  }
  ScrollBar = value;
  if (!value) return;
  PostUpdateScrollBars();
  value->OnScroll = Ew::MakeSlot<&Form::onScrollBar>(this);
}

void Form::onScrollBar(XObject*) {
  // A position that names no control, or a disabled one, clears the focus through OnSetFocus.
  if (ScrollBar) OnSetFocus(GetCtrlAt(ScrollBar->Pos));
}

Core::View* Form::CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) {
  // A disabled form takes its whole subtree out of pointer input, including children that are
  // enabled themselves.
  if (!Enabled) return nullptr;
  return Core::Group::CursorHitTest(finger, position, repeats, dedicated);
}

// Calls must come in pairs: a second begin would save the forced visibility over the real one, and
// an end without a begin hides the form, as SavedVisible starts false.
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
  // A receiver that needs the data after the signal has to keep its own reference.
  ModalData = nullptr;
}

// An arrow key returns true even if no control lies that way, so it counts as handled. The
// selection methods are virtual, which lets a ScrollForm scroll to its edge in that case.
bool SelectByArrow(Form& form, uint16_t code) {
  switch (code) {
    case Core::Up:
      form.SelectUpper();
      return true;
    case Core::Down:
      form.SelectLower();
      return true;
    case Core::Left:
      form.SelectLeft();
      return true;
    case Core::Right:
      form.SelectRight();
      return true;
    default:
      return false;
  }
}

}  // namespace Forms
