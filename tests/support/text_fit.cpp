#include "tests/support/text_fit.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>

#include "ge/GenBitmap.h"
#include "ge/GenScreenshot.h"
#include "tests/support/xstring.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace TestSupport {
namespace {

std::string Utf8(const XChar* text, int32_t start, int32_t count) {
  std::string out;
  for (int32_t i = start; i < start + count; ++i) AppendUtf8(out, text[i]);
  return out;
}

int32_t Width(Resources::Font* font, XString text, int32_t start, int32_t count) {
  return count > 0 ? font->GetTextWidth(text, start, count) : 0;
}

// Horizontal place of a line of `width` in a view, as the text draws it.
std::pair<int32_t, int32_t> Place(const Views::Text& text, int32_t width) {
  int32_t left = text.Bounds.Point1.X;
  int32_t room = Core::RectWidth(text.Bounds);
  if (text.AlignH == 1) left += (room - width) / 2;
  else if (text.AlignH == 2) left += room - width;
  return {left, left + width};
}

// A row of a list: its class or one it derives from is the lists' row
// class. Found by name, so that the check needs none of the list classes.
bool IsListRow(Core::View* view) {
  for (XClass type = EwClassOf(view); type != nullptr; type = type->Base)
    if (std::string_view(type->Name) == "ListForm::ListItem") return true;
  return false;
}

// Offset of a span of `size` in `total`, as texts and images align.
int32_t AlignOffset(uint16_t align, int32_t total, int32_t size) {
  if (align == 1) return (total - size) / 2;
  if (align == 2) return total - size;
  return 0;
}

// What a screen draws where, in screen coordinates and cut to what its
// groups let show: the ink of a line of text, or the frame of an icon.
struct Mark {
  std::string where;
  std::string shown;  // the line; empty for an icon
  XRect box;
  bool IsText() const { return !shown.empty(); }
};

std::string Describe(const Mark& mark) {
  std::ostringstream text;
  if (mark.IsText()) text << mark.where << " \"" << mark.shown << "\"";
  else text << "the icon " << mark.where;
  text << " (x " << mark.box.Point1.X << ".." << mark.box.Point2.X << ", y " << mark.box.Point1.Y << ".."
       << mark.box.Point2.Y << ")";
  return text.str();
}

// A text drawn over letters of another that read the same (the edited
// letter of an entry field, in its own colour) is part of that text.
bool Highlights(const Mark& over, const Mark& under) {
  return Core::Encloses(under.box, over.box) && under.shown.find(over.shown) != std::string::npos;
}

// The gap between two boxes along one axis; negative when they overlap.
int32_t Gap(int32_t begin1, int32_t end1, int32_t begin2, int32_t end2) {
  return std::max(begin1, begin2) - std::min(end1, end2);
}

// Pixels fainter than this are not seen as part of an icon.
constexpr uint32_t kVisibleAlpha = 32;

// An opaque area drawn over the marks before it (`after` of them).
struct Cover {
  XRect box;
  std::size_t after;
};

struct Walker {
  std::vector<std::string> found;
  std::vector<Mark> marks;
  std::vector<Cover> covers;
  std::map<std::pair<GenBitmap*, int32_t>, XRect> inks;

  // The ink of one drawn line whose pen starts at `pen` (left end, baseline).
  void MarkLine(Resources::Font* font, XString text, int32_t start, int32_t count, XPoint pen, int32_t shadow,
                const std::string& where, XRect clip) {
    if (count <= 0) return;
    XRect ink = font->GetTextRectEx(text, start, count);
    if (Core::IsEmpty(ink)) return;  // blanks only
    ink = Core::RectMove(ink, pen);
    ink.Point2.X += shadow;
    ink.Point2.Y += shadow;
    XRect box = Core::Intersect(ink, clip);
    if (!Core::IsEmpty(box)) marks.push_back({where, Utf8(text, start, count), box});
  }

