// Attributed text: mark-up parsed once against an attribute set and a width
// into a display list of positioned records, then drawn any number of times.
#pragma once

#include "ge/GraphicsEngine.h"

#ifdef __cplusplus
extern "C" {
#endif

// Each of the three arrays has its own count and is indexed on its own, so font 2 and color 2 are
// unrelated entries.
typedef struct GenAttrSet {
  int32_t NoOfFonts;
  int32_t NoOfBitmaps;
  int32_t NoOfColors;
  GenFont** Fonts;
  GenBitmap** Bitmaps;
  uint32_t* Colors;
} GenAttrSet;

typedef struct GenAttrLink {
  const uint16_t* Record;  // the "L" record
  // One link can have several regions, so a rectangle or a baseline is asked for by link and
  // region together.
  int32_t NoOfRegions;
  int32_t OffsetX;
  int32_t OffsetY;
} GenAttrLink;

typedef struct GenAttrString {
  // Counts words, not bytes: a Size of 10 stands for 20 bytes of List.
  int32_t Size;  // display list length in 16-bit words
  uint16_t* List;
  int32_t NoOfLinks;
  GenAttrLink* Links;
} GenAttrString;

GenAttrSet* GenCreateAttrSet(int32_t fonts, int32_t bitmaps, int32_t colors);
void GenFreeAttrSet(GenAttrSet* set);
void GenSetAttrFont(GenAttrSet* set, int32_t index, GenFont* font);
void GenSetAttrBitmap(GenAttrSet* set, int32_t index, GenBitmap* bitmap);
void GenSetAttrColor(GenAttrSet* set, int32_t index, uint32_t color);
GenFont* GenGetAttrFont(GenAttrSet* set, int32_t index);
GenBitmap* GenGetAttrBitmap(GenAttrSet* set, int32_t index);
uint32_t GenGetAttrColor(GenAttrSet* set, int32_t index);
int32_t GenGetNoOfAttrFonts(GenAttrSet* set);
int32_t GenGetNoOfAttrBitmaps(GenAttrSet* set);
int32_t GenGetNoOfAttrColors(GenAttrSet* set);

// The width is settled here. GenDrawAttrText takes none, so showing the same text at another width
// means parsing it again.
GenAttrString* GenParseAttrString(GenAttrSet* set, const XChar* text, int32_t width);
void GenFreeAttrString(GenAttrString* string);
void GenGetAttrTextSize(GenAttrString* string, XPoint* result);
// The set is passed in again because GenAttrString has no field that refers to one, so the caller
// must still have it when drawing.
void GenDrawAttrText(GenBitmap* dst, const XRect* clip, int32_t x, int32_t y, GenAttrSet* set,
                     GenAttrString* string, int32_t blend, int32_t opacity);
int32_t GenGetNoOfAttrLinks(GenAttrString* string);
const XChar* GenGetAttrLinkName(GenAttrString* string, int32_t link);
int32_t GenGetNoOfAttrLinkRegions(GenAttrString* string, int32_t link);
void GenGetAttrLinkRect(GenAttrString* string, int32_t link, int32_t region, XRect* result);
int32_t GenGetAttrLinkBaseline(GenAttrString* string, int32_t link, int32_t region);

#ifdef __cplusplus
}
#endif
