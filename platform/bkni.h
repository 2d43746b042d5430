// Kernel interface: memory of middleware list calls, events, mutexes, sleeps.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BERR_Code;
#define BERR_SUCCESS 0
#define BERR_TIMEOUT 5
#define BERR_OS_ERROR 6
#define BERR_OUT_OF_SYSTEM_MEMORY 2
#define BKNI_INFINITE (-1)

void* BKNI_Malloc(size_t size);
void BKNI_Free(void* memory);
void BKNI_Sleep(unsigned int milliseconds);

typedef struct BKNI_EventObj* BKNI_EventHandle;
BERR_Code BKNI_CreateEvent(BKNI_EventHandle* event);
void BKNI_DestroyEvent(BKNI_EventHandle event);
void BKNI_SetEvent(BKNI_EventHandle event);
void BKNI_ResetEvent(BKNI_EventHandle event);
// Waits until set (and clears it) or the time runs out (BKNI_INFINITE: never).
BERR_Code BKNI_WaitForEvent(BKNI_EventHandle event, int timeout_ms);

typedef struct BKNI_MutexObj* BKNI_MutexHandle;
BERR_Code BKNI_CreateMutex(BKNI_MutexHandle* mutex);
void BKNI_DestroyMutex(BKNI_MutexHandle mutex);
BERR_Code BKNI_AcquireMutex(BKNI_MutexHandle mutex);
void BKNI_ReleaseMutex(BKNI_MutexHandle mutex);

#ifdef __cplusplus
}
#endif
