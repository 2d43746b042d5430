// Attributed text: mark-up parsing, line layout, paragraphs and columns,
// links and drawing.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ge/ge_fixture.h"

namespace GeTest {
namespace {

// Widens byte by byte, so one char becomes one UTF-16 unit. That is right for ASCII mark-up, while
// a multi-byte character would come out as several wrong units.
std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A display-list record with the origin of the group holding it.
struct Record {
  char Tag;
  std::vector<int16_t> Words;  // the fields after the tag (a run's characters left out)
  XPoint Origin;
  std::u16string Characters;  // of a run
  // X and Y make sense only for records whose first two words are a position; the first word of an
  // L record is its length. For a G record the origin is that of the group around it, not its own.
  int32_t X() const { return Origin.X + Words[0]; }
  int32_t Y() const { return Origin.Y + Words[1]; }
};

// Walks the words from begin up to end, appending each record to out before the records nested in
// it, so the result keeps list order. The return type must stay void, because ASSERT_GT leaves the
// function with a plain return.
void Flatten(const uint16_t* data, size_t begin, size_t end, XPoint origin, std::vector<Record>& out) {
  for (size_t at = begin; at < end;) {
    char tag = static_cast<char>(data[at]);
    // The length counts the whole record in words, tag included, and for a group its nested
    // records too. It sits at a different place for each tag, while images (5) and the remaining
    // kind, rectangles (6), have a fixed size. A T run of "ab" has length 8: the tag, five fields
    // and two characters.
    size_t length = tag == 'G' ? data[at + 5] : tag == 'T' || tag == 'J' ? data[at + 3] : tag == 'L' ? data[at + 1]
                                                                    : tag == 'I'                    ? 5
                                                                                                    : 6;
    // A length of zero would leave "at" where it is and the loop would never end.
    ASSERT_GT(length, 0u);
    Record record{tag, {}, origin, {}};
    // For T, J and G the fixed fields stop before the variable part, the characters or the nested
    // records. The other kinds consist of fields up to their end.
    size_t fields = tag == 'G' ? 6 : tag == 'T' || tag == 'J' ? 5 : length - 1;
    for (size_t k = 1; k <= fields; ++k) record.Words.push_back(static_cast<int16_t>(data[at + k]));
    if (tag == 'T' || tag == 'J')
      for (size_t k = at + 6; k < at + length - (tag == 'J' ? 1 : 0); ++k) record.Characters += data[k];
    // The last word of a J record is its target width, not a character, so the loop above stops
    // one word early and the width becomes Words.back().
    if (tag == 'J') record.Words.push_back(static_cast<int16_t>(data[at + length - 1]));
    out.push_back(record);
    // Nested records start after the tag and six fields. Their x counts from the group's left edge
    // plus its content offset (Words[5]), their y from the group's top edge with no such offset.
    if (tag == 'G')
      Flatten(data, at + 7, at + length, XPoint{origin.X + record.Words[0] + record.Words[5], origin.Y + record.Words[1]},
              out);
    at += length;
  }
}

// Here "tags" is a set of letters, not a sequence: "TJ" keeps plain and justified runs alike, in
// list order.
std::vector<Record> Only(const std::vector<Record>& records, const std::string& tags) {
  std::vector<Record> out;
  for (const Record& r : records)
    if (tags.find(r.Tag) != std::string::npos) out.push_back(r);
  return out;
}

// Gives each test an attribute set with two fonts and four colours, and owns the strings parsed
// through it. Most checks read the flattened display list instead of pixels, with expected
// positions computed from the font's own metrics.
class AttrTextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    small_ = Font(kScreen16);
    large_ = Font(kScreen28);
    // Room for two fonts, two bitmaps and four colours. The bitmap slots stay empty here; the
    // image tests fill them before they parse.
    set_ = GenCreateAttrSet(2, 2, 4);
    ASSERT_TRUE(small_ && large_ && set_);
    GenSetAttrFont(set_, 0, small_);
    GenSetAttrFont(set_, 1, large_);
    GenSetAttrColor(set_, 0, 0xFFFFFFFFu);
    GenSetAttrColor(set_, 1, 0xFFFF4040u);
    GenSetAttrColor(set_, 2, 0xFF40A0FFu);
    GenSetAttrColor(set_, 3, 0xFF304050u);
  }
  // Releases in the reverse order of creation: the strings parsed with the set, then the set, then
  // what the base fixture made.
  void TearDown() override {
    for (GenAttrString* s : strings_) GenFreeAttrString(s);
    GenFreeAttrSet(set_);
    EngineTest::TearDown();
  }
  // The fixture keeps the string and frees it in TearDown, so a test must not free it too. The
  // UTF-16 copy of the mark-up ends with this call, yet the tests go on using the string
  // afterwards.
  GenAttrString* ParseString(const std::string& markup, int32_t width) {
    std::u16string text = Text(markup);
    GenAttrString* string = GenParseAttrString(set_, text.c_str(), width);
    if (string) strings_.push_back(string);
    return string;
  }
  // A failed parse gives an empty list, so callers check the record count before they index into
  // it.
  std::vector<Record> Parse(const std::string& markup, int32_t width) {
    std::vector<Record> records;
    GenAttrString* string = ParseString(markup, width);
    if (string) Flatten(string->List, 0, static_cast<size_t>(string->Size), XPoint{0, 0}, records);
    return records;
  }
  // Null stands for the small font, since a default argument cannot name a non-static member.
  int32_t Width(const std::string& text, GenFont* font = nullptr) {
    std::u16string t = Text(text);
    return GenGetTextWidth(font ? font : small_, t.c_str(), 0, -1);
  }
  // The characters of the runs on each baseline, top to bottom.
  std::vector<std::u16string> Lines(const std::vector<Record>& records) {
    std::vector<std::pair<int32_t, std::u16string>> lines;
    for (const Record& run : Only(records, "TJ")) {
      // Only neighbouring runs are joined. A baseline that comes back later in the list, as in a
      // second column, starts a new entry.
      if (lines.empty() || lines.back().first != run.Y()) lines.emplace_back(run.Y(), u"");
      lines.back().second += run.Characters;
    }
    std::vector<std::u16string> out;
    for (auto& line : lines) out.push_back(line.second);
    return out;
  }

