/*
 * Drives the Graphics classes above the engine and checks the engine bitmaps they hold. OnSetSize
 * is what creates, keeps or drops the bitmap, so each test calls it before drawing, and the
 * results are read from the object's bitmap field. Text tests wrap a font resource in a
 * Resources::Font first.
 */
#include "tests/ge/ge_fixture.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Resources.h"

namespace GeTest {
namespace {

using CanvasTest = EngineTest;

// Wider than any canvas in these tests, so that clipping never decides a result.
constexpr XRect kAll = {{-10000, -10000}, {10000, 10000}};
constexpr XColor kWhite = {255, 255, 255, 255};

TEST_F(CanvasTest, SizeBelowOneMeansNoBitmap) {
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{20, 10});
  ASSERT_NE(canvas->bitmap, nullptr);
  EXPECT_EQ(canvas->FrameSize, (XPoint{20, 10}));
  GenBitmap* before = canvas->bitmap;
  canvas->OnSetSize(XPoint{20, 10});
  EXPECT_EQ(canvas->bitmap, before);
  // One side below one is enough to collapse both: 0 by 50 is stored as 0 by 0 and the bitmap is
  // let go, whereas repeating the same size above keeps the bitmap.
  canvas->OnSetSize(XPoint{0, 50});
  EXPECT_EQ(canvas->Size, (XPoint{0, 0}));
  EXPECT_EQ(canvas->bitmap, nullptr);
  canvas->DrawRectangle(kAll, XRect{{0, 0}, {5, 5}}, kWhite, 0);  // ignored without a bitmap
}

TEST_F(CanvasTest, WideBorderFillsTheWholeRectangle) {
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{50, 30});
  // The border width of 100 exceeds the 40 by 20 rectangle, so its sides meet and leave no hole.
  // The right and lower edges, 45 and 25, are exclusive.
  canvas->DrawBorder(kAll, XRect{{5, 5}, {45, 25}}, kWhite, 100, 0);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(canvas->bitmap, &image));
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 50; ++x)
      ASSERT_EQ(image.At(x, y), (x >= 5 && x < 45 && y >= 5 && y < 25) ? 0xFFFFFFFFu : 0u) << x << "," << y;
}

TEST_F(CanvasTest, ShadowTypeThreeDrawsFiveShadowsThenTheText) {
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{60, 40});
  auto* font = Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kScreen28));
  Ew::String text = EwNewStringAnsi("I");
  canvas->DrawTextEx(kAll, XPoint{10, 30}, 0, kWhite, XColor{255, 0, 0, 255}, 3, font, text, 0, 0, 1);
  EXPECT_TRUE(MatchesReference(canvas->bitmap, "shadow_text"));
}

TEST_F(CanvasTest, EmptyTextDrawsNothing) {
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{20, 20});
  auto* font = Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kScreen16));
  canvas->DrawText(kAll, XPoint{2, 15}, kWhite, font, nullptr, 0);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(canvas->bitmap, &image));
  for (uint32_t pixel : image.Pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(CanvasTest, BufferPaletteHoldsEngineColourWords) {
  auto* buffer = Ew::New<Graphics::Buffer>();
  buffer->OnSetSize(XPoint{4, 2});
  ASSERT_NE(buffer->bitmap, nullptr);
  buffer->SetColor(XColor{255, 0, 0, 255}, 7);
  // The colour's fields run red, green, blue, alpha, while the engine word has alpha in its top
  // byte and red below it.
  EXPECT_EQ(buffer->bitmap->Palette[7], 0xFFFF0000u);
  // Index 1 lies in the first row, so it is pixel (1, 0) whatever the length of a row in memory.
  buffer->bitmap->Pixels[1] = 7;
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{4, 2});
  canvas->DrawBuffer(kAll, XPoint{0, 0}, buffer, 0, 255);
  EXPECT_EQ(PixelAt(canvas->bitmap, 1, 0), 0xFFFF0000u);
  EXPECT_NE(Printed([&] { buffer->OnSetSize(XPoint{0, 2}); }).find("Invalid parameter"), std::string::npos);
  EXPECT_EQ(buffer->bitmap, nullptr);
}

TEST_F(CanvasTest, RootCanvasOwnsTheGuiWindow) {
  auto* root = Ew::New<Graphics::RootCanvas>();
  root->OnSetSize(XPoint{960, 540});
  ASSERT_NE(root->bitmap, nullptr);
  EXPECT_EQ(root->bitmap->External, 1);
  EXPECT_NE(VekoMainWindow, nullptr);
  // A size of zero also gives up the global window, so none is left behind for the next test.
  root->OnSetSize(XPoint{0, 0});
  EXPECT_EQ(VekoMainWindow, nullptr);
}

}  // namespace
}  // namespace GeTest
