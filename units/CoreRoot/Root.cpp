/*
 * Forms the top of the view tree: it gathers dirty areas in a short list that Update draws and
 * empties, and decides who gets an event first. ModalForm heads a stack of forms linked through
 * NextModal, and its top form takes the place of the normal focus path. KeyboardForm stands
 * outside that stack and sees events before it; while it is a child, the stacking overrides place
 * views asking for the top below it. Initialize makes the canvas, so it has to run before Update
 * can draw.
 */
#include "units/CoreRoot/Root.h"

#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "units/Core/Geometry.h"
#include "units/Forms/Form.h"
#include "units/Graphics/Canvas.h"

EW_DEFINE_CLASS(Core::Root, Core::Group)

extern "C" {
extern const Ew::ClassDescriptor __vmt_CoreRoot __attribute__((alias("_ZN4Core4Root7EwClassE")));
}

namespace Core {

namespace {

XPoint CentreOf(XRect r) {
  return XPoint{r.Point1.X + (r.Point2.X - r.Point1.X) / 2, r.Point1.Y + (r.Point2.Y - r.Point1.Y) / 2};
}

bool IsOnModalStack(Forms::Form* top, Forms::Form* form) {
  for (Forms::Form* f = top; f; f = f->NextModal)
    if (f == form) return true;
  return false;
}

}  // namespace

Root::Root(XObject* link, XHandle argument) : Group(link, argument) {
  HoldTimer.OnSetPeriod(100);
  HoldTimer.OnSetBegin(0);
  HoldTimer.OnTrigger = Ew::MakeSlot<&Root::cursorHoldTimerProc>(this);
  RepeatTimer.OnSetBegin(CursorSequelDelay);
  RepeatTimer.OnSetPeriod(0);
  RepeatTimer.OnTrigger = Ew::MakeSlot<&Root::cursorSequelTimerProc>(this);
  // The root is permanently on the focus path.
  OnFocusPath = true;
  // Bottom-most child: every redrawn area starts out cleared to transparent.
  Background.OnSetMode(0);
  // Mode 0 copies, so the transparent colour replaces the old pixels; blended, it would leave them
  // standing.
  Background.OnSetColor(XColor{0, 0, 0, 0});
  Add(&Background, 0);
}

Root* Root::Initialize(XPoint size) {
  Graphics::RootCanvas* canvas = Ew::New<Graphics::RootCanvas>();
  Canvas = canvas;
  canvas->OnSetSize(size);
  OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  // Group::OnSetBounds reports only to a parent group, so a root without one marks its whole area
  // here.
  Invalidate(Bounds);
  return this;
}

XRect Root::Update() {
  XRect drawn = MakeRect(0, 0, 0, 0);
  for (int32_t i = 0; i < DirtyCount; ++i) {
    XRect area = DirtyRects[i];
    // Even x edges: the display moves pixel pairs.
    area.Point1.X &= ~1;
    // Rounding goes outwards, so nothing dirty is lost: x from 5 to 9 becomes 4 to 10.
    area.Point2.X = (area.Point2.X + 1) & ~1;
    if (Canvas) Draw(Canvas, area, XPoint{0, 0});
    drawn = Union(drawn, area);
  }
  DirtyCount = 0;
  return drawn;
}

void Root::Invalidate(XRect area) {
  if (ParentGroup) {
    Group::Invalidate(area);
    return;
  }
  area = Intersect(area, MakeRect(0, 0, RectWidth(Bounds), RectHeight(Bounds)));
  if (IsEmpty(area)) return;
  for (int32_t i = 0; i < DirtyCount; ++i) {
    // The first overlapping rectangle takes in the area and is not compared with the others again,
    // so listed rectangles may come to overlap.
    if (IsEmpty(Intersect(DirtyRects[i], area))) continue;
    DirtyRects[i] = Union(DirtyRects[i], area);
    DirtyCentres[i] = CentreOf(DirtyRects[i]);
    return;
  }
  if (DirtyCount < 3) {
    DirtyRects[DirtyCount] = area;
    DirtyCentres[DirtyCount] = CentreOf(area);
    ++DirtyCount;
    return;
  }
  // Three rectangles and a disjoint area: merge the two nearest of the four.
  DirtyCentres[3] = CentreOf(area);
  int32_t best = 0x7FFFFFFF;
  int32_t bestJ = 0;
  int32_t bestK = 1;
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t k = j + 1; k < 4; ++k) {
      int32_t dx = DirtyCentres[j].X - DirtyCentres[k].X;
      int32_t dy = DirtyCentres[j].Y - DirtyCentres[k].Y;
      // The square is enough for comparing. With listed centres (10, 10), (500, 10) and (500, 400)
      // and a new one at (20, 10), the pair 0 and 3 wins with 100, so rectangle 0 takes in the new
      // area.
      int32_t distance = dx * dx + dy * dy;
      if (distance < best) {
        best = distance;
        bestJ = j;
        bestK = k;
      }
    }
  if (bestK == 3) {
    DirtyRects[bestJ] = Union(DirtyRects[bestJ], area);
  } else {
    // Two listed rectangles are the nearest pair: they merge into slot bestJ, and the freed slot
    // bestK takes the new area, so the count stays at three.
    DirtyRects[bestJ] = Union(DirtyRects[bestJ], DirtyRects[bestK]);
    DirtyRects[bestK] = area;
    DirtyCentres[bestK] = CentreOf(area);
  }
  DirtyCentres[bestJ] = CentreOf(DirtyRects[bestJ]);
}

