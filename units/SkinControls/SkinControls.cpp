/*
 * Dresses the generic controls in the product's bitmaps, fonts and colours: constructors set the
 * art, and the Refresh overrides let the base class lay out its views first and then correct
 * single positions. The scrolling text works as a pair: TextForm keeps its own copy of the text
 * settings, passes changes on to its TextView and turns keys into scrolling. MultilineText then
 * draws the wrapped records from a remembered line near the visible area, and a new wrap clears
 * those memories because they index into the old records.
 */
#include "units/SkinControls/SkinControls.h"

#include <algorithm>
#include <cstdint>

#include "runtime/ewresource.h"
#include "runtime/ewslot.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

// The second argument repeats the base class from the header, so a changed base must be changed in
// both places.
EW_DEFINE_CLASS(SkinBin::Button, ::Button::Button)
EW_DEFINE_CLASS(SkinBin::ColorButton, ::Button::Button)
EW_DEFINE_CLASS(SkinBin::CheckBoxButton, ::Button::CheckBox)
EW_DEFINE_CLASS(SkinBin::CheckBoxWithCaption, SkinBin::CheckBoxButton)
EW_DEFINE_CLASS(SkinBin::FocusFrame, Cursor::FocusFrame)
EW_DEFINE_CLASS(SkinBin::CBFocusFrame, Cursor::FocusFrame)
EW_DEFINE_CLASS(SkinBin::Navigator, Cursor::Navigator)
EW_DEFINE_CLASS(SkinBin::Progress, ::Progress::Progress)
EW_DEFINE_CLASS(SkinBin::ProgressWyr, ::Progress::Progress)
EW_DEFINE_CLASS(SkinBin::ScrollBar, Forms::ScrollBar)
EW_DEFINE_CLASS(SkinBin::MultilineText, Views::MultilineText)
EW_DEFINE_CLASS(SkinBin::TextForm, Forms::ScrollForm)

namespace SkinBin {

using Core::MakeRect;

// Button

Button::Button(XObject* link, XHandle argument) : ::Button::Button(link, argument) {
  HelpString = EwNewStringAnsi("Help");
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  OnSetBounds(MakeRect(0, 0, 110, 27));
  OnSetText(EwNewStringAnsi("Text"));
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetDisabled_TextFont(medium);
  OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus));
  OnSetNonfocused_TextColor(Art::StandardTextColor);
  OnSetNonfocused_TextFont(medium);
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus));
  OnSetFocused_TextColor(XColor{0xF9, 0xBC, 0x28, 0xFF});
  OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
}

// Runs after the base layout and moves only the caption's top edge to 2; its bottom and sides stay
// as the base left them.
void Button::Refresh() {
  ::Button::Button::Refresh();
  XRect caption = CaptionText.Bounds;
  caption.Point1.Y = 2;
  CaptionText.OnSetBounds(caption);
}

// ColorButton

ColorButton::ColorButton(XObject* link, XHandle argument) : ::Button::Button(link, argument) {
  OnSetBounds(MakeRect(0, 0, 32, 32));
  OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::PinButtonNonfocus));
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::PinButtonFocus));
  // Only a starting size: Refresh replaces it with one derived from the button's bounds.
  Swatch.OnSetBounds(MakeRect(0, 0, 80, 30));
  Swatch.OnSetColor(Color);
  Add(&Swatch, 0);
}

void ColorButton::OnSetColor(XColor value) {
  Color = value;
  Swatch.OnSetColor(value);
}

// Insets the swatch equally on all four sides. With the default 32 by 32 button and an inset of 5
// it covers 5 to 27 both ways, 22 pixels square.
void ColorButton::Refresh() {
  ::Button::Button::Refresh();
  int32_t inset = SwatchInset;
  Swatch.OnSetBounds(
      MakeRect(inset, inset, Core::RectWidth(Bounds) - inset, Core::RectHeight(Bounds) - inset));
}

// CheckBoxButton

