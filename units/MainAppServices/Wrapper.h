// The device interface that every screen reaches by name.
#pragma once

#include "runtime/ewobject.h"

namespace MainApp {
// A SkinBin::Wrapper, made on first use.
extern const XAutoObject Wrapper;
}  // namespace MainApp
