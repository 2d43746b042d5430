/*
 * Lays out and draws text in one line or in wrapped lines. String keeps the caller's text, and
 * WrapString derives DisplayedString from it; measuring and drawing use only the derived text.
 * Changes to text, font, shadow or size therefore wrap first, then fit Bounds if AutoSize is on,
 * then redraw. The multi-line view packs its lines into DisplayedString as records, which the
 * parser, the serializer and Draw must all read the same way.
 */
#include "units/Views/Text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "units/Core/Geometry.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Font.h"

EW_DEFINE_CLASS(Views::Text, Core::View)
EW_DEFINE_CLASS(Views::MultilineText, Views::Text)

namespace Views {

namespace {

const XChar kDots[] = u"...";
constexpr XChar kLineFeed = 10;

int32_t Length(XString s) { return s ? EwGetStringLength(s) : 0; }

// A count of 0 or less is answered here without asking the font. The cast only serves the font's
// parameter type.
int32_t TextWidth(Resources::Font* font, const XChar* text, int32_t start, int32_t count) {
  if (count <= 0) return 0;
  return font->GetTextWidth(const_cast<XString>(text), start, count);
}

// The 3 is the length of kDots and must change with it.
int32_t DotsWidth(Resources::Font* font) { return TextWidth(font, kDots, 0, 3); }

int32_t Advance(Resources::Font* font, XChar c) { return font->GetGlyphAdvance(c).X; }

// Empty text becomes null, which the drawing and sizing code treats as nothing to show.
XString NewString(const std::u16string& s) { return s.empty() ? nullptr : EwNewString(s.c_str()); }

int32_t TextAlignOffset(uint16_t align, int32_t total, int32_t size) {
  if (align == 1) return (total - size) / 2;
  if (align == 2) return total - size;
  return 0;
}

// One line of wrapped text.
struct WrappedLine {
  std::u16string chars;  // without the line feed
  XChar consumed = 0;
  bool lineFeed = false;
};

// Unpacks the records that follow the line count in text[0]. A record 5, 3, a, b, line feed at
// index 1 gives the characters "ab" with lineFeed set, and the next record starts at index 6.
std::vector<WrappedLine> ParseWrapped(XString text) {
  std::vector<WrappedLine> lines;
  int32_t length = Length(text);
  int32_t at = 1;
  while (at < length) {
    int32_t recordLength = text[at];
    // A record is at least its two header units long and must end within the text; otherwise
    // parsing stops and keeps the lines read so far.
    if (recordLength < 2 || at + recordLength > length) break;
    WrappedLine line;
    line.consumed = text[at + 1];
    int32_t charsEnd = at + recordLength;
    // In a record of length 2 the last unit is the consumed count, which could itself be 10, so
    // only longer records can end in a line feed.
    if (text[charsEnd - 1] == kLineFeed && recordLength > 2) {
      line.lineFeed = true;
      --charsEnd;
    }
    line.chars.assign(text + at + 2, text + charsEnd);
    lines.push_back(std::move(line));
    at += recordLength;
  }
  return lines;
}

// The reverse of ParseWrapped. The count is passed in because the list may hold an extra empty
// record that is not a visible line.
std::u16string Serialize(XChar count, const std::vector<WrappedLine>& lines) {
  std::u16string out(1, count);
  for (const WrappedLine& line : lines) {
    out.push_back(static_cast<XChar>(2 + line.chars.size() + (line.lineFeed ? 1 : 0)));
    out.push_back(line.consumed);
    out += line.chars;
    if (line.lineFeed) out.push_back(kLineFeed);
  }
  return out;
}

}  // namespace

// Text

void Text::Relayout() {
  // Wrapping comes first because AdjustBounds measures DisplayedString. Both calls are virtual, so
  // the multi-line view uses its own versions.
  WrapString();
  if (AutoSize && Font && String) AdjustBounds();
  InvalidateView();
}

void Text::OnSetString(XString value) {
  if (EwCompString(value, String) == 0) return;
  String = value;
  Relayout();
}

void Text::OnSetFont(Resources::Font* value) {
  if (value == Font.get()) return;
  Font = value;
  Relayout();
}

void Text::OnSetShadow(int32_t value) {
  value = std::clamp(value, 0, 3);
  if (value == Shadow) return;
  Shadow = value;
  Relayout();
}

void Text::OnSetAutoSize(bool value) {
  if (value == AutoSize) return;
  AutoSize = value;
  Relayout();
}

void Text::OnSetEllipsis(bool value) {
  if (value == Ellipsis) return;
  Ellipsis = value;
  // Bounds need no fitting here, since WrapString ignores Ellipsis while AutoSize is on.
  WrapString();
  InvalidateView();
}

void Text::OnSetAlignH(uint16_t value) {
  if (value == AlignH) return;
  AlignH = value;
  // The alignment decides which end of the text is cut, so a shortened text has to be built again.
  if (Ellipsis && !AutoSize) WrapString();
  InvalidateView();
}

void Text::OnSetAlignV(uint16_t value) {
  if (value == AlignV) return;
  AlignV = value;
  if (Ellipsis && !AutoSize) WrapString();
  InvalidateView();
}

void Text::OnSetColor(XColor value) {
  if (value == Color) return;
  Color = value;
  InvalidateView();
}

void Text::OnSetShadowColor(XColor value) {
  if (value == ShadowColor) return;
  ShadowColor = value;
  if (Shadow > 0) InvalidateView();
}

void Text::OnSetBounds(XRect value) {
  if (Core::SameRect(value, Bounds)) return;
  XRect before = Bounds;
  Bounds = value;
  // Wrapping depends on the size only, so a pure move skips it. Bounds are already updated because
  // WrapString reads them. It does not call AdjustBounds, so fitting the size cannot loop.
  if (Core::RectWidth(before) != Core::RectWidth(value) || Core::RectHeight(before) != Core::RectHeight(value)) WrapString();
  InvalidateRect(Core::Union(before, value), true);
}

void Text::MoveView(XPoint delta) { OnSetBounds(Core::RectMove(Bounds, delta)); }

void Text::WrapString() {
  // The full text is the default and stays when no shortening applies.
  DisplayedString = String;
  XString text = String;
  Resources::Font* font = Font;
  if (!text || !font || !Ellipsis || AutoSize) return;
  int32_t length = Length(text);
  int32_t available = Core::RectWidth(Bounds);
  int32_t textWidth = TextWidth(font, text, 0, length) + Shadow;
  if (textWidth <= available) return;
  int32_t dots = DotsWidth(font);
  // Centred text can lose characters at both ends, so room for two sets of dots is reserved.
  int32_t needed = textWidth + (AlignH == 1 ? 2 * dots : dots);
  int32_t start = 0;
  int32_t end = length;
  // For left-aligned text of 10 characters, 8 wide each, with dots of 12 and 50 available, needed
  // starts at 92. Six characters go from the end, leaving 44: four characters and the dots.
  while (needed > available && start < end) {
    if (AlignH == 1) {
      needed -= Advance(font, text[start++]);
      if (start < end) needed -= Advance(font, text[--end]);
    } else if (AlignH == 2) {
      needed -= Advance(font, text[start++]);
    } else {
      needed -= Advance(font, text[--end]);
    }
  }
  std::u16string shown;
  // Dots appear only at an end that lost characters.
  if (start > 0) shown += kDots;
  shown.append(text + start, text + end);
  if (end < length) shown += kDots;
  DisplayedString = NewString(shown);
}

void Text::AdjustBounds() {
  Resources::Font* font = Font;
  XString text = DisplayedString;
  if (!font || !text) return;
  int32_t w0 = Core::RectWidth(Bounds);
  int32_t h0 = Core::RectHeight(Bounds);
  int32_t h = font->Ascent + font->Descent + Shadow;
  // Justified text fills the width it is given, so its width is kept and only the height is
  // fitted.
  int32_t w = AlignH == 3 ? w0 : TextWidth(font, text, 0, Length(text)) + Shadow;
  int32_t x = Bounds.Point1.X + TextAlignOffset(AlignH, w0, w);
  int32_t y = Bounds.Point1.Y + TextAlignOffset(AlignV, h0, h);
  OnSetBounds(Core::MakeRect(x, y, x + w, y + h));
}

void Text::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Font* font = Font;
  XString text = DisplayedString;
  if (!font || !text) return;
  int32_t length = Length(text);
  XRect r = Core::RectMove(Bounds, offset);
  int32_t w = Core::RectWidth(r);
  int32_t h = Core::RectHeight(r);
  int32_t textWidth = TextWidth(font, text, 0, length);
  int32_t x = r.Point1.X;
  // The y passed to the canvas is the baseline, so it starts one Ascent below the top. With a
  // height of 40, Ascent 15 and Descent 5, centring adds 10 and gives 25.
  int32_t y = r.Point1.Y + font->Ascent;
  if (AlignV == 1) y += (h - font->Ascent - font->Descent - Shadow) / 2;
  else if (AlignV == 2) y += h - font->Ascent - font->Descent - Shadow;
  if (AlignH == 1) x += (w - textWidth - Shadow) / 2;
  else if (AlignH == 2) x += w - textWidth - Shadow;
  int32_t width = AlignH == 3 ? w - Shadow : 0;
  canvas->DrawTextEx(Core::Intersect(clip, r), XPoint{x, y}, width, Color, ShadowColor, Shadow, font, text, 0, length,
                     Mode == 1);
}

