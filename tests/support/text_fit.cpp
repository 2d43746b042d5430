#include "tests/support/text_fit.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "tests/support/xstring.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Resources/Font.h"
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

struct Walker {
  std::vector<std::string> found;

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

  void Walk(Core::Group* group, const std::string& where, std::vector<XRect> areas, bool in_row) {
    for (Core::View* view = group->FirstView; view != nullptr; view = view->NextView) {
      if (!view->Visible) continue;
      std::string name = where + "/" + EwClassOf(view)->Name;
      if (auto* text = Ew::Cast<Views::Text>(view)) {
        CheckText(*text, name, areas, in_row);
      } else if (auto* inner = Ew::Cast<Core::Group>(view)) {
        // The areas in the inner group's coordinates.
        XPoint origin = inner->Bounds.Point1;
        std::vector<XRect> moved{Core::MakeRect(0, 0, Core::RectWidth(inner->Bounds), Core::RectHeight(inner->Bounds))};
        for (const XRect& area : areas)
          moved.push_back(Core::RectMove(area, XPoint{-origin.X, -origin.Y}));
        Walk(inner, name, std::move(moved), in_row || IsListRow(inner));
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
              IsListRow(screen));
  return walker.found;
}

}  // namespace TestSupport
