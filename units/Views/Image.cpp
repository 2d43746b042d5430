/*
 * Three views copy bitmap pixels to a canvas: a single frame, one cell of a grid, or a border and
 * interior built from nine parts. Setters compare, store and invalidate; Draw later reads the
 * stored fields. The single-frame and nine-part views share the animation helpers: SetAnimated
 * builds a timer whose trigger slot runs Tick, and Tick advances AnimationFrame until the last
 * frame, then stops or starts over. These two also observe mutable bitmaps, so a change in the
 * bitmap restarts the animation and redraws.
 */
#include "units/Views/Image.h"

#include <algorithm>

#include "ge/GenBitmap.h"
#include "units/Core/Geometry.h"
#include "units/Graphics/Canvas.h"

EW_DEFINE_CLASS(Views::Image, Core::View)
EW_DEFINE_CLASS(Views::ImageList, Core::View)
EW_DEFINE_CLASS(Views::Frame, Core::View)

namespace Views {

namespace {

// Offset of a span of the given size inside an area of size total: 0 for
// left or top, half the rest for centre, all of it for right or bottom.
int32_t ImageAlignOffset(uint16_t align, int32_t total, int32_t size) {
  // A span larger than the area gives a negative offset, so it overhangs both sides evenly: total
  // 100 and size 140 give -20.
  if (align == 1) return (total - size) / 2;
  if (align == 2) return total - size;
  return 0;
}

// Image and frame views share the animation and bitmap handling.
template <class V>
void SetAnimated(V* view, bool value) {
  // Asking for the current state does nothing, so a restart has to switch off first and then on.
  if (value == view->Animated) return;
  view->Animated = value;
  Resources::Bitmap* bitmap = view->Bitmap;
  // With no bitmap, or one that is not animated, Animated still becomes true but no timer is made,
  // and Draw keeps showing FrameNumber.
  if (value && bitmap && bitmap->IsAnimated) {
    Core::Timer* timer = Ew::New<Core::Timer>();
    view->AnimationTimer = timer;
    timer->OnSetOnTrigger(Ew::MakeSlot<&V::trigger>(view));
    timer->OnSetBegin(view->Begin);
    // The period has a floor of 10, so a bitmap with a FrameDelay of 0 cannot give a timer a zero
    // period.
    timer->OnSetPeriod(std::max(bitmap->FrameDelay, 10));
    // Enabled comes last, once the slot, begin and period are in place.
    timer->OnSetEnabled(true);
  } else if (Core::Timer* timer = view->AnimationTimer) {
    timer->OnSetEnabled(false);
    view->AnimationTimer = nullptr;
  }
  // Starting and stopping both rewind to the first frame.
  view->AnimationFrame = 0;
  view->InvalidateView();
}

// Rebuilds the timer of an animated view so that it picks up the current bitmap, FrameDelay and
// Begin, which SetAnimated reads only while creating it. A view that is not animated is left
// alone.
template <class V>
void RestartAnimation(V* view) {
  if (!view->Animated) return;
  SetAnimated(view, false);
  SetAnimated(view, true);
}

// One timer step. With 4 frames the triggers move AnimationFrame through 1, 2 and 3; the next one
// finds 3 + 1 < 4 false and ends the pass.
template <class V>
void Tick(V* view) {
  Resources::Bitmap* bitmap = view->Bitmap;
  if (bitmap && view->AnimationFrame + 1 < bitmap->NoOfFrames) {
    ++view->AnimationFrame;
    view->InvalidateView();
    return;
  }
  // The end of a pass always stops the animation. An endless view then gets a fresh timer, so
  // Begin is applied again before the next pass, and OnFinished is signalled after each pass, not
  // just for views that stop.
  SetAnimated(view, false);
  if (view->Endless) SetAnimated(view, true);
  EwSignal(view->OnFinished, view);
}

// Mutable bitmaps (a buffered group's canvas) change while shown; the view
// observes them to redraw.
template <class V>
void ReplaceObservedBitmap(V* view, Resources::Bitmap* value) {
  // Detaching needs the same slot and object that were attached, so the old bitmap is released
  // before the field is overwritten. Both calls test IsMutable, which keeps them paired as long as
  // that flag stays the same while the bitmap is held.
  XSlot slot = Ew::MakeSlot<&V::observerSlot>(view);
  Resources::Bitmap* old = view->Bitmap;
  if (old && old->IsMutable) EwDetachObjObserver(slot, old, 0);
  view->Bitmap = value;
  if (value && value->IsMutable) EwAttachObjObserver(slot, value, 0);
}

// Repaints the union of the old and new areas, because the place the view has left must be redrawn
// as well as the place it now covers.
template <class V>
void SetBounds(V* view, XRect value) {
  if (Core::SameRect(value, view->Bounds)) return;
  XRect before = view->Bounds;
  view->Bounds = value;
  view->InvalidateRect(Core::Union(before, value), true);
}

// Callers limit the value before passing it, so the comparison sees what would really be stored:
// an opacity of 300 on a view already at 255 causes no redraw.
template <class T, class V>
void SetLook(V* view, T& field, T value) {
  if (value == field) return;
  field = value;
  view->InvalidateView();
}

}  // namespace

// Image

namespace {

// Where Image::Draw puts the current frame: the placed frame's area, clipped
// to the view; empty when nothing would be drawn.
XRect PlacedFrame(Image* image, XPoint offset, int32_t* frame) {
  // The image must have a bitmap; both callers check this first. The result is the whole frame
  // rectangle, not cut to Bounds, so callers intersect it themselves.
  Resources::Bitmap* bitmap = image->Bitmap;
  XRect r = Core::RectMove(image->Bounds, offset);
  XPoint frameSize = bitmap->FrameSize;
  int32_t x = r.Point1.X;
  int32_t y = r.Point1.Y;
  // Centring uses the sum of both edges: a view from 10 to 110 and a frame 40 wide give (120 - 40)
  // / 2 = 40, so the frame covers 40 to 80.
  if (image->AlignH == 1) x = (r.Point1.X + r.Point2.X - frameSize.X) / 2;
  else if (image->AlignH == 2) x = r.Point2.X - frameSize.X;
  if (image->AlignV == 1) y = (r.Point1.Y + r.Point2.Y - frameSize.Y) / 2;
  else if (image->AlignV == 2) y = r.Point2.Y - frameSize.Y;
  *frame = image->AnimationTimer ? image->AnimationFrame : image->FrameNumber;
  return XRect{{x, y}, {x + frameSize.X, y + frameSize.Y}};
}

}  // namespace

void Image::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Bitmap* bitmap = Bitmap;
  if (!bitmap) return;
  int32_t frame = 0;
  XRect placed = PlacedFrame(this, offset, &frame);
  // The clip is cut to the moved Bounds, so a frame larger than the view does not spill over its
  // edges.
  canvas->DrawBitmapFrame(Core::Intersect(clip, Core::RectMove(Bounds, offset)), placed.Point1, bitmap, frame, Mode == 1, Opacity);
}

