// The product's picture and sound extras of the simulated set, as the OEM
// family sees them: the plain OEM properties that belong to the picture
// (room lighting 47, backlight-curve reset 50, automatic brightness 94,
// dynamic contrast 101) and the test-pattern path property. Guarded by
// lineup::Lock().
#pragma once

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

}  // namespace picture_product
