// The programme guides the key table opens: the full guide on the Guide key
// and the mini guide on the Info key of a digital channel. They belong to a
// later unit, which enters their classes here when the application starts.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

struct GuideScreenClasses {
  XClass FullGuide = nullptr;
  XClass MiniGuide = nullptr;
};
void SetGuideScreenClasses(const GuideScreenClasses& classes);
const GuideScreenClasses& GetGuideScreenClasses();

}  // namespace NonMenuSystem
