/*
 * Copies, blends and fills rows of 32-bit ARGB pixels in software. LockedCopy keeps a source and a
 * destination surface locked for its lifetime; its copy methods walk an area row by row and hand
 * each row to memcpy or to the row functions at the top, as FillArea does over pixels its caller
 * has locked. BlendRow and BlendColorRow share their rounding, so a change to the arithmetic of
 * one belongs in the other too. Coordinates are not checked against the surfaces, so areas must be
 * clipped beforehand.
 */
#include "ge/GenBlend.h"
#include "platform/sanitizers.h"

#include <directfb.h>

#include <cstring>

namespace Gen {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(TV_ADDRESS_SANITIZER) && !defined(TV_THREAD_SANITIZER)
// Each marked function is built twice, and a resolver picks the AVX2 or the baseline build by the
// processor at run time. Other compilers and the sanitizer builds get a single plain function.
#define GEN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GEN_VECTOR_CLONES
#endif

// Straight-alpha source over the destination, two colour channels per
// multiply; written without branches so that the compiler vectorises it, with
// a wider variant where the processor has 32-bit vector multiplies.
GEN_VECTOR_CLONES
void BlendRow(uint32_t* __restrict d, const uint32_t* __restrict s, int32_t count, uint32_t opacity) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t source = s[i];
    uint32_t dest = d[i];
    // Adding 255 rounds up, so a visible pixel keeps an alpha of at least 1 at any opacity above
    // 0. Alpha 255 at opacity 128 gives 32895 >> 8 = 128; opacity 256 leaves the alpha unchanged.
    uint32_t a = ((source >> 24) * opacity + 255) >> 8;  // 0..255
    // Stretches 255 to 256 so that an opaque source replaces the colour exactly, with a rest of 0,
    // while alpha 0 leaves it untouched.
    uint32_t weight = a + (a >> 7);                      // 0..256
    uint32_t rest = 256 - weight;
    // Blue peaks at 255 * 256 = 0xFF00 and so never carries into red, and red still fits in 32
    // bits, because the two weights add up to 256.
    uint32_t rb = ((source & 0x00FF00FFu) * weight + (dest & 0x00FF00FFu) * rest) >> 8;
    uint32_t g = ((source & 0x0000FF00u) * weight + (dest & 0x0000FF00u) * rest) >> 8;
    uint32_t kept = (dest >> 24) * (255 - a) + 128;  // destination alpha * (255 - a) / 255, rounded
    // Source alpha 128 over destination alpha 128: kept is 128 * 127 + 128 = 16384, which reduces
    // to 64, so the result is 192. An opaque destination stays opaque.
    uint32_t alpha = a + ((kept + (kept >> 8)) >> 8);
    d[i] = (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | alpha << 24;
  }
}

// The same blend with one colour as the source: its weighted channels are
// worked out once per row.
GEN_VECTOR_CLONES
void BlendColorRow(uint32_t* __restrict d, int32_t count, uint32_t color) {
  uint32_t a = color >> 24;
  uint32_t weight = a + (a >> 7);
  uint32_t rest = 256 - weight;
  uint32_t rbSource = (color & 0x00FF00FFu) * weight;
  uint32_t gSource = (color & 0x0000FF00u) * weight;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t dest = d[i];
    uint32_t rb = (rbSource + (dest & 0x00FF00FFu) * rest) >> 8;
    uint32_t g = (gSource + (dest & 0x0000FF00u) * rest) >> 8;
    uint32_t kept = (dest >> 24) * (255 - a) + 128;
    uint32_t alpha = a + ((kept + (kept >> 8)) >> 8);
    d[i] = (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | alpha << 24;
  }
}

GEN_VECTOR_CLONES
void FillRow(uint32_t* __restrict d, int32_t count, uint32_t color) {
  for (int32_t i = 0; i < count; ++i) d[i] = color;
}

}  // namespace

LockedCopy::LockedCopy(GenBitmap* dst, GenBitmap* src) : dstSurface_(dst->Surface), srcSurface_(src->Surface) {
  // Within one surface the two areas could overlap, which neither memcpy nor the __restrict rows
  // allow.
  if (dstSurface_ == srcSurface_) return;
  void* sourcePixels = nullptr;
  void* targetPixels = nullptr;
  int sourcePitch = 0;
  int targetPitch = 0;
  if (srcSurface_->Lock(srcSurface_, DSLF_READ, &sourcePixels, &sourcePitch) != DFB_OK) return;
  if (dstSurface_->Lock(dstSurface_, static_cast<DFBSurfaceLockFlags>(DSLF_READ | DSLF_WRITE), &targetPixels,
                        &targetPitch) != DFB_OK) {
    srcSurface_->Unlock(srcSurface_);
    return;
  }
  // Set only once both locks are held, so Valid() also tells the destructor whether there is
  // anything to unlock.
  source_ = static_cast<const uint8_t*>(sourcePixels);
  target_ = static_cast<uint8_t*>(targetPixels);
  sourcePitch_ = sourcePitch;
  targetPitch_ = targetPitch;
}