  // The lines of a text as it draws them; `origin` is its group's place on
  // the screen.
  void MarkText(Views::Text& text, const std::string& where, XPoint origin, XRect clip) {
    Resources::Font* font = text.Font;
    XString shown = text.DisplayedString;
    if (font == nullptr || shown == nullptr || text.Color.Alpha == 0) return;
    XRect bounds = Core::RectMove(text.Bounds, origin);
    clip = Core::Intersect(clip, bounds);
    int32_t room = Core::RectWidth(bounds);
    int32_t shadow = text.Shadow;
    int32_t length = EwGetStringLength(shown);
    auto left = [&](int32_t width) { return bounds.Point1.X + (text.AlignH == 3 ? 0 : AlignOffset(text.AlignH, room, width + shadow)); };
    if (Ew::Cast<Views::MultilineText>(&text)) {
      if (length < 2) return;
      int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
      int32_t height = lineHeight * shown[0] + shadow - font->ExtLeading;
      int32_t top = bounds.Point1.Y + AlignOffset(text.AlignV, Core::RectHeight(bounds), height);
      for (int32_t at = 1; at < length && shown[at] >= 2 && at + shown[at] <= length; at += shown[at], top += lineHeight) {
        int32_t chars = shown[at] - 2;
        if (chars > 0 && shown[at + 2 + chars - 1] == 10) --chars;
        int32_t width = Width(font, shown, at + 2, chars);
        MarkLine(font, shown, at + 2, chars, XPoint{left(width), top + font->Ascent}, shadow, where, clip);
      }
      return;
    }
    int32_t height = font->Ascent + font->Descent + shadow;
    int32_t baseline = bounds.Point1.Y + AlignOffset(text.AlignV, Core::RectHeight(bounds), height) + font->Ascent;
    MarkLine(font, shown, 0, length, XPoint{left(Width(font, shown, 0, length)), baseline}, shadow, where, clip);
  }

  // What of a frame of a bitmap is drawn (not transparent), in the frame's
  // coordinates: icons leave a clear margin that a caption may overlap.
  XRect InkOfFrame(Resources::Bitmap* bitmap, XPoint frame, int32_t number) {
    XRect whole = Core::MakeRect(0, 0, frame.X, frame.Y);
    GenBitmap* pixels = bitmap->bitmap;
    if (pixels == nullptr || pixels->ColorFormat != GEN_COLOR_FORMAT_ARGB) return whole;
    auto key = std::make_pair(pixels, number);
    if (auto known = inks.find(key); known != inks.end()) return known->second;
    XRect ink = whole;
    Gen::Image image;
    if (Gen::ReadBitmap(pixels, &image)) {
      int32_t perRow = std::max(image.Width / std::max(frame.X, 1), 1);
      int32_t cellX = (number % perRow) * frame.X, cellY = (number / perRow) * frame.Y;
      int32_t x1 = frame.X, y1 = frame.Y, x2 = 0, y2 = 0;
      for (int32_t y = 0; y < frame.Y && cellY + y < image.Height; ++y)
        for (int32_t x = 0; x < frame.X && cellX + x < image.Width; ++x)
          if ((image.At(cellX + x, cellY + y) >> 24) > kVisibleAlpha) {
            x1 = std::min(x1, x), y1 = std::min(y1, y);
            x2 = std::max(x2, x + 1), y2 = std::max(y2, y + 1);
          }
      ink = x1 < x2 ? Core::MakeRect(x1, y1, x2, y2) : XRect{{0, 0}, {0, 0}};
    }
    inks[key] = ink;
    return ink;
  }

  // An image whose `frame` sized frame aligns in `bounds`, of which `ink` is
  // drawn.
  void MarkImage(XRect bounds, XPoint frame, XRect ink, uint16_t alignH, uint16_t alignV, const std::string& where,
                 XPoint origin, XRect clip) {
    if (frame.X <= 0 || frame.Y <= 0 || Core::IsEmpty(ink)) return;
    bounds = Core::RectMove(bounds, origin);
    int32_t x = bounds.Point1.X + AlignOffset(alignH, Core::RectWidth(bounds), frame.X);
    int32_t y = bounds.Point1.Y + AlignOffset(alignV, Core::RectHeight(bounds), frame.Y);
    XRect box = Core::Intersect(Core::Intersect(Core::RectMove(ink, XPoint{x, y}), bounds), clip);
    if (!Core::IsEmpty(box)) marks.push_back({where, "", box});
  }

  // Two lines of text on the same height keep a blank's width apart at
  // least; a text and an icon must not overlap, unless the icon lies behind
  // the whole text (a bar or a button under its caption).
  // Marks that an opaque area drawn later hides wholly are not seen.
  void DropHidden() {
    std::vector<Mark> seen;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      bool hidden = false;
      for (const Cover& cover : covers) hidden = hidden || (cover.after > i && Core::Encloses(cover.box, marks[i].box));
      if (!hidden) seen.push_back(marks[i]);
    }
    marks = std::move(seen);
  }

