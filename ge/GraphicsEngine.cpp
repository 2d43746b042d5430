/*
 * Draws fills, copies, tiles, scaled bitmaps, pixels, lines, outlines and text into 32-bit ARGB
 * surfaces. The calls check their bitmaps, cut the work to a half-open area inside clip and
 * bitmap, and then mostly lock the surface and change its pixels directly. Clipping has to come
 * before pixel access, because the inner loops do no bounds checks. The DirectFB blitter does the
 * scaling and takes over copies for which the two surfaces cannot be locked together. Blend 1
 * means blending; the copying calls treat other values as a plain copy, while fills, pixels, lines
 * and outlines draw nothing for values besides 0 and 1.
 */
#include "ge/GraphicsEngine.h"
#include "ge/GenBitmapCache.h"

#include <directfb.h>

#include <algorithm>

#include "ge/GenBase.h"
#include "ge/GenBlend.h"
#include "ge/WuLine.h"

namespace {

using Gen::Area;

// Refuses only a missing bitmap or surface. A nonzero ColorFormat is reported, but the result is
// still true.
bool CheckDestination(GenBitmap* dst) {
  if (!dst || !dst->Surface) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return false;
  }
  if (dst->ColorFormat != 0) GEN_ERROR(GEN_ERROR_COLOR_FORMAT);
  return true;
}

// The same rule for the source of a copy: only a missing bitmap or surface gives false.
bool CheckSource(GenBitmap* src) {
  if (!src || !src->Surface) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return false;
  }
  if (src->ColorFormat != 0) GEN_ERROR(GEN_ERROR_COLOR_FORMAT);
  return true;
}

// The straight-alpha source laid over the destination by the blitter.
void SetBlitterBlend(IDirectFBSurface* surface, int32_t opacity) {
  // The rule goes first because setting one also chooses blend functions, which the next two calls
  // then replace. ONE with INVSRCALPHA expects a source already multiplied by its alpha; the
  // PREMULTIPLY flag below does that multiplication during the blit.
  surface->SetPorterDuff(surface, DSPD_NONE);
  surface->SetSrcBlendFunction(surface, DSBF_ONE);
  surface->SetDstBlendFunction(surface, DSBF_INVSRCALPHA);
  if (opacity >= 255) {
    surface->SetBlittingFlags(surface,
                              static_cast<DFBSurfaceBlittingFlags>(DSBLIT_BLEND_ALPHACHANNEL | DSBLIT_SRC_PREMULTIPLY));
  } else {
    // Only the alpha of this colour counts. It scales the source's alpha, and the PREMULTCOLOR
    // flag scales its colour channels to match, so at opacity 128 an opaque source pixel
    // contributes about half of its colour and covers about half of the ground.
    surface->SetColor(surface, 0, 0, 0, static_cast<u8>(opacity));
    surface->SetBlittingFlags(surface, static_cast<DFBSurfaceBlittingFlags>(
                                           DSBLIT_BLEND_ALPHACHANNEL | DSBLIT_BLEND_COLORALPHA |
                                           DSBLIT_SRC_PREMULTIPLY | DSBLIT_SRC_PREMULTCOLOR));
  }
}

// Orders a span given with reversed ends the way fills and lines read it.
void Order(int32_t* a, int32_t* b) {
  // Spans include their start and exclude their end, also when drawn backwards. From 5 to 2 the
  // pixels are 5, 4 and 3, so the pair becomes 3 and 6; a plain swap would give 2, 3 and 4. Equal
  // ends stay an empty span.
  if (*b < *a) {
    int32_t first = *b + 1;
    *b = *a + 1;
    *a = first;
  }
}

// Carries the locked pixels and the clip through WuLine's untyped context pointer. It borrows the
// pixels, so the lock must outlast the WuLine call.
struct LineContext {
  Gen::LockedPixels* pixels;
  Area area;
};

// Receives the pixels of a slanted line from WuLine and blends each by the alpha of the colour
// passed in. The area test is needed per pixel, since GenDrawLine only rejects lines whose whole
// box lies outside.
void BlendLinePixel(int32_t x, int32_t y, uint32_t color, void* context) {
  auto* line = static_cast<LineContext*>(context);
  if (!line->area.Contains(x, y)) return;
  Gen::BlendPixel(line->pixels->At(x, y), color, color >> 24);
}

