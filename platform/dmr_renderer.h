// The media renderer library: what the set tells it about a picture a remote
// controller pushed (1 not shown, 2 shown). The call is logged like the
// middleware's.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int updateDMRState(int32_t state);

#ifdef __cplusplus
}
#endif
