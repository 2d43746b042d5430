// The base of the grids: like a list, a virtual set of rows shown through a
// fixed pool of cells, but a whole page at a time. A page starts at a
// multiple of the page size; moving past its first or last cell shows the
// previous or next page, and the last page shows only the cells with data.
#pragma once

#include "units/Core/KeyCodes.h"
#include "units/ListForm/ListClass.h"

namespace ListForm {

class GridView : public Primitives::KeyRoutingListForm {
  EW_CLASS()
 public:
  GridView(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;
  // Sizes the page; the concrete grid then sets PageCount, the cells, the
  // data source and the focused cell.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  int32_t MoveCursor(int32_t delta, int32_t mode) override;
  XObject* GetItemData(int32_t offset) override;
  bool IsItemValid(int32_t offset) override;
  int32_t GetItemsCount() override;
  // Refills the cells of the page; never moves the focus to fill the page.
  void forceReload(XObject* sender) override;
  int32_t ScrollItems(int32_t count) override;
  int32_t ScrollRows(int32_t count) override;
  int32_t ScrollPages(int32_t count) override;

  // Shows n cells; the first call with an ItemClass builds the pool.
  void OnSetItemNum(int32_t value);
  int32_t OnGetItemNum() const { return ItemNum; }
  void AddItem(Primitives::KeyRoutingCtrl* ctrl);
  void RemoveItem(Primitives::KeyRoutingCtrl* ctrl);
  void OnSetDataSource(ListDataSource* value);
  ListDataSource* OnGetDataSource() const { return DataSource; }
  // Focuses the cell at the 1-based position; the cursor stays.
  void OnSetCurrentItemIndex(int32_t value);
  int32_t OnGetCurrentItemIndex();
  // Cells shown on page p.
  int32_t CellsOfPage(int32_t page);

  void OnSetWrapAround(bool value) { WrapAround = value; }
  void OnSetWrapAroundPage(bool value) { WrapAroundPage = value; }
  void OnSetPageCount(int32_t value) { PageCount = value; }
  void OnSetTotalRows(int32_t value) { TotalRows = value; }
  void OnSetArrangeMode(uint16_t value) { ArrangeMode = value; }
  void OnSetItemClass(XClass value) { ItemClass = value; }
  void OnSetFocusMove(XSlot value) { FocusMove = value; }
  void OnSetOnActivateOption(XSlot value) { OnActivateOption = value; }
  void OnSetOnFocusOption(XSlot value) { OnFocusOption = value; }
  void OnSetOnUnfocusOption(XSlot value) { OnUnfocusOption = value; }

  bool WrapAroundPage = true;
  bool WrapAround = false;
  uint16_t PageDownKey = Core::ChannelList;
  uint16_t PageUpKey = Core::Favorites;
  uint16_t IncreaseRowKey = Core::Down;
  uint16_t DecreaseRowKey = Core::Up;
  uint16_t IncreaseItemKey = Core::Right;
  uint16_t DecreaseItemKey = Core::Left;
  uint16_t ArrangeMode = 0;
  int32_t TotalRows = 4;
  int32_t ItemXOffset = 0;
  int32_t ItemYOffset = 0;
  int32_t ItemXInterval = 0;
  XSlot OnActivateOption;
  XSlot OnFocusOption;
  XSlot OnUnfocusOption;
  int32_t ItemNum = -1;
  XClass ItemClass = nullptr;
  Ew::Ref<ListDataSource> DataSource;
  XSlot FocusMove;
  XSlot OnExit;
  int32_t ItemYInterval = 0;
  int32_t PoolItemNum = 0;
  int32_t PageCount = 0;
  int32_t CurrentPage = 0;
  int32_t CurrentItemIndex = 0;
  int32_t LastItemIndex = 0;

 protected:
  void RefreshSlot(XObject*) { Refresh(); }
  // Shows page p with `cell` focused and the cursor on its row; returns the
  // cursor's move.
  int32_t ShowPage(int32_t page, int32_t cell);
};

}  // namespace ListForm