// Writes or blends a run of pixels the way pixels and straight lines do.
void LineSpan(Gen::LockedPixels& pixels, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, bool write) {
  // The span must already be clipped: rows are addressed from column 0 and written without a
  // check.
  uint32_t alpha = color >> 24;
  for (int32_t y = y1; y < y2; ++y) {
    uint32_t* row = pixels.At(0, y);
    for (int32_t x = x1; x < x2; ++x) {
      if (write)
        row[x] = color;
      else
        Gen::BlendPixel(&row[x], color, alpha);
    }
  }
}

// Blend flag of pixel operations: 0 writes, 1 blends, an opaque colour is
// written; false when nothing is to be drawn.
bool PixelMode(uint32_t color, int32_t blend, bool* write) {
  if (blend != 0 && blend != 1) return false;
  *write = blend == 0 || (color >> 24) == 255;
  // Writing alpha 0 still counts as drawing, because it replaces the pixel with a transparent one;
  // only blending with alpha 0 has no effect.
  return *write || (color >> 24) != 0;
}

// Draws a one-pixel-wide edge given as a half-open rectangle, cut to the area. An edge outside it
// draws nothing.
void DrawStraight(Gen::LockedPixels& pixels, const Area& area, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2, bool write) {
  Area run = Area{x1, y1, x2, y2}.Intersect(area);
  if (!run.Empty()) LineSpan(pixels, run.x1, run.y1, run.x2, run.y2, color, write);
}

// Common body of both text calls. The position is the pen on the baseline, and width matters only
// when justifying. Each glyph is loaded, cut to the drawable area, painted through a coverage
// table and released before the next one.
void DrawGlyphs(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, int32_t width, GenFont* font,
                const XChar* text, int32_t start, int32_t count, uint32_t color, int32_t blend, bool justify) {
  if (!CheckDestination(dst)) return;
  if (!font || !text) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  uint32_t alpha = color >> 24;
  // Maps a coverage value to the alpha it is drawn with, so the pixel loop needs no multiplication
  // for it.
  uint32_t table[16] = {};
  if (font->Mode == GEN_FONT_MODE_GREY) {
    // Coverage scaled by the alpha with rounding, so that faint text still shows.
    for (uint32_t i = 0; i < 16; ++i) table[i] = (i * alpha + 7) / 15;
  } else if (font->Mode == GEN_FONT_MODE_BITMAP) {
    table[1] = alpha;
    // Opaque one-bit text has no partial pixels, so writing gives the same result as blending.
    if (alpha == 255) blend = 0;
  } else {
    GEN_ERROR(GEN_ERROR_COLOR_FORMAT);
    return;
  }
  Area area = Gen::DrawableArea(dst, clip);
  int32_t length = 0;
  while (text[length]) ++length;
  if (start < 0) start = 0;
  if (start > length) start = length;
  // A count of zero or less asks for up to 65535 characters. The sum is made in 64 bits so that a
  // large count cannot overflow before it is cut to the text length.
  int32_t end = static_cast<int32_t>(std::min<int64_t>(length, static_cast<int64_t>(start) + (count > 0 ? count : 0xFFFF)));

  int32_t blanks = 0;
  int32_t extra = 0;
  if (justify) {
    for (int32_t i = start; i < end; ++i) blanks += text[i] == 32;
    // The pixels left over once the text is measured. Text wider than the target gives 0 and is
    // set with its normal spacing.
    extra = std::max(width - GenGetTextWidth(font, text, start, end - start), 0);
  }
  Gen::LockedPixels pixels(dst);
  if (!pixels.Valid()) return;
  uint32_t rgb = color & 0x00FFFFFFu;
  int32_t penX = x;
  int32_t penY = y;
  for (int32_t i = start; i < end; ++i) {
    GenGlyph* glyph = GenLoadGlyph(font, text[i]);
    // A character without a glyph is skipped and leaves the pen where it was.
    if (!glyph) {
      if (justify) GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
      continue;
    }
    int32_t left = penX + glyph->OriginX;
    int32_t top = penY + glyph->OriginY;
    Area box = Area{left, top, left + glyph->Width, top + glyph->Height}.Intersect(area);
    const uint8_t* coverage = GenGlyphPixels(glyph);
    for (int32_t py = box.y1; py < box.y2; ++py) {
      // Shifted back by left so that the destination column indexes it directly. For a glyph 8
      // wide at left 10, column 12 of its second row reads coverage byte 8 + 2 = 10.
      const uint8_t* source = coverage + static_cast<ptrdiff_t>(py - top) * glyph->Width - left;
      uint32_t* row = pixels.At(0, py);
      for (int32_t px = box.x1; px < box.x2; ++px) {
        uint8_t c = source[px];
        // Uncovered pixels are left alone even in write mode, so the glyph's box does not erase
        // the ground around it.
        if (c == 0) continue;
        uint32_t t = table[c & 15];
        if (blend == 0) {
          // Write mode stores the coverage as the pixel's alpha instead of mixing: for opaque grey
          // text, coverage 7 gives (7 * 255 + 7) / 15 = 119.
          row[px] = rgb | t << 24;
        } else if (t == 255) {
          row[px] = rgb | 0xFF000000u;
        } else if (t > 0) {
          Gen::BlendPixel(&row[px], color, t);
        }
      }
    }
    penX += glyph->AdvanceX;
    penY += glyph->AdvanceY;
    if (justify && text[i] == 32 && blanks > 0 && extra > 0) {
      // Dividing what is left by the blanks that are left uses up the whole remainder: 10 pixels
      // over 3 blanks are given out as 3, 3 and 4.
      int32_t share = extra / blanks;
      --blanks;
      extra -= share;
      penX += share;
    }
    // Balances GenLoadGlyph. The coverage pointer refers to memory inside the glyph, so this must
    // come after the last pixel is read.
    GenFreeGlyph(glyph);
  }
}


