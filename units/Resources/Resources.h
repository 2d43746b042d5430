// The unit Resources: bitmap and font resource objects and the unit's own
// constants (the fallback bitmap and font).
#pragma once

#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"
#include "units/Resources/ResourceData.h"
