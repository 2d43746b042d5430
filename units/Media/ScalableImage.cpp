#include "units/Media/ScalableImage.h"

#include <string>

#include "ge/GenBlend.h"
#include "ge/GraphicsEngine.h"
#include "platform/psl_files.h"
#include "runtime/ewdebug.h"
#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(Media::ScalableImage, Views::Image)
EW_DEFINE_CLASS(Media::ExternalBitmap, Graphics::Canvas)

namespace Media {

namespace {

// Where the part `shown` of `source` lands when all of `source` is stretched
// over `target`.
XRect StretchedPart(XRect source, XRect shown, XRect target) {
  const int64_t sw = Core::RectWidth(source), sh = Core::RectHeight(source);
  const int64_t tw = Core::RectWidth(target), th = Core::RectHeight(target);
  auto x = [&](int32_t at) { return static_cast<int32_t>(target.Point1.X + (at - source.Point1.X) * tw / sw); };
  auto y = [&](int32_t at) { return static_cast<int32_t>(target.Point1.Y + (at - source.Point1.Y) * th / sh); };
  return Core::MakeRect(x(shown.Point1.X), y(shown.Point1.Y), x(shown.Point2.X), y(shown.Point2.Y));
}

XRect WholeFrame(Resources::Bitmap* bitmap) { return Core::MakeRect(0, 0, bitmap->FrameSize.X, bitmap->FrameSize.Y); }

std::string AnsiPath(XString text) {
  int32_t length = EwGetStringLength(text);
  std::string path(static_cast<size_t>(length) + 1, '\0');
  EwStringToAnsi(text, path.data(), length + 1, '?');
  path.resize(static_cast<size_t>(length));
  return path;
}

}  // namespace

void ScalableImage::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Bitmap* bitmap = Bitmap;
  if (Core::IsEmpty(SourceRect) || !bitmap || !bitmap->bitmap || !canvas || !canvas->bitmap) {
    Views::Image::Draw(canvas, clip, offset);
    return;
  }
  // A source reaching past the picture shows only the part that exists, in
  // its place within the bounds.
  XRect shown = Core::Intersect(SourceRect, WholeFrame(bitmap));
  XRect target = Core::RectMove(Bounds, offset);
  if (Core::IsEmpty(shown) || Core::IsEmpty(target)) return;
  XRect area = Core::Intersect(clip, target);
  if (Core::IsEmpty(area)) return;
  XRect into = StretchedPart(SourceRect, shown, target);
  // Drawn past the canvas's own operations: a fill it holds back goes first.
  canvas->PaintGround();
  // Unscaled (every transition frame but the zoom's) the plain copy is
  // the engine's fast path.
  if (Core::RectWidth(into) == Core::RectWidth(shown) && Core::RectHeight(into) == Core::RectHeight(shown)) {
    GenCopyBitmap(canvas->bitmap, &area, bitmap->bitmap, into.Point1.X, into.Point1.Y, shown.Point1.X,
                  shown.Point1.Y, Core::RectWidth(shown), Core::RectHeight(shown), Mode == 1, Opacity);
    return;
  }
  GenScaleBitmap(canvas->bitmap, &area, bitmap->bitmap, into.Point1.X, into.Point1.Y, Core::RectWidth(into),
                 Core::RectHeight(into), shown.Point1.X, shown.Point1.Y, Core::RectWidth(shown),
                 Core::RectHeight(shown), Mode == 1, Opacity);
}

bool ScalableImage::Overwrites(XRect clip, XPoint offset) {
  if (Core::IsEmpty(SourceRect)) return Views::Image::Overwrites(clip, offset);
  Resources::Bitmap* bitmap = Bitmap;
  if (Mode == 1 || !bitmap || !bitmap->bitmap) return false;
  // Only a source wholly inside the picture fills all of the bounds.
  if (!Core::Encloses(WholeFrame(bitmap), SourceRect)) return false;
  return Core::Encloses(Core::RectMove(Bounds, offset), clip);
}

void ScalableImage::OnSetFrameNumber(int32_t value) {
  if (value != 0) EwPanicAnsi("Frame number must be 0");
  Views::Image::OnSetFrameNumber(value);
}

void ScalableImage::OnSetSourceRect(XRect value) {
  if (Core::SameRect(value, SourceRect)) return;
  SourceRect = value;
  InvalidateView();
}

ExternalBitmap::ExternalBitmap(XObject* link, XHandle argument) : Graphics::Canvas(link, argument) {
  // The pixels change after the views took the canvas: they must redraw.
  IsMutable = 1;
}

void ExternalBitmap::OnSetSize(XPoint value) {
  Graphics::Canvas::OnSetSize(value);
  if (Size == value) LoadBitmap();
}

void ExternalBitmap::OnSetFileName(XString value) {
  if (EwCompString(value, FileName) == 0) return;
  FileName = value;
  LoadBitmap();
}

void ExternalBitmap::LoadBitmap() {
  if (Size.X <= 0 || Size.Y <= 0 || !bitmap || EwGetStringLength(FileName) == 0) return;
  {
    Gen::LockedPixels pixels(bitmap);
    if (!pixels.Valid()) return;
    PslBitmap target{pixels.At(0, 0), bitmap->Width, bitmap->Height,
                     bitmap->Height > 1 ? static_cast<int32_t>(pixels.At(0, 1) - pixels.At(0, 0)) : bitmap->Width};
    // The library fits the picture into the box it is given and answers
    // with the picture's own size; the box is the whole canvas.
    int32_t width = Size.X, height = Size.Y;
    const std::string path = AnsiPath(FileName);
    int32_t status = PslGuiDecodeImage(globalPsl, &target, path.c_str(), &width, &height);
    if (status == 0) {
      PictureWidth = width;
      PictureHeight = height;
    } else {
      EwPrint("PslGuiDecodeImage returned error %d\n", status);
    }
  }
  EwNotifyObjObservers(this, 0);
}

}  // namespace Media
