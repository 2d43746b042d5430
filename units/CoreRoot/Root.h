// The group at the top of the view tree: the screen canvas, the dirty areas,
// the routing of events, the modal stack and the virtual keyboard.
#pragma once

#include "units/Core/Group.h"
#include "units/Core/Timer.h"
#include "units/Views/Shapes.h"

namespace Forms {
class Form;
}
namespace Graphics {
class RootCanvas;
}

namespace Core {

class Root : public Group {
  EW_CLASS()
 public:
  Root(XObject* link, XHandle argument);

  bool IsExposed() override { return Visible; }
  Root* GetRoot() override { return this; }
  void OnSetBounds(XRect value) override;
  void OnSetFocus(View* view) override;
  void Add(View* view, int32_t order) override;
  void AddBehind(View* view, View* sibling) override;
  void Restack(View* view, int32_t order) override;
  void RestackTop(View* view) override;
  void RestackBehind(View* view, View* sibling) override;
  void Invalidate(XRect area) override;
  XObject* DispatchEvent(Event* event) override;

  // Creates the screen canvas of the given size and marks all of it dirty.
  Root* Initialize(XPoint size);
  // Redraws the dirty areas; returns the union of what was drawn.
  XRect Update();

  void BeginModal(Forms::Form* form, XObject* data);
  void EndModalOf(Forms::Form* form, XObject* endArgument);
  void EndModal(XObject* endArgument);
  void AttachKeyboard(Forms::Form* form, XObject* data);
  void DetachKeyboard(XObject* endArgument);

  XLangId OnGetLanguage();
  void OnSetLanguage(XLangId value);
  XStylesSet OnGetStyles();
  void OnSetStyles(XStylesSet value);

  void OnSetCursorSequelDelay(int32_t value);
  int32_t OnGetCursorSequelDelay() const { return CursorSequelDelay; }
  void OnSetCursorDragLimit(int32_t value);
  int32_t OnGetCursorDragLimit() const { return CursorDragLimit; }
  // A press (down) or release at a root position; true when an event was delivered.
  bool DriveCursorHitting(bool down, int32_t finger, XPoint position);
  // A pointer movement; true when an event was delivered.
  bool DriveCursorMovement(XPoint position);
  // Hands the current press over to another view.
  void DeflectCursor(View* view);
  void CaptureCursor(View* view);
  void cursorHoldTimerProc(XObject* sender);
  void cursorSequelTimerProc(XObject* sender);

  Ew::Ref<Forms::Form> ModalForm;
  Ew::Ref<Forms::Form> KeyboardForm;
  Ew::Ref<Graphics::RootCanvas> Canvas;
  Views::Rectangle Background{this, 0};
  XRect DirtyRects[3]{};
  XPoint DirtyCentres[4]{};
  int32_t DirtyCount = 0;

  // Pointer input.
  int32_t CursorSequelDelay = 250;
  int32_t CursorDragLimit = 4;
  int32_t PointerFinger = 0;
  XPoint PointerPosition{0, 0};
  Ew::Ref<View> PointerTarget;
  XPoint TargetPosition{0, 0};
  XPoint PressPosition{0, 0};
  int32_t HeldFor = 0;
  XRect RepeatArea{{0, 0}, {0, 0}};
  int32_t Repeats = 0;
  Timer HoldTimer{this, 0};
  Timer RepeatTimer{this, 0};
  Ew::Ref<View> CapturedView;

 private:
  bool KeyboardIsChild();
  // A root position in a view's coordinates; false when the view left the tree.
  bool TranslateTo(View* view, XPoint position, XPoint* result);
  View* FindCursorTarget(int32_t finger, XPoint position);
  void LoseCursorTarget();
};

}  // namespace Core

extern "C" {
extern const Ew::ClassDescriptor __vmt_CoreRoot;
}
