// Remote-control and front-panel keys of the simulated set. The platform
// hands each key, with its raw code and a time stamp of the monotonic
// clock, to one listener; the GUI window's event buffer stands behind it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*REMOTE_KeyListener)(void* context, int raw_code, int pressed, uint64_t timestamp_us);

// Replaces the listener (null: keys are dropped). Returns the previous one.
REMOTE_KeyListener REMOTE_SetKeyListener(REMOTE_KeyListener listener, void* context);

// A key press or release reaching the set from its remote receiver or its
// front panel (the window stands for both). POWER wakes the set from
// standby, as every key's path through the set does; the other keys go to
// the listener.
void REMOTE_PressKey(int raw_code, int pressed, uint64_t timestamp_us);

#ifdef __cplusplus
}
#endif
