/*
 * Turns cursor presses and drags into scroll signals and control activations. A scroll bar keeps a
 * position within its content and changes it through Scroll, which signals OnScroll; arrow
 * presses, their repeats and thumb drags all end there. An indicator has no position and simply
 * signals OnScroll on a press and while it is held. A label passes a completed click on to the
 * control it belongs to. Hit tests refuse the cursor when there is nothing to operate, and flags
 * set on the press decide who claims the later events.
 */
#include "units/Forms/Accessories.h"

#include <algorithm>

#include "units/Core/Geometry.h"
#include "units/Forms/Ctrl.h"
#include "units/Resources/Bitmap.h"

EW_DEFINE_CLASS(Forms::ScrollBar, Core::Group)
EW_DEFINE_CLASS(Forms::Indicator, Core::Group)
EW_DEFINE_CLASS(Forms::ImageIndicator, Forms::Indicator)
EW_DEFINE_CLASS(Forms::Label, Core::Group)
EW_DEFINE_CLASS(Forms::Handler, XObject)

namespace Forms {

namespace {

// Cursor positions are compared in the view's own coordinates, so the area starts at 0,0: bounds
// from 10,20 to 40,90 give 0,0 to 30,70.
XRect OwnArea(XRect bounds) { return Core::MakeRect(0, 0, Core::RectWidth(bounds), Core::RectHeight(bounds)); }

// Hold times at which a held press repeats: slowly at first, then every 100 ms.
bool IsRepeatMoment(int32_t heldFor) {
  // The early moments are exact matches, so a hold time that skips 500 gives no repeat there. From
  // 1500 on every event repeats, and the rate is that of the events themselves.
  return heldFor == 500 || heldFor == 900 || heldFor == 1200 || heldFor == 1400 || heldFor > 1499;
}

bool IsFirstPress(Core::CursorEvent* e) { return e->IsDown && e->Finger == 0 && e->HeldFor == 0 && e->Repeats == 0; }

}  // namespace

// Scroll bar.

ScrollBar::ScrollBar(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Bounds = Core::MakeRect(0, 0, 30, 70);
}

// Empty in the base; a derived bar places its thumb here. It receives a position and page already
// limited to the content, or three zeros when there is nothing to scroll.
void ScrollBar::ArrangeTracker(int32_t, int32_t, int32_t) {}

// Limits the values for drawing only and leaves Pos itself alone: with Content 100, Page 30 and
// Pos 90 the thumb is placed at 70. A page that covers the whole content leaves nothing to scroll,
// and AutoHide then hides the bar.
void ScrollBar::UpdateScrollBar() {
  int32_t content = Content;
  if (content > 0) {
    int32_t page = std::clamp(Page, 0, content);
    if (page < content) {
      ArrangeTracker(std::clamp(Pos, 0, content - page), page, content);
      OnSetVisible(true);
      return;
    }
  }
  ArrangeTracker(0, 0, 0);
  OnSetVisible(!AutoHide);
}

// Returns whether the bar can be operated, not whether it moved. With Content 100, Page 30 and Pos
// 65, a delta of 10 stops at 70 and signals; the next one changes nothing and stays silent. Pos is
// set before the signal, so the slot reads the new position.
bool ScrollBar::Scroll(int32_t delta) {
  if (!Enabled || !OnScroll.Proc) return false;
  int32_t page = std::clamp(Page, 0, std::max(Content, 0));
  int32_t pos = std::clamp(Pos + delta, 0, std::max(Content - page, 0));
  if (pos != Pos && Content > 0 && page < Content) {
    OnSetPos(pos);
    EwSignal(OnScroll, this);
  }
  return true;
}

void ScrollBar::UpdateCtrlState(uint16_t oldState, uint16_t newState) {
  if (oldState != newState) OnSetEnabled(newState != 0);
}

bool ScrollBar::IsCtrlArea(XPoint point) { return Core::Contains(OwnArea(Bounds), point); }

// Does not signal OnScroll, so an owner can set the position from its own slot without starting a
// loop.
void ScrollBar::OnSetPos(int32_t value) {
  if (value == Pos) return;
  Pos = value;
  UpdateScrollBar();
}

void ScrollBar::OnSetPage(int32_t value) {
  if (value == Page) return;
  Page = value;
  UpdateScrollBar();
}

void ScrollBar::OnSetContent(int32_t value) {
  if (value == Content) return;
  Content = value;
  UpdateScrollBar();
}

void ScrollBar::OnSetEnabled(bool value) {
  if (value == Enabled) return;
  Enabled = value;
  UpdateScrollBar();
}

void ScrollBar::OnSetAutoHide(bool value) {
  if (value == AutoHide) return;
  AutoHide = value;
  UpdateScrollBar();
}

void ScrollBar::OnSetBounds(XRect value) {
  Core::Group::OnSetBounds(value);
  UpdateScrollBar();
}

Core::View* ScrollBar::CursorHitTest(int32_t finger, XPoint position, int32_t, Core::View*) {
  return finger == 0 && Enabled && OnScroll.Proc && IsCtrlArea(position) ? this : nullptr;
}

// Tells whether the position is on an arrow, even when the bar is already at its end, so the press
// stays claimed.
bool ScrollBar::ScrollByArrow(XPoint position) {
  if (IsDecButtonArea(position)) {
    Scroll(-ScrollStep);
    return true;
  }
  if (IsIncButtonArea(position)) {
    Scroll(ScrollStep);
    return true;
  }
  return false;
}

XObject* ScrollBar::HandleEvent(Core::Event* event) {
  if (auto* cursor = dynamic_cast<Core::CursorEvent*>(event)) {
    bool usable = Enabled && OnScroll.Proc;
    if (cursor->IsDown && cursor->Finger == 0 && cursor->HeldFor == 0) {
      if (usable && ScrollByArrow(cursor->Position)) {
        ArrowRepeat = true;
        return this;
      }
      if (usable && cursor->Repeats == 0 && IsThumbArea(cursor->Position)) {
        ThumbDrag = true;
        DragStartPos = Pos;
        return this;
      }
      return nullptr;
    }
    if (cursor->IsDown) {
      if (!ArrowRepeat) return nullptr;
      // The current position is tested again, so repeats pause when the finger leaves the arrow
      // and reverse if it reaches the other one.
      if (IsRepeatMoment(cursor->HeldFor)) ScrollByArrow(cursor->Position);
      return this;
    }
    if (ArrowRepeat) {
      ArrowRepeat = false;
      return this;
    }
    if (ThumbDrag) {
      ThumbDrag = false;
      return this;
    }
    return nullptr;
  }
  if (auto* drag = dynamic_cast<Core::DragEvent*>(event)) {
    if (!ThumbDrag) return nullptr;
    // The target is worked out from where the drag began, and Scroll wants a difference, so Pos is
    // subtracted: start 20, offset 15 and Pos 30 give a delta of 5. Small steps therefore do not
    // add up rounding errors.
    Scroll(DragStartPos + CalcScrollOffset(Core::PointSub(drag->Position, drag->PressPosition), Content) - Pos);
    return this;
  }
  return nullptr;
}

// Indicator.

void Indicator::OnSetEnabled(bool value) {
  if (value == Enabled) return;
  Enabled = value;
  UpdateIndicator(value);
}

bool Indicator::Scroll() {
  if (!Enabled || !OnScroll.Proc) return false;
  EwSignal(OnScroll, this);
  return true;
}

bool Indicator::IsCtrlArea(XPoint point) { return Core::Contains(OwnArea(Bounds), point); }

Core::View* Indicator::CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View*) {
  return finger == 0 && repeats == 0 && Enabled && OnScroll.Proc && IsCtrlArea(position) ? this : nullptr;
}

