#include "ge/GenBlend.h"

#include <directfb.h>

namespace Gen {

namespace {

// Straight-alpha source over the destination, two colour channels per
// multiply; written without branches so that the compiler vectorises it, with
// a wider variant where the processor has 32-bit vector multiplies.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendRow(uint32_t* __restrict d, const uint32_t* __restrict s, int32_t count, uint32_t opacity) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t source = s[i];
    uint32_t dest = d[i];
    uint32_t a = ((source >> 24) * opacity + 255) >> 8;  // 0..255
    uint32_t weight = a + (a >> 7);                      // 0..256
    uint32_t rest = 256 - weight;
    uint32_t rb = ((source & 0x00FF00FFu) * weight + (dest & 0x00FF00FFu) * rest) >> 8;
    uint32_t g = ((source & 0x0000FF00u) * weight + (dest & 0x0000FF00u) * rest) >> 8;
    uint32_t kept = (dest >> 24) * (255 - a) + 128;  // destination alpha * (255 - a) / 255, rounded
    uint32_t alpha = a + ((kept + (kept >> 8)) >> 8);
    d[i] = (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | alpha << 24;
  }
}

}  // namespace

bool BlendCopy(GenBitmap* dst, GenBitmap* src, const Area& area, int32_t srcX, int32_t srcY, int32_t opacity) {
  if (dst->Surface == src->Surface) return false;
  IDirectFBSurface* target = dst->Surface;
  IDirectFBSurface* source = src->Surface;
  void* targetPixels = nullptr;
  void* sourcePixels = nullptr;
  int targetPitch = 0;
  int sourcePitch = 0;
  if (source->Lock(source, DSLF_READ, &sourcePixels, &sourcePitch) != DFB_OK) return false;
  if (target->Lock(target, static_cast<DFBSurfaceLockFlags>(DSLF_READ | DSLF_WRITE), &targetPixels, &targetPitch) !=
      DFB_OK) {
    source->Unlock(source);
    return false;
  }
  uint32_t scale = opacity >= 255 ? 256 : static_cast<uint32_t>(opacity);
  int32_t width = area.x2 - area.x1;
  for (int32_t y = area.y1; y < area.y2; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(targetPixels) + static_cast<ptrdiff_t>(y) * targetPitch) +
              area.x1;
    auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sourcePixels) +
                                                static_cast<ptrdiff_t>(srcY + y - area.y1) * sourcePitch) +
              srcX;
    BlendRow(d, s, width, scale);
  }
  target->Unlock(target);
  source->Unlock(source);
  return true;
}

}  // namespace Gen
