// The product's picture and sound extras of the simulated set, as the OEM
// family sees them: the plain OEM properties that belong to the picture
// (room lighting 47, backlight-curve reset 50, automatic brightness 94,
// dynamic contrast 101) and the test-pattern path property. Guarded by
// lineup::Lock().
#pragma once

#include "platform/state_text.h"

namespace picture_product {

// Everything back to factory values.
void Reset();
// True when the property is one of the picture's; a read takes `*value` in
// (automatic brightness: the preset in bits 16-31) and hands the answer back.
bool GetOem(int property, int* value);
// True when the property is one of the picture's; false with `*status` set
// when the value is refused.
bool SetOem(int property, int value, int* status);
// A path property was written: the test pattern shows on the main window.
void PathPropertyWritten(int path, int property, int value);

// What the set keeps across starts: the picture of each input and preset
// and the product's sound and 3D settings. LoadState takes what it can read
// and leaves a value it cannot at its factory state.
void SaveState(state_text::Writer& out);
void LoadState(state_text::Reader& in);

}  // namespace picture_product
