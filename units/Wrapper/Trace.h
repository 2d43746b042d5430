// Trace lines of the device interface: the action's name and its values.
#pragma once

#include "runtime/ewrt.h"

namespace Wrapper::TraceLine {

inline void Text(const char* text) { EwTrace("%s", EwNewStringAnsi(text)); }
inline void Value(const char* text, int32_t value) { EwTrace("%s%i", EwNewStringAnsi(text), value); }
inline void Pair(const char* first, int32_t a, const char* second, int32_t b) {
  EwTrace("%s%i%s%i", EwNewStringAnsi(first), a, EwNewStringAnsi(second), b);
}

}  // namespace Wrapper::TraceLine