// A copied (not blended) frame that lies wholly inside its bitmap replaces
// every pixel it covers.
bool Image::Overwrites(XRect clip, XPoint offset) {
  Resources::Bitmap* bitmap = Bitmap;
  // Blending lets the background through, and without pixel data nothing is known about coverage,
  // so both cases answer false.
  if (Mode == 1 || !bitmap || !bitmap->bitmap) return false;
  const GenBitmap* pixels = bitmap->bitmap;
  // The cell arithmetic below works in the pixel data's frame size while placement uses the
  // resource's. They must agree and be at least 1, which also keeps the divisions valid.
  if (pixels->FrameWidth != bitmap->FrameSize.X || pixels->FrameHeight != bitmap->FrameSize.Y ||
      bitmap->Size.X < pixels->FrameWidth || bitmap->Size.Y < pixels->FrameHeight || pixels->FrameWidth < 1 ||
      pixels->FrameHeight < 1)
    return false;
  int32_t frame = 0;
  XRect placed = PlacedFrame(this, offset, &frame);
  // Frames are counted left to right, then down. A width of 100 with frames 30 wide gives 3 per
  // row, so frame 4 is column 1 of row 1 and cellX is 30.
  int32_t perRow = std::max(pixels->Width / pixels->FrameWidth, 1);
  frame = std::max(frame, 0);
  int32_t cellX = (frame % perRow) * pixels->FrameWidth;
  int32_t cellY = (frame / perRow) * pixels->FrameHeight;
  // A frame number past the end has a cell outside the bitmap and cannot cover the area. With 3
  // per row, frames 20 high and a height of 40, frame 7 starts at 40 and would end at 60.
  if (cellX + pixels->FrameWidth > pixels->Width || cellY + pixels->FrameHeight > pixels->Height) return false;
  // The clip has to lie inside both the frame and Bounds, since Draw paints only where the two
  // overlap.
  return Core::Encloses(Core::Intersect(placed, Core::RectMove(Bounds, offset)), clip);
}

