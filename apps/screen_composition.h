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
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    std::uint32_t top = (osd >> shift) & 0xFFu, under = (video >> shift) & 0xFFu;
    out |= ((top * alpha + under * (255u - alpha) + 127u) / 255u) << shift;
  }
  return out;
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
