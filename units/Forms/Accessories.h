// Scroll bars, indicators, labels and handlers that accompany controls and forms.
#pragma once

#include "runtime/ewslot.h"
#include "units/Core/Group.h"
#include "units/Views/Image.h"

namespace Resources {
class Bitmap;
}

namespace Forms {

class Ctrl;

// Shows a position within contents and scrolls them by pointer input.
class ScrollBar : public Core::Group {
  EW_CLASS()
 public:
  ScrollBar(XObject* link, XHandle argument);

  Core::View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) override;
  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;
  // Places the thumb; subclasses that draw one override it.
  virtual void ArrangeTracker(int32_t pos, int32_t page, int32_t content);

  void UpdateScrollBar();
  bool Scroll(int32_t delta);
  void UpdateCtrlState(uint16_t oldState, uint16_t newState);
  bool IsCtrlArea(XPoint point);
  bool IsThumbArea(XPoint point) { return IsCtrlArea(point); }
  // Virtual so that a bar that draws arrows and a thumb can map the pointer.
  virtual bool IsIncButtonArea(XPoint) { return false; }
  virtual bool IsDecButtonArea(XPoint) { return false; }
  // The position change for a thumb dragged by `offset` pixels.
  virtual int32_t CalcScrollOffset(XPoint, int32_t) { return 0; }

  void OnSetPos(int32_t value);
  int32_t OnGetPos() const { return Pos; }
  void OnSetPage(int32_t value);
  int32_t OnGetPage() const { return Page; }
  void OnSetContent(int32_t value);
  int32_t OnGetContent() const { return Content; }
  void OnSetEnabled(bool value);
  bool OnGetEnabled() const { return Enabled; }
  void OnSetAutoHide(bool value);
  bool OnGetAutoHide() const { return AutoHide; }
  void OnSetScrollStep(int32_t value) { ScrollStep = value; }
  void OnSetOnScroll(XSlot value) { OnScroll = value; }

  bool Enabled = true;
  bool AutoHide = false;
  bool ArrowRepeat = false;
  bool ThumbDrag = false;
  int32_t DragStartPos = 0;
  XSlot OnScroll;
  int32_t ScrollStep = 1;
  int32_t Content = 100;
  int32_t Page = 50;
  int32_t Pos = 0;

 private:
  // The arrow scroll of the area under the pointer; false outside the arrows.
  bool ScrollByArrow(XPoint position);
};

// Marks that more lies in one direction; a press scrolls that way.
class Indicator : public Core::Group {
  EW_CLASS()
 public:
  Indicator(XObject* link, XHandle argument) : Core::Group(link, argument) {}

  Core::View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) override;
  XObject* HandleEvent(Core::Event* event) override;
  virtual void UpdateIndicator(bool) {}

  void OnSetEnabled(bool value);
  bool OnGetEnabled() const { return Enabled; }
  void OnSetOnScroll(XSlot value) { OnScroll = value; }
  void UpdateCtrlState(uint16_t, uint16_t) {}
  bool Scroll();
  bool IsCtrlArea(XPoint point);

  bool Enabled = false;
  bool Pressed = false;
  XSlot OnScroll;
};

class ImageIndicator : public Indicator {
  EW_CLASS()
 public:
  ImageIndicator(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void UpdateIndicator(bool enabled) override;

  void OnSetEnabledBitmap(Resources::Bitmap* value);
  void OnSetDisabledBitmap(Resources::Bitmap* value);

  Views::Image Image{this, 0};
  Ew::Ref<Resources::Bitmap> DisabledBitmap;
  Ew::Ref<Resources::Bitmap> EnabledBitmap;
};

// A caption that activates its control when clicked.
class Label : public Core::Group {
  EW_CLASS()
 public:
  Label(XObject* link, XHandle argument);

  Core::View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, Core::View* dedicated) override;
  XObject* HandleEvent(Core::Event* event) override;

  bool IsLabelArea(XPoint point);
  void UpdateCtrlState(uint16_t, uint16_t) {}

  bool Pressed = false;
  Ew::Ref<Ctrl> Control;  // set only by the control's OnSetLabel
};

// Receives a control's unconsumed events and applies its changes.
// Virtual so that applications can supply their own behaviour.
class Handler : public XObject {
  EW_CLASS()
 public:
  Handler(XObject* link, XHandle argument) : XObject(link, argument) {}

  virtual XObject* HandleEvent(Core::Event*) { return nullptr; }
  virtual void HandleFocus(bool) {}
  virtual bool Apply() { return true; }

  Ew::Ref<Ctrl> Control;  // set only by the control's OnSetHandler
};

}  // namespace Forms
