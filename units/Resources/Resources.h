// The unit's own constants: the fallback bitmap and font.
#pragma once

#include "ge/GenBitmap.h"
#include "ge/GenFont.h"
#include "runtime/ewresource.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"

namespace Resources {

extern const XVariant<XResourceData> DefaultBitmap;
extern const XVariant<XResourceData> DefaultFont;

}  // namespace Resources
