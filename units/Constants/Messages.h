// Ids of the messages the message agent delivers.
#pragma once

#include <cstdint>

namespace Constants {

inline constexpr int32_t MSG_CLEAR_ALL = 0x1F0001;
inline constexpr int32_t MSG_CHANGE_STATE = 0x1F0009;

}  // namespace Constants
