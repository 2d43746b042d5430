/*
 * Moves a cursor through a virtual list and shows the rows around it in a pool of reusable
 * controls. Initialize asks the hooks for the row count and the string, sizes the pool, hands both
 * values to the data source and then scrolls to the starting row. From there key presses either
 * scroll the rows or, outside ListMode, move the focus between controls. Row requests go to the
 * data source, which adds the offset to its Cursor and calls the getter of the list's class.
 * Cursor is 0-based, while the current item index is 1-based.
 */
#include "units/ListForm/ListClass.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/Font.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::ListCourier, XObject)
EW_DEFINE_CLASS(ListForm::ListItem, Button::IconButton)
EW_DEFINE_CLASS(ListForm::ListDataSource, XObject)
EW_DEFINE_ABSTRACT_CLASS(ListForm::ListClass, Primitives::KeyRoutingListForm)

namespace ListForm {

// ListItem

ListItem::ListItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 280, 28));
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetTextFont(medium);
  OnSetText(EwNewStringAnsi("ListItem"));
  OnSetDisabled_TextColor(XColor{88, 88, 88, 255});
  OnSetNonfocused_TextColor(SkinBin::Art::WhiteColor);
  OnSetFocused_TextColor(SkinBin::Art::FocusedTextColor);
  OnSetDefault_TextColor(SkinBin::Art::StandardTextColor);
  OnSetDisabled_TextFont(medium);
  OnSetDefault_TextFont(medium);
  OnSetNonfocused_TextFont(medium);
  // Row classes whose caption must not change font on focus set this one back to TextFont in their
  // own constructor.
  OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::EPGListFont));
  OnSetIcon(nullptr);
  IconImage.OnSetBounds(Core::MakeRect(11, 0, 104, 93));
}

XObject* ListItem::SetData(XObject* data) {
  if (auto* courier = Ew::Cast<ListCourier>(data)) {
    OnSetText(courier->Text);
    ItemIndex = courier->ItemIndex;
  }
  return data;
}

// The result is a ListCourier whatever came in. Overriding rows rely on that: they cast it and
// write to it without a test.
XObject* ListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ListCourier>(data);
  if (!courier) courier = Ew::New<ListCourier>();
  courier->Text = Text;
  courier->ItemIndex = ItemIndex;
  return courier;
}

// ListDataSource

ListDataSource::ListDataSource(XObject* link, XHandle argument) : XObject(link, argument) {
  // The position in this table becomes the index in SourceBitmaps, so reordering it changes which
  // picture an index yields.
  const XVariant<XResourceData>* sources[SourceBitmapCount] = {
      &Bitmaps::InputListSource0, &Bitmaps::InputListSource1, &Bitmaps::InputListSource2, &Bitmaps::InputListSource3,
      &Bitmaps::InputListSource4, &Bitmaps::InputListSource5, &Bitmaps::InputListSource6, &Bitmaps::InputListSource7,
      &Bitmaps::InputListSource8, &Bitmaps::InputListSource9};
  for (int32_t i = 0; i < SourceBitmapCount; ++i) SourceBitmaps[i] = SkinBin::Art::Bitmap(*sources[i]);
  // The guide's themes have English names only; the last three are unused.
  const char* themes[] = {"Movie",     "Sports",      "Children", "News",    "Religious",     "History",
                          "Educational", "Reality", "Cooking",  "Shopping", "Entertainment", "Travel"};
  // The bound 12 is the length of the table above and has to change with it.
  for (int32_t i = 0; i < 12; ++i) ThemeNames[i] = EwNewStringAnsi(themes[i]);
}

// With Num 5 and Cursor 3, a delta of 4 in mode 1 aims at row 7, is lowered to row 4 and returns
// 1, the distance really covered.
int32_t ListDataSource::MoveCursor(int32_t delta, int32_t mode) {
  int32_t target = 0;
  if (mode == 0)
    target = delta;
  else if (mode == 1)
    target = Cursor + delta;
  else if (mode == 2)
    target = Num - 1 + delta;
  // Raised first, then lowered: an empty list ends on -1.
  if (target < 0) target = 0;
  if (target > Num - 1) target = Num - 1;
  int32_t moved = target - Cursor;
  Cursor = target;
  return moved;
}

// Makes the same tests as GetItemData, but a true answer does not promise a courier, since the
// getter itself may still return null.
bool ListDataSource::HasItemData(XClass listClass, int32_t offset) const {
  int32_t row = Cursor + offset;
  return row >= 0 && row < Num && GetterOf(listClass) != nullptr;
}

