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
  EXPECT_EQ(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass), bitmap);
}

TEST_F(ResourcesTest, ReadOnlyPropertiesPanicWithTheirName) {
  auto* bitmap = Ew::Cast<Resources::Bitmap>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass));
  auto* font = Ew::Cast<Resources::Font>(EwLoadResource(&Resources::DefaultFont, &Resources::Font::EwClass));
  EXPECT_EQ(TestSupport::PanicText([&] { bitmap->OnSetNoOfFrames(3); }), "The property 'NoOfFrames' is READ ONLY.");
  EXPECT_EQ(TestSupport::PanicText([&] { bitmap->OnSetSize(XPoint{1, 1}); }), "The property 'Size' is READ ONLY.");
  EXPECT_EQ(TestSupport::PanicText([&] { font->OnSetExtLeading(1); }), "The property 'ExtLeading' is READ ONLY.");
}

TEST_F(ResourcesTest, FontQueriesReadGlyphs) {
  auto* font = Ew::Cast<Resources::Font>(EwLoadResource(&Resources::DefaultFont, &Resources::Font::EwClass));
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->OnGetAscent(), 0);
  EXPECT_EQ(font->GetGlyphAdvance(0), (XPoint{0, 0}));
  EXPECT_GT(font->GetGlyphAdvance(u'm').X, 0);
  EXPECT_GT(font->GetGlyphSize(u'm').Y, 0);
  Ew::String text = EwNewStringAnsi("ab cd");
  int32_t three = font->GetTextWidth(text, 0, 3);
  Ew::String wrapped = font->WrapMultilineText(text, 0, three, 100);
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
  ASSERT_EQ(Fonts::NoOfFonts, 14);
  for (int i = 0; i < Fonts::NoOfFonts; ++i) {
    const auto* record = static_cast<const GenFontResource*>(Fonts::AllFonts[i].Constant->Entries[0].Value);
    std::string printed;
    Resources::Font* font = nullptr;
    printed = Printed([&] {
      font = Ew::Cast<Resources::Font>(EwLoadResource(Fonts::AllFonts[i].Constant, &Resources::Font::EwClass));
    });
    EXPECT_EQ(printed, "") << Fonts::AllFonts[i].Name;
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->OnGetAscent() + font->OnGetDescent(), record->Faces[0].Height, 1) << Fonts::AllFonts[i].Name;
    EXPECT_GT(font->GetGlyphAdvance(u'A').X, 0) << Fonts::AllFonts[i].Name;
  }
  auto* medium = EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass);
  EXPECT_EQ(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass), medium);
}

}  // namespace
}  // namespace GeTest
