/*
 * Provides the font records and the engine set-up the graphics tests share. SetUp starts the
 * runtime, then the glyph cache, then registers the font file, and TearDown goes back the other
 * way. Fonts and bitmaps handed out by Font and NewBitmap are remembered and freed while the
 * engine still runs, so a test must not free them itself.
 */
#include "tests/ge/ge_fixture.h"

#include "tests/support/reference_image.h"

#include <cstdlib>
#include <directfb.h>

namespace GeTest {

namespace {
const GenFontFace kScreen16Face[] = {{"TiresiasScreenfont", 16, 0, 0, 1.0f}};
const GenFontFace kScreen28Face[] = {{"TiresiasScreenfont", 28, 0, 0, 1.0f}};
const GenFontFace kArial12Face[] = {{"Arial", 12, 0, 0, 1.0f}};
const GenFontFace kBoldItalicFace[] = {{"TiresiasScreenfont", 16, 1, 1, 1.0f}};
const GenCharRange kRanges16[1] = {};
const GenCharRange kRanges28[1] = {};
const GenCharRange kRangesArial[1] = {};
const GenCharRange kRangesBoldItalic[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
const int32_t kOneBit = GEN_FONT_MODE_BITMAP;
}  // namespace

// The records only point to their faces, ranges and modes, which must therefore live as long as
// the program.
const GenFontResource kScreen16 = {kScreen16Face, kRanges16, 1, 0, &kGrey};
const GenFontResource kScreen28 = {kScreen28Face, kRanges28, 1, 0, &kGrey};
const GenFontResource kArial12 = {kArial12Face, kRangesArial, 1, 0, &kOneBit};
const GenFontResource kBoldItalic = {kBoldItalicFace, kRangesBoldItalic, 1, 0, &kGrey};

uint32_t PixelAt(GenBitmap* bitmap, int32_t x, int32_t y) {
  Gen::Image image;
  // A failed read gives a conspicuous value, so a comparison with an expected colour fails instead
  // of passing by chance.
  if (!Gen::ReadBitmap(bitmap, &image)) return 0xDEADBEEF;
  return image.At(x, y);
}

void SetPixel(GenBitmap* bitmap, int32_t x, int32_t y, uint32_t color) { GenDrawPixel(bitmap, nullptr, color, x, y, 0); }

::testing::AssertionResult MatchesReference(GenBitmap* bitmap, const std::string& name, int tolerance) {
  return TestSupport::MatchesReference(bitmap, TV_GE_REFERENCE_DIR, name, tolerance);
}

void EngineTest::SetUp() {
  // Headless unless the person running the tests asks for a display.
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  // The 0 passed to setenv leaves a value that is already set untouched.
  RuntimeTest::SetUp();
  GenInitGlyphCache(20000);
  GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
}

void EngineTest::TearDown() {
  for (GenFont* font : fonts_) GenFreeFont(font);
  for (GenBitmap* bitmap : bitmaps_) GenFreeBitmap(bitmap);
  GenDoneGlyphCache();
  RuntimeTest::TearDown();
}

GenBitmap* EngineTest::NewBitmap(int32_t width, int32_t height, uint32_t fill) {
  GenBitmap* bitmap = GenCreateBitmap(width, height, 0);
  if (bitmap) {
    bitmaps_.push_back(bitmap);
    // A fill of 0 means no fill call at all, and the bitmap stays as it was created.
    if (fill) GenFillRectangle(bitmap, nullptr, fill, 0, 0, width, height, 0);
  }
  return bitmap;
}

GenFont* EngineTest::Font(const GenFontResource& resource) {
  GenFont* font = GenLoadFont(&resource);
  if (font) fonts_.push_back(font);
  return font;
}

}  // namespace GeTest
