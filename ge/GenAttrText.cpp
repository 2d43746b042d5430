/*
 * Turns marked-up 16-bit text into a flat display list of 16-bit words, then draws it, measures it
 * and answers questions about its links. Parsing splits the text into tags and atoms, breaks the
 * atoms into lines and writes the lines as records inside nested groups, whose coordinates are
 * relative to the group. CollectLinks then gathers the link records, and list and link table are
 * copied into one allocation. The later calls walk the list record by record through RecordLength.
 * Records hold indexes of fonts, bitmaps and colours, so the set given when drawing should match
 * the one used for parsing, from which the widths were measured.
 */
#include "ge/GenAttrText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ge/GenBase.h"
#include "ge/GraphicsEngine.h"

namespace {

// Record tags of the display list.
constexpr uint16_t kGroup = 'G';
constexpr uint16_t kRect = 'R';
constexpr uint16_t kText = 'T';
constexpr uint16_t kJustified = 'J';
constexpr uint16_t kImage = 'I';
constexpr uint16_t kLink = 'L';
constexpr uint16_t kArea = 'A';

// Word offsets inside records.
constexpr int kGroupY2 = 4;
constexpr int kGroupLength = 5;
// The header words are tag, x1, y1, x2, y2, length and content offset. The content starts right
// after them, with its origin at x1 + offset, y1.
constexpr int kGroupHeader = 7;
constexpr int kRectY2 = 4;
constexpr int kTextLength = 3;
constexpr int kLinkLength = 1;

// Gives a stored coordinate its sign back: 0xFFFF reads as -1. Lengths and indexes are read from
// the list directly, as unsigned words.
int16_t Word(const uint16_t* data, size_t index) { return static_cast<int16_t>(data[index]); }

// Length in words of the record at `index`.
size_t RecordLength(const uint16_t* data, size_t index) {
  // Records of variable size carry their length, counted from the tag word. A group's length
  // covers its nested records too, so one step passes the whole group. An unknown tag counts as
  // one word, which keeps a walk moving.
  switch (data[index]) {
    case kGroup: return data[index + kGroupLength];
    case kText:
    case kJustified: return data[index + kTextLength];
    case kLink: return data[index + kLinkLength];
    case kImage: return 5;
    case kRect:
    case kArea: return 6;
    default: return 1;
  }
}

// value percent of width, rounded to nearest; exactly half rounds down.
int32_t PercentOf(int32_t value, int32_t width) {
  // The product is taken in 64 bits, as value can be 32767. For example 25 percent of 50 is 1250 /
  // 100, remainder 50, giving 12; 25 percent of 51 leaves remainder 75 and gives 13.
  int64_t product = static_cast<int64_t>(value) * width;
  return static_cast<int32_t>(product / 100 + (product % 100 > 50 ? 1 : 0));
}

// One entry of a tag's number list. With star set, the other two fields keep their defaults.
struct Number {
  int32_t value = 0;
  bool percent = false;
  bool star = false;
};

enum class TagKind { Font, Color, UnderlineOn, UnderlineOff, Link, Image, Paragraph, Layout, Column, End };

struct Tag {
  TagKind kind = TagKind::Font;
  char option = 0;  // alignment letter, 0 when absent
  std::vector<Number> numbers;
  bool hasColor = false;
  int32_t color = 0;
  int32_t frame = 0;
  std::u16string name;  // of a link; empty ends the link
  size_t length = 0;    // characters from "{" to "}" inclusive
};

bool IsDigit(XChar c) { return c >= '0' && c <= '9'; }

// Reads digits at `i`; false when there are none.
bool ReadInt(const std::u16string& s, size_t& i, int32_t& value) {
  // On failure neither the position nor the value is touched, so callers can rely on a default
  // they set before.
  if (i >= s.size() || !IsDigit(s[i])) return false;
  int64_t v = 0;
  while (i < s.size() && IsDigit(s[i])) {
    // Capping at each step keeps a long digit string from overflowing while its digits are still
    // consumed: 99999 becomes 32767.
    v = std::min<int64_t>(v * 10 + (s[i] - '0'), 0x7FFF);
    ++i;
  }
  value = static_cast<int32_t>(v);
  return true;
}

// Takes one option letter if it is among those allowed, otherwise leaves position and default
// alone. The test against 128 comes before the narrowing to char, so a wide character cannot pass
// for a letter. strchr would also match a 0, but a tag body holds none.
bool ReadOption(const std::u16string& s, size_t& i, const char* letters, char& option) {
  if (i < s.size() && s[i] < 128 && std::strchr(letters, static_cast<char>(s[i]))) {
    option = static_cast<char>(s[i++]);
    return true;
  }
  return false;
}

// A comma-separated list of at most `limit` numbers, each perhaps ending in "%"
// (or being "*" where stars are allowed).
bool ReadNumbers(const std::u16string& s, size_t& i, size_t limit, bool stars, std::vector<Number>& numbers) {
  // A colon ends the list because it introduces the colour. An empty list is accepted; what
  // follows the last number is left for the caller, who compares the position with the body's
  // size.
  while (i < s.size() && s[i] != ':') {
    Number number;
    if (stars && s[i] == '*') {
      number.star = true;
      ++i;
    } else if (!ReadInt(s, i, number.value)) {
      return false;
    }
    if (!number.star && i < s.size() && s[i] == '%') {
      number.percent = true;
      ++i;
    }
    numbers.push_back(number);
    // Checked after adding, so the entry beyond the limit makes the whole tag invalid instead of
    // being dropped.
    if (numbers.size() > limit) return false;
    if (i < s.size() && s[i] == ',') {
      ++i;
      // A comma at the very end promises a number that is not there.
      if (i == s.size()) return false;
    } else {
      break;
    }
  }
  return true;
}

// The colour is optional: without a colon this succeeds and hasColor stays false, while a colon
// with no digits after it makes the tag invalid.
bool ReadColor(const std::u16string& s, size_t& i, Tag& tag) {
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadInt(s, i, tag.color)) return false;
    tag.hasColor = true;
  }
  return true;
}

bool StartsWith(const std::u16string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t k = 0; k < n; ++k)
    if (s[k] != static_cast<XChar>(prefix[k])) return false;
  return true;
}

