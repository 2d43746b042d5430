/*
 * Presents the rating dimensions of the stored region and their levels in two ways: a grid whose
 * columns each hold a level list, and a dimension list paired with a separate level list. Both
 * read one shared rating record, which is used by selecting region, dimension and level, calling a
 * Get method and reading the fields before the next selection overwrites them. Toggling a level
 * changes an array copy held by that record, and the rows show their check marks from the copy.
 * LoadRRTArray fills the copy, and ApplyRRT hands it back.
 */
#include "units/ListForm/RRTLists.h"

#include <algorithm>
#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::RRTLevelCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::RRTLevelItem, ParentalLocks::RatingItem)
EW_DEFINE_CLASS(ListForm::RRTLevelList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::RRTDimensionItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::RRTDimensionList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::WyrRRTDimensionItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::WyrRRTDimensionList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::WyrRRTLevelItem, ParentalLocks::WyrRatingItem)
EW_DEFINE_CLASS(ListForm::WyrRRTLevelList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr int32_t kGridColumnWidth = 122;
// The distance from one grid level to the next: a row of 28 plus the interval of 4.
constexpr int32_t kGridLevelHeight = 32;
constexpr int32_t kDimensionRowHeight = 28;
// The height of the row alone; its list adds an interval of 6 on top.
constexpr int32_t kLevelRowHeight = 32;

SkinBin::Wrapper* RRTDevice() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }
// Returns a reference to the one shared record, so a call to any helper that selects a dimension
// changes what an earlier caller would read from it.
SkinBin::DynamicRatingData& RRTData() { return RRTDevice()->RatingRegion; }

Resources::Font* RRTFont(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Font*>(EwLoadResource(&record, &Resources::Font::EwClass));
}

Resources::Bitmap* RRTBitmap(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

// The selected dimension's level count, read from the middleware.
int32_t LevelCountOf(int32_t dimension) {
  int32_t region = StoredRatingRegion();
  // Region 0 stands for no region; the record is then left untouched.
  if (region == 0) return 0;
  SkinBin::DynamicRatingData& data = RRTData();
  // The selection has to come before GetDimensionInfo, which fills the fields for it. The record
  // stays on this dimension afterwards, and SetLevelBlock makes use of that.
  data.SetRegionDimension(region, dimension);
  data.GetDimensionInfo();
  return std::max(data.LevelCount, 0);
}

// The region's dimensions; 0 without a region or when it is not valid.
int32_t DimensionCountOfStoredRegion() {
  int32_t region = StoredRatingRegion();
  if (region == 0) return 0;
  SkinBin::DynamicRatingData& data = RRTData();
  // Only facts about the region are wanted, so dimension 0 merely completes the selection.
  data.SetRegionDimension(region, 0);
  data.GetRegionInfo();
  return data.RegionValid ? std::max(data.DimensionCount, 0) : 0;
}

// The copy follows one toggled level: in a graduated dimension blocking a
// level blocks every level after it, unblocking one unblocks those before.
void SetLevelBlock(int32_t dimension, int32_t level, bool blocked) {
  // Called for the count and also to bring the record to this dimension, so that Graduated below
  // belongs to it. In a graduated dimension of 5 levels, blocking level 2 sets 2, 3 and 4, and
  // unblocking level 3 clears 3, 0, 1 and 2.
  int32_t count = LevelCountOf(dimension);
  SkinBin::DynamicRatingData& data = RRTData();
  bool graduated = data.Graduated;
  data.SetRRTArray(dimension, level, blocked ? 1 : 0);
  // Without graduation the levels are independent and the single entry is enough.
  if (!graduated) return;
  if (blocked)
    for (int32_t after = level; after < count; ++after) data.SetRRTArray(dimension, after, 1);
  else
    for (int32_t before = 0; before < level; ++before) data.SetRRTArray(dimension, before, 0);
}

}  // namespace

