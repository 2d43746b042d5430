/*
 * Gives banner texts and icons their common look in one call, after which the caller may still
 * change single properties.
 */
#include "units/MediaPlayers/PlayerViews.h"

#include <string>

#include "units/Fonts/Fonts.h"
#include "units/SkinControls/SkinArt.h"

namespace MediaPlayer {

void SetUpBannerText(Views::Text& text, XRect bounds, XString initial, XColor color, uint16_t alignH, uint16_t alignV) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  text.OnSetColor(color);
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(alignV);
  text.OnSetString(initial);
}

void SetUpBannerIcon(Views::Image& icon, XRect bounds, const XVariant<XResourceData>& bitmap) {
  icon.OnSetBounds(bounds);
  icon.OnSetAutoSize(true);
  icon.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
}

// A negative value keeps its sign: -1 gives "-1".
XString BannerDecimal(int32_t value) { return EwNewStringAnsi(std::to_string(value).c_str()); }

}  // namespace MediaPlayer
