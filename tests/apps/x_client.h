// A second X client that does to the application's window what another
// program can: ask it to close, destroy it, or kill its connection.
#pragma once

#include <string>

namespace process_test {

enum class WindowEnd { kCloseRequest, kDestroy, kKillClient };

// Does it to the window with the X id `window` on DISPLAY; false with the
// reason when the display cannot be opened.
bool end_window(unsigned long window, WindowEnd how, std::string* error);

}  // namespace process_test
