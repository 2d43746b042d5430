// The window that shows the set's screen on an X display. DirectFB draws on
// its dummy system; each flipped area of the GUI window's surface is copied
// here, laid over the simulated set's video plane and shown in a 960 x 540
// SDL window whose keyboard and mouse drive the application
// (apps/window_keys.h). The window draws anew when the GUI flips, when the
// set's state changes, and while the video plane moves.
#pragma once

#include <string>

#include "runtime/ewvalue.h"

struct _IDirectFBSurface;

namespace shell {

// Opens the window on the display that DISPLAY names and starts the task
// that runs it. "" on success, otherwise what went wrong.
std::string open_window();
// Closes the window and ends its task; nothing when none is open.
void close_window();
bool window_open();
// True once the connection to the X display was lost; the window's task
// then stays parked inside Xlib, holding what Xlib holds.
bool window_connection_lost();
// True once the window's task did not end in time when the window closed
// (held in a read of a film's disk) and was left behind.
bool window_task_left_behind();

// GUI thread, after a flip: the window shows `area` of `surface` anew.
void present_flipped_area(struct _IDirectFBSurface* surface, XRect area);

}  // namespace shell
