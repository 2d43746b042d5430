/*
 * Puts the font engine through its plain calls: the glyph cache and its budget, fonts shared
 * between users, and text that is measured, drawn and wrapped. Fonts got through Font() belong to
 * the fixture and are freed at its end, while glyphs and shared fonts are loaded here by hand and
 * have to be given back by the test. Expected widths are mostly worked out from other measurements
 * of the same font, so few pixel counts are fixed. Wrapped text goes through Wrap, which turns the
 * engine's packed buffer into a vector that can be compared whole.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ge/ge_fixture.h"

namespace GeTest {
namespace {

using FontTest = EngineTest;

// The fixture has already started the cache with 20000, so both calls here set the budget anew.
// The request for 100 is raised to 4096, and 20000 is taken as it is.
TEST_F(FontTest, BudgetHasAFloorOf4096) {
  GenInitGlyphCache(100);
  EXPECT_EQ(GenMaxCacheSize, 4096u);
  GenInitGlyphCache(20000);
  EXPECT_EQ(GenMaxCacheSize, 20000u);
}

TEST_F(FontTest, ScreenFontMetricsFollowItsHeight) {
  GenFont* font = Font(kScreen28);
  ASSERT_NE(font, nullptr);
  EXPECT_NEAR(font->Ascent + font->Descent, 28, 1);
  EXPECT_GT(font->Ascent, font->Descent);
  EXPECT_EQ(font->Mode, GEN_FONT_MODE_GREY);
}

// A compiled-in font let go of stays loaded for its next user, up to a
// bound; two users at once each have their own; the engine's end lets go of
// every kept one.
TEST_F(FontTest, ASharedFontLetGoOfIsFoundAgainUntilTheEngineEnds) {
  GenFont* first = GenLoadSharedFont(&kScreen28);
  ASSERT_NE(first, nullptr);
  GenFont* second = GenLoadSharedFont(&kScreen28);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "a font in use is nobody else's";
  // The order of the two frees matters: first goes last, which is why the next load is expected to
  // return first and not second.
  GenFreeFont(second);
  GenFreeFont(first);
  GenFont* again = GenLoadSharedFont(&kScreen28);
  EXPECT_EQ(again, first) << "the font let go of last comes back first";
  EXPECT_NEAR(again->Ascent + again->Descent, 28, 1);
  GenGlyph* glyph = GenLoadGlyph(again, u'A');
  ASSERT_NE(glyph, nullptr);
  EXPECT_GT(glyph->Width, 0);
  GenFreeGlyph(glyph);
  GenFreeFont(again);

  // Each of many fonts let go of pushes the oldest kept one out.
  std::vector<GenFont*> many;
  // Even turns load the 28-pixel font and odd ones the 16-pixel font, ten of each. All twenty are
  // held together before any is freed, so no load can be served by a font this loop has just let
  // go of.
  for (int i = 0; i < 20; ++i) many.push_back(GenLoadSharedFont(i % 2 ? &kScreen16 : &kScreen28));
  for (GenFont* font : many) GenFreeFont(font);

  // After the engine's end a font is opened anew in the new engine.
  GenDoneGlyphCache();
  GenInitGlyphCache(20000);
  GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
  // The font is not compared with the earlier pointers, as new memory may have an old address. The
  // engine is left running with the font file registered, because the fixture's TearDown ends it
  // once more.
  GenFont* fresh = GenLoadSharedFont(&kScreen16);
  ASSERT_NE(fresh, nullptr);
  glyph = GenLoadGlyph(fresh, u'A');
  ASSERT_NE(glyph, nullptr);
  GenFreeGlyph(glyph);
  GenFreeFont(fresh);
}

TEST_F(FontTest, UnknownFontFileIsReported) {
  EXPECT_EQ(Printed([] { GenRegisterFont("/nowhere/font.ttf"); }),
            "The registration of the font file '/nowhere/font.ttf' is failed. The iType(R) font engine has raised the "
            "error code '4'.\n");
}

TEST_F(FontTest, BoldItalicFaceIsLookedUpByItsFullName) {
  GenFont* font = nullptr;
  std::string out = Printed([&] { font = Font(kBoldItalic); });
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // output begins and leaves the rest of the message open.
  EXPECT_EQ(out.rfind("The font 'TiresiasScreenfont Bold Italic' is not available.", 0), 0u) << out;
  // A missing face does not make the load fail: the caller gets a font object, and the lack shows
  // only when a glyph is asked for.
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GenLoadGlyph(font, u'a'), nullptr) << "a face that is not there yields no glyphs";
}

TEST_F(FontTest, CachedGlyphIsSharedThenDroppedWhenUnlockedAndOverBudget) {
  GenInitGlyphCache(4096);
  GenFont* font = Font(kScreen28);
  GenGlyph* first = GenLoadGlyph(font, u'A');
  ASSERT_NE(first, nullptr);
  // The second load returns the same object and adds a lock, so LockCount is 2 and two frees are
  // needed to bring it to 0. The third free finds no lock left and is reported.
  EXPECT_EQ(GenLoadGlyph(font, u'A'), first);
  EXPECT_EQ(first->LockCount, 2);
  GenFreeGlyph(first);
  GenFreeGlyph(first);
  EXPECT_NE(Printed([&] { GenFreeGlyph(first); }).find("Invalid parameter"), std::string::npos);
  // Fill the cache beyond its budget with other glyphs; the next load trims.
  for (XChar c = u'B'; c <= u'Z'; ++c) GenFreeGlyph(GenLoadGlyph(font, c));
  // Trimming happens during a load, so one more load is made after the loop to act on whatever the
  // loop's glyphs added.
  GenFreeGlyph(GenLoadGlyph(font, u'a'));
  // The cache may exceed its budget by the glyph added last. At 28 pixels the allowance is 32 +
  // 784, so the limit here is 4096 + 816 = 4912.
  EXPECT_LE(GenCacheSize, GenMaxCacheSize + 32 + 28 * 28);
  bool found = false;
  for (GenGlyph* g = GenCacheFirst; g; g = g->Next) found |= g->Code == u'A';
  EXPECT_FALSE(found);
  // A glyph dropped is made again when next asked for.
  GenGlyph* again = GenLoadGlyph(font, u'A');
  // Code and lock count are checked instead of the pointer, since the new glyph may get the
  // address of the dropped one.
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Code, u'A');
  EXPECT_EQ(again->LockCount, 1);
  GenFreeGlyph(again);
}

TEST_F(FontTest, LockedGlyphsSurviveTrimming) {
  GenInitGlyphCache(4096);
  GenFont* font = Font(kScreen28);
  // This lock is kept while 26 letters and a digit go through the smallest budget. Getting the
  // same pointer back with LockCount 2, one lock from here and one from the later load, shows that
  // the glyph was never dropped and remade.
  GenGlyph* held = GenLoadGlyph(font, u'M');
  for (XChar c = u'a'; c <= u'z'; ++c) GenFreeGlyph(GenLoadGlyph(font, c));
  GenFreeGlyph(GenLoadGlyph(font, u'0'));
  EXPECT_EQ(GenLoadGlyph(font, u'M'), held);
  EXPECT_EQ(held->LockCount, 2);
  GenFreeGlyph(held);
  GenFreeGlyph(held);
}

TEST_F(FontTest, TextWidthCountsAdvances) {
  GenFont* font = Font(kScreen16);
  int32_t a = GenGetTextWidth(font, u"a", 0, 0);
  int32_t b = GenGetTextWidth(font, u"b", 0, 0);
  EXPECT_GT(a, 0);
  // The last two arguments are the start and the count, and a count of 0 measures to the end. The
  // width is the plain sum of the advances, so the order of the letters makes no difference.
  EXPECT_EQ(GenGetTextWidth(font, u"abab", 0, 0), 2 * (a + b));
  // Start 1 and count 2 measure "ba". Below, start 3 with count 10 stops at the end of the text
  // and measures the last "b" alone.
  EXPECT_EQ(GenGetTextWidth(font, u"abab", 1, 2), a + b);
  EXPECT_EQ(GenGetTextWidth(font, u"abab", 3, 10), b);
  EXPECT_NE(Printed([&] { EXPECT_EQ(GenGetTextWidth(font, nullptr, 0, 0), 0); }).find("Invalid parameter"),
            std::string::npos);
}

TEST_F(FontTest, TextSizeIsTheInkBounds) {
  GenFont* font = Font(kScreen28);
  XRect rect;
  GenGetTextSize(font, u"Hx", 0, 0, &rect);
  // The box is relative to the pen on the baseline, with Y growing downwards, so ink above the
  // baseline has a negative Y.
  EXPECT_LT(rect.Point1.Y, 0);
  EXPECT_GE(rect.Point2.Y, 0);
  EXPECT_GT(rect.Point2.X, rect.Point1.X);
  // Ink may reach slightly past the last advance, hence the 2 pixels of slack.
  EXPECT_LE(rect.Point2.X, GenGetTextWidth(font, u"Hx", 0, 0) + 2);
  GenGetTextSize(font, u"", 0, 0, &rect);
  // With no ink the box stays inside out, 65535 on the left and -65535 on the right. A width taken
  // from it would be -131070, so a caller must handle empty text before using the box.
  EXPECT_EQ(rect.Point1.X, 0xFFFF);
  EXPECT_EQ(rect.Point2.X, -0xFFFF);
}

// Declared ahead of its definition for the tests in between. The default height can stand only
// here, as C++ does not let the definition repeat it.
std::vector<uint16_t> Wrap(GenFont* font, const XChar* text, int32_t width, int32_t height = 1000);

// Columns of the bitmap with any ink, as a string of '#' and '.'.
std::string InkColumns(GenBitmap* bitmap) {
  // A column counts as lit if one of its pixels is not 0, alpha included. The bitmap must
  // therefore be made without a fill colour, or every column would read as ink.
  Gen::Image image;
  Gen::ReadBitmap(bitmap, &image);
  std::string columns;
  for (int32_t x = 0; x < image.Width; ++x) {
    bool lit = false;
    for (int32_t y = 0; y < image.Height; ++y) lit |= image.At(x, y) != 0;
    columns += lit ? '#' : '.';
  }
  return columns;
}

// Every character the screen font lacks, whatever its script, shows one mark
// that takes room and ink, as a byte that is not UTF-8 (U+FFFD) does; a
// character beyond the 16-bit range (two halves) is one mark too.
TEST_F(FontTest, CharacterTheFontLacksShowsOneMark) {
  GenFont* font = Font(kScreen28);
  const int32_t mark = GenGetTextWidth(font, u"\uFFFD", 0, 0);
  ASSERT_GT(mark, 0) << "the replacement character itself is not in the font and shows the mark";
  const struct {
    const char* script;
    const XChar* text;
  } cases[] = {{"Greek", u"\u03B1"},     {"Cyrillic", u"\u0416"}, {"Arabic", u"\u0628"},
               {"Devanagari", u"\u0915"}, {"CJK", u"\u65E5"},      {"Hangul", u"\uD55C"},
               {"Thai", u"\u0E01"},       {"emoji", u"\U0001F600"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(GenGetTextWidth(font, c.text, 0, 0), mark);
    // The pen stands at column 2 and two columns are spare on the right, so ink on either side of
    // the measured width would show. With a mark of 14, ink may lie in columns 2 to 15 and must
    // fill at least 7 of them.
    GenBitmap* bitmap = NewBitmap(mark + 4, 40);
    GenDrawText(bitmap, nullptr, 2, 30, font, c.text, 0, 0, 0xFFFFFFFFu, 0);
    std::string ink = InkColumns(bitmap);
    ASSERT_NE(ink.find('#'), std::string::npos) << "drawn, not dropped";
    EXPECT_GE(ink.find('#'), 2u) << "the ink starts at the pen: " << ink;
    EXPECT_GE(std::count(ink.begin(), ink.end(), '#'), mark / 2) << ink;
    EXPECT_LT(ink.rfind('#'), static_cast<size_t>(2 + mark)) << "the ink stays within the measured width: " << ink;
    XRect box;
    GenGetTextSize(font, c.text, 0, 0, &box);
    EXPECT_LT(box.Point1.Y, 0);
    EXPECT_LE(box.Point2.Y, 1) << "stands on the baseline";
    EXPECT_LE(box.Point2.X, mark);
  }
  // What shows nothing in any font still shows nothing.
  EXPECT_EQ(GenGetTextWidth(font, u"\t\u200B\uFEFF", 0, 0), 0);
}

// A name in a script the font lacks keeps one mark per character before what
// the font has, and the name is measured, wrapped and drawn alike.
TEST_F(FontTest, NameInAScriptTheFontLacksIsMeasuredAsItIsDrawn) {
  GenFont* font = Font(kScreen16);
  const int32_t mark = GenGetTextWidth(font, u"\uFFFD", 0, 0);
  const int32_t tail = GenGetTextWidth(font, u".jpg", 0, 0);
  EXPECT_EQ(GenGetTextWidth(font, u"\u65E5\u672C.jpg", 0, 0), 2 * mark + tail);
  EXPECT_NE(GenGetTextWidth(font, u"\u65E5.jpg", 0, 0), GenGetTextWidth(font, u"\u65E5\u672C.jpg", 0, 0))
      << "names that differ in how many such letters they have look different";

  GenBitmap* name = NewBitmap(2 * mark + tail + 2, 24);
  GenBitmap* shifted = NewBitmap(2 * mark + tail + 2, 24);
  GenDrawText(name, nullptr, 0, 18, font, u"\u65E5\u672C.jpg", 0, 0, 0xFFFFFFFFu, 0);
  // The ending alone is drawn where two marks should end. If the columns from there on equal those
  // of the whole name, the marks advanced the pen by their measured width and left no ink beyond
  // it.
  GenDrawText(shifted, nullptr, 2 * mark, 18, font, u".jpg", 0, 0, 0xFFFFFFFFu, 0);
  const std::string all = InkColumns(name), ending = InkColumns(shifted);
  EXPECT_EQ(all.substr(static_cast<size_t>(2 * mark)), ending.substr(static_cast<size_t>(2 * mark)))
      << ".jpg is drawn where the measured marks end";
  EXPECT_NE(all.substr(0, static_cast<size_t>(mark)).find('#'), std::string::npos) << all;
  EXPECT_NE(all.substr(static_cast<size_t>(mark), static_cast<size_t>(mark)).find('#'), std::string::npos) << all;

  // Wrapping counts the marks' room: two such names on two lines of one name's width.
  const int32_t one = GenGetTextWidth(font, u"\u65E5\u672C", 0, 0);
  EXPECT_EQ(Wrap(font, u"\u65E5\u672C \u65E5\u672C", one),
            (std::vector<uint16_t>{2, 4, 3, 0x65E5, 0x672C, 4, 2, 0x65E5, 0x672C, 0}));
}

// The one-bit resident font draws the letters it has and marks the others.
TEST_F(FontTest, OneBitFontMarksOnlyWhatItLacks) {
  GenFont* font = Font(kArial12);
  GenGlyph* greek = GenLoadGlyph(font, 0x03B1);
  GenGlyph* cjk = GenLoadGlyph(font, 0x65E5);
  GenGlyph* replacement = GenLoadGlyph(font, 0xFFFD);
  ASSERT_TRUE(greek && cjk && replacement);
  // A character the font lacks gets the mark's advance, so a different advance tells the font's
  // own letter from the mark.
  EXPECT_NE(greek->AdvanceX, cjk->AdvanceX) << "alpha is the font's own glyph";
  EXPECT_EQ(cjk->AdvanceX, GenGetTextWidth(font, u"\u65E5", 0, 0));
  const uint8_t* pixels = GenGlyphPixels(cjk);
  // Coverage takes one byte per pixel, Width times Height of them. A maximum of exactly 1 also
  // proves that the mark has ink.
  EXPECT_EQ(*std::max_element(pixels, pixels + cjk->Width * cjk->Height), 1) << "one-bit coverage";
  for (GenGlyph* glyph : {greek, cjk, replacement}) GenFreeGlyph(glyph);
}

// Copies the line count, then each line's entry, then the closing 0. An entry starts with its own
// length in words, followed by the number of characters the line took from the text and the
// characters it keeps. The length includes itself, so adding it leads to the next entry. An empty
// vector means that no buffer was made, whereas {0, 0} is a buffer without lines.
std::vector<uint16_t> Wrap(GenFont* font, const XChar* text, int32_t width, int32_t height) {
  uint16_t* buffer = GenCreateMultilineText(font, text, 0, width, height);
  std::vector<uint16_t> words;
  if (!buffer) return words;
  words.push_back(buffer[0]);
  const uint16_t* entry = buffer + 1;
  for (int line = 0; line < buffer[0]; ++line) {
    words.insert(words.end(), entry, entry + entry[0]);
    entry += entry[0];
  }
  words.push_back(*entry);
  GenFreeMultilineText(buffer);
  return words;
}

TEST_F(FontTest, WrappingBreaksAfterTheLastBlank) {
  GenFont* font = Font(kScreen16);
  int32_t widest = std::max({GenGetTextWidth(font, u"a", 0, 0), GenGetTextWidth(font, u"b", 0, 0),
                             GenGetTextWidth(font, u"c", 0, 0), GenGetTextWidth(font, u"d", 0, 0),
                             GenGetTextWidth(font, u" ", 0, 0)});
  int32_t threeCharacters = GenGetTextWidth(font, u"ab ", 0, 0);
  // Guards the test's premise: "ab c" must exceed the chosen width by more than half of the widest
  // character, so that the break is forced at the blank.
  ASSERT_LT(threeCharacters + widest / 2, GenGetTextWidth(font, u"ab c", 0, 0));
  // The first line takes three characters, "ab" and the blank, but keeps two, giving 4, 3, a, b.
  // The second takes and keeps two, giving 4, 2, c, d.
  EXPECT_EQ(Wrap(font, u"ab cd", threeCharacters),
            (std::vector<uint16_t>{2, 4, 3, u'a', u'b', 4, 2, u'c', u'd', 0}));
}

TEST_F(FontTest, WrappingEdgeCases) {
  GenFont* font = Font(kScreen16);
  EXPECT_EQ(Wrap(font, u"W", 1), (std::vector<uint16_t>{0, 0})) << "first character wider than the width";
  // A line break is kept in its line, unlike the blank at a wrap: one line, an entry of 3 words, 1
  // character taken, code 10.
  EXPECT_EQ(Wrap(font, u"\n", 100), (std::vector<uint16_t>{1, 3, 1, 10, 0}));
  EXPECT_EQ(Wrap(font, u"ab", 100, 0), (std::vector<uint16_t>{0, 0})) << "no height";
  int32_t line = font->Ascent + font->Descent + font->Leading;
  // With a line of 20 the height is 21: lines start at 0, 20 and 40, and the first two are below
  // 21.
  EXPECT_EQ(Wrap(font, u"a\nb\nc", 100, line + 1)[0], 2) << "lines while they start above the height";
}

}  // namespace
}  // namespace GeTest
