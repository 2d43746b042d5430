// Ctrl-C, SIGTERM and a closed terminal stop the application in order, as
// the console's terminate does, and the process ends with status 0. A
// second such signal while it stops ends the process at once.
#pragma once

namespace shell {

// Blocks the stop signals in the calling thread; call before any other
// thread starts, so that every thread inherits the mask and only the
// watcher takes them.
void block_stop_signals();
// Starts the thread that waits for the stop signals; end_signal_watch ends it.
void start_signal_watch();
void end_signal_watch();
// True once a stop signal arrived.
bool stop_signal_seen();

}  // namespace shell