CheckBoxButton::CheckBoxButton(XObject* link, XHandle argument) : ::Button::CheckBox(link, argument) {
  // Built once: the help stays in the language the box was made in.
  HelpString = EwConcatString(EwConcatStringChar(Strings::Text(Strings::SID_SELECT_DESELECT), ','),
                              Strings::Text(Strings::SID_BACK));
  OnSetBounds(MakeRect(0, 0, 27, 27));
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::CheckBoxButtonFocus));
  OnSetNonfocused_Icon(Art::Bitmap(Bitmaps::CheckBoxCheck));
  OnSetFocused_Icon(Art::Bitmap(Bitmaps::CheckBoxCheck));
  OnSetUnCheck_Bitmap(Art::Bitmap(Bitmaps::CheckBox));
  OnSetChecked_Bitmap(Art::Bitmap(Bitmaps::CheckBoxCheck));
  OnSetIsChecked(false);
  // The plain box has no caption; CheckBoxWithCaption turns the view on again, which works because
  // its constructor body runs after this one.
  CaptionText.OnSetVisible(false);
}

// CheckBoxWithCaption

CheckBoxWithCaption::CheckBoxWithCaption(XObject* link, XHandle argument) : CheckBoxButton(link, argument) {
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  OnSetBounds(MakeRect(0, 0, 170, 27));
  OnSetText(EwNewStringAnsi("Caption"));
  OnSetNonfocused_TextColor(Art::StandardTextColor);
  OnSetFocused_TextColor(Art::HighlightTextColor);
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetDefault_TextColor(Art::DefaultTextColor);
  // One font for all four states, so the caption keeps its size when the state changes.
  for (auto set : {&ButtonClass::OnSetDisabled_TextFont, &ButtonClass::OnSetNonfocused_TextFont,
                   &ButtonClass::OnSetDefault_TextFont, &ButtonClass::OnSetFocused_TextFont})
    (this->*set)(medium);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetEllipsis(true);
  CaptionText.OnSetVisible(true);
}

// Lays the row out from left to right: a 27-pixel box, the icon at x 5 and the caption 6 pixels
// after the icon. An icon 17 pixels wide spans 5 to 22, so the caption starts at 28. The icon must
// be placed before the caption, which reads its right edge.
void CheckBoxWithCaption::Refresh() {
  ::Button::IconButton::Refresh();
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 27, 27));
  XPoint icon = Core::RectSize(IconImage.Bounds);
  IconImage.OnSetBounds(MakeRect(5, IconImage.Bounds.Point1.Y, 5 + icon.X, IconImage.Bounds.Point1.Y + icon.Y));
  XRect caption = CaptionText.Bounds;
  caption.Point1.X = IconImage.Bounds.Point2.X + 6;
  caption.Point1.Y = 2;
  CaptionText.OnSetBounds(caption);
}

// A disabled box can still hold the focus. The grey is set after the base call so that it is the
// last colour applied and the row doesn't look usable.
void CheckBoxWithCaption::RefreshCtrlState(int32_t state) {
  CheckBoxButton::RefreshCtrlState(state);
  if (state == ::Button::Focused && IsDisabled) OnSetTextColor(Art::DisableTextColor);
}

// FocusFrame

FocusFrame::FocusFrame(XObject* link, XHandle argument) : Cursor::FocusFrame(link, argument) {
  OnSetClientBounds(MakeRect(0, 0, 77, 77));
}

// Takes only the size of the frame the base laid out and places it anew: a frame 77 wide then runs
// from -1 to 78, which is 79 pixels. The height is unchanged.
void FocusFrame::Refresh(XObject* sender) {
  Cursor::FocusFrame::Refresh(sender);
  XRect frame = FrameView.Bounds;
  FrameView.OnSetBounds(MakeRect(-1, 0, -1 + Core::RectWidth(frame) + 2, Core::RectHeight(frame)));
}

CBFocusFrame::CBFocusFrame(XObject* link, XHandle argument) : Cursor::FocusFrame(link, argument) {
  OnSetFrameBitmap(Art::Bitmap(Bitmaps::ChBrowserCursor));
  OnSetBorderWidth(4);
  OnSetClientBounds(MakeRect(0, 0, 130, 40));
}

