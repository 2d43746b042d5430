// Engine fonts over the font engine, the glyph cache and text measurement.
#pragma once

#include <stdint.h>

#include "platform/fs.h"
#include "runtime/ewtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GenFontFace {
  const char* Name;
  int32_t Height;  // pixels
  int32_t Bold;
  int32_t Italic;
  float Scale;     // horizontal scale factor
} GenFontFace;

typedef struct GenCharRange {
  uint16_t First;
  uint16_t Last;
  int32_t Offset;  // added to a code of the range before the lookup
  int32_t Face;    // index of the face entry
} GenCharRange;

enum { GEN_FONT_MODE_GREY = 13, GEN_FONT_MODE_BITMAP = 15 };

typedef struct GenFontResource {
  const GenFontFace* Faces;
  const GenCharRange* Ranges;  // sorted by code
  int32_t NoOfFaces;
  int32_t NoOfRanges;
  const int32_t* Mode;
} GenFontResource;

typedef struct GenFont {
  int16_t Ascent;
  int16_t Descent;  // positive below the baseline
  int16_t Reserved;
  int16_t Leading;  // external leading
  FS_STATE** Clients;  // one per face entry
  const GenCharRange* Ranges;  // also the font's glyph cache key
  int32_t NoOfFaces;
  int32_t NoOfRanges;
  int32_t Mode;
  const struct GenFontResource* Shared;  // set by GenLoadSharedFont
} GenFont;

typedef struct GenGlyph {
  struct GenGlyph* Next;  // towards the least recently used end
  struct GenGlyph* Prev;
  uint16_t Code;
  int32_t LockCount;
  const void* Font;
  int16_t OriginX;  // left edge relative to the pen
  int16_t OriginY;  // top edge relative to the baseline, negative above it
  int16_t Width;
  int16_t Height;
  int16_t AdvanceX;
  int16_t AdvanceY;
  // Width * Height coverage bytes follow: 0-15 for grey glyphs, else 0 or 1.
} GenGlyph;

static inline uint8_t* GenGlyphPixels(GenGlyph* glyph) { return reinterpret_cast<uint8_t*>(glyph + 1); }

// The engine state and the cache, for diagnostics and tests.
extern FS_STATE* GenFontEngine;
extern GenGlyph* GenCacheFirst;
extern GenGlyph* GenCacheLast;
extern uint32_t GenCacheSize;
extern uint32_t GenMaxCacheSize;

void GenInitGlyphCache(uint32_t budget);
void GenDoneGlyphCache(void);
void GenRegisterFont(const char* path);

GenFont* GenLoadFont(const GenFontResource* resource);
// A compiled-in font: freed, it stays loaded a while for its next user, as
// opening its faces in the font engine is the dearest part of a screen's
// first frame. GenFreeFont lets go of either kind.
GenFont* GenLoadSharedFont(const GenFontResource* resource);
void GenFreeFont(GenFont* font);

GenGlyph* GenLoadGlyph(GenFont* font, XChar code);
void GenFreeGlyph(GenGlyph* glyph);

int32_t GenGetTextWidth(GenFont* font, const XChar* text, int32_t start, int32_t count);
void GenGetTextSize(GenFont* font, const XChar* text, int32_t start, int32_t count, XRect* result);

// Wrapped-text buffer: line count, then per line {entry length, characters
// consumed, kept characters, [10]}, then 0.
uint16_t* GenCreateMultilineText(GenFont* font, const XChar* text, int32_t start, int32_t width, int32_t height);
void GenFreeMultilineText(uint16_t* buffer);

// Cache statistics: glyph loads served from the cache and loads that had to
// rasterise, since the last reset.
void GenGetGlyphCacheStatistic(uint32_t* hits, uint32_t* misses);
void GenResetGlyphCacheStatistic(void);

#ifdef __cplusplus
}
#endif
