/*
 * Supplies the neutral behaviour of a visual element: it draws nothing, covers an empty area and
 * consumes no events. Setters ignore an unchanged value; a real change is reported to the parent
 * group as a dirty area, which travels up the tree from there. Without a parent group only the
 * field changes.
 */
#include "units/Core/View.h"

#include "units/Core/Geometry.h"
#include "units/Core/Group.h"

EW_DEFINE_CLASS(Core::View, XObject)

namespace Core {

bool View::IsExposed() {
  // The question climbs the tree, so one hidden group hides everything inside it, and a plain view
  // without a parent is not exposed.
  return Visible && ParentGroup && ParentGroup->IsExposed();
}

void View::Draw(Graphics::Canvas*, XRect, XPoint) {}

void View::MoveView(XPoint) {}

View* View::CursorHitTest(int32_t, XPoint, int32_t, View*) { return nullptr; }

XRect View::GetExtent() { return MakeRect(0, 0, 0, 0); }

bool View::Overwrites(XRect, XPoint) { return false; }

Root* View::GetRoot() { return ParentGroup ? ParentGroup->GetRoot() : nullptr; }

void View::UpdateFocus(bool focused) {
  if (focused == OnFocusPath) return;
  OnFocusPath = focused;
  HandleFocus(focused);
}

XObject* View::HandleEvent(Event*) { return nullptr; }

void View::HandleFocus(bool) {}

void View::HandleSelection(bool) {}

void View::OnSetVisible(bool value) {
  if (value == Visible) return;
  if (value) {
    Visible = true;
    if (ParentGroup) ParentGroup->Invalidate(GetExtent());
  } else {
    // Invalidate while still visible, so the parent takes the area.
    if (ParentGroup) ParentGroup->Invalidate(GetExtent());
    Visible = false;
  }
}

void View::OnSetMode(uint16_t value) {
  if (value == Mode) return;
  Mode = value;
  InvalidateView();
}

void View::InvalidateView() {
  if (Visible && ParentGroup) ParentGroup->Invalidate(GetExtent());
}

void View::InvalidateRect(XRect area, bool rearrange) {
  if (Visible && ParentGroup) ParentGroup->Invalidate(area);
  // This runs for a hidden view too, so the parent can still react to its new bounds.
  if (rearrange && ParentGroup) ParentGroup->Rearrange(this);
}

}  // namespace Core