// The getter receives the absolute row: Cursor 4 with offset -2 builds row 2.
XObject* ListDataSource::GetItemData(XClass listClass, int32_t offset) {
  int32_t row = Cursor + offset;
  if (row < 0 || row >= Num) return nullptr;
  RowGetter getter = GetterOf(listClass);
  return getter ? getter(this, row) : nullptr;
}

// ListClass

ListClass::ListClass(XObject* link, XHandle argument) : Primitives::KeyRoutingListForm(link, argument) {
  // A list never closes itself when its auto-close time runs out.
  OnTimeOut = XSlot{};
}

// Key releases and other events go to the base form, and so do the page keys outside ListMode.
XObject* ListClass::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return Primitives::KeyRoutingListForm::HandleEvent(event);
  // Focus and cursor are noted before the key acts, so that the end of the method can tell a
  // scroll from a change of focus.
  Core::View* focus = Focus;
  int32_t cursor = DataSource ? DataSource->Cursor : 0;
  uint16_t code = key->KeyCode;
  if (code == DecreaseKey) {
    // A step that reports no movement has met the end of the rows; only then does WrapAround jump
    // to the other end. The increase key below works the same way.
    if (!ListMode)
      MoveFocus(-1);
    else if (ScrollItems(-1) == 0 && WrapAround)
      ScrollToLast();
  } else if (code == IncreaseKey) {
    if (!ListMode)
      MoveFocus(1);
    else if (ScrollItems(1) == 0 && WrapAround)
      ScrollToFirst();
  } else if (ListMode && code == PageUpKey) {
    ScrollPages(-1);
  } else if (ListMode && code == PageDownKey) {
    ScrollPages(1);
  } else {
    return Primitives::KeyRoutingListForm::HandleEvent(event);
  }
  // The contents scrolled under a fixed focus row: no control changed focus,
  // so the list tells its owner itself.
  if (DataSource && Focus.get() == focus && DataSource->Cursor != cursor) EwSignal(OnFocusOption, this);
  // Sent for each key handled above, even when nothing moved.
  EwSignal(FocusMove, this);
  return this;
}

// The neighbour comes from GetScrolledItem and takes the focus only if it is a ListItem and a
// control was focused before.
void ListClass::MoveFocus(int32_t direction) {
  auto* focused = Ew::Cast<Primitives::KeyRoutingCtrl>(Forms::AsCtrl(Focus));
  Primitives::KeyRoutingCtrl* next = GetScrolledItem(focused, direction);
  if (Ew::Cast<ListItem>(next)) {
    if (focused) OnSetFocus(next);
  } else if (WrapAround) {
    if (direction < 0)
      SelectFirst();
    else
      SelectLast();
  }
}

// Circles through the controls whatever WrapAround says: after the last comes the first, and the
// reverse. Direction 0 counts as backward.
Primitives::KeyRoutingCtrl* ListClass::GetScrolledItem(Primitives::KeyRoutingCtrl* ctrl, int32_t direction) {
  if (!ctrl) return nullptr;
  Forms::Ctrl* next = nullptr;
  if (direction < 1) {
    next = GetPrevCtrl(ctrl);
    if (!next) next = GetLastCtrl();
  } else {
    next = GetNextCtrl(ctrl);
    if (!next) next = GetFirstCtrl();
  }
  return Ew::Cast<Primitives::KeyRoutingCtrl>(next);
}

// The new size is read back from Bounds after the base has stored it. A mere move of the list
// posts no refresh.
void ListClass::OnSetBounds(XRect value) {
  XPoint old = Core::RectSize(Bounds);
  Primitives::KeyRoutingListForm::OnSetBounds(value);
  XPoint now = Core::RectSize(Bounds);
  if (old.X != now.X || old.Y != now.Y) EwPostSignal(Ew::MakeSlot<&ListClass::RefreshSlot>(this));
}

void ListClass::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingListForm::Initialize(parameter);
  // A negative count from a hook would leave the cursor below -1.
  int32_t rows = std::max(GetItemsNum(parameter), 0);
  Ew::String text = GetStringParam();
  // A list of 20 rows with MaxItemNum 6 shows 6 controls; one of 3 rows shows 3.
  OnSetItemNum(std::min(MaxItemNum, rows));
  // Num and StringParam go in before Reload, so that the refill works with the new values.
  if (DataSource) {
    DataSource->Num = rows;
    DataSource->StringParam = text;
    Reload();
  } else {
    OnSetDataSource(Ew::New<ListDataSource>());
    DataSource->Num = rows;
    DataSource->StringParam = text;
  }
  // Has to follow OnSetItemNum, because the hook walks through the controls of the pool.
  InitializeItems();
  // The hook answers 0-based and the setter takes a 1-based row: an answer of 3 is passed as 4 and
  // scrolls three rows on from the first.
  OnSetCurrentItemIndex(GetFocusItemIndex() + 1);
}

