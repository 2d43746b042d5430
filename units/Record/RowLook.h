// The look the rows of the recording lists share: the row button, its
// texts and images, and their left-to-right placing.
#pragma once

#include "runtime/ewresource.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace Record {

// The row button: 890 x 27, the list focus bar, the caption's fonts.
void SetUpRow(ListForm::ListItem& row);
// A white row text in the list font; `autoSize` fits it to its string.
void SetUpRowText(Views::Text& text, XRect bounds, const char* design, bool autoSize);
void SetUpRowImage(Views::Image& image, XRect bounds, const XVariant<XResourceData>& bitmap);
// Places a view from `left`, a text as high as the row and `width` wide, an
// image at its own size centred on the row; returns the right edge.
int32_t PlaceRowText(Views::Text& text, int32_t left, int32_t width, int32_t rowHeight);
int32_t PlaceRowImage(Views::Image& image, int32_t left, int32_t rowHeight);
// The arrows 40 and 20 pixels left of the list's right edge, 14 above its bottom.
void PlaceListIndicators(ListForm::ListClass& list, Forms::ImageIndicator& prev, Forms::ImageIndicator& next);

}  // namespace Record
