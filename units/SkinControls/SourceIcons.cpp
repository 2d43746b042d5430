/*
 * Maps an input's source type to its banner bitmap and loads it through the resource loader. Types
 * of the same kind share one picture, as composite and S-video do.
 */
#include "units/SkinControls/SourceIcons.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

Resources::Bitmap* SourceIcon(int32_t sourceType) {
  const XVariant<XResourceData>* resource = nullptr;
  switch (sourceType) {
    case Constants::SOURCE_TYPE_TUNER: resource = &Bitmaps::BannerRF1Input; break;
    case Constants::SOURCE_TYPE_COMPOSITE:
    case Constants::SOURCE_TYPE_SVIDEO: resource = &Bitmaps::BannerVideoInput; break;
    case Constants::SOURCE_TYPE_COMPONENT: resource = &Bitmaps::BannerHDInput; break;
    case Constants::SOURCE_TYPE_HDMI:
    case Constants::SOURCE_TYPE_HDMI_OTHER: resource = &Bitmaps::BannerHDMIInput; break;
    case Constants::SOURCE_TYPE_VGA: resource = &Bitmaps::BannerPCInput; break;
    case Constants::SOURCE_TYPE_DIGITAL_TUNER: resource = &Bitmaps::BannerRF2Input; break;
    // Leaves before the load, so the loader below always gets a real record; callers must expect
    // null here.
    default: return nullptr;
  }
  // The cast relies on each record chosen above being a bitmap.
  return static_cast<Resources::Bitmap*>(EwLoadResource(resource, &Resources::Bitmap::EwClass));
}

}  // namespace SkinBin