void Image::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }
void Image::OnSetBounds(XRect value) { SetBounds(this, value); }
// Negative numbers become 0, but there is no upper limit here. While a timer runs, Draw uses
// AnimationFrame instead.
void Image::OnSetFrameNumber(int32_t value) { SetLook(this, FrameNumber, std::max(value, 0)); }
void Image::OnSetOpacity(int32_t value) { SetLook(this, Opacity, std::clamp(value, 0, 255)); }
// A new alignment only moves the frame within Bounds. Under AutoSize, Bounds follow it the next
// time AdjustBounds runs.
void Image::OnSetAlignH(uint16_t value) { SetLook(this, AlignH, value); }
void Image::OnSetAlignV(uint16_t value) { SetLook(this, AlignV, value); }
void Image::OnSetAnimated(bool value) { SetAnimated(this, value); }
void Image::Activate(XObject*) {
  // Works from either state: a running animation starts over at frame 0, and a stopped one is
  // switched on.
  if (Animated) SetAnimated(this, false);
  SetAnimated(this, true);
}
void Image::trigger(XObject*) { Tick(this); }

void Image::OnSetBegin(int32_t value) {
  if (value == Begin) return;
  // The timer received the old Begin when it was created, so a running animation must be restarted
  // to use the new one.
  Begin = value;
  RestartAnimation(this);
}

void Image::OnSetAutoSize(bool value) {
  if (value == AutoSize) return;
  AutoSize = value;
  if (value && Bitmap) AdjustBounds();
  InvalidateView();
}

void Image::OnSetBitmap(Resources::Bitmap* value) {
  if (value == Bitmap.get()) return;
  // The new bitmap has to be in place before the next two steps, because AdjustBounds and
  // RestartAnimation both read it from the field.
  ReplaceObservedBitmap(this, value);
  if (value && AutoSize) AdjustBounds();
  // Also with no bitmap left: a running animation must not outlive its bitmap.
  RestartAnimation(this);
  InvalidateView();
}

void Image::observerSlot(XObject*) {
  // The changed bitmap may have another frame size or delay, so this repeats the steps of setting
  // a new bitmap, apart from the observer.
  if (AutoSize && Bitmap) AdjustBounds();
  RestartAnimation(this);
  InvalidateView();
}

// Resizes to one frame while holding the aligned edge or centre in place. Bounds from 0 to 100
// with a frame 40 wide become 0 to 40 for left, 30 to 70 for centre and 60 to 100 for right.
void Image::AdjustBounds() {
  Resources::Bitmap* bitmap = Bitmap;
  if (!bitmap) return;
  XPoint size = bitmap->FrameSize;
  int32_t x = Bounds.Point1.X + ImageAlignOffset(AlignH, Core::RectWidth(Bounds), size.X);
  int32_t y = Bounds.Point1.Y + ImageAlignOffset(AlignV, Core::RectHeight(Bounds), size.Y);
  OnSetBounds(Core::MakeRect(x, y, x + size.X, y + size.Y));
}

// ImageList