  GenFont* small_ = nullptr;
  GenFont* large_ = nullptr;
  GenAttrSet* set_ = nullptr;

 private:
  std::vector<GenAttrString*> strings_;
};

// A negative count gives an empty array. Index 2 of two colours and index 1 of one font are just
// past the end: those stores are dropped, and reads outside an array or on a null set give 0 or
// null.
TEST_F(AttrTextTest, SetStoresEntriesOnlyWithinItsArrays) {
  GenAttrSet* set = GenCreateAttrSet(1, -4, 2);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GenGetNoOfAttrFonts(set), 1);
  EXPECT_EQ(GenGetNoOfAttrBitmaps(set), 0);
  EXPECT_EQ(GenGetNoOfAttrColors(set), 2);
  GenSetAttrColor(set, 1, 0x11223344u);
  GenSetAttrColor(set, 2, 0x55667788u);
  GenSetAttrFont(set, 1, small_);
  EXPECT_EQ(GenGetAttrColor(set, 1), 0x11223344u);
  EXPECT_EQ(GenGetAttrColor(set, 2), 0u);
  EXPECT_EQ(GenGetAttrColor(set, -1), 0u);
  EXPECT_EQ(GenGetAttrFont(set, 0), nullptr);
  EXPECT_EQ(GenGetAttrFont(set, 1), nullptr);
  EXPECT_EQ(GenGetAttrBitmap(set, 0), nullptr);
  EXPECT_EQ(GenGetNoOfAttrFonts(nullptr), 0);
  EXPECT_EQ(GenGetAttrColor(nullptr, 0), 0u);
  GenFreeAttrSet(set);
}

