// The 3D screens as the pop-up subsystem reaches them: it opens the mode
// choices, the start wizard and the mode icon on the 3D key and the 3D
// reports, and its PIN dialog the 3D pages behind the 3D PIN.
// RegisterScreens makes them known to it.
#pragma once

namespace ThreeD {

void RegisterScreens();

}  // namespace ThreeD
