// Service manager: the standby cycle, command, key and OSD-state callbacks,
// window registration, asynchronous events, the shared register table.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVSM_COMMAND_TERMINATE 2
#define TVSM_COMMAND_DISABLE_STREAMING 3
#define TVSM_COMMAND_ENABLE_STREAMING 4

typedef void (*TVSM_CommandCallback)(void* context, uint32_t command, const void* data, uint32_t length);
typedef void (*TVSM_KeyCallback)(void* context, uint32_t key);
typedef void (*TVSM_OsdStateCallback)(void* context, uint32_t state);

// 1 while a start sequence is to run; blocks while the application is
// held down; any other answer means the process is to end.
int TVSM_Standby(void);
// Returns when the application is to stop.
void TVSM_WaitForStandby(void);

int TVSM_RegisterProcessCommandCallback(void* context, int enable, TVSM_CommandCallback callback);
int TVSM_RegisterKeyReceivedCallback(void* context, int enable, TVSM_KeyCallback callback);
int TVSM_RegisterOsdStateCallback(void* context, int enable, TVSM_OsdStateCallback callback);
int TVSM_RegisterWindowID(int application, uint32_t window_id);

// 1 on success, 0 on failure.
int TVSM_ReportAsyncEvent(int application, int event, const void* block, uint32_t length);
// Non-zero when an application was launched; its id goes to *id.
int TVSM_GetLaunchedAppId(int* id);

// Register table. Texts are copied with at most `size` bytes, always
// terminated; 0 on success.
int TVSM_RegisterTableGetString(const char* key, char* value, int size);
int TVSM_RegisterTablePutString(const char* key, const char* value, int length);
int TVSM_RegisterTableGetFloat(const char* key, float* value);
int TVSM_RegisterTablePutFloat(const char* key, float value);
// While registered, a change of the key is reported as middleware event 108.
int TVSM_RegisterTableRegisterValueChangeNotice(const char* key, int application);
int TVSM_RegisterTableUnregisterValueChangeNotice(const char* key, int application);

#ifdef __cplusplus
}
#endif
