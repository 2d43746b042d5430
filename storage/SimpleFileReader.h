// Reads whole text files (and slices of binary files) of the set into GUI
// strings.
#pragma once

#include <stdint.h>

#include "runtime/ewtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { READER_BUFFER_SIZE = 262144 };

// The file's bytes up to the first zero, one character per byte; empty when
// it cannot be opened.
XString LoadStringFromFile(const char* path);
int32_t GetFileLength(const char* path);
// Mode 0: the bytes as 16-bit characters, low byte first. Modes 1 and 2 only
// trim the count of bytes read so that no two-byte character is split, and
// return null.
XString ReadFromFile(const char* path, int32_t offset, int32_t count, int32_t mode);
int32_t GetNumReadByte(void);
void AllocBuffer(void);
void FreeBuffer(void);

#ifdef __cplusplus
}
#endif
