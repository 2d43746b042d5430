#include "units/Primitives/ListForm.h"

#include <vector>

EW_DEFINE_CLASS(Primitives::KeyRoutingListForm, Primitives::KeyRoutingForm)

namespace Primitives {

namespace {

Forms::Ctrl* AsCtrl(Core::View* view) { return dynamic_cast<Forms::Ctrl*>(view); }

std::vector<Forms::Ctrl*> EnabledCtrls(const Core::Group* group) {
  std::vector<Forms::Ctrl*> result;
  for (Core::View* view = group->FirstView; view; view = view->NextView)
    if (Forms::Ctrl* ctrl = AsCtrl(view); ctrl && ctrl->Enabled) result.push_back(ctrl);
  return result;
}

}  // namespace

KeyRoutingListForm::KeyRoutingListForm(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {
  Reload();
}

int32_t KeyRoutingListForm::CtrlCount() const {
  int32_t count = 0;
  for (Core::View* view = FirstView; view; view = view->NextView)
    if (AsCtrl(view)) ++count;
  return count;
}

Forms::Ctrl* KeyRoutingListForm::CtrlAt(int32_t position) const {
  if (position < 0) return nullptr;
  for (Core::View* view = FirstView; view; view = view->NextView)
    if (Forms::Ctrl* ctrl = AsCtrl(view)) {
      if (position == 0) return ctrl;
      --position;
    }
  return nullptr;
}

int32_t KeyRoutingListForm::FocusPosition() const {
  int32_t position = 0;
  for (Core::View* view = FirstView; view; view = view->NextView)
    if (AsCtrl(view)) {
      if (view == Focus.get()) return position;
      ++position;
    }
  return -1;
}

void KeyRoutingListForm::FocusCtrlAt(int32_t position) { OnSetFocus(CtrlAt(position)); }

void KeyRoutingListForm::FocusFirstEnabled() {
  std::vector<Forms::Ctrl*> ctrls = EnabledCtrls(this);
  if (!ctrls.empty()) OnSetFocus(ctrls.front());
}

void KeyRoutingListForm::ShiftTowardsFirst(XObject* data) {
  std::vector<Forms::Ctrl*> ctrls = EnabledCtrls(this);
  if (ctrls.empty()) return;
  for (size_t k = 0; k + 1 < ctrls.size(); ++k) ctrls[k]->SetData(ctrls[k + 1]->GetData(nullptr));
  ctrls.back()->SetData(data);
}

void KeyRoutingListForm::ShiftTowardsLast(XObject* data) {
  std::vector<Forms::Ctrl*> ctrls = EnabledCtrls(this);
  if (ctrls.empty()) return;
  for (size_t k = ctrls.size() - 1; k > 0; --k) ctrls[k]->SetData(ctrls[k - 1]->GetData(nullptr));
  ctrls.front()->SetData(data);
}

void KeyRoutingListForm::Reload() {
  EwPostSignal(Ew::MakeSlot<&KeyRoutingListForm::forceReload>(this));
}

void KeyRoutingListForm::OnSetFixed(bool value) {
  if (value == Fixed) return;
  Fixed = value;
  int32_t f = FocusPosition();
  if (!value && f != -1) FocusCtrlAt(AdjustFocus(f, CtrlCount()));
}

void KeyRoutingListForm::OnSetItemsPerRow(int32_t value) { ItemsPerRow = value < 1 ? 1 : value; }

int32_t KeyRoutingListForm::AdjustFocus(int32_t i, int32_t n) {
  const int32_t rows = ItemsPerRow;
  // Keep the column: the same column in the first or the last grid line.
  if (i < 0) {
    int32_t rem = i % rows;
    i = rem != 0 ? rem + rows : 0;
  }
  if (i >= n) i = n - rows + i % rows;
  // A grid with fewer controls than one line would put the focus outside the controls.
  if (i >= n) i = n - 1;
  if (i < 0) i = 0;

  // No empty controls above the focus.
  const int32_t first = i;
  for (int32_t offset = -first; offset <= -1; ++offset) {
    if (IsItemValid(offset)) break;
    --i;
  }

  // Empty controls below the focus.
  const int32_t below = n - i - 1;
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
  int32_t f = FocusPosition();
  if (f == -1 || delta == 0) return;
  int32_t n = CtrlCount();
  if (delta == 1) {
    ShiftTowardsFirst(GetItemData(n - f - 1));
  } else if (delta == -1) {
    ShiftTowardsLast(GetItemData(-f));
  } else {
    Reload();
  }
}

int32_t KeyRoutingListForm::ScrollItems(int32_t count) {
  int32_t moved = MoveCursor(count, 1);
  int32_t f = FocusPosition();
  if (!Fixed && f != -1) {
    int32_t t = AdjustFocus(f + moved, CtrlCount());
    if (t != f) {
      FocusCtrlAt(t);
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
    int32_t t = AdjustFocus(f + moved, CtrlCount());
    if (t != f) FocusCtrlAt(t);
  }
  Reload();
  return moved;
}

int32_t KeyRoutingListForm::ScrollPages(int32_t count) {
  int32_t n = CtrlCount();
  int32_t moved = MoveCursor(count * n, 1);
  int32_t f = FocusPosition();
  if (!Fixed && f != -1 && n > 0) {
    int32_t v = f + moved;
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
    FocusFirstEnabled();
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
    int32_t t = AdjustFocus(f + moved, CtrlCount());
    if (t != f) {
      FocusCtrlAt(t);
      shift += f - t;
    }
  }
  DoScrollItems(shift);
  return moved;
}

void KeyRoutingListForm::forceReload(XObject*) {
  int32_t n = CtrlCount();
  if (FocusPosition() == -1 && IsItemValid(0)) FocusFirstEnabled();
  if (!Fixed && n > 0) {
    int32_t f = FocusPosition();
    int32_t t = AdjustFocus(f, n);
    if (t != f) FocusCtrlAt(t);
  }
  int32_t f = FocusPosition();
  int32_t k = 0;
  for (Forms::Ctrl* ctrl : EnabledCtrls(this)) ctrl->SetData(GetItemData(k++ - f));
  if (!IsItemValid(0) && !Fixed) OnSetFocus(nullptr);
}

}  // namespace Primitives