XObject* Root::DispatchEvent(Event* event) {
  // The keyboard form gets the first try, even ahead of a modal form; what it does not consume
  // goes on.
  if (KeyboardForm)
    if (XObject* result = KeyboardForm->DispatchEvent(event)) return result;
  if (ModalForm) {
    // Nothing else in the tree sees the event while a form is modal.
    XObject* result = ModalForm->DispatchEvent(event);
    return result ? result : HandleEvent(event);
  }
  return Group::DispatchEvent(event);
}

void Root::OnSetBounds(XRect value) {
  Group::OnSetBounds(value);
  Background.OnSetBounds(MakeRect(0, 0, RectWidth(value), RectHeight(value)));
}

bool Root::KeyboardIsChild() {
  return KeyboardForm && KeyboardForm->ParentGroup.get() == this;
}

void Root::OnSetFocus(View* view) {
  // A request to focus the keyboard form is dropped, so the present Focus stays.
  if (view && view == static_cast<View*>(KeyboardForm.get())) return;
  Group::OnSetFocus(view);
}

void Root::Add(View* view, int32_t order) {
  // Group::Add links the view on top before restacking, so -1 lands it directly below a keyboard
  // that was topmost: B K becomes B V K.
  if (KeyboardIsChild() && order >= 0) order = -1;
  Group::Add(view, order);
}

void Root::AddBehind(View* view, View* sibling) {
  if (!sibling && KeyboardIsChild()) sibling = KeyboardForm.get();
  Group::AddBehind(view, sibling);
}

void Root::Restack(View* view, int32_t order) {
  RequireChild(view);
  View* keyboard = KeyboardForm.get();
  if (order > 0 && KeyboardIsChild() && view != keyboard) {
    View* above = view;
    for (int32_t k = 1; k <= order; ++k) {
      above = above->NextView;
      if (!above) break;
      if (above == keyboard) {
        // The keyboard was met at step k, so the view rises only k - 1 steps. With A B K from the
        // bottom, Restack(A, 2) meets K at step 2 and yields B A K.
        Group::Restack(view, k - 1);
        return;
      }
    }
  }
  Group::Restack(view, order);
}

void Root::RestackTop(View* view) {
  View* keyboard = KeyboardForm.get();
  if (KeyboardIsChild() && view != keyboard) {
    RestackBehind(view, keyboard);
    return;
  }
  Group::RestackTop(view);
}

void Root::RestackBehind(View* view, View* sibling) {
  View* keyboard = KeyboardForm.get();
  if (!sibling && KeyboardIsChild() && view != keyboard) sibling = keyboard;
  Group::RestackBehind(view, sibling);
}

