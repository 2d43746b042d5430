/*
 * Lays out a fixed pool of cells in rows or columns and pages a data source through them.
 * Initialize sets the pool size and the first OnSetItemNum builds the cells; after that a page
 * change shows or hides cells and gives them other data. Keys end in the scroll methods, which
 * move the data source's cursor and the focus together. The two have to stand for the same item,
 * because forceReload counts each cell's data from the focused cell.
 */
#include "units/ListForm/GridView.h"

#include "units/Core/Event.h"
#include "units/Core/Geometry.h"

EW_DEFINE_ABSTRACT_CLASS(ListForm::GridView, Primitives::KeyRoutingListForm)

namespace ListForm {

GridView::GridView(XObject* link, XHandle argument) : Primitives::KeyRoutingListForm(link, argument) {
  ItemsPerRow = 7;
  OnTimeOut = XSlot{};
}

XObject* GridView::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return Primitives::KeyRoutingListForm::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (code == IncreaseItemKey)
    ScrollItems(1);
  else if (code == DecreaseItemKey)
    ScrollItems(-1);
  else if (code == IncreaseRowKey)
    ScrollRows(1);
  else if (code == DecreaseRowKey)
    ScrollRows(-1);
  else if (code == PageUpKey)
    ScrollPages(-1);
  else if (code == PageDownKey)
    ScrollPages(1);
  else
    return Primitives::KeyRoutingListForm::HandleEvent(event);
  EwSignal(FocusMove, this);
  return this;
}

void GridView::OnSetBounds(XRect value) {
  XPoint old = Core::RectSize(Bounds);
  Primitives::KeyRoutingListForm::OnSetBounds(value);
  XPoint now = Core::RectSize(Bounds);
  if (old.X != now.X || old.Y != now.Y) EwPostSignal(Ew::MakeSlot<&GridView::RefreshSlot>(this));
}

void GridView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingListForm::Initialize(parameter);
  PoolItemNum = TotalRows * ItemsPerRow;
}

// Mode 0 fills row by row, mode 1 column by column, and other modes leave the cells where they
// are. With 5 rows of 8, cell 9 goes to row 1, column 1 in mode 0 but to row 4, column 1 in mode
// 1. The first cell's size sets the spacing for all.
void GridView::Refresh() {
  if (ArrangeMode != 0 && ArrangeMode != 1) return;
  Forms::Ctrl* first = GetFirstCtrl();
  if (!first) return;
  int32_t w = Core::RectWidth(first->Bounds), h = Core::RectHeight(first->Bounds);
  int32_t k = 0;
  for (Forms::Ctrl* ctrl = first; ctrl && k < TotalRows * ItemsPerRow; ctrl = GetNextCtrl(ctrl), ++k) {
    int32_t row = ArrangeMode == 0 ? k / ItemsPerRow : k % TotalRows;
    int32_t column = ArrangeMode == 0 ? k % ItemsPerRow : k / TotalRows;
    XPoint origin{ItemXOffset + column * (w + ItemXInterval), ItemYOffset + row * (h + ItemYInterval)};
    ctrl->OnSetBounds(Core::RectMove(ctrl->Bounds,
                                     XPoint{origin.X - ctrl->Bounds.Point1.X, origin.Y - ctrl->Bounds.Point1.Y}));
  }
}

int32_t GridView::MoveCursor(int32_t delta, int32_t mode) {
  return DataSource ? DataSource->MoveCursor(delta, mode) : 0;
}

XObject* GridView::GetItemData(int32_t offset) {
  return DataSource ? DataSource->GetItemData(EwClassOf(this), offset) : nullptr;
}

bool GridView::IsItemValid(int32_t offset) {
  return DataSource && DataSource->HasItemData(EwClassOf(this), offset);
}

int32_t GridView::GetItemsCount() { return DataSource ? DataSource->Num : 0; }

