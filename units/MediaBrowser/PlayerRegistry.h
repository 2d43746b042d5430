// The full-screen players live in a higher unit than the browse screens:
// that unit registers its player class for each media kind at start, and a
// browse screen hands an item over to whatever is registered for its kind.
#pragma once

#include "runtime/ewrt.h"

namespace MediaPlayer {

// Registers (or, with null, withdraws) the player of a media kind: 1 music,
// 2 photo, 3 movie. Other kinds are ignored.
void RegisterFullScreenPlayer(int32_t mediaFilter, XClass player);
// The registered player of a media kind, or null.
XClass FullScreenPlayer(int32_t mediaFilter);

// The device selection lives in a higher unit too: the browse screens go
// back to the class it registers.
void RegisterDeviceSelectClass(XClass dialog);
XClass DeviceSelectClass();

}  // namespace MediaPlayer