// Moves the shared record to this dimension, so callers must not count on an earlier selection. A
// dimension without a name gets its number, as in "Dim 3".
XString RRTDimensionCaption(int32_t dimension) {
  int32_t region = StoredRatingRegion();
  SkinBin::DynamicRatingData& data = RRTData();
  data.SetRegionDimension(region, dimension);
  data.GetDimensionInfo();
  if (EwGetStringLength(data.DimensionName) > 0) return data.DimensionName;
  // The longest text, "Dim " with an 11-character number and the closing zero, takes 16 of the 24
  // bytes.
  char text[24];
  std::snprintf(text, sizeof text, "Dim %d", static_cast<int>(dimension));
  return EwNewStringAnsi(text);
}

namespace {

XObject* NewDimensionCourier(int32_t row) {
  auto* courier = Ew::New<ListCourier>();
  courier->ItemIndex = row;
  courier->Text = RRTDimensionCaption(row);
  return courier;
}

XObject* NewLevelCourier(ListDataSource* source, int32_t row) {
  // For level lists Param carries the dimension, as the getter is given only the source and the
  // row.
  int32_t dimension = source->Param;
  auto* courier = Ew::New<RRTLevelCourier>();
  courier->ItemIndex = row;
  SkinBin::DynamicRatingData& data = RRTData();
  // Region and dimension, then the level, then the query: GetLevelInfo answers for what is
  // selected at that moment.
  data.SetRegionDimension(StoredRatingRegion(), dimension);
  data.SetLevel(row);
  data.GetLevelInfo();
  courier->Text =
      EwGetStringLength(data.LevelName) > 0 ? static_cast<XString>(data.LevelName) : Strings::Text(Strings::SID_NONE);
  courier->LevelText = data.LevelText;
  // Taken from the edited copy rather than from the level info, so a toggle not yet applied is
  // still shown after a reload.
  courier->Blocked = data.GetRRTArray(dimension, row) != 0;
  return courier;
}

// A level row takes a level courier and shows; without one it hides.
template <class Row>
XObject* SetLevelRow(Row& row, XObject* data) {
  auto* courier = Ew::Cast<RRTLevelCourier>(data);
  if (!courier) {
    // Needed by the grid, where the whole pool stays in use and rows beyond the level count
    // receive no courier.
    row.OnSetVisible(false);
    return data;
  }
  row.OnSetText(courier->Text);
  row.LevelIndex = courier->ItemIndex;
  row.LevelText = courier->LevelText;
  row.OnSetIsChecked(courier->Blocked);
  // Undoes an earlier hide when the control is reused for a level that exists.
  row.OnSetVisible(true);
  return data;
}

// The reverse of SetLevelRow; a courier of another type is replaced by a new level courier.
template <class Row>
XObject* GetLevelRow(Row& row, XObject* data) {
  auto* courier = Ew::Cast<RRTLevelCourier>(data);
  if (!courier) courier = Ew::New<RRTLevelCourier>();
  courier->Text = row.Text;
  courier->ItemIndex = row.LevelIndex;
  courier->LevelText = row.LevelText;
  courier->Blocked = row.IsChecked;
  return courier;
}

// The focused level row of a list changes the copy.
template <class Row>
void BlockFocusedLevel(ListClass& list, int32_t dimension) {
  auto* row = Ew::Cast<Row>(list.Focus.get());
  if (!row) return;
  // The check mark is read as the new state, so the row must have toggled before its activation
  // arrives here.
  SetLevelBlock(dimension, row->LevelIndex, row->IsChecked);
  // In a graduated dimension other levels may have changed along with this one, so the whole list
  // is refilled.
  list.Reload();
}

// The top edge stays; a negative height becomes 0.
void SetHeight(ListClass& list, int32_t height) {
  XRect b = list.Bounds;
  list.OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point1.Y + std::max(height, 0)));
}

}  // namespace

