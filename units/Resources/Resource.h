// The base of compiled-in resource objects: it stands for one resource record
// and is known to the runtime's resource map while it lives, so every load of
// the same record shares it.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewresource.h"

namespace Core {

class Resource : public XObject {
  EW_CLASS()

 public:
  Resource(XObject* link, XHandle argument);
  ~Resource() override;

  XResourceData ResourceData = nullptr;
};

}  // namespace Core
