// A view that holds other views in stacking order, keeps one as its focus,
// draws them clipped to its area and carries events along the focus path.
#pragma once

#include "runtime/ewslot.h"
#include "units/Core/View.h"

namespace Core {

class Group : public View {
  EW_CLASS()
 public:
  Group(XObject* link, XHandle argument) : View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  bool Overwrites(XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  View* CursorHitTest(int32_t finger, XPoint position, int32_t repeats, View* dedicated) override;
  XRect GetExtent() override { return Bounds; }
  void UpdateFocus(bool focused) override;

  // Hook after a child was added, removed or changed its bounds.
  virtual void Rearrange(View* view);
  virtual View* FindFocusable(View* view);
  virtual void OnSetBounds(XRect value);
  virtual void OnSetFocus(View* view);
  virtual void Add(View* view, int32_t order);
  virtual void AddBehind(View* view, View* sibling);
  virtual void Remove(View* view);
  virtual void Restack(View* view, int32_t order);
  virtual void RestackTop(View* view);
  virtual void RestackBack(View* view);
  virtual void RestackBehind(View* view, View* sibling);
  // Marks an area (group coordinates) dirty.
  virtual void Invalidate(XRect area);
  virtual XObject* DispatchEvent(Event* event);
  virtual XObject* Broadcast(Event* event);

  XRect OnGetBounds() const { return Bounds; }
  void OnSetOpacity(int32_t value);
  int32_t OnGetOpacity() const { return Opacity; }
  View* OnGetFocus() const { return Focus; }
  void OnSetBuffered(bool value);
  bool OnGetBuffered() const { return Buffered; }

  void DrawContent(Graphics::Canvas* canvas, XRect clip, XPoint offset);
  // Turns a root position into the group's own coordinates and back.
  static XPoint MakeLocal(Group* group, XPoint point);
  static XPoint MakeGlobal(Group* group, XPoint point);
  XString GetHelpString();
  void UpdateHelpString() {}
  void updateBufferCanvas(XObject* sender);

  bool Buffered = false;
  Ew::Ref<View> FirstView;
  Ew::Ref<View> LastView;
  XRect Bounds{{0, 0}, {0, 0}};
  int32_t Opacity = 255;
  Ew::Ref<View> Focus;
  Ew::Ref<Graphics::Canvas> BufferCanvas;
  XRect BufferDirty{{0, 0}, {0, 0}};

 protected:
  void RequireChild(View* view);
  void RequireSibling(View* sibling);
  void Unlink(View* view);
  // Links an unlinked view directly below a child, or on top for null.
  void LinkBelow(View* view, View* sibling);
};

}  // namespace Core

extern "C" {
// Entry points of the media-services library; overrides of the group apply.
XObject* CoreGroup__DispatchEvent(Core::Group* group, Core::Event* event);
XObject* CoreGroup__Broadcast(Core::Group* group, Core::Event* event);
}
