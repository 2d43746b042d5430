// The arrow indicators the small lists carry at their right edge.
#pragma once

#include "units/Forms/Accessories.h"
#include "runtime/ewresource.h"
#include "units/ListForm/ListClass.h"

namespace ListForm {

// Gives the pair its bounds and arrows and makes them the list's indicators.
void SetUpIndicators(ListClass& list, Forms::ImageIndicator& up, XRect upBounds, Forms::ImageIndicator& down,
                     XRect downBounds);
// The same with other arrows.
void SetUpIndicators(ListClass& list, Forms::ImageIndicator& up, XRect upBounds,
                     const XVariant<XResourceData>& upArrow, Forms::ImageIndicator& down, XRect downBounds,
                     const XVariant<XResourceData>& downArrow);
// Up above the first row, down below the last, both at the right edge.
void PlaceIndicators(ListClass& list, Forms::ImageIndicator& up, Forms::ImageIndicator& down);

}  // namespace ListForm