void ImageList::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Bitmap* bitmap = Bitmap;
  if (!bitmap) return;
  int32_t w = ImageSize.X;
  int32_t h = ImageSize.Y;
  // OnSetImageSize keeps the width at 1 or more, so this cannot divide by zero. A bitmap 130 wide
  // with images of 32 has 4 columns, and image 6 is then row 1, column 2.
  int32_t columns = bitmap->Size.X / w;
  // A bitmap narrower than one image holds no image.
  if (columns <= 0) return;
  int32_t row = ImageNumber / columns;
  int32_t column = ImageNumber % columns;
  XRect r = Core::RectMove(Bounds, offset);
  int32_t x = r.Point1.X + ImageAlignOffset(AlignH, Core::RectWidth(r), w);
  int32_t y = r.Point1.Y + ImageAlignOffset(AlignV, Core::RectHeight(r), h);
  // The whole bitmap is placed so that the wanted cell lands on x and y, and the clip hides its
  // neighbours. For column 2, width 32 and x = 50, the bitmap starts at -14.
  canvas->DrawBitmap(Core::Intersect(clip, Core::MakeRect(x, y, x + w, y + h)), XPoint{x - column * w, y - row * h}, bitmap,
                     Mode == 1, Opacity);
}

void ImageList::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }
void ImageList::OnSetBounds(XRect value) { SetBounds(this, value); }
void ImageList::OnSetOpacity(int32_t value) { SetLook(this, Opacity, std::clamp(value, 0, 255)); }
void ImageList::OnSetAlignH(uint16_t value) { SetLook(this, AlignH, value); }
void ImageList::OnSetAlignV(uint16_t value) { SetLook(this, AlignV, value); }

void ImageList::OnSetAutoSize(bool value) {
  if (value == AutoSize) return;
  AutoSize = value;
  if (value && Bitmap) AdjustBounds();
  InvalidateView();
}

void ImageList::OnSetBitmap(Resources::Bitmap* value) {
  if (value == Bitmap.get()) return;
  // No observer or timer is involved in this view, so a plain store is enough.
  Bitmap = value;
  if (value && AutoSize) AdjustBounds();
  InvalidateView();
}

void ImageList::OnSetImageNumber(int32_t value) {
  value = std::max(value, 0);
  if (value == ImageNumber) return;
  ImageNumber = value;
  if (Bitmap && AutoSize) AdjustBounds();
  InvalidateView();
}

void ImageList::OnSetImageSize(XPoint value) {
  // The minimum of 1 by 1 protects the column division in Draw.
  value = XPoint{std::max(value.X, 1), std::max(value.Y, 1)};
  if (value == ImageSize) return;
  ImageSize = value;
  if (Bitmap && AutoSize) AdjustBounds();
  InvalidateView();
}

// The size comes from ImageSize, not from the bitmap; the bitmap only has to exist.
void ImageList::AdjustBounds() {
  if (!Bitmap) return;
  int32_t x = Bounds.Point1.X + ImageAlignOffset(AlignH, Core::RectWidth(Bounds), ImageSize.X);
  int32_t y = Bounds.Point1.Y + ImageAlignOffset(AlignV, Core::RectHeight(Bounds), ImageSize.Y);
  OnSetBounds(Core::MakeRect(x, y, x + ImageSize.X, y + ImageSize.Y));
}

// Frame

