/*
 * Keeps child views in a doubly linked list, from FirstView at the bottom to LastView on top, and
 * routes focus, hit tests, events and repaint requests through it. The stacking methods check
 * ownership first and edit the list through Unlink and LinkBelow. Events go down the chain of
 * Focus views and come back up until one is handled, while a broadcast walks the subtree from the
 * top until a handler answers. Repaint requests climb from group to group, converted to the
 * parent's coordinates at each step.
 */
#include "units/Core/Group.h"

#include "runtime/ewdebug.h"
#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(Core::Group, Core::View)

namespace Core {

namespace {
const char kAlreadyInGroup[] = "View already in a group";
const char kForeignSibling[] = "Sibling view does not belong to the group";
const char kNotInGroup[] = "View is not in this group";
const char kFocusNotChild[] = "The view does not belong to this group";
}  // namespace

void Group::RequireChild(View* view) {
  if (!view || view->ParentGroup.get() != this) EwPanicAnsi(kNotInGroup);
}

void Group::RequireSibling(View* sibling) {
  if (sibling && sibling->ParentGroup.get() != this) EwPanicAnsi(kForeignSibling);
}

// A missing neighbour means the view stands at an end of the list, so FirstView or LastView moves
// instead. Both links must be cleared, because LinkBelow does not touch NextView when it links a
// view on top.
void Group::Unlink(View* view) {
  View* next = view->NextView;
  View* prev = view->PrevView;
  if (next) next->PrevView = prev; else LastView = prev;
  if (prev) prev->NextView = next; else FirstView = next;
  view->NextView = nullptr;
  view->PrevView = nullptr;
}

void Group::LinkBelow(View* view, View* sibling) {
  if (!sibling) {
    view->PrevView = LastView;
    if (LastView) LastView->NextView = view; else FirstView = view;
    LastView = view;
    return;
  }
  View* prev = sibling->PrevView;
  view->NextView = sibling;
  view->PrevView = prev;
  sibling->PrevView = view;
  if (prev) prev->NextView = view; else FirstView = view;
}

void Group::MoveView(XPoint delta) { OnSetBounds(RectMove(Bounds, delta)); }

void Group::UpdateFocus(bool focused) {
  if (focused == OnFocusPath) return;
  OnFocusPath = focused;
  if (focused) {
    // Entering notifies from the outside in, leaving from the inside out.
    HandleFocus(true);
    if (Focus) Focus->UpdateFocus(true);
  } else {
    if (Focus) Focus->UpdateFocus(false);
    HandleFocus(false);
  }
}

View* Group::CursorHitTest(int32_t finger, XPoint position, int32_t repeats, View* dedicated) {
  // The topmost child comes first, so of overlapping views the one drawn last wins. A dedicated
  // view limits the search among the direct children only, as null is passed further down.
  for (View* child = LastView; child; child = child->PrevView) {
    if (!child->Visible || (dedicated && child != dedicated)) continue;
    XRect extent = child->GetExtent();
    if (!Contains(extent, position)) continue;
    // The position becomes relative to the child's corner: (30, 25) over a child at (10, 20)
    // arrives as (20, 5).
    if (View* hit = child->CursorHitTest(finger, PointSub(position, extent.Point1), repeats, nullptr)) return hit;
  }
  return nullptr;
}

void Group::Rearrange(View*) {}

View* Group::FindFocusable(View* view) {
  if (!view) return nullptr;
  return view->NextView ? view->NextView.get() : view->PrevView.get();
}

// The old view leaves the focus path and is deselected before the new one is selected and put on
// the path. A group that is off the path only remembers Focus; its UpdateFocus passes the state on
// to that child later.
void Group::OnSetFocus(View* view) {
  if (view && view->ParentGroup.get() != this) EwPanicAnsi(kFocusNotChild);
  if (view == Focus) return;
  View* old = Focus;
  if (OnFocusPath && old) old->UpdateFocus(false);
  if (old) old->HandleSelection(false);
  Focus = view;
  if (view) view->HandleSelection(true);
  if (OnFocusPath && view) view->UpdateFocus(true);
}

void Group::Add(View* view, int32_t order) {
  if (!view) return;
  if (view->ParentGroup) EwPanicAnsi(kAlreadyInGroup);
  // This must precede Restack, which panics for a view whose parent is not this group.
  view->ParentGroup = this;
  LinkBelow(view, nullptr);
  // The order counts from the top, where the view has just been linked: -1 puts it directly below
  // the former topmost child, and positive values find nothing above to pass.
  if (order != 0) Restack(view, order);
  if (view->Visible) Invalidate(view->GetExtent());
  Rearrange(view);
}

void Group::AddBehind(View* view, View* sibling) {
  if (!view) return;
  if (view->ParentGroup) EwPanicAnsi(kAlreadyInGroup);
  RequireSibling(sibling);
  LinkBelow(view, sibling);
  view->ParentGroup = this;
  if (view->Visible) Invalidate(view->GetExtent());
  Rearrange(view);
}

void Group::Remove(View* view) {
  RequireChild(view);
  bool wasFocus = view == Focus.get();
  // The successor is sought before unlinking, since Unlink clears the neighbour links that
  // FindFocusable reads.
  View* successor = wasFocus ? FindFocusable(view) : nullptr;
  Unlink(view);
  view->ParentGroup = nullptr;
  if (wasFocus) {
    if (OnFocusPath) {
      OnSetFocus(successor);
      // An override may refuse the successor; the focus must not stay on a
      // view that has left the group.
      if (Focus.get() == view) Group::OnSetFocus(nullptr);
    } else {
      Focus = successor;
    }
  }
  if (view->Visible) Invalidate(view->GetExtent());
  Rearrange(view);
}

// Positive orders raise the view, negative ones lower it, and the walk stops at the end of the
// list. With A B C D from bottom to top, Restack(A, 2) finds C and gives B C A D, while Restack(D,
// -2) finds B and gives A D B C.
void Group::Restack(View* view, int32_t order) {
  RequireChild(view);
  if (order == 0) return;
  View* target = view;
  if (order > 0) {
    while (order > 0 && target->NextView) {
      target = target->NextView;
      --order;
    }
    if (target == view) return;
    Unlink(view);
    LinkBelow(view, target->NextView);
  } else {
    while (order < 0 && target->PrevView) {
      target = target->PrevView;
      ++order;
    }
    if (target == view) return;
    Unlink(view);
    LinkBelow(view, target);
  }
  view->InvalidateView();
}

void Group::RestackTop(View* view) {
  RequireChild(view);
  if (view == LastView.get()) return;
  Unlink(view);
  LinkBelow(view, nullptr);
  view->InvalidateView();
}

void Group::RestackBack(View* view) {
  RequireChild(view);
  if (view == FirstView.get()) return;
  Unlink(view);
  LinkBelow(view, FirstView);
  view->InvalidateView();
}

void Group::RestackBehind(View* view, View* sibling) {
  RequireChild(view);
  RequireSibling(sibling);
  // A view cannot go behind itself; relinking it there would break the list.
  if (sibling == view || view->NextView.get() == sibling) return;
  Unlink(view);
  LinkBelow(view, sibling);
  view->InvalidateView();
}

// The area is shifted by the group's corner and clipped to its bounds: in a group at x 100 that is
// 200 wide, 150 to 250 becomes 250 to 300. A buffered group also collects the unshifted area for
// updateBufferCanvas, even while it is hidden.
void Group::Invalidate(XRect area) {
  if (ParentGroup && Visible) {
    XRect inParent = Intersect(RectMove(area, Bounds.Point1), Bounds);
    if (!IsEmpty(inParent)) ParentGroup->Invalidate(inParent);
  }
  if (BufferCanvas && !IsEmpty(area)) {
    BufferDirty = Union(BufferDirty, area);
    EwPostSignal(Ew::MakeSlot<&Group::updateBufferCanvas>(this));
  }
}

XObject* Group::DispatchEvent(Event* event) {
  XObject* result = nullptr;
  if (View* focus = Focus) {
    if (Group* group = dynamic_cast<Group*>(focus))
      result = group->DispatchEvent(event);
    else
      result = focus->HandleEvent(event);
  }
  return result ? result : HandleEvent(event);
}

XObject* Group::Broadcast(Event* event) {
  for (View* child = LastView; child;) {
    // A handler may take the child out; its neighbour is taken first.
    View* below = child->PrevView;
    Group* group = dynamic_cast<Group*>(child);
    if (XObject* result = group ? group->Broadcast(event) : child->HandleEvent(event)) return result;
    child = below;
  }
  return HandleEvent(event);
}

void Group::OnSetOpacity(int32_t value) {
  value = std::clamp(value, 0, 255);
  if (value == Opacity) return;
  Opacity = value;
  InvalidateView();
}

// The loop stops at the group without a parent, whose own position is left out. For a group at
// (10, 20) inside one at (100, 50) under the root, (115, 75) becomes (5, 5).
XPoint Group::MakeLocal(Group* group, XPoint point) {
  for (; group && group->ParentGroup; group = group->ParentGroup) point = PointSub(point, group->Bounds.Point1);
  return point;
}

XPoint Group::MakeGlobal(Group* group, XPoint point) {
  for (; group && group->ParentGroup; group = group->ParentGroup) point = PointAdd(point, group->Bounds.Point1);
  return point;
}

XString Group::GetHelpString() {
  Group* group = this;
  while (Group* inner = dynamic_cast<Group*>(group->Focus.get())) group = inner;
  return nullptr;
}

}  // namespace Core

extern "C" {
XObject* CoreGroup__DispatchEvent(Core::Group* group, Core::Event* event) {
  return group ? group->DispatchEvent(event) : nullptr;
}
XObject* CoreGroup__Broadcast(Core::Group* group, Core::Event* event) {
  return group ? group->Broadcast(event) : nullptr;
}
}