LockedCopy::~LockedCopy() {
  if (!Valid()) return;
  dstSurface_->Unlock(dstSurface_);
  srcSurface_->Unlock(srcSurface_);
}

void LockedCopy::Copy(const Area& area, int32_t srcX, int32_t srcY, bool blend, int32_t opacity) {
  if (!Valid() || area.Empty()) return;
  uint32_t scale = opacity >= 255 ? 256 : static_cast<uint32_t>(opacity);
  int32_t width = area.x2 - area.x1;
  for (int32_t y = area.y1; y < area.y2; ++y) {
    // The pitch counts bytes, so the row offset is applied before the cast to pixels and the
    // column offset after it.
    auto* d = reinterpret_cast<uint32_t*>(target_ + static_cast<ptrdiff_t>(y) * targetPitch_) + area.x1;
    auto* s = reinterpret_cast<const uint32_t*>(source_ + static_cast<ptrdiff_t>(srcY + y - area.y1) * sourcePitch_) +
              srcX;
    if (blend)
      BlendRow(d, s, width, scale);
    else
      std::memcpy(d, s, static_cast<size_t>(width) * 4u);
  }
}

void LockedCopy::CopyOverGround(const Area& area, int32_t srcX, int32_t srcY, int32_t opacity, uint32_t ground,
                                const std::vector<uint8_t>* repeated) {
  if (!Valid() || area.Empty()) return;
  uint32_t scale = opacity >= 255 ? 256 : static_cast<uint32_t>(opacity);
  int32_t width = area.x2 - area.x1;
  for (int32_t y = area.y1; y < area.y2; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(target_ + static_cast<ptrdiff_t>(y) * targetPitch_) + area.x1;
    // A panel's rows mostly repeat: the same source over the same ground
    // gives the row just written, without reading the source again.
    auto row = static_cast<size_t>(srcY + y - area.y1);
    // The area's first row is always blended, since the destination row above it was not written
    // by this call. With area.y1 = 20 and srcY = 4, y = 22 looks up flag 6 and, if it is set,
    // copies destination row 21.
    if (y > area.y1 && repeated && row < repeated->size() && (*repeated)[row]) {
      std::memcpy(d, reinterpret_cast<const uint8_t*>(d) - targetPitch_, static_cast<size_t>(width) * 4u);
      continue;
    }
    auto* s = reinterpret_cast<const uint32_t*>(source_ + static_cast<ptrdiff_t>(srcY + y - area.y1) * sourcePitch_) +
              srcX;
    // The row is still in the cache when the blend reads it back.
    FillRow(d, width, ground);
    BlendRow(d, s, width, scale);
  }
}

bool LockedCopy::SourceTransparent(int32_t srcX, int32_t srcY, int32_t width, int32_t height) const {
  if (!Valid()) return false;
  for (int32_t y = 0; y < height; ++y) {
    auto* s = reinterpret_cast<const uint32_t*>(source_ + static_cast<ptrdiff_t>(srcY + y) * sourcePitch_) + srcX;
    for (int32_t x = 0; x < width; ++x)
      if (s[x] >> 24) return false;
  }
  // An area without pixels counts as transparent, whereas a failed lock returned false above.
  return true;
}

void FillArea(LockedPixels& pixels, const Area& area, uint32_t color, bool blend) {
  if (!pixels.Valid() || area.Empty()) return;
  int32_t width = area.x2 - area.x1;
  for (int32_t y = area.y1; y < area.y2; ++y) {
    if (blend)
      BlendColorRow(pixels.At(area.x1, y), width, color);
    else
      FillRow(pixels.At(area.x1, y), width, color);
  }
}

// Opaque black under 0x80FFFFFF gives 0xFF808080: the weight is 129, and 255 * 129 >> 8 = 128.
uint32_t BlendColor(uint32_t pixel, uint32_t color) {
  BlendColorRow(&pixel, 1, color);
  return pixel;
}

}  // namespace Gen