// Cuts a copy of width x height from (srcX, srcY) of a source of srcWidth x
// srcHeight to the source; false when nothing of it is left.
bool ClipToSource(int32_t srcWidth, int32_t srcHeight, int32_t& dstX, int32_t& dstY, int32_t& srcX, int32_t& srcY,
                  int32_t& width, int32_t& height) {
  // A negative origin shortens the copy and moves the destination by the same amount: srcX -3,
  // width 10 and dstX 20 become 0, 7 and 23, so the remaining pixels land where they would have
  // anyway.
  if (srcX < 0) {
    width += srcX;
    dstX -= srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    height += srcY;
    dstY -= srcY;
    srcY = 0;
  }
  // An origin beyond the source makes the size negative here, which the return value reports as
  // nothing left.
  width = std::min(width, srcWidth - srcX);
  height = std::min(height, srcHeight - srcY);
  return width > 0 && height > 0;
}

// The destination area of a source-clipped copy within the clip, with the
// source origin moved along; empty when nothing is drawn.
Area ClipToDestination(GenBitmap* dst, const XRect* clip, int32_t dstX, int32_t dstY, int32_t& srcX, int32_t& srcY,
                       int32_t width, int32_t height) {
  Area area = Area{dstX, dstY, dstX + width, dstY + height}.Intersect(Gen::DrawableArea(dst, clip));
  // Whatever the clip cuts off on the left or top is skipped in the source too: with dstX -5 and a
  // clip starting at 0, srcX moves on by 5.
  srcX += area.x1 - dstX;
  srcY += area.y1 - dstY;
  return area;
}
// The origin of a frame's cell within the bitmap; false for a bitmap without frames.
bool FrameCell(const GenBitmap* src, int32_t frame, int32_t& cellX, int32_t& cellY) {
  if (src->FrameWidth < 1 || src->FrameHeight < 1) return false;
  // Frames run left to right, then down. A bitmap 100 wide with frames of 30 holds 3 per row, so
  // frame 4 starts at x 30 in the second row. The minimum of 1 avoids a division by zero when the
  // frame is wider than the bitmap.
  int32_t perRow = std::max(src->Width / src->FrameWidth, 1);
  // Negative frames show the first one. There is no upper limit here; a cell below the bitmap is
  // dropped later by the clip to the source.
  if (frame < 0) frame = 0;
  cellX = (frame % perRow) * src->FrameWidth;
  cellY = (frame / perRow) * src->FrameHeight;
  return true;
}
}  // namespace

