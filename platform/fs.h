// Font engine: registered outline font files, clients that select a face and a
// scale, and glyphs rasterised as one-bit maps or 4-bit grey maps.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t FS_LONG;
typedef uint32_t FS_ULONG;
typedef int16_t FS_SHORT;
typedef uint16_t FS_USHORT;
typedef uint8_t FS_BYTE;
typedef int32_t FS_FIXED;  // 16.16

// The engine state and each client share one opaque handle type.
typedef struct FsState FS_STATE;

enum {
  SUCCESS = 0,
  ERR_NOT_INITIALIZED = 1,
  ERR_BAD_ARGUMENT = 2,
  ERR_MALLOC_FAIL = 3,
  ERR_FILE_OPEN = 4,
  ERR_FONT_FORMAT = 5,
  ERR_FONT_NOT_FOUND = 6,
  ERR_NO_CURRENT_FONT = 7,
  ERR_CMAP_UNSUPPORTED = 8,
  ERR_NO_CURRENT_SCALE = 9,
  ERR_BAD_SCALE = 10,
  ERR_GLYPH_NOT_FOUND = 11,
  ERR_RASTER = 12,
  ERR_FONT_IN_USE = 13
};

typedef struct {
  FS_USHORT unitsPerEm;   // em size
  FS_USHORT numGlyphs;
  FS_SHORT xMin, yMin, xMax, yMax;
  FS_SHORT ascender;      // above the baseline, positive
  FS_SHORT descender;     // below the baseline, negative
  FS_USHORT lineGap;
} FONT_METRICS;

// A rasterised glyph. lo_x is the left edge relative to the pen, hi_y the top
// row relative to the baseline (upwards positive, the row itself included),
// dx/dy the advance (dy upwards positive).
typedef struct {
  FS_LONG size;          // bytes of the whole record
  FS_SHORT reserved;
  FS_SHORT lo_x;
  FS_SHORT hi_y;
  FS_SHORT dx;
  FS_SHORT dy;
  FS_SHORT width;
  FS_SHORT height;
  FS_SHORT bpl;          // bytes per row
  FS_SHORT bitsPerPixel; // 1 for a bitmap, 4 for a grey map
  FS_BYTE* bits;         // rows of bpl bytes; grey maps high nibble first
} FS_GLYPHMAP;
typedef FS_GLYPHMAP FS_BITMAP;
typedef FS_GLYPHMAP FS_GRAYMAP;

// The engine with a heap budget for outstanding glyph maps; null on failure.
FS_STATE* FS_init(FS_ULONG heapSize);
// Ends the engine and every client still open.
FS_LONG FS_exit(FS_STATE* state);
// Adds a font file (path) or memory image under a name; without a name the
// file's own names (PostScript, family, full) select it.
FS_LONG FS_add_font(FS_STATE* state, const char* name, const char* path, const FS_BYTE* memory, FS_ULONG size);
FS_LONG FS_delete_font(FS_STATE* state, const char* name);

FS_STATE* FS_new_client(FS_STATE* state, FS_ULONG heapSize);
FS_LONG FS_end_client(FS_STATE* client);

FS_LONG FS_set_font(FS_STATE* client, const char* name);
FS_LONG FS_font_metrics(FS_STATE* client, FONT_METRICS* metrics);
FS_LONG FS_set_cmap(FS_STATE* client, FS_USHORT platform, FS_USHORT encoding);
// Matrix in pixels per em, 16.16: s00 horizontal size, s11 vertical size.
FS_LONG FS_set_scale(FS_STATE* client, FS_FIXED s00, FS_FIXED s01, FS_FIXED s10, FS_FIXED s11);

// Null when the character has no glyph or on failure (see FS_error).
FS_BITMAP* FS_get_bitmap(FS_STATE* client, FS_ULONG code);
FS_GRAYMAP* FS_get_graymap(FS_STATE* client, FS_ULONG code);
FS_LONG FS_free_char(FS_STATE* client, void* map);

// The error of the last call on this state or client.
FS_LONG FS_error(FS_STATE* stateOrClient);

#ifdef __cplusplus
}
#endif
