/*
 * Maps a window of items onto the controls: with the focus at position f, control k shows the item
 * at offset k - f from the cursor. Scrolling moves the cursor first, then places the focus, and
 * last shifts or refills the data so that the controls agree with both. With Fixed set the focus
 * stays where it is and only the data moves.
 */
#include "units/Primitives/ListForm.h"

EW_DEFINE_CLASS(Primitives::KeyRoutingListForm, Primitives::KeyRoutingForm)

namespace Primitives {

KeyRoutingListForm::KeyRoutingListForm(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {
  // The refill is posted because virtual calls made during construction would not reach the
  // subclass's items.
  Reload();
}

int32_t KeyRoutingListForm::FocusPosition() { return GetIndexOf(Forms::AsCtrl(Focus)); }

void KeyRoutingListForm::Reload() {
  EwPostSignal(Ew::MakeSlot<&KeyRoutingListForm::forceReload>(this));
  PostUpdateScrollBars();
}

void KeyRoutingListForm::OnSetPrevIndicator(Forms::Indicator* value) {
  if (value == PrevIndicator.get()) return;
  PrevIndicator = value;
  PostUpdateScrollBars();
}

void KeyRoutingListForm::OnSetNextIndicator(Forms::Indicator* value) {
  if (value == NextIndicator.get()) return;
  NextIndicator = value;
  PostUpdateScrollBars();
}

void KeyRoutingListForm::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  KeyRoutingForm::UpdateCtrlState(oldState, newState);
  if (oldState == newState) return;
  if (PrevIndicator) PrevIndicator->UpdateCtrlState(oldState, newState);
  if (NextIndicator) NextIndicator->UpdateCtrlState(oldState, newState);
}

void KeyRoutingListForm::updateScrollBars(XObject*) {
  int32_t f = FocusPosition();
  int32_t n = GetCount();
  // The first control shows offset -f and the last n - f - 1, so these are the items just outside.
  // With f = 1 and n = 4 they are offsets -2 and 3.
  if (PrevIndicator) PrevIndicator->OnSetEnabled(f != -1 && IsItemValid(-f - 1));
  if (NextIndicator) NextIndicator->OnSetEnabled(f != -1 && IsItemValid(n - f));
  if (Forms::ScrollBar* bar = ScrollBar) {
    int32_t content = GetItemsCount();
    int32_t pos = GetCursor();
    bar->OnSetContent(content);
    bar->OnSetPos(pos);
    bar->OnSetPage(pos == -1 ? content : 1);
  }
}

void KeyRoutingListForm::OnSetFixed(bool value) {
  if (value == Fixed) return;
  Fixed = value;
  int32_t f = FocusPosition();
  if (!value && f != -1) FocusCtrlAt(AdjustFocus(f, GetCount()));
}

// AdjustFocus divides by this value, so it must never be 0.
void KeyRoutingListForm::OnSetItemsPerRow(int32_t value) { ItemsPerRow = value < 1 ? 1 : value; }

// Call it after MoveCursor: the validity checks count from the cursor's new item.
int32_t KeyRoutingListForm::AdjustFocus(int32_t i, int32_t n) {
  const int32_t rows = ItemsPerRow;
  // Keep the column: the same column in the first or the last grid line.
  if (i < 0) {
    // The remainder keeps the sign of i: with 3 per row, -1 gives -1 and so position 2, while -3
    // gives 0.
    int32_t rem = i % rows;
    i = rem != 0 ? rem + rows : 0;
  }
  // With n = 9 and 3 per row, 10 becomes 9 - 3 + 1 = 7, the same column in the last line.
  if (i >= n) i = n - rows + i % rows;
  // A grid with fewer controls than one line would put the focus outside the controls.
  if (i >= n) i = n - 1;
  if (i < 0) i = 0;

  // No empty controls above the focus.
  const int32_t first = i;
  // Each missing item above moves the focus up by one: at position 3 with a single item before the
  // cursor, it ends at 1.
  for (int32_t offset = -first; offset <= -1; ++offset) {
    if (IsItemValid(offset)) break;
    --i;
  }

  // Empty controls below the focus.
  const int32_t below = n - i - 1;
  // Counts the controls that would stay empty at the end; moving the focus down by that many fills
  // them, if enough earlier items exist.
  int32_t empty = below > 0 ? below : 0;
  for (int32_t offset = below; offset >= 1; --offset)
    if (IsItemValid(offset)) {
      empty = below - offset;
      break;
    }

  // Fill from the bottom by whole grid lines when earlier items exist.
  for (int32_t d = empty; d >= 1; --d)
    if (IsItemValid(-(i + d))) return i + d - d % rows;
  return i;
}

void KeyRoutingListForm::DoScrollItems(int32_t delta) {
  // Read after any focus change, since the offsets depend on it. For a delta of 1 or -1 only the
  // control at one end needs a new item.
  int32_t f = FocusPosition();
  if (f == -1 || delta == 0) return;
  int32_t n = GetCount();
  if (delta == 1) {
    ShiftPrev(GetItemData(n - f - 1));
    PostUpdateScrollBars();
  } else if (delta == -1) {
    ShiftNext(GetItemData(-f));
    PostUpdateScrollBars();
  } else {
    Reload();
  }
}

int32_t KeyRoutingListForm::ScrollItems(int32_t count) {
  int32_t moved = MoveCursor(count, 1);
  int32_t f = FocusPosition();
  if (!Fixed && f != -1) {
    int32_t t = AdjustFocus(f + moved, GetCount());
    if (t != f) {
      FocusCtrlAt(t);
      // The focus takes up part of the move and the data the rest. Moving by 1 from position 1 to
      // 2 leaves 0, so nothing is refilled; moving by 3 from position 2 of 4 to 3 leaves 2.
      DoScrollItems(f + moved - t);
      return moved;
    }
  }
  DoScrollItems(moved);
  return moved;
}

int32_t KeyRoutingListForm::ScrollRows(int32_t count) {
  int32_t moved = MoveCursor(count * ItemsPerRow, 1);
  int32_t f = FocusPosition();
  if (!Fixed && f != -1) {
    int32_t t = AdjustFocus(f + moved, GetCount());
    if (t != f) FocusCtrlAt(t);
  }
  Reload();
  return moved;
}

int32_t KeyRoutingListForm::ScrollPages(int32_t count) {
  int32_t n = GetCount();
  int32_t moved = MoveCursor(count * n, 1);
  int32_t f = FocusPosition();
  if (!Fixed && f != -1 && n > 0) {
    int32_t v = f + moved;
    // Adds the pages back for an upward move: f = 2, n = 5 and a move of -5 give -3, then 2, so a
    // full page keeps the position.
    if (v < 0) v -= count * n;
    FocusCtrlAt(AdjustFocus(v % n, n));
  }
  Reload();
  return moved;
}

int32_t KeyRoutingListForm::ScrollToFirst() {
  int32_t moved = MoveCursor(0, 0);
  int32_t shift = moved;
  int32_t f = FocusPosition();
  if (!Fixed && f != -1) {
    SelectFirst();
    // The focus goes to the top, so the window moves less than the cursor: from item 5 at position
    // 2, -5 + 2 = -3.
    shift += f;
  }
  DoScrollItems(shift);
  return moved;
}

int32_t KeyRoutingListForm::ScrollToLast() {
  int32_t moved = MoveCursor(0, 2);
  int32_t shift = moved;
  int32_t f = FocusPosition();
  if (!Fixed && f != -1) {
    int32_t t = AdjustFocus(f + moved, GetCount());
    if (t != f) {
      FocusCtrlAt(t);
      shift += f - t;
    }
  }
  DoScrollItems(shift);
  return moved;
}

void KeyRoutingListForm::forceReload(XObject*) {
  int32_t n = GetCount();
  if (FocusPosition() == -1 && IsItemValid(0)) SelectFirst();
  if (!Fixed && n > 0) {
    int32_t f = FocusPosition();
    int32_t t = AdjustFocus(f, n);
    if (t != f) FocusCtrlAt(t);
  }
  // Read again because the focus may have moved above, or been cleared by a disabled control.
  int32_t f = FocusPosition();
  int32_t k = 0;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); ctrl; ctrl = GetNextCtrl(ctrl)) ctrl->SetData(GetItemData(k++ - f));
  // Comes last because the loop counts its offsets from the focus. A later reload that finds an
  // item selects the first control again.
  if (!IsItemValid(0) && !Fixed) OnSetFocus(nullptr);
}

}  // namespace Primitives