namespace Gen {

// The clip can only shrink the bitmap's own bounds, so coordinates inside the result are valid
// pixel positions. A null clip means the whole bitmap.
Area DrawableArea(const GenBitmap* dst, const XRect* clip) {
  Area area{0, 0, dst->Width, dst->Height};
  if (clip) area = area.Intersect(Area{clip->Point1.X, clip->Point1.Y, clip->Point2.X, clip->Point2.Y});
  return area;
}

// Holds the surface locked for the object's lifetime. If the lock fails, the error is reported and
// the constructor leaves before storing a pixel pointer, so callers test Valid() before drawing.
LockedPixels::LockedPixels(GenBitmap* bitmap) : surface_(bitmap->Surface) {
  void* pixels = nullptr;
  int pitch = 0;
  DFBResult result = surface_->Lock(surface_, static_cast<DFBSurfaceLockFlags>(DSLF_READ | DSLF_WRITE), &pixels,
                                    &pitch);
  if (result != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    return;
  }
  pixels_ = static_cast<uint32_t*>(pixels);
  // The pitch arrives in bytes and is kept in pixels: 1280 bytes become a step of 320.
  pitch_ = pitch / 4;
}

LockedPixels::~LockedPixels() {
  // Unlocks only when a pixel pointer was stored.
  if (pixels_) surface_->Unlock(surface_);
}

}  // namespace Gen

