// A runtime string from a byte text of the set, as the device interface hands
// texts on.
#pragma once

#include "runtime/ewstring.h"

namespace SkinBin {

inline XString Text(const char* text) { return EwNewStringAnsi(text); }

}  // namespace SkinBin
