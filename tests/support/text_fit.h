// The text-fit check: walks the visible views of a screen and reports every
// text that does not fit its view, runs over the border of a view that holds
// it, or touches or overlaps a neighbouring text or icon of the screen. Texts the screen shortens with an ellipsis on purpose are left
// out (they fit by design), except in the rows of a list, which must show
// whole.
#pragma once

#include <string>
#include <vector>

namespace Core {
class Group;
}
namespace Views {
class Text;
}

namespace TestSupport {

// A text whose view fills its group keeps at least this much space from the
// group's left and right borders (a button's caption must not touch the
// button's edges).
inline constexpr int kTextBorderGap = 2;

// Two texts side by side keep at least this much blank between their inks,
// so that they do not read as one word ("DurationStatus").
inline constexpr int kTextNeighbourGap = 4;

// One line per text that does not fit: where it is, the text and why.
std::vector<std::string> TextsThatDoNotFit(Core::Group* screen);

// Empty when the one-line text shows whole in its view; else the text with
// the width it needs and the width it has (an ellipsis text cut short).
std::string WhyTextIsShortened(const Views::Text& text);

}  // namespace TestSupport