// Mode 0 lays the controls side by side, mode 1 one below the other, and other modes leave them in
// place. Controls 27 high with an interval of 2 and no offset land at 0, 29 and 58.
void ListClass::Refresh() {
  LockDisabledItems(true);
  if (ArrangeMode == 0 || ArrangeMode == 1) {
    int32_t x = ItemXOffset, y = ItemYOffset;
    for (Forms::Ctrl* ctrl = GetFirstCtrl(); ctrl; ctrl = GetNextCtrl(ctrl)) {
      // Shifts by the difference from the present place, so repeated calls give the same layout.
      XRect placed = Core::RectMove(ctrl->Bounds, XPoint{x - ctrl->Bounds.Point1.X, y - ctrl->Bounds.Point1.Y});
      ctrl->OnSetBounds(placed);
      if (ArrangeMode == 0)
        x = placed.Point2.X + ItemInterval;
      else
        y = placed.Point2.Y + ItemInterval;
    }
  }
  LockDisabledItems(false);
}

int32_t ListClass::MoveCursor(int32_t delta, int32_t mode) {
  return DataSource ? DataSource->MoveCursor(delta, mode) : 0;
}

XObject* ListClass::GetItemData(int32_t offset) {
  return DataSource ? DataSource->GetItemData(EwClassOf(this), offset) : nullptr;
}

bool ListClass::IsItemValid(int32_t offset) {
  return DataSource && DataSource->HasItemData(EwClassOf(this), offset);
}

int32_t ListClass::GetItemsCount() { return DataSource ? DataSource->Num : 0; }

// ItemNum is -1 until the first call, and the pool is built only on leaving that state. ItemClass,
// MaxItemNum and the option slots must therefore be set earlier.
void ListClass::OnSetItemNum(int32_t value) {
  if (value == ItemNum) return;
  int32_t old = ItemNum;
  ItemNum = value;
  if (!ItemClass) return;
  if (old < 0) {
    for (int32_t k = 0; k < MaxItemNum; ++k) {
      auto* ctrl = Ew::Cast<Primitives::KeyRoutingCtrl>(EwNewObjectIndirect(ItemClass, 0));
      if (!ctrl) continue;
      // The rows get the slots once, here; the list's own slot setters store the new value in the
      // list alone.
      ctrl->OnSetOnActivate(OnActivateOption);
      ctrl->OnSetOnFocus(OnFocusOption);
      ctrl->OnSetOnUnfocus(OnUnfocusOption);
      ctrl->OnSetTag(k);
      Add(ctrl, 0);
    }
    Refresh();
    // The new pool counts as fully shown, so the next loop hides the surplus: with six controls
    // and a value of 4, controls 5 and 4 go.
    old = MaxItemNum;
  }
  for (int32_t k = old - 1; k >= value; --k)
    if (Forms::Ctrl* ctrl = GetCtrlAt(k)) {
      ctrl->OnSetVisible(false);
      ctrl->OnSetEnabled(false);
    }
  // Growing from 4 to 6 shows controls 4 and 5 again; no control is created for it.
  for (int32_t k = old; k < value; ++k)
    if (Forms::Ctrl* ctrl = GetCtrlAt(k)) {
      ctrl->OnSetVisible(true);
      ctrl->OnSetEnabled(true);
    }
}

void ListClass::OnSetDataSource(ListDataSource* value) {
  if (value == DataSource.get()) return;
  DataSource = value;
  Reload();
}

// Starts from the first row, so the result does not depend on where the cursor stood.
void ListClass::OnSetCurrentItemIndex(int32_t value) {
  CurrentItemIndex = value;
  ScrollToFirst();
  ScrollItems(value - 1);
}

// Reading changes state: when the position differs from the stored one, the stored one moves to
// LastItemIndex. With 2 stored and control 4 focused it returns 5 and keeps 2 as the last; a
// second read changes nothing more.
int32_t ListClass::OnGetCurrentItemIndex() {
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

void FollowCaption(Views::Text& text, const Views::Text& caption) {
  if (text.Font.get() != caption.Font.get()) text.OnSetFont(caption.Font);
  if (!(text.Color == caption.Color)) text.OnSetColor(caption.Color);
}

bool EmptyListPassesKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Releases and events other than keys pass; only presses are filtered.
  if (!key || !key->IsDown) return true;
  switch (key->KeyCode) {
    case Core::Exit:
    case Core::Return:
    case Core::Clear:
    case Core::Tv:
      return true;
    default:
      return false;
  }
}

}  // namespace ListForm
