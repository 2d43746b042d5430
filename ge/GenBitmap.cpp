/*
 * Creates, fills and frees bitmap headers that wrap 32-bit ARGB DirectFB surfaces, and separate
 * 8-bit bitmaps that live in plain heap memory. Off-screen and window bitmaps both pass through
 * CreateBitmap, which clears the surface and measures its pitch; loaded bitmaps get their pixels
 * by decompression into a locked surface instead. Each creation path undoes its earlier steps on
 * failure and returns null. GenFreeBitmap is the counterpart for every surface bitmap and also
 * drops the window behind an external one.
 */
#include "ge/GenBitmap.h"

#include <directfb.h>

#include <cstdlib>
#include <cstring>

#include "ge/GenBase.h"
#include "ge/GenBitmapCache.h"
#include "platform/gcm.h"
#include "runtime/ewresource.h"

IDirectFBWindow* VekoMainWindow = nullptr;

namespace {

// Asks a second time after reporting the error, so a message may be printed even though the call
// succeeds. The result can still be null and callers must check it.
IDirectFB* DirectFB() {
  IDirectFB* dfb = GCM_GetDirectFB();
  if (!dfb) {
    GEN_ERROR(GEN_ERROR_NOT_INITIALIZED);
    dfb = GCM_GetDirectFB();
  }
  return dfb;
}

// Returns null without a message; each caller reports the failure itself.
IDirectFBSurface* CreateSurface(IDirectFB* dfb, int32_t width, int32_t height) {
  DFBSurfaceDescription description;
  std::memset(&description, 0, sizeof description);
  description.flags = static_cast<DFBSurfaceDescriptionFlags>(DSDESC_CAPS | DSDESC_WIDTH | DSDESC_HEIGHT |
                                                              DSDESC_PIXELFORMAT);
  // Restricts the surface to video memory, so creation fails when that runs out rather than
  // falling back to system memory.
  description.caps = DSCAPS_VIDEOONLY;
  description.width = width;
  description.height = height;
  description.pixelformat = DSPF_ARGB;
  IDirectFBSurface* surface = nullptr;
  if (dfb->CreateSurface(dfb, &description, &surface) != DFB_OK) return nullptr;
  return surface;
}

// Pitch of a surface in pixels, or -1 when it cannot be locked.
int32_t PitchOf(IDirectFBSurface* surface) {
  void* pixels = nullptr;
  int pitch = 0;
  // The lock is taken only to learn the pitch; the pixels are not touched.
  DFBResult result = surface->Lock(surface, DSLF_WRITE, &pixels, &pitch);
  if (result != DFB_OK) return -1;
  surface->Unlock(surface);
  // DirectFB gives the pitch in bytes and a pixel takes 4, so 1312 bytes are 328 pixels.
  return pitch / 4;
}

// With an external surface, ownership passes to the bitmap only on success. On failure the surface
// is left alone and the caller must release it.
GenBitmap* CreateBitmap(int32_t width, int32_t height, int32_t colorFormat, IDirectFBSurface* external) {
  if (width < 1 || height < 1) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* bitmap = static_cast<GenBitmap*>(std::calloc(1, sizeof(GenBitmap)));
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  IDirectFB* dfb = DirectFB();
  if (!dfb) {
    std::free(bitmap);
    return nullptr;
  }
  IDirectFBSurface* surface = external;
  if (surface) {
    bitmap->External = 1;
  } else if (!(surface = CreateSurface(dfb, width, height))) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    std::free(bitmap);
    return nullptr;
  }
  DFBResult cleared = surface->Clear(surface, 0, 0, 0, 0);
  if (cleared == DFB_OK) cleared = surface->Flip(surface, nullptr, DSFLIP_NONE);
  // A failed clear or flip is folded into the pitch as -1, which the next test rejects because
  // width is at least 1. A width of 320 with a pitch of 328 passes and leaves a gap of 8.
  int32_t pitch = cleared == DFB_OK ? PitchOf(surface) : -1;
  if (pitch < width) {
    // A surface that cannot be cleared or locked cannot be drawn into.
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    if (!external) surface->Release(surface);
    std::free(bitmap);
    return nullptr;
  }
  bitmap->Width = width;
  bitmap->Height = height;
  bitmap->PitchGap = pitch - width;
  bitmap->Surface = surface;
  bitmap->ColorFormat = colorFormat;
  bitmap->FrameWidth = width;
  bitmap->FrameHeight = height;
  bitmap->FrameDelay = 0;
  return bitmap;
}

}  // namespace

