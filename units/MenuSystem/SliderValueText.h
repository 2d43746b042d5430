// The number a slider row shows beside its bar.
#pragma once

#include "runtime/ewstring.h"
#include "units/ProductOptions/OptionIds.h"

namespace MenuSystem {

// The scale window's sizes run from -100 (smallest) to 0 (the full
// picture): they show as the percentage of the full size, so that a full
// bar reads 100 and not 0. Every other slider shows its value.
inline XString SliderValueText(int32_t optionType, int32_t value) {
  bool size = optionType == SkinBin::OPTION_TYPE_WINDOW_HSIZE || optionType == SkinBin::OPTION_TYPE_WINDOW_VSIZE;
  return EwNewStringInt(size ? value + 100 : value, 0);
}

}  // namespace MenuSystem