// Without a store the answer is 0, which callers treat as no region.
int32_t StoredRatingRegion() {
  PersistentData::PersistentData* store = RRTDevice()->PersistentData;
  return store ? store->GetInteger(EwNewStringAnsi("RRTRegion")) : 0;
}

// The row number is the dimension number, so the source is not needed. Grid and single list share
// one builder but have separate getters, because getters are looked up by exact list class.
XObject* ListDataSource::GetRRTDimensionItemData(ListDataSource*, int32_t row) { return NewDimensionCourier(row); }
XObject* ListDataSource::GetRRTLevelItemData(ListDataSource* source, int32_t row) {
  return NewLevelCourier(source, row);
}
XObject* ListDataSource::GetWyrRRTDimensionItemData(ListDataSource*, int32_t row) { return NewDimensionCourier(row); }
XObject* ListDataSource::GetWyrRRTLevelItemData(ListDataSource* source, int32_t row) {
  return NewLevelCourier(source, row);
}

// RRTLevelItem

RRTLevelItem::RRTLevelItem(XObject* link, XHandle argument) : ParentalLocks::RatingItem(link, argument) {
  OnSetNonfocused_BackgroundColor(XColor{64, 64, 64, 255});
  CaptionText.OnSetBounds(MakeRect(4, 0, 96, 32));
  IconImage.OnSetBounds(MakeRect(3, 3, 31, 27));
  OnSetBounds(MakeRect(0, 0, kGridColumnWidth, 28));
}

XObject* RRTLevelItem::SetData(XObject* data) { return SetLevelRow(*this, data); }
XObject* RRTLevelItem::GetData(XObject* data) { return GetLevelRow(*this, data); }

// RRTLevelList

RRTLevelList::RRTLevelList(XObject* link, XHandle argument) : ListClass(link, argument) {
  // The height of 252 holds eight rows of 28 with seven intervals of 4.
  OnSetBounds(MakeRect(0, 0, kGridColumnWidth, 252));
  MaxItemNum = RRTGridLevels;
  ItemClass = &RRTLevelItem::EwClass;
  ItemInterval = 4;
  WrapAround = false;
  OnActivateOption = Ew::MakeSlot<&RRTLevelList::SetRatingBlock>(this);
}

int32_t RRTLevelList::GetItemsNum(Primitives::KeyRoutingParameter*) { return LevelCountOf(Dimension); }

// Does the work of the base Initialize itself, with the full pool shown whatever the number of
// levels. Dimension must be set beforehand.
void RRTLevelList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // A column passes no parameter, and the parent then stays as it was.
  if (parameter) Parent = parameter->Parent.get();
  int32_t levels = GetItemsNum(parameter);
  // Keeps every control enabled and in use; SetLevelRow hides the rows that have no level.
  OnSetItemNum(MaxItemNum);
  if (!DataSource) OnSetDataSource(Ew::New<ListDataSource>());
  // Param and Num are set before Reload, so that the refill shows this dimension.
  DataSource->Param = Dimension;
  DataSource->Num = levels;
  Reload();
  OnSetCurrentItemIndex(GetFocusItemIndex() + 1);
}

// Differs from the base for the increase key alone: a step beyond the last level returns null and
// sends no signal, leaving the key to others, while the base would report it as handled.
XObject* RRTLevelList::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || key->KeyCode != IncreaseKey) return ListClass::HandleEvent(event);
  Core::View* focus = Focus;
  int32_t cursor = DataSource ? DataSource->Cursor : 0;
  if (ScrollItems(1) == 0) return nullptr;
  // The same two signals in the same order as in the base: the first only for a scroll under an
  // unchanged focus, the second after every successful step.
  if (DataSource && DataSource->Cursor != cursor && Focus.get() == focus) EwSignal(OnFocusOption, this);
  EwSignal(FocusMove, this);
  return this;
}

void RRTLevelList::SetRatingBlock(XObject*) { BlockFocusedLevel<RRTLevelItem>(*this, Dimension); }