// Tags, escapes and text that only looks like a tag, read into runs of
// (characters, font, colour).
TEST_F(AttrTextTest, MarkupBecomesRunsOfFontAndColour) {
  struct Run {
    std::u16string Characters;
    int16_t Font, Color;
  };
  struct Case {
    const char* Markup;
    std::vector<Run> Runs;
  };
  // A tag without a number, as in {fnt}, returns to entry 0. Underline and link tags do not split
  // a run. "%" makes the next character plain text, so "%{" shows a brace and "%%" a percent sign.
  // Unknown or unclosed tags stay as text, and "^" and "~" vanish where the line does not break.
  const Case cases[] = {
      {"a{fnt1}b", {{u"a", 0, 0}, {u"b", 1, 0}}},
      {"x{fnt1}y{fnt}z", {{u"x", 0, 0}, {u"y", 1, 0}, {u"z", 0, 0}}},
      {"{clr2}ab{clr1}c", {{u"ab", 0, 2}, {u"c", 0, 1}}},
      {"a{ul+}b{ul-}c", {{u"abc", 0, 0}}},
      {"%{fnt1} 100%%", {{u"{fnt1} 100%", 0, 0}}},
      {"{bogus}x", {{u"{bogus}x", 0, 0}}},
      {"{fnt1", {{u"{fnt1", 0, 0}}},
      {"a^b~c", {{u"abc", 0, 0}}},
      {"go{lnk:here}there{lnk}", {{u"gothere", 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    std::vector<Record> runs = Only(Parse(c.Markup, 400), "T");
    ASSERT_EQ(runs.size(), c.Runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].Characters, c.Runs[i].Characters);
      // Words 3 and 4 are indices into the attribute set, not the font or colour itself.
      EXPECT_EQ(runs[i].Words[3], c.Runs[i].Font);
      EXPECT_EQ(runs[i].Words[4], c.Runs[i].Color);
    }
    for (const Record& run : runs) EXPECT_EQ(run.Y(), runs[0].Y());
  }
  // A font change keeps one baseline, set by the larger font, and the second
  // run starts where the first one's advance ends.
  std::vector<Record> runs = Only(Parse("a{fnt1}b", 400), "T");
  // The first run is in the small font, yet its baseline lies at the large font's ascent. Indexing
  // both runs needs no size check here, as the first case above has the same mark-up and asserts
  // two runs.
  EXPECT_EQ(runs[0].Y(), large_->Ascent);
  EXPECT_EQ(runs[1].X(), Width("a"));
}

// Where lines break: blanks, "^", "~" (showing "-"), line breaks, and the
// character that no longer fits when there is no break point.
TEST_F(AttrTextTest, LinesBreakAtTheLastBreakPointThatFits) {
  struct Case {
    const char* Markup;
    std::string WidthOf;  // the line width is this text's width in font 0
    std::vector<std::u16string> Lines;
  };
  // Each width is just enough for the named text. All blanks at a break are dropped, however many.
  // "aaa^bbb" has room for one "b" but still breaks at the mark, and "abc~de" needs room for the
  // hyphen it shows. Even at the width of an empty text a line takes one character, so "w" is
  // still laid out.
  const Case cases[] = {
      {"aa bb cc", "aa bb", {u"aa bb", u"cc"}},
      {"aa bb   cc", "aa bb", {u"aa bb", u"cc"}},
      {"aaa^bbb", "aaab", {u"aaa", u"bbb"}},
      {"abc~de", "abc-", {u"abc-", u"de"}},
      {"abc~def", "abcdef", {u"abcdef"}},
      {"abcdef", "abc", {u"abc", u"def"}},
      {"ab\ncd ef", "abcdefgh", {u"ab", u"cd ef"}},
      {"w", "", {u"w"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    EXPECT_EQ(Lines(Parse(c.Markup, Width(c.WidthOf))), c.Lines);
  }
}

// Paragraph alignment and margins place the text of a one-line paragraph.
TEST_F(AttrTextTest, ParagraphsAlignWithinTheirMargins) {
  const int32_t ok = Width("ok");
  struct Case {
    const char* Markup;
    int32_t Width;
    int32_t X;  // of the run
  };
  // The first two numbers are the left and right margins, in pixels or as a percentage of the
  // width. With 10% of 200 the right margin is 20, so right-aligned text ends at 180. A single
  // justified line is also a last line and stays at the left.
  const Case cases[] = {
      {"{parl}ok", 300, 0},
      {"{parr}ok", 300, 300 - ok},
      {"{parc}ok", 300, (300 - ok) / 2},
      {"{parj}ok", 300, 0},
      {"{par25}ok", 300, 25},
      {"{parr10%,10%}ok", 200, 180 - ok},
      {"{parr0,15%}ok", 30, 30 - 4 - ok},   // 4.5 rounds down
      {"{parr0,17%}ok", 30, 30 - 5 - ok},   // 5.1 rounds to 5
      {"{par500}ok", 300, 300},             // the left margin is held to the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    // X() adds up the group offsets, so it already includes the left margin. Both run tags are
    // accepted because the case is about position, not about the kind of run.
    std::vector<Record> runs = Only(Parse(c.Markup, c.Width), "TJ");
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].X(), c.X);
  }
}

TEST_F(AttrTextTest, JustifiedParagraphWidensOnlyItsWrappedLines) {
  // The ten spare pixels let "aa bb cc" fit with room to spread, but not "dd" as well. "dd" ends
  // at a line break and "ee ff" ends the paragraph, so neither is widened and one J record
  // remains.
  int32_t width = Width("aa bb cc") + 10;
  std::vector<Record> records = Parse("{parj}aa bb cc dd\nee ff", width);
  std::vector<Record> justified = Only(records, "J");
  ASSERT_EQ(justified.size(), 1u);
  EXPECT_EQ(justified[0].Characters, u"aa bb cc");
  EXPECT_EQ(justified[0].Words.back(), width);
  EXPECT_EQ(Lines(records), (std::vector<std::u16string>{u"aa bb cc", u"dd", u"ee ff"}));
}

// Background colours cover the paragraph with its margins; following
// paragraphs stack below; the text size encloses everything.
TEST_F(AttrTextTest, ParagraphsStackWithTheirBackgrounds) {
  GenAttrString* string = ParseString("{par10,20,4,6:3}one{par}two", 200);
  ASSERT_NE(string, nullptr);
  std::vector<Record> records;
  Flatten(string->List, 0, static_cast<size_t>(string->Size), XPoint{0, 0}, records);
  std::vector<Record> groups = Only(records, "G");
  std::vector<Record> rects = Only(records, "R");
  ASSERT_EQ(groups.size(), 3u);  // the empty first paragraph, then the two
  // Lines advance by the ascent plus twice the descent, one descent more than the ink height used
  // for link regions and images.
  int32_t line = small_->Ascent + 2 * small_->Descent;
  // Box (0, 0)-(200, height with the margins), content offset by the left margin.
  EXPECT_EQ(groups[1].Words[2], 200);
  EXPECT_EQ(groups[1].Words[3], 4 + line + 6);
  EXPECT_EQ(groups[1].Words[5], 10);
  ASSERT_EQ(rects.size(), 1u);
  // The rectangle is relative to the content origin, which lies 10 to the right of the group's
  // edge. So -10 to 190 covers 0 to 200, the full width including both margins.
  EXPECT_EQ(rects[0].Words, (std::vector<int16_t>{-10, 0, 190, static_cast<int16_t>(4 + line + 6), 3}));
  std::vector<Record> runs = Only(records, "T");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].X(), 10);
  EXPECT_EQ(runs[0].Y(), 4 + small_->Ascent);
  EXPECT_EQ(runs[1].Y(), 4 + line + 6 + small_->Ascent);
  XPoint size{};
  GenGetAttrTextSize(string, &size);
  // The height is the first paragraph with its margins of 4 and 6 plus one line for the second.
  // The width is the one given to the parser, not that of the longest line.
  EXPECT_EQ(size, (XPoint{200, 4 + line + 6 + line}));
}

