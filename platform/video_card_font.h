// The small built-in font of the video plane's cards: 5 x 7 capitals, digits
// and a few signs, drawn in whole-pixel blocks, so that a card looks the same
// whatever fonts the machine has.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::card_font {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Columns a character takes, the gap after it included.
constexpr int kAdvance = 6;

// Row `row` (0 top) of the character's glyph, bit 4 the leftmost column.
// Lower case shows as capitals; a character without a glyph shows as '?'.
std::uint8_t glyph_row(char character, int row);

// Width in pixels of `text` drawn with blocks of `scale` pixels.
inline int text_width(std::string_view text, int scale) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance * scale - scale;
}

}  // namespace platform::card_font
