/*
 * Loads compiled-in fonts and bitmaps as resource objects and checks that they report what their
 * records say. It goes from the default resources over every listed font and bitmap to single
 * cases with fixed numbers and to variants by language. Loads go through EwLoadResource, which
 * returns the same object for a constant loaded again and picks a record by the language set at
 * that time. Bitmap records are also opened directly in the engine, which reaches the variants a
 * resource load passes over.
 */
#include "tests/ge/ge_fixture.h"
#include "units/Resources/Resources.h"

namespace GeTest {
namespace {

using ResourcesTest = EngineTest;

TEST_F(ResourcesTest, DefaultBitmapLoadsAsOneFrame) {
  auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->OnGetSize(), (XPoint{32, 32}));
  EXPECT_EQ(bitmap->OnGetNoOfFrames(), 1);
  EXPECT_FALSE(bitmap->OnGetIsAnimated());
  // Equal pointers show that the second load found the loaded object and made no new one.
  EXPECT_EQ(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass), bitmap);
}

TEST_F(ResourcesTest, ReadOnlyPropertiesPanicWithTheirName) {
  auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass));
  auto* font = Ew::Cast<Resources::Font>(EwLoadResource(&Resources::DefaultFont, &Resources::Font::EwClass));
  // The setters exist but refuse each call with a panic. PanicText runs the call and hands back
  // the message, so the test can go on.
  EXPECT_EQ(TestSupport::PanicText([&] { bitmap->OnSetNoOfFrames(3); }), "The property 'NoOfFrames' is READ ONLY.");
  EXPECT_EQ(TestSupport::PanicText([&] { bitmap->OnSetSize(XPoint{1, 1}); }), "The property 'Size' is READ ONLY.");
  EXPECT_EQ(TestSupport::PanicText([&] { font->OnSetExtLeading(1); }), "The property 'ExtLeading' is READ ONLY.");
}

TEST_F(ResourcesTest, FontQueriesReadGlyphs) {
  auto* font = Ew::Cast<Resources::Font>(EwLoadResource(&Resources::DefaultFont, &Resources::Font::EwClass));
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->OnGetAscent(), 0);
  // Character 0 has no glyph to measure and yields a zero advance instead of a failure.
  EXPECT_EQ(font->GetGlyphAdvance(0), (XPoint{0, 0}));
  EXPECT_GT(font->GetGlyphAdvance(u'm').X, 0);
  EXPECT_GT(font->GetGlyphSize(u'm').Y, 0);
  Ew::String text = EwNewStringAnsi("ab cd");
  // The width of the first three characters, "ab" and the blank, is used as the wrap width, so
  // "cd" has to go to the second line.
  int32_t three = font->GetTextWidth(text, 0, 3);
  Ew::String wrapped = font->WrapMultilineText(text, 0, three, 100);
  // Two lines: an entry of 4 words that took 3 characters and keeps "ab", then one of 4 words that
  // took 2 and keeps "cd". The only 0 is the closing one, so the whole buffer can be compared as a
  // string.
  const XChar expected[] = {2, 4, 3, u'a', u'b', 4, 2, u'c', u'd', 0};
  EXPECT_EQ(EwCompString(wrapped, expected), 0);
  EXPECT_EQ(font->WrapMultilineText(nullptr, 0, 10, 10), nullptr);
}

}  // namespace
}  // namespace GeTest

#include "units/Fonts/Fonts.h"

namespace GeTest {
namespace {

TEST_F(ResourcesTest, EveryScreenFontLoadsAtItsHeight) {
  // The count is fixed on purpose of the check: a font added to or removed from the list fails
  // here until the number is changed too.
  ASSERT_EQ(Fonts::NoOfFonts, 14);
  for (int i = 0; i < Fonts::NoOfFonts; ++i) {
    const auto* record = static_cast<const GenFontResource*>(Fonts::AllFonts[i].Constant->Entries[0].Value);
    std::string printed;
    Resources::Font* font = nullptr;
    // The load runs inside the capture, so a message about an unavailable face ends up in printed.
    // That text is compared before the null check, which would end the test and hide it.
    printed = Printed([&] {
      font = Ew::Cast<Resources::Font>(EwLoadResource(Fonts::AllFonts[i].Constant, &Resources::Font::EwClass));
    });
    EXPECT_EQ(printed, "") << Fonts::AllFonts[i].Name;
    ASSERT_NE(font, nullptr);
    // The record's height is the yardstick for ascent plus descent, with one pixel of tolerance
    // either way.
    EXPECT_NEAR(font->OnGetAscent() + font->OnGetDescent(), record->Faces[0].Height, 1) << Fonts::AllFonts[i].Name;
    EXPECT_GT(font->GetGlyphAdvance(u'A').X, 0) << Fonts::AllFonts[i].Name;
  }
  auto* medium = EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass);
  EXPECT_EQ(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass), medium);
}

}  // namespace
}  // namespace GeTest

