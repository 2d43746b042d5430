// Drawing of groups: direct, through an off-screen buffer, or translucent.
#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Graphics/Canvas.h"

namespace Core {

namespace {
constexpr XColor kTransparent{0, 0, 0, 0};
}

void Group::DrawContent(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Graphics::Canvas::GroundHold hold(canvas);
  // Views under the topmost one that overwrites the whole clip would only be
  // painted over (the root's clear under an opaque background, for one).
  View* first = FirstView;
  for (View* child = LastView; child; child = child->PrevView)
    if (child->Visible && child->Overwrites(clip, offset)) {
      first = child;
      break;
    }
  for (View* child = first; child; child = child->NextView) {
    if (!child->Visible) continue;
    // A child gets only its own part of the clip, and one lying wholly outside is skipped. The
    // offset is passed on unchanged, because a child adds its own position to it.
    XRect area = Intersect(RectMove(child->GetExtent(), offset), clip);
    if (!IsEmpty(area)) child->Draw(canvas, area, offset);
  }
}

void Group::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  XPoint origin = PointAdd(offset, Bounds.Point1);
  XBool blend = Mode == 1;
  // A buffered group is painted from its bitmap alone; its children are drawn only when
  // updateBufferCanvas runs.
  if (BufferCanvas) {
    canvas->DrawBitmap(clip, origin, BufferCanvas, blend, Opacity);
    return;
  }
  if (Opacity == 255) {
    DrawContent(canvas, clip, origin);
    return;
  }
  // Translucent without a buffer: compose the children apart, then blend them
  // in one pass so that overlapping children do not show through each other.
  Graphics::Canvas* layer = Ew::New<Graphics::Canvas>();
  XPoint size = RectSize(clip);
  layer->OnSetSize(size);
  XRect local = MakeRect(0, 0, size.X, size.Y);
  layer->DrawRectangle(local, local, kTransparent, 0);
  // The layer's (0, 0) stands for the clip's corner. With the group's origin at (100, 50) and a
  // clip starting at (120, 60), the children are drawn with offset (-20, -10).
  DrawContent(layer, local, PointSub(origin, clip.Point1));
  canvas->DrawBitmap(clip, clip.Point1, layer, blend, Opacity);
  layer->OnSetSize(XPoint{0, 0});
}

// The answer has to match what Draw does, since DrawContent skips all views below one that returns
// true. A buffer counts only if it is copied and its bitmap covers the clip; without a buffer, the
// group must be opaque and have one visible child that covers the clip by itself.
bool Group::Overwrites(XRect clip, XPoint offset) {
  XPoint origin = PointAdd(offset, Bounds.Point1);
  if (!Encloses(RectMove(Bounds, offset), clip)) return false;
  if (BufferCanvas)
    return Mode != 1 && BufferCanvas->bitmap && Encloses(RectAt(MakeRect(0, 0, BufferCanvas->Size.X, BufferCanvas->Size.Y), origin), clip);
  if (Opacity != 255) return false;
  for (View* child = LastView; child; child = child->PrevView)
    if (child->Visible && child->Overwrites(clip, origin)) return true;
  return false;
}

void Group::OnSetBounds(XRect value) {
  if (SameRect(value, Bounds)) return;
  XPoint size = RectSize(value);
  // A pure move keeps the buffer, whose content is in group coordinates; only a new size calls for
  // redrawing it in full.
  if (BufferCanvas && (size.X != RectWidth(Bounds) || size.Y != RectHeight(Bounds))) {
    BufferCanvas->OnSetSize(size);
    BufferDirty = MakeRect(0, 0, BufferCanvas->Size.X, BufferCanvas->Size.Y);
    EwPostSignal(Ew::MakeSlot<&Group::updateBufferCanvas>(this));
  }
  XRect old = Bounds;
  Bounds = value;
  // The old and the new place both need repainting. Bounds is already set, so the parent's
  // Rearrange sees the new value, and setting the same bounds again from there ends at the first
  // check.
  InvalidateRect(Union(old, value), true);
}

void Group::OnSetBuffered(bool value) {
  if (value == Buffered) return;
  Buffered = value;
  if (value) {
    Graphics::Canvas* canvas = Ew::New<Graphics::Canvas>();
    canvas->OnSetSize(RectSize(Bounds));
    canvas->IsMutable = 1;
    BufferCanvas = canvas;
    BufferDirty = MakeRect(0, 0, canvas->Size.X, canvas->Size.Y);
    EwPostSignal(Ew::MakeSlot<&Group::updateBufferCanvas>(this));
  } else if (BufferCanvas) {
    BufferCanvas->OnSetSize(XPoint{0, 0});
    BufferCanvas = nullptr;
    EwNotifyObjObservers(this, 0);
  }
}

void Group::updateBufferCanvas(XObject*) {
  if (!BufferCanvas || IsEmpty(BufferDirty)) return;
  Graphics::Canvas* canvas = BufferCanvas;
  XRect dirty = BufferDirty;
  // The area is cleared first, since children that blend would otherwise mix with the old content.
  canvas->DrawRectangle(dirty, dirty, kTransparent, 0);
  DrawContent(canvas, dirty, XPoint{0, 0});
  BufferDirty = MakeRect(0, 0, 0, 0);
  EwNotifyObjObservers(canvas, 0);
  EwNotifyObjObservers(this, 0);
}

}  // namespace Core
