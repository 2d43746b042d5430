/* The media-services library of the set: browsing, playback and picture work
 * for the media player. Our simulation keeps the library's started state and
 * the DLNA switch, and logs every call for tests. */
#ifndef TV_PLATFORM_PSL_H
#define TV_PLATFORM_PSL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* PslHandle;

/* Set by PslInit, cleared by PslDeinit; the first argument of every other call. */
extern PslHandle globalPsl;

/* 0 on success, else an error code. */
int32_t PslInit(void);
int32_t PslDeinit(void);
/* Bit 0 DLNA sharing, bit 1 the media renderer. */
int32_t PslMediaEnableDLNA(PslHandle psl, int32_t value);

/* Control of the simulation, for tests. */
/* Back to a library that was never started, with an empty call log. */
void PSLSIM_Reset(void);
/* Call log: one line per call, "PslMediaEnableDLNA(1) = 0", oldest first. */
int PSLSIM_CallCount(void);
int PSLSIM_GetCall(int index, char* line, size_t size);
void PSLSIM_ClearCalls(void);
/* Makes every later call of the named function return `status` without
 * effect; status 0 lifts it. */
void PSLSIM_FailCall(const char* function, int32_t status);
/* The DLNA value last applied; -1 before any. */
int32_t PSLSIM_DlnaValue(void);
int PSLSIM_IsStarted(void);

#ifdef __cplusplus
}
#endif

#endif
