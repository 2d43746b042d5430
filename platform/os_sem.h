// Counting semaphores of the operating-system layer; the GUI lock shared with
// the media-services library is one of them.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OS_Semaphore* OS_SemHandle;

OS_SemHandle OS_SemCreate(const char* name, unsigned int initial_count);
void OS_SemDelete(OS_SemHandle semaphore);
// timeout_ms -1 waits for ever; file and line name the taker for lock
// tracing. 0 on success.
int OS_SemTakeTrack(OS_SemHandle semaphore, int timeout_ms, const char* file, int line);
int OS_SemGive(OS_SemHandle semaphore);

#ifdef __cplusplus
}
#endif
