// The list machinery every scrolling list of the set is built on: a form that
// shows a virtual list of rows through a fixed pool of item controls. The rows
// live nowhere in the list; its data source keeps only the row count and the
// cursor and builds one row at a time, as a courier, by the getter of the
// list's exact class.
#pragma once

#include "runtime/ewrt.h"
#include "units/Button/Button.h"
#include "units/Primitives/ListForm.h"
#include "units/Resources/Bitmap.h"

namespace ListForm {

// The record of one row. Every family courier derives from it.
class ListCourier : public XObject {
  EW_CLASS()
 public:
  ListCourier(XObject* link, XHandle argument) : XObject(link, argument) {}

  bool Disabled = false;
  Ew::String Text;
  int32_t ItemIndex = 0;
};

// The base of every row control.
class ListItem : public ::Button::IconButton {
  EW_CLASS()
 public:
  ListItem(XObject* link, XHandle argument);

  // A courier sets the caption and the row; anything else changes nothing.
  XObject* SetData(XObject* data) override;
  // Fills the given courier, or a new one, with what the control shows.
  XObject* GetData(XObject* data) override;

  int32_t ItemIndex = 0;
};

class ListDataSource;

// Builds the courier of one row, or null.
using RowGetter = XObject* (*)(ListDataSource* source, int32_t row);

class ListDataSource : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t SourceBitmapCount = 10;
  static constexpr int32_t ThemeNameCount = 15;

  ListDataSource(XObject* link, XHandle argument);

  // Mode 0: to row delta; 1: by delta; 2: to the last row plus delta; any
  // other mode: to row 0. Returns the distance moved; -1 marks an empty list.
  int32_t MoveCursor(int32_t delta, int32_t mode);
  // The courier of the row at Cursor + offset by the getter of the list's
  // exact class; null outside the rows or for a class without a getter.
  XObject* GetItemData(XClass listClass, int32_t offset);
  // Whether GetItemData would ask a getter; decided without building the row,
  // so that scrolling asks only for the rows that enter the window.
  bool HasItemData(XClass listClass, int32_t offset) const;

  // The getter of a list class (exact class, not its bases).
  static RowGetter GetterOf(XClass listClass);
  // Lists of other units and test lists enter their getter here.
  static void RegisterGetter(XClass listClass, RowGetter getter);

  static XObject* GetOptionItemData(ListDataSource* source, int32_t row);
  static XObject* GetSystemInfoItemData(ListDataSource* source, int32_t row);
  static XObject* GetBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetInputBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetChannelBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetCECBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetHistoryBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetFavBrowserItemData(ListDataSource* source, int32_t row);
  static XObject* GetInputItemData(ListDataSource* source, int32_t row);
  static XObject* GetCecInputItemData(ListDataSource* source, int32_t row);
  static XObject* GetInputLabelingItemData(ListDataSource* source, int32_t row);
  static XObject* GetEPGChannelItemData(ListDataSource* source, int32_t row);
  static XObject* GetEPGProgramItemData(ListDataSource* source, int32_t row);
  static XObject* GetMiniGuideItemData(ListDataSource* source, int32_t row);
  static XObject* GetEPGThemeNameItemData(ListDataSource* source, int32_t row);
  static XObject* GetEPGThemeProgramItemData(ListDataSource* source, int32_t row);
  static XObject* GetMasterChannelItemData(ListDataSource* source, int32_t row);
  static XObject* GetManualChannelItemData(ListDataSource* source, int32_t row);
  static XObject* GetChannelOptionItemData(ListDataSource* source, int32_t row);
  static XObject* GetChannelLockItemData(ListDataSource* source, int32_t row);
  static XObject* GetChannelLogoSettingItemData(ListDataSource* source, int32_t row);
  static XObject* GetChannelLogoItemData(ListDataSource* source, int32_t row);
  static XObject* GetRRTDimensionItemData(ListDataSource* source, int32_t row);
  static XObject* GetRRTLevelItemData(ListDataSource* source, int32_t row);
  static XObject* GetWyrRRTDimensionItemData(ListDataSource* source, int32_t row);
  static XObject* GetWyrRRTLevelItemData(ListDataSource* source, int32_t row);

  int32_t OnGetCursor() const { return Cursor; }
  void OnSetCursor(int32_t value) { Cursor = value; }
  int32_t OnGetNum() const { return Num; }
  void OnSetNum(int32_t value) { Num = value; }
  int32_t OnGetParam() const { return Param; }
  void OnSetParam(int32_t value) { Param = value; }

