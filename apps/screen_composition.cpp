/*
 * Builds the viewer's picture by blending the on-screen display over the video plane.
 * compose_screen has the plane drawn into the frame before lay_over runs, because lay_over blends
 * in place and reads its video pixels from there.
 */
#include "apps/screen_composition.h"

#include "platform/xpm_video_plane.h"

namespace shell {

void lay_over(const std::uint32_t* osd, int osd_stride, int width, int height, std::uint32_t* frame) {
  for (int y = 0; y < height; ++y) {
    // Widened before multiplying so large offsets do not overflow int. With stride 1000 and width
    // 960, row 2 starts at 2000 here and at 1920 in the frame.
    const std::uint32_t* top = osd + static_cast<std::ptrdiff_t>(y) * osd_stride;
    std::uint32_t* out = frame + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = over_video(top[x], out[x]);
  }
}

std::int32_t compose_screen(const std::uint32_t* osd, int osd_stride, int width, int height, std::uint32_t* frame) {
  std::int32_t next = XPMSIM_DrawVideoPlane(frame, width, height, width);
  if (next == -2) return -1;
  lay_over(osd, osd_stride, width, height, frame);
  return next;
}

bool read_composed_screen(GenBitmap* bitmap, Gen::Image* image, std::string* error) {
  Gen::Image osd;
  if (!Gen::ReadBitmap(bitmap, &osd) || osd.Width < 1 || osd.Height < 1) {
    // The caller's image is still untouched here.
    if (error != nullptr) *error = "the GUI window cannot be read";
    return false;
  }
  image->Width = osd.Width;
  image->Height = osd.Height;
  image->Pixels.resize(osd.Pixels.size());
  compose_screen(osd.Pixels.data(), osd.Width, osd.Width, osd.Height, image->Pixels.data());
  return true;
}

}  // namespace shell
