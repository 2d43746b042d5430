/* The media renderer of the media-services library: the media controllers
 * of the home network (phones, tablets) that may push media to the set, which
 * of them the set accepts, and the highest volume a push may ask for. */
#ifndef TV_PLATFORM_PSL_RENDERER_H
#define TV_PLATFORM_PSL_RENDERER_H

#include <stddef.h>
#include <stdint.h>

#include "platform/psl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Content classes of a push. */
#define PSL_RENDERER_MUSIC 7
#define PSL_RENDERER_PICTURE 10
#define PSL_RENDERER_VIDEO 11

/* Refusals of a push. */
#define PSL_RENDERER_NOT_RUNNING -1
#define PSL_RENDERER_BAD_ARGUMENT -2
#define PSL_RENDERER_NO_ENTRY -3
#define PSL_RENDERER_UNSUPPORTED -4 /* names a folder or anything else that is no file */
#define PSL_RENDERER_UNKNOWN_CONTROLLER -5
#define PSL_RENDERER_NOT_APPROVED -6
#define PSL_RENDERER_OFF -7
#define PSL_RENDERER_NO_ANSWER -8 /* the medium of the file does not answer */

/* One controller as the library reports it; `mac` reads "00-11-22-33-44-66". */
typedef struct PslController {
  char name[PSL_TEXT_SIZE];
  char ip[64];
  char mac[32];
  uint8_t approved;
} PslController;

/* The controllers of the home network, in the order they were found. */
int32_t PslMediaControllerCount(PslHandle psl, int32_t* count);
/* -3 when there is no controller `index`. */
int32_t PslMediaGetController(PslHandle psl, int32_t index, PslController* controller);
/* Approves (1) or withdraws (0) a controller by its MAC address, in either
 * spelling ("00:11:..." or "00-11-..."); a controller that is not on the
 * network now is remembered for when it comes. -2 for a malformed address. */
int32_t PslMediaApproveController(PslHandle psl, const char* mac, int32_t approved);
/* While on (the default), only approved controllers may push. */
int32_t PslMediaSetDmcAccessControl(PslHandle psl, int32_t on);
/* The highest volume (0 to 100) a push may set; 100 by default. */
int32_t PslMediaSetMaxDmcVolume(PslHandle psl, int32_t volume);

/* 1 when this set is built with the renderer: the simulated set's setting
 * "media.renderer_configured" (platform/data/core_defaults.txt), 0 by default. */
int32_t PslMediaRendererConfigured(void);

/* Control of the simulation, for tests and the console. */
/* Overrides the set's renderer setting: 0 or 1, -1 back to the setting. */
void PSLSIM_SetRendererConfigured(int configured);
/* The named controller of the description file pushes `uri` of a content
 * class to the renderer, asking for `volume` (0 to 100, -1 for none). 0 when
 * the push is on its way to the GUI (on the set's clock); else a refusal
 * above, which the library also logs. */
int32_t PSLSIM_ControllerPush(const char* controller, uint16_t content_class, const char* uri, const char* title,
                              int32_t volume);
/* The named controller stops what it pushed last; -3 when it pushed nothing. */
int32_t PSLSIM_ControllerStop(const char* controller);
/* Refusals logged since the library was reset, and the newest one's text. */
int PSLSIM_RendererRefusals(void);
int PSLSIM_LastRendererRefusal(char* text, size_t size);

#ifdef __cplusplus
}
#endif

#endif
