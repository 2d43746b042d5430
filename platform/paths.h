// Paths of the set. Every absolute path the application names ("/mnt/nvram",
// "/mnt/removable/usba", "/ZELK" ...) lives under one host directory that
// stands for the set's file system, so nothing touches the host's own /mnt,
// /dev or /proc.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Host directory of the set's file system, the same as platform::set_root():
// the environment variable TV_SET_ROOT when it is set and not empty, else
// "./tvroot". The text stays valid until the thread's next call.
const char* TV_GetSetRoot(void);

// Replaces the root (a test's scratch directory) by setting TV_SET_ROOT, so
// every part of the platform follows; null restores the variable as it was.
// Not for use while other threads resolve paths.
void TV_SetSetRoot(const char* hostDirectory);

// Writes the host path of a set path into hostPath (size bytes). A relative
// path counts from the set's "/". Empty and "." components are dropped; a ".."
// component, an empty path or a result that does not fit is refused.
// Returns 0 on success, -1 when refused (hostPath then holds "").
int TV_MapSetPath(const char* setPath, char* hostPath, size_t size);

// As TV_MapSetPath, and creates the directories above the mapped file (mode
// 0755) when they do not exist yet. -1 also when one cannot be created.
int TV_PrepareSetPath(const char* setPath, char* hostPath, size_t size);

#ifdef __cplusplus
}
#endif
