// The root the GUI task creates, and what the loop asks of it. The one place
// that chooses the application's root (MainApp::Root) or a root that the
// shell's own tests put in its place; the product carries no test root.
#pragma once

#include "runtime/ewvalue.h"

namespace Core {
class Root;
}

namespace shell {

// A root in place of the application's, for tests of the shell alone.
struct TestRoot {
  Core::Root* (*create)(XPoint size);
  bool (*ui_on_screen)(Core::Root* root);
};
// Null restores the application's root.
void use_test_root(const TestRoot* root);
// A new root, initialised to `size` (which creates the GUI window).
Core::Root* create_root(XPoint size);
// Whether this application shows a UI on screen (0 or 1).
int root_has_ui_on_screen(Core::Root* root);
// Whether an animation of the root needs the next frame soon.
bool root_animation_active(Core::Root* root);
// The TV101 state; the command task calls it without the GUI lock, so the
// root takes it over on the GUI thread at the start of the next loop pass.
void root_set_tv101_state(int state);
int root_tv101_state();

}  // namespace shell
