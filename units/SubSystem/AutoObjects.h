// The shared services that screens reach by name. The root's unit declares
// them; until it exists they are declared here, with the classes they have.
#pragma once

#include "runtime/ewobject.h"

namespace MainApp {
// An Agent::MessageAgent.
extern const XAutoObject MessageAgent;
// A SkinBin::WidgetManager.
extern const XAutoObject WidgetManager;
}  // namespace MainApp
