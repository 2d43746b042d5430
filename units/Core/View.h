// The base of every visual element.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewvalue.h"
#include "units/Core/Event.h"

namespace Graphics {
class Canvas;
}

namespace Core {

class Group;
class Root;

class View : public XObject {
  EW_CLASS()
 public:
  View(XObject* link, XHandle argument) : XObject(link, argument) {}

  // True when the view is visible and every group up to the root is exposed.
  virtual bool IsExposed();
  // Draws the view; offset is the parent group's origin in canvas coordinates.
  virtual void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset);
  // True when Draw with this offset sets every pixel of clip whatever lies
  // below, so that the views below need not be drawn there.
  virtual bool Overwrites(XRect clip, XPoint offset);
  virtual void MoveView(XPoint delta);
  virtual View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, View* dedicated);
  // The area the view occupies in its parent group's coordinates.
  virtual XRect GetExtent();
  virtual Root* GetRoot();
  virtual void UpdateFocus(bool focused);
  // Returns the object that consumed the event, null when not handled.
  virtual XObject* HandleEvent(Event* event);
  virtual void HandleFocus(bool focused);
  virtual void HandleSelection(bool selected);

  void OnSetVisible(bool value);
  bool OnGetVisible() const { return Visible; }
  void OnSetMode(uint16_t value);
  uint16_t OnGetMode() const { return Mode; }

  void InvalidateView();
  void InvalidateRect(XRect area, bool rearrange);

  bool Visible = true;
  bool OnFocusPath = false;
  uint16_t Mode = 1;  // 1 blends over what lies below, any other value copies
  Ew::Ref<View> NextView;
  Ew::Ref<View> PrevView;
  Ew::Ref<Group> ParentGroup;
};

}  // namespace Core