Navigator::Navigator(XObject* link, XHandle argument) : Cursor::Navigator(link, argument) {
  OnSetUpBitmap(Art::Bitmap(Bitmaps::BaseColorAdjustUpArrow));
  OnSetDownBitmap(Art::Bitmap(Bitmaps::BaseColorAdjustDownArrow));
  OnSetClientBounds(MakeRect(0, 0, 50, 25));
  OnSetUp(true);
  OnSetDown(true);
  OnSetLeft(false);
  OnSetRight(false);
}

// Progress

Progress::Progress(XObject* link, XHandle argument) : ::Progress::Progress(link, argument) {
  OnSetBounds(MakeRect(0, 0, 186, 20));
  OnSetValue(50);
  OnSetStretchIndicator(::Progress::Knob);
  OnSetBgImageBitmap(Art::Bitmap(Bitmaps::SliderBgFrame));
  BgImageView.OnSetAlignH(1);
  BgImageView.OnSetAlignV(1);
  OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::SliderIndicator));
  IndicatorImageView.OnSetAlignH(1);
  IndicatorImageView.OnSetAlignV(1);
  IndicatorImageView.OnSetAutoSize(true);
  OnSetIndicatorTopLeft(XPoint{4, 1});
  OnSetIndicatorBottomRight(XPoint{4, 0});
  Rectangle1.OnSetBounds(MakeRect(0, 0, 200, 15));
  Rectangle2.OnSetBounds(MakeRect(0, 0, 110, 20));
  // Both rectangles are fully transparent and hidden, so they add nothing to the picture.
  for (Views::Rectangle* rectangle : {&Rectangle1, &Rectangle2}) {
    rectangle->OnSetColor(XColor{0, 0, 0, 0});
    rectangle->OnSetVisible(false);
    Add(rectangle, 0);
  }
}

// ProgressWyr

ProgressWyr::ProgressWyr(XObject* link, XHandle argument) : ::Progress::Progress(link, argument) {
  OnSetBounds(MakeRect(0, 0, 200, 12));
  OnSetValue(50);
  OnSetStretchIndicator(::Progress::Bar);
  OnSetBgFrameBitmap(Art::Bitmap(Bitmaps::SliderGroove));
  OnSetIndicatorFrameBitmap(Art::Bitmap(Bitmaps::SliderIndicatorRed));
  for (Views::Frame* frame : {&BgFrameView, &IndicatorFrameView}) {
    frame->OnSetDrawUpperEdge(true);
    frame->OnSetDrawRightEdge(true);
    frame->OnSetDrawBottomEdge(true);
    frame->OnSetDrawLeftEdge(true);
  }
  BgFrameView.OnSetBounds(MakeRect(0, 0, 186, 20));
  // Both image views are hidden, which leaves the groove and the red indicator to the two frames.
  BgImageView.OnSetVisible(false);
  BgImageView.OnSetAlignH(1);
  BgImageView.OnSetAlignV(1);
  BgImageView.OnSetBounds(MakeRect(70, 50, 256, 70));
  IndicatorFrameView.OnSetBounds(MakeRect(83, 3, 98, 15));
  IndicatorImageView.OnSetVisible(false);
  IndicatorImageView.OnSetAlignH(1);
  IndicatorImageView.OnSetAlignV(1);
  IndicatorImageView.OnSetAutoSize(true);
  Rectangle1.OnSetBounds(MakeRect(50, 50, 250, 65));
  Rectangle2.OnSetBounds(MakeRect(110, 60, 220, 80));
  for (Views::Rectangle* rectangle : {&Rectangle1, &Rectangle2}) {
    rectangle->OnSetColor(XColor{0, 0, 0, 0});
    rectangle->OnSetVisible(false);
    Add(rectangle, 0);
  }
}

// Gives the indicator the control's full height, measured from its own top; its left and right
// edges, which show the value, stay as the base set them.
void ProgressWyr::Refresh() {
  ::Progress::Progress::Refresh();
  XRect indicator = IndicatorFrameView.Bounds;
  indicator.Point2.Y = indicator.Point1.Y + Core::RectHeight(Bounds);
  IndicatorFrameView.OnSetBounds(indicator);
}