// MultilineText

void MultilineText::WrapString() {
  // Cleared first, so a missing text or font leaves nothing on display.
  DisplayedString = nullptr;
  XString text = String;
  Resources::Font* font = Font;
  if (!text || !font) return;
  int32_t w = Core::RectWidth(Bounds);
  int32_t h = Core::RectHeight(Bounds);
  DisplayedString = font->WrapMultilineText(text, 0, w, 65535);
  XString wrapped = DisplayedString;
  if (!Ellipsis || AutoSize || !wrapped) return;

  std::vector<WrappedLine> lines = ParseWrapped(wrapped);
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  int32_t n = static_cast<int32_t>(lines.size());
  // The last line needs no leading below it, so one ExtLeading is given back. A negative value
  // means the lines do not all fit.
  int32_t spare = h + font->ExtLeading - lineHeight * n - Shadow;

  // Lines above the top edge when the text is centred or bottom-aligned.
  int32_t hidden = AlignV == 1 ? spare / 2 : AlignV == 2 ? spare : 0;
  int32_t dropped = 0;
  // Whole lines are dropped at the top until the first remaining one starts inside. With 4 lines
  // of 20 in a height of 50, spare is -30: bottom alignment drops 2 lines, and centring starts at
  // -15 and drops 1.
  while (hidden < 0 && dropped < n) {
    ++dropped;
    hidden += lineHeight;
  }
  if (h < lineHeight + Shadow || dropped >= n) {
    DisplayedString = nullptr;
    return;
  }
  int32_t shown = 0;
  while (dropped + shown < n && (shown + 1) * lineHeight + Shadow <= h) ++shown;
  if (shown == 0) {
    DisplayedString = nullptr;
    return;
  }

  int32_t dots = DotsWidth(font);
  std::vector<WrappedLine> kept(lines.begin() + dropped, lines.begin() + dropped + shown);
  if (dropped + shown < n) {
    WrappedLine& last = kept.back();
    std::u16string& chars = last.chars;
    // Shortens the last visible line until the dots fit beside it; it may end up as dots alone.
    while (!chars.empty() &&
           TextWidth(font, chars.c_str(), 0, static_cast<int32_t>(chars.size())) + dots + Shadow > w)
      chars.pop_back();
    chars += kDots;
    // A cut line without its own line feed is followed by an empty record that carries one.
    if (!last.lineFeed) kept.push_back(WrappedLine{u"", 1, true});
  }
  if (dropped > 0) {
    std::u16string& chars = kept.front().chars;
    size_t from = 0;
    // The first visible line loses characters from its start instead. If it is also the last one,
    // its trailing dots are already part of the width measured here.
    while (from < chars.size() &&
           TextWidth(font, chars.c_str(), static_cast<int32_t>(from), static_cast<int32_t>(chars.size() - from)) +
                   dots + Shadow >
               w)
      ++from;
    chars = kDots + chars.substr(from);
  }
  // Only visible lines are counted, not the extra empty record, because the count in text[0] sets
  // the text height.
  DisplayedString = NewString(Serialize(static_cast<XChar>(shown), kept));
}