TEST_F(AttrTextTest, LayoutWidthsShareTheRestAndAreCut) {
  struct Case {
    const char* Markup;
    std::vector<int16_t> Widths;
  };
  // At a width of 101, percentages and equal shares are rounded down and the last "*" takes what
  // is left: 20% is 20, and 101 - 30 - 20 leaves 51. Three stars give 33, 33 and 35. A fixed width
  // is cut to the remaining room, so the second 80 becomes 21. An empty {lay} is one column of
  // full width, and an unused column does not widen the used one.
  const Case cases[] = {
      {"{lay*,*}{col}x{col}y{end}", {50, 51}},
      {"{lay30,20%,*}{col}a{col}b{col}c{end}", {30, 20, 51}},
      {"{lay*,*,*}{col}a{col}b{col}c{end}", {33, 33, 35}},
      {"{lay80,80}{col}a{col}b{end}", {80, 21}},
      {"{lay}{col}a{end}", {101}},
      {"{lay*,*}{col}only{end}", {50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    std::vector<Record> groups = Only(Parse(c.Markup, 101), "G");
    // Groups: the empty first paragraph, the layout, then each column followed by its paragraph.
    ASSERT_EQ(groups.size(), 2 + 2 * c.Widths.size());
    int16_t x = 0;
    for (size_t k = 0; k < c.Widths.size(); ++k) {
      // Columns and their paragraphs alternate from index 2 on, so column k is at 2 + 2k. Each
      // must begin where the one before it ends, with no gap.
      const Record& column = groups[2 + 2 * k];
      EXPECT_EQ(column.Words[0], x);
      EXPECT_EQ(column.Words[2] - column.Words[0], c.Widths[k]);
      x = column.Words[2];
    }
  }
}

TEST_F(AttrTextTest, ColumnsAlignWithinTheTallestAndTextFollowsTheLayout) {
  std::vector<Record> records = Parse("{lay*,*,*}{colt}t{colb}b{col:3}x\nx\nx{end}after", 300);
  // Run 0 is "t", run 1 is "b", runs 2 to 4 are the three lines of "x", and run 5 is "after".
  std::vector<Record> runs = Only(records, "T");
  ASSERT_EQ(runs.size(), 6u);
  int32_t line = small_->Ascent + 2 * small_->Descent;
  EXPECT_EQ(runs[0].Y(), small_->Ascent);              // top
  EXPECT_EQ(runs[1].Y(), runs[4].Y());                 // bottom: on the tallest column's last line
  EXPECT_EQ(runs[2].Y(), small_->Ascent);              // the tallest one itself
  EXPECT_EQ(runs[5].Y(), 3 * line + small_->Ascent);   // after the layout
  // The column background stretches to the tallest column.
  std::vector<Record> rects = Only(records, "R");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].Words[3] - rects[0].Words[1], 3 * line);
}

