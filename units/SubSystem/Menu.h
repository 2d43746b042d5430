// The base of every menu page: a scrolled screen whose items are laid out in a
// row or a column, whose current item is a 1-based index, and whose auto-close
// timer runs only while the page has the focus.
#pragma once

#include "runtime/ewstring.h"
#include "units/Primitives/ScrollForm.h"

namespace SubSystem {

class MenuClass : public Primitives::KeyRoutingScrollForm {
  EW_CLASS()
 public:
  MenuClass(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;
  void OnSetBounds(XRect value) override;
  // Row layout (ArrangeMode 0) or column layout (1) of the enabled controls.
  void Refresh() override;
  // Items only partly inside the page are hidden.
  void DoScrollContent(int32_t dx, int32_t dy) override;
  // Slots that pages bind to their items' OnActivate and OnFocus.
  virtual void DoActivate(XObject*) {}
  virtual void DoFocus(XObject*) {}
  virtual void OnSetCurrentItemIndex(int32_t index);
  virtual int32_t OnGetCurrentItemIndex();
  virtual void DoTimeout(XObject*) {}

  void AddItem(Forms::Ctrl* item, Core::View* sibling = nullptr);
  void RemoveItem(Forms::Ctrl* item);
  void PostRefresh();
  void DoUnfocus(XObject*) {}
  void LockDisabledItems() {}

  void OnSetArrangeMode(uint16_t value) { ArrangeMode = value; }
  void OnSetMenuSystem(XObject* value) { MenuSystem = value; }
  void OnSetMenuLevel(int32_t value) { MenuLevel = value; }
  void OnSetItemXOffset(int32_t value) { ItemXOffset = value; }
  void OnSetItemYOffset(int32_t value) { ItemYOffset = value; }
  void OnSetItemInterval(int32_t value) { ItemInterval = value; }
  void OnSetLastItemIndex(int32_t value) { LastItemIndex = value; }
  void OnSetName(XString value) { Name = value; }
  void OnSetItemsNum(int32_t value) { ItemsNum = value; }

  uint16_t ArrangeMode = 0;
  Ew::Ref<XObject> MenuSystem;
  int32_t MenuLevel = 1;
  int32_t ItemXOffset = 0;
  int32_t ItemYOffset = 0;
  int32_t ItemInterval = 0;
  int32_t CurrentItemIndex = 0;
  int32_t LastItemIndex = 0;
  Ew::String Name;
  int32_t ItemsNum = 0;

 private:
  void refreshSlot(XObject*) { Refresh(); }
};

}  // namespace SubSystem