  void CheckNeighbours() {
    DropHidden();
    for (std::size_t i = 0; i < marks.size(); ++i) {
      for (std::size_t j = i + 1; j < marks.size(); ++j) {
        const Mark& a = marks[i];
        const Mark& b = marks[j];
        if (!a.IsText() && !b.IsText()) continue;
        int32_t across = Gap(a.box.Point1.X, a.box.Point2.X, b.box.Point1.X, b.box.Point2.X);
        int32_t down = Gap(a.box.Point1.Y, a.box.Point2.Y, b.box.Point1.Y, b.box.Point2.Y);
        if (down >= 0) continue;
        if (a.IsText() && b.IsText()) {
          if (across >= kTextNeighbourGap || Highlights(a, b) || Highlights(b, a)) continue;
        } else {
          const Mark& text = a.IsText() ? a : b;
          const Mark& icon = a.IsText() ? b : a;
          if (across >= 0 || Core::Encloses(icon.box, text.box)) continue;
        }
        std::ostringstream why;
        if (across < 0) why << "overlaps " << Describe(b);
        else why << "is " << across << " px from " << Describe(b) << ", needs " << kTextNeighbourGap;
        found.push_back(Describe(a) + ": " + why.str());
      }
    }
  }

  void Report(const std::string& where, const std::string& shown, const std::string& why) {
    found.push_back(where + " \"" + shown + "\": " + why);
  }

  // `areas` are the group's own area and those of the groups around it, in
  // the group's coordinates.
  void CheckLine(const Views::Text& text, const std::string& where, const std::string& shown, int32_t width,
                 const std::vector<XRect>& areas) {
    int32_t room = Core::RectWidth(text.Bounds);
    if (width > room) {
      std::ostringstream why;
      why << "needs " << width << " px, its view has " << room;
      Report(where, shown, why.str());
      return;
    }
    auto [left, right] = Place(text, width);
    for (std::size_t level = 0; level < areas.size(); ++level) {
      const XRect& area = areas[level];
      // A text view that fills its group (a button's caption) keeps clear
      // of the group's edges.
      bool fills = text.Bounds.Point1.X <= area.Point1.X && text.Bounds.Point2.X >= area.Point2.X;
      int32_t gap = level == 0 && fills ? kTextBorderGap : 0;
      if (left < area.Point1.X + gap || right > area.Point2.X - gap) {
        std::ostringstream why;
        why << "spans x " << left << ".." << right << ", " << (level == 0 ? "its group" : "an outer group")
            << " keeps it within " << area.Point1.X + gap << ".." << area.Point2.X - gap;
        Report(where, shown, why.str());
        return;
      }
    }
  }

  void CheckText(Views::Text& text, const std::string& where, const std::vector<XRect>& areas, bool in_row) {
    Resources::Font* font = text.Font;
    XString string = text.String;
    if (font == nullptr || string == nullptr || EwGetStringLength(string) == 0) return;
    // Shortened with an ellipsis on purpose; never a list row's text, which
    // a viewer chooses by what it says.
    if (text.Ellipsis && !text.AutoSize && !in_row) return;
    int32_t length = EwGetStringLength(string);
    int32_t lineHeight = font->Ascent + font->Descent;
    if (auto* multiline = Ew::Cast<Views::MultilineText>(&text)) {
      XString wrapped = multiline->DisplayedString;
      if (wrapped == nullptr) return;
      int32_t count = EwGetStringLength(wrapped);
      int32_t lines = 0;
      for (int32_t at = 1; at < count && wrapped[at] >= 2 && at + wrapped[at] <= count; at += wrapped[at]) {
        int32_t chars = wrapped[at] - 2;
        if (chars > 0 && wrapped[at + 2 + chars - 1] == 10) --chars;
        ++lines;
        CheckLine(text, where, Utf8(wrapped, at + 2, chars), Width(font, wrapped, at + 2, chars) + text.Shadow, areas);
      }
      int32_t height = lines * (lineHeight + font->ExtLeading) - font->ExtLeading + text.Shadow;
      if (lines > 0 && height > Core::RectHeight(text.Bounds)) {
        std::ostringstream why;
        why << lines << " lines need " << height << " px of height, its view has " << Core::RectHeight(text.Bounds);
        Report(where, Utf8(string, 0, length), why.str());
      }
      return;
    }
    std::string shown = Utf8(string, 0, length);
    CheckLine(text, where, shown, Width(font, string, 0, length) + text.Shadow, areas);
    // A row's ellipsis is about its width alone; its height is the row's look.
    if (text.Ellipsis && !text.AutoSize) return;
    if (lineHeight + text.Shadow > Core::RectHeight(text.Bounds)) {
      std::ostringstream why;
      why << "needs " << lineHeight + text.Shadow << " px of height, its view has " << Core::RectHeight(text.Bounds);
      Report(where, shown, why.str());
    }
  }

