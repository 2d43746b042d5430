// A runtime string from a byte text of the set, as the device interface hands
// texts on.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "runtime/ewstring.h"

namespace SkinBin {

inline XString Text(const char* text) { return EwNewStringAnsi(text); }

// A text of at most `size` bytes that need not end in a terminator; null
// reads as the empty text.
inline XString BoundedText(const char* bytes, size_t size) {
  return EwNewStringAnsi(bytes ? std::string(bytes, strnlen(bytes, size)).c_str() : "");
}

// The text of a fixed buffer of the set, read no further than the buffer.
template <size_t N>
XString TextOf(const char (&buffer)[N]) {
  return BoundedText(buffer, N);
}

}  // namespace SkinBin
