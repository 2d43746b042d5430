// A runtime string as the tests compare it: each UTF-16 unit as one byte,
// which is exact for the ASCII texts the tests look for.
#pragma once

#include <string>

#include "runtime/ewtypes.h"

namespace TestSupport {

// The text as UTF-8, for texts beyond ASCII.
inline std::string Utf8(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) {
    auto code = static_cast<unsigned>(*c);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

inline std::string A(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(*c);
  return out;
}

}  // namespace TestSupport
