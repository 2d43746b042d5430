// Error reporting shared by every part of the graphics engine. Engine calls
// print one error line and return a null or empty result; none panics.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  GEN_ERROR_INVALID_PARAMETER = 1,
  GEN_ERROR_OUT_OF_MEMORY = 2,
  GEN_ERROR_OPERATION_FAILED = 3,
  GEN_ERROR_NOT_INITIALIZED = 4,
  GEN_ERROR_NOT_SUPPORTED = 5,
  GEN_ERROR_DEFAULT_CHARACTER = 17,
  GEN_ERROR_GLYPH_IN_USE = 18,
  GEN_ERROR_CORRUPT_RESOURCE = 19,
  GEN_ERROR_CORRUPT_GLYPH_CACHE = 20,
  GEN_ERROR_COLOR_FORMAT = 32,
  GEN_ERROR_INCOMPATIBLE_BITMAPS = 33
};

// Prints "\nERROR: <text> Module <file> at line <line>\n" (or the code in hex
// for a code without a text) through EwPrint.
void GenDebugPrint(int32_t code, const char* sourcePath, int32_t line);

// The text of an error code, or null.
const char* GenErrorText(int32_t code);

#ifdef __cplusplus
}
#endif

#define GEN_ERROR(code) GenDebugPrint((code), __FILE__, __LINE__)
