// The state the simulated set keeps across starts in its state file, as a
// television keeps what its viewer set. Callers hold lineup::Lock().
#pragma once

namespace set_state {

// A middleware call succeeded; one that may have changed the state has it
// written, gathered with the changes of the next moments.
void CallDone(const char* function);

// Writes the state now, when it changed, and waits until the file is on the
// device: 0, the errno of the write, or -1 while the state is not kept.
int WriteNow();

}  // namespace set_state
