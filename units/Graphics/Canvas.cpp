#include "units/Graphics/Canvas.h"

#include <algorithm>

#include "ge/GraphicsEngine.h"
#include "runtime/ewvalue.h"

namespace Graphics {

Buffer::Buffer(XObject* link, XHandle argument) : XObject(link, argument) {}

Buffer::~Buffer() {
  if (bitmap) GenFreeIndex8Bitmap(bitmap);
  bitmap = nullptr;
}

void Buffer::OnSetSize(XPoint value) {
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
  if (value.X < 1 || value.Y < 1) value = XPoint{0, 0};
  if (value == Size) return;
  Size = value;
  FrameSize = value;
  Realloc(value);
}

void Canvas::Realloc(XPoint size) {
  if (bitmap) GenFreeBitmap(bitmap);
  bitmap = nullptr;
  if (size.X > 0 && size.Y > 0) bitmap = GenCreateBitmap(size.X, size.Y, GEN_COLOR_FORMAT_ARGB);
}

void Canvas::DrawRectangle(XRect clip, XRect rect, XColor color, XBool blend) {
  if (!bitmap) return;
  GenFillRectangle(bitmap, &clip, EngineColor(color), rect.Point1.X, rect.Point1.Y, rect.Point2.X, rect.Point2.Y,
                   blend == 1);
}

void Canvas::DrawBorder(XRect clip, XRect rect, XColor color, int32_t width, XBool blend) {
  if (!bitmap) return;
  width = std::max(width, 0);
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
  GenDrawLine(bitmap, &clip, EngineColor(color), point1.X, point1.Y, point2.X, point2.Y, blend == 1);
}

void Canvas::DrawPixel(XRect clip, XPoint point, XColor color, XBool blend) {
  if (!bitmap) return;
  GenDrawPixel(bitmap, &clip, EngineColor(color), point.X, point.Y, blend == 1);
}

void Canvas::DrawBitmap(XRect clip, XPoint dstPos, Resources::Bitmap* source, XBool blend, int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  GenCopyBitmap(bitmap, &clip, source->bitmap, dstPos.X, dstPos.Y, 0, 0, source->Size.X, source->Size.Y, blend == 1,
                opacity);
}

void Canvas::DrawBitmapFrame(XRect clip, XPoint dstPos, Resources::Bitmap* source, int32_t frameNo, XBool blend,
                             int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  GenCopyBitmapFrame(bitmap, &clip, source->bitmap, frameNo, dstPos.X, dstPos.Y, 0, 0, source->Size.X,
                     source->Size.Y, blend == 1, opacity);
}

void Canvas::TileBitmapFrame(XRect clip, XRect dstRect, Resources::Bitmap* source, int32_t frameNo, XRect srcRect,
                             XBool blend, int32_t opacity) {
  if (!bitmap || !source || !source->bitmap) return;
  GenTileBitmapFrame(bitmap, &clip, source->bitmap, frameNo, dstRect.Point1.X, dstRect.Point1.Y, srcRect.Point1.X,
                     srcRect.Point1.Y, dstRect.Point2.X - dstRect.Point1.X, dstRect.Point2.Y - dstRect.Point1.Y,
                     srcRect.Point2.X - srcRect.Point1.X, srcRect.Point2.Y - srcRect.Point1.Y, blend == 1, opacity);
}

void Canvas::DrawBuffer(XRect clip, XPoint dstPos, Buffer* buffer, XBool blend, int32_t opacity) {
  if (!bitmap || !buffer || !buffer->bitmap) return;
  GenCopyIndex8Bitmap(bitmap, &clip, buffer->bitmap, dstPos.X, dstPos.Y, 0, 0, buffer->bitmap->Width,
                      buffer->bitmap->Height, blend == 1, opacity);
}

void Canvas::DrawText(XRect clip, XPoint pos, XColor color, Resources::Font* font, XString string, XBool blend) {
  DoDrawText(clip, pos, 0, color, font, string, 0, 0, blend);
}

void Canvas::DoDrawText(XRect clip, XPoint pos, int32_t width, XColor color, Resources::Font* font, XString string,
                        int32_t index, int32_t count, XBool blend) {
  if (!bitmap || !font || !font->font || !string || !*string) return;
  if (width == 0)
    GenDrawText(bitmap, &clip, pos.X, pos.Y, font->font, string, index, count, EngineColor(color), blend == 1);
  else
    GenDrawTextJustify(bitmap, &clip, pos.X, pos.Y, width, font->font, string, index, count, EngineColor(color),
                       blend == 1);
}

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

void RootCanvas::Realloc(XPoint size) {
  if (bitmap) GenFreeBitmap(bitmap);
  bitmap = nullptr;
  if (size.X > 0 && size.Y > 0) bitmap = GenCreateBitmapExternal(size.X, size.Y, GEN_COLOR_FORMAT_ARGB);
}

}  // namespace Graphics

EW_DEFINE_CLASS(Graphics::Buffer, XObject)
EW_DEFINE_CLASS(Graphics::Canvas, Resources::Bitmap)
EW_DEFINE_CLASS(Graphics::RootCanvas, Graphics::Canvas)
