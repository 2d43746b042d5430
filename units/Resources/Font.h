// A font resource object: the engine font opened once from a compiled-in font
// record, its metrics and the glyph and text measurements built on it.
#pragma once

#include "ge/GenFont.h"
#include "units/Resources/Resource.h"

namespace Resources {

class Font : public Core::Resource {
  EW_CLASS()

 public:
  Font(XObject* link, XHandle argument);
  ~Font() override;

  int32_t OnGetAscent() { return Ascent; }
  int32_t OnGetDescent() { return Descent; }
  int32_t OnGetExtLeading() { return ExtLeading; }
  void OnSetAscent(int32_t value);
  void OnSetDescent(int32_t value);
  void OnSetExtLeading(int32_t value);

  XPoint GetGlyphAdvance(XChar character);
  XPoint GetGlyphSize(XChar character);
  XPoint GetGlyphOrigin(XChar character);
  int32_t GetTextWidth(XString string, int32_t index, int32_t count);
  XRect GetTextRect(XString string);
  XRect GetTextRectEx(XString string, int32_t index, int32_t count);
  // The wrapped-text buffer as a string: line count, then per line its entry
  // length, the characters consumed, the kept characters and a line break.
  XString WrapMultilineText(XString string, int32_t index, int32_t width, int32_t height);

  int32_t Ascent = 0;
  int32_t Descent = 0;
  GenFont* font = nullptr;  // the engine font, or null
  int32_t ExtLeading = 0;
};

}  // namespace Resources
