/*
 * Draws into run-time bitmaps by handing clip, position and an engine colour word to the engine's
 * Gen functions, and does nothing while the bitmap is missing. Around these calls sits a deferral:
 * while a GroundHold is open, a fill that covers its whole clip is kept as an area and a colour,
 * and later fills or blended copies may merge into it. Drawing that cannot merge calls PaintGround
 * first, so that pixels land in the order of the calls. A canvas needs a real size from OnSetSize
 * before it can be drawn on.
 */
#include "units/Graphics/Canvas.h"

#include <algorithm>

#include "ge/GraphicsEngine.h"
#include "runtime/ewvalue.h"

namespace Graphics {

namespace {

bool Empty(XRect r) { return r.Point1.X >= r.Point2.X || r.Point1.Y >= r.Point2.Y; }
bool Same(XRect a, XRect b) {
  return a.Point1.X == b.Point1.X && a.Point1.Y == b.Point1.Y && a.Point2.X == b.Point2.X && a.Point2.Y == b.Point2.Y;
}
// Non-empty inner lies wholly within outer.
bool Holds(XRect outer, XRect inner) {
  return !Empty(inner) && inner.Point1.X >= outer.Point1.X && inner.Point1.Y >= outer.Point1.Y &&
         inner.Point2.X <= outer.Point2.X && inner.Point2.Y <= outer.Point2.Y;
}
// The part of the clip within the bitmap.
XRect Drawable(XRect clip, const GenBitmap* bitmap) {
  // A clip of (-10, 5) to (2000, 50) on a 960 x 540 bitmap gives (0, 5) to (960, 50). An empty
  // result becomes all zeros, which Holds refuses, so it can't become a held ground.
  XRect r{{std::max(clip.Point1.X, 0), std::max(clip.Point1.Y, 0)},
          {std::min(clip.Point2.X, bitmap->Width), std::min(clip.Point2.Y, bitmap->Height)}};
  return Empty(r) ? XRect{{0, 0}, {0, 0}} : r;
}

}  // namespace

Buffer::Buffer(XObject* link, XHandle argument) : XObject(link, argument) {}

Buffer::~Buffer() {
  if (bitmap) GenFreeIndex8Bitmap(bitmap);
  bitmap = nullptr;
}

void Buffer::OnSetSize(XPoint value) {
  // An unchanged size keeps the bitmap and its palette. A new size frees both, so colours given
  // through SetColor have to be set again.
  if (value == Size) return;
  Size = value;
  Realloc(value);
}

void Buffer::Realloc(XPoint size) {
  if (bitmap) GenFreeIndex8Bitmap(bitmap);
  bitmap = GenCreateIndex8Bitmap(size.X, size.Y);
}

void Buffer::SetColor(XColor color, int32_t index) {
  if (!bitmap) return;
  uint32_t word = EngineColor(color);
  GenSetColorOfIndex8Bitmap(bitmap, &word, index, 1);
}

Canvas::Canvas(XObject* link, XHandle argument) : Resources::Bitmap(link, argument) {}

void Canvas::OnSetSize(XPoint value) {
  // One side below 1 makes the whole size 0 x 0: a request for 300 x 0 leaves the canvas without a
  // bitmap, and the drawing methods then return early.
  if (value.X < 1 || value.Y < 1) value = XPoint{0, 0};
  if (value == Size) return;
  // The held ground was measured against the bitmap that Realloc is about to free, so it is
  // dropped unpainted.
  groundHeld_ = false;
  Size = value;
  FrameSize = value;
  Realloc(value);
}

void Canvas::Realloc(XPoint size) {
  if (bitmap) GenFreeBitmap(bitmap);
  bitmap = nullptr;
  if (size.X > 0 && size.Y > 0) bitmap = GenCreateBitmap(size.X, size.Y, GEN_COLOR_FORMAT_ARGB);
}

void Canvas::PaintGround() {
  if (!groundHeld_) return;
  groundHeld_ = false;
  if (!bitmap) return;
  // The area is both clip and rectangle. The fill doesn't blend, because the stored colour already
  // contains the translucent fills merged into it.
  GenFillRectangle(bitmap, &groundArea_, groundColor_, groundArea_.Point1.X, groundArea_.Point1.Y,
                   groundArea_.Point2.X, groundArea_.Point2.Y, 0);
}

// Returns true when the fill has been taken into the held ground, in which case the caller must
// not draw it.
bool Canvas::HoldFill(XRect clip, XRect rect, uint32_t color, bool blend) {
  // Without an open hold no release would follow to paint the ground.
  if (groundHolds_ == 0) return false;
  XRect whole = Drawable(clip, bitmap);
  if (!Holds(rect, whole)) return false;
  // A fill that replaces what lies beneath it starts a new ground. An older ground reaching beyond
  // the new area is painted first, since part of it stays visible.
  if (!blend || color >> 24 == 255) {
    // A ground wholly under the new one is never seen.
    if (groundHeld_ && !Holds(whole, groundArea_)) PaintGround();
    groundHeld_ = true;
    groundArea_ = whole;
    groundColor_ = color;
    return true;
  }
  // A translucent fill merges only with a ground of exactly the same area. Otherwise the caller
  // paints the ground and blends over it in the bitmap.
  if (!groundHeld_ || !Same(groundArea_, whole)) return false;
  groundColor_ = GenBlendColorOver(groundColor_, color);
  return true;
}

bool Canvas::CopyOverGround(XRect clip, XPoint dstPos, Resources::Bitmap* source, int32_t frameNo, XBool blend,
                            int32_t opacity) {
  // The copy must draw the whole ground and nothing beyond it.
  if (!groundHeld_ || blend != 1 || !Same(Drawable(clip, bitmap), groundArea_)) return false;
  // When the engine declines, the ground stays held, so the caller can still paint it and copy in
  // the ordinary way.
  if (!GenCopyBitmapFrameOverGround(bitmap, &groundArea_, source->bitmap, frameNo, dstPos.X, dstPos.Y, 0, 0,
                                    source->Size.X, source->Size.Y, opacity, groundColor_))
    return false;
  // The copy has written the ground's colour too; painting the ground later would cover the
  // picture.
  groundHeld_ = false;
  return true;
}

void Canvas::PaintGroundOf(Resources::Bitmap* source) {
  if (auto* canvas = Ew::Cast<Canvas>(source)) canvas->PaintGround();
}

void Canvas::DrawRectangle(XRect clip, XRect rect, XColor color, XBool blend) {
  if (!bitmap) return;
  if (HoldFill(clip, rect, EngineColor(color), blend == 1)) return;
  PaintGround();
  GenFillRectangle(bitmap, &clip, EngineColor(color), rect.Point1.X, rect.Point1.Y, rect.Point2.X, rect.Point2.Y,
                   blend == 1);
}

void Canvas::DrawBorder(XRect clip, XRect rect, XColor color, int32_t width, XBool blend) {
  if (!bitmap) return;
  PaintGround();
  width = std::max(width, 0);
  // Limits the strips to the rectangle's own size. With a rectangle 100 wide and a width of 3, the
  // columns take 0 to 3 and 97 to 100 and the rows run from 3 to 97, so a translucent border
  // doesn't blend its corners twice.
  int32_t h = std::min(width, rect.Point2.X - rect.Point1.X);
  int32_t v = std::min(width, rect.Point2.Y - rect.Point1.Y);
  int32_t x1 = rect.Point1.X, y1 = rect.Point1.Y, x2 = rect.Point2.X, y2 = rect.Point2.Y;
  DrawRectangle(clip, XRect{{x1, y1}, {x1 + h, y2}}, color, blend);
  DrawRectangle(clip, XRect{{x2 - h, y1}, {x2, y2}}, color, blend);
  // Columns that meet leave no row between them; a reversed row would be
  // filled as the span beyond it.
  if (x1 + h >= x2 - h) return;
  DrawRectangle(clip, XRect{{x1 + h, y1}, {x2 - h, y1 + v}}, color, blend);
  DrawRectangle(clip, XRect{{x1 + h, y2 - v}, {x2 - h, y2}}, color, blend);
}

void Canvas::DrawLine(XRect clip, XPoint point1, XPoint point2, XColor color, XBool blend) {
  if (!bitmap) return;
  PaintGround();
  GenDrawLine(bitmap, &clip, EngineColor(color), point1.X, point1.Y, point2.X, point2.Y, blend == 1);
}

void Canvas::DrawPixel(XRect clip, XPoint point, XColor color, XBool blend) {
  if (!bitmap) return;
  PaintGround();
  GenDrawPixel(bitmap, &clip, EngineColor(color), point.X, point.Y, blend == 1);
}

void Canvas::DrawBitmap(XRect clip, XPoint dstPos, Resources::Bitmap* source, XBool blend, int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  // The order matters: the source must be complete before it is read, the merge needs this
  // canvas's ground still held, and only a failed merge paints that ground.
  PaintGroundOf(source);
  if (CopyOverGround(clip, dstPos, source, 0, blend, opacity)) return;
  PaintGround();
  GenCopyBitmap(bitmap, &clip, source->bitmap, dstPos.X, dstPos.Y, 0, 0, source->Size.X, source->Size.Y, blend == 1,
                opacity);
}

void Canvas::DrawBitmapFrame(XRect clip, XPoint dstPos, Resources::Bitmap* source, int32_t frameNo, XBool blend,
                             int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  PaintGroundOf(source);
  if (CopyOverGround(clip, dstPos, source, frameNo, blend, opacity)) return;
  PaintGround();
  GenCopyBitmapFrame(bitmap, &clip, source->bitmap, frameNo, dstPos.X, dstPos.Y, 0, 0, source->Size.X,
                     source->Size.Y, blend == 1, opacity);
}

void Canvas::TileBitmapFrame(XRect clip, XRect dstRect, Resources::Bitmap* source, int32_t frameNo, XRect srcRect,
                             XBool blend, int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  PaintGroundOf(source);
  PaintGround();
  GenTileBitmapFrame(bitmap, &clip, source->bitmap, frameNo, dstRect.Point1.X, dstRect.Point1.Y, srcRect.Point1.X,
                     srcRect.Point1.Y, dstRect.Point2.X - dstRect.Point1.X, dstRect.Point2.Y - dstRect.Point1.Y,
                     srcRect.Point2.X - srcRect.Point1.X, srcRect.Point2.Y - srcRect.Point1.Y, blend == 1, opacity);
}

void Canvas::DrawBuffer(XRect clip, XPoint dstPos, Buffer* buffer, XBool blend, int32_t opacity) {
  if (!bitmap || !buffer || !buffer->bitmap) return;
  PaintGround();
  GenCopyIndex8Bitmap(bitmap, &clip, buffer->bitmap, dstPos.X, dstPos.Y, 0, 0, buffer->bitmap->Width,
                      buffer->bitmap->Height, blend == 1, opacity);
}

void Canvas::DrawText(XRect clip, XPoint pos, XColor color, Resources::Font* font, XString string, XBool blend) {
  DoDrawText(clip, pos, 0, color, font, string, 0, 0, blend);
}

void Canvas::DoDrawText(XRect clip, XPoint pos, int32_t width, XColor color, Resources::Font* font, XString string,
                        int32_t index, int32_t count, XBool blend) {
  // Returning before PaintGround keeps the ground held when there is nothing to write.
  if (!bitmap || !font || !font->font || !string || !*string) return;
  PaintGround();
  if (width == 0)
    GenDrawText(bitmap, &clip, pos.X, pos.Y, font->font, string, index, count, EngineColor(color), blend == 1);
  else
    GenDrawTextJustify(bitmap, &clip, pos.X, pos.Y, width, font->font, string, index, count, EngineColor(color),
                       blend == 1);
}

// Draws the shadow copies first and the text last, so that the text lies on top. Type 2 at (10,
// 20) puts shadows at (12, 20), (10, 22) and (12, 22), then the text at (10, 20). Types other than
// 1 to 3 draw no shadow.
void Canvas::DrawTextEx(XRect clip, XPoint pos, int32_t width, XColor color, XColor shadowColor, int32_t shadowType,
                        Resources::Font* font, XString string, int32_t index, int32_t count, XBool blend) {
  static const XPoint kType1[] = {{1, 1}};
  static const XPoint kType2[] = {{2, 0}, {0, 2}, {2, 2}};
  static const XPoint kType3[] = {{3, 0}, {0, 3}, {2, 1}, {1, 2}, {3, 3}};
  const XPoint* offsets = nullptr;
  int32_t shadows = 0;
  switch (shadowType) {
    case 1: offsets = kType1, shadows = 1; break;
    case 2: offsets = kType2, shadows = 3; break;
    case 3: offsets = kType3, shadows = 5; break;
    default: break;
  }
  for (int32_t i = 0; i < shadows; ++i)
    DoDrawText(clip, XPoint{pos.X + offsets[i].X, pos.Y + offsets[i].Y}, width, shadowColor, font, string, index,
               count, blend);
  DoDrawText(clip, pos, width, color, font, string, index, count, blend);
}

RootCanvas::RootCanvas(XObject* link, XHandle argument) : Canvas(link, argument) {}

// Follows the steps of Canvas::Realloc but takes its bitmap from the engine's external creation
// call.
void RootCanvas::Realloc(XPoint size) {
  if (bitmap) GenFreeBitmap(bitmap);
  bitmap = nullptr;
  if (size.X > 0 && size.Y > 0) bitmap = GenCreateBitmapExternal(size.X, size.Y, GEN_COLOR_FORMAT_ARGB);
}

}  // namespace Graphics

EW_DEFINE_CLASS(Graphics::Buffer, XObject)
EW_DEFINE_CLASS(Graphics::Canvas, Resources::Bitmap)
EW_DEFINE_CLASS(Graphics::RootCanvas, Graphics::Canvas)
