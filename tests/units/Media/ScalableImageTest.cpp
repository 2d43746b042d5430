// Scalable images stretch the part of their picture that the source
// rectangle names over their bounds; external bitmaps decode their file
// through the media library once they have a name and a size.
#include <gtest/gtest.h>

#include "ge/GenScreenshot.h"
#include "tests/units/Media/slide_show_fixture.h"
#include "units/Core/Geometry.h"

namespace ScalableImageTests {
namespace {

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                   kBottomRight = 0xFFFFFF00u, kBackground = 0xFF202020u;

XColor ColorOf(uint32_t word) {
  return XColor{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word),
                static_cast<uint8_t>(word >> 24)};
}

class ScalableImage : public SlideShowFixture::SlideShowTest {
 protected:
  // A 20 x 20 picture of four coloured 10 x 10 quarters.
  Graphics::Canvas* Quarters() {
    auto* canvas = Keep(Ew::New<Graphics::Canvas>());
    canvas->OnSetSize(XPoint{20, 20});
    const uint32_t colours[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    for (int i = 0; i < 4; ++i) {
      XRect quarter = Core::MakeRect(i % 2 * 10, i / 2 * 10, i % 2 * 10 + 10, i / 2 * 10 + 10);
      canvas->DrawRectangle(quarter, quarter, ColorOf(colours[i]), 0);
    }
    return canvas;
  }
  Gen::Image Drawn(Media::ScalableImage* view) {
    auto* screen = Keep(Ew::New<Graphics::Canvas>());
    screen->OnSetSize(XPoint{60, 60});
    const XRect all = Core::MakeRect(0, 0, 60, 60);
    screen->DrawRectangle(all, all, ColorOf(kBackground), 0);
    view->Draw(screen, all, XPoint{0, 0});
    Gen::Image image;
    EXPECT_TRUE(Gen::ReadBitmap(screen->bitmap, &image));
    return image;
  }
  static std::string Wallpaper() { return platform::set_path("/ZELK/default_wallpaper.jpg"); }
};

TEST_F(ScalableImage, TheSourceRectangleIsStretchedOverTheBounds) {
  struct Case {
    const char* name;
    XRect source;
    uint32_t at5x5, at35x35, at45x45;
  } cases[] = {
      // Without a source the picture is drawn as it is.
      {"no source", Core::MakeRect(0, 0, 0, 0), kTopLeft, kBackground, kBackground},
      {"one quarter", Core::MakeRect(10, 0, 20, 10), kTopRight, kTopRight, kBackground},
      {"the whole picture", Core::MakeRect(0, 0, 20, 20), kTopLeft, kBottomRight, kBackground},
      // Only the part that exists is drawn, where it falls.
      {"reaching past the picture", Core::MakeRect(10, 10, 30, 30), kBottomRight, kBackground, kBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = Keep(Ew::New<Media::ScalableImage>());
    view->OnSetBitmap(Quarters());
    view->OnSetBounds(Core::MakeRect(0, 0, 40, 40));
    view->OnSetSourceRect(c.source);
    Gen::Image image = Drawn(view);
    EXPECT_EQ(image.At(5, 5), c.at5x5);
    EXPECT_EQ(image.At(35, 35), c.at35x35);
    EXPECT_EQ(image.At(45, 45), c.at45x45) << "nothing outside the bounds";
  }
}

TEST_F(ScalableImage, APhotoHasOneFrame) {
  auto* view = Keep(Ew::New<Media::ScalableImage>());
  EXPECT_EQ(TestSupport::PanicText([&] { view->OnSetFrameNumber(0); }), "");
  EXPECT_EQ(TestSupport::PanicText([&] { view->OnSetFrameNumber(1); }), "Frame number must be 0");
}

TEST_F(ScalableImage, AnExternalBitmapDecodesItsFileOnceItHasANameAndASize) {
  std::filesystem::create_directories(platform::set_path("/ZELK"));
  ASSERT_EQ(platform::media::WriteSampleJpeg(Wallpaper(), 640, 360, 1, false), "");
  auto* bitmap = Keep(Ew::New<Media::ExternalBitmap>());
  PSLSIM_ClearCalls();

  struct Step {
    const char* name;
    const char* file;
    XPoint size;  // -1: left as it is
    size_t decodes;
  } steps[] = {
      {"a name without pixels", "/ZELK/default_wallpaper.jpg", {0, 0}, 0},
      {"pixels", "/ZELK/default_wallpaper.jpg", {320, 180}, 1},
      {"the same name again", "/ZELK/default_wallpaper.jpg", {-1, -1}, 1},
      {"another size", "/ZELK/default_wallpaper.jpg", {160, 90}, 2},
      {"another name", "/ZELK/missing.jpg", {-1, -1}, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    bitmap->OnSetFileName(EwNewStringAnsi(step.file));
    if (step.size.X >= 0) bitmap->OnSetSize(step.size);
    EXPECT_EQ(Calls("PslGuiDecodeImage").size(), step.decodes);
  }
  // The last good decode left the picture's own size.
  EXPECT_EQ(bitmap->PictureWidth, 640);
  EXPECT_EQ(bitmap->PictureHeight, 360);

  // Those who show it are told to redraw.
  EwAttachObjObserver(Ew::MakeSlot<&SlideShowFixture::ViewerRoot::Notified>(root), bitmap, 0);
  root->notified = 0;
  bitmap->OnSetFileName(EwNewStringAnsi("/ZELK/default_wallpaper.jpg"));
  EwProcessSignals();
  EXPECT_EQ(root->notified, 1);
}

}  // namespace
}  // namespace ScalableImageTests
