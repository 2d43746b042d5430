// The checksum of the storage file (FCS-16 of RFC 1662) and its line codec.
#pragma once

#include <stdint.h>

#include "runtime/ewtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  STORAGE_LINE_SIZE = 520,   // line buffer: at most 519 characters a line
  STORAGE_FILE_LIMIT = 64000,  // bytes of a whole file, checksum included
  STORAGE_FCS_GOOD = 0xF0B8
};

// Codes of the codec.
enum { CODEC_OK = 0, CODEC_BAD_ARGUMENT = 4, CODEC_MALFORMED = 5, CHECKSUM_MISMATCH = 7 };

extern const uint16_t fcstab[256];

// FCS-16 of the bytes (initial 0xFFFF, complemented); 0 for length <= 0.
uint16_t CalculateChecksum(const uint8_t* bytes, int32_t length);
// 0 when the bytes followed by the stored FCS (low byte first) leave the good
// residue, else 7.
int32_t VerifyChecksum(const uint8_t* bytes, int32_t length, uint16_t stored);

// Writes "[key]=<value>\n" into the cleared buffer.
int32_t ComposeKeyValue(char* line, int32_t size, const char* key, const char* value);
// Parses one line; on success *keyOut and *valueOut are new texts the caller
// frees.
int32_t ExtractKeyValue(const char* line, int32_t size, char** keyOut, char** valueOut);

// An 8-bit copy of a GUI string (malloc), ending at the first character above
// 255; null for the empty string.
char* ConvertXStringToAnsi(XString string);

#ifdef __cplusplus
}
#endif
