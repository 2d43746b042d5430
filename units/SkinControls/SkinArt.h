// The artwork, fonts and text colours the product's controls share.
#pragma once

#include "runtime/ewresource.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"

namespace SkinBin::Art {

// The cast is unchecked, so the record must be a bitmap resource, matching the class handed to the
// loader.
inline Resources::Bitmap* Bitmap(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

// Like Bitmap, but the record must describe a font.
inline Resources::Font* Font(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Font*>(EwLoadResource(&record, &Resources::Font::EwClass));
}

// Components run red, green, blue, alpha, written in hex or decimal: 0x58 is 88.
inline constexpr XColor DisableTextColor{0x58, 0x58, 0x58, 0xFF};
inline constexpr XColor DefaultTextColor{0xC8, 0xC8, 0xC8, 0xFF};
// Equal to DefaultTextColor today, but CheckBoxWithCaption sets the two for different states, so
// changing one alone makes those states differ.
inline constexpr XColor StandardTextColor{0xC8, 0xC8, 0xC8, 0xFF};
inline constexpr XColor HighlightTextColor{0xCC, 0xCC, 0xCC, 0xFF};
inline constexpr XColor FocusedTextColor{40, 188, 249, 255};
inline constexpr XColor HeadingTextColor{122, 145, 189, 255};
inline constexpr XColor WhiteColor{255, 255, 255, 255};
inline constexpr XColor BlackColor{0, 0, 0, 255};
inline constexpr XColor DialogBodyColor{0x2A, 0x29, 0x28, 0xFF};
inline constexpr XColor DefaultOptionBgColor{24, 27, 27, 255};
inline constexpr XColor DisableBgColor{40, 41, 42, 255};

}  // namespace SkinBin::Art
