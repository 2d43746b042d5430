// Controls of the storage layer for fault injection and measurements.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Called with the name of each system call ("open", "write", "fsync", "close",
// "rename", "opendir", "fsyncdir", "closedir") right after it returns while a
// file is being replaced. A test ends the process there to cut the power.
typedef void (*UDSM_SystemCallObserver)(const char* call);
void UDSM_SetSystemCallObserver(UDSM_SystemCallObserver observer);

// Whether replacing a file forces it and its directory to the device (fsync);
// on by default.
void UDSM_SetForceToDevice(int on);

#ifdef __cplusplus
}
#endif
