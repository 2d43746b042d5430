// A runtime string as the tests compare it: each UTF-16 unit as one byte,
// which is exact for the ASCII texts the tests look for.
#pragma once

#include <string>

#include "runtime/ewtypes.h"

namespace TestSupport {

inline std::string A(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(*c);
  return out;
}

}  // namespace TestSupport