#include "units/Bitmaps/Bitmaps.h"

namespace GeTest {
namespace {

// Every compiled-in bitmap loads at the size, frame size and delay its record
// states, and the resource object derives frames and animation from them.
TEST_F(ResourcesTest, EveryCompiledInBitmapLoadsAtItsSizeAndFrames) {
  ASSERT_EQ(Bitmaps::NoOfBitmaps, 364);
  for (int i = 0; i < Bitmaps::NoOfBitmaps; ++i) {
    // The resource map holds a few hundred objects; unreferenced ones go at a collection.
    if (i % 64 == 0) EwReclaimMemory();
    const XVariant<XResourceData>* constant = Bitmaps::AllBitmaps[i].Constant;
    // A resource load yields one record per constant, so each variant is opened in the engine
    // here, and anything it prints counts as a failure.
    for (uint32_t entry = 0; entry < constant->Count; ++entry) {
      SCOPED_TRACE(std::string(Bitmaps::AllBitmaps[i].Name) + " variant " + std::to_string(entry));
      const auto* record = static_cast<const GenBitmapResource*>(constant->Entries[entry].Value);
      GenBitmap* engine = nullptr;
      EXPECT_EQ(Printed([&] { engine = GenLoadBitmap(record); }), "");
      ASSERT_NE(engine, nullptr);
      // Frames fill the picture in rows and columns: 1595 x 54 with frames of 319 x 54 gives 5 * 1
      // = 5. The divisions drop remainders, and the frame sizes must not be 0.
      int32_t frames = (record->Width / record->FrameWidth) * (record->Height / record->FrameHeight);
      EXPECT_EQ(GenGetNoOfFrames(engine), frames);
      GenFreeBitmap(engine);
    }
    auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(constant, &Resources::Bitmap::EwClass));
    ASSERT_NE(bitmap, nullptr) << Bitmaps::AllBitmaps[i].Name;
    // Only entry 0 is compared with the object, so a bitmap with variants passes as long as the
    // record picked by the load has the same sizes as entry 0.
    const auto* record = static_cast<const GenBitmapResource*>(constant->Entries[0].Value);
    EXPECT_EQ(bitmap->OnGetSize(), (XPoint{record->Width, record->Height})) << Bitmaps::AllBitmaps[i].Name;
    EXPECT_EQ(bitmap->OnGetFrameSize(), (XPoint{record->FrameWidth, record->FrameHeight}))
        << Bitmaps::AllBitmaps[i].Name;
    // Animation takes both a delay above 0 and more than one frame.
    EXPECT_EQ(bitmap->OnGetIsAnimated(), record->FrameDelay > 0 && bitmap->OnGetNoOfFrames() > 1)
        << Bitmaps::AllBitmaps[i].Name;
  }
}

// The sizes, frames and delays the screens rely on.
TEST_F(ResourcesTest, AnimatedAndStripBitmapsHaveTheirFrames) {
  // These numbers are written out by hand. The test over all bitmaps takes its expectations from
  // the records and would follow a changed record, while this one fails.
  struct Case {
    const XVariant<XResourceData>* Constant;
    XPoint Size, FrameSize;
    int32_t Delay, Frames;
    bool Animated;
  };
  const Case cases[] = {
      {&Bitmaps::AnimationWired, {1595, 54}, {319, 54}, 100, 5, true},
      {&Bitmaps::AnimationWireless, {1595, 54}, {319, 54}, 100, 5, true},
      {&Bitmaps::L1NetworkMenuOn, {1440, 90}, {90, 90}, 100, 16, true},
      {&Bitmaps::L1NetworkMenuOff, {360, 90}, {90, 90}, 0, 4, false},
      {&Bitmaps::L2SetupMenu, {360, 90}, {90, 90}, 0, 4, false},
      {&Bitmaps::MainMenuAudio, {560, 70}, {70, 70}, 100, 8, true},
      {&Bitmaps::WaitingCircleWyr, {540, 36}, {36, 36}, 100, 15, true},
      {&Bitmaps::RecordFlag, {800, 50}, {50, 50}, 100, 16, true},
      {&Bitmaps::ChannelLogoBig_76, {165, 41}, {55, 41}, 0, 3, false},
      {&Bitmaps::SubMenuRightArrow, {18, 21}, {18, 21}, 160, 1, false},
      {&Bitmaps::OptionButtonLeftArrow, {13, 10}, {13, 10}, 50, 1, false},
      {&Bitmaps::BaseColorAdjustDownArrow, {6, 4}, {6, 4}, 50, 1, false},
      {&Bitmaps::L1Background, {960, 540}, {960, 540}, 0, 1, false},
      {&Bitmaps::MainMenuBackground, {710, 540}, {710, 540}, 0, 1, false},
      {&Bitmaps::SliderGroove, {24, 12}, {24, 12}, 0, 1, false},
      {&Bitmaps::SliderIndicatorRed, {18, 12}, {18, 12}, 0, 1, false},
      {&Bitmaps::SignalIndicator, {192, 19}, {192, 19}, 0, 1, false},
  };
  // The cases cover both ways of standing still: L1NetworkMenuOff has 360 / 90 = 4 frames but no
  // delay, and SubMenuRightArrow has a delay of 160 but a single frame.
  for (const Case& c : cases) {
    auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(c.Constant, &Resources::Bitmap::EwClass));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->OnGetSize(), c.Size);
    EXPECT_EQ(bitmap->OnGetFrameSize(), c.FrameSize);
    EXPECT_EQ(bitmap->OnGetFrameDelay(), c.Delay);
    EXPECT_EQ(bitmap->OnGetNoOfFrames(), c.Frames);
    EXPECT_EQ(bitmap->OnGetIsAnimated(), c.Animated);
  }
}

