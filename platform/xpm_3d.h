// Television middleware: the 3D picture. Format codes: 0 none, 1 2D, 2 and
// above 3D formats (5 and 6 frame packing), -2 an unsupported format.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The set's panel shows no 3D (its model is of a series without 3D).
#define XPM_ERR_NOT_SUPPORTED 12

// The input's format, the mode requested last and the display (2 or more:
// shown in 3D).
int XPM_3DTV_GetVideoStatus(int32_t* input, int32_t* mode, int32_t* display);
int XPM_3DTV_SetMode(int32_t mode);
// 0 shows a 2D picture, 1 a 3D picture.
int XPM_3DTV_SetOutput(int32_t output);
int XPM_3DTV_Set3DLRReverse(int32_t reverse);
// What the picture source is, as a still-picture viewer announces it; the
// set only notes it.
int XPM_3DTV_SetVideoStatus(int32_t input, int32_t mode, int32_t display);

// Control of the simulated 3D state, for tests: what the input carries (as
// if its device switched; the set reports the change, and the next input
// change forgets it), and what the set was last asked to do.
void XPMSIM_Set3DInput(int32_t input_format);
void XPMSIM_Get3DState(int32_t* mode, int32_t* output, int32_t* reverse);
void XPMSIM_Reset3D(void);

#ifdef __cplusplus
}

namespace platform {
// The main window shows another input: the set leaves 3D, and once the
// picture has come in reports the input's 3D format when it differs from the
// one found last.
void threed_main_source_changed();
// The mode and output the picture is shown with (output 0 on a set without 3D).
void threed_view(int32_t* mode, int32_t* output);
}  // namespace platform
#endif
