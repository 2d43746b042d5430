// Types of input source, as the middleware reports them for a source id.
#pragma once

#include <cstdint>

namespace Constants {

inline constexpr int32_t SOURCE_TYPE_TUNER = 1;
inline constexpr int32_t SOURCE_TYPE_COMPOSITE = 2;
inline constexpr int32_t SOURCE_TYPE_SVIDEO = 3;
inline constexpr int32_t SOURCE_TYPE_COMPONENT = 4;
inline constexpr int32_t SOURCE_TYPE_HDMI = 5;
inline constexpr int32_t SOURCE_TYPE_VGA = 6;
inline constexpr int32_t SOURCE_TYPE_MEDIA = 7;
inline constexpr int32_t SOURCE_TYPE_EXT = 9;
// The other type an HDMI input may report; it is handled like SOURCE_TYPE_HDMI.
inline constexpr int32_t SOURCE_TYPE_HDMI_OTHER = 10;
inline constexpr int32_t SOURCE_TYPE_DIGITAL_TUNER = 12;

// A tuner source, analog (RF) or digital.
constexpr bool IsTunerSourceType(int32_t type) {
  return type == SOURCE_TYPE_TUNER || type == SOURCE_TYPE_DIGITAL_TUNER;
}

}  // namespace Constants
