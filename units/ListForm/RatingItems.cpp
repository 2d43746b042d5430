#include "units/ListForm/RatingItems.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"

EW_DEFINE_CLASS(ParentalLocks::RatingItem, Button::CheckBox)
EW_DEFINE_CLASS(ParentalLocks::TVRatingItem, ParentalLocks::RatingItem)
EW_DEFINE_CLASS(ParentalLocks::MPAARatingItem, ParentalLocks::RatingItem)
EW_DEFINE_CLASS(ParentalLocks::WyrRatingItem, Button::CheckBox)
EW_DEFINE_CLASS(ParentalLocks::WyrTVRatingItem, ParentalLocks::WyrRatingItem)
EW_DEFINE_CLASS(ParentalLocks::WyrMPAARatingItem, ParentalLocks::WyrRatingItem)

namespace ParentalLocks {

using Core::MakeRect;

namespace {

constexpr XColor kRatingBackground{0x2A, 0x29, 0x28, 0xFF};
constexpr XColor kRatingText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kRatingFocusBackground{0x8C, 0x56, 0x17, 0xFF};
constexpr XColor kRatingFocusText{0x00, 0x00, 0x00, 0xFF};

Resources::Bitmap* RatingBitmap(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

Resources::Font* RatingFont(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Font*>(EwLoadResource(&record, &Resources::Font::EwClass));
}

// The caption settings both looks share: one font in every state,
// left-aligned, cut with an ellipsis rather than run over the box.
void SetUpCaption(::Button::CheckBox& item, Resources::Font* font) {
  item.OnSetDisabled_TextFont(font);
  item.OnSetNonfocused_TextFont(font);
  item.OnSetDefault_TextFont(font);
  item.OnSetFocused_TextFont(font);
  item.OnSetTextFont(font);
  item.OnSetText(EwNewStringAnsi("TV-Y"));
  item.OnSetTextAlignH(0);
  item.CaptionText.OnSetAutoSize(false);
  item.CaptionText.OnSetEllipsis(true);
  item.CaptionText.OnSetBounds(MakeRect(4, 0, 96, 32));
  item.IconImage.OnSetAutoSize(false);
  item.IconImage.OnSetBounds(MakeRect(3, 3, 31, 27));
}

// The caption from `left` to the item's right edge, keeping clear of it.
void PlaceCaption(::Button::CheckBox& item, int32_t left, int32_t top) {
  int32_t w = Core::RectWidth(item.Bounds), h = Core::RectHeight(item.Bounds);
  item.CaptionText.OnSetBounds(MakeRect(left, top, w > left + 2 ? w - 2 : left, h));
}

}  // namespace

// RatingItem

RatingItem::RatingItem(XObject* link, XHandle argument) : ::Button::CheckBox(link, argument) {
  HelpString = EwNewStringAnsi("Help");
  // The boxed rows are 86 pixels wide beside their check box: the rating
  // names fit in the small font.
  SetUpCaption(*this, RatingFont(Fonts::SmallFont));
  OnSetNonfocused_BackgroundColor(kRatingBackground);
  OnSetNonfocused_TextColor(kRatingText);
  OnSetDefault_BackgroundColor(kRatingBackground);
  OnSetDefault_TextColor(kRatingText);
  OnSetFocused_BackgroundColor(kRatingFocusBackground);
  OnSetFocused_TextColor(kRatingFocusText);
  OnSetDisabled_BackgroundColor(kRatingBackground);
  OnSetDisabled_TextColor(kRatingText);
  OnSetUnCheck_Bitmap(RatingBitmap(Bitmaps::CheckBox_s));
  OnSetChecked_Bitmap(RatingBitmap(Bitmaps::CheckBox_x));
  OnSetIsChecked(false);
  OnSetBounds(MakeRect(0, 0, 86, 28));
}

void RatingItem::Refresh() {
  ::Button::IconButton::Refresh();
  // The image box takes the check image's own size, centred in the row.
  Resources::Bitmap* check = IconImage.Bitmap;
  XPoint size = check ? check->FrameSize : Core::RectSize(IconImage.Bounds);
  int32_t top = (Core::RectHeight(Bounds) - size.Y) / 2;
  IconImage.OnSetBounds(MakeRect(5, top, 5 + size.X, top + size.Y));
  PlaceCaption(*this, 5 + size.X + 5, 0);
}

// WyrRatingItem

WyrRatingItem::WyrRatingItem(XObject* link, XHandle argument) : ::Button::CheckBox(link, argument) {
  SetUpCaption(*this, RatingFont(Fonts::MediumFont));
  OnSetNonfocused_Bitmap(RatingBitmap(Bitmaps::PinButtonNonfocus));
  OnSetDefault_Bitmap(RatingBitmap(Bitmaps::PinButtonNonfocus));
  OnSetDisabled_Bitmap(RatingBitmap(Bitmaps::PinButtonNonfocus));
  OnSetFocused_Bitmap(RatingBitmap(Bitmaps::PinButtonFocus));
  OnSetNonfocused_TextColor(kRatingText);
  OnSetDefault_TextColor(kRatingText);
  OnSetFocused_TextColor(kRatingText);
  OnSetDisabled_TextColor(kRatingText);
  // An open rating shows no symbol.
  OnSetUnCheck_Bitmap(nullptr);
  OnSetChecked_Bitmap(RatingBitmap(Bitmaps::LockImage));
  OnSetIsChecked(false);
  OnSetBounds(MakeRect(0, 0, 86, 32));
}

void WyrRatingItem::Refresh() {
  ::Button::IconButton::Refresh();
  // The framed background is the 32-pixel box the lock sits in; the rest
  // of the row is the caption's.
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 32, 32));
  BackgroundImage.OnSetBounds(MakeRect(0, 0, 32, 32));
  BackgroundRect.OnSetBounds(MakeRect(0, 0, 32, 32));
  IconImage.OnSetBounds(MakeRect(1, 1, 31, 31));
  PlaceCaption(*this, 32 + 10, 2);
}

WyrTVRatingItem::WyrTVRatingItem(XObject* link, XHandle argument) : WyrRatingItem(link, argument) {
  OnSetText(nullptr);
  CaptionText.OnSetVisible(false);
  OnSetBounds(MakeRect(0, 0, 32, 32));
}

}  // namespace ParentalLocks
