// What happens when the window goes away under the application: another
// client destroys it (xkill, xdotool windowkill, a window manager's kill)
// or the X display's connection is lost. Xlib's own handlers would end the
// process from the window's task in the middle of the other tasks' work;
// these stop the set in order instead, as closing the window does.
#pragma once

namespace shell {

// Installs the handlers (window task, before SDL starts). On a lost
// connection `lost` is called, and the calling task then stays parked
// inside Xlib for good: Xlib would end the process were it to return.
void install_x_error_handlers(void (*lost)());

}  // namespace shell
