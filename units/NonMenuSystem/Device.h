// The device interface as the pop-ups use it.
#pragma once

#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace NonMenuSystem {

inline SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

}  // namespace NonMenuSystem