// The help text is that of the focused level; without a focused level row there is none.
XString RRTLevelList::GetButtonHelp() {
  auto* row = Ew::Cast<RRTLevelItem>(Focus.get());
  return row ? static_cast<XString>(row->LevelText) : nullptr;
}

// RRTDimensionItem

RRTDimensionItem::RRTDimensionItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  // One small font for all states, so the caption keeps its size when the focus enters the column.
  Resources::Font* small = RRTFont(Fonts::SmallFont);
  OnSetNonfocused_TextFont(small);
  OnSetFocused_TextFont(small);
  OnSetDefault_TextFont(small);
  OnSetTextFont(small);
  OnSetTextAlignH(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  // The column is its caption above its levels: no button art.
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  IconImage.OnSetVisible(false);
  // From 24 to 276 gives the level list its full 252 pixels and leaves the strip above free for
  // the caption.
  Levels.OnSetBounds(MakeRect(0, 24, kGridColumnWidth, 276));
  Add(&Levels, 0);
  // Within the column the focus rests on the level list, not on the caption.
  OnSetFocus(&Levels);
  OnSetBounds(MakeRect(0, 0, kGridColumnWidth, 280));
}

void RRTDimensionItem::Refresh() {
  ListItem::Refresh();
  // Set after the base refresh and kept to 20 pixels, clear of the levels that begin at 24.
  CaptionText.OnSetBounds(MakeRect(2, 0, Core::RectWidth(Bounds), 20));
}

XObject* RRTDimensionItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ListCourier>(data);
  if (!courier) return data;
  // Levels.Initialize takes the level count and the source's Param from this field, so it has to
  // be set first.
  Levels.Dimension = courier->ItemIndex;
  DimensionIndex = courier->ItemIndex;
  // The level rows receive this slot when the first Initialize builds their pool, so it must be in
  // place by then.
  Levels.OnFocusOption = OnFocus;
  Levels.FocusMove = Ew::MakeSlot<&RRTDimensionItem::DoFocusMove>(this);
  // A column reused for another dimension is refilled here; null is accepted because only the
  // parent would be read from the parameter.
  Levels.Initialize(nullptr);
  return data;
}

XObject* RRTDimensionItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ListCourier>(ListItem::GetData(data));
  // The base filled in its own row field; the dimension kept by the column replaces it.
  courier->ItemIndex = DimensionIndex;
  return courier;
}

// Passes a move among the levels on, with the column as the sender instead of its inner list.
void RRTDimensionItem::DoFocusMove(XObject*) { EwSignal(FocusMove, this); }

// RRTDimensionList

RRTDimensionList::RRTDimensionList(XObject* link, XHandle argument) : ListClass(link, argument) {
  Background.OnSetColor(XColor{40, 41, 42, 255});
  Background.OnSetBounds(MakeRect(0, 20, 630, 280));
  Add(&Background, 0);
  MaxItemNum = RRTGridColumns;
  ItemClass = &RRTDimensionItem::EwClass;
  // Columns stand side by side and Left and Right step through them, which leaves Up and Down to
  // the level lists inside.
  ArrangeMode = 0;
  ItemXOffset = 4;
  ItemInterval = 4;
  DecreaseKey = Core::Left;
  IncreaseKey = Core::Right;
  WrapAround = false;
  OnSetBounds(MakeRect(0, 0, 634, 280));
}

int32_t RRTDimensionList::GetItemsNum(Primitives::KeyRoutingParameter*) { return DimensionCountOfStoredRegion(); }

void RRTDimensionList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  XRect b = Bounds;
  // Each column that is not shown takes its width and interval off the full 634: two missing ones
  // leave 634 - 2 * 126 = 382.
  int32_t missing = RRTGridColumns - std::max(ItemNum, 0);
  int32_t width = 634 - (kGridColumnWidth + ItemInterval) * missing;
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point1.X + width, b.Point2.Y));
  // Without a region there is nothing to copy, and no level to show.
  int32_t levels = 0;
  if (ItemNum > 0) {
    RRTData().LoadRRTArray();
    levels = RRTData().MaxLevelCount;
  }
  // The height follows the dimension with the most levels: two levels fewer than the grid can hold
  // give 280 - 64 = 216.
  if (levels < RRTGridLevels) SetHeight(*this, 280 - kGridLevelHeight * (RRTGridLevels - levels));
  OnSetVisible(levels > 0);
}

