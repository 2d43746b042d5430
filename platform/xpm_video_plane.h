// The simulated set's video plane, the picture beneath the on-screen display:
// a test card for the channel or input a video window shows (framed as the
// main window's view mode sizes it, with that size and the picture preset
// named in the corners of its band), a no-signal card
// for an input without signal, black in standby. It is drawn on demand, at
// the set's clock; nothing runs while nobody looks at it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Draws the plane as the set shows it now into `width` x `height` opaque
// ARGB pixels, `stride` pixels a row; the layout is that of a 960 x 540
// screen, scaled. Returns the milliseconds until the picture moves by itself
// (the moving element of a card), -1 when it stands still until the set's
// state changes, -2 on bad arguments.
int32_t XPMSIM_DrawVideoPlane(uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

// 1 while the programme of window 0 (main) or 1 (sub) is heard: the set is
// on, the window shows a programme (a picture that no lock refuses, with
// signal) and the sound is not muted; 0 otherwise. Sound and picture of a
// refused programme are held back together.
int XPMSIM_ProgrammeSound(int window);

// Names the card shows for a middleware picture preset (0-8) and view mode
// (0-6); "?" for other values.
const char* XPMSIM_PictureModeName(int preset);
const char* XPMSIM_ViewModeName(int mode);

// Where the moving element of a full-screen card of a `width` x `height`
// plane travels: x, y, width, height of its whole track.
void XPMSIM_VideoPlaneMovingArea(int32_t width, int32_t height, int32_t area[4]);

// Called, on whichever thread changes the set's state, when what the plane
// shows may have changed (tuning, sources, signal, power, the video window,
// freeze). Null removes it. It must not call back into the set.
typedef void (*XPMSIM_VideoPlaneListener)(void* context);
void XPMSIM_SetVideoPlaneListener(XPMSIM_VideoPlaneListener listener, void* context);

#ifdef __cplusplus
}

namespace platform {
// The families of the set tell the plane that its state changed.
void video_plane_changed();
}  // namespace platform
#endif