  // `origin` is the group's place on the screen, `clip` what of the screen
  // its groups let show.
  void Walk(Core::Group* group, const std::string& where, std::vector<XRect> areas, bool in_row, XPoint origin,
            XRect clip) {
    for (Core::View* view = group->FirstView; view != nullptr; view = view->NextView) {
      if (!view->Visible) continue;
      std::string name = where + "/" + EwClassOf(view)->Name;
      if (auto* text = Ew::Cast<Views::Text>(view)) {
        CheckText(*text, name, areas, in_row);
        MarkText(*text, name, origin, clip);
      } else if (auto* image = Ew::Cast<Views::Image>(view)) {
        Resources::Bitmap* bitmap = image->Bitmap;
        if (bitmap && image->Opacity > 0) {
          int32_t frame = image->AnimationTimer ? image->AnimationFrame : image->FrameNumber;
          MarkImage(image->Bounds, bitmap->FrameSize, InkOfFrame(bitmap, bitmap->FrameSize, frame), image->AlignH,
                    image->AlignV, name, origin, clip);
        }
      } else if (auto* rectangle = Ew::Cast<Views::Rectangle>(view)) {
        XRect box = Core::Intersect(Core::RectMove(rectangle->Bounds, origin), clip);
        if (rectangle->Color.Alpha == 255 && !Core::IsEmpty(box)) covers.push_back({box, marks.size()});
      } else if (auto* list = Ew::Cast<Views::ImageList>(view)) {
        if (list->Bitmap && list->Opacity > 0)
          MarkImage(list->Bounds, list->ImageSize, Core::MakeRect(0, 0, list->ImageSize.X, list->ImageSize.Y),
                    list->AlignH, list->AlignV, name, origin, clip);
      } else if (auto* inner = Ew::Cast<Core::Group>(view)) {
        if (inner->Opacity == 0) continue;
        // The areas in the inner group's coordinates.
        XPoint corner = inner->Bounds.Point1;
        std::vector<XRect> moved{Core::MakeRect(0, 0, Core::RectWidth(inner->Bounds), Core::RectHeight(inner->Bounds))};
        for (const XRect& area : areas)
          moved.push_back(Core::RectMove(area, XPoint{-corner.X, -corner.Y}));
        XPoint place = Core::PointAdd(origin, corner);
        Walk(inner, name, std::move(moved), in_row || IsListRow(inner), place,
             Core::Intersect(clip, Core::RectMove(inner->Bounds, origin)));
      }
    }
  }
};

}  // namespace

std::vector<std::string> TextsThatDoNotFit(Core::Group* screen) {
  Walker walker;
  if (screen == nullptr || !screen->Visible) return walker.found;
  walker.Walk(screen, EwClassOf(screen)->Name,
              {Core::MakeRect(0, 0, Core::RectWidth(screen->Bounds), Core::RectHeight(screen->Bounds))},
              IsListRow(screen), screen->Bounds.Point1, screen->Bounds);
  walker.CheckNeighbours();
  return walker.found;
}

std::string WhyTextIsShortened(const Views::Text& text) {
  XString string = text.String;
  int32_t length = string ? EwGetStringLength(string) : 0;
  if (text.Font == nullptr || length == 0) return "";
  int32_t need = Width(text.Font, string, 0, length) + text.Shadow;
  int32_t room = Core::RectWidth(text.Bounds);
  if (need <= room) return "";
  std::ostringstream why;
  why << '"' << Utf8(string, 0, length) << "\" needs " << need << " px, its view has " << room;
  return why.str();
}

}  // namespace TestSupport
