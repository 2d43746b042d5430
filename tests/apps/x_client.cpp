// Compiled alone: Xlib's macros must not reach the files batched with it.
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace process_test {

bool end_window(unsigned long window, WindowEnd how, std::string* error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    *error = "cannot open the display";
    return false;
  }
  switch (how) {
    case WindowEnd::kCloseRequest: {
      // What a window manager's close button sends.
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
      break;
    }
    case WindowEnd::kDestroy:
      XDestroyWindow(display, window);
      break;
    case WindowEnd::kKillClient:
      XKillClient(display, window);
      break;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace process_test
