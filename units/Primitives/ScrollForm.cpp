#include "units/Primitives/ScrollForm.h"

#include <algorithm>

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(Primitives::KeyRoutingScrollForm, Primitives::KeyRoutingForm)

namespace Primitives {

bool KeyRoutingScrollForm::IsExcluded(Core::View* view) {
  return view && (view == ScrollBar.get() || view == HorzScrollBar.get() || view == VertScrollBar.get());
}

XRect KeyRoutingScrollForm::GetPageArea() {
  return Core::MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds));
}

XRect KeyRoutingScrollForm::GetContentArea() {
  XRect area = Core::MakeRect(0, 0, 0, 0);
  for (Core::View* v = FirstView; v; v = v->NextView)
    if (!IsExcluded(v)) area = Core::Union(area, v->GetExtent());
  return area;
}

XPoint KeyRoutingScrollForm::OnGetMaxScrollPos() {
  return Core::PointSub(Core::RectSize(GetContentArea()), Core::RectSize(GetPageArea()));
}

void KeyRoutingScrollForm::OnSetMaxScrollPos(XPoint) { EwPanicAnsi("The property 'MaxScrollPos' is READ ONLY."); }

void KeyRoutingScrollForm::OnSetScrollPos(XPoint value) {
  XPoint max = OnGetMaxScrollPos();
  value.X = std::max(std::min(value.X, max.X), 0);
  value.Y = std::max(std::min(value.Y, max.Y), 0);
  if (value == ScrollPos) return;
  XPoint old = ScrollPos;
  ScrollPos = value;
  XPoint page = GetPageArea().Point1;
  XPoint content = GetContentArea().Point1;
  // Contents that start after the page keep their lead and move by the change
  // alone, so that scrolling back returns them; others land at page - position.
  auto move = [](int32_t p, int32_t c, int32_t s, int32_t previous) { return c > p ? previous - s : p - c - s; };
  DoScrollContent(move(page.X, content.X, value.X, old.X), move(page.Y, content.Y, value.Y, old.Y));
  PostUpdateScrollBars();
}

void KeyRoutingScrollForm::updateScrollPos(XObject*) { OnSetScrollPos(ScrollPos); }

void KeyRoutingScrollForm::ScrollLines(int32_t dx, int32_t dy) {
  OnSetScrollPos(XPoint{ScrollPos.X + dx * PixelPerLine.X, ScrollPos.Y + dy * PixelPerLine.Y});
}

void KeyRoutingScrollForm::ScrollPages(int32_t dx, int32_t dy) {
  XPoint page = Core::RectSize(GetPageArea());
  OnSetScrollPos(XPoint{ScrollPos.X + dx * page.X, ScrollPos.Y + dy * page.Y});
}

void KeyRoutingScrollForm::EnsureVisible(Core::View* view) {
  if (!view) return;
  // The view's extent in the form's own coordinates; views outside the form are ignored.
  XRect extent = view->GetExtent();
  Core::Group* owner = view->ParentGroup;
  for (; owner && owner != this; owner = owner->ParentGroup) extent = Core::RectMove(extent, owner->Bounds.Point1);
  if (!owner) return;
  XRect page = GetPageArea();
  if (Core::SameRect(Core::Intersect(extent, page), extent)) return;
  auto move = [](int32_t nearEdge, int32_t farEdge, int32_t pageNear, int32_t pageFar) {
    int32_t overflow = farEdge > pageFar ? farEdge - pageFar : 0;
    return std::min(nearEdge - pageNear, overflow);
  };
  int32_t dx = move(extent.Point1.X, extent.Point2.X, page.Point1.X, page.Point2.X);
  int32_t dy = move(extent.Point1.Y, extent.Point2.Y, page.Point1.Y, page.Point2.Y);
  OnSetScrollPos(XPoint{ScrollPos.X + dx, ScrollPos.Y + dy});
}

void KeyRoutingScrollForm::DoScrollContent(int32_t dx, int32_t dy) {
  ScrollInProgress = true;
  for (Core::View* v = FirstView; v;) {
    Core::View* next = v->NextView;
    if (!IsExcluded(v)) v->MoveView(XPoint{dx, dy});
    v = next;
  }
  ScrollInProgress = false;
}

void KeyRoutingScrollForm::OnSetAutoScroll(bool value) {
  if (value == AutoScroll) return;
  AutoScroll = value;
  if (value) EnsureVisible(Focus);
}

void KeyRoutingScrollForm::OnSetFocus(Core::View* view) {
  KeyRoutingForm::OnSetFocus(view);
  if (AutoScroll && Forms::AsCtrl(view)) EnsureVisible(view);
}

Forms::Ctrl* KeyRoutingScrollForm::SelectUpper() {
  Forms::Ctrl* found = KeyRoutingForm::SelectUpper();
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
  EwPostSignal(Ew::MakeSlot<&KeyRoutingScrollForm::updateScrollPos>(this));
  PostUpdateScrollBars();
}

void KeyRoutingScrollForm::OnSetBounds(XRect value) {
  KeyRoutingForm::OnSetBounds(value);
  PostRealign();
}

void KeyRoutingScrollForm::Rearrange(Core::View* view) {
  KeyRoutingForm::Rearrange(view);
  if (!IsExcluded(view) && !ScrollInProgress) PostRealign();
}

void KeyRoutingScrollForm::updateScrollBars(XObject* sender) {
  XRect content = GetContentArea();
  XRect page = GetPageArea();
  if (Forms::ScrollBar* bar = HorzScrollBar) {
    bar->OnSetContent(Core::RectWidth(content));
    bar->OnSetPage(Core::RectWidth(page));
    bar->OnSetPos(ScrollPos.X);
  }
  if (Forms::ScrollBar* bar = VertScrollBar) {
    bar->OnSetContent(Core::RectHeight(content));
    bar->OnSetPage(Core::RectHeight(page));
    bar->OnSetPos(ScrollPos.Y);
  }
  KeyRoutingForm::updateScrollBars(sender);
}

void KeyRoutingScrollForm::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  KeyRoutingForm::UpdateCtrlState(oldState, newState);
  if (VertScrollBar) VertScrollBar->UpdateCtrlState(oldState, newState);
  if (HorzScrollBar) HorzScrollBar->UpdateCtrlState(oldState, newState);
}

// Bars are linked for display only: the form does not listen to their OnScroll.
void KeyRoutingScrollForm::ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value) {
  if (value == field.get()) return;
  if (Forms::ScrollBar* old = field) old->UpdateCtrlState(CtrlState, 1);
  field = value;
  if (value) PostUpdateScrollBars();
}

void KeyRoutingScrollForm::OnSetHorzScrollBar(Forms::ScrollBar* value) { ReplaceBar(HorzScrollBar, value); }

void KeyRoutingScrollForm::OnSetVertScrollBar(Forms::ScrollBar* value) { ReplaceBar(VertScrollBar, value); }

}  // namespace Primitives