TEST_F(AttrTextTest, LinkSpanningTwoLinesHasTwoRegions) {
  // At this width the lines are "see the", "next" and "page x", so the first link is split by the
  // first break and the second link lies on the third line.
  int32_t width = Width("see the");
  GenAttrString* string = ParseString("see {lnk:more}the next{lnk} page {lnk:end}x{lnk}", width);
  ASSERT_NE(string, nullptr);
  ASSERT_EQ(GenGetNoOfAttrLinks(string), 2);
  EXPECT_EQ(std::u16string(GenGetAttrLinkName(string, 0)), u"more");
  EXPECT_EQ(std::u16string(GenGetAttrLinkName(string, 1)), u"end");
  EXPECT_EQ(GenGetAttrLinkName(string, 2), nullptr);
  ASSERT_EQ(GenGetNoOfAttrLinkRegions(string, 0), 2);
  EXPECT_EQ(GenGetNoOfAttrLinkRegions(string, 1), 1);
  int32_t line = small_->Ascent + 2 * small_->Descent;
  int32_t height = small_->Ascent + small_->Descent;
  struct Case {
    int32_t Link, Region;
    XRect Rect;
    int32_t Baseline;
  };
  // A region runs from the first to the last linked character of its line and is one ink height
  // tall. A link or region index out of range gives an empty rectangle and baseline 0.
  const Case cases[] = {
      {0, 0, {{Width("see "), 0}, {Width("see the"), height}}, small_->Ascent},
      {0, 1, {{0, line}, {Width("next"), line + height}}, line + small_->Ascent},
      {0, 2, {{0, 0}, {0, 0}}, 0},
      {1, 0, {{Width("page "), 2 * line}, {Width("page x"), 2 * line + height}}, 2 * line + small_->Ascent},
      {2, 0, {{0, 0}, {0, 0}}, 0},
      {-1, 0, {{0, 0}, {0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "link " << c.Link << " region " << c.Region);
    // Starts with non-zero corners, so that the zero cases prove the call wrote the rectangle.
    XRect rect{{1, 1}, {1, 1}};
    GenGetAttrLinkRect(string, c.Link, c.Region, &rect);
    EXPECT_EQ(rect, c.Rect);
    EXPECT_EQ(GenGetAttrLinkBaseline(string, c.Link, c.Region), c.Baseline);
  }
}

TEST_F(AttrTextTest, LinkRegionsCarryTheOffsetOfTheirGroup) {
  GenAttrString* string = ParseString("{lay100,*}{col}x{col20}{lnk:a}y{lnk}{end}", 300);
  ASSERT_NE(string, nullptr);
  ASSERT_EQ(GenGetNoOfAttrLinks(string), 1);
  XRect rect{};
  GenGetAttrLinkRect(string, 0, 0, &rect);
  // The second column starts at 100 and its left margin adds 20.
  EXPECT_EQ(rect.Point1.X, 120);
  EXPECT_EQ(rect.Point2.X, 120 + Width("y"));
}

TEST_F(AttrTextTest, ImagesSitInTheLineByTheirAlignment) {
  GenBitmap* image = NewBitmap(60, 50, 0xFF00C000u);  // two frames of 30 x 50
  image->FrameWidth = 30;
  GenSetAttrBitmap(set_, 0, image);
  // The digits name the bitmap and, after the dot, the frame; both default to 0. Index 7 is
  // outside the set's two slots, yet it still yields a record.
  std::vector<Record> records = Parse("x{imgt0.1}{img}{imgb}{img7}", 300);
  std::vector<Record> images = Only(records, "I");
  ASSERT_EQ(images.size(), 4u);
  int32_t x = Width("x");
  // Images advance by the width of one frame, 30, and not by the bitmap's 60. The fourth therefore
  // sits at x + 90.
  EXPECT_EQ(images[0].Words, (std::vector<int16_t>{static_cast<int16_t>(x), 0, 0, 1}));
  EXPECT_EQ(images[1].Words, (std::vector<int16_t>{static_cast<int16_t>(x + 30), 0, 0, 0}));
  EXPECT_EQ(images[2].Words[1], 0);
  EXPECT_EQ(images[3].Words, (std::vector<int16_t>{static_cast<int16_t>(x + 90), 0, 7, 0}));
  // The image sets the line's height; the text's baseline is centred in it.
  std::vector<Record> runs = Only(records, "T");
  int32_t ink = small_->Ascent + small_->Descent;
  // The ink height is centred in the 50 pixels of the image, and the baseline lies one ascent
  // below the top of the ink.
  EXPECT_EQ(runs[0].Y(), small_->Ascent + (50 - ink) / 2);
  // With a short image, "t", "m" and "b" differ.
  GenBitmap* dot = NewBitmap(6, 6, 0xFFFF0000u);
  GenSetAttrBitmap(set_, 1, dot);
  // The large "X" now sets the line height, leaving the 6-pixel image room to move: top at 0,
  // centred at half the spare height, bottom at the whole of it.
  images = Only(Parse("{fnt1}X{imgt1}{img1}{imgb1}", 300), "I");
  ASSERT_EQ(images.size(), 3u);
  int32_t height = large_->Ascent + large_->Descent;
  EXPECT_EQ(images[0].Words[1], 0);
  EXPECT_EQ(images[1].Words[1], (height - 6) / 2);
  EXPECT_EQ(images[2].Words[1], height - 6);
}

TEST_F(AttrTextTest, UnderlineLiesOneToTwoThicknessesBelowTheBaseline) {
  std::vector<Record> records = Parse("a{clr2}{ul+}bc{ul-}d", 300);
  std::vector<Record> rects = Only(records, "R");
  std::vector<Record> runs = Only(records, "T");
  ASSERT_EQ(rects.size(), 1u);
  GenGlyph* hyphen = GenLoadGlyph(small_, u'-');
  ASSERT_NE(hyphen, nullptr);
  // The underline is as thick as the font's hyphen is high, but at least one pixel.
  int16_t thickness = static_cast<int16_t>(std::max<int32_t>(hyphen->Height, 1));
  GenFreeGlyph(hyphen);
  int16_t baseline = static_cast<int16_t>(runs[0].Y());
  // The line spans just "bc", from the advance of "a" to that of "abc", in the colour current
  // there, index 2. With a thickness of 2 and a baseline of 14 it would cover 16 to 18.
  EXPECT_EQ(rects[0].Words, (std::vector<int16_t>{static_cast<int16_t>(Width("a")),
                                                  static_cast<int16_t>(baseline + thickness),
                                                  static_cast<int16_t>(Width("abc")),
                                                  static_cast<int16_t>(baseline + 2 * thickness), 2}));
}

TEST_F(AttrTextTest, NullArgumentsYieldEmptyResults) {
  EXPECT_EQ(GenParseAttrString(set_, nullptr, 100), nullptr);
  // The non-zero start shows that a null string resets the size instead of leaving it alone.
  XPoint size{3, 3};
  GenGetAttrTextSize(nullptr, &size);
  EXPECT_EQ(size, (XPoint{0, 0}));
  EXPECT_EQ(GenGetNoOfAttrLinks(nullptr), 0);
  EXPECT_EQ(GenGetNoOfAttrLinkRegions(nullptr, 0), 0);
  EXPECT_EQ(GenGetAttrLinkName(nullptr, 0), nullptr);
  // A set without fonts still lays the text out, and drawing it draws nothing.
  GenAttrSet* empty = GenCreateAttrSet(0, 0, 0);
  std::u16string text = u"abc";
  GenAttrString* string = GenParseAttrString(empty, text.c_str(), 100);
  ASSERT_NE(string, nullptr);
  GenBitmap* screen = NewBitmap(40, 20, 0xFF000000u);
  GenDrawAttrText(screen, nullptr, 0, 0, empty, string, 1, 255);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(screen, x, y), 0xFF000000u);
  // This string came straight from the parser and not through ParseString, so TearDown does not
  // know of it. The same holds for the local set.
  GenFreeAttrString(string);
  GenFreeAttrSet(empty);
}

// Drawing a run is drawing its text with the engine; opacity scales the
// colour's alpha; nothing lands outside the clip.
TEST_F(AttrTextTest, DrawingMatchesTheEngineTextAndScalesAlphaByOpacity) {
  GenAttrString* string = ParseString("{clr1}ab", 200);
  ASSERT_NE(string, nullptr);
  const std::u16string ab = u"ab";
  for (int32_t opacity : {255, 128, 0}) {
    SCOPED_TRACE(opacity);
    GenBitmap* drawn = NewBitmap(60, 30, 0xFF000000u);
    GenBitmap* expected = NewBitmap(60, 30, 0xFF000000u);
    GenDrawAttrText(drawn, nullptr, 5, 3, set_, string, 1, opacity);
    // Colour 1 is fully opaque, so its scaled alpha equals the opacity: 255 * 128 / 255 is 128. At
    // 0 the bitmap must stay black.
    uint32_t alpha = 0xFFu * static_cast<uint32_t>(opacity) / 255;
    // GenDrawText takes the baseline while GenDrawAttrText takes the top of the text, hence the
    // added ascent.
    GenDrawText(expected, nullptr, 5, 3 + small_->Ascent, small_, ab.c_str(), 0, -1, (alpha << 24) | 0xFF4040u, 1);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 60; ++x) ASSERT_EQ(PixelAt(drawn, x, y), PixelAt(expected, x, y)) << x << "," << y;
  }
  GenBitmap* clipped = NewBitmap(60, 30, 0xFF000000u);
  // The right edge is exclusive, so columns 0 to 8 may change and column 9 may not. The text
  // starts at 5 and runs across that edge.
  XRect clip{{0, 0}, {9, 30}};
  GenDrawAttrText(clipped, &clip, 5, 3, set_, string, 1, 255);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 9; x < 60; ++x) ASSERT_EQ(PixelAt(clipped, x, y), 0xFF000000u) << x << "," << y;
}

