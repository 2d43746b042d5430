#include "units/Forms/ScrollForm.h"

#include <algorithm>

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"
#include "units/Forms/Accessories.h"

EW_DEFINE_CLASS(Forms::ScrollForm, Forms::Form)

namespace Forms {

bool ScrollForm::IsExcluded(Core::View* view) {
  return view && (view == ScrollBar.get() || view == HorzScrollBar.get() || view == VertScrollBar.get());
}

XRect ScrollForm::GetPageArea() { return Core::MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)); }

XRect ScrollForm::GetContentArea() {
  XRect area = Core::MakeRect(0, 0, 0, 0);
  for (Core::View* v = FirstView; v; v = v->NextView)
    if (!IsExcluded(v)) area = Core::Union(area, v->GetExtent());
  return area;
}

XPoint ScrollForm::OnGetMaxScrollPos() { return Core::PointSub(Core::RectSize(GetContentArea()), Core::RectSize(GetPageArea())); }

void ScrollForm::OnSetMaxScrollPos(XPoint) { EwPanicAnsi("The property 'MaxScrollPos' is READ ONLY."); }

void ScrollForm::OnSetScrollPos(XPoint value) {
  XPoint max = OnGetMaxScrollPos();
  value.X = std::max(std::min(value.X, max.X), 0);
  value.Y = std::max(std::min(value.Y, max.Y), 0);
  if (value == ScrollPos) return;
  XPoint old = ScrollPos;
  ScrollPos = value;
  XPoint page = GetPageArea().Point1;
  XPoint content = GetContentArea().Point1;
  // Contents that start at or before the page land at page - position; contents
  // that start after it keep their lead and move by the change alone, so that
  // scrolling back returns them.
  auto move = [](int32_t p, int32_t c, int32_t s, int32_t previous) { return c > p ? previous - s : p - c - s; };
  DoScrollContent(move(page.X, content.X, value.X, old.X), move(page.Y, content.Y, value.Y, old.Y));
  PostUpdateScrollBars();
}

void ScrollForm::updateScrollPos(XObject*) { OnSetScrollPos(ScrollPos); }

void ScrollForm::ScrollLines(int32_t dx, int32_t dy) {
  OnSetScrollPos(XPoint{ScrollPos.X + dx * PixelPerLine.X, ScrollPos.Y + dy * PixelPerLine.Y});
}

void ScrollForm::ScrollPages(int32_t dx, int32_t dy) {
  XPoint page = Core::RectSize(GetPageArea());
  OnSetScrollPos(XPoint{ScrollPos.X + dx * page.X, ScrollPos.Y + dy * page.Y});
}

void ScrollForm::EnsureVisible(Core::View* view) {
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

void ScrollForm::DoScrollContent(int32_t dx, int32_t dy) {
  ScrollInProgress = true;
  for (Core::View* v = FirstView; v;) {
    Core::View* next = v->NextView;
    if (!IsExcluded(v)) v->MoveView(XPoint{dx, dy});
    v = next;
  }
  ScrollInProgress = false;
}

void ScrollForm::OnSetAutoScroll(bool value) {
  if (value == AutoScroll) return;
  AutoScroll = value;
  if (value) EnsureVisible(Focus);
}

void ScrollForm::OnSetFocus(Core::View* view) {
  Form::OnSetFocus(view);
  if (AutoScroll && AsCtrl(view)) EnsureVisible(view);
}

Ctrl* ScrollForm::SelectUpper() {
  Ctrl* found = Form::SelectUpper();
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
  if (!IsExcluded(view) && !ScrollInProgress) PostRealign();
}

void ScrollForm::updateScrollBars(XObject* sender) {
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
  Form::updateScrollBars(sender);
}

void ScrollForm::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  Form::UpdateCtrlState(oldState, newState);
  if (VertScrollBar) VertScrollBar->UpdateCtrlState(oldState, newState);
  if (HorzScrollBar) HorzScrollBar->UpdateCtrlState(oldState, newState);
}

void ScrollForm::ReplaceBar(Ew::Ref<Forms::ScrollBar>& field, Forms::ScrollBar* value, XSlot slot) {
  if (value == field.get()) return;
  if (Forms::ScrollBar* old = field) {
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
    if (!cursor->IsDown) {
      Dragging = false;
      return this;
    }
    if (cursor->Repeats == 0 && cursor->HeldFor == 0 && cursor->Finger == 0 && Enabled &&
        Core::Contains(GetPageArea(), cursor->Position)) {
      Dragging = true;
      return this;
    }
    return nullptr;
  }
  if (auto* drag = dynamic_cast<Core::DragEvent*>(event)) {
    if (!Dragging) return nullptr;
    OnSetScrollPos(Core::PointSub(ScrollPos, drag->Delta));
    return this;
  }
  return nullptr;
}

}  // namespace Forms
