/*
 * Gives recording rows their common look and places their parts. The SetUp functions set fonts,
 * alignment and starting bounds once, while the Place functions are meant for each layout pass. A
 * caller chains the Place functions by passing the returned right edge, plus a gap, as the next
 * left edge.
 */
#include "units/Record/RowLook.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/SkinControls/SkinArt.h"

namespace Record {

using Core::MakeRect;

void SetUpRow(ListForm::ListItem& row) {
  row.OnSetBounds(MakeRect(0, 0, 890, 27));
  row.OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::MediaListButtonFocus));
  row.OnSetNonfocused_TextFont(SkinBin::Art::Font(Fonts::EPGListFont0));
  row.OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::MediumFont));
  row.OnSetTextAlignH(0);
  row.OnSetTextGap(12);
  row.CaptionText.OnSetAutoSize(false);
  row.CaptionText.OnSetEllipsis(true);
  row.IconImage.OnSetBounds(MakeRect(470, -20, 563, 73));
  row.IconImage.OnSetAlignH(1);
  row.IconImage.OnSetAlignV(1);
}

void SetUpRowText(Views::Text& text, XRect bounds, const char* design, bool autoSize) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  text.OnSetColor(SkinBin::Art::WhiteColor);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  // With auto-size on, the text may change its own bounds to suit a string, so a row places it
  // again after such a change.
  text.OnSetAutoSize(autoSize);
  text.OnSetString(EwNewStringAnsi(design));
}

void SetUpRowImage(Views::Image& image, XRect bounds, const XVariant<XResourceData>& bitmap) {
  image.OnSetBounds(bounds);
  image.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
  image.OnSetAlignH(1);
  image.OnSetAlignV(1);
  image.OnSetAutoSize(true);
}

int32_t PlaceRowText(Views::Text& text, int32_t left, int32_t width, int32_t rowHeight) {
  text.OnSetBounds(MakeRect(left, 0, left + width, rowHeight));
  return left + width;
}

int32_t PlaceRowImage(Views::Image& image, int32_t left, int32_t rowHeight) {
  XPoint size = Core::RectSize(image.Bounds);
  // Centres the image: one 23 pixels high in a 27-pixel row gets top (27 - 23) / 2 = 2.
  int32_t top = (rowHeight - size.Y) / 2;
  image.OnSetBounds(MakeRect(left, top, left + size.X, top + size.Y));
  return left + size.X;
}

void PlaceListIndicators(ListForm::ListClass& list, Forms::ImageIndicator& prev, Forms::ImageIndicator& next) {
  int32_t w = Core::RectWidth(list.Bounds), h = Core::RectHeight(list.Bounds);
  // Both arrows are 16 x 10. In a list of 890 x 236 they start at x 850 and 870, both at y 222.
  prev.OnSetBounds(MakeRect(w - 40, h - 14, w - 40 + 16, h - 14 + 10));
  next.OnSetBounds(MakeRect(w - 20, h - 14, w - 20 + 16, h - 14 + 10));
}

}  // namespace Record