// One scene with every kind of record, compared with its reviewed picture.
TEST_F(AttrTextTest, RichTextSceneMatchesItsReference) {
  GenBitmap* image = NewBitmap(24, 12);
  GenFillRectangle(image, nullptr, 0xFF40C040u, 0, 0, 12, 12, 0);
  GenFillRectangle(image, nullptr, 0xFFE0C040u, 12, 0, 24, 12, 0);
  // Splits the bitmap into two 12 x 12 frames, green and yellow, so the picture shows whether
  // {img} and {imgb0.1} pick the right one.
  image->FrameWidth = 12;
  GenSetAttrBitmap(set_, 0, image);
  GenAttrString* string = ParseString(
      "{parc4,4,2,2:3}{fnt1}Rich {clr2}text{clr0}"
      "{parj6,6,4}Justified lines spread their blanks, but the last line of a paragraph stays left."
      "{par6,6,4}A {ul+}{clr1}link{ul-}{clr0} with a soft hy~phen{img} and an image{imgb0.1}."
      "{lay*,40%}{colt0,6:3}{parr}left column{colb6}{par}right column\nsecond line{end}",
      240);
  ASSERT_NE(string, nullptr);
  XPoint size{};
  GenGetAttrTextSize(string, &size);
  EXPECT_EQ(size.X, 240);
  // Leaves a border of 10 pixels on each side: 240 + 20 is 260, and the height follows the
  // measured text. A change in layout height therefore also changes the size of the picture.
  GenBitmap* screen = NewBitmap(260, size.Y + 20, 0xFF101820u);
  GenDrawAttrText(screen, nullptr, 10, 10, set_, string, 1, 255);
  EXPECT_TRUE(MatchesReference(screen, "attr_text"));
}

}  // namespace
}  // namespace GeTest
