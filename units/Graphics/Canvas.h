// Canvases: bitmaps created at run time in the size they are given, offering
// the engine's drawing operations to the views; the root canvas is the GUI
// window; a buffer is an 8-bit indexed picture with a palette.
#pragma once

#include "ge/GenBitmap.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"

namespace Graphics {

class Buffer : public XObject {
  EW_CLASS()

 public:
  Buffer(XObject* link, XHandle argument);
  ~Buffer() override;

  void OnSetSize(XPoint value);
  XPoint OnGetSize() { return Size; }
  void Realloc(XPoint size);
  void SetColor(XColor color, int32_t index);

  XPoint Size = {0, 0};
  GenIndex8Bitmap* bitmap = nullptr;
};

class Canvas : public Resources::Bitmap {
  EW_CLASS()

 public:
  Canvas(XObject* link, XHandle argument);

  void OnSetSize(XPoint value) override;
  virtual void Realloc(XPoint size);

  void DrawRectangle(XRect clip, XRect rect, XColor color, XBool blend);
  void DrawBorder(XRect clip, XRect rect, XColor color, int32_t width, XBool blend);
  void DrawLine(XRect clip, XPoint point1, XPoint point2, XColor color, XBool blend);
  void DrawPixel(XRect clip, XPoint point, XColor color, XBool blend);
  void DrawBitmap(XRect clip, XPoint dstPos, Resources::Bitmap* bitmap, XBool blend, int32_t opacity);
  void DrawBitmapFrame(XRect clip, XPoint dstPos, Resources::Bitmap* bitmap, int32_t frameNo, XBool blend,
                       int32_t opacity);
  void TileBitmapFrame(XRect clip, XRect dstRect, Resources::Bitmap* bitmap, int32_t frameNo, XRect srcRect,
                       XBool blend, int32_t opacity);
  void DrawBuffer(XRect clip, XPoint dstPos, Buffer* buffer, XBool blend, int32_t opacity);
  void DrawText(XRect clip, XPoint pos, XColor color, Resources::Font* font, XString string, XBool blend);
  void DoDrawText(XRect clip, XPoint pos, int32_t width, XColor color, Resources::Font* font, XString string,
                  int32_t index, int32_t count, XBool blend);
  void DrawTextEx(XRect clip, XPoint pos, int32_t width, XColor color, XColor shadowColor, int32_t shadowType,
                  Resources::Font* font, XString string, int32_t index, int32_t count, XBool blend);
};

class RootCanvas : public Canvas {
  EW_CLASS()

 public:
  RootCanvas(XObject* link, XHandle argument);

  void Realloc(XPoint size) override;
};

// The engine colour word of a runtime colour.
inline uint32_t EngineColor(XColor color) {
  return static_cast<uint32_t>(color.Alpha) << 24 | static_cast<uint32_t>(color.Red) << 16 |
         static_cast<uint32_t>(color.Green) << 8 | color.Blue;
}

}  // namespace Graphics
