/*
 * Checks single-line and multiline text views through the string they decide to display, their
 * bounds after auto-sizing, the areas they invalidate and, for justified text, the ink on the
 * screen. Bounds are built from the loaded font with Width() and LineHeight(), so the expectations
 * follow its metrics instead of fixed pixel counts. Lines() unpacks the wrapped form that
 * multiline views keep in DisplayedString. A small label class reloads its string when the
 * language changes.
 */
#include "tests/units/Views/views_support.h"
#include "units/Views/Text.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

std::u16string Str(XString s) { return s ? std::u16string(s) : std::u16string(); }

// The lines of wrapped text, a line feed kept as '\n'.
std::vector<std::u16string> Lines(XString wrapped) {
  // Wrapped text starts with one unit for the line count, followed by a record per line: its
  // length, one unit skipped here, then the characters. The line "Two" with its line feed takes a
  // record of length 4 + 2 = 6.
  std::vector<std::u16string> lines;
  std::u16string s = Str(wrapped);
  // The length includes the two leading units, so it is also the step to the next record. A length
  // below 2 ends the walk: with 0 it would never advance, and 1 would make the subtraction
  // negative.
  for (size_t at = 1; at < s.size() && s[at] >= 2; at += s[at]) lines.push_back(s.substr(at + 2, s[at] - 2));
  return lines;
}

class TextTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    font = LoadFont();
    EwLockObject(font);
  }
  void TearDown() override {
    EwUnlockObject(font);
    Fixture::TearDown();
  }
  int32_t Width(const std::u16string& s) {
    return font->GetTextWidth(const_cast<XString>(s.c_str()), 0, static_cast<int32_t>(s.size()));
  }
  Views::Text* MakeText(const char16_t* string, XRect bounds) {
    Views::Text* text = Ew::New<Views::Text>();
    text->OnSetFont(font);
    text->OnSetBounds(bounds);
    text->OnSetString(EwNewString(string));
    return text;
  }
  Resources::Font* font = nullptr;
};

TEST_F(TextTest, SingleLineEllipsis) {
  const std::u16string dots = u"...";
  struct Case {
    uint16_t alignH;
    std::u16string kept;  // the part that must fit beside the dots
    int32_t dotsCount;
    std::u16string expected;
  } cases[] = {
      {0, u"ABCD", 1, u"ABCD..."},   {3, u"ABCD", 1, u"ABCD..."},  {2, u"GHIJ", 1, u"...GHIJ"},
      {1, u"DEFG", 2, u"...DEFG..."}, {0, u"ABCDEFGHIJ", 0, u"ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    // The bounds hold the kept letters and the dots with no pixel to spare. Left-aligned and
    // justified text loses its end, right-aligned text its start and centred text both, hence two
    // sets of dots around DEFG.
    int32_t w = Width(c.kept) + c.dotsCount * Width(dots);
    Views::Text* text = MakeText(u"ABCDEFGHIJ", MakeRect(0, 0, w, 30));
    text->OnSetAlignH(c.alignH);
    text->OnSetEllipsis(true);
    EXPECT_EQ(Str(text->DisplayedString), c.expected) << c.alignH;
  }
}

TEST_F(TextTest, ShadowCountsIntoTheWidth) {
  std::u16string s = u"Menu";
  Views::Text* text = MakeText(s.c_str(), MakeRect(0, 0, Width(s) + 2, 30));
  text->OnSetEllipsis(true);
  text->OnSetShadow(2);
  EXPECT_EQ(Str(text->DisplayedString), s);  // width plus shadow equals the bounds
  text->OnSetShadow(3);
  EXPECT_NE(Str(text->DisplayedString), s);
  text->OnSetShadow(7);
  EXPECT_EQ(text->Shadow, 3);
}

TEST_F(TextTest, AutoSizeFollowsTheText) {
  std::u16string s = u"Picture";
  int32_t w = Width(s);
  int32_t h = font->Ascent + font->Descent;
  struct Case {
    uint16_t alignH, alignV;
    XRect expected;
  } cases[] = {
      {0, 0, MakeRect(10, 10, 10 + w, 10 + h)},
      {2, 2, MakeRect(210 - w, 110 - h, 210, 110)},
      {1, 1, MakeRect(10 + (200 - w) / 2, 10 + (100 - h) / 2, 10 + (200 - w) / 2 + w, 10 + (100 - h) / 2 + h)},
  };
  for (const Case& c : cases) {
    Views::Text* text = MakeText(s.c_str(), MakeRect(10, 10, 210, 110));
    text->OnSetAlignH(c.alignH);
    text->OnSetAlignV(c.alignV);
    text->OnSetEllipsis(true);
    text->OnSetAutoSize(true);
    EXPECT_EQ(text->Bounds, c.expected) << c.alignH;
    EXPECT_EQ(Str(text->DisplayedString), s);
  }
}

TEST_F(TextTest, RedrawsOnlyWhatChanges) {
  Views::Text* text = MakeText(u"Channel", MakeRect(10, 10, 40, 40));
  text->OnSetEllipsis(true);
  root->Add(text, 0);
  root->Update();
  text->OnSetShadowColor(XColor{1, 2, 3, 4});  // no shadow: no redraw
  EXPECT_TRUE(Dirty().empty());
  text->OnSetColor(XColor{1, 2, 3, 4});
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(10, 10, 40, 40)});
  root->Update();
  // Moving without resizing keeps the displayed string.
  XString shown = text->DisplayedString;
  text->MoveView(XPoint{5, 0});
  // Compares pointers, not characters: a move must keep the very same string.
  EXPECT_EQ(text->DisplayedString.get(), shown);
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(10, 10, 45, 40)});
  // Widening has to start again from String, because a shortened DisplayedString has lost letters.
  text->OnSetBounds(MakeRect(15, 10, 300, 40));
  EXPECT_EQ(Str(text->DisplayedString), u"Channel");
}

