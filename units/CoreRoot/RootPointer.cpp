// Pointer input at the root: presses, releases, holds, drags, deflection and capture.
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Forms/Form.h"

namespace Core {

void Root::OnSetCursorSequelDelay(int32_t value) {
  value = std::clamp(value, 50, 2000);
  CursorSequelDelay = value;
  RepeatTimer.OnSetBegin(value);
}

// With 0, a repeated press must hit the same pixel, because DriveCursorHitting widens RepeatArea
// by this much on each side.
void Root::OnSetCursorDragLimit(int32_t value) { CursorDragLimit = std::clamp(value, 0, 64); }

// Walks from the view up to the root, subtracting the origin of each extent. For a view at (10,5)
// in a group at (100,50), root position (130,70) becomes (20,15). On false, *result stays
// untouched.
bool Root::TranslateTo(View* view, XPoint position, XPoint* result) {
  for (View* v = view; v != this; v = v->ParentGroup) {
    if (!v || !v->ParentGroup) return false;
    position = PointSub(position, v->GetExtent().Point1);
  }
  *result = position;
  return true;
}

// Needs a non-null PointerTarget, which the callers check. The release carries the last
// TargetPosition because the current position can no longer be translated.
void Root::LoseCursorTarget() {
  View* target = PointerTarget;
  target->HandleEvent(Ew::New<CursorEvent>()->InitializeUp(PointerFinger, TargetPosition, PressPosition, HeldFor,
                                                           Repeats, false));
  // A capture left in place would keep steering later presses towards the departed view; an
  // ordinary release leaves the capture alone.
  if (CapturedView.get() == target) CapturedView = nullptr;
  PointerTarget = nullptr;
  HoldTimer.OnSetEnabled(false);
}

bool Root::DriveCursorMovement(XPoint position) {
  position.X = std::clamp(position.X, 0, std::max(RectWidth(Bounds) - 1, 0));
  position.Y = std::clamp(position.Y, 0, std::max(RectHeight(Bounds) - 1, 0));
  // Taken after clamping, so pushing the pointer further past an edge gives a zero delta and no
  // drag event.
  XPoint delta = PointSub(position, PointerPosition);
  PointerPosition = position;
  if (!PointerTarget || (delta.X == 0 && delta.Y == 0)) return false;
  XPoint local;
  if (!TranslateTo(PointerTarget, position, &local)) {
    LoseCursorTarget();
    return true;
  }
  TargetPosition = local;
  PointerTarget->HandleEvent(
      Ew::New<DragEvent>()->Initialize(PointerFinger, local, PressPosition, delta, HeldFor, Repeats));
  return true;
}

// The visible keyboard is tried first, so it stays usable during a capture or a modal form. A
// captured view then shuts out the rest, even while hidden, when nothing is hit.
View* Root::FindCursorTarget(int32_t finger, XPoint position) {
  if (KeyboardForm && KeyboardForm->Visible) {
    Forms::Form* keyboard = KeyboardForm;
    if (View* hit = keyboard->CursorHitTest(finger, MakeLocal(keyboard, position), Repeats, nullptr)) return hit;
  }
  if (View* captured = CapturedView) {
    if (!captured->Visible) return nullptr;
    if (Group* group = dynamic_cast<Group*>(captured))
      return group->CursorHitTest(finger, MakeLocal(group, position), Repeats, nullptr);
    if (!captured->ParentGroup) return nullptr;
    XPoint local = PointSub(MakeLocal(captured->ParentGroup, position), captured->GetExtent().Point1);
    return captured->CursorHitTest(finger, local, Repeats, nullptr);
  }
  // While a form is modal only it can be hit.
  return CursorHitTest(finger, position, Repeats, ModalForm.get());
}

bool Root::DriveCursorHitting(bool down, int32_t finger, XPoint position) {
  DriveCursorMovement(position);
  position = PointerPosition;
  if (!down) {
    if (!PointerTarget || finger != PointerFinger) return false;
    XPoint local;
    if (!TranslateTo(PointerTarget, position, &local)) local = TargetPosition;
    PointerTarget->HandleEvent(
        Ew::New<CursorEvent>()->InitializeUp(finger, local, PressPosition, HeldFor, Repeats, false));
    PointerTarget = nullptr;
    HoldTimer.OnSetEnabled(false);
    return true;
  }
  if (PointerTarget) return false;
  // With a limit of 4, a press at (50,50) sets the area to (46,46)-(55,55). The same finger
  // pressing again at (54,54) before the timer empties the area raises Repeats to 1.
  Repeats = Contains(RepeatArea, position) && finger == PointerFinger ? Repeats + 1 : 0;
  int32_t limit = CursorDragLimit;
  RepeatArea = MakeRect(position.X - limit, position.Y - limit, position.X + limit + 1, position.Y + limit + 1);
  RepeatTimer.OnSetEnabled(false);
  RepeatTimer.OnSetEnabled(true);
  View* target = FindCursorTarget(finger, position);
  XPoint local;
  if (!target || !TranslateTo(target, position, &local)) return false;
  TargetPosition = local;
  PressPosition = local;
  PointerFinger = finger;
  HeldFor = 0;
  // The press state is complete before the event goes out, so a handler that calls DeflectCursor
  // finds this target.
  PointerTarget = target;
  HoldTimer.OnSetEnabled(true);
  target->HandleEvent(Ew::New<CursorEvent>()->InitializeDown(finger, local, Repeats, false));
  return true;
}

// The old target gets a release and the new one a press, both with the last argument true, unlike
// real ones. A null or unreachable view just ends the press.
void Root::DeflectCursor(View* view) {
  View* old = PointerTarget;
  if (!old || view == old) return;
  old->HandleEvent(
      Ew::New<CursorEvent>()->InitializeUp(PointerFinger, TargetPosition, PressPosition, HeldFor, Repeats, true));
  XPoint local;
  if (view && TranslateTo(view, PointerPosition, &local)) {
    TargetPosition = local;
    PressPosition = local;
    PointerTarget = view;
    Repeats = 0;
    HeldFor = 0;
    RepeatTimer.OnSetEnabled(false);
    RepeatTimer.OnSetEnabled(true);
    view->HandleEvent(Ew::New<CursorEvent>()->InitializeDown(PointerFinger, local, 0, true));
  } else {
    PointerTarget = nullptr;
    HoldTimer.OnSetEnabled(false);
  }
}

void Root::CaptureCursor(View* view) {
  DeflectCursor(view);
  // Set even when no press is active, so it also steers later presses; null lifts the capture.
  CapturedView = view;
}

void Root::cursorHoldTimerProc(XObject*) {
  View* target = PointerTarget;
  if (!target) {
    HoldTimer.OnSetEnabled(false);
    return;
  }
  XPoint local;
  if (!TranslateTo(target, PointerPosition, &local)) {
    LoseCursorTarget();
    return;
  }
  HeldFor += HoldTimer.Period;
  target->HandleEvent(Ew::New<CursorEvent>()->InitializeHold(PointerFinger, local, PressPosition, HeldFor, Repeats));
}

// An empty area contains no position, so the next press counts from zero again.
void Root::cursorSequelTimerProc(XObject*) { RepeatArea = MakeRect(0, 0, 0, 0); }

}  // namespace Core
