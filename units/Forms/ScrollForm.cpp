/*
 * Scrolls a form by moving its children, with ScrollPos as the one position behind it. Lines,
 * pages, drags, bars and moves to an edge each work out a new position and give it to
 * OnSetScrollPos, which leaves the work to ScrollLogic. Changes of size or layout post
 * updateScrollPos, which applies the present position again, together with an update of the bars.
 * Pointer drags run through HandleEvent as press, drag and release, with Dragging as the state
 * between them.
 */
#include "units/Forms/ScrollForm.h"

#include <algorithm>

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"
#include "units/Forms/ScrollLogic.h"
#include "units/Forms/Accessories.h"

EW_DEFINE_CLASS(Forms::ScrollForm, Forms::Form)

namespace Forms {

bool ScrollForm::IsExcluded(Core::View* view) { return Forms::ScrollLogic::IsExcluded(*this, view); }

// In the form's own coordinates, so the origin is 0,0 wherever Bounds lies in the owner.
XRect ScrollForm::GetPageArea() { return Core::MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)); }

XRect ScrollForm::GetContentArea() { return Forms::ScrollLogic::ContentArea(*this); }

XPoint ScrollForm::OnGetMaxScrollPos() { return Forms::ScrollLogic::MaxScrollPos(*this); }

void ScrollForm::OnSetMaxScrollPos(XPoint) { EwPanicAnsi("The property 'MaxScrollPos' is READ ONLY."); }

void ScrollForm::OnSetScrollPos(XPoint value) { Forms::ScrollLogic::SetScrollPos(*this, value); }

void ScrollForm::updateScrollPos(XObject*) { OnSetScrollPos(ScrollPos); }

// With the default of 10 pixels per line, ScrollLines(0, 3) at Y 20 asks for Y 50.
void ScrollForm::ScrollLines(int32_t dx, int32_t dy) {
  OnSetScrollPos(XPoint{ScrollPos.X + dx * PixelPerLine.X, ScrollPos.Y + dy * PixelPerLine.Y});
}

void ScrollForm::ScrollPages(int32_t dx, int32_t dy) {
  XPoint page = Core::RectSize(GetPageArea());
  OnSetScrollPos(XPoint{ScrollPos.X + dx * page.X, ScrollPos.Y + dy * page.Y});
}

void ScrollForm::EnsureVisible(Core::View* view) { Forms::ScrollLogic::EnsureVisible(*this, view); }

void ScrollForm::DoScrollContent(int32_t dx, int32_t dy) { Forms::ScrollLogic::MoveContents(*this, dx, dy); }

void ScrollForm::OnSetAutoScroll(bool value) {
  if (value == AutoScroll) return;
  AutoScroll = value;
  // Catches up with the focus that was set while AutoScroll was off.
  if (value) EnsureVisible(Focus);
}

void ScrollForm::OnSetFocus(Core::View* view) {
  Form::OnSetFocus(view);
  if (AutoScroll && AsCtrl(view)) EnsureVisible(view);
}

Ctrl* ScrollForm::SelectUpper() {
  Ctrl* found = Form::SelectUpper();
  // With no control further up, the form scrolls to its top edge, so contents above the topmost
  // control can still be reached by key. The other three directions do the same for their edges,
  // and each leaves the other axis alone.
  if (!found && AutoScroll) OnSetScrollPos(XPoint{ScrollPos.X, 0});
  return found;
}

Ctrl* ScrollForm::SelectLeft() {
  Ctrl* found = Form::SelectLeft();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{0, ScrollPos.Y});
  return found;
}

Ctrl* ScrollForm::SelectLower() {
  Ctrl* found = Form::SelectLower();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{ScrollPos.X, OnGetMaxScrollPos().Y});
  return found;
}

Ctrl* ScrollForm::SelectRight() {
  Ctrl* found = Form::SelectRight();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{OnGetMaxScrollPos().X, ScrollPos.Y});
  return found;
}

void ScrollForm::PostRealign() {
  EwPostSignal(Ew::MakeSlot<&ScrollForm::updateScrollPos>(this));
  PostUpdateScrollBars();
}

void ScrollForm::OnSetBounds(XRect value) {
  Form::OnSetBounds(value);
  PostRealign();
}

void ScrollForm::Rearrange(Core::View* view) {
  Form::Rearrange(view);
  // Scrolling moves the children itself; without the ScrollInProgress test those moves would post
  // another realignment.
  if (!IsExcluded(view) && !ScrollInProgress) PostRealign();
}

void ScrollForm::updateScrollBars(XObject* sender) {
  // These two bars show the scroll position, whereas the base class's ScrollBar shows the index of
  // the focused control.
  Forms::ScrollLogic::UpdateBars(*this);
  Form::updateScrollBars(sender);
}

void ScrollForm::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  Form::UpdateCtrlState(oldState, newState);
  Forms::ScrollLogic::UpdateBarStates(*this, oldState, newState);
}

void ScrollForm::ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value, XSlot slot) {
  if (value == field.get()) return;
  if (Forms::ScrollBar* old = field) {
    // Disconnected first, so the replaced bar can no longer scroll this form.
    old->OnScroll = XSlot();
    old->UpdateCtrlState(CtrlState, 1);
  }
  field = value;
  if (!value) return;
  PostUpdateScrollBars();
  value->OnScroll = slot;
}

void ScrollForm::OnSetHorzScrollBar(Forms::ScrollBar* value) {
  ReplaceBar(HorzScrollBar, value, Ew::MakeSlot<&ScrollForm::onHorzScroll>(this));
}

void ScrollForm::OnSetVertScrollBar(Forms::ScrollBar* value) {
  ReplaceBar(VertScrollBar, value, Ew::MakeSlot<&ScrollForm::onVertScroll>(this));
}

void ScrollForm::onHorzScroll(XObject*) {
  // The bar sets X alone; Y is carried over from the present position.
  if (HorzScrollBar) OnSetScrollPos(XPoint{HorzScrollBar->Pos, ScrollPos.Y});
}

void ScrollForm::onVertScroll(XObject*) {
  if (VertScrollBar) OnSetScrollPos(XPoint{ScrollPos.X, VertScrollBar->Pos});
}

Core::View* ScrollForm::CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) {
  if (Core::View* hit = Form::CursorHitTest(finger, position, repeats, dedicated)) return hit;
  // Empty parts of the page catch presses, so drags can start there.
  if (Enabled && finger == 0 && repeats == 0 && Core::Contains(GetPageArea(), position)) return this;
  return nullptr;
}

XObject* ScrollForm::HandleEvent(Core::Event* event) {
  if (auto* cursor = dynamic_cast<Core::CursorEvent*>(event)) {
    // A release is consumed even if the form was disabled meanwhile, so Dragging cannot stay set
    // after the finger lifts.
    if (!cursor->IsDown) {
      Dragging = false;
      return this;
    }
    // Only the initial press starts a drag; events for a finger that is still held down or for
    // repeated taps are declined.
    if (cursor->Repeats == 0 && cursor->HeldFor == 0 && cursor->Finger == 0 && Enabled &&
        Core::Contains(GetPageArea(), cursor->Position)) {
      Dragging = true;
      return this;
    }
    return nullptr;
  }
  if (auto* drag = dynamic_cast<Core::DragEvent*>(event)) {
    if (!Dragging) return nullptr;
    // Subtracting makes the contents follow the finger: at Y 40, a drag of 15 pixels down gives Y
    // 25.
    OnSetScrollPos(Core::PointSub(ScrollPos, drag->Delta));
    return this;
  }
  return nullptr;
}

}  // namespace Forms