  int32_t Cursor = 0;
  int32_t Num = 0;
  int32_t Param = 0;
  Ew::Ref<Resources::Bitmap> SourceBitmaps[SourceBitmapCount];
  Ew::String StringParam;
  Ew::String ThemeNames[ThemeNameCount];
  // What the system-information getter reads; set by the list.
  Ew::Ref<XObject> Record;
};

class ListClass : public Primitives::KeyRoutingListForm {
  EW_CLASS()
 public:
  ListClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  int32_t MoveCursor(int32_t delta, int32_t mode) override;
  XObject* GetItemData(int32_t offset) override;
  bool IsItemValid(int32_t offset) override;
  int32_t GetItemsCount() override;

  // Hooks of the concrete lists.
  virtual void LockDisabledItems(bool) {}
  virtual Primitives::KeyRoutingCtrl* GetScrolledItem(Primitives::KeyRoutingCtrl* ctrl, int32_t direction);
  virtual void InitializeItems() {}
  virtual int32_t GetFocusItemIndex() { return 0; }
  virtual int32_t GetItemsNum(Primitives::KeyRoutingParameter*) { return 1; }
  virtual XString GetStringParam() { return nullptr; }

  // Shows n rows; the first call with an ItemClass builds the pool.
  void OnSetItemNum(int32_t value);
  int32_t OnGetItemNum() const { return ItemNum; }
  void OnSetDataSource(ListDataSource* value);
  ListDataSource* OnGetDataSource() const { return DataSource; }
  // Moves to the 1-based data row.
  void OnSetCurrentItemIndex(int32_t value);
  // The 1-based position of the focused control, 0 without one.
  int32_t OnGetCurrentItemIndex();

  void OnSetWrapAround(bool value) { WrapAround = value; }
  bool OnGetWrapAround() const { return WrapAround; }
  void OnSetListMode(bool value) { ListMode = value; }
  bool OnGetListMode() const { return ListMode; }
  void OnSetPageDownKey(uint16_t value) { PageDownKey = value; }
  void OnSetPageUpKey(uint16_t value) { PageUpKey = value; }
  void OnSetIncreaseKey(uint16_t value) { IncreaseKey = value; }
  void OnSetDecreaseKey(uint16_t value) { DecreaseKey = value; }
  void OnSetArrangeMode(uint16_t value) { ArrangeMode = value; }
  void OnSetItemXOffset(int32_t value) { ItemXOffset = value; }
  void OnSetItemYOffset(int32_t value) { ItemYOffset = value; }
  void OnSetItemInterval(int32_t value) { ItemInterval = value; }
  void OnSetOnActivateOption(XSlot value) { OnActivateOption = value; }
  void OnSetOnFocusOption(XSlot value) { OnFocusOption = value; }
  void OnSetOnUnfocusOption(XSlot value) { OnUnfocusOption = value; }
  void OnSetItemClass(XClass value) { ItemClass = value; }
  void OnSetFocusMove(XSlot value) { FocusMove = value; }
  void OnSetOnExit(XSlot value) { OnExit = value; }
  void OnSetMaxItemNum(int32_t value) { MaxItemNum = value; }

  bool WrapAround = true;
  bool ListMode = true;
  uint16_t PageDownKey = 0;
  uint16_t PageUpKey = 0;
  uint16_t IncreaseKey = Core::Down;
  uint16_t DecreaseKey = Core::Up;
  uint16_t ArrangeMode = 1;
  int32_t ItemXOffset = 0;
  int32_t ItemYOffset = 0;
  int32_t ItemInterval = 0;
  int32_t CurrentItemIndex = 0;
  int32_t LastItemIndex = 0;
  XSlot OnActivateOption;
  XSlot OnFocusOption;
  XSlot OnUnfocusOption;
  int32_t ItemNum = -1;
  XClass ItemClass = nullptr;
  Ew::Ref<ListDataSource> DataSource;
  XSlot FocusMove;
  XSlot OnExit;
  int32_t MaxItemNum = 0;

 protected:
  void RefreshSlot(XObject*) { Refresh(); }
  // Focus-mode move among the controls.
  void MoveFocus(int32_t direction);
};

// A secondary text of a row takes the caption's focused and unfocused looks.
void FollowCaption(Views::Text& text, const Views::Text& caption);

// Whether a list with nothing to show lets a key pressed on it go on to its
// screen: the keys that leave the screen do (Exit, Back, the second exit key
// and TV), every other key is swallowed.
bool EmptyListPassesKey(Core::Event* event);

}  // namespace ListForm
