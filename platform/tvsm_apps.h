// Service manager: the network applications that run beside the television
// application.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One running application. A name of the full field size has no terminator.
#define TVSM_APP_NAME_SIZE 512
typedef struct {
  int32_t type;
  char name[TVSM_APP_NAME_SIZE];
  int32_t status;  // 0x20: in the background
} TVSM_ActiveAppStatus;

// The answer: the number of running applications (int32), then as many of
// their entries as fit in `size` bytes. 0 on success.
int TVSM_GetActiveAppsStatus(void* answer, uint32_t size);

// Ends the network connections of an application; 0 on success.
int TVSM_ResetConnectedApps(int application);
// Control, for tests: how often an application's connections were ended.
int TVCTL_ConnectedAppsResets(int application);

#ifdef __cplusplus
}
#endif
