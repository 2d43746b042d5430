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

  // While a draw holds the ground, a fill that covers the whole of its clip
  // is kept back: a translucent fill over it only changes its colour, and a
  // blended copy that covers it is laid over it as its pixels are written.
  // A menu's panel over the cleared screen then costs one pass, not three.
  // Any other drawing paints the ground first; so does the last release.
  class GroundHold {
   public:
    explicit GroundHold(Canvas* canvas) : canvas_(canvas) {
      if (canvas_) ++canvas_->groundHolds_;
    }
    ~GroundHold() {
      if (canvas_ && --canvas_->groundHolds_ == 0) canvas_->PaintGround();
    }
    GroundHold(const GroundHold&) = delete;
    GroundHold& operator=(const GroundHold&) = delete;

   private:
    Canvas* canvas_;
  };
  void PaintGround();

 private:
  bool HoldFill(XRect clip, XRect rect, uint32_t color, bool blend);
  bool CopyOverGround(XRect clip, XPoint dstPos, Resources::Bitmap* source, int32_t frameNo, XBool blend,
                      int32_t opacity);
  // The source's own held ground is painted before it is read.
  static void PaintGroundOf(Resources::Bitmap* source);

  int32_t groundHolds_ = 0;
  bool groundHeld_ = false;
  XRect groundArea_ = {{0, 0}, {0, 0}};
  uint32_t groundColor_ = 0;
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