// The tag at text[0] == '{'; false when the text there is no tag and so prints.
bool ParseTag(const XChar* text, Tag& tag) {
  // The scan stops at the terminating 0, so an opening brace that is never closed is no tag and
  // prints as text.
  size_t close = 1;
  while (text[close] && text[close] != '}') ++close;
  if (!text[close]) return false;
  std::u16string body(text + 1, text + close);
  tag.length = close + 1;
  // Each tag word that takes arguments has three letters, so the arguments start at index 3 of the
  // body.
  size_t i = 3;
  if (StartsWith(body, "fnt") || StartsWith(body, "clr")) {
    tag.kind = body[0] == 'f' ? TagKind::Font : TagKind::Color;
    int32_t value = 0;
    // The result is ignored on purpose of the default: without digits the index is 0. The size
    // test below then refuses leftovers such as the x in {fnt2x}.
    ReadInt(body, i, value);
    tag.numbers.push_back(Number{value});
    return i == body.size();
  }
  if (body == u"ul+" || body == u"ul-") {
    tag.kind = body[2] == '+' ? TagKind::UnderlineOn : TagKind::UnderlineOff;
    return true;
  }
  if (StartsWith(body, "lnk")) {
    tag.kind = TagKind::Link;
    // Without a name the tag ends the open link. {lnk:} yields an empty name as well and so has
    // the same effect.
    if (body.size() == 3) return true;
    if (body[3] != ':') return false;
    tag.name = body.substr(4);
    return true;
  }
  if (StartsWith(body, "img")) {
    tag.kind = TagKind::Image;
    // Middle alignment unless a letter says otherwise: {imgt3.2} is bitmap 3, frame 2, aligned to
    // the top of the line.
    tag.option = 'm';
    ReadOption(body, i, "tmb", tag.option);
    int32_t value = 0;
    ReadInt(body, i, value);
    tag.numbers.push_back(Number{value});
    if (i < body.size() && body[i] == '.') {
      ++i;
      if (!ReadInt(body, i, tag.frame)) return false;
    }
    return i == body.size();
  }
  // Both tags share one form: option letter, up to four margins, colour. {parc10,10%:3} is a
  // centred paragraph with left margin 10, right margin 10 percent and background colour 3.
  if (StartsWith(body, "par") || StartsWith(body, "col")) {
    bool paragraph = body[0] == 'p';
    tag.kind = paragraph ? TagKind::Paragraph : TagKind::Column;
    tag.option = paragraph ? 'l' : 'm';
    ReadOption(body, i, paragraph ? "clrj" : "tmb", tag.option);
    if (!ReadNumbers(body, i, 4, false, tag.numbers) || !ReadColor(body, i, tag)) return false;
    return i == body.size();
  }
  if (StartsWith(body, "lay")) {
    tag.kind = TagKind::Layout;
    // At most three columns. {lay} without numbers is valid, and ColumnWidths then makes a single
    // column of the full width.
    if (!ReadNumbers(body, i, 3, true, tag.numbers)) return false;
    return i == body.size();
  }
  if (body == u"end") {
    tag.kind = TagKind::End;
    return true;
  }
  return false;
}

// Structure tags end the paragraph being read and are handled by Body and Layout; the other kinds
// act inside a paragraph through Apply.
bool IsStructure(TagKind kind) {
  return kind == TagKind::Paragraph || kind == TagKind::Layout || kind == TagKind::Column || kind == TagKind::End;
}

struct Style {
  int32_t font = 0;
  int32_t color = 0;
  bool underline = false;
};

// Break is a place where a line may break without showing anything, and Soft is one that shows a
// hyphen if the line does break there. LineBreak forces a new line.
enum class AtomKind { Char, Blank, Break, Soft, LineBreak, Image, LinkStart, LinkEnd };

// The unit of line breaking. The style is a copy of the one in force when the atom was read, so
// later tags do not change it.
struct Atom {
  AtomKind kind = AtomKind::Char;
  XChar code = 0;
  Style style;
  int32_t width = 0;
  int32_t height = 0;  // images
  int32_t bitmap = 0;
  int32_t frame = 0;
  char align = 'm';
  std::u16string name;  // links
};

// Tells which atoms are placed on a line. The other kinds have width 0 and only steer breaking or
// mark the bounds of links.
bool Visible(const Atom& atom) {
  return atom.kind == AtomKind::Char || atom.kind == AtomKind::Blank || atom.kind == AtomKind::Image;
}

struct Margins {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
};

// Reads left, right, top and bottom in that order, missing ones as 0. Percentages of all four
// refer to the width, the vertical ones included.
Margins MarginsOf(const std::vector<Number>& numbers, int32_t width) {
  auto at = [&](size_t k) {
    if (k >= numbers.size()) return 0;
    return numbers[k].percent ? PercentOf(numbers[k].value, width) : numbers[k].value;
  };
  Margins m;
  m.left = std::clamp(at(0), 0, std::max(width, 0));
  // The right margin gets only what the left one leaves, so the content width cannot fall below 0
  // for a width that is not negative. With width 100, margins 80 and 50 become 80 and 20.
  m.right = std::clamp(at(1), 0, std::max(width - m.left, 0));
  m.top = std::max(at(2), 0);
  m.bottom = std::max(at(3), 0);
  return m;
}

// Lays the mark-up out into the display list.
class Layouter {
 public:
  Layouter(GenAttrSet* set, const XChar* text) : set_(set), text_(text) {}

  // Grows while records are written, so positions in it are kept as indexes; a pointer could
  // dangle after the next Push.
  std::vector<uint16_t> list;
  bool overflow = false;  // a coordinate or length does not fit its 16-bit word

  // Lays out a sequence of paragraphs and layouts from y0 and returns the height used, without y0.
  // It writes nothing but groups at its own level, and Layout depends on that when it shifts a
  // column's content.
  int32_t Body(int32_t width, int32_t y0, bool topLevel) {
    int32_t y = y0;
    // Text before the first structure tag forms a plain paragraph. Its group is written even when
    // there is no such text.
    y += ParagraphGroup(width, 'l', Margins{}, false, 0, y);
    while (text_[pos_]) {
      Tag tag;
      if (!ParseTag(text_ + pos_, tag) || !IsStructure(tag.kind)) {
        // Text after a layout's end: a plain paragraph rather than lost text.
        y += ParagraphGroup(width, 'l', Margins{}, false, 0, y);
      } else if (tag.kind == TagKind::Paragraph) {
        // The tag must be passed first, because ReadParagraph stops at a structure tag and would
        // otherwise read nothing, and this loop would not advance.
        pos_ += tag.length;
        y += ParagraphGroup(width, tag.option, MarginsOf(tag.numbers, width), tag.hasColor, tag.color, y);
      } else if (tag.kind == TagKind::Layout) {
        pos_ += tag.length;
        y += Layout(width, tag, y);
      } else if (topLevel) {
        // A column or end outside any layout: the text after it still shows.
        pos_ += tag.length;
        y += ParagraphGroup(width, 'l', Margins{}, false, 0, y);
      } else {
        // Inside a column, the next column or the end belongs to the enclosing Layout, so the tag
        // is left unread for it.
        break;
      }
    }
    return y - y0;
  }

