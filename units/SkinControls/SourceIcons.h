// The small icon of an input by its source type, shared by the channel entry,
// the banner, the channel browser and the input lists.
#pragma once

#include <cstdint>

#include "units/Resources/Bitmap.h"

namespace SkinBin {

// Null for a source type without an icon.
Resources::Bitmap* SourceIcon(int32_t sourceType);

}  // namespace SkinBin
