// Television middleware: input sources, the two video windows, picture-in-
// picture, the tuner medium and the video rectangle.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Windows are named by a handle whose value is the window number: null (0)
// is the main window, XPM_WINDOW(1) the sub window of picture-in-picture.
#ifdef __cplusplus
#define XPM_WINDOW(n) (reinterpret_cast<void*>(static_cast<intptr_t>(n)))
#else
#define XPM_WINDOW(n) ((void*)(intptr_t)(n))
#endif

int XPM_GetCurrentSource(void* window, int* source);
int XPM_SetSource(void* window, int source);

int XPM_GetNumSources(int* count);
int XPM_GetSourceID(int position, int* source);
int XPM_GetSourceType(int source, int* type);
int XPM_IsSourceSelectable(int source, int purpose, int* selectable);
// Exchanges the sources of the two windows; fails while the sub window is off.
int XPM_SwapSources(void);

// Tuner medium: 0 antenna, 1 cable. Each medium has its own channel map.
int XPM_GetMedium(int* medium);
int XPM_SetMedium(int medium);

// Dual-window mode: 0 off (the sub window shows nothing), else on.
int XPM_SetDualWindow(int mode);
int XPM_GetDualWindowMode(int* mode);
int XPM_GetSecondaryWindowAudio(int* follows_sub_window);
int XPM_SetSecondaryWindowAudio(int follows_sub_window);
int XPM_GetPipPosition(int* position);
int XPM_SetPipPosition(int position);

// A window's rectangle in the on-screen display's coordinates (960 x 540 is
// the full screen). Get fills only what it knows: the last rectangle set
// for that window, else the full screen for the main window.
int XPM_SetDisplayWindow(int window, int x, int y, int width, int height);
int XPM_GetDisplayWindow(int window, int* x, int* y, int* width, int* height);
int XPM_SetVideoWindow(int a, int b, int c, int d);

#ifdef __cplusplus
}
#endif
