#include "tests/units/Views/views_support.h"

#include <cstdlib>

namespace ViewsTest {

namespace {
const GenFontFace kScreen20Face[] = {{"TiresiasScreenfont", 20, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
}  // namespace

const GenFontResource kScreen20 = {kScreen20Face, kNoRanges, 1, 0, &kGrey};

void Fixture::SetUp() {
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  RuntimeTest::SetUp();
  EwSetCollectorStress(1);
  GenInitGlyphCache(20000);
  GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
  root = Ew::New<Core::Root>();
  EwLockObject(root);
  root->OnSetBounds(Core::MakeRect(0, 0, 320, 240));
  screen = Ew::New<Graphics::Canvas>();
  EwLockObject(screen);
  screen->OnSetSize(XPoint{320, 240});
  root->Update();
}

void Fixture::TearDown() {
  EwUnlockObject(screen);
  EwUnlockObject(root);
  RuntimeTest::TearDown();
  GenDoneGlyphCache();
}

void Fixture::Cycle() {
  EwProcessTimers();
  EwStressPoint();
  EwProcessSignals();
  EwStressPoint();
}

void Fixture::Run(uint32_t ms) {
  for (uint32_t t = 0; t < ms; ++t) {
    Advance(1);
    Cycle();
  }
}

Resources::Font* Fixture::LoadFont(const GenFontResource& resource) {
  return Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&resource));
}

Graphics::Canvas* Fixture::Filled(int32_t w, int32_t h, XColor color) {
  Graphics::Canvas* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{w, h});
  XRect all = Core::MakeRect(0, 0, w, h);
  canvas->DrawRectangle(all, all, color, 0);
  return canvas;
}

void Fixture::Redraw(Graphics::Canvas* target) {
  for (int32_t i = 0; i < root->DirtyCount; ++i) root->Draw(target, root->DirtyRects[i], XPoint{0, 0});
  root->Update();
}

uint32_t Fixture::Pixel(Graphics::Canvas* canvas, int32_t x, int32_t y) {
  Gen::Image image;
  if (!Gen::ReadBitmap(canvas->bitmap, &image)) return 0xDEADBEEF;
  return image.At(x, y);
}

::testing::AssertionResult MatchesReference(Graphics::Canvas* canvas, const std::string& name, int tolerance) {
  Gen::Image actual;
  if (!Gen::ReadBitmap(canvas->bitmap, &actual)) return ::testing::AssertionFailure() << "cannot read the canvas";
  std::string reference = std::string(TV_VIEWS_REFERENCE_DIR) + "/" + name + ".png";
  const char* update = std::getenv("TV_UPDATE_REFERENCES");
  if (update && *update == '1') {
    std::string error;
    if (!Gen::WritePng(actual, reference, &error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  Gen::Image expected;
  std::string error;
  bool sameSize = Gen::ReadPng(reference, &expected, &error) && expected.Width == actual.Width &&
                  expected.Height == actual.Height;
  int worst = sameSize ? 0 : 255;
  Gen::Image diff = actual;
  if (sameSize) {
    for (size_t i = 0; i < actual.Pixels.size(); ++i) {
      int pixelWorst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual.Pixels[i] >> shift) & 0xFF);
        int e = static_cast<int>((expected.Pixels[i] >> shift) & 0xFF);
        pixelWorst = std::max(pixelWorst, std::abs(a - e));
      }
      worst = std::max(worst, pixelWorst);
      diff.Pixels[i] = pixelWorst > tolerance ? 0xFFFF0000u : pixelWorst > 0 ? 0xFF404000u : 0xFF000000u;
    }
  }
  if (worst <= tolerance) return ::testing::AssertionSuccess();
  Gen::WritePng(actual, name + ".actual.png");
  if (sameSize) Gen::WritePng(diff, name + ".diff.png");
  return ::testing::AssertionFailure() << name << " differs from its reference by up to " << worst
                                       << (error.empty() ? "" : " (" + error + ")") << "; see " << name
                                       << ".actual.png";
}

}  // namespace ViewsTest

// DirectFB keeps its own process-wide state (modules, threads, the fusion
// world) until exit; those are not leaks of the code under test.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb-1.7.so\nleak:libdirect-1.7.so\nleak:libfusion-1.7.so\n";
}
