// The screen as a viewer sees it: the on-screen display, whose pixels carry
// their own (not premultiplied) alpha, laid over the simulated set's video
// plane. Screenshots and the window show this; reference images of screens
// keep the on-screen display alone.
#pragma once

#include <cstdint>
#include <string>

#include "ge/GenScreenshot.h"

namespace shell {

// One pixel of the on-screen display over an opaque video pixel.
inline std::uint32_t over_video(std::uint32_t osd, std::uint32_t video) {
  std::uint32_t alpha = osd >> 24;
  if (alpha == 0xFFu) return osd;
  if (alpha == 0) return video | 0xFF000000u;
  // Red and blue side by side in 16-bit lanes, green alone; each lane is
  // divided by 255 with rounding by the add-and-shift identity.
  std::uint32_t rest = 255u - alpha;
  std::uint32_t rb = (osd & 0xFF00FFu) * alpha + (video & 0xFF00FFu) * rest + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((osd >> 8) & 0xFFu) * alpha + ((video >> 8) & 0xFFu) * rest + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | g << 8;
}

// Lays `width` x `height` pixels of the on-screen display (`osd_stride`
// pixels a row) over the opaque picture in `frame` (rows without gaps).
void lay_over(const std::uint32_t* osd, int osd_stride, int width, int height, std::uint32_t* frame);

// Lays `width` x `height` pixels of the on-screen display (`osd_stride`
// pixels a row) over the video plane as the set shows it now, into `frame`
// (rows without gaps). Returns the milliseconds until the plane moves by
// itself, -1 when it stands still.
std::int32_t compose_screen(const std::uint32_t* osd, int osd_stride, int width, int height, std::uint32_t* frame);

// The GUI window's bitmap, composed; false with a reason when it cannot be read.
bool read_composed_screen(GenBitmap* bitmap, Gen::Image* image, std::string* error);

}  // namespace shell