void MultilineText::AdjustBounds() {
  Resources::Font* font = Font;
  XString text = DisplayedString;
  if (!font || Length(text) < 2) return;
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  // Three lines of 20 with a leading of 2 and a shadow of 1 give 60 + 1 - 2 = 59.
  int32_t h = lineHeight * text[0] + Shadow - font->ExtLeading;
  int32_t top = Bounds.Point1.Y + TextAlignOffset(AlignV, Core::RectHeight(Bounds), h);
  // The width stays as set, because it determines where the lines break.
  OnSetBounds(Core::MakeRect(Bounds.Point1.X, top, Bounds.Point2.X, top + h));
}

void MultilineText::Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  Resources::Font* font = Font;
  XString text = DisplayedString;
  int32_t length = Length(text);
  if (!font || length < 2) return;
  XRect r = Core::RectMove(Bounds, offset);
  int32_t w = Core::RectWidth(r);
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  int32_t h = lineHeight * text[0] + Shadow - font->ExtLeading;
  int32_t top = r.Point1.Y + TextAlignOffset(AlignV, Core::RectHeight(r), h);
  XRect area = Core::Intersect(clip, r);
  XBool blend = Mode == 1;
  // Walks the records in place. The loop header moves top down by one line, so skipped and empty
  // lines still take up their height.
  for (int32_t at = 1; at < length && text[at] >= 2; top += lineHeight) {
    int32_t recordLength = text[at];
    int32_t next = at + recordLength;
    if (next > length) break;
    int32_t start = at + 2;
    int32_t count = recordLength - 2;
    bool lineFeed = count > 0 && text[next - 1] == kLineFeed;
    if (lineFeed) --count;
    // Must be worked out before at moves on; it marks a line with no further record after it.
    bool last = next >= length || text[next] == 0;
    at = next;
    int32_t bottom = top + lineHeight;
    // A line wholly above the visible area is skipped; its shadow counts as part of it.
    if (bottom + Shadow <= area.Point1.Y) continue;
    if (count > 0) {
      int32_t lineWidth = TextWidth(font, text, start, count);
      int32_t x = r.Point1.X;
      int32_t width = 0;
      if (AlignH == 1) x += (w - lineWidth - Shadow) / 2;
      else if (AlignH == 2) x += w - lineWidth - Shadow;
      // The last line of a paragraph stays left-aligned in justified text.
      else if (AlignH == 3 && !last && !lineFeed) width = w - Shadow;
      canvas->DrawTextEx(area, XPoint{x, top + font->Ascent}, width, Color, ShadowColor, Shadow, font, text, start,
                         count, blend);
    }
    // Lines below the visible area need no drawing, so the walk ends here.
    if (bottom >= area.Point2.Y) break;
  }
}

}  // namespace Views