// Gives the columns the list's own FocusMove, so a move inside a column reaches the same receiver
// as a move between columns. The slot must be set before Initialize, which calls this hook.
void RRTDimensionList::InitializeItems() {
  for (int32_t k = 0; k < GetCount(); ++k)
    if (auto* column = Ew::Cast<RRTDimensionItem>(GetCtrlAt(k))) column->FocusMove = FocusMove;
}

void RRTDimensionList::Refresh() {
  ListClass::Refresh();
  // Starts at 20 so that the captions stay above it, and follows the list when Initialize narrows
  // or shortens it.
  Background.OnSetBounds(MakeRect(0, 20, Core::RectWidth(Bounds), Core::RectHeight(Bounds)));
}

// Toggles touch the copy alone until this call. The unused sender parameter lets the method serve
// as a slot.
void RRTDimensionList::ApplyRRT(XObject*) { RRTData().ApplyRRTArray(); }

XString RRTDimensionList::GetButtonHelp() {
  auto* column = Ew::Cast<RRTDimensionItem>(Focus.get());
  return column ? column->GetButtonHelp() : nullptr;
}

// WyrRRTDimensionItem

WyrRRTDimensionItem::WyrRRTDimensionItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 250, kDimensionRowHeight));
  OnSetDefault_TextColor(XColor{132, 132, 132, 255});
  OnSetDisabled_TextColor(XColor{88, 88, 88, 255});
  OnSetNonfocused_TextColor(XColor{200, 200, 200, 255});
  OnSetFocused_TextColor(XColor{200, 200, 200, 255});
  // The larger focus font would move the caption as the focus passes.
  OnSetFocused_TextFont(TextFont);
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  // The focus bar lies behind the caption as the row's background.
  RestackBack(&BackgroundRect);
  RestackBack(&IconImage);
  // The icon plays the part of the focus bar: further down the other states get no icon and only
  // the focused one gets a picture.
  IconImage.OnSetBitmap(RRTBitmap(Bitmaps::InputListSource0));
  IconImage.OnSetAutoSize(false);
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  OnSetNonfocused_Icon(nullptr);
  OnSetDefault_Icon(nullptr);
  OnSetDisabled_Icon(nullptr);
  OnSetFocused_Icon(RRTBitmap(Bitmaps::CECInputDialogButtonFocus));
  OnSetTextAlignH(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
}

// The bar is stretched over the whole row, and the caption keeps a margin of 8 at both ends.
void WyrRRTDimensionItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  IconImage.OnSetBounds(MakeRect(0, 0, w, h));
  CaptionText.OnSetBounds(MakeRect(8, 0, w - 8, h));
}

XObject* WyrRRTDimensionItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<ListCourier>(data)) DimensionIndex = courier->ItemIndex;
  return data;
}

XObject* WyrRRTDimensionItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ListCourier>(ListItem::GetData(data));
  courier->ItemIndex = DimensionIndex;
  return courier;
}

// WyrRRTDimensionList

WyrRRTDimensionList::WyrRRTDimensionList(XObject* link, XHandle argument) : ListClass(link, argument) {
  // The height of 224 holds eight rows of 28 without an interval; the width of 290 is a row of 250
  // with 20 on either side.
  OnSetBounds(MakeRect(0, 0, 290, 224));
  MaxItemNum = RRTDimensionRows;
  ItemClass = &WyrRRTDimensionItem::EwClass;
  ItemXOffset = 20;
  WrapAround = false;
  OnActivateOption = Ew::MakeSlot<&WyrRRTDimensionList::DoActivate>(this);
  SetUpIndicators(*this, PrevArrow, MakeRect(180, 0, 200, 20), NextArrow, MakeRect(180, 280, 200, 300));
}

