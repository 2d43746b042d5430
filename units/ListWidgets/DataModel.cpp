/*
 * Keeps an ordered list of items with a current item and a separate cursor, for chained lists and
 * for lists that produce items by index. In chained lists the Next links are the truth: changes
 * set Count to -1, and the next read walks the chain to renew the count, the Prev links and Last.
 * Indexes and the cursor count visible items, while hidden ones stay linked. External lists skip
 * that walk and have to override GetItemAtAbsolute, on which first, last and neighbour lookups
 * rest.
 */
#include "units/ListWidgets/DataModel.h"

#include <string>

#include "platform/psl.h"
#include "runtime/ewdebug.h"
#include "runtime/ewslot.h"

EW_DEFINE_CLASS(ListWidgets::DataItem, XObject)
EW_DEFINE_CLASS(ListWidgets::DataSource, XObject)

namespace ListWidgets {

namespace {

void RequireItem(DataItem* item) {
  if (!item) EwPanicAnsi("Item cannot be null");
}

bool IsEmpty(XString text) { return !text || EwGetStringLength(text) == 0; }

}  // namespace

DataItem::DataItem(XObject* link, XHandle argument) : XObject(link, argument) { Value = EwNewStringAnsi("Value"); }

DataSource* DataItem::OnGetgroup() {
  if (group) return group;
  if (Creator) return Creator;
  // An item embedded in a data source belongs to it.
  return Ew::Cast<DataSource>(EwOwner);
}

void DataItem::OnSetgroup(DataSource* value) { group = value; }

// The base GetPrev asks an external list for index UID - 1, so for the first entry the list's
// GetItemAtAbsolute has to cope with -1.
DataItem* DataItem::OnGetPrev() {
  DataSource* list = OnGetgroup();
  if (list && list->Type == DataSource::External) Prev = list->GetPrev(this);
  return Prev;
}

DataItem* DataItem::OnGetNext() {
  DataSource* list = OnGetgroup();
  if (list && list->Type == DataSource::External) Next = list->GetNext(this);
  return Next;
}

void DataItem::Select() {
  if (DataSource* list = OnGetgroup()) list->OnSetCurrent(this);
}

bool DataItem::IsSameAsItem(DataItem* other) {
  DataSource* list = OnGetgroup();
  if (list && list->Type == DataSource::External) return other && other->UID == UID;
  return other == this;
}

// Asking can itself choose a current item: OnGetCurrent falls back to the first one, so in a list
// where nothing was selected the first item reports true.
bool DataItem::IsSelected() {
  DataSource* list = OnGetgroup();
  if (!list) return false;
  return IsSameAsItem(list->OnGetCurrent());
}

void DataSource::Notify() { EwNotifyObjObservers(this, 0); }

void DataSource::Invalidate() {
  Count = -1;
  Notify();
}

// Acts as a trigger rather than a stored state: setting true makes a static list recount and tells
// the observers. The count is dropped for static lists alone; Insert and Remove do it for dynamic
// ones, and BuildList would never renew an external one.
void DataSource::OnSetChanged(bool value) {
  if (!value) EwPanicAnsi("This cannot be set to false");
  Changed = false;
  if (Type == Static) Count = -1;
  Notify();
}

// Does work only while Count is -1, so getters can call it freely. Hidden items get their Prev
// link and can become Last, but are not counted: A, hidden B, C gives a count of 2 with C as Last.
void DataSource::BuildList() {
  if (Count != -1 || Type == External) return;
  int32_t visible = 0;
  DataItem* previous = nullptr;
  for (DataItem* item = First; item; item = item->Next) {
    if (previous) item->Prev = previous;
    if (ItemIsVisible(item)) ++visible;
    previous = item;
  }
  Count = visible;
  Last = previous;
}

int32_t DataSource::OnGetCount() {
  BuildList();
  return Count;
}

// The fallback to the first item is stored without notifying the observers.
DataItem* DataSource::OnGetCurrent() {
  BuildList();
  if (!Current) Current = OnGetFirst();
  return Current;
}

void DataSource::OnSetCurrent(DataItem* item) {
  Current = item;
  Notify();
}

DataItem* DataSource::OnGetFirst() {
  BuildList();
  if (Type == External) First = GetItemAtAbsolute(0);
  return First;
}

void DataSource::OnSetFirst(DataItem* item) {
  if (Type == External) EwPanicAnsi("Impossible");
  First = item;
  // A dynamic list forgets its current item whenever its head changes.
  if (Type == Dynamic) OnSetCurrent(nullptr);
  Invalidate();
}

DataItem* DataSource::OnGetLast() {
  BuildList();
  if (Type == External) Last = GetItemAtAbsolute(OnGetCount() - 1);
  return Last;
}

void DataSource::OnSetLast(DataItem* item) {
  if (Type == External) EwPanicAnsi("Impossible");
  Last = item;
  Invalidate();
}

// A negative cursor means not placed yet; it is then taken from the current item, or 0 when there
// is none or it is not in the list. The upper clamp covers a list that has shrunk: cursor 7 with 5
// items left becomes 4.
int32_t DataSource::OnGetCursor() {
  if (Cursor < 0) {
    int32_t position = Current ? GetIndexOfVisible(Current) : 0;
    Cursor = position < 0 ? 0 : position;
  }
  int32_t count = OnGetCount();
  if (count > 0 && Cursor >= count) Cursor = count - 1;
  return Cursor;
}

// A negative value is accepted and makes the next OnGetCursor start from the current item again.
// Observers are not told.
void DataSource::OnSetCursor(int32_t value) {
  int32_t count = OnGetCount();
  if (count > 0 && value >= count) EwPanicAnsi("Cursor out of range");
  Cursor = value;
}

DataItem* DataSource::GetItemAtAbsolute(int32_t index) {
  if (Type == External) EwPanicAnsi("External must implement GetItemAtAbsolute");
  if (index < 0) return nullptr;
  int32_t position = 0;
  for (DataItem* item = OnGetFirst(); item; item = item->Next) {
    if (!ItemIsVisible(item)) continue;
    if (position++ == index) return item;
  }
  return nullptr;
}

// Two uses are accepted: the first item of an empty list, with neither neighbour given, or an item
// placed behind `after`. The old follower's Prev link is not touched here; Invalidate makes the
// next BuildList set it.
void DataSource::Insert(DataItem* item, DataItem* before, DataItem* after) {
  if (Type != Dynamic) EwPanicAnsi("Insert is only for dynamic lists");
  if (before && after) EwPanicAnsi("Before and after cannot both be set");
  if (before) EwPanicAnsi("Before not implemented");
  RequireItem(item);
  if (after) {
    if (after == Last) Last = item;
    item->Next = after->Next;
    item->Prev = after;
    item->group = this;
    after->Next = item;
  } else {
    if (First || Last) EwPanicAnsi("First and Last must be null");
    First = item;
    Last = item;
    item->group = this;
    item->Prev = nullptr;
    item->Next = nullptr;
  }
  Invalidate();
}

// In an empty list nothing is unlinked and observers are still notified; in a filled one an item
// that is not linked panics. Removing the head goes through OnSetFirst and so clears Current even
// if another item was current.
void DataSource::Remove(DataItem* item) {
  if (Type != Dynamic) EwPanicAnsi("Remove is only for dynamic lists");
  RequireItem(item);
  if (First) {
    // The predecessor is found by the walk: Prev may be stale until BuildList.
    DataItem* predecessor = nullptr;
    DataItem* walk = First;
    while (walk && walk != item) {
      predecessor = walk;
      walk = walk->Next;
    }
    if (!walk) EwPanicAnsi("Item not part of list");
    DataItem* successor = item->Next;
    if (item == Current) Current = nullptr;
    if (predecessor) {
      predecessor->Next = successor;
    } else {
      OnSetFirst(successor);
    }
    if (successor) {
      successor->Prev = predecessor;
    } else {
      Last = predecessor;
    }
    // The links are cleared after the neighbours are joined, so a walk from the removed item
    // cannot lead back into the list.
    item->Prev = nullptr;
    item->Next = nullptr;
    item->group = nullptr;
  }
  Invalidate();
}

DataItem* DataSource::GetNext(DataItem* item) {
  RequireItem(item);
  if (Type == External) return GetItemAtAbsolute(item->UID + 1);
  return item->Next;
}

DataItem* DataSource::GetPrev(DataItem* item) {
  RequireItem(item);
  if (Type == External) return GetItemAtAbsolute(item->UID - 1);
  return item->Prev;
}

// Counts hidden items too, unlike GetIndexOfVisible: with A, hidden B, C, item C is at 2 here and
// at 1 there.
int32_t DataSource::GetIndexOf(DataItem* item) {
  RequireItem(item);
  if (Type == External) return item->UID;
  int32_t position = 0;
  for (DataItem* walk = OnGetFirst(); walk; walk = walk->Next, ++position)
    if (walk == item) return position;
  return -1;
}

// A hidden item gets the index of the next visible one. If none follows, that equals the count,
// which OnGetCursor clamps.
int32_t DataSource::GetIndexOfVisible(DataItem* item) {
  RequireItem(item);
  if (Type == External) return item->UID;
  int32_t position = 0;
  for (DataItem* walk = OnGetFirst(); walk; walk = walk->Next) {
    if (walk == item) return position;
    if (ItemIsVisible(walk)) ++position;
  }
  return -1;
}

// Steps with OnGetNext, since external items have no chain of their own to follow. Hidden items
// are passed over even when their UID matches.
DataItem* DataSource::GetItemByUID(int32_t uid) {
  for (DataItem* walk = OnGetFirst(); walk; walk = walk->OnGetNext())
    if (ItemIsVisible(walk) && walk->UID == uid) return walk;
  return nullptr;
}

int32_t DataSource::MoveCursor(int32_t offset, uint16_t origin) {
  int32_t count = OnGetCount();
  int32_t old = OnGetCursor();
  // With 5 items and the cursor at 4, moving by 1 gives target 5, cursor 0 and a return value of
  // 1; FromEnd with -1 gives target 4. An unknown origin goes to 0. Observers are not notified.
  int32_t target = origin == FromCursor ? old + offset : origin == FromStart ? offset : origin == FromEnd ? count + offset : 0;
  // One lap of wrap-around each way.
  if (target < count) {
    Cursor = target < 0 ? target + count : target;
  } else {
    Cursor = target - count;
  }
  return target - old;
}

DataItem* DataSource::GetItemAtRelative(int32_t offset) {
  int32_t count = OnGetCount();
  if (count < 1) return GetItemAtAbsolute(0);
  int32_t index = OnGetCursor() + offset;
  if (index < 0) {
    index += count;
  } else if (index >= count) {
    index -= count;
  }
  return GetItemAtAbsolute(index);
}

// Built from right to left while climbing through each list's Parent item: "Trip" in a list whose
// parent is "Movies" gives "Movies.Trip". An item without a caption still leaves its dot.
XString DataSource::CursorPath() {
  DataItem* item = GetItemAtRelative(0);
  XString text = EwNewStringAnsi("");
  if (!item) return text;
  DataItem* current = OnGetCurrent();
  if (item->IsSelected() && current && !current->DataSourceClass) text = EwNewStringAnsi(" *");
  // Bounded: a list that is its own ancestor must not hang the print.
  for (int depth = 0; item && depth < 64; ++depth) {
    if (!IsEmpty(item->Caption)) text = EwConcatString(item->Caption, text);
    DataSource* list = item->OnGetgroup();
    if (!list || !list->Parent) break;
    text = EwConcatString(EwNewStringAnsi("."), text);
    item = list->Parent;
  }
  return text;
}

void DataSource::PrintCursor() {
  XString path = CursorPath();
  int32_t length = EwGetStringLength(path);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  EwStringToAnsi(path, text.data(), length + 1, '?');
  PslGuiSettingsPrintQaOutput(globalPsl, text.c_str());
}

// The class is checked before the cast, because EwNewObjectIndirect builds whatever class it is
// given.
DataItem* DataSource::Make(XClass itemClass) {
  if (!itemClass || !EwCastClass(itemClass, &DataItem::EwClass)) return nullptr;
  auto* item = static_cast<DataItem*>(EwNewObjectIndirect(itemClass, 0));
  item->Creator = this;
  return item;
}

}  // namespace ListWidgets
