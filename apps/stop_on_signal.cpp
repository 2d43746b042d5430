/*
 * Takes stop signals synchronously on one watcher thread, which inherits the blocked mask from its
 * creator. The first signal requests a shutdown and the watcher keeps waiting; a second ends the
 * process.
 */
#include "apps/stop_on_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/control.h"

namespace shell {
namespace {

std::thread watcher;
std::atomic<bool> ending{false};
std::atomic<bool> seen{false};

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void watch() {
  sigset_t set = stop_signals();
  for (;;) {
    int number = 0;
    if (sigwait(&set, &number) != 0) continue;
    // Tested before `seen` changes, so the SIGTERM from end_signal_watch is not counted as a stop
    // request.
    if (ending.load()) return;
    if (seen.exchange(true)) {
      const char text[] = "tvapp: a second stop signal, ending at once\n";
      (void)!write(STDERR_FILENO, text, sizeof text - 1);
      // Skips exit handlers and static destructors, which could wait on the shutdown still under
      // way.
      _exit(1);
    }
    std::fprintf(stderr, "tvapp: %s, stopping\n", strsignal(number));
    std::fflush(stderr);
    TVCTL_ServiceManagerShutdown();
  }
}

}  // namespace

void block_stop_signals() {
  sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void start_signal_watch() {
  if (watcher.joinable()) return;
  ending.store(false);
  watcher = std::thread(watch);
}

void end_signal_watch() {
  if (!watcher.joinable()) return;
  // Must precede the signal: a watcher that woke with this still false would request a shutdown
  // and wait again, leaving the join blocked.
  ending.store(true);
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
}

bool stop_signal_seen() { return seen.load(); }

}  // namespace shell
