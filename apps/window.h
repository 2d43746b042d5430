// The window that shows the set's screen on an X display. DirectFB draws on
// its dummy system; each flipped area of the GUI window's surface is copied
// here, over black as the set's video plane shows through in standby, and
// shown in a 960 x 540 SDL window whose keyboard and mouse drive the
// application (apps/window_keys.h).
#pragma once

#include <cstdint>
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

// GUI thread, after a flip: the window shows `area` of `surface` anew.
void present_flipped_area(struct _IDirectFBSurface* surface, XRect area);

// An ARGB pixel over black, as the window shows it (opaque).
std::uint32_t over_black(std::uint32_t argb);

}  // namespace shell