// The slider pictures carry a French and a Spanish record besides the
// default, and a load in French picks the French one.
TEST_F(ResourcesTest, SliderBitmapsHaveLanguageVariants) {
  for (const auto* constant : {&Bitmaps::SliderGroove, &Bitmaps::SliderIndicatorRed, &Bitmaps::SliderIndicatorRed0}) {
    ASSERT_EQ(constant->Count, 3u);
    uint32_t languages = 0;
    // Each key sets one bit, so keys 0, 1 and 2 give 1 + 2 + 4 = 7. With exactly three entries,
    // the full mask also proves that no key occurs twice.
    for (uint32_t i = 0; i < constant->Count; ++i) languages |= 1u << constant->Entries[i].Key;
    EXPECT_EQ(languages, 0b111u);
  }
  // Sets the language before the load, because the record is chosen during it. The result is the
  // record the object was made from, or null if the load failed.
  auto recordIn = [](XLangId language) {
    EwSetLanguage(language);
    auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(&Bitmaps::SliderGroove, &Resources::Bitmap::EwClass));
    return bitmap ? bitmap->ResourceData : nullptr;
  };
  // The same constant is loaded three times, so this also shows that an object loaded in one
  // language is not handed out for another.
  XResourceData english = recordIn(0), french = recordIn(1), spanish = recordIn(2);
  // The language outlasts the lambda, so it is set back to 0 before the checks, where a failure
  // cannot skip it.
  EwSetLanguage(0);
  for (uint32_t i = 0; i < Bitmaps::SliderGroove.Count; ++i) {
    const auto& entry = Bitmaps::SliderGroove.Entries[i];
    // Keys 1 and 2 are matched with their own loads and the remaining key with the load in
    // language 0.
    EXPECT_EQ(entry.Key == 1 ? french : entry.Key == 2 ? spanish : english, entry.Value) << entry.Key;
  }
  // Rules out that one record is listed under both keys, which the loop alone would accept.
  EXPECT_NE(english, french);
}

}  // namespace
}  // namespace GeTest
