#include "tests/ge/ge_fixture.h"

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

const GenFontResource kScreen16 = {kScreen16Face, kRanges16, 1, 0, &kGrey};
const GenFontResource kScreen28 = {kScreen28Face, kRanges28, 1, 0, &kGrey};
const GenFontResource kArial12 = {kArial12Face, kRangesArial, 1, 0, &kOneBit};
const GenFontResource kBoldItalic = {kBoldItalicFace, kRangesBoldItalic, 1, 0, &kGrey};

uint32_t PixelAt(GenBitmap* bitmap, int32_t x, int32_t y) {
  Gen::Image image;
  if (!Gen::ReadBitmap(bitmap, &image)) return 0xDEADBEEF;
  return image.At(x, y);
}

void SetPixel(GenBitmap* bitmap, int32_t x, int32_t y, uint32_t color) { GenDrawPixel(bitmap, nullptr, color, x, y, 0); }

::testing::AssertionResult MatchesReference(GenBitmap* bitmap, const std::string& name, int tolerance) {
  Gen::Image actual;
  if (!Gen::ReadBitmap(bitmap, &actual)) return ::testing::AssertionFailure() << "cannot read the bitmap";
  std::string reference = std::string(TV_GE_REFERENCE_DIR) + "/" + name + ".png";
  const char* update = std::getenv("TV_UPDATE_REFERENCES");
  if (update && *update == '1') {
    std::string error;
    if (!Gen::WritePng(actual, reference, &error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  Gen::Image expected;
  std::string error;
  bool same = Gen::ReadPng(reference, &expected, &error) && expected.Width == actual.Width &&
              expected.Height == actual.Height;
  int worst = same ? 0 : 255;
  Gen::Image diff;
  diff.Width = actual.Width;
  diff.Height = actual.Height;
  diff.Pixels.assign(actual.Pixels.size(), 0xFF000000u);
  if (same) {
    for (size_t i = 0; i < actual.Pixels.size(); ++i) {
      int pixelWorst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual.Pixels[i] >> shift) & 0xFF);
        int e = static_cast<int>((expected.Pixels[i] >> shift) & 0xFF);
        pixelWorst = std::max(pixelWorst, std::abs(a - e));
      }
      worst = std::max(worst, pixelWorst);
      if (pixelWorst > tolerance) diff.Pixels[i] = 0xFFFF0000u;
      else if (pixelWorst > 0) diff.Pixels[i] = 0xFF404000u;
    }
  }
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  Gen::WritePng(actual, name + ".actual.png");
  if (same) Gen::WritePng(diff, name + ".diff.png");
  return ::testing::AssertionFailure() << name << " differs from its reference (largest channel difference " << worst
                                       << (error.empty() ? "" : ", " + error) << "); see " << name
                                       << ".actual.png and " << name << ".diff.png";
}

void EngineTest::SetUp() {
  // Headless unless the person running the tests asks for a display.
  setenv("TV_DFB_SYSTEM", "dummy", 0);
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

// DirectFB keeps its process-wide state (modules, arenas, reactors) until the
// process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb\nleak:libfusion\nleak:libdirect\n";
}
