// Anti-aliased lines (Wu's algorithm) through a pixel procedure.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*GenWuPixelProc)(int32_t x, int32_t y, uint32_t color, void* context);

// Diagonal lines only: a horizontal or vertical line prints a notice and draws
// nothing. Each pixel gets the colour with its alpha scaled by the coverage.
void WuLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, GenWuPixelProc proc, void* context);

#ifdef __cplusplus
}
#endif