void Frame::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Bitmap* bitmap = Bitmap;
  if (!bitmap) return;
  // The frame is split into 3 by 3 equal parts and a remainder is ignored: a width of 32 gives
  // parts of 10 and leaves the last 2 columns unused. A frame under 3 pixels either way draws
  // nothing.
  int32_t cw = bitmap->FrameSize.X / 3;
  int32_t ch = bitmap->FrameSize.Y / 3;
  if (cw <= 0 || ch <= 0) return;
  int32_t frame = AnimationTimer ? AnimationFrame : FrameNumber;
  XBool blend = Mode == 1;
  XRect r = Core::RectMove(Bounds, offset);
  // Edges that are not drawn let the neighbouring parts reach the border.
  int32_t x1 = r.Point1.X - (DrawLeftEdge ? 0 : cw);
  // With parts 10 wide, Bounds from 0 to 100 and no left edge, x1 becomes -10, so the interior,
  // which begins at x1 + cw, starts at 0.
  int32_t y1 = r.Point1.Y - (DrawUpperEdge ? 0 : ch);
  int32_t x2 = r.Point2.X + (DrawRightEdge ? 0 : cw);
  int32_t y2 = r.Point2.Y + (DrawBottomEdge ? 0 : ch);
  // The rectangle of part (i, j) within the frame: with parts of 10 by 10, (1, 0) is 10 to 20
  // across and 0 to 10 down.
  auto cell = [&](int32_t i, int32_t j) { return Core::MakeRect(i * cw, j * ch, (i + 1) * cw, (j + 1) * ch); };
  // Draws one corner at its own size. The frame is shifted so that part (i, j) falls on x and y,
  // and the clip leaves out the other eight parts.
  auto corner = [&](int32_t x, int32_t y, int32_t i, int32_t j) {
    XRect area = Core::Intersect(clip, Core::MakeRect(x, y, x + cw, y + ch));
    if (!Core::IsEmpty(area))
      canvas->DrawBitmapFrame(area, XPoint{x - i * cw, y - j * ch}, bitmap, frame, blend, Opacity);
  };
  // Fills an area with one part. The area is empty when Bounds have no room between the corners,
  // as with a width of 20 and parts of 10.
  auto tile = [&](XRect area, int32_t i, int32_t j) {
    if (!Core::IsEmpty(area) && !Core::IsEmpty(Core::Intersect(clip, area)))
      canvas->TileBitmapFrame(clip, area, bitmap, frame, cell(i, j), blend, Opacity);
  };
  // A corner belongs to two edges and is drawn if either is on; the strips between corners depend
  // on their own flag alone.
  if (DrawUpperEdge || DrawLeftEdge) corner(x1, y1, 0, 0);
  if (DrawUpperEdge) tile(Core::MakeRect(x1 + cw, y1, x2 - cw, y1 + ch), 1, 0);
  if (DrawUpperEdge || DrawRightEdge) corner(x2 - cw, y1, 2, 0);
  if (DrawRightEdge) tile(Core::MakeRect(x2 - cw, y1 + ch, x2, y2 - ch), 2, 1);
  if (DrawInterior) tile(Core::MakeRect(x1 + cw, y1 + ch, x2 - cw, y2 - ch), 1, 1);
  if (DrawLeftEdge) tile(Core::MakeRect(x1, y1 + ch, x1 + cw, y2 - ch), 0, 1);
  if (DrawBottomEdge || DrawLeftEdge) corner(x1, y2 - ch, 0, 2);
  if (DrawBottomEdge) tile(Core::MakeRect(x1 + cw, y2 - ch, x2 - cw, y2), 1, 2);
  // In Bounds too small for two corners, the later one wins: at width 15 with parts of 10, the
  // right corner paints over 5 to 10.
  if (DrawRightEdge || DrawBottomEdge) corner(x2 - cw, y2 - ch, 2, 2);
}

void Frame::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }
void Frame::OnSetBounds(XRect value) { SetBounds(this, value); }
void Frame::OnSetDrawInterior(bool value) { SetLook(this, DrawInterior, value); }
void Frame::OnSetDrawUpperEdge(bool value) { SetLook(this, DrawUpperEdge, value); }
void Frame::OnSetDrawRightEdge(bool value) { SetLook(this, DrawRightEdge, value); }
void Frame::OnSetDrawBottomEdge(bool value) { SetLook(this, DrawBottomEdge, value); }
void Frame::OnSetDrawLeftEdge(bool value) { SetLook(this, DrawLeftEdge, value); }
void Frame::OnSetFrameNumber(int32_t value) { SetLook(this, FrameNumber, std::max(value, 0)); }
void Frame::OnSetOpacity(int32_t value) { SetLook(this, Opacity, std::clamp(value, 0, 255)); }
void Frame::OnSetAnimated(bool value) { SetAnimated(this, value); }
void Frame::Activate(XObject*) {
  if (Animated) SetAnimated(this, false);
  SetAnimated(this, true);
}
void Frame::trigger(XObject*) { Tick(this); }

void Frame::OnSetBegin(int32_t value) {
  if (value == Begin) return;
  Begin = value;
  RestartAnimation(this);
}

void Frame::OnSetBitmap(Resources::Bitmap* value) {
  if (value == Bitmap.get()) return;
  // Bounds never follow the bitmap in this view; its parts are laid out to fill whatever Bounds
  // are set.
  ReplaceObservedBitmap(this, value);
  RestartAnimation(this);
  InvalidateView();
}

void Frame::observerSlot(XObject*) {
  RestartAnimation(this);
  InvalidateView();
}

}  // namespace Views