extern "C" {

void GenFillRectangle(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t blend) {
  if (!CheckDestination(dst)) return;
  if (blend != 0 && blend != 1) return;
  // Corners may come in either order; this has to precede the intersection, which needs the
  // smaller edge first.
  Order(&x1, &x2);
  Order(&y1, &y2);
  Area area = Area{x1, y1, x2, y2}.Intersect(Gen::DrawableArea(dst, clip));
  if (area.Empty()) return;
  uint32_t alpha = color >> 24;
  bool write = blend == 0 || alpha == 255;
  if (!write && alpha == 0) return;
  Gen::LockedPixels pixels(dst);
  Gen::FillArea(pixels, area, color, !write);
}

// Clips to the source, then to the destination, and copies with both surfaces locked if that
// works, otherwise with the blitter. An opacity of 0 ends only a blended copy.
void GenCopyBitmap(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t dstX, int32_t dstY, int32_t srcX,
                   int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity) {
  if (!CheckDestination(dst) || !CheckSource(src)) return;
  if (!ClipToSource(src->Width, src->Height, dstX, dstY, srcX, srcY, width, height)) return;
  Area area = ClipToDestination(dst, clip, dstX, dstY, srcX, srcY, width, height);
  if (area.Empty()) return;
  if (blend == 1 && opacity <= 0) return;
  {
    // Lives in a scope of its own, so that it is gone before the blitter path below uses the
    // surfaces.
    Gen::LockedCopy pixels(dst, src);
    if (pixels.Valid()) {
      pixels.Copy(area, srcX, srcY, blend == 1, opacity);
      return;
    }
  }
  // A copy within one surface may overlap: the blitter moves it.
  IDirectFBSurface* surface = dst->Surface;
  if (blend == 1)
    SetBlitterBlend(surface, opacity);
  else
    surface->SetBlittingFlags(surface, DSBLIT_NOFX);
  // The area is already cut to the clip, so the blitter needs none, and one set earlier must not
  // cut it again.
  surface->SetClip(surface, nullptr);
  DFBRectangle rect = {srcX, srcY, area.x2 - area.x1, area.y2 - area.y1};
  surface->Blit(surface, src->Surface, &rect, area.x1, area.y1);
  // Drops the reference to the source that the destination's state keeps after a blit.
  surface->ReleaseSource(surface);
}

void GenCopyBitmapFrame(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t dstX, int32_t dstY,
                        int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity) {
  if (!src) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  int32_t cellX = 0, cellY = 0;
  if (!FrameCell(src, frame, cellX, cellY)) return;
  // Cutting to the frame first keeps the neighbouring frame out: with frames 30 wide, srcX 25 and
  // width 10 leave 5 columns. GenCopyBitmap then cuts to the bitmap and the clip.
  if (!ClipToSource(src->FrameWidth, src->FrameHeight, dstX, dstY, srcX, srcY, width, height)) return;
  GenCopyBitmap(dst, clip, src, dstX, dstY, cellX + srcX, cellY + srcY, width, height, blend, opacity);
}

// Gives the colour that results from laying one over the other; opaque and fully transparent
// colours skip the blend and return one of the inputs unchanged.
uint32_t GenBlendColorOver(uint32_t ground, uint32_t color) {
  uint32_t alpha = color >> 24;
  if (alpha == 255) return color;
  if (alpha == 0) return ground;
  return Gen::BlendColor(ground, color);
}

// Lays a frame over a plain ground colour in one pass. A result of 0 means that nothing has been
// drawn, so the caller still has to draw ground and frame itself; 1 means the drawable area has
// been handled.
int32_t GenCopyBitmapFrameOverGround(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t dstX,
                                    int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                                    int32_t opacity, uint32_t ground) {
  // Anything unusual is left to GenCopyBitmapFrame, which reports it.
  if (!dst || !dst->Surface || dst->ColorFormat != 0 || !src || !src->Surface || src->ColorFormat != 0 ||
      opacity <= 0 || dst == src)
    return 0;
  int32_t cellX = 0, cellY = 0;
  if (!FrameCell(src, frame, cellX, cellY)) return 0;
  if (!ClipToSource(src->FrameWidth, src->FrameHeight, dstX, dstY, srcX, srcY, width, height)) return 0;
  srcX += cellX;
  srcY += cellY;
  // A frame cell can reach past the edge of the bitmap, so the copy is cut a second time, now in
  // bitmap coordinates.
  if (!ClipToSource(src->Width, src->Height, dstX, dstY, srcX, srcY, width, height)) return 0;
  Area whole = Gen::DrawableArea(dst, clip);
  Area area = ClipToDestination(dst, clip, dstX, dstY, srcX, srcY, width, height);
  // The copy must cover the drawable area exactly, as pixels outside it would get no ground: a
  // copy 40 high in an area 50 high returns 0.
  if (area.Empty() || area.x1 != whole.x1 || area.y1 != whole.y1 || area.x2 != whole.x2 || area.y2 != whole.y2)
    return 0;
  // Held until the function ends, because CopyOverGround gets only the raw pointer to the rows.
  std::shared_ptr<const std::vector<uint8_t>> repeated = GenBitmapCacheRepeatedRows(src->Surface);
  Gen::LockedCopy pixels(dst, src);
  if (!pixels.Valid()) return 0;
  pixels.CopyOverGround(area, srcX, srcY, opacity, ground, repeated.get());
  return 1;
}

// Repeats a part of a frame across a rectangle. The tile grid starts at x, y and not at the clip,
// so redrawing a small region continues the same pattern.
void GenTileBitmapFrame(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t x, int32_t y,
                        int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t tileWidth,
                        int32_t tileHeight, int32_t blend, int32_t opacity) {
  if (!CheckDestination(dst) || !CheckSource(src)) return;
  if (tileWidth < 1 || tileHeight < 1) return;
  Area area = Area{x, y, x + width, y + height}.Intersect(Gen::DrawableArea(dst, clip));
  if (area.Empty()) return;
  if (blend == 1 && opacity <= 0) return;
  // Cuts the first and last tiles, which may stick out of the area.
  XRect limit = {{area.x1, area.y1}, {area.x2, area.y2}};
  // Finds the last grid position at or before the edge: with origin -7, tile 5 and edge 0 the
  // offset is 7 % 5 = 2, so the first tile starts at -2.
  auto anchor = [](int32_t edge, int32_t origin, int32_t tile) {
    int32_t offset = (edge - origin) % tile;
    if (offset < 0) offset += tile;
    return edge - offset;
  };
  int32_t cellX = 0, cellY = 0;
  if (!FrameCell(src, frame, cellX, cellY)) return;
  // Both surfaces stay locked for all the tiles.
  Gen::LockedCopy pixels(dst, src);
  // A wholly transparent tile blends to nothing: the inside of a frame that
  // is only a border, laid over a large area on every redraw.
  if (blend == 1) {
    int32_t fromX = srcX + cellX, fromY = srcY + cellY;
    // The transparency test reads the source directly, so it is made only when the tile lies
    // wholly inside the bitmap.
    if (fromX >= 0 && fromY >= 0 && fromX + tileWidth <= src->Width && fromY + tileHeight <= src->Height &&
        pixels.SourceTransparent(fromX, fromY, tileWidth, tileHeight))
      return;
  }
  for (int32_t ty = anchor(area.y1, y, tileHeight); ty < area.y2; ty += tileHeight)
    for (int32_t tx = anchor(area.x1, x, tileWidth); tx < area.x2; tx += tileWidth) {
      // Without the common lock, each tile goes through GenCopyBitmapFrame, which can fall back on
      // the blitter.
      if (!pixels.Valid()) {
        GenCopyBitmapFrame(dst, &limit, src, frame, tx, ty, srcX, srcY, tileWidth, tileHeight, blend, opacity);
        continue;
      }
      // Fresh copies for each tile, because the clip functions change their arguments.
      int32_t dstX = tx, dstY = ty, fromX = srcX, fromY = srcY, w = tileWidth, h = tileHeight;
      if (!ClipToSource(src->FrameWidth, src->FrameHeight, dstX, dstY, fromX, fromY, w, h)) continue;
      fromX += cellX;
      fromY += cellY;
      if (!ClipToSource(src->Width, src->Height, dstX, dstY, fromX, fromY, w, h)) continue;
      Area tile = ClipToDestination(dst, &limit, dstX, dstY, fromX, fromY, w, h);
      pixels.Copy(tile, fromX, fromY, blend == 1, opacity);
    }
}

// Leaves both scaling and clipping to the blitter, so the source rectangle is passed on uncut.
// Sizes of zero or less draw nothing.
void GenScaleBitmap(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t dstX, int32_t dstY, int32_t dstWidth,
                    int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                    int32_t blend, int32_t opacity) {
  if (!CheckDestination(dst) || !CheckSource(src)) return;
  if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  IDirectFBSurface* surface = dst->Surface;
  if (blend == 1) {
    if (opacity <= 0) return;
    // The same blend as copies, so that a scaled bitmap looks like a copied one.
    SetBlitterBlend(surface, opacity);
  } else {
    surface->SetBlittingFlags(surface, DSBLIT_NOFX);
  }
  Area area = Gen::DrawableArea(dst, clip);
  if (area.Empty()) return;
  // A DFBRegion includes its last row and column, unlike Area: columns 0 to 320 become 0 to 319.
  DFBRegion region = {area.x1, area.y1, area.x2 - 1, area.y2 - 1};
  surface->SetClip(surface, &region);
  DFBRectangle source = {srcX, srcY, srcWidth, srcHeight};
  // Equal sizes need no scaling and use the plain blit.
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    surface->Blit(surface, src->Surface, &source, dstX, dstY);
  } else {
    DFBRectangle target = {dstX, dstY, dstWidth, dstHeight};
    surface->StretchBlit(surface, src->Surface, &source, &target);
  }
  // Later operations on this surface must not inherit the clip.
  surface->SetClip(surface, nullptr);
  surface->ReleaseSource(surface);
}

