// The root the GUI task creates, and what the loop asks of it. The one place
// to switch from the framework's root with its demo screen to the
// application's own root.
#pragma once

#include "runtime/ewvalue.h"

namespace Core {
class Root;
}

namespace shell {

// A new root, initialised to `size` (which creates the GUI window).
Core::Root* create_root(XPoint size);
// Whether this application shows a UI on screen (0 or 1).
int root_has_ui_on_screen(Core::Root* root);
// Whether an animation of the root needs the next frame soon.
bool root_animation_active(Core::Root* root);
// The TV101 state; called by the command task without the GUI lock.
void root_set_tv101_state(int state);
int root_tv101_state();

}  // namespace shell
