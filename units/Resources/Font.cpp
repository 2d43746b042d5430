/*
 * Opens the engine font of a compiled-in record, copies its metrics into fields, and answers glyph
 * and text measurements through the engine. Every measurement checks for a missing font first, so
 * an object whose font did not load reports zeros or a null string instead of failing.
 */
#include "units/Resources/Font.h"

#include <vector>

#include "runtime/ewdebug.h"
#include "runtime/ewstring.h"
#include "units/Resources/ResourceData.h"

namespace Resources {

Font::Font(XObject* link, XHandle argument) : Core::Resource(link, argument) {
  if (!ResourceData) return;
  font = GenLoadSharedFont(static_cast<const GenFontResource*>(ResourceData));
  if (!font) return;
  Ascent = font->Ascent;
  Descent = font->Descent;
  ExtLeading = font->Leading;
}

Font::~Font() {
  if (font) GenFreeFont(font);
  font = nullptr;
}

void Font::OnSetAscent(int32_t) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyAscent)); }
void Font::OnSetDescent(int32_t) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyDescent)); }
void Font::OnSetExtLeading(int32_t) { EwPanic(EwGetVariantOfString(&Resources::ReadOnlyExtLeading)); }

namespace {

// Reads one glyph's fields through `read`; (0, 0) without a glyph.
template <class F>
XPoint GlyphQuery(GenFont* font, XChar character, F read) {
  // Character 0 is treated as no glyph, so the engine is not asked for it.
  if (!font || character == 0) return XPoint{0, 0};
  GenGlyph* glyph = GenLoadGlyph(font, character);
  if (!glyph) return XPoint{0, 0};
  // The values are copied out while the glyph is still held; after GenFreeGlyph it must not be
  // read.
  XPoint result = read(glyph);
  GenFreeGlyph(glyph);
  return result;
}

const XChar kEmpty[1] = {0};

}  // namespace

XPoint Font::GetGlyphAdvance(XChar character) {
  return GlyphQuery(font, character, [](GenGlyph* g) { return XPoint{g->AdvanceX, g->AdvanceY}; });
}

XPoint Font::GetGlyphSize(XChar character) {
  return GlyphQuery(font, character, [](GenGlyph* g) { return XPoint{g->Width, g->Height}; });
}

XPoint Font::GetGlyphOrigin(XChar character) {
  return GlyphQuery(font, character, [](GenGlyph* g) { return XPoint{g->OriginX, g->OriginY}; });
}

int32_t Font::GetTextWidth(XString string, int32_t index, int32_t count) {
  if (!font) return 0;
  // A null string is measured as an empty one, as the engine is given a valid pointer either way.
  return GenGetTextWidth(font, string ? string : kEmpty, index, count);
}

XRect Font::GetTextRect(XString string) { return GetTextRectEx(string, 0, 0); }

XRect Font::GetTextRectEx(XString string, int32_t index, int32_t count) {
  XRect rect = {{0, 0}, {0, 0}};
  // Without a font or string the rectangle stays all zero.
  if (font && string) GenGetTextSize(font, string, index, count, &rect);
  return rect;
}

XString Font::WrapMultilineText(XString string, int32_t index, int32_t width, int32_t height) {
  // Null means no font or no buffer; a text without lines gives an empty string instead, so
  // callers can tell the two apart.
  if (!font) return nullptr;
  uint16_t* buffer = GenCreateMultilineText(font, string ? string : kEmpty, index, width, height);
  if (!buffer) return nullptr;
  // Up to the first 0 word: a text without lines gives the empty string.
  std::vector<XChar> characters;
  for (const uint16_t* word = buffer; *word; ++word) characters.push_back(static_cast<XChar>(*word));
  characters.push_back(0);
  // The buffer is released only after its words are copied; the new string is made from the copy.
  GenFreeMultilineText(buffer);
  return EwNewString(characters.data());
}

}  // namespace Resources

EW_DEFINE_CLASS(Resources::Font, Core::Resource)