// ScrollBar

ScrollBar::ScrollBar(XObject* link, XHandle argument) : Forms::ScrollBar(link, argument) {
  // The parts are added in table order, the background first because the other three lie within
  // its area. The down arrow's 315 to 331 ends at the bar's initial height.
  struct Part {
    Views::Image* image;
    const XVariant<XResourceData>* bitmap;
    XRect bounds;
  } parts[] = {
      {&Background, &Bitmaps::ScrollBackground, MakeRect(0, 0, 16, 331)},
      {&UpArrow, &Bitmaps::ScrollUp, MakeRect(0, 0, 16, 16)},
      {&DownArrow, &Bitmaps::ScrollDown, MakeRect(0, 315, 16, 331)},
      {&Thumb, &Bitmaps::ScrollBar, MakeRect(0, 100, 16, 180)},
  };
  for (const Part& part : parts) {
    part.image->OnSetBounds(part.bounds);
    part.image->OnSetBitmap(Art::Bitmap(*part.bitmap));
    part.image->OnSetAutoSize(true);
    Add(part.image, 0);
  }
  Bounds = MakeRect(0, 0, 16, 331);
}

// Keeps the down arrow on the bottom edge: at a new height of 400, a 16-pixel arrow moves to 384
// to 400. A pure move returns before that, since the parts are placed relative to the bar. The
// thumb isn't touched here; ArrangeTracker places it from the new height.
void ScrollBar::OnSetBounds(XRect value) {
  if (Core::SameRect(value, Bounds)) return;
  XRect old = Bounds;
  Bounds = value;
  InvalidateRect(Core::Union(old, value), true);
  if (Core::RectWidth(old) == Core::RectWidth(value) && Core::RectHeight(old) == Core::RectHeight(value)) return;
  XRect arrow = DownArrow.Bounds;
  int32_t h = Core::RectHeight(arrow);
  int32_t bottom = Core::RectHeight(value);
  DownArrow.OnSetBounds(MakeRect(arrow.Point1.X, bottom - h, arrow.Point2.X, bottom));
}

// Maps the scroll position onto the track between the arrows. In a bar 331 high with 16-pixel
// arrows and an 80-pixel thumb the travel is 219; for content 1000 and page 200 the scale is 273,
// so position 800 gives 16 + 218 = 234 and the thumb ends at 314, just above the down arrow.
void ScrollBar::ArrangeTracker(int32_t pos, int32_t page, int32_t content) {
  int32_t arrow = Core::RectHeight(UpArrow.Bounds);
  int32_t top = arrow;
  // Guards both divisions; with nothing to scroll the thumb rests below the up arrow.
  if (content != 0 && page != 0 && content != page) {
    int64_t travel = Core::RectHeight(Bounds) - 2 * arrow - Core::RectHeight(Thumb.Bounds);
    int64_t scale = travel * content / (content - page);
    top = arrow + static_cast<int32_t>(static_cast<double>(pos) * static_cast<double>(scale) / content);
  }
  XRect thumb = Thumb.Bounds;
  Thumb.OnSetBounds(MakeRect(thumb.Point1.X, top, thumb.Point2.X, top + Core::RectHeight(thumb)));
}

// MultilineText

MultilineText::MultilineText(XObject* link, XHandle argument) : Views::MultilineText(link, argument) {
  // The cache arrays have no initialisers in the header, so they must be cleared before the first
  // Draw reads them.
  ClearStartCache();
}

// Position 0 means empty: records start at index 1, because index 0 holds the line count.
void MultilineText::ClearStartCache() {
  LastTop = LastLineY = LastPos = 0;
  std::fill(std::begin(CacheTop), std::end(CacheTop), 0);
  std::fill(std::begin(CacheLineY), std::end(CacheLineY), 0);
  std::fill(std::begin(CachePos), std::end(CachePos), 0);
}

void MultilineText::WrapString() {
  Views::MultilineText::WrapString();
  ClearStartCache();
}

