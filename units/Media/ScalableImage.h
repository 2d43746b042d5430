// Image views for decoded photos, which can show a part of their picture
// stretched over the view, and canvases that hold a picture file decoded by
// the media library.
#pragma once

#include "runtime/ewstring.h"
#include "units/Graphics/Canvas.h"
#include "units/Views/Image.h"

namespace Media {

class ScalableImage : public Views::Image {
  EW_CLASS()
 public:
  ScalableImage(XObject* link, XHandle argument) : Views::Image(link, argument) {}

  // With a source rectangle, that part of the bitmap is stretched into the
  // bounds (the slide show's zoom and scroll); without one, as an image.
  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  bool Overwrites(XRect clip, XPoint offset) override;
  // A photo has one frame: any other is a programming error.
  void OnSetFrameNumber(int32_t value) override;

  XRect OnGetSourceRect() const { return SourceRect; }
  void OnSetSourceRect(XRect value);

  XRect SourceRect{{0, 0}, {0, 0}};
};

class ExternalBitmap : public Graphics::Canvas {
  EW_CLASS()
 public:
  ExternalBitmap(XObject* link, XHandle argument);

  void OnSetSize(XPoint value) override;
  XString OnGetFileName() const { return FileName; }
  void OnSetFileName(XString value);
  // Decodes FileName into the pixels when there are pixels and a name, then
  // tells the views that show it to redraw.
  void LoadBitmap();

  Ew::String FileName;
  // The picture's own size, as the library last reported it.
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
};

}  // namespace Media
