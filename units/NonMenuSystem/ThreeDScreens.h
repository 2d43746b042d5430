// The 3D screens the pop-up subsystem opens: the mode choices, the start
// wizard, the mode icon and the 3D menu pages behind the 3D PIN. They belong
// to the 3D unit above this one, which enters their classes here when the
// application starts; without them the 3D key and the 3D reports open nothing.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

struct ThreeDScreenClasses {
  XClass SelectModeButton = nullptr;  // 2D to 3D or 3D, on the 3D key
  XClass SelectModeFlag = nullptr;    // 3D or 2D, when 3D video is detected
  XClass Wizard = nullptr;            // the invisible start sequence
  XClass DisplayMode = nullptr;       // the mode icon
  XClass PinMenu = nullptr;           // after the 3D PIN: "3D PIN"
  XClass SafetyMenu = nullptr;        // after the 3D PIN: "3D Safety Settings"
};
void SetThreeDScreenClasses(const ThreeDScreenClasses& classes);
const ThreeDScreenClasses& GetThreeDScreenClasses();

}  // namespace NonMenuSystem
