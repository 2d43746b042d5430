// Scrolling shared by the scroll forms of the framework and of the key-routing
// screens: both keep the same fields, but the runtime's single inheritance
// keeps them apart as classes.
#pragma once

#include <algorithm>

#include "units/Core/Geometry.h"
#include "units/Core/View.h"

namespace Forms::ScrollLogic {

template <class Form>
bool IsExcluded(Form& form, Core::View* view) {
  return view && (view == form.ScrollBar.get() || view == form.HorzScrollBar.get() || view == form.VertScrollBar.get());
}

template <class Form>
XRect ContentArea(Form& form) {
  XRect area = Core::MakeRect(0, 0, 0, 0);
  for (Core::View* v = form.FirstView; v; v = v->NextView)
    if (!form.IsExcluded(v)) area = Core::Union(area, v->GetExtent());
  return area;
}

template <class Form>
XPoint MaxScrollPos(Form& form) {
  return Core::PointSub(Core::RectSize(form.GetContentArea()), Core::RectSize(form.GetPageArea()));
}

template <class Form>
void SetScrollPos(Form& form, XPoint value) {
  XPoint max = form.OnGetMaxScrollPos();
  value.X = std::max(std::min(value.X, max.X), 0);
  value.Y = std::max(std::min(value.Y, max.Y), 0);
  if (value == form.ScrollPos) return;
  XPoint old = form.ScrollPos;
  form.ScrollPos = value;
  XPoint page = form.GetPageArea().Point1;
  XPoint content = form.GetContentArea().Point1;
  // Contents that start at or before the page land at page - position; contents
  // that start after it keep their lead and move by the change alone, so that
  // scrolling back returns them.
  auto move = [](int32_t p, int32_t c, int32_t s, int32_t previous) { return c > p ? previous - s : p - c - s; };
  form.DoScrollContent(move(page.X, content.X, value.X, old.X), move(page.Y, content.Y, value.Y, old.Y));
  form.PostUpdateScrollBars();
}

template <class Form>
void EnsureVisible(Form& form, Core::View* view) {
  if (!view) return;
  // The view's extent in the form's own coordinates; views outside the form are ignored.
  XRect extent = view->GetExtent();
  Core::Group* owner = view->ParentGroup;
  for (; owner && owner != &form; owner = owner->ParentGroup) extent = Core::RectMove(extent, owner->Bounds.Point1);
  if (!owner) return;
  XRect page = form.GetPageArea();
  if (Core::SameRect(Core::Intersect(extent, page), extent)) return;
  auto move = [](int32_t nearEdge, int32_t farEdge, int32_t pageNear, int32_t pageFar) {
    int32_t overflow = farEdge > pageFar ? farEdge - pageFar : 0;
    return std::min(nearEdge - pageNear, overflow);
  };
  int32_t dx = move(extent.Point1.X, extent.Point2.X, page.Point1.X, page.Point2.X);
  int32_t dy = move(extent.Point1.Y, extent.Point2.Y, page.Point1.Y, page.Point2.Y);
  form.OnSetScrollPos(XPoint{form.ScrollPos.X + dx, form.ScrollPos.Y + dy});
}

template <class Form>
void MoveContents(Form& form, int32_t dx, int32_t dy) {
  form.ScrollInProgress = true;
  for (Core::View* v = form.FirstView; v;) {
    Core::View* next = v->NextView;
    if (!form.IsExcluded(v)) v->MoveView(XPoint{dx, dy});
    v = next;
  }
  form.ScrollInProgress = false;
}

// Both bars follow the content, the page and the position.
template <class Form>
void UpdateBars(Form& form) {
  XRect content = form.GetContentArea();
  XRect page = form.GetPageArea();
  if (auto* bar = form.HorzScrollBar.get()) {
    bar->OnSetContent(Core::RectWidth(content));
    bar->OnSetPage(Core::RectWidth(page));
    bar->OnSetPos(form.ScrollPos.X);
  }
  if (auto* bar = form.VertScrollBar.get()) {
    bar->OnSetContent(Core::RectHeight(content));
    bar->OnSetPage(Core::RectHeight(page));
    bar->OnSetPos(form.ScrollPos.Y);
  }
}

// The bars show the form's state (enabled, focused ...) too.
template <class Form>
void UpdateBarStates(Form& form, uint16_t oldState, uint16_t newState) {
  if (form.VertScrollBar) form.VertScrollBar->UpdateCtrlState(oldState, newState);
  if (form.HorzScrollBar) form.HorzScrollBar->UpdateCtrlState(oldState, newState);
}

}  // namespace Forms::ScrollLogic
