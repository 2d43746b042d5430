// Drawing into engine bitmaps. Colours are engine words (alpha 31-24, red
// 23-16, green 15-8, blue 7-0); rectangles have exclusive right and bottom
// edges; a null clip means the whole destination. Blend 0 writes the source
// unchanged, 1 lays it over the destination.
#pragma once

#include "ge/GenBitmap.h"
#include "ge/GenFont.h"

#ifdef __cplusplus
extern "C" {
#endif

void GenFillRectangle(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t blend);
void GenCopyBitmap(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t dstX, int32_t dstY, int32_t srcX,
                   int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity);
void GenCopyBitmapFrame(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t dstX, int32_t dstY,
                        int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity);
// The colour a pixel of colour `ground` takes when `color` is filled over it
// (blend 1 of GenFillRectangle).
uint32_t GenBlendColorOver(uint32_t ground, uint32_t color);
// GenCopyBitmapFrame blended over a destination that holds one colour,
// `ground`, in the whole of the clip (within the destination): every pixel is
// written once, the colour it would take had the ground been filled first.
// Returns 0, drawing nothing, unless the copy covers that whole area.
int32_t GenCopyBitmapFrameOverGround(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t dstX,
                                    int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                                    int32_t opacity, uint32_t ground);
void GenTileBitmapFrame(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t frame, int32_t x, int32_t y,
                        int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t tileWidth,
                        int32_t tileHeight, int32_t blend, int32_t opacity);
void GenScaleBitmap(GenBitmap* dst, const XRect* clip, GenBitmap* src, int32_t dstX, int32_t dstY, int32_t dstWidth,
                    int32_t dstHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                    int32_t blend, int32_t opacity);
void GenCopyIndex8Bitmap(GenBitmap* dst, const XRect* clip, GenIndex8Bitmap* src, int32_t dstX, int32_t dstY,
                         int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t blend, int32_t opacity);
void GenDrawPixel(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x, int32_t y, int32_t blend);
void GenDrawLine(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int32_t blend);
void GenDrawRectangle(GenBitmap* dst, const XRect* clip, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t blend);
void GenDrawText(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, GenFont* font, const XChar* text,
                 int32_t start, int32_t count, uint32_t color, int32_t blend);
void GenDrawTextJustify(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, int32_t width, GenFont* font,
                        const XChar* text, int32_t start, int32_t count, uint32_t color, int32_t blend);

#ifdef __cplusplus
}
#endif
