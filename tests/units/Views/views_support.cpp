/*
 * Provides the common ground for the view tests: a running runtime with glyph cache and font, a
 * 320 x 240 root and a canvas of the same size to draw on. The helpers make fonts and filled
 * canvases, paint the dirty areas and read pixels back.
 */
#include "tests/units/Views/views_support.h"

#include "tests/support/reference_image.h"

#include <cstdlib>

namespace ViewsTest {

namespace {
const GenFontFace kScreen20Face[] = {{"TiresiasScreenfont", 20, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
}  // namespace

const GenFontResource kScreen20 = {kScreen20Face, kNoRanges, 1, 0, &kGrey};

void Fixture::SetUp() {
  // The final 0 lets a value already in the environment win.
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
  // Empties the dirty list, so that a test starts with only its own changes.
  root->Update();
}

void Fixture::TearDown() {
  EwUnlockObject(screen);
  EwUnlockObject(root);
  RuntimeTest::TearDown();
  // Comes last, so that the cache still exists while the runtime is taken down.
  GenDoneGlyphCache();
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
  // Drawing comes before Update(), which empties the list; read Dirty() before calling Redraw().
  for (int32_t i = 0; i < root->DirtyCount; ++i) root->Draw(target, root->DirtyRects[i], XPoint{0, 0});
  root->Update();
}

uint32_t Fixture::Pixel(Graphics::Canvas* canvas, int32_t x, int32_t y) {
  Gen::Image image;
  // A failed read must not return 0, which would pass as a transparent pixel.
  if (!Gen::ReadBitmap(canvas->bitmap, &image)) return 0xDEADBEEF;
  return image.At(x, y);
}

::testing::AssertionResult MatchesReference(Graphics::Canvas* canvas, const std::string& name, int tolerance) {
  return TestSupport::MatchesReference(canvas->bitmap, TV_VIEWS_REFERENCE_DIR, name, tolerance);
}

}  // namespace ViewsTest
