// A screen that shows a long list through a small fixed set of item controls.
// The subclass owns the items and their cursor (the item of the focused
// control); this class decides where the focus goes and which control shows
// which item, shifting data by one control where it can instead of refilling.
#pragma once

#include "units/Primitives/KeyRouting.h"

namespace Primitives {

class KeyRoutingListForm : public KeyRoutingForm {
  EW_CLASS()
 public:
  KeyRoutingListForm(XObject* link, XHandle argument);

  // Mode 0: to item delta; 1: by delta; 2: to the last item plus delta.
  // Returns the distance the cursor moved.
  virtual int32_t MoveCursor(int32_t, int32_t) { return 0; }
  // The item at cursor + offset, or null.
  virtual XObject* GetItemData(int32_t) { return nullptr; }
  virtual int32_t GetItemsCount() { return 0; }
  void UpdateCtrlState(uint16_t oldState, uint16_t newState) override;
  // Enables the indicators where items lie beyond the controls.
  void updateScrollBars(XObject* sender = nullptr) override;
  // Refills every control.
  virtual void forceReload(XObject* sender);
  virtual int32_t ScrollItems(int32_t count);
  virtual int32_t ScrollRows(int32_t count);
  virtual int32_t ScrollPages(int32_t count);

  // Whether a row lies at the offset; a list that can tell without building
  // the row overrides it, so that scrolling builds only the rows it shows.
  virtual bool IsItemValid(int32_t offset) { return GetItemData(offset) != nullptr; }
  int32_t GetCursor() const { return -1; }
  int32_t ScrollToFirst();
  int32_t ScrollToLast();
  // Posts one refill for any number of changes within a cycle.
  void Reload();
  void OnSetFixed(bool value);
  bool OnGetFixed() const { return Fixed; }
  void OnSetItemsPerRow(int32_t value);
  int32_t OnGetItemsPerRow() const { return ItemsPerRow; }
  void OnSetPrevIndicator(Forms::Indicator* value);
  Forms::Indicator* OnGetPrevIndicator() const { return PrevIndicator; }
  void OnSetNextIndicator(Forms::Indicator* value);
  Forms::Indicator* OnGetNextIndicator() const { return NextIndicator; }

  // The control position the focus should take when position i is wanted.
  int32_t AdjustFocus(int32_t i, int32_t n);

  bool Fixed = false;
  int32_t ItemsPerRow = 1;
  Ew::Ref<Forms::Indicator> NextIndicator;
  Ew::Ref<Forms::Indicator> PrevIndicator;

 protected:
  // Position of the focused control among all controls, -1 when none.
  int32_t FocusPosition();
  // A disabled control cannot take the focus: focusing one clears it.
  void FocusCtrlAt(int32_t position) { OnSetFocus(GetCtrlAt(position)); }
  void DoScrollItems(int32_t delta);
};

}  // namespace Primitives