 private:
  GenAttrSet* set_;
  const XChar* text_;
  size_t pos_ = 0;
  // Kept for the whole text: a font, colour or underline set in one paragraph or column stays in
  // force in the next until a tag changes it.
  Style style_;

  void Push(int32_t value) {
    // The range joins signed and unsigned words because coordinates may be negative while
    // character codes can use all 16 bits.
    if (value < INT16_MIN || value > UINT16_MAX) overflow = true;
    list.push_back(static_cast<uint16_t>(value));
  }
  void Patch(size_t index, int32_t value) {
    // Narrower than in Push, since patched words are coordinates read back through Word, where
    // 40000 would come out as -25536.
    if (value < INT16_MIN || value > INT16_MAX) overflow = true;
    list[index] = static_cast<uint16_t>(value);
  }

  // Opens a group with its bottom and length still 0 and returns its index. EndGroup must be
  // called with that index once all of the content is written.
  size_t BeginGroup(int32_t x1, int32_t y1, int32_t x2, int32_t offset) {
    size_t at = list.size();
    for (int32_t word : {int32_t{kGroup}, x1, y1, x2, 0, 0, offset}) Push(word);
    return at;
  }
  void EndGroup(size_t at, int32_t y2) {
    Patch(at + kGroupY2, y2);
    // The length includes the header. It is checked as unsigned and stored directly because Patch
    // would refuse lengths above 32767.
    size_t length = list.size() - at;
    if (length > UINT16_MAX) overflow = true;
    list[at + kGroupLength] = static_cast<uint16_t>(length);
  }
  // Returns the record's index so that a background can be written before its height is known and
  // patched afterwards.
  size_t Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
    size_t at = list.size();
    for (int32_t word : {int32_t{kRect}, x1, y1, x2, y2, color}) Push(word);
    return at;
  }

  // An unknown index or empty slot falls back to font 0, the same rule DrawRecords follows, so
  // text is measured with the font it is drawn in. The result is still null if slot 0 is empty.
  GenFont* FontOf(int32_t index) const {
    GenFont* font = GenGetAttrFont(set_, index);
    return font ? font : GenGetAttrFont(set_, 0);
  }
  GenBitmap* BitmapOf(int32_t index) const {
    GenBitmap* bitmap = GenGetAttrBitmap(set_, index);
    return bitmap ? bitmap : GenGetAttrBitmap(set_, 0);
  }
  // A missing font or glyph takes no width instead of failing. The glyph is loaded just for its
  // advance and has to be given back.
  static int32_t AdvanceOf(GenFont* font, XChar code) {
    if (!font || code == 0) return 0;
    GenGlyph* glyph = GenLoadGlyph(font, code);
    if (!glyph) return 0;
    int32_t advance = glyph->AdvanceX;
    GenFreeGlyph(glyph);
    return advance;
  }
  // The hyphen's height serves as the underline's thickness. It is at least 1, so an underline
  // cannot vanish when the font or glyph is missing.
  static int32_t HyphenHeight(GenFont* font) {
    int32_t height = 1;
    if (GenGlyph* glyph = font ? GenLoadGlyph(font, '-') : nullptr) {
      height = std::max<int32_t>(glyph->Height, 1);
      GenFreeGlyph(glyph);
    }
    return height;
  }

  // Only characters and blanks are measured; a break mark or line feed keeps width 0. The style
  // used is the current one, which EmitLine has to correct for its hyphen.
  Atom CharAtom(AtomKind kind, XChar code) {
    Atom atom;
    atom.kind = kind;
    atom.code = code;
    atom.style = style_;
    if (kind == AtomKind::Char || kind == AtomKind::Blank) atom.width = AdvanceOf(FontOf(style_.font), code);
    return atom;
  }

  // The atoms of one paragraph, up to the next structure tag or the end.
  std::vector<Atom> ReadParagraph() {
    std::vector<Atom> atoms;
    while (XChar c = text_[pos_]) {
      if (c == '{') {
        Tag tag;
        if (ParseTag(text_ + pos_, tag)) {
          // The position stays on the structure tag, so Body sees it next.
          if (IsStructure(tag.kind)) break;
          pos_ += tag.length;
          Apply(tag, atoms);
          continue;
        }
      }
      // Passing the character before looking at it makes text_[pos_] the one after a percent sign.
      ++pos_;
      if (c == '%') {
        XChar literal = text_[pos_];
        // A percent sign as the last character shows nothing, and the position already rests on
        // the terminating 0.
        if (!literal) break;
        ++pos_;
        atoms.push_back(CharAtom(AtomKind::Char, literal));
      } else if (c == 10) {
        atoms.push_back(CharAtom(AtomKind::LineBreak, c));
      } else if (c == ' ') {
        atoms.push_back(CharAtom(AtomKind::Blank, c));
      } else if (c == '^') {
        atoms.push_back(CharAtom(AtomKind::Break, c));
      } else if (c == '~') {
        atoms.push_back(CharAtom(AtomKind::Soft, c));
      } else {
        atoms.push_back(CharAtom(AtomKind::Char, c));
      }
    }
    return atoms;
  }

  // Font, colour and underline change the style of the atoms still to come, while links and images
  // become atoms themselves. Reading numbers[0] relies on ParseTag having added one number for the
  // font, colour and image kinds, even when the tag has no digits.
  void Apply(const Tag& tag, std::vector<Atom>& atoms) {
    switch (tag.kind) {
      case TagKind::Font: style_.font = tag.numbers[0].value; break;
      case TagKind::Color: style_.color = tag.numbers[0].value; break;
      case TagKind::UnderlineOn: style_.underline = true; break;
      case TagKind::UnderlineOff: style_.underline = false; break;
      case TagKind::Link: {
        Atom atom;
        atom.kind = tag.name.empty() ? AtomKind::LinkEnd : AtomKind::LinkStart;
        atom.name = tag.name;
        atom.style = style_;
        atoms.push_back(atom);
        break;
      }
      case TagKind::Image: {
        Atom atom;
        atom.kind = AtomKind::Image;
        atom.style = style_;
        atom.bitmap = tag.numbers[0].value;
        atom.frame = tag.frame;
        atom.align = tag.option;
        // With neither the bitmap nor the fallback in slot 0, the image stays in the line with
        // size 0.
        if (GenBitmap* bitmap = BitmapOf(atom.bitmap)) {
          atom.width = bitmap->FrameWidth;
          atom.height = bitmap->FrameHeight;
        }
        atoms.push_back(atom);
        break;
      }
      default: break;
    }
  }

  enum class LineEnd { Wrap, LineBreak, Paragraph };

  // end and next differ at a line feed, which is not shown but must be passed: for one at atom 7,
  // end is 7 and next is 8.
  struct Line {
    size_t begin = 0;
    size_t end = 0;   // atoms shown: [begin, end)
    size_t next = 0;  // first atom of the following line
    LineEnd ending = LineEnd::Paragraph;
    // Points into the atoms vector, so that vector must not change while the line is in use.
    const Atom* hyphen = nullptr;  // the soft hyphen the line broke at
  };

  // Fills a line greedily and remembers the last place it could break. With width 50 and ten units
  // per character, "aaa bbb" reaches 50 at the first b. The second b does not fit, so the line
  // ends after the blank, at atom 4, and the next one starts with the first b.
  Line MeasureLine(const std::vector<Atom>& atoms, size_t begin, int32_t width) {
    Line line;
    line.begin = begin;
    int32_t sum = 0;
    bool content = false;
    size_t breakAt = 0;
    const Atom* breakHyphen = nullptr;
    for (size_t j = begin; j < atoms.size(); ++j) {
      const Atom& atom = atoms[j];
      switch (atom.kind) {
        case AtomKind::LineBreak:
          line.end = j;
          line.next = j + 1;
          line.ending = LineEnd::LineBreak;
          return line;
        case AtomKind::Blank:
          // Blanks add to the sum but do not cause a break, so one that sticks out at the end of a
          // line is harmless; EmitLine drops it.
          sum += atom.width;
          breakAt = j + 1;
          // The newest break place wins, and a blank needs no hyphen even if an earlier soft
          // hyphen was remembered.
          breakHyphen = nullptr;
          continue;
        case AtomKind::Break:
          breakAt = j + 1;
          breakHyphen = nullptr;
          continue;
        case AtomKind::Soft:
          // A soft hyphen counts as a break place only if the hyphen it would show still fits.
          // Otherwise the earlier place is kept.
          if (sum + AdvanceOf(FontOf(atom.style.font), '-') <= width) {
            breakAt = j + 1;
            breakHyphen = &atom;
          }
          continue;
        case AtomKind::LinkStart:
        case AtomKind::LinkEnd: continue;
        default: break;
      }
      // Something must go on each line, however narrow it is.
      if (content && sum + atom.width > width) {
        // A word with no break place is split before the atom that does not fit. Since content was
        // already seen, j lies beyond begin, so either choice moves the text forward.
        line.end = line.next = breakAt > begin ? breakAt : j;
        line.hyphen = breakAt > begin ? breakHyphen : nullptr;
        line.ending = LineEnd::Wrap;
        return line;
      }
      sum += atom.width;
      content = true;
    }
    // The ending stays Paragraph, which keeps the last line from being justified.
    line.end = line.next = atoms.size();
    return line;
  }

  // Holds pointers to atoms of the paragraph or to the local hyphen in EmitLine, so it is good
  // only during that call.
  struct Placed {
    const Atom* atom;
    size_t index;  // in the paragraph's atoms; the shown hyphen comes after them all
    int32_t x;
    int32_t share;  // widening after a justified blank
  };

  // A stretch of text that becomes one record; extra is the additional width it receives in a
  // justified line.
  struct Run {
    size_t first, last;  // indexes into the placed items, inclusive
    int32_t extra = 0;
  };

  // Emits one line at `top`; returns its height and descent.
  void EmitLine(const std::vector<Atom>& atoms, const Line& line, int32_t width, char align, int32_t top,
                int32_t& height, int32_t& descentOut, int32_t& linkIndex, int32_t& linkX) {
    // The shown atoms without trailing blanks, and the hyphen where the line broke at one.
    size_t shownEnd = line.end;
    while (shownEnd > line.begin && !Visible(atoms[shownEnd - 1]) && atoms[shownEnd - 1].kind != AtomKind::LinkEnd &&
           atoms[shownEnd - 1].kind != AtomKind::LinkStart)
      --shownEnd;
    while (shownEnd > line.begin && atoms[shownEnd - 1].kind == AtomKind::Blank) --shownEnd;
    // Declared at this level because shown and placed point to it until the end of the method.
    Atom hyphen;
    std::vector<std::pair<const Atom*, size_t>> shown;
    for (size_t j = line.begin; j < shownEnd; ++j)
      if (Visible(atoms[j])) shown.emplace_back(&atoms[j], j);
    // CharAtom uses the style at the end of the paragraph, since all atoms are read by now. Style
    // and width are therefore replaced by those at the break. The index atoms.size() places the
    // hyphen behind every link mark.
    if (line.hyphen) {
      hyphen = CharAtom(AtomKind::Char, '-');
      hyphen.style = line.hyphen->style;
      hyphen.width = AdvanceOf(FontOf(hyphen.style.font), '-');
      shown.emplace_back(&hyphen, atoms.size());
    }

    // Line box: the largest font and image.
    GenFont* startFont = FontOf(line.begin < atoms.size() ? atoms[line.begin].style.font : style_.font);
    int32_t ascent = 0, descent = 0, imageHeight = 0, lineWidth = 0;
    bool anyText = false;
    for (const auto& [atom, index] : shown) {
      lineWidth += atom->width;
      if (atom->kind == AtomKind::Image) {
        imageHeight = std::max(imageHeight, atom->height);
      } else if (GenFont* font = FontOf(atom->style.font)) {
        ascent = std::max<int32_t>(ascent, font->Ascent);
        descent = std::max<int32_t>(descent, font->Descent);
        anyText = true;
      }
    }
    if (!anyText && startFont) {
      ascent = startFont->Ascent;
      descent = startFont->Descent;
    }
    height = std::max(imageHeight, ascent + descent);
    descentOut = descent;
    // Text is centred in a line made taller by an image. With ascent 12, descent 4 and an image 40
    // high, the baseline lies at top + 12 + 12.
    int32_t baseline = top + ascent + (height - ascent - descent) / 2;

    // Runs of unchanged font and colour.
    std::vector<Placed> placed;
    std::vector<Run> runs;
    for (const auto& [atom, index] : shown) {
      placed.push_back(Placed{atom, index, 0, 0});
      size_t k = placed.size() - 1;
      bool text = atom->kind != AtomKind::Image;
      // An image ends a run because a text record holds characters only. Underlining does not
      // split runs, as it is drawn by separate rectangles below.
      bool joins = text && !runs.empty() && runs.back().last == k - 1 &&
                   placed[k - 1].atom->kind != AtomKind::Image &&
                   placed[k - 1].atom->style.font == atom->style.font &&
                   placed[k - 1].atom->style.color == atom->style.color;
      if (joins) runs.back().last = k;
      else if (text) runs.push_back(Run{k, k});
    }

    int32_t x = 0;
    // If a single atom is wider than the line, x becomes negative for right and centre alignment,
    // which the signed words allow.
    if (align == 'r') x = width - lineWidth;
    else if (align == 'c') x = (width - lineWidth) / 2;
    // Only wrapped lines are stretched. Those ended by a line feed or by the paragraph stay at the
    // left edge.
    if (align == 'j' && line.ending == LineEnd::Wrap && width > lineWidth) {
      // The extra width goes to the runs by the width of their blanks.
      int32_t extra = width - lineWidth;
      int64_t blankWidth = 0;
      std::vector<int32_t> runBlanks(runs.size(), 0);
      for (size_t r = 0; r < runs.size(); ++r)
        for (size_t k = runs[r].first; k <= runs[r].last; ++k)
          if (placed[k].atom->kind == AtomKind::Blank) runBlanks[r] += placed[k].atom->width;
      for (int32_t w : runBlanks) blankWidth += w;
      if (blankWidth > 0) {
        int32_t given = 0;
        size_t lastWithBlanks = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
          if (runBlanks[r] == 0) continue;
          // Rounds down, and the last run with blanks takes the rest. With 10 to give and blank
          // widths 5 and 10, the shares are 3 and 6, and the missing 1 makes the second 7.
          runs[r].extra = static_cast<int32_t>(extra * static_cast<int64_t>(runBlanks[r]) / blankWidth);
          given += runs[r].extra;
          lastWithBlanks = r;
        }
        runs[lastWithBlanks].extra += extra - given;
        // Inside a run the blanks share its extra as the justified drawing does.
        for (Run& run : runs) {
          int32_t left = run.extra;
          int32_t blanks = 0;
          for (size_t k = run.first; k <= run.last; ++k) blanks += placed[k].atom->kind == AtomKind::Blank;
          for (size_t k = run.first; k <= run.last && left > 0 && blanks > 0; ++k) {
            if (placed[k].atom->kind != AtomKind::Blank) continue;
            // Dividing what is left by the blanks left spends the extra exactly: 7 over three
            // blanks gives 2, 2 and 3.
            int32_t share = left / blanks;
            --blanks;
            left -= share;
            placed[k].share = share;
          }
        }
      }
    }
    // Positions are set once the shares are known; underlines, images and link regions below all
    // depend on them.
    for (Placed& item : placed) {
      item.x = x;
      x += item.atom->width + item.share;
    }
    int32_t lineEndX = x;

    for (const Run& run : runs) {
      size_t at = list.size();
      bool justified = run.extra > 0;
      Push(justified ? kJustified : kText);
      Push(placed[run.first].x);
      Push(baseline);
      // Holds the place of the length, which is filled in once the characters are written.
      Push(0);
      Push(placed[run.first].atom->style.font);
      Push(placed[run.first].atom->style.color);
      int32_t natural = 0;
      for (size_t k = run.first; k <= run.last; ++k) {
        Push(placed[k].atom->code);
        natural += placed[k].atom->width;
      }
      // The total width follows the characters, so a justified record has seven words besides its
      // text and a plain one six. DrawRecords counts on both.
      if (justified) Push(natural + run.extra);
      size_t length = list.size() - at;
      if (length > UINT16_MAX) overflow = true;
      list[at + kTextLength] = static_cast<uint16_t>(length);
    }
    for (const Placed& item : placed) {
      const Atom& atom = *item.atom;
      if (atom.kind != AtomKind::Image) continue;
      int32_t y = atom.align == 't' ? top : atom.align == 'b' ? top + height - atom.height
                                                                : top + (height - atom.height) / 2;
      for (int32_t word : {int32_t{kImage}, item.x, y, atom.bitmap, atom.frame}) Push(word);
    }
    // Underlines: one rectangle per stretch of unchanged colour and font.
    for (size_t k = 0; k < placed.size();) {
      // Images take part too, so an underline runs on beneath an image placed while it was
      // switched on.
      const Style& style = placed[k].atom->style;
      if (!style.underline) {
        ++k;
        continue;
      }
      size_t last = k;
      while (last + 1 < placed.size() && placed[last + 1].atom->style.underline &&
             placed[last + 1].atom->style.color == style.color && placed[last + 1].atom->style.font == style.font)
        ++last;
      int32_t thickness = HyphenHeight(FontOf(style.font));
      int32_t x2 = placed[last].x + placed[last].atom->width + placed[last].share;
      // The gap under the baseline equals the thickness: with baseline 20 and thickness 2 the bar
      // covers 22 to 24. Its right edge includes the share of a widened blank.
      Rect(placed[k].x, baseline + thickness, x2, baseline + 2 * thickness, style.color);
      k = last + 1;
    }
    // Links: the part of each link on this line is one region.
    auto xAt = [&](size_t atomIndex) {
      for (const Placed& item : placed)
        if (item.index >= atomIndex) return item.x;
      return lineEndX;
    };
    auto region = [&](int32_t x1, int32_t x2) {
      for (int32_t word : {int32_t{kArea}, x1, top, x2, top + height, baseline}) Push(word);
    };
    // The link is still open from the line before, so its region here starts at the first item.
    // linkIndex is only a flag: 0 while a link is open, -1 otherwise.
    if (linkIndex >= 0) linkX = placed.empty() ? 0 : placed.front().x;
    // Runs to line.end, not to the trimmed end, so a link mark behind trailing blanks still takes
    // effect.
    for (size_t j = line.begin; j < line.end; ++j) {
      const Atom& atom = atoms[j];
      if (atom.kind != AtomKind::LinkStart && atom.kind != AtomKind::LinkEnd) continue;
      int32_t at = xAt(j);
      // Either kind of mark closes an open link. This region must be written before a new link
      // record, because CollectLinks counts regions for the latest link.
      if (linkIndex >= 0) region(linkX, at);
      linkIndex = -1;
      if (atom.kind == AtomKind::LinkStart) {
        Push(kLink);
        // Tag, length and closing 0 make three words besides the name. The 0 lets
        // GenGetAttrLinkName hand out the name directly from the list.
        Push(static_cast<int32_t>(3 + atom.name.size()));
        for (XChar c : atom.name) Push(c);
        Push(0);
        linkIndex = 0;
        linkX = at;
      }
    }
    // The flag stays set, so the link goes on in the next line with a region of its own.
    if (linkIndex >= 0) region(linkX, lineEndX);
  }

  // The lines of one paragraph from `top`; returns their height.
  int32_t Paragraph(int32_t width, char align, int32_t top) {
    std::vector<Atom> atoms = ReadParagraph();
    int32_t y = top;
    // Local to the paragraph, so a link left open ends with the paragraph's last line.
    int32_t linkIndex = -1;
    int32_t linkX = 0;
    size_t begin = 0;
    while (begin < atoms.size()) {
      Line line = MeasureLine(atoms, begin, width);
      int32_t height = 0, descent = 0;
      EmitLine(atoms, line, width, align, y, height, descent, linkIndex, linkX);
      y += height + descent;
      begin = line.next;
      // Blanks and break marks at the wrap would indent the next line, so they are skipped. Link
      // marks stop the skipping and are not lost. After a line feed, leading blanks are kept.
      if (line.ending == LineEnd::Wrap)
        while (begin < atoms.size() && (atoms[begin].kind == AtomKind::Blank || atoms[begin].kind == AtomKind::Break ||
                                        atoms[begin].kind == AtomKind::Soft))
          ++begin;
    }
    return y - top;
  }

  // Writes one paragraph as a group and returns its height with both vertical margins. The left
  // margin is the group's content offset, so lines start at x 0 whatever the margin.
  int32_t ParagraphGroup(int32_t width, char align, const Margins& margins, bool hasColor, int32_t color, int32_t y) {
    size_t group = BeginGroup(0, y, width, margins.left);
    // Starts at minus the left margin to cover the full width despite the offset. It comes before
    // the text so that it is drawn beneath it, and its bottom is patched once the height is known.
    size_t background = hasColor ? Rect(-margins.left, 0, width - margins.left, 0, color) : 0;
    int32_t height = margins.top + Paragraph(width - margins.left - margins.right, align, margins.top) + margins.bottom;
    if (hasColor) Patch(background + kRectY2, height);
    EndGroup(group, y + height);
    return height;
  }

  // Fixed and percentage columns are served first, each cut to the width still left, and the stars
  // share the rest. For width 100 and 33,*,* the rest is 67, which gives 33, 33 and 34.
  static std::vector<int32_t> ColumnWidths(const std::vector<Number>& entries, int32_t width) {
    if (entries.empty()) return {width};
    std::vector<int32_t> widths(entries.size(), 0);
    int32_t fixed = 0;
    int32_t stars = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (entries[k].star) {
        ++stars;
        continue;
      }
      int32_t w = entries[k].percent ? PercentOf(entries[k].value, width) : entries[k].value;
      widths[k] = std::clamp(w, 0, std::max(width - fixed, 0));
      fixed += widths[k];
    }
    int32_t rest = std::max(width - fixed, 0);
    int32_t seen = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (!entries[k].star) continue;
      ++seen;
      // The last star takes the rounding remainder, so the stars use up the rest exactly. Without
      // stars this division is not reached.
      widths[k] = seen == stars ? rest - (rest / stars) * (stars - 1) : rest / stars;
    }
    return widths;
  }

  // Places columns side by side, then aligns them once the tallest is known. Bodies may contain
  // further layouts, which come back here through Body.
  int32_t Layout(int32_t width, const Tag& layout, int32_t y) {
    std::vector<int32_t> widths = ColumnWidths(layout.numbers, width);
    // Remembers places in the list as indexes, since the list keeps growing while later columns
    // are written.
    struct Column {
      size_t group, background, bodyBegin, bodyEnd;
      bool hasBackground;
      int32_t height;
      char align;
    };
    std::vector<Column> columns;
    size_t group = BeginGroup(0, y, width, 0);
    int32_t x = 0;
    for (int32_t columnWidth : widths) {
      Tag tag;
      // Fewer columns than widths are accepted and leave the remaining room empty.
      if (!text_[pos_] || !ParseTag(text_ + pos_, tag) || tag.kind != TagKind::Column) break;
      pos_ += tag.length;
      Margins m = MarginsOf(tag.numbers, columnWidth);
      Column column{};
      column.group = BeginGroup(x, 0, x + columnWidth, m.left);
      column.hasBackground = tag.hasColor;
      if (tag.hasColor) column.background = Rect(-m.left, 0, columnWidth - m.left, 0, tag.color);
      column.bodyBegin = list.size();
      // The nested Body returns at the next column or end tag, which the following pass or the
      // code after the loop picks up.
      column.height = m.top + Body(columnWidth - m.left - m.right, m.top, false) + m.bottom;
      column.bodyEnd = list.size();
      column.align = tag.option;
      EndGroup(column.group, column.height);
      columns.push_back(column);
      x += columnWidth;
    }
    int32_t tallest = 0;
    for (const Column& column : columns) tallest = std::max(tallest, column.height);
    for (const Column& column : columns) {
      // With a tallest column of 50 and one of 30, middle alignment moves the content down by 10
      // and bottom alignment by 20.
      int32_t shift = column.align == 'b' ? tallest - column.height
                      : column.align == 'm' ? (tallest - column.height) / 2
                                            : 0;
      // Moving the y1 and y2 of the outermost groups is enough, because what they contain is
      // relative to them. The background lies before bodyBegin and so stays put.
      for (size_t at = column.bodyBegin; at < column.bodyEnd; at += RecordLength(list.data(), at)) {
        Patch(at + 2, Word(list.data(), at + 2) + shift);
        Patch(at + kGroupY2, Word(list.data(), at + kGroupY2) + shift);
      }
      // Group and background grow to the common height; otherwise shifted content would be
      // clipped, since drawing limits content to its group.
      Patch(column.group + kGroupY2, tallest);
      if (column.hasBackground) Patch(column.background + kRectY2, tallest);
    }
    Tag end;
    // A missing end tag is tolerated: whatever stands there is left for Body.
    if (text_[pos_] && ParseTag(text_ + pos_, end) && end.kind == TagKind::End) pos_ += end.length;
    EndGroup(group, y + tallest);
    return tallest;
  }
};

