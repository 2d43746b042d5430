// The small icon of an input by its source type, shared by the channel entry
// and the channel browser.
#pragma once

#include <cstdint>

#include "units/Resources/Bitmap.h"

namespace NonMenuSystem {

// Null for a source type without an icon.
Resources::Bitmap* SourceIcon(int32_t sourceType);

}  // namespace NonMenuSystem