// Copies a bitmap of palette indices, looking up each pixel's ARGB colour on the way. The source
// is ordinary memory, so only the destination is locked.
void GenCopyIndex8Bitmap(GenBitmap* dst, const XRect* clip, GenIndex8Bitmap* src, int32_t dstX, int32_t dstY,
                         int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity) {
  if (!CheckDestination(dst)) return;
  if (!src) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  if (!ClipToSource(src->Width, src->Height, dstX, dstY, srcX, srcY, width, height)) return;
  Area area = ClipToDestination(dst, clip, dstX, dstY, srcX, srcY, width, height);
  if (area.Empty()) return;
  if (blend == 1 && opacity <= 0) return;
  Gen::LockedPixels pixels(dst);
  if (!pixels.Valid()) return;
  for (int32_t y = area.y1; y < area.y2; ++y) {
    // Source rows follow each other without padding, so the row step is the width. The origin
    // already matches the clipped area's corner, hence the offset from area.y1.
    const uint8_t* indices = src->Pixels + static_cast<size_t>(srcY + y - area.y1) * src->Width + srcX;
    uint32_t* row = pixels.At(0, y);
    for (int32_t x = area.x1; x < area.x2; ++x) {
      uint32_t color = src->Palette[indices[x - area.x1]];
      uint32_t alpha = color >> 24;
      if (blend != 1) {
        // Without blending the palette colour is stored with its alpha, and opacity plays no part.
        row[x] = color;
      } else if (opacity >= 255) {
        // Full opacity has its own branch because the shift below would turn 255 * 255 into 254
        // and make opaque colours slightly see-through.
        if (alpha == 255)
          row[x] = color;
        else if (alpha != 0)
          Gen::BlendPixel(&row[x], color, alpha);
      } else {
        // Combines both alphas: opacity 128 with an opaque colour gives 32640 >> 8 = 127. Products
        // below 256 become 0 and are skipped.
        uint32_t effective = (static_cast<uint32_t>(opacity) * alpha) >> 8;
        if (effective != 0) Gen::BlendPixel(&row[x], color, effective);
      }
    }
  }
}