// Finds the first line that reaches the visible area, starting from a remembered line where one
// fits, then remembers it and leaves the drawing to DrawLines. Each record begins with its own
// length, so lines can only be walked forwards; that is why a start may be too early but never too
// late.
void MultilineText::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Font* font = Font;
  XString text = DisplayedString;
  int32_t length = text ? EwGetStringLength(text) : 0;
  int32_t height = Core::RectHeight(Bounds);
  if (!font || length < 2 || height == 0) return;
  if (!UseStartCache) {
    Views::MultilineText::Draw(canvas, clip, offset);
    return;
  }
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  XRect r = Core::RectMove(Bounds, offset);
  // The last line needs no extra leading below it. Four lines of 28 with a leading of 3 and a
  // shadow of 1 make 112 + 1 - 3 = 110; centred in 200 pixels they start 45 down.
  int32_t textHeight = lineHeight * text[0] + Shadow - font->ExtLeading;
  int32_t top = r.Point1.Y;
  if (AlignV == 1) top += (Core::RectHeight(r) - textHeight) / 2;
  else if (AlignV == 2) top += Core::RectHeight(r) - textHeight;
  XRect area = Core::Intersect(clip, r);

  // The bucket is the scroll position in percent of the text's height; a
  // text lying below its owner's origin has not scrolled and takes bucket 0.
  int64_t scrolled = static_cast<int64_t>(offset.Y) - top;
  // The remainder keeps the index within 0 to 99 even when the scroll exceeds the height: 1200 of
  // 1000 is 120 percent and lands in bucket 20. Sharing a bucket is harmless, as a start that is
  // too low is rejected below and one that is too high only costs a longer walk.
  int32_t bucket = scrolled > 0 ? static_cast<int32_t>((scrolled * 100 / height) % CacheSize) : 0;

  int32_t at = 1, lineTop = top;
  // Covers the text standing still or moving up by less than 30 pixels, where the last line is
  // still at or near the start. If the top goes from -100 to -120, a line remembered at -10 is now
  // at -30.
  if (LastPos >= 2 && LastTop - 30 < top && top <= LastTop) {
    at = LastPos;
    lineTop = LastLineY - (LastTop - top);
  } else if (CachePos[bucket] >= 1) {
    at = CachePos[bucket];
    lineTop = top + CacheLineY[bucket] - CacheTop[bucket];
  }
  // A remembered line that starts below the area (a redraw further up than
  // the last one) would leave the lines above it blank.
  if (at >= length || text[at] < 2 || lineTop > area.Point1.Y) {
    at = 1;
    lineTop = top;
  }
  // Skips lines wholly above the area, counting the shadow as part of the line. The test against
  // length stops the walk on the last record, so the position always names a real one.
  while (at < length && text[at] >= 2 && at + text[at] < length && lineTop + lineHeight + Shadow <= area.Point1.Y) {
    at += text[at];
    lineTop += lineHeight;
  }
  LastPos = at;
  LastTop = top;
  LastLineY = lineTop;
  // The first start found for a bucket is kept until the next wrap.
  if (CachePos[bucket] < 1) {
    CachePos[bucket] = at;
    CacheTop[bucket] = top;
    CacheLineY[bucket] = lineTop;
  }
  DrawLines(canvas, area, r, at, lineTop);
}

