// Size arithmetic of the media stand-in's pictures: fitting into a canvas,
// the DCT scale a JPEG decodes at, turning by quarter turns. Sizes come from
// file headers, so every step is checked and done in 64 bits.
#pragma once

#include <cstdint>

namespace platform::media {

struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// Largest side and pixel count a picture may have before we refuse to
// decode it: beyond them a damaged header would make us allocate gigabytes.
constexpr std::int32_t kLargestSide = 16384;
constexpr std::int64_t kMostPixels = 64LL * 1024 * 1024;

bool DecodableSize(PictureSize size);

// The picture scaled to fit inside `box` with its proportions kept (the rest
// of the box is a letter-box); never larger than the picture itself, never
// below 1 x 1. {0, 0} when either size is not positive.
PictureSize FitInto(PictureSize picture, PictureSize box);

// Where a fitted picture sits in its box: centred.
struct Placement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  PictureSize size;
};
Placement Centre(PictureSize picture, PictureSize box);

// The denominator (1, 2, 4 or 8) to decode a JPEG at so that the decoded
// picture is still at least as large as `target` on both sides: the decoder
// does most of the shrinking, the final scaling keeps the quality.
int JpegScaleDenominator(PictureSize picture, PictureSize target);

// Size of a picture turned by `angle` degrees (any multiple of 90, negative
// too); {0, 0} for another angle.
PictureSize Turned(PictureSize size, int angle);

}  // namespace platform::media