// Adds up group origins on the way down, so each link remembers the absolute offset of the group
// it lies in. The record pointers lead into the list passed in.
void CollectLinks(const uint16_t* data, size_t begin, size_t end, int32_t x, int32_t y,
                  std::vector<GenAttrLink>& links) {
  for (size_t at = begin; at < end; at += RecordLength(data, at)) {
    switch (data[at]) {
      case kGroup:
        CollectLinks(data, at + kGroupHeader, at + data[at + kGroupLength], x + Word(data, at + 1) + Word(data, at + 6),
                     y + Word(data, at + 2), links);
        break;
      case kLink: links.push_back(GenAttrLink{data + at, 0, x, y}); break;
      case kArea:
        // Regions come after their link in the list, so the newest link is the owner.
        if (!links.empty()) ++links.back().NoOfRegions;
        break;
      default: break;
    }
  }
}

// The region-th "A" record of a link, null when there is none.
const uint16_t* LinkRegion(const GenAttrString* string, int32_t link, int32_t region) {
  if (!string || link < 0 || link >= string->NoOfLinks || region < 0 ||
      region >= string->Links[link].NoOfRegions)
    return nullptr;
  const uint16_t* data = string->List;
  size_t at = static_cast<size_t>(string->Links[link].Record - data);
  // Starts at the link's own record. A link's regions follow it in the same group, and the check
  // against NoOfRegions above keeps the walk from reaching those of the next link. seen starts at
  // -1 so that the first region is number 0.
  for (int32_t seen = -1; at < static_cast<size_t>(string->Size); at += RecordLength(data, at)) {
    if (data[at] == kArea && ++seen == region) return data + at;
  }
  return nullptr;
}

