// The colours of the option pages and their rows, and the help texts the
// rows put in the help bar.
#pragma once

#include <initializer_list>

#include "runtime/ewstring.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

namespace MenuSystem::MenuColors {

inline constexpr XColor Black = SkinBin::Art::BlackColor;
inline constexpr XColor Red{255, 0, 0, 255};
inline constexpr XColor Transparent{0, 0, 0, 0};
using SkinBin::Art::DisableBgColor;
using SkinBin::Art::DisableTextColor;
inline constexpr XColor DefaultBgColor{40, 41, 42, 255};
using SkinBin::Art::DefaultTextColor;
inline constexpr XColor StandardBgColor{40, 41, 42, 255};
using SkinBin::Art::StandardTextColor;
inline constexpr XColor HighlightBgColor{23, 86, 140, 255};
using SkinBin::Art::HighlightTextColor;
// A disabled row under the cursor: a pale steel blue, unlike the neutral
// text of an enabled one, yet 4.5 times as bright as the focus bar
// (HighlightBgColor) and so as readable on it as any text of the pages.
inline constexpr XColor FocusDisableTextColor{186, 202, 218, 255};
inline constexpr XColor MenuBgColor{9, 10, 11, 255};
inline constexpr XColor DialogBorder{88, 88, 88, 255};
inline constexpr XColor PageBackground{11, 10, 9, 255};
inline constexpr XColor White = SkinBin::Art::WhiteColor;

}  // namespace MenuSystem::MenuColors

namespace MenuSystem {

// The help-bar texts of a row: one text per key icon, joined by commas.
inline XString JoinHelpTexts(std::initializer_list<const XVariant<XStringConst>*> texts) {
  XString joined = nullptr;
  bool first = true;
  for (const XVariant<XStringConst>* text : texts) {
    if (!first) joined = EwConcatStringChar(joined, ',');
    joined = EwConcatString(joined, Strings::Text(*text));
    first = false;
  }
  return joined;
}

}  // namespace MenuSystem
