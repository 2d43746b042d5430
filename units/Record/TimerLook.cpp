/*
 * Gives the recording-timer screens one look by setting bounds, fonts, colours and alignment on
 * controls the caller owns; nothing is kept between calls.
 */
#include "units/Record/TimerLook.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Fonts/Fonts.h"
#include "units/SkinControls/SkinArt.h"

namespace Record {

namespace Art = SkinBin::Art;

// The string is picked for the language in use at the time of the call, so a screen has to ask
// again after a language change.
XString TimerText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

void SetUpTimerLabel(Views::Text& label, XRect bounds, XString text) {
  label.OnSetBounds(bounds);
  label.OnSetString(text);
  label.OnSetFont(Art::Font(Fonts::EPGListFont));
  label.OnSetColor(Art::StandardTextColor);
  label.OnSetAlignH(0);
  label.OnSetAlignV(1);
  label.OnSetAutoSize(true);
}

// Both states get the same font, so focus shows in the bitmap alone.
void SetUpTimerButton(SkinBin::Button& button, XRect bounds, XString text, const char* help) {
  button.OnSetBounds(bounds);
  button.OnSetText(text);
  button.OnSetHelpString(EwNewStringAnsi(help));
  button.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus));
  button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus));
  button.OnSetNonfocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
  button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
}

void SetUpHelpText(Views::MultilineText& help) {
  help.OnSetFont(Art::Font(Fonts::BannerBasicInfo));
  help.OnSetColor(XColor{0xC8, 0xC8, 0xC8, 0xFF});
  help.OnSetAlignH(0);
  help.OnSetAlignV(0);
}

void SetUpTimeRange(Views::Text& range) {
  range.OnSetFont(Art::Font(Fonts::EPGListFont));
  range.OnSetColor(XColor{0x17, 0xD0, 0xE5, 0xFF});
  range.OnSetAlignH(0);
  range.OnSetAlignV(1);
  range.OnSetAutoSize(true);
  // With auto-size already on, the range takes its width from this text until a caller sets
  // another.
  range.OnSetString(EwNewStringAnsi("09:30AM - 10:30AM"));
}

}  // namespace Record