void GenDrawPixel(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x, int32_t y, int32_t blend) {
  if (!CheckDestination(dst)) return;
  bool write = false;
  if (!PixelMode(color, blend, &write)) return;
  Area area = Gen::DrawableArea(dst, clip);
  // Tested before locking, so a pixel outside the clip costs no lock.
  if (!area.Contains(x, y)) return;
  Gen::LockedPixels pixels(dst);
  if (!pixels.Valid()) return;
  if (write)
    *pixels.At(x, y) = color;
  else
    Gen::BlendPixel(pixels.At(x, y), color, color >> 24);
}

// Horizontal and vertical lines become spans one pixel thick that leave out their end point;
// slanted ones go to WuLine.
void GenDrawLine(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int32_t blend) {
  if (!CheckDestination(dst)) return;
  if (blend != 0 && blend != 1) return;
  bool write = blend == 0 || (color >> 24) == 255;
  Area area = Gen::DrawableArea(dst, clip);
  if (area.Empty()) return;
  if (y1 == y2 || x1 == x2) {
    if (!write && (color >> 24) == 0) return;
    if (y1 == y2) {
      // With both points equal the span stays empty and nothing is drawn.
      Order(&x1, &x2);
      y2 = y1 + 1;
    } else {
      Order(&y1, &y2);
      x2 = x1 + 1;
    }
    Area run = Area{x1, y1, x2, y2}.Intersect(area);
    if (run.Empty()) return;
    Gen::LockedPixels pixels(dst);
    if (pixels.Valid()) LineSpan(pixels, run.x1, run.y1, run.x2, run.y2, color, write);
    return;
  }
  // One is added because the box is half-open and has to hold both end points. It spares the lock
  // for lines wholly outside.
  Area box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  if (box.Intersect(area).Empty()) return;
  Gen::LockedPixels pixels(dst);
  if (!pixels.Valid()) return;
  // Anti-aliased pixels stay inside the clip like every other operation.
  LineContext context{&pixels, area};
  WuLine(x1, y1, x2, y2, color, &BlendLinePixel, &context);
}

// Draws a one-pixel outline just inside the half-open rectangle, as four edges that share no
// pixel. Overlapping corners would be blended twice and show darker or stronger.
void GenDrawRectangle(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t blend) {
  if (!CheckDestination(dst)) return;
  bool write = false;
  if (!PixelMode(color, blend, &write)) return;
  Order(&x1, &x2);
  Order(&y1, &y2);
  if (x1 >= x2 || y1 >= y2) return;
  Area area = Gen::DrawableArea(dst, clip);
  if (area.Empty()) return;
  Gen::LockedPixels pixels(dst);
  if (!pixels.Valid()) return;
  DrawStraight(pixels, area, color, x1, y1, x2, y1 + 1, write);
  // In a rectangle one pixel high the bottom row is the top row, already drawn.
  if (y2 - 1 > y1) DrawStraight(pixels, area, color, x1, y2 - 1, x2, y2, write);
  // The sides leave out the first and last row: a 4 x 3 outline has 4 + 4 pixels in its rows and 1
  // + 1 in its sides.
  DrawStraight(pixels, area, color, x1, y1 + 1, x1 + 1, y2 - 1, write);
  // Likewise, a single column must not be drawn twice.
  if (x2 - 1 > x1) DrawStraight(pixels, area, color, x2 - 1, y1 + 1, x2, y2 - 1, write);
}

void GenDrawText(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, GenFont* font, const XChar* text,
                 int32_t start, int32_t count, uint32_t color, int32_t blend) {
  DrawGlyphs(dst, clip, x, y, 0, font, text, start, count, color, blend, false);
}

// Spreads the spare width over the blanks in the drawn range; without a blank the text looks as it
// does from GenDrawText.
void GenDrawTextJustify(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, int32_t width, GenFont* font,
                        const XChar* text, int32_t start, int32_t count, uint32_t color, int32_t blend) {
  DrawGlyphs(dst, clip, x, y, width, font, text, start, count, color, blend, true);
}

}  // extern "C"
