// Television middleware: the 3D picture. Format codes: 0 none, 1 2D, 2 and
// above 3D formats (5 and 6 frame packing), -2 an unsupported format.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The input's format, the mode requested last and the display (2 or more:
// shown in 3D).
int XPM_3DTV_GetVideoStatus(int32_t* input, int32_t* mode, int32_t* display);
int XPM_3DTV_SetMode(int32_t mode);
// 0 shows a 2D picture, 1 a 3D picture.
int XPM_3DTV_SetOutput(int32_t output);
int XPM_3DTV_Set3DLRReverse(int32_t reverse);

// Control of the simulated 3D state, for tests: what the input carries, and
// what the set was last asked to do.
void XPMSIM_Set3DInput(int32_t input_format);
void XPMSIM_Get3DState(int32_t* mode, int32_t* output, int32_t* reverse);
void XPMSIM_Reset3D(void);

#ifdef __cplusplus
}
#endif
