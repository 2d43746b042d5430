// What the device interface asks of its product binding to reach the pop-up
// subsystem: the class its messages are addressed to on the application's
// message agent. The binding knows the subsystem's class; the base does not.
#pragma once

#include "runtime/ewobject.h"

namespace Wrapper {

class PopupReceiver {
 public:
  // Null while no pop-up subsystem is linked in.
  virtual XClass PopupSystemClass() const = 0;

 protected:
  ~PopupReceiver() = default;
};

}  // namespace Wrapper
