/*
 * Steps a diagonal line along its longer axis and shares the colour, at each step, between the two
 * pixels nearest the exact position on the other axis. WuLine picks axis and direction; Plot turns
 * each share into an alpha and calls the caller's procedure. Both ends are drawn.
 */
#include "ge/WuLine.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "runtime/ewdebug.h"

namespace {

void Plot(int32_t x, int32_t y, uint32_t color, double coverage, GenWuPixelProc proc, void* context) {
  // An exact position leaves its second pixel no share, so the procedure is not called for it.
  if (coverage <= 0.0) return;
  uint32_t alpha = static_cast<uint32_t>(static_cast<double>(color >> 24) * coverage);
  proc(x, y, (color & 0x00FFFFFFu) | (alpha << 24), context);
}

}  // namespace

extern "C" void WuLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, GenWuPixelProc proc,
                       void* context) {
  if (!proc) return;
  int32_t dx = std::abs(x2 - x1);
  int32_t dy = std::abs(y2 - y1);
  if (dx == 0 || dy == 0) {
    EwPrint("Support diagonal line only!");
    return;
  }
  if (dy < dx) {
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    for (int32_t x = x1; x <= x2; ++x) {
      // Computed afresh at each step so that exact positions have no fraction.
      double y = y1 + static_cast<double>(y2 - y1) * (x - x1) / dx;
      // Floor, not a cast, keeps the fraction in 0 to 1 for negative coordinates: -0.5 gives row
      // -1 and fraction 0.5.
      double whole = std::floor(y);
      double fraction = y - whole;
      Plot(x, static_cast<int32_t>(whole), color, 1.0 - fraction, proc, context);
      Plot(x, static_cast<int32_t>(whole) + 1, color, fraction, proc, context);
    }
  } else {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    for (int32_t y = y1; y <= y2; ++y) {
      double x = x1 + static_cast<double>(x2 - x1) * (y - y1) / dy;
      double whole = std::floor(x);
      double fraction = x - whole;
      Plot(static_cast<int32_t>(whole), y, color, 1.0 - fraction, proc, context);
      Plot(static_cast<int32_t>(whole) + 1, y, color, fraction, proc, context);
    }
  }
}
