/*
 * Shows an animated waiting picture in a group that takes its size from the picture.
 */
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::WaitingCircle, Primitives::KeyRoutingGroup)

namespace NonMenuSystem {

namespace {
}  // namespace

WaitingCircle::WaitingCircle(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {
  Bounds = Core::MakeRect(0, 0, 36, 36);
  Image.OnSetBounds(Core::MakeRect(0, 0, 36, 36));
  Image.OnSetAutoSize(true);
  Image.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::WaitingCircleWyr));
  Image.OnSetAnimated(true);
  Add(&Image, 0);
  // Named only; the image keeps the circle until a bitmap is set.
  WaitingImage = SkinBin::Art::Bitmap(Bitmaps::RecordFlag);
}

// The group's top left corner stays put while its size follows the new picture. The bitmap must be
// set before the size is read, because the image sizes itself to its bitmap and Image.Bounds is
// the source of the new size.
void WaitingCircle::OnSetWaitingImage(Resources::Bitmap* value) {
  WaitingImage = value;
  Image.OnSetBitmap(value);
  XPoint size = Core::RectSize(Image.Bounds);
  XPoint at = Bounds.Point1;
  OnSetBounds(Core::MakeRect(at.X, at.Y, at.X + size.X, at.Y + size.Y));
}

void WaitingCircle::Exit() { Primitives::KeyRoutingGroup::Close(); }

}  // namespace NonMenuSystem
