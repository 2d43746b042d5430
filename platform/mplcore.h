// Platform core: named threads, message queues, run status, boot and
// partition mounting, the set's monotonic clock.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MPLCore_Thread* MPLCore_ThreadHandle;
typedef void (*MPLCore_ThreadFunc)(void* argument);

// Starts `function(argument)` on a new thread named `name` (the kernel
// keeps its first 15 characters). Priorities are recorded only. Null on failure.
MPLCore_ThreadHandle MPLCore_ThreadCreateNamed(const char* name, int priority, MPLCore_ThreadFunc function,
                                               void* argument);
// Waits for the thread to end and releases the handle. 0 on success.
int MPLCore_ThreadJoin(MPLCore_ThreadHandle thread);

typedef uint32_t MPLCore_QueueId;  // 0 is never a valid queue
#define MPLCORE_QUEUE_OK 0
#define MPLCORE_QUEUE_FULL 0x80000001u
#define MPLCORE_QUEUE_INVALID 0x80000002u
#define MPLCORE_QUEUE_TIMEOUT 0x80000003u

// A queue of `entries` messages, each `entry_words` (only 1, one pointer).
MPLCore_QueueId MPLCore_QueueCreate(const char* name, uint32_t entries, uint32_t entry_words);
uint32_t MPLCore_QueuePost(MPLCore_QueueId queue, void* message);
// timeout_ms -1 waits without limit.
uint32_t MPLCore_QueueWait(MPLCore_QueueId queue, void** message, int32_t timeout_ms);
// Destroys the queue; messages still in it are handed to `drain` (may be null).
void MPLCore_QueueDestroy(MPLCore_QueueId queue, void (*drain)(void* message));

void MPLCore_SetRunStatus(int status);
int MPLCore_IsNFSBoot(void);
// Mounts a flash partition on a directory of the set. 0 on success.
int MPLCore_MountPartitionName(const char* partition, const char* mount_point, const char* file_system,
                               unsigned long flags);

// Microseconds of the set's monotonic clock (manual in tests).
uint64_t MPLCore_MonotonicMicros(void);

// A 32-bit register of the video back end (unknown registers read 0).
uint32_t MPLCore_ReadReg32(uint32_t address);
// Control of the simulated board, for tests: a register's value.
void XPMSIM_SetReg32(uint32_t address, uint32_t value);

#ifdef __cplusplus
}
#endif
