// Inside the engine: areas, locked pixels and the software blend.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ge/GenBitmap.h"
#include "runtime/ewtypes.h"

namespace Gen {

// A rectangle with exclusive right and bottom edges.
struct Area {
  int32_t x1, y1, x2, y2;
  bool Empty() const { return x1 >= x2 || y1 >= y2; }
  bool Contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
  Area Intersect(const Area& o) const {
    return Area{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  }
};

// The destination's bounds within the clip.
Area DrawableArea(const GenBitmap* dst, const XRect* clip);

// The pixels of a bitmap's surface, locked for reading and writing while the
// object lives; invalid (with an engine error line) when the lock failed.
class LockedPixels {
 public:
  explicit LockedPixels(GenBitmap* bitmap);
  ~LockedPixels();
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;
  bool Valid() const { return pixels_ != nullptr; }
  uint32_t* At(int32_t x, int32_t y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_ + x; }

 private:
  struct _IDirectFBSurface* surface_;
  uint32_t* pixels_ = nullptr;
  int32_t pitch_ = 0;
};

// Lays the colour over the pixel with alpha a (0-255):
// d + (((c - d) * a) >> 8) per colour channel, dA + (((255 - dA) * a) >> 8).
inline void BlendPixel(uint32_t* pixel, uint32_t color, uint32_t a) {
  uint32_t d = *pixel;
  int32_t alpha = static_cast<int32_t>(a);
  int32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  int32_t cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
  dr += ((cr - dr) * alpha) >> 8;
  dg += ((cg - dg) * alpha) >> 8;
  db += ((cb - db) * alpha) >> 8;
  da += ((255 - da) * alpha) >> 8;
  *pixel = static_cast<uint32_t>(da) << 24 | static_cast<uint32_t>(dr) << 16 | static_cast<uint32_t>(dg) << 8 |
           static_cast<uint32_t>(db);
}

// Source and destination pixels locked together for one drawing operation,
// however many pieces it copies; invalid (the caller then uses the blitter)
// when both are one surface or a lock failed.
class LockedCopy {
 public:
  LockedCopy(GenBitmap* dst, GenBitmap* src);
  ~LockedCopy();
  LockedCopy(const LockedCopy&) = delete;
  LockedCopy& operator=(const LockedCopy&) = delete;
  bool Valid() const { return target_ != nullptr && source_ != nullptr; }
  // Copies (blend false) or blends with the opacity (1-255) the source area
  // at (srcX, srcY) into the destination area.
  void Copy(const Area& area, int32_t srcX, int32_t srcY, bool blend, int32_t opacity);
  // Blends as Copy does, over pixels of the colour `ground` instead of those
  // the destination holds. `repeated`, when given, flags the source rows
  // that repeat the row above: their result is the row just written.
  void CopyOverGround(const Area& area, int32_t srcX, int32_t srcY, int32_t opacity, uint32_t ground,
                      const std::vector<uint8_t>* repeated);
  // Whether every source pixel of the width x height area at (srcX, srcY)
  // has alpha 0: blended, such pixels leave the destination as it was.
  bool SourceTransparent(int32_t srcX, int32_t srcY, int32_t width, int32_t height) const;

 private:
  struct _IDirectFBSurface* dstSurface_;
  struct _IDirectFBSurface* srcSurface_;
  uint8_t* target_ = nullptr;
  const uint8_t* source_ = nullptr;
  int32_t targetPitch_ = 0;
  int32_t sourcePitch_ = 0;
};

// Fills the area with the colour, written or laid over the pixels with its
// alpha the way a blended copy lays an opaque-scaled source.
void FillArea(LockedPixels& pixels, const Area& area, uint32_t color, bool blend);

// The colour laid over one pixel as FillArea lays it.
uint32_t BlendColor(uint32_t pixel, uint32_t color);

}  // namespace Gen
