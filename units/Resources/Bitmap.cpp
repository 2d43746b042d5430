/*
 * Loads the engine bitmap of a compiled-in record and copies its size and frame layout into fields
 * once, so the getters need no engine call. Without a record or a loaded bitmap the fields stay
 * zero. The setters panic, and the destructor gives the bitmap back to the engine.
 */
#include "units/Resources/Bitmap.h"

#include "runtime/ewdebug.h"
#include "units/Resources/ResourceData.h"

namespace Resources {

Bitmap::Bitmap(XObject* link, XHandle argument) : Core::Resource(link, argument) {
  if (!ResourceData) return;
  const auto* record = static_cast<const GenBitmapResource*>(ResourceData);
  bitmap = GenLoadSharedBitmap(record);
  if (!bitmap) return;
  Size = XPoint{bitmap->Width, bitmap->Height};
  FrameSize = XPoint{bitmap->FrameWidth, bitmap->FrameHeight};
  FrameDelay = record->FrameDelay;
  NoOfFrames = GenGetNoOfFrames(bitmap);
  // Animation needs both a delay and a second frame: four frames with a delay of 0 count as a
  // still image.
  IsAnimated = FrameDelay > 0 && NoOfFrames > 1;
}

Bitmap::~Bitmap() {
  if (bitmap) GenFreeBitmap(bitmap);
  bitmap = nullptr;
  Size = FrameSize = XPoint{0, 0};
  FrameDelay = NoOfFrames = 0;
  IsAnimated = IsMutable = 0;
}

void Bitmap::OnSetSize(XPoint) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlySize)); }
void Bitmap::OnSetFrameSize(XPoint) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyFrameSize)); }
void Bitmap::OnSetFrameDelay(int32_t) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyFrameDelay)); }
void Bitmap::OnSetNoOfFrames(int32_t) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyNoOfFrames)); }
void Bitmap::OnSetIsAnimated(XBool) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyIsAnimated)); }

}  // namespace Resources

EW_DEFINE_CLASS(Resources::Bitmap, Core::Resource)