void MultilineText::DrawLines(Graphics::Canvas* canvas, XRect area, XRect r, int32_t at, int32_t top) {
  constexpr XChar kLineFeed = 10;
  Resources::Font* font = Font;
  XString text = DisplayedString;
  int32_t length = EwGetStringLength(text);
  int32_t w = Core::RectWidth(r);
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  XBool blend = Mode == 1;
  // A record's length counts its two leading units, so length 7 holds 5 characters from the third
  // unit on. A length below 2 ends the list; a zero would otherwise never advance.
  for (; at < length && text[at] >= 2; top += lineHeight) {
    int32_t recordLength = text[at];
    int32_t next = at + recordLength;
    if (next > length) break;
    int32_t start = at + 2;
    int32_t count = recordLength - 2;
    bool lineFeed = count > 0 && text[next - 1] == kLineFeed;
    // The line feed is left out of both the measured width and the drawn text.
    if (lineFeed) --count;
    bool last = next >= length || text[next] == 0;
    at = next;
    int32_t bottom = top + lineHeight;
    if (bottom + Shadow <= area.Point1.Y) continue;
    if (count > 0) {
      int32_t lineWidth = font->GetTextWidth(text, start, count);
      int32_t x = r.Point1.X;
      int32_t width = 0;
      // The shadow counts towards the width: a line of 101 with a shadow of 1 in 200 pixels starts
      // 49 in.
      if (AlignH == 1) x += (w - lineWidth - Shadow) / 2;
      else if (AlignH == 2) x += w - lineWidth - Shadow;
      // The last line of a paragraph stays left-aligned in justified text.
      else if (AlignH == 3 && !last && !lineFeed) width = w - Shadow;
      canvas->DrawTextEx(area, XPoint{x, top + font->Ascent}, width, Color, ShadowColor, Shadow, font, text, start,
                         count, blend);
    }
    // The next line would start at or below the area's lower edge.
    if (bottom >= area.Point2.Y) break;
  }
}

// TextForm

TextForm::TextForm(XObject* link, XHandle argument) : Forms::ScrollForm(link, argument) {
  TextView.OnSetBounds(MakeRect(0, 0, 200, 100));
  TextView.OnSetAutoSize(true);
  Add(&TextView, 0);
}

XRect TextForm::GetTextViewArea() { return MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)); }

void TextForm::OnSetString(XString value) {
  if (EwCompString(value, String) == 0) return;
  String = value;
  TextView.OnSetString(value);
}

void TextForm::OnSetFont(Resources::Font* value) {
  if (value == Font.get()) return;
  Font = value;
  TextView.OnSetFont(value);
}

void TextForm::OnSetColor(XColor value) {
  if (value == Color) return;
  Color = value;
  TextView.OnSetColor(value);
}

void TextForm::OnSetAlignH(uint16_t value) {
  if (value == AlignH) return;
  AlignH = value;
  TextView.OnSetAlignH(value);
}

void TextForm::OnSetShadow(int32_t value) {
  // Clamped before the comparison, so setting 7 twice stores 3 once and the second call changes
  // nothing.
  value = std::clamp(value, 0, 3);
  if (value == Shadow) return;
  Shadow = value;
  TextView.OnSetShadow(value);
}

void TextForm::OnSetShadowColor(XColor value) {
  if (value == ShadowColor) return;
  ShadowColor = value;
  TextView.OnSetShadowColor(value);
}

// Only a new width affects the wrapping, so a change of height or position leaves the text view
// alone.
void TextForm::OnSetBounds(XRect value) {
  int32_t oldWidth = Core::RectWidth(Bounds);
  Forms::ScrollForm::OnSetBounds(value);
  if (Core::RectWidth(Bounds) == oldWidth) return;
  TextView.OnSetBounds(GetTextViewArea());
  TextView.AdjustBounds();
}

// Scrolls on key presses and passes everything else to the base class. Up, Down and the page keys
// count as handled only when the position really changed, so the position is saved first. Left and
// Right are consumed and signal OnResetTimeout even when nothing moved.
XObject* TextForm::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return Forms::ScrollForm::HandleEvent(event);
  uint16_t code = key->KeyCode;
  XPoint before = ScrollPos;
  if (code == PageUpKey)
    ScrollPages(0, -1);
  else if (code == PageDownKey)
    ScrollPages(0, 1);
  else if (code == Core::Up)
    ScrollLines(0, -1);
  else if (code == Core::Down)
    ScrollLines(0, 1);
  else if (code == Core::Left || code == Core::Right) {
    ScrollLines(code == Core::Left ? -1 : 1, 0);
    EwSignal(OnResetTimeout, this);
    return this;
  } else {
    return Forms::ScrollForm::HandleEvent(event);
  }
  // At an end the key is left to the owner, which may move its focus on.
  if (ScrollPos == before) return nullptr;
  EwSignal(OnResetTimeout, this);
  return this;
}

}  // namespace SkinBin
