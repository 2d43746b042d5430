// Engine bitmaps: ARGB DirectFB surfaces (off-screen, loaded from a resource,
// or the GUI window), and 8-bit indexed bitmaps with a 256-colour palette.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct _IDirectFBSurface;
struct _IDirectFBWindow;

// Pixels are 32-bit words: alpha 31-24, red 23-16, green 15-8, blue 7-0,
// straight (not premultiplied) alpha.
enum { GEN_COLOR_FORMAT_ARGB = 0 };

typedef struct GenBitmap {
  int32_t Width;
  int32_t Height;
  int32_t PitchGap;  // pixels to skip at the end of each row
  struct _IDirectFBSurface* Surface;
  int32_t ColorFormat;
  int32_t FrameWidth;
  int32_t FrameHeight;
  int32_t FrameDelay;  // ms, 0: not animated
  int32_t External;    // 1: the surface belongs to the GUI window
  struct _IDirectFBWindow* Window;
} GenBitmap;

// A compiled-in bitmap: an LZW pixel stream of Width * Height words, frames
// laid out in frame-sized cells, row by row.
typedef struct GenBitmapResource {
  int32_t Width;
  int32_t Height;
  const uint16_t* Pixels;
  int32_t ColorFormat;
  int32_t FrameWidth;
  int32_t FrameHeight;
  int32_t FrameDelay;
} GenBitmapResource;

typedef struct GenIndex8Bitmap {
  int32_t Width;
  int32_t Height;
  int32_t Reserved;
  uint32_t* Palette;  // 256 engine colour words, after the header in one block
  uint8_t* Pixels;    // Width * Height indices, after the palette
} GenIndex8Bitmap;

// The GUI window, set when the external bitmap is created.
extern struct _IDirectFBWindow* VekoMainWindow;

GenBitmap* GenCreateBitmap(int32_t width, int32_t height, int32_t colorFormat);
GenBitmap* GenCreateBitmapExternal(int32_t width, int32_t height, int32_t colorFormat);
GenBitmap* GenLoadBitmap(const GenBitmapResource* resource);
void GenFreeBitmap(GenBitmap* bitmap);

// Compiled-in artwork decompressed once and kept, so that screens that open
// again do not decompress their art again. Art in use stays; art nobody uses
// goes, least recently used first, while the cache is over its budget in
// bytes. The record must live as long as the process (a static resource) and
// nobody may draw into the result. Each call returns the caller's own bitmap,
// freed with GenFreeBitmap; it shares the kept surface, which lives on under
// its users when the cache lets go of it (GenFlushBitmapCache).
GenBitmap* GenLoadSharedBitmap(const GenBitmapResource* resource);

// 0 keeps none. A smaller budget lets go at once of art nobody uses, and of
// art in use when its users let go of it.
void GenSetBitmapCacheBudget(uint32_t bytes);
uint32_t GenGetBitmapCacheBudget(void);
// Bytes of surface the cache holds now, art in use included.
uint32_t GenGetBitmapCacheSize(void);
void GenGetBitmapCacheStatistic(uint32_t* hits, uint32_t* misses);
void GenResetBitmapCacheStatistic(void);
void GenFlushBitmapCache(void);

GenIndex8Bitmap* GenCreateIndex8Bitmap(int32_t width, int32_t height);
void GenSetColorOfIndex8Bitmap(GenIndex8Bitmap* bitmap, const uint32_t* colors, int32_t first, int32_t count);
uint8_t* GenLockIndex8Bitmap(GenIndex8Bitmap* bitmap);
void GenUnlockIndex8Bitmap(GenIndex8Bitmap* bitmap);
void GenFreeIndex8Bitmap(GenIndex8Bitmap* bitmap);

// Locks a surface for writing; null for a null surface or a failed lock.
void* GenLockMemory(struct _IDirectFBSurface* surface);
void GenUnlockMemory(struct _IDirectFBSurface* surface);

// Number of frames: (height / frame height) * (width / frame width).
int32_t GenGetNoOfFrames(const GenBitmap* bitmap);

#ifdef __cplusplus
}
#endif
