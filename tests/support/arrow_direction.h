// Which way the arrow of the turned sample photos (platform/media_samples.h,
// WriteArrowJpeg) points where a screen or a decoder shows it: the arrow's
// head and shaft are probed away from their edges, so that scaling and JPEG
// blur do not matter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

// `at(x, y)` gives the 0xAARRGGBB pixel at a point; the picture fills the
// rectangle at (left, top) of `width` x `height`. "up", "right", "down" or
// "left", or "no arrow" when the pixels match none of the four.
inline std::string ArrowDirection(const std::function<std::uint32_t(int, int)>& at, int left, int top, int width,
                                  int height) {
  struct Probe {
    double u, v;  // in the upright arrow, as fractions of the picture
    bool arrow;   // white arrow, else the dark blue ground
  };
  static constexpr Probe kProbes[] = {
      {0.5, 0.3, true},  {0.3, 0.42, true},  {0.7, 0.42, true},  {0.5, 0.75, true}, {0.3, 0.75, false},
      {0.7, 0.75, false}, {0.5, 0.04, false}, {0.22, 0.2, false}, {0.78, 0.2, false}};
  auto white = [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
  };
  auto ground = [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 120 && (p & 0xFF) > 50 && (p & 0xFF) < 160;
  };
  struct Turn {
    const char* name;
    // Where the upright (u, v) lands when the arrow points this way.
    double (*x)(double u, double v);
    double (*y)(double u, double v);
  };
  static constexpr Turn kTurns[] = {
      {"up", [](double u, double) { return u; }, [](double, double v) { return v; }},
      {"right", [](double, double v) { return 1 - v; }, [](double u, double) { return u; }},
      {"down", [](double u, double) { return 1 - u; }, [](double, double v) { return 1 - v; }},
      {"left", [](double, double v) { return v; }, [](double u, double) { return 1 - u; }},
  };
  for (const Turn& turn : kTurns) {
    bool all = true;
    for (const Probe& probe : kProbes) {
      const int x = left + static_cast<int>(turn.x(probe.u, probe.v) * width);
      const int y = top + static_cast<int>(turn.y(probe.u, probe.v) * height);
      const std::uint32_t pixel = at(x, y);
      if (probe.arrow ? !white(pixel) : !ground(pixel)) all = false;
    }
    if (all) return turn.name;
  }
  return "no arrow";
}

}  // namespace TestSupport