// Scales just the alpha in the top byte: alpha 128 with opacity 128 gives 16384 / 255 = 64.
// Opacity has to be within 0 to 255, which GenDrawAttrText ensures.
uint32_t ScaledColor(GenAttrSet* set, int32_t index, int32_t opacity) {
  uint32_t color = GenGetAttrColor(set, index);
  uint32_t alpha = (color >> 24) * static_cast<uint32_t>(opacity) / 255;
  return (color & 0x00FFFFFFu) | (alpha << 24);
}

// Draws records in list order, so later ones cover earlier ones. x and y are the origin of the
// group being drawn.
void DrawRecords(GenBitmap* destination, const XRect& clip, int32_t x, int32_t y, GenAttrSet* set,
                 const uint16_t* data, size_t begin, size_t end, int32_t blend, int32_t opacity) {
  for (size_t at = begin; at < end; at += RecordLength(data, at)) {
    switch (data[at]) {
      case kGroup: {
        XRect box{{x + Word(data, at + 1), y + Word(data, at + 2)}, {x + Word(data, at + 3), y + Word(data, at + 4)}};
        XRect inner{{std::max(box.Point1.X, clip.Point1.X), std::max(box.Point1.Y, clip.Point1.Y)},
                    {std::min(box.Point2.X, clip.Point2.X), std::min(box.Point2.Y, clip.Point2.Y)}};
        // Content is clipped to its group and to all groups around it. When nothing remains
        // visible, the whole group is skipped.
        if (inner.Point1.X < inner.Point2.X && inner.Point1.Y < inner.Point2.Y)
          DrawRecords(destination, inner, box.Point1.X + Word(data, at + 6), box.Point1.Y, set, data,
                      at + kGroupHeader, at + data[at + kGroupLength], blend, opacity);
        break;
      }
      case kRect:
        GenFillRectangle(destination, &clip, ScaledColor(set, data[at + 5], opacity), x + Word(data, at + 1),
                         y + Word(data, at + 2), x + Word(data, at + 3), y + Word(data, at + 4), blend);
        break;
      case kText:
      case kJustified: {
        GenFont* font = GenGetAttrFont(set, data[at + 4]);
        if (!font) font = GenGetAttrFont(set, 0);
        size_t length = data[at + kTextLength];
        // Takes off the words besides the text: six, or seven when the width follows. A run
        // without characters is not drawn.
        int32_t characters = static_cast<int32_t>(length) - (data[at] == kJustified ? 7 : 6);
        if (!font || characters <= 0) break;
        // The text drawing reads up to a terminating 0, which a run in the list has not.
        std::vector<XChar> text(data + at + 6, data + at + 6 + characters);
        text.push_back(0);
        uint32_t color = ScaledColor(set, data[at + 5], opacity);
        if (data[at] == kText)
          GenDrawText(destination, &clip, x + Word(data, at + 1), y + Word(data, at + 2), font, text.data(), 0,
                      characters, color, blend);
        else
          GenDrawTextJustify(destination, &clip, x + Word(data, at + 1), y + Word(data, at + 2),
                             Word(data, at + length - 1), font, text.data(), 0, characters, color, blend);
        break;
      }
      case kImage: {
        GenBitmap* bitmap = GenGetAttrBitmap(set, data[at + 3]);
        if (!bitmap) bitmap = GenGetAttrBitmap(set, 0);
        if (bitmap)
          GenCopyBitmapFrame(destination, &clip, bitmap, data[at + 4], x + Word(data, at + 1),
                             y + Word(data, at + 2), 0, 0, bitmap->FrameWidth, bitmap->FrameHeight, blend, opacity);
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// Header and three tables share one zeroed block, so slots start out null and colours as 0. The
// pointer tables come before the 32-bit colours, which keeps each table aligned. Negative counts
// are taken as 0.
extern "C" GenAttrSet* GenCreateAttrSet(int32_t fonts, int32_t bitmaps, int32_t colors) {
  fonts = std::max(fonts, 0);
  bitmaps = std::max(bitmaps, 0);
  colors = std::max(colors, 0);
  size_t size = sizeof(GenAttrSet) + static_cast<size_t>(fonts) * sizeof(GenFont*) +
                static_cast<size_t>(bitmaps) * sizeof(GenBitmap*) + static_cast<size_t>(colors) * sizeof(uint32_t);
  auto* set = static_cast<GenAttrSet*>(std::calloc(1, size));
  if (!set) return nullptr;
  set->NoOfFonts = fonts;
  set->NoOfBitmaps = bitmaps;
  set->NoOfColors = colors;
  set->Fonts = reinterpret_cast<GenFont**>(set + 1);
  set->Bitmaps = reinterpret_cast<GenBitmap**>(set->Fonts + fonts);
  set->Colors = reinterpret_cast<uint32_t*>(set->Bitmaps + bitmaps);
  return set;
}

// Releases the set and its tables, but not the fonts and bitmaps they point to; those stay with
// the caller.
extern "C" void GenFreeAttrSet(GenAttrSet* set) { std::free(set); }

// Stores the pointer alone, so the font must outlive its use through the set. An index out of
// range is ignored, as in the two setters below.
extern "C" void GenSetAttrFont(GenAttrSet* set, int32_t index, GenFont* font) {
  if (set && index >= 0 && index < set->NoOfFonts) set->Fonts[index] = font;
}
extern "C" void GenSetAttrBitmap(GenAttrSet* set, int32_t index, GenBitmap* bitmap) {
  if (set && index >= 0 && index < set->NoOfBitmaps) set->Bitmaps[index] = bitmap;
}
extern "C" void GenSetAttrColor(GenAttrSet* set, int32_t index, uint32_t color) {
  if (set && index >= 0 && index < set->NoOfColors) set->Colors[index] = color;
}
// Null for a missing set, a bad index or an empty slot alike; the layout and drawing code build
// their fallback to slot 0 on this.
extern "C" GenFont* GenGetAttrFont(GenAttrSet* set, int32_t index) {
  return set && index >= 0 && index < set->NoOfFonts ? set->Fonts[index] : nullptr;
}
extern "C" GenBitmap* GenGetAttrBitmap(GenAttrSet* set, int32_t index) {
  return set && index >= 0 && index < set->NoOfBitmaps ? set->Bitmaps[index] : nullptr;
}
extern "C" uint32_t GenGetAttrColor(GenAttrSet* set, int32_t index) {
  return set && index >= 0 && index < set->NoOfColors ? set->Colors[index] : 0;
}
extern "C" int32_t GenGetNoOfAttrFonts(GenAttrSet* set) { return set ? set->NoOfFonts : 0; }
extern "C" int32_t GenGetNoOfAttrBitmaps(GenAttrSet* set) { return set ? set->NoOfBitmaps : 0; }
extern "C" int32_t GenGetNoOfAttrColors(GenAttrSet* set) { return set ? set->NoOfColors : 0; }

// Returns null for a missing text, a layout too large for the list's words or a lack of memory.
// The exception is caught here because callers of a C interface cannot handle it.
extern "C" GenAttrString* GenParseAttrString(GenAttrSet* set, const XChar* text, int32_t width) {
  if (!text) return nullptr;
  try {
    Layouter layouter(set, text);
    layouter.Body(width, 0, true);
    // A text whose layout does not fit the 16-bit words of the list has no
    // faithful display list.
    if (layouter.overflow) return nullptr;
    const std::vector<uint16_t>& list = layouter.list;
    std::vector<GenAttrLink> links;
    CollectLinks(list.data(), 0, list.size(), 0, 0, links);
    // Rounds the list up so that the link table behind it is aligned: 5 words are 10 bytes, which
    // become 16 for an alignment of 8.
    size_t listBytes = (list.size() * sizeof(uint16_t) + alignof(GenAttrLink) - 1) / alignof(GenAttrLink) *
                       alignof(GenAttrLink);
    auto* string = static_cast<GenAttrString*>(
        std::malloc(sizeof(GenAttrString) + listBytes + links.size() * sizeof(GenAttrLink)));
    if (!string) return nullptr;
    string->Size = static_cast<int32_t>(list.size());
    string->List = reinterpret_cast<uint16_t*>(string + 1);
    std::copy(list.begin(), list.end(), string->List);
    string->NoOfLinks = static_cast<int32_t>(links.size());
    string->Links = reinterpret_cast<GenAttrLink*>(reinterpret_cast<uint8_t*>(string->List) + listBytes);
    for (size_t k = 0; k < links.size(); ++k) {
      // The records were found in the layouter's vector, which ends with this call, so each
      // pointer is moved to the same index in the copy.
      links[k].Record = string->List + (links[k].Record - list.data());
      string->Links[k] = links[k];
    }
    return string;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Frees the list and link table as well, which ends the life of names obtained from
// GenGetAttrLinkName.
extern "C" void GenFreeAttrString(GenAttrString* string) { std::free(string); }

extern "C" void GenGetAttrTextSize(GenAttrString* string, XPoint* size) {
  if (!size) return;
  *size = XPoint{0, 0};
  if (!string || string->Size == 0) return;
  const uint16_t* data = string->List;
  int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
  // Only the outermost groups are visited, as their length steps over the nested ones. Paragraph
  // groups span the full layout width, so the result's width is that of the layout and not of the
  // longest line.
  for (size_t at = 0; at < static_cast<size_t>(string->Size); at += RecordLength(data, at)) {
    if (data[at] != kGroup) continue;
    x1 = std::min<int32_t>(x1, Word(data, at + 1));
    y1 = std::min<int32_t>(y1, Word(data, at + 2));
    x2 = std::max<int32_t>(x2, Word(data, at + 3));
    y2 = std::max<int32_t>(y2, Word(data, at + 4));
  }
  if (x1 <= x2 && y1 <= y2) *size = XPoint{x2 - x1, y2 - y1};
}

extern "C" void GenDrawAttrText(GenBitmap* destination, const XRect* clip, int32_t x, int32_t y,
                                GenAttrSet* set, GenAttrString* string, int32_t blend, int32_t opacity) {
  if (!destination || !string) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // Without a clip the whole destination may be drawn on; a given clip can only narrow this area.
  XRect area{{0, 0}, {destination->Width, destination->Height}};
  if (clip)
    area = XRect{{std::max(area.Point1.X, clip->Point1.X), std::max(area.Point1.Y, clip->Point1.Y)},
                 {std::min(area.Point2.X, clip->Point2.X), std::min(area.Point2.Y, clip->Point2.Y)}};
  DrawRecords(destination, area, x, y, set, string->List, 0, static_cast<size_t>(string->Size), blend,
              std::clamp(opacity, 0, 255));
}

extern "C" int32_t GenGetNoOfAttrLinks(GenAttrString* string) { return string ? string->NoOfLinks : 0; }

extern "C" const XChar* GenGetAttrLinkName(GenAttrString* string, int32_t link) {
  if (!string || link < 0 || link >= string->NoOfLinks) return nullptr;
  // Skips tag and length. The name is not copied, so it stays valid only as long as the string.
  return reinterpret_cast<const XChar*>(string->Links[link].Record + 2);
}

extern "C" int32_t GenGetNoOfAttrLinkRegions(GenAttrString* string, int32_t link) {
  if (!string || link < 0 || link >= string->NoOfLinks) return 0;
  return string->Links[link].NoOfRegions;
}

extern "C" void GenGetAttrLinkRect(GenAttrString* string, int32_t link, int32_t region, XRect* rect) {
  if (!rect) return;
  *rect = XRect{{0, 0}, {0, 0}};
  // The rectangle was zeroed above, so a bad link or region leaves an empty one.
  const uint16_t* area = LinkRegion(string, link, region);
  if (!area) return;
  const GenAttrLink& entry = string->Links[link];
  *rect = XRect{{entry.OffsetX + Word(area, 1), entry.OffsetY + Word(area, 2)},
                {entry.OffsetX + Word(area, 3), entry.OffsetY + Word(area, 4)}};
}

extern "C" int32_t GenGetAttrLinkBaseline(GenAttrString* string, int32_t link, int32_t region) {
  const uint16_t* area = LinkRegion(string, link, region);
  // Relative to the text's origin, like the rectangle. A 0 also stands for a link or region that
  // does not exist.
  return area ? string->Links[link].OffsetY + Word(area, 5) : 0;
}
