// The state the simulated set keeps across starts in its state file, as a
// television keeps what its viewer set. Callers hold lineup::Lock().
#pragma once

namespace set_state {

// A middleware call succeeded; one that may have changed the state has it
// written, gathered with the changes of the next moments.
void CallDone(const char* function);

}  // namespace set_state
