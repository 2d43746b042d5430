/*
 * Scrolls a form whose contents may be larger than its bounds, in pixels. Line, page and edge
 * scrolling end in OnSetScrollPos, which like the other geometry work hands over to
 * Forms::ScrollLogic. Changed bounds or rearranged views post a realign instead of scrolling at
 * once, and with AutoScroll set the focus pulls its control into view.
 */
#include "units/Primitives/ScrollForm.h"

#include <algorithm>

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"
#include "units/Forms/ScrollLogic.h"

EW_DEFINE_CLASS(Primitives::KeyRoutingScrollForm, Primitives::KeyRoutingForm)

namespace Primitives {

bool KeyRoutingScrollForm::IsExcluded(Core::View* view) { return Forms::ScrollLogic::IsExcluded(*this, view); }

XRect KeyRoutingScrollForm::GetPageArea() {
  // In the form's own coordinates, so where the form lies in its parent plays no part.
  return Core::MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds));
}

XRect KeyRoutingScrollForm::GetContentArea() { return Forms::ScrollLogic::ContentArea(*this); }

XPoint KeyRoutingScrollForm::OnGetMaxScrollPos() { return Forms::ScrollLogic::MaxScrollPos(*this); }

// The limit is worked out on each read and has no field to set, so a write panics.
void KeyRoutingScrollForm::OnSetMaxScrollPos(XPoint) { EwPanicAnsi("The property 'MaxScrollPos' is READ ONLY."); }

void KeyRoutingScrollForm::OnSetScrollPos(XPoint value) { Forms::ScrollLogic::SetScrollPos(*this, value); }

// Sends the unchanged position through the setter again, so that it is applied to the sizes as
// they are now.
void KeyRoutingScrollForm::updateScrollPos(XObject*) { OnSetScrollPos(ScrollPos); }

void KeyRoutingScrollForm::ScrollLines(int32_t dx, int32_t dy) {
  // With 20 pixels per line, dy = 2 at position 30 asks for 70; negative counts scroll back.
  OnSetScrollPos(XPoint{ScrollPos.X + dx * PixelPerLine.X, ScrollPos.Y + dy * PixelPerLine.Y});
}

void KeyRoutingScrollForm::ScrollPages(int32_t dx, int32_t dy) {
  XPoint page = Core::RectSize(GetPageArea());
  OnSetScrollPos(XPoint{ScrollPos.X + dx * page.X, ScrollPos.Y + dy * page.Y});
}

void KeyRoutingScrollForm::EnsureVisible(Core::View* view) { Forms::ScrollLogic::EnsureVisible(*this, view); }

void KeyRoutingScrollForm::DoScrollContent(int32_t dx, int32_t dy) { Forms::ScrollLogic::MoveContents(*this, dx, dy); }

void KeyRoutingScrollForm::OnSetAutoScroll(bool value) {
  if (value == AutoScroll) return;
  AutoScroll = value;
  // Catches up with a focus that was set while automatic scrolling was off.
  if (value) EnsureVisible(Focus);
}

void KeyRoutingScrollForm::OnSetFocus(Core::View* view) {
  KeyRoutingForm::OnSetFocus(view);
  // The focus is set first; a view that is not a control takes it without scrolling.
  if (AutoScroll && Forms::AsCtrl(view)) EnsureVisible(view);
}

Forms::Ctrl* KeyRoutingScrollForm::SelectUpper() {
  Forms::Ctrl* found = KeyRoutingForm::SelectUpper();
  // With no control further up, the form still scrolls to its top edge, so content above the first
  // control can be reached. The null result still tells the caller that no control was found.
  if (!found && AutoScroll) OnSetScrollPos(XPoint{ScrollPos.X, 0});
  return found;
}

Forms::Ctrl* KeyRoutingScrollForm::SelectLeft() {
  Forms::Ctrl* found = KeyRoutingForm::SelectLeft();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{0, ScrollPos.Y});
  return found;
}

Forms::Ctrl* KeyRoutingScrollForm::SelectLower() {
  Forms::Ctrl* found = KeyRoutingForm::SelectLower();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{ScrollPos.X, OnGetMaxScrollPos().Y});
  return found;
}

Forms::Ctrl* KeyRoutingScrollForm::SelectRight() {
  Forms::Ctrl* found = KeyRoutingForm::SelectRight();
  if (!found && AutoScroll) OnSetScrollPos(XPoint{OnGetMaxScrollPos().X, ScrollPos.Y});
  return found;
}

void KeyRoutingScrollForm::PostRealign() {
  // Posted, so several changes within a cycle are settled together after the last one.
  EwPostSignal(Ew::MakeSlot<&KeyRoutingScrollForm::updateScrollPos>(this));
  PostUpdateScrollBars();
}

void KeyRoutingScrollForm::OnSetBounds(XRect value) {
  KeyRoutingForm::OnSetBounds(value);
  PostRealign();
}

void KeyRoutingScrollForm::Rearrange(Core::View* view) {
  KeyRoutingForm::Rearrange(view);
  // Views moved by a scroll must not ask for a realign themselves, or each scroll would post
  // another.
  if (!IsExcluded(view) && !ScrollInProgress) PostRealign();
}

void KeyRoutingScrollForm::updateScrollBars(XObject* sender) {
  Forms::ScrollLogic::UpdateBars(*this);
  KeyRoutingForm::updateScrollBars(sender);
}

void KeyRoutingScrollForm::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  KeyRoutingForm::UpdateCtrlState(oldState, newState);
  Forms::ScrollLogic::UpdateBarStates(*this, oldState, newState);
}

// Bars are linked for display only: the form does not listen to their OnScroll.
void KeyRoutingScrollForm::ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value) {
  if (value == field.get()) return;
  // Done before the field is overwritten, while the form still holds the old bar. A null value
  // only unlinks it and posts no update.
  if (Forms::ScrollBar* old = field) old->UpdateCtrlState(CtrlState, 1);
  field = value;
  if (value) PostUpdateScrollBars();
}

void KeyRoutingScrollForm::OnSetHorzScrollBar(Forms::ScrollBar* value) { ReplaceBar(HorzScrollBar, value); }

void KeyRoutingScrollForm::OnSetVertScrollBar(Forms::ScrollBar* value) { ReplaceBar(VertScrollBar, value); }

}  // namespace Primitives