extern "C" {

GenBitmap* GenCreateBitmap(int32_t width, int32_t height, int32_t colorFormat) {
  return CreateBitmap(width, height, colorFormat, nullptr);
}

GenBitmap* GenCreateBitmapExternal(int32_t width, int32_t height, int32_t colorFormat) {
  // Checked here as well as in CreateBitmap so that a bad size is refused before a window exists.
  if (width < 1 || height < 1) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IDirectFBDisplayLayer* layer = GCM_GetDisplayLayer();
  if (!layer) {
    GEN_ERROR(GEN_ERROR_NOT_INITIALIZED);
    return nullptr;
  }
  DFBWindowDescription description;
  std::memset(&description, 0, sizeof description);
  description.flags = static_cast<DFBWindowDescriptionFlags>(DWDESC_CAPS | DWDESC_WIDTH | DWDESC_HEIGHT |
                                                             DWDESC_PIXELFORMAT | DWDESC_POSX | DWDESC_POSY |
                                                             DWDESC_OPTIONS);
  description.caps = DWCAPS_ALPHACHANNEL;
  description.width = width;
  description.height = height;
  description.pixelformat = DSPF_ARGB;
  description.posx = 0;
  description.posy = 0;
  description.options = static_cast<DFBWindowOptions>(DWOP_ALPHACHANNEL | DWOP_SCALE);
  IDirectFBWindow* window = nullptr;
  if (layer->CreateWindow(layer, &description, &window) != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    return nullptr;
  }
  IDirectFBSurface* surface = nullptr;
  if (window->GetSurface(window, &surface) != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    window->Release(window);
    return nullptr;
  }
  // CreateBitmap does not release a surface it was given, so both the surface and the window are
  // released here when it fails.
  GenBitmap* bitmap = CreateBitmap(width, height, colorFormat, surface);
  if (!bitmap) {
    surface->Release(surface);
    window->Release(window);
    return nullptr;
  }
  // Comes after CreateBitmap has cleared the surface, so the window does not become visible with
  // undefined contents.
  window->SetOpacity(window, 255);
  VekoMainWindow = window;
  bitmap->Window = window;
  return bitmap;
}

GenBitmap* GenLoadBitmap(const GenBitmapResource* resource) {
  if (!resource) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (resource->Width < 1 || resource->Height < 1 || !resource->Pixels || resource->FrameWidth < 1 ||
      resource->FrameHeight < 1) {
    GEN_ERROR(GEN_ERROR_CORRUPT_RESOURCE);
    return nullptr;
  }
  // A non-zero format is reported but does not stop the load; the surface is ARGB either way.
  if (resource->ColorFormat != 0) GEN_ERROR(GEN_ERROR_COLOR_FORMAT);
  auto* bitmap = static_cast<GenBitmap*>(std::calloc(1, sizeof(GenBitmap)));
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  IDirectFB* dfb = DirectFB();
  IDirectFBSurface* surface = dfb ? CreateSurface(dfb, resource->Width, resource->Height) : nullptr;
  if (!surface) {
    // When there is no DirectFB, DirectFB() has already printed an error, so only a failed surface
    // is reported here.
    if (dfb) GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    std::free(bitmap);
    return nullptr;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (surface->Lock(surface, DSLF_WRITE, &pixels, &pitch) != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    surface->Release(surface);
    std::free(bitmap);
    return nullptr;
  }
  bitmap->Width = resource->Width;
  bitmap->Height = resource->Height;
  // For a width of 100 and a pitch of 416 bytes, the gap is 104 - 100 = 4 pixels. The
  // decompression below is then given 400 bytes per row and a gap of 16 bytes.
  bitmap->PitchGap = pitch / 4 - resource->Width;
  bitmap->Surface = surface;
  bitmap->ColorFormat = resource->ColorFormat;
  bitmap->FrameWidth = resource->FrameWidth;
  bitmap->FrameHeight = resource->FrameHeight;
  bitmap->FrameDelay = resource->FrameDelay;
  // Must run between Lock and Unlock, because the pixel pointer is valid only while the surface is
  // locked.
  EwDecompressWithOffset(resource->Pixels, static_cast<uint8_t*>(pixels), 4 * resource->Width,
                         4 * bitmap->PitchGap);
  surface->Unlock(surface);
  return bitmap;
}

void GenFreeBitmap(GenBitmap* bitmap) {
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  if (bitmap->Surface) {
    // The cache is told before the release, while this bitmap's own reference still keeps the
    // surface pointer valid.
    GenBitmapCacheLetGo(bitmap->Surface);
    bitmap->Surface->Release(bitmap->Surface);
  }
  if (bitmap->External && bitmap->Window) {
    // Cleared only if it still refers to this window, since a later external bitmap may have
    // replaced it.
    if (VekoMainWindow == bitmap->Window) VekoMainWindow = nullptr;
    // The last release destroys the window after it stops listening to it.
    // An explicit Destroy first would post the window's "destroyed" event to
    // DirectFB's dispatch thread, whose listener unlinks itself there while
    // the release may be unlinking it too: under load the list is unlinked
    // twice and DirectFB faults in fusion_reactor_detach.
    bitmap->Window->Release(bitmap->Window);
  }
  std::free(bitmap);
}

GenIndex8Bitmap* GenCreateIndex8Bitmap(int32_t width, int32_t height) {
  if (width < 1 || height < 1) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Header, palette and pixels share one zeroed block: a 10 by 4 bitmap needs the header plus 1024
  // plus 40 bytes. The cast makes the multiplication run in size_t rather than in 32 bits.
  size_t size = sizeof(GenIndex8Bitmap) + 256 * sizeof(uint32_t) + static_cast<size_t>(width) * height;
  auto* bitmap = static_cast<GenIndex8Bitmap*>(std::calloc(1, size));
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  bitmap->Width = width;
  bitmap->Height = height;
  bitmap->Palette = reinterpret_cast<uint32_t*>(bitmap + 1);
  bitmap->Pixels = reinterpret_cast<uint8_t*>(bitmap->Palette + 256);
  return bitmap;
}

void GenSetColorOfIndex8Bitmap(GenIndex8Bitmap* bitmap, const uint32_t* colors, int32_t first, int32_t count) {
  if (!bitmap || !colors) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  if (first < 0 || first > 255 || count <= 0) return;
  // Clips the run to the end of the palette: first 250 with count 10 copies 6 colors. A start
  // outside 0 to 255 or an empty count has already returned silently.
  if (count > 256 - first) count = 256 - first;
  std::memcpy(bitmap->Palette + first, colors, static_cast<size_t>(count) * sizeof(uint32_t));
}

// Takes no lock; the pointer stays valid until the bitmap is freed.
uint8_t* GenLockIndex8Bitmap(GenIndex8Bitmap* bitmap) {
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return bitmap->Pixels;
}

void GenUnlockIndex8Bitmap(GenIndex8Bitmap* bitmap) {
  if (!bitmap) GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
}

void GenFreeIndex8Bitmap(GenIndex8Bitmap* bitmap) {
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // Palette and Pixels point into this same block and must not be freed separately.
  std::free(bitmap);
}

// On success the surface stays locked until GenUnlockMemory. The pitch is not handed out, so
// callers step rows by Width plus PitchGap from the bitmap.
void* GenLockMemory(IDirectFBSurface* surface) {
  if (!surface) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  DFBResult result = surface->Lock(surface, DSLF_WRITE, &pixels, &pitch);
  if (result != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    return nullptr;
  }
  return pixels;
}

void GenUnlockMemory(IDirectFBSurface* surface) {
  if (surface) surface->Unlock(surface);
}

int32_t GenGetNoOfFrames(const GenBitmap* bitmap) {
  // Frame sizes below 1 give 0 frames, which also keeps the divisions away from zero.
  if (!bitmap || bitmap->FrameWidth < 1 || bitmap->FrameHeight < 1) return 0;
  // Only whole cells count: a 100 by 50 bitmap with 32 by 25 frames has 2 * 3 = 6, and the last 4
  // columns belong to no frame.
  return (bitmap->Height / bitmap->FrameHeight) * (bitmap->Width / bitmap->FrameWidth);
}

}  // extern "C"