class MultilineTest : public TextTest {
 protected:
  Views::MultilineText* Make(const char16_t* string, int32_t lines, uint16_t alignV) {
    Views::MultilineText* text = Ew::New<Views::MultilineText>();
    text->OnSetFont(font);
    text->OnSetAlignV(alignV);
    text->OnSetEllipsis(true);
    // The extra half line is too little for another line, so exactly the requested number of whole
    // lines fits.
    text->OnSetBounds(MakeRect(0, 0, 200, LineHeight() * lines + LineHeight() / 2));
    text->OnSetString(EwNewString(string));
    return text;
  }
  int32_t LineHeight() { return font->Ascent + font->Descent + font->ExtLeading; }
};

TEST_F(MultilineTest, EllipsisRules) {
  // With room for two of the five lines, the dots mark each side where lines were dropped and
  // stand before the line feed. Centred text drops two lines above and one below.
  struct Case {
    const char* what;
    int32_t lines;
    uint16_t alignV;
    std::vector<std::u16string> expected;
  } cases[] = {
      {"all fit", 5, 0, {u"One\n", u"Two\n", u"Three\n", u"Four\n", u"Five"}},
      {"top", 2, 0, {u"One\n", u"Two...\n"}},
      {"bottom", 2, 2, {u"...Four\n", u"Five"}},
      {"centre", 2, 1, {u"...Three\n", u"Four...\n"}},
  };
  for (const Case& c : cases) {
    Views::MultilineText* text = Make(u"One\nTwo\nThree\nFour\nFive", c.lines, c.alignV);
    EXPECT_EQ(Lines(text->DisplayedString), c.expected) << c.what;
    EXPECT_EQ(Str(text->DisplayedString)[0], c.expected.size()) << c.what;
  }
}

TEST_F(MultilineTest, CutLineWithoutLineFeedGetsAnEmptyRecord) {
  // Words wrapped by width: the cut line has no line feed of its own.
  Views::MultilineText* text = Ew::New<Views::MultilineText>();
  text->OnSetFont(font);
  text->OnSetBounds(MakeRect(0, 0, Width(u"Word Word") + 4, LineHeight() + LineHeight() / 2));
  text->OnSetEllipsis(true);
  text->OnSetString(EwNewString(u"Word Word Word Word"));
  std::u16string shown = Str(text->DisplayedString);
  ASSERT_FALSE(shown.empty());
  // The count covers the visible line only. The record holding just a line feed follows uncounted,
  // and Lines() still returns it because it walks the record lengths and ignores the count.
  EXPECT_EQ(shown[0], 1);
  std::vector<std::u16string> lines = Lines(text->DisplayedString);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), u"...");
  EXPECT_EQ(lines[1], u"\n");
  EXPECT_LE(Width(lines[0]), Width(u"Word Word") + 4);
}

