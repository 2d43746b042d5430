// Display-wide operations. The ARGB display needs no palette, so the colour
// management calls do nothing.
#pragma once

#include "ge/GenBitmap.h"

#ifdef __cplusplus
extern "C" {
#endif

void GenInitDisplay(void);
void GenDoneDisplay(void);
void GenLoadClut(void);
void GenFreeUserColor(void);
void GenSetUserColor(void);
int32_t GenAllocUserColor(void);
int32_t GenFindUserColor(void);
// Checks that the pair could be converted; converts nothing.
void GenConvertDisplay(GenBitmap* destination, GenBitmap* source);

// Flips the whole surface of a bitmap (the GUI window: to the screen).
// Returns 0 on success, else prints the engine error and returns the code.
int32_t GenFlipBitmap(GenBitmap* bitmap);

#ifdef __cplusplus
}
#endif
