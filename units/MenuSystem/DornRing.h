// The rolling column of the main menu's icons and of a sub-menu's rows: the
// entries rest in fixed slots, Up and Down slide every visible entry one slot
// in six steps while the entry entering at one end fades in and the one
// leaving at the other fades out, and the column wraps around. When every
// entry is visible, a spare wrap item stands in for the entry that wraps.
//
// A page that rolls provides: the fields MovingUp, VisibleCount,
// StartPosition, MoveFrame, MoveEffects, SlotPositions, WrapItem and the
// Animating flag (OnSetAnimating), HeldKey; ItemBounds and PositionShift; the slots
// MoveTriggerSlot, MoveEndSlot and ApplyCurrentItemIndex; CloseBeside (what
// a move closes first) and CopyIntoWrapItem.
#pragma once

#include <algorithm>

#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Forms/Form.h"
#include "units/SkinControls/MenuEffect.h"

namespace MenuSystem::Ring {

inline constexpr int32_t SlotCount = 8;
inline constexpr int32_t MaxVisible = 6;
inline constexpr int32_t EffectCount = MaxVisible + 1;
inline constexpr int32_t MoveSteps = 6;
inline constexpr int32_t StepPeriodMs = 50;

// The bounds of a control as a rectangle property an effect can drive.
XRef BoundsOf(Core::Group* group);

// The running-animation counter of the device interface, which keeps the GUI
// loop stepping quickly.
void StartDeviceAnimation();
void StopDeviceAnimation();

// The property setter: acts on a change only, so every rise has its fall.
template <class Page>
void SetAnimating(Page& page, bool value) {
  if (value == page.Animating) return;
  page.Animating = value;
  if (value)
    StartDeviceAnimation();
  else
    StopDeviceAnimation();
}

template <class Page>
XRect SlotRect(const Page& page, int32_t slot) {
  return Core::RectAt(Page::ItemBounds, page.SlotPositions[std::clamp(slot, 0, SlotCount - 1)]);
}

// One of the ItemsNum entries, by 0-based index; null outside them.
template <class Page>
Forms::Ctrl* ItemAt(Page& page, int32_t index) {
  if (index < 0 || index >= page.ItemsNum) return nullptr;
  return page.GetCtrlAt(index);
}

template <class Page>
int32_t Wrapped(const Page& page, int32_t index) {
  int32_t n = std::max(page.ItemsNum, 1);
  return ((index % n) + n) % n;
}

// The 0-based entry shown at a visible position.
template <class Page>
int32_t PositionToItem(const Page& page, int32_t position) {
  int32_t c = page.CurrentItemIndex;
  return Wrapped(page, position - page.StartPosition + Page::PositionShift + c - (c > 0 ? 1 : 0));
}

template <class Page>
void CreateEffects(Page& page) {
  int32_t last = std::min(page.StartPosition + page.VisibleCount, EffectCount - 1);
  for (int32_t j = page.StartPosition; j <= last; ++j) {
    auto* effect = Ew::New<SkinBin::MenuEffect>();
    effect->OnSetBegin(0);
    effect->OnSetPeriod(StepPeriodMs);
    effect->OnSetFactor(2);
    page.MoveEffects[j] = effect;
  }
}

template <class Page>
void DefineItemBounds(Page& page, int32_t item, int32_t position) {
  Forms::Ctrl* entry = ItemAt(page, item);
  if (!entry) return;
  entry->OnSetBounds(SlotRect(page, position + 1));
  entry->OnSetOpacity(255);
  entry->OnSetVisible(true);
}

// Every entry in its resting slot; the wrap item follows the entries or
// leaves when some entry is always hidden.
template <class Page>
void LayOut(Page& page) {
  if (auto* wrap = page.WrapItem.get(); wrap && wrap->ParentGroup.get() == &page) {
    if (page.VisibleCount < page.ItemsNum)
      page.Remove(wrap);
    else
      page.RestackTop(wrap);
  }
  if (page.VisibleCount >= page.ItemsNum) page.VisibleCount = page.ItemsNum;
  page.StartPosition = 0;
  for (int32_t i = 0; i < page.ItemsNum; ++i)
    if (Forms::Ctrl* entry = page.GetCtrlAt(i)) entry->OnSetVisible(false);
  CreateEffects(page);
  for (int32_t j = 0; j < page.VisibleCount; ++j) DefineItemBounds(page, PositionToItem(page, j), j);
}

inline void Drive(SkinBin::MenuEffect* effect, Core::Group* view, XRect from, XRect to) {
  effect->Actor = BoundsOf(view);
  effect->OnSetMode(0);
  effect->OnSetNoOfFrames(MoveSteps);
  effect->StartValue = from;
  effect->EndValue = to;
}

// The entry that comes in at the open end of the column.
template <class Page>
Core::Group* EnteringView(Page& page) {
  int32_t n = page.ItemsNum, k = page.VisibleCount;
  if (n == k) return page.WrapItem.get();
  if (page.MovingUp) return ItemAt(page, Wrapped(page, PositionToItem(page, page.StartPosition) - 1));
  return ItemAt(page, Wrapped(page, PositionToItem(page, page.StartPosition + k - 1) + 1));
}

template <class Page>
Core::Group* LeavingView(Page& page) {
  int32_t position = page.MovingUp ? page.StartPosition + page.VisibleCount - 1 : page.StartPosition;
  return ItemAt(page, PositionToItem(page, position));
}

inline void FadeIn(Core::Group* view, XRect at) {
  view->OnSetBounds(at);
  view->OnSetMode(1);
  view->OnSetVisible(true);
  view->OnSetOpacity(0);
}

template <class Page>
void DefineItemMoveEffect(Page& page, int32_t item, int32_t position) {
  const int32_t n = page.ItemsNum, k = page.VisibleCount, s = page.StartPosition;
  SkinBin::MenuEffect* step = page.MoveEffects[position];
  SkinBin::MenuEffect* extra = page.MoveEffects[s + k];
  Forms::Ctrl* entry = ItemAt(page, item);
  if (!step || !extra || !entry) return;
  Drive(step, entry, SlotRect(page, position + 1), SlotRect(page, page.MovingUp ? position + 2 : position));
  const bool first = position == s, last = position == s + k - 1;
  Core::Group* entering = nullptr;
  int32_t from = 0, to = 0;
  if (page.MovingUp && last && n == k) {
    entering = page.WrapItem.get();
    if (entering) page.CopyIntoWrapItem(entry);
    from = s, to = s + 1;
  } else if (page.MovingUp && first && k < n) {
    entering = ItemAt(page, Wrapped(page, item - 1));
    from = s, to = s + 1;
  } else if (!page.MovingUp && first && n == k) {
    entering = page.WrapItem.get();
    if (entering) page.CopyIntoWrapItem(entry);
    from = s + k + 1, to = s + k;
  } else if (!page.MovingUp && last && k < n) {
    entering = ItemAt(page, Wrapped(page, item + 1));
    from = s + k + 1, to = s + k;
  }
  if (entering) {
    FadeIn(entering, SlotRect(page, from));
    Drive(extra, entering, SlotRect(page, from), SlotRect(page, to));
    extra->OnSetOnTrigger(Ew::MakeSlot<&Page::MoveTriggerSlot>(&page));
    extra->OnSetOnFinished(Ew::MakeSlot<&Page::MoveEndSlot>(&page));
    extra->OnSetEnabled(true);
  }
  step->OnSetEnabled(true);
}

template <class Page>
void StartMove(Page& page) {
  for (int32_t j = 0; j < page.VisibleCount; ++j) DefineItemMoveEffect(page, PositionToItem(page, j), j);
  page.MoveFrame = 0;
  page.CloseBeside();
  SetAnimating(page, true);
}

// Every step of the move: the entering entry fades in, the leaving one out.
template <class Page>
void MoveTrigger(Page& page) {
  ++page.MoveFrame;
  Core::Group* entering = EnteringView(page);
  Core::Group* leaving = LeavingView(page);
  if (entering) {
    entering->OnSetMode(1);
    entering->OnSetOpacity(40 * page.MoveFrame + 15);
  }
  if (leaving) {
    leaving->OnSetMode(1);
    leaving->OnSetOpacity(255 - 40 * page.MoveFrame);
  }
}

template <class Page>
void DefineItemMoveEnd(Page& page, int32_t item, int32_t position) {
  const int32_t n = page.ItemsNum, k = page.VisibleCount, s = page.StartPosition;
  if (SkinBin::MenuEffect* step = page.MoveEffects[position]) step->OnSetEnabled(false);
  Forms::Ctrl* entry = ItemAt(page, item);
  if (!entry) return;
  entry->OnSetBounds(SlotRect(page, page.MovingUp ? position + 2 : position));
  const bool wraps = page.MovingUp ? position == s + k - 1 : position == s;
  if (wraps && n == k) {
    entry->OnSetBounds(SlotRect(page, page.MovingUp ? s + 1 : s + n));
    if (auto* wrap = page.WrapItem.get()) wrap->OnSetVisible(false);
  } else if (wraps) {
    entry->OnSetVisible(false);
  }
  entry->OnSetMode(0);
  entry->OnSetOpacity(255);
}

// OK or Right pressed while the entries still move: kept until the move
// ends, then it acts on the entry that got the focus.
template <class Page>
bool HoldKey(Page& page, uint16_t code) {
  if (!page.Animating || (code != Core::Ok && code != Core::Right)) return false;
  page.HeldKey = code;
  return true;
}

template <class Page>
void ReplayHeldKey(Page& page) {
  uint16_t held = page.HeldKey;
  page.HeldKey = 0;
  if (held != 0) page.DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(held, true));
}

template <class Page>
void MoveEnd(Page& page) {
  SetAnimating(page, false);
  if (SkinBin::MenuEffect* extra = page.MoveEffects[page.StartPosition + page.VisibleCount])
    extra->OnSetEnabled(false);
  for (int32_t j = 0; j < page.VisibleCount; ++j) DefineItemMoveEnd(page, PositionToItem(page, j), j);
  int32_t next = page.CurrentItemIndex + (page.MovingUp ? -1 : 1);
  if (next > page.ItemsNum) next = 1;
  if (next < 1) next = page.ItemsNum;
  page.OnSetCurrentItemIndex(next);
  EwSignal(Ew::MakeSlot<&Page::ApplyCurrentItemIndex>(&page), &page);
  page.LastItemIndex = next;
  ReplayHeldKey(page);
}

// A page closing in mid-move: no step may run on it afterwards.
template <class Page>
void StopMove(Page& page) {
  for (auto& effect : page.MoveEffects)
    if (SkinBin::MenuEffect* running = effect) running->OnSetEnabled(false);
  SetAnimating(page, false);
  page.HeldKey = 0;
}

}  // namespace MenuSystem::Ring
