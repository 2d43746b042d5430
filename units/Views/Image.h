// Bitmap images (optionally animated), one image of a strip or grid, and
// frames drawn from a nine-part bitmap.
#pragma once

#include "runtime/ewslot.h"
#include "units/Core/Timer.h"
#include "units/Core/View.h"

namespace Resources {
class Bitmap;
}

namespace Views {

// Shows one frame of a bitmap, placed in Bounds by the two alignments. The fields are public, but
// changes should go through the setters, which limit values, keep the observer and timer in step
// and request the redraw.
class Image : public Core::View {
  EW_CLASS()
 public:
  Image(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  bool Overwrites(XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  // The extent is Bounds even when the frame is smaller or missing.
  XRect GetExtent() override { return Bounds; }
  virtual void OnSetFrameNumber(int32_t value);

  void OnSetAutoSize(bool value);
  // Read only at the end of a pass, so a change neither redraws nor restarts, and the running pass
  // plays to its end.
  void OnSetEndless(bool value) { Endless = value; }
  void OnSetAnimated(bool value);
  void OnSetAlignV(uint16_t value);
  void OnSetAlignH(uint16_t value);
  void OnSetOnFinished(XSlot value) { OnFinished = value; }
  void OnSetBegin(int32_t value);
  void OnSetOpacity(int32_t value);
  void OnSetBitmap(Resources::Bitmap* value);
  void OnSetBounds(XRect value);
  // Restarts the animation.
  void Activate(XObject* sender = nullptr);
  void AdjustBounds();
  // Called when an observed mutable bitmap changes.
  void observerSlot(XObject* sender);
  void trigger(XObject* sender);

  bool AutoSize = false;
  bool Endless = true;
  // Can be true without a running timer, namely when the bitmap is missing or not animated.
  bool Animated = false;
  // 0 is top, 1 is centre and 2 is bottom; AlignH does the same for left, centre and right.
  uint16_t AlignV = 0;
  uint16_t AlignH = 0;
  // Set only while frames are advancing. Its presence makes drawing use AnimationFrame instead of
  // FrameNumber.
  Ew::Ref<Core::Timer> AnimationTimer;
  int32_t AnimationFrame = 0;
  XSlot OnFinished;
  int32_t Begin = 0;
  int32_t FrameNumber = 0;
  int32_t Opacity = 255;
  Ew::Ref<Resources::Bitmap> Bitmap;
  XRect Bounds{{0, 0}, {0, 0}};
};

// Shows one cell of a bitmap divided into equal cells, numbered from 0 along each row and then
// downwards.
class ImageList : public Core::View {
  EW_CLASS()
 public:
  ImageList(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override { return Bounds; }

  void OnSetAutoSize(bool value);
  void OnSetAlignV(uint16_t value);
  void OnSetAlignH(uint16_t value);
  void OnSetImageSize(XPoint value);
  void OnSetImageNumber(int32_t value);
  void OnSetOpacity(int32_t value);
  void OnSetBitmap(Resources::Bitmap* value);
  void OnSetBounds(XRect value);
  void AdjustBounds();

  bool AutoSize = false;
  uint16_t AlignV = 0;
  uint16_t AlignH = 0;
  // The setter keeps both sides at 1 or more, which drawing relies on when it divides by the
  // width.
  XPoint ImageSize{4, 4};
  int32_t ImageNumber = 0;
  int32_t Opacity = 255;
  Ew::Ref<Resources::Bitmap> Bitmap;
  XRect Bounds{{0, 0}, {0, 0}};
};

// Keeps the four corners of a bitmap at their own size and repeats the edge and middle parts to
// fill Bounds. There is no automatic sizing.
class Frame : public Core::View {
  EW_CLASS()
 public:
  Frame(XObject* link, XHandle argument) : Core::View(link, argument) {}

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  void MoveView(XPoint delta) override;
  XRect GetExtent() override { return Bounds; }

  void OnSetDrawInterior(bool value);
  void OnSetDrawUpperEdge(bool value);
  void OnSetDrawRightEdge(bool value);
  void OnSetDrawBottomEdge(bool value);
  void OnSetDrawLeftEdge(bool value);
  void OnSetAnimated(bool value);
  void OnSetEndless(bool value) { Endless = value; }
  void OnSetOnFinished(XSlot value) { OnFinished = value; }
  void OnSetBegin(int32_t value);
  void OnSetFrameNumber(int32_t value);
  void OnSetOpacity(int32_t value);
  void OnSetBitmap(Resources::Bitmap* value);
  void OnSetBounds(XRect value);
  void Activate(XObject* sender = nullptr);
  void observerSlot(XObject* sender);
  void trigger(XObject* sender);

  // Interior and edges switch separately. A corner disappears only when both edges that meet there
  // are off.
  bool DrawInterior = true;
  bool DrawUpperEdge = true;
  bool DrawRightEdge = true;
  bool DrawBottomEdge = true;
  bool DrawLeftEdge = true;
  bool Animated = false;
  bool Endless = true;
  Ew::Ref<Core::Timer> AnimationTimer;
  int32_t AnimationFrame = 0;
  XSlot OnFinished;
  int32_t Begin = 0;
  int32_t FrameNumber = 0;
  int32_t Opacity = 255;
  Ew::Ref<Resources::Bitmap> Bitmap;
  XRect Bounds{{0, 0}, {0, 0}};
};

}  // namespace Views
