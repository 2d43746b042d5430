// Compiled alone: Xlib's macros (None, Status, Success ...) must not reach
// the files batched with it.
#include "apps/window_x11.h"

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/control.h"

namespace shell {
namespace {

std::atomic<void (*)()> lost_listener{nullptr};

// Returning lets Xlib carry on after the failed request. Here only a bad window or drawable stops
// the set, and the message prints once however many such errors follow.
int window_error(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "window: the window was destroyed; stopping\n");
    TVCTL_ServiceManagerShutdown();
  }
  return 0;
}

// The mutex and condition are local, so nothing can notify them; the loop absorbs spurious
// wakeups.
[[noreturn]] void park_for_good() {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) never.wait(lock);
}

int connection_lost(Display*) {
  if (auto lost = lost_listener.load()) lost();
  std::fprintf(stderr, "window: the connection to the X display was lost; stopping\n");
  TVCTL_ServiceManagerShutdown();
  park_for_good();
}

}  // namespace

void install_x_error_handlers(void (*lost)()) {
  // Stored before the handlers are installed, so that one firing at once already finds it.
  lost_listener.store(lost);
  XSetErrorHandler(window_error);
  XSetIOErrorHandler(connection_lost);
}

}  // namespace shell