TEST_F(MultilineTest, TooShortForOneLineShowsNothing) {
  Views::MultilineText* text = Make(u"One\nTwo", 0, 0);
  text->OnSetBounds(MakeRect(0, 0, 200, LineHeight() - 1));
  EXPECT_EQ(text->DisplayedString.get(), nullptr);
  // Without the ellipsis nothing is cut, so both lines stay although not even one fits the height.
  text->OnSetEllipsis(false);
  EXPECT_EQ(Lines(text->DisplayedString).size(), 2u);
}

TEST_F(MultilineTest, AutoSizeFitsTheHeight) {
  Views::MultilineText* text = Make(u"One\nTwo\nThree", 1, 2);
  text->OnSetBounds(MakeRect(0, 0, 200, 300));
  text->OnSetAutoSize(true);
  // The last line needs no leading below it. Bottom alignment keeps the lower edge at 300 and
  // moves the top down.
  int32_t h = LineHeight() * 3 - font->ExtLeading;
  EXPECT_EQ(text->Bounds, MakeRect(0, 300 - h, 200, 300));
}

TEST_F(MultilineTest, JustifiedParagraphsEndLeftAligned) {
  // 30 pixels to spare on the first line; the long word goes to the next one.
  Views::MultilineText* text = Ew::New<Views::MultilineText>();
  text->OnSetFont(font);
  text->OnSetAlignH(3);
  text->OnSetBounds(MakeRect(0, 0, Width(u"aa bb cc") + 30, 200));
  text->OnSetString(EwNewString(u"aa bb cc dddddddddd\naa bb\naa bb"));
  ASSERT_EQ(Lines(text->DisplayedString),
            (std::vector<std::u16string>{u"aa bb cc", u"dddddddddd\n", u"aa bb\n", u"aa bb"}));
  root->Add(text, 0);
  Redraw(screen);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(screen->bitmap, &image));
  // Scans the line's band column by column from the right edge and returns the first x with a
  // non-zero alpha byte, or -1 for a blank line.
  auto rightmostInk = [&](int32_t line) {
    int32_t top = line * LineHeight();
    for (int32_t x = text->Bounds.Point2.X - 1; x >= 0; --x)
      for (int32_t y = top; y < top + LineHeight(); ++y)
        if (image.At(x, y) >> 24) return x;
    return -1;
  };
  int32_t right = text->Bounds.Point2.X;
  EXPECT_GE(rightmostInk(0), right - 4);              // spread over the width
  EXPECT_LT(rightmostInk(2), right - 20);             // ends a paragraph
  EXPECT_LT(rightmostInk(3), right - 20);             // the last line
  EXPECT_GT(rightmostInk(3), Width(u"aa bb") - 4);    // drawn at all
}

// A label whose text comes from the current language, as generated classes reload
// their string constants when the language changes.
class Label : public Views::Text {
  EW_CLASS()
 public:
  Label(XObject* link, XHandle argument) : Views::Text(link, argument) { Load(); }
  // Load() goes through OnSetString(), so the displayed string and the dirty area follow the new
  // language as with any other text change.
  void EwReInit() override {
    Views::Text::EwReInit();
    Load();
  }
  void Load() {
    // Indexed by the language id modulo 3; the test below counts on default, French and Spanish
    // giving 0, 1 and 2.
    static const char16_t* const texts[] = {u"Picture", u"Image", u"Imagen"};
    OnSetString(EwNewString(texts[EwGetLanguage() % 3]));
  }
};

TEST_F(TextTest, LanguageSwitchReloadsAndRedrawsTexts) {
  Label* label = Ew::New<Label>();
  label->OnSetFont(font);
  label->OnSetBounds(MakeRect(20, 20, 200, 50));
  root->Add(label, 0);
  Redraw(screen);
  // Each case differs from the language before it, so each one must redraw. The last returns to
  // the default and leaves no changed language behind.
  struct Case {
    XLangId language;
    const char16_t* text;
  } cases[] = {{EwLangFrench, u"Image"}, {EwLangSpanish, u"Imagen"}, {EwLangDefault, u"Picture"}};
  for (const Case& c : cases) {
    root->OnSetLanguage(c.language);
    EXPECT_EQ(Str(label->String), c.text);
    EXPECT_EQ(Str(label->DisplayedString), c.text);
    EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(20, 20, 200, 50)});
    Redraw(screen);
    Cycle();
  }
}

EW_DEFINE_CLASS(Label, Views::Text)

}  // namespace
}  // namespace ViewsTest
