// The set-up the players' banners share for their texts and icons: the
// banner font, a colour and an alignment; an icon that takes its bitmap's
// size.
#pragma once

#include "runtime/ewstring.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

inline constexpr uint16_t kBannerLeft = 0, kBannerCentre = 1, kBannerRight = 2, kBannerTop = 0;

void SetUpBannerText(Views::Text& text, XRect bounds, XString initial, XColor color, uint16_t alignH, uint16_t alignV);
void SetUpBannerIcon(Views::Image& icon, XRect bounds, const XVariant<XResourceData>& bitmap);
// A whole number in decimal digits.
XString BannerDecimal(int32_t value);

}  // namespace MediaPlayer
