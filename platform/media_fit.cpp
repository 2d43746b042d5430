/*
 * Works out picture sizes in whole numbers: whether a size may be decoded, how it fits and sits in
 * a box, how far a JPEG can shrink while decoding, and what a turn does to it. Centre builds on
 * FitInto; the functions keep no state.
 */
#include "platform/media_fit.h"

#include <algorithm>

namespace platform::media {

bool DecodableSize(PictureSize size) {
  if (size.width <= 0 || size.height <= 0) return false;
  if (size.width > kLargestSide || size.height > kLargestSide) return false;
  return static_cast<std::int64_t>(size.width) * size.height <= kMostPixels;
}

PictureSize FitInto(PictureSize picture, PictureSize box) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return {};
  if (picture.width <= box.width && picture.height <= box.height) return picture;
  const std::int64_t pw = picture.width, ph = picture.height, bw = box.width, bh = box.height;
  PictureSize fitted;
  // Compare the proportions without division: pw / ph against bw / bh.
  if (pw * bh >= ph * bw) {
    fitted.width = box.width;
    fitted.height = static_cast<std::int32_t>((ph * bw + pw / 2) / pw);
  } else {
    // 4000 x 3000 into 1920 x 1080 comes here: 4320000 is below 5760000, so the height is 1080 and
    // the width 1440. Adding half the divisor rounds to nearest.
    fitted.height = box.height;
    fitted.width = static_cast<std::int32_t>((pw * bh + ph / 2) / ph);
  }
  // A 10000 x 1 picture in a 100 x 100 box would round to height 0.
  fitted.width = std::clamp(fitted.width, 1, box.width);
  fitted.height = std::clamp(fitted.height, 1, box.height);
  return fitted;
}

Placement Centre(PictureSize picture, PictureSize box) {
  Placement placement;
  placement.size = FitInto(picture, box);
  // FitInto gives width 0 only for a size it refused.
  if (placement.size.width == 0) return placement;
  placement.x = (box.width - placement.size.width) / 2;
  placement.y = (box.height - placement.size.height) / 2;
  return placement;
}

int JpegScaleDenominator(PictureSize picture, PictureSize target) {
  if (picture.width <= 0 || picture.height <= 0 || target.width <= 0 || target.height <= 0) return 1;
  int chosen = 1;
  for (int denominator : {2, 4, 8}) {
    // The decoder rounds scaled sides up.
    const std::int64_t w = (static_cast<std::int64_t>(picture.width) + denominator - 1) / denominator;
    const std::int64_t h = (static_cast<std::int64_t>(picture.height) + denominator - 1) / denominator;
    // For 4000 x 3000 and target 1920 x 1080, 2 gives 2000 x 1500 and 4 falls short, so 2 is
    // returned.
    if (w < target.width || h < target.height) break;
    chosen = denominator;
  }
  return chosen;
}

PictureSize Turned(PictureSize size, int angle) {
  if (angle % 90 != 0) return {};
  // The remainder keeps its sign in C++, so 4 is added: -90 becomes 3 quarters.
  const int quarter = ((angle / 90) % 4 + 4) % 4;
  return quarter % 2 == 0 ? size : PictureSize{size.height, size.width};
}

}  // namespace platform::media