// Signals at once on the first press, then at the repeat moments. A held press stays claimed
// outside the area but signals only inside it, and the release is claimed only if the press was.
XObject* Indicator::HandleEvent(Core::Event* event) {
  auto* cursor = dynamic_cast<Core::CursorEvent*>(event);
  if (!cursor) return nullptr;
  if (!cursor->IsDown) {
    bool was = Pressed;
    Pressed = false;
    return was ? this : nullptr;
  }
  if (IsFirstPress(cursor)) {
    if (!Enabled || !OnScroll.Proc || !IsCtrlArea(cursor->Position)) return nullptr;
    Scroll();
    Pressed = true;
    return this;
  }
  if (!Pressed) return nullptr;
  if (IsRepeatMoment(cursor->HeldFor) && IsCtrlArea(cursor->Position)) Scroll();
  return this;
}

ImageIndicator::ImageIndicator(XObject* link, XHandle argument) : Indicator(link, argument) {
  Image.OnSetAlignH(1);
  Image.OnSetAlignV(1);
  Add(&Image, 0);
  OnSetBounds(Core::MakeRect(0, 0, 60, 60));
}

void ImageIndicator::OnSetBounds(XRect value) {
  Core::Group::OnSetBounds(value);
  Image.OnSetBounds(OwnArea(Bounds));
}

void ImageIndicator::UpdateIndicator(bool enabled) {
  Image.OnSetBitmap(enabled ? EnabledBitmap.get() : DisabledBitmap.get());
}

// The picture changes at once only if it belongs to the current state; otherwise it waits for
// UpdateIndicator.
void ImageIndicator::OnSetEnabledBitmap(Resources::Bitmap* value) {
  if (value == EnabledBitmap.get()) return;
  EnabledBitmap = value;
  if (Enabled) Image.OnSetBitmap(value);
}

void ImageIndicator::OnSetDisabledBitmap(Resources::Bitmap* value) {
  if (value == DisabledBitmap.get()) return;
  DisabledBitmap = value;
  if (!Enabled) Image.OnSetBitmap(value);
}

// Label.

Label::Label(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Bounds = Core::MakeRect(0, 0, 100, 20);
}

bool Label::IsLabelArea(XPoint point) { return Core::Contains(OwnArea(Bounds), point); }

Core::View* Label::CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View*) {
  return Control && Control->Enabled && finger == 0 && repeats == 0 && IsLabelArea(position) ? this : nullptr;
}

// Acts on the release, not the press: Control is activated only if the finger is still on the
// label, so sliding off cancels the click.
XObject* Label::HandleEvent(Core::Event* event) {
  if (auto* cursor = dynamic_cast<Core::CursorEvent*>(event)) {
    if (IsFirstPress(cursor)) {
      if (!IsLabelArea(cursor->Position) || !Control || !Control->Enabled) return nullptr;
      Pressed = true;
      return this;
    }
    if (!cursor->IsDown && Pressed) {
      if (IsLabelArea(cursor->Position) && Control) Control->Activate(true);
      Pressed = false;
      return this;
    }
    return nullptr;
  }
  if (dynamic_cast<Core::DragEvent*>(event) && Pressed) return this;
  return nullptr;
}

}  // namespace Forms
