/* The media-services library's background music (a playlist played over a
 * slide show, repeating) and the video preview window of the media lists.
 * Our simulation keeps the playlist, the playing state and the window
 * rectangle; every call needs the running library (globalPsl). */
#ifndef TV_PLATFORM_PSL_BGM_H
#define TV_PLATFORM_PSL_BGM_H

#include <stdint.h>

#include "platform/psl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 on success, -1 when `psl` is not the running library, -2 for a bad argument. */
/* The folder whose music plays; an empty or null folder clears the playlist. */
int32_t PslBgmSetPlaylist(PslHandle psl, const char* folder);
/* Fails with -3 without a playlist. */
int32_t PslBgmPlay(PslHandle psl, int32_t repeat);
int32_t PslBgmStop(PslHandle psl);
/* Stops the music and forgets the playlist. */
int32_t PslBgmReset(PslHandle psl);
/* 1 or 0; 0 also for a library that is not running. */
int32_t PslBgmIsPlaying(PslHandle psl);
int32_t PslBgmHasPlaylist(PslHandle psl);
/* Places the video of the media lists' preview; width and height above 0,
 * the rectangle inside the 1920 x 1080 video plane. */
int32_t PslSetVideoPreviewWindow(PslHandle psl, int32_t x, int32_t y, int32_t width, int32_t height);

/* Control of the simulation, for tests. */
/* No playlist, stopped, no preview window. */
void PSLSIM_ResetBgm(void);
/* The playlist folder (empty for none) into `folder`; 1 when it fit. */
int PSLSIM_BgmPlaylist(char* folder, size_t size);
/* The last preview rectangle {x, y, width, height}; 0 before any. */
int PSLSIM_PreviewWindow(int32_t rectangle[4]);

#ifdef __cplusplus
}
#endif

#endif