int32_t WyrRRTDimensionList::GetItemsNum(Primitives::KeyRoutingParameter*) { return DimensionCountOfStoredRegion(); }

void WyrRRTDimensionList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // A fresh copy each time the screen opens; the region is selected first,
  // so that the copy is the region's.
  if (DimensionCountOfStoredRegion() > 0) RRTData().LoadRRTArray();
  ListClass::Initialize(parameter);
  // ItemNum is capped at the pool size, so this is not negative. Three missing rows give 224 - 84
  // = 140; with more dimensions than rows the height stays and the list scrolls.
  int32_t missing = RRTDimensionRows - std::max(ItemNum, 0);
  if (missing > 0) SetHeight(*this, 224 - (kDimensionRowHeight + ItemInterval) * missing);
}

void WyrRRTDimensionList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, PrevArrow, NextArrow);
}

void WyrRRTDimensionList::DoActivate(XObject* sender) {
  auto* row = Ew::Cast<WyrRRTDimensionItem>(sender);
  // The parent is asked for an interface rather than a class. If it does not offer one, activating
  // a row does nothing.
  auto* owner = dynamic_cast<RRTDimensionOwner*>(Parent.get());
  if (row && owner) owner->OpenLevels(row->DimensionIndex);
}

// WyrRRTLevelItem

WyrRRTLevelItem::WyrRRTLevelItem(XObject* link, XHandle argument) : ParentalLocks::WyrRatingItem(link, argument) {
  CaptionText.OnSetBounds(MakeRect(4, 0, 96, 32));
  IconImage.OnSetBounds(MakeRect(3, 3, 31, 27));
  OnSetBounds(MakeRect(0, 0, 180, kLevelRowHeight));
}

XObject* WyrRRTLevelItem::SetData(XObject* data) { return SetLevelRow(*this, data); }
XObject* WyrRRTLevelItem::GetData(XObject* data) { return GetLevelRow(*this, data); }

// WyrRRTLevelList

WyrRRTLevelList::WyrRRTLevelList(XObject* link, XHandle argument) : ListClass(link, argument) {
  // The height of 222 holds six rows of 32 with five intervals of 6.
  OnSetBounds(MakeRect(0, 0, 220, 222));
  MaxItemNum = RRTLevelRows;
  ItemClass = &WyrRRTLevelItem::EwClass;
  ItemXOffset = 20;
  ItemInterval = 6;
  WrapAround = false;
  OnActivateOption = Ew::MakeSlot<&WyrRRTLevelList::SetRatingBlock>(this);
  SetUpIndicators(*this, PrevArrow, MakeRect(180, 0, 200, 20), NextArrow, MakeRect(180, 280, 200, 300));
}

int32_t WyrRRTLevelList::GetItemsNum(Primitives::KeyRoutingParameter*) { return LevelCountOf(Dimension); }

void WyrRRTLevelList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The rows of the first refill are this dimension's.
  if (!DataSource) OnSetDataSource(Ew::New<ListDataSource>());
  // Set before the base Initialize, which keeps an existing source, gives it the new count and
  // reloads at once. Dimension must therefore be assigned before this method is called.
  DataSource->Param = Dimension;
  ListClass::Initialize(parameter);
  // Two missing rows give 222 - 76 = 146. Six would give -6, which SetHeight raises to 0.
  int32_t missing = RRTLevelRows - std::max(ItemNum, 0);
  if (missing > 0) SetHeight(*this, 222 - (kLevelRowHeight + ItemInterval) * missing);
}

void WyrRRTLevelList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, PrevArrow, NextArrow);
}

void WyrRRTLevelList::SetRatingBlock(XObject*) { BlockFocusedLevel<WyrRRTLevelItem>(*this, Dimension); }

}  // namespace ListForm
