// Television middleware: what each tuner path is doing. States: 1 live
// viewing, 2 live viewing paused (time-shift), 3 recording.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { XPM_TV_PATHS = 2 };

int XPM_Get_TV_State(int32_t tuner, int32_t* state);

// Control of the simulated paths, for tests.
void XPMSIM_SetTVState(int32_t tuner, int32_t state);
void XPMSIM_ResetTVState(void);

#ifdef __cplusplus
}
#endif