// Data is asked for by distance from the cursor, which the focused cell stands for: with the focus
// on cell 3, cell 0 asks for offset -3 and cell 5 for 2. So a missing focus is set first, and the
// focus is dropped when the cursor has no item.
void GridView::forceReload(XObject*) {
  if (FocusPosition() == -1 && IsItemValid(0)) SelectFirst();
  int32_t f = FocusPosition();
  int32_t k = 0;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); ctrl; ctrl = GetNextCtrl(ctrl)) ctrl->SetData(GetItemData(k++ - f));
  if (!IsItemValid(0)) OnSetFocus(nullptr);
}

void GridView::OnSetItemNum(int32_t value) {
  if (value == ItemNum) return;
  int32_t old = ItemNum;
  ItemNum = value;
  if (!ItemClass) return;
  // A negative count means no cells exist yet. The whole pool is built once, so ItemClass, the
  // pool size and the three slots have to be set by then. Going on from the full pool makes the
  // next loop hide the surplus: for 18 of 40 cells, 39 down to 18.
  if (old < 0) {
    for (int32_t k = 0; k < PoolItemNum; ++k) {
      auto* ctrl = Ew::Cast<Primitives::KeyRoutingCtrl>(EwNewObjectIndirect(ItemClass, 0));
      if (!ctrl) continue;
      ctrl->OnSetOnActivate(OnActivateOption);
      ctrl->OnSetOnFocus(OnFocusOption);
      ctrl->OnSetOnUnfocus(OnUnfocusOption);
      ctrl->OnSetTag(k);
      AddItem(ctrl);
    }
    Refresh();
    old = PoolItemNum;
  }
  for (int32_t k = old - 1; k >= value; --k)
    if (Forms::Ctrl* ctrl = GetCtrlAt(k)) {
      ctrl->OnSetVisible(false);
      ctrl->OnSetEnabled(false);
    }
  for (int32_t k = old; k < value; ++k)
    if (Forms::Ctrl* ctrl = GetCtrlAt(k)) {
      ctrl->OnSetVisible(true);
      ctrl->OnSetEnabled(true);
    }
}

void GridView::AddItem(Primitives::KeyRoutingCtrl* ctrl) {
  if (ctrl) Add(ctrl, 0);
}

void GridView::RemoveItem(Primitives::KeyRoutingCtrl* ctrl) {
  if (!ctrl) return;
  Remove(ctrl);
  EwPostSignal(Ew::MakeSlot<&GridView::RefreshSlot>(this));
}

void GridView::OnSetDataSource(ListDataSource* value) {
  if (value == DataSource.get()) return;
  DataSource = value;
  Reload();
}

void GridView::OnSetCurrentItemIndex(int32_t value) {
  CurrentItemIndex = value;
  if (Forms::Ctrl* cell = GetCtrlAt(value - 1)) OnSetFocus(cell);
}

// Counts from 1, with 0 for no focus. Reading has a side effect: if the focus has moved on, the
// former position goes to LastItemIndex.
int32_t GridView::OnGetCurrentItemIndex() {
  int32_t f = FocusPosition();
  if (f < 0) {
    CurrentItemIndex = 0;
    return 0;
  }
  int32_t position = f + 1;
  if (CurrentItemIndex != position) LastItemIndex = CurrentItemIndex;
  CurrentItemIndex = position;
  return position;
}

// 58 items in pages of 40 leave 58 % 40 = 18 for the last page; a remainder of 0, as with 80
// items, means the last page is full.
int32_t GridView::CellsOfPage(int32_t page) {
  if (page < PageCount - 1) return PoolItemNum;
  int32_t rest = PoolItemNum > 0 ? GetItemsCount() % PoolItemNum : 0;
  return rest == 0 ? PoolItemNum : rest;
}

