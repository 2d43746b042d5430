/*
 * Places a menu page's controls one after another and ties its current item index to the focus.
 * Changes of size or items only post a signal, and the layout is done when that signal calls
 * Refresh.
 */
#include "units/SubSystem/Menu.h"

#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(SubSystem::MenuClass, Primitives::KeyRoutingScrollForm)

namespace SubSystem {

MenuClass::MenuClass(XObject* link, XHandle argument) : Primitives::KeyRoutingScrollForm(link, argument) {
  OnSetTimeOutValue(60000);
  OnTimeOut = Ew::MakeSlot<&MenuClass::DoTimeout>(this);
}

void MenuClass::HandleFocus(bool focused) {
  Primitives::KeyRoutingScrollForm::HandleFocus(focused);
  SetTimeout(focused);
}

void MenuClass::OnSetBounds(XRect value) {
  XPoint oldSize = Core::RectSize(Bounds);
  Primitives::KeyRoutingScrollForm::OnSetBounds(value);
  // Compared after the base class has set the bounds; a move without a change of size needs no new
  // layout.
  if (!(Core::RectSize(Bounds) == oldSize)) PostRefresh();
}

void MenuClass::PostRefresh() { EwPostSignal(Ew::MakeSlot<&MenuClass::refreshSlot>(this)); }

void MenuClass::Refresh() {
  // Modes above 1 leave the items where they are.
  if (ArrangeMode > 1) return;
  int32_t next = ArrangeMode == 0 ? ItemXOffset : ItemYOffset;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); ctrl; ctrl = GetNextCtrl(ctrl)) {
    XPoint origin = ArrangeMode == 0 ? XPoint{next, ItemYOffset} : XPoint{ItemXOffset, next};
    ctrl->MoveView(Core::PointSub(origin, ctrl->Bounds.Point1));
    // In a row with offset 10 and interval 5, a first control 100 wide ends at 110, so the next
    // starts at 115.
    next = (ArrangeMode == 0 ? ctrl->Bounds.Point2.X : ctrl->Bounds.Point2.Y) + ItemInterval;
  }
}

void MenuClass::DoScrollContent(int32_t dx, int32_t dy) {
  ScrollInProgress = true;
  XRect page = GetPageArea();
  for (Core::View* v = FirstView; v;) {
    Core::View* next = v->NextView;
    if (!IsExcluded(v)) {
      v->MoveView(XPoint{dx, dy});
      XRect extent = v->GetExtent();
      v->OnSetVisible(Core::SameRect(Core::Intersect(extent, page), extent));
    }
    v = next;
  }
  ScrollInProgress = false;
}

void MenuClass::OnSetCurrentItemIndex(int32_t index) {
  CurrentItemIndex = index;
  // GetCtrlAt counts from 0. An index without a control is still stored, but the focus stays.
  if (Forms::Ctrl* ctrl = GetCtrlAt(index - 1)) OnSetFocus(ctrl);
}

int32_t MenuClass::OnGetCurrentItemIndex() {
  Forms::Ctrl* focus = Forms::AsCtrl(Focus);
  if (!focus) {
    CurrentItemIndex = 0;
    return 0;
  }
  // Reading the index has a side effect: a second call with the focus unchanged makes
  // LastItemIndex equal to CurrentItemIndex.
  LastItemIndex = CurrentItemIndex;
  CurrentItemIndex = GetIndexOf(focus) + 1;
  return CurrentItemIndex;
}

void MenuClass::AddItem(Forms::Ctrl* item, Core::View* sibling) {
  if (!item) return;
  AddBehind(item, sibling);
  PostRefresh();
}

void MenuClass::RemoveItem(Forms::Ctrl* item) {
  if (!item) return;
  Remove(item);
  PostRefresh();
}

}  // namespace SubSystem