void Root::BeginModal(Forms::Form* form, XObject* data) {
  if (!form) EwPanicAnsi("No form to obtain the modal state.");
  if (form == KeyboardForm.get()) EwPanicAnsi("The form serves as the 'virtual keyboard'.");
  if (IsOnModalStack(ModalForm, form)) EwPanicAnsi("The form is already modal.");
  // The present holder of the focus path leaves it first: the top modal form or, with none, the
  // Focus view.
  if (View* previous = ModalForm ? static_cast<View*>(ModalForm.get()) : Focus.get()) previous->UpdateFocus(false);
  form->NextModal = ModalForm.get();
  // The form is on the stack before its callbacks run, so a call from them into the root already
  // finds it modal.
  ModalForm = form;
  if (data) form->SetData(data);
  form->ModalData = data;
  form->HandleModality(true);
  form->UpdateFocus(true);
}

void Root::EndModalOf(Forms::Form* form, XObject* endArgument) {
  if (!form) EwPanicAnsi("No form to end the modal state.");
  if (!IsOnModalStack(ModalForm, form)) EwPanicAnsi("The form is not modal.");
  bool wasTop = form == ModalForm.get();
  if (wasTop) {
    ModalForm = form->NextModal.get();
  } else {
    Forms::Form* above = ModalForm;
    while (above->NextModal.get() != form) above = above->NextModal;
    above->NextModal = form->NextModal.get();
  }
  form->NextModal = nullptr;
  // Data is read back only when an end argument is given; a null one ends the modal state without
  // GetData. ModalData is still needed here, so it is cleared afterwards.
  if (endArgument && form->ModalData) form->GetData(form->ModalData);
  form->ModalData = nullptr;
  // A form further down left the focus path when another was opened over it, so the focus stays
  // where it is.
  if (!wasTop) {
    form->HandleModality(false);
    form->DoEndModal(endArgument);
    return;
  }
  form->UpdateFocus(false);
  form->HandleModality(false);
  form->DoEndModal(endArgument);
  // The next holder is looked up after DoEndModal, so a modal form opened from there is the one
  // chosen; Group::UpdateFocus ignores the repeated call.
  if (View* next = ModalForm ? static_cast<View*>(ModalForm.get()) : Focus.get()) next->UpdateFocus(true);
}

void Root::EndModal(XObject* endArgument) {
  if (!ModalForm) EwPanicAnsi("No modal form active");
  EndModalOf(ModalForm, endArgument);
}

void Root::AttachKeyboard(Forms::Form* form, XObject* data) {
  if (!form) EwPanicAnsi("No form to serve as the 'virtual keyboard'.");
  if (KeyboardForm) EwPanicAnsi("The 'virtual keyboard' form is already registered.");
  if (IsOnModalStack(ModalForm, form)) EwPanicAnsi("The form is already modal.");
  if (data) form->SetData(data);
  form->ModalData = data;
  form->HandleModality(true);
  form->UpdateFocus(true);
  // The form is registered only after its callbacks, so events dispatched from them do not reach
  // it as the keyboard. It need not be a child of the root; KeyboardIsChild tests that separately.
  KeyboardForm = form;
}

void Root::DetachKeyboard(XObject* endArgument) {
  if (!KeyboardForm) EwPanicAnsi("No 'virtual keyboard' to detach.");
  Forms::Form* form = KeyboardForm;
  if (endArgument && form->ModalData) form->GetData(form->ModalData);
  form->ModalData = nullptr;
  form->UpdateFocus(false);
  form->HandleModality(false);
  form->DoEndModal(endArgument);
  KeyboardForm = nullptr;
}

XLangId Root::OnGetLanguage() { return EwGetLanguage(); }

void Root::OnSetLanguage(XLangId value) {
  XLangId old = EwGetLanguage();
  if (value == old) return;
  EwSetLanguage(value);
  // The runtime switches first, so a handler asking for the language gets the new one. The first
  // handler that returns an object ends the broadcast.
  Broadcast(Ew::New<LanguageEvent>()->Initialize(old, value));
}

XStylesSet Root::OnGetStyles() { return EwGetStyles(); }

void Root::OnSetStyles(XStylesSet value) {
  XStylesSet old = EwGetStyles();
  if (value == old) return;
  EwSetStyles(value);
  Broadcast(Ew::New<StylesEvent>()->Initialize(old, value));
}

}  // namespace Core