// The order counts: cells are made visible before one takes the focus, and cursor and focus are
// both in place before Reload.
int32_t GridView::ShowPage(int32_t page, int32_t cell) {
  CurrentPage = page;
  OnSetItemNum(CellsOfPage(page));
  int32_t moved = MoveCursor(page * PoolItemNum + cell, 0);
  OnSetCurrentItemIndex(cell + 1);
  Reload();
  return moved;
}

// From cell 39 of a 40-cell page a step forward gives t = 40 and opens the next page at its first
// cell. From the first cell of page 0 a step back gives t = -1 and page -1, which wraps to the
// last cell of the last page; without WrapAround the focus stays.
int32_t GridView::ScrollItems(int32_t count) {
  int32_t moved = MoveCursor(count, 1);
  int32_t c = OnGetCurrentItemIndex();
  if (c != 0) {
    int32_t t = c - 1 + count;
    if (t >= 0 && t < ItemNum) {
      OnSetCurrentItemIndex(t + 1);
    } else if (t >= ItemNum) {
      if (PageCount >= 2) {
        int32_t page = CurrentPage + 1 + (t - ItemNum) / PoolItemNum;
        if (page > PageCount - 1) {
          if (!WrapAround) return moved;
          page -= PageCount;
        }
        ShowPage(page, 0);
      } else if (WrapAround) {
        int32_t cell = t - ItemNum;
        MoveCursor(CurrentPage * PoolItemNum + cell, 0);
        OnSetCurrentItemIndex(cell + 1);
      }
    } else {
      if (PageCount >= 2) {
        int32_t page = CurrentPage - 1 + t / PoolItemNum;
        if (page < 0) {
          if (!WrapAround) return moved;
          page += PageCount;
        }
        ShowPage(page, CellsOfPage(page) - 1);
      } else if (WrapAround) {
        int32_t cell = ItemNum + t;
        MoveCursor(CurrentPage * PoolItemNum + cell, 0);
        OnSetCurrentItemIndex(cell + 1);
      }
    }
  }
  PostUpdateScrollBars();
  return moved;
}

// The data source decides where the cursor lands, and page and cell are derived from it: with 8 a
// row and 40 a page, item 36 goes to 44, which is page 1, cell 4.
int32_t GridView::ScrollRows(int32_t count) {
  if (count == 0 || PoolItemNum <= 0) return 0;
  int32_t moved = MoveCursor(count * ItemsPerRow, 1);
  int32_t cursor = DataSource ? DataSource->Cursor : -1;
  if (cursor >= 0) {
    int32_t page = cursor / PoolItemNum;
    int32_t cell = cursor - page * PoolItemNum;
    if (page == CurrentPage)
      OnSetCurrentItemIndex(cell + 1);
    else
      ShowPage(page, cell);
  }
  PostUpdateScrollBars();
  return moved;
}

int32_t GridView::ScrollPages(int32_t count) {
  if (PageCount < 2) return 0;
  int32_t f = FocusPosition();
  // On the last page a forward jump first goes to the last cell, and on the first page a backward
  // one to the first cell. A further jump from there wraps if both wrap flags are set.
  if (CurrentPage == PageCount - 1 && count > 0 && f < ItemNum - 1) {
    int32_t moved = MoveCursor(CurrentPage * PoolItemNum + ItemNum - 1, 0);
    OnSetCurrentItemIndex(ItemNum);
    return moved;
  }
  if (CurrentPage == 0 && count < 0 && f > 0) {
    int32_t moved = MoveCursor(0, 0);
    OnSetCurrentItemIndex(1);
    return moved;
  }
  int32_t page = CurrentPage + count;
  if (page < 0 || page > PageCount - 1) {
    if (!WrapAround || !WrapAroundPage) return 0;
    // The remainder of a negative number is negative, hence the added count: page -1 of 2 becomes
    // (-1 + 2) % 2 = 1.
    page = ((page % PageCount) + PageCount) % PageCount;
  }
  int32_t moved = ShowPage(page, 0);
  PostUpdateScrollBars();
  return moved;
}

}  // namespace ListForm
