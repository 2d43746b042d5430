/*
 * Builds and lays out colour-page rows that carry a framed swatch before the caption; the
 * adjustment row adds three signed numbers in divided columns. The constructors create the parts
 * with provisional bounds, the setters store a value and rewrite the part that shows it, and
 * Refresh moves the parts to their final places. The setters change only the row's own fields and
 * display, so the page has to load the values and store any change itself.
 */
#include "units/MenuSystem/ColorItems.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(MenuSystem::BaseColorAdjustItem, MenuSystem::SubMenuItem)
EW_DEFINE_CLASS(MenuSystem::RGBFilterOptionItem, MenuSystem::SubMenuItemValueSelect)
EW_DEFINE_CLASS(MenuSystem::RGBFilterSliderItem, MenuSystem::AdjustItemSlider)

namespace MenuSystem {

using Core::MakeRect;

namespace {

// Only the 20 by 20 size lasts: Refresh moves the swatch and its frame to kSwatchOrigin.
constexpr XRect kSwatchBounds{{10, 0}, {30, 20}};
constexpr XPoint kSwatchOrigin{7, 2};
// The columns' dividers: 2 pixels wide, over the row's height.
constexpr int32_t kSeparatorX[BaseColorAdjustItem::SeparatorCount] = {116, 233, 350, 467};
constexpr int32_t kSeparatorWidth = 2;

// Both parts are members of the row they are added to, so the group's pointers to them stay valid
// for the row's whole life.
void MakeSwatch(Core::Group& row, Views::Rectangle& swatch, Views::Border& frame, XColor colour) {
  swatch.OnSetBounds(kSwatchBounds);
  swatch.OnSetColor(colour);
  frame.OnSetBounds(kSwatchBounds);
  frame.OnSetWidth(1);
  frame.OnSetColor(MenuColors::StandardTextColor);
  row.Add(&swatch, 0);
  row.Add(&frame, 0);
}

// The swatch and its frame at (7, 2); the caption starts 7 pixels after them.
void PlaceSwatch(Views::Rectangle& swatch, Views::Border& frame, Views::Text& caption) {
  swatch.OnSetBounds(Core::RectAt(swatch.Bounds, kSwatchOrigin));
  frame.OnSetBounds(Core::RectAt(frame.Bounds, kSwatchOrigin));
  // Only the left edge moves. With the 20-pixel frame at x 7 its right edge is 27, so the caption
  // starts at 34.
  XRect bounds = caption.Bounds;
  bounds.Point1.X = frame.Bounds.Point2.X + 7;
  caption.OnSetBounds(bounds);
}

// "+5", "0", "-3".
XString SignedText(int32_t value) {
  XString number = EwNewStringInt(value, 0);
  // A negative number's text brings its own minus, so only values above zero need a sign added.
  return value > 0 ? EwConcatString(EwNewStringAnsi("+"), number) : number;
}

// A column text centred in its column, from the caption's top down.
void PlaceColumn(Views::Text& text, int32_t left, int32_t right, int32_t top, int32_t bottom) {
  // The bounds go back to the full column first, so that AdjustBounds works from the column and
  // not from what an earlier Refresh left.
  text.OnSetBounds(MakeRect(left, top, right, bottom));
  text.AdjustBounds();
}

}  // namespace

// BaseColorAdjustItem

BaseColorAdjustItem::BaseColorAdjustItem(XObject* link, XHandle argument) : SubMenuItem(link, argument) {
  // BaseColor already holds its default here, because member initialisers run before the
  // constructor's body.
  MakeSwatch(*this, Swatch, SwatchFrame, BaseColor);
  for (Views::Rectangle& separator : Separators) {
    separator.OnSetColor(MenuColors::MenuBgColor);
    Add(&separator, 0);
  }
  Arrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListRightArrow));
  Arrow.OnSetBounds(MakeRect(470, 0, 480, 25));
  Arrow.OnSetAutoSize(true);
  Arrow.OnSetVisible(false);
  Add(&Arrow, 0);
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  for (Views::Text* text : {&HueText, &SaturationText, &BrightText}) {
    text->OnSetFont(medium);
    text->OnSetAlignH(1);
    text->OnSetAlignV(1);
    text->OnSetAutoSize(true);
    text->OnSetColor(MenuColors::StandardTextColor);
    // Matches the zero defaults of the three value fields, as no setter has run yet.
    text->OnSetString(SignedText(0));
    Add(text, 0);
  }
  OnSetText(Strings::Text(Strings::SID_MAGENTA));
  OnSetActivateKey(Core::Right);
  HelpString = JoinHelpTexts({&Strings::SID_EDIT, &Strings::SID_BACK});
  HelpMask = 0x40010;  // Right, Back
}

void BaseColorAdjustItem::OnSetHueValue(int32_t value) {
  HueValue = value;
  HueText.OnSetString(SignedText(value));
}

void BaseColorAdjustItem::OnSetSaturationValue(int32_t value) {
  SaturationValue = value;
  SaturationText.OnSetString(SignedText(value));
}

void BaseColorAdjustItem::OnSetBrightValue(int32_t value) {
  BrightValue = value;
  BrightText.OnSetString(SignedText(value));
}

void BaseColorAdjustItem::OnSetBaseColor(XColor value) {
  BaseColor = value;
  Swatch.OnSetColor(value);
}

void BaseColorAdjustItem::HandleFocus(bool focused) {
  SubMenuItem::HandleFocus(focused);
  Arrow.OnSetVisible(focused);
}

// The base class goes first, so that its layout cannot undo the places set here. The dividers come
// next because the caption and the columns take their edges from them.
void BaseColorAdjustItem::Refresh() {
  SubMenuItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  for (int32_t i = 0; i < SeparatorCount; ++i)
    Separators[i].OnSetBounds(MakeRect(kSeparatorX[i], 0, kSeparatorX[i] + kSeparatorWidth, h));
  PlaceSwatch(Swatch, SwatchFrame, CaptionText);
  // Read again after PlaceSwatch, which has moved the left edge; the right edge then stops at the
  // first divider, giving 34 to 116.
  XRect caption = CaptionText.Bounds;
  caption.Point2.X = Separators[0].Bounds.Point1.X;
  CaptionText.OnSetBounds(caption);
  // Four dividers enclose three columns: hue gets 118 to 233, saturation 235 to 350 and brightness
  // 352 to 467.
  Views::Text* columns[] = {&HueText, &SaturationText, &BrightText};
  for (int32_t i = 0; i < 3; ++i)
    PlaceColumn(*columns[i], Separators[i].Bounds.Point2.X, Separators[i + 1].Bounds.Point1.X, caption.Point1.Y, h);
  Arrow.OnSetBounds(Core::RectAt(Arrow.Bounds, XPoint{475, 0}));
}

// RGBFilterOptionItem

RGBFilterOptionItem::RGBFilterOptionItem(XObject* link, XHandle argument) : SubMenuItemValueSelect(link, argument) {
  MakeSwatch(*this, Swatch, SwatchFrame, BaseColor);
  OnSetText(Strings::Text(Strings::SID_RED));
}

void RGBFilterOptionItem::OnSetBaseColor(XColor value) {
  BaseColor = value;
  Swatch.OnSetColor(value);
}

void RGBFilterOptionItem::Refresh() {
  // Must precede PlaceSwatch, which shifts the caption from the bounds it has at that moment.
  SubMenuItemValueSelect::Refresh();
  PlaceSwatch(Swatch, SwatchFrame, CaptionText);
}

}  // namespace MenuSystem
