// Forms: controls that hold controls, move the focus among them in child
// order or by geometry, match hot keys and feed a scroll bar. The root keeps
// modal forms on a stack.
#pragma once

#include "runtime/ewslot.h"
#include "units/Forms/Ctrl.h"

namespace Forms {

class ScrollBar;

class Form : public Ctrl {
  EW_CLASS()
 public:
  Form(XObject* link, XHandle argument) : Ctrl(link, argument) {}

  Core::View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) override;
  Core::View* FindFocusable(Core::View* view) override;
  void OnSetFocus(Core::View* view) override;
  void Add(Core::View* view, int32_t order) override;
  void AddBehind(Core::View* view, Core::View* sibling) override;
  void Remove(Core::View* view) override;
  void Restack(Core::View* view, int32_t order) override;
  void RestackTop(Core::View* view) override;
  void RestackBack(Core::View* view) override;
  void RestackBehind(Core::View* view, Core::View* sibling) override;
  XObject* DispatchEvent(Core::Event* event) override;
  XObject* GetData(XObject* data) override;
  XObject* SetData(XObject* data) override;
  void UpdateCtrlState(uint16_t oldState, uint16_t newState) override;

  virtual Ctrl* SelectRight();
  virtual Ctrl* SelectLeft();
  virtual Ctrl* SelectUpper();
  virtual Ctrl* SelectLower();
  // Shows the number of controls and the focused one in ScrollBar.
  virtual void updateScrollBars(XObject* sender = nullptr);

  // Lookup among the enabled controls (sequential ones do not wrap).
  Ctrl* GetFirstCtrl();
  Ctrl* GetLastCtrl();
  Ctrl* GetNextCtrl(Ctrl* ctrl);
  Ctrl* GetPrevCtrl(Ctrl* ctrl);
  // Lookup among all controls, enabled or not.
  Ctrl* GetCtrlAt(int32_t index);
  int32_t GetCount();
  int32_t GetIndexOf(Ctrl* ctrl);
  Ctrl* GetCtrlAtPos(XPoint point);
  XRect GetCtrlsArea();

  // The nearest enabled control in a direction, null when there is none.
  Ctrl* GetLowerCtrl(Ctrl* ctrl);
  Ctrl* GetUpperCtrl(Ctrl* ctrl);
  Ctrl* GetRightCtrl(Ctrl* ctrl);
  Ctrl* GetLeftCtrl(Ctrl* ctrl);

  Ctrl* SelectFirst();
  Ctrl* SelectLast();
  Ctrl* SelectNext();
  Ctrl* SelectPrev();

  // Scroll a list by one control: the data moves one control on.
  XObject* ShiftNext(XObject* data);
  XObject* ShiftPrev(XObject* data);

  void OnSetScrollBar(Forms::ScrollBar* value);
  Forms::ScrollBar* OnGetScrollBar() const { return ScrollBar; }
  void onScrollBar(XObject* sender);
  void PostUpdateScrollBars();

  // Begin: move to the top of the owner and show; end: restore the visibility.
  void HandleModality(bool begin);
  // Signals OnEndModal while ModalData holds the given data.
  void DoEndModal(XObject* data);

  bool SavedVisible = false;
  Ew::Ref<Form> NextModal;
  Ew::Ref<XObject> ModalData;
  XSlot OnEndModal;
  Ew::Ref<Forms::ScrollBar> ScrollBar;

 protected:
  void RequireOwnCtrl(Ctrl* ctrl);
  // Focuses a found control; returns it.
  Ctrl* FocusFound(Ctrl* ctrl);
};

// The view as a control, null for any other view.
Ctrl* AsCtrl(Core::View* view);
// The view as an enabled control, null otherwise.
Ctrl* AsEnabledCtrl(Core::View* view);
// An arrow key moves the form's focus the way of the arrow (the form's own
// directional selection); false for any other key.
bool SelectByArrow(Form& form, uint16_t code);

}  // namespace Forms
