/*
 * Exercises bitmaps from creation to saving: plain, palette, resource-loaded and window-backed
 * ones, and then the writing of PNG files. Error paths are checked through the captured text as
 * well as the returned pointer, and pixel content is read back through Gen::ReadBitmap, which
 * gives rows without the surface's padding. The last test needs no engine fixture, because it
 * builds its image by hand and writes to a storage medium held in memory.
 */
#include <directfb.h>

#include <gmock/gmock.h>

#include <errno.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ge/GenScreenshot.h"
#include "platform/memory_medium.h"

#include "tests/ge/ge_fixture.h"
#include "tools/lzw/lzw.h"

namespace GeTest {
namespace {

using BitmapTest = EngineTest;

TEST_F(BitmapTest, ZeroWidthIsAnInvalidParameter) {
  // Starts as a non-null dummy that is never dereferenced, so the check for nullptr proves that
  // the call's result was assigned.
  GenBitmap* bitmap = reinterpret_cast<GenBitmap*>(1);
  std::string out = Printed([&] { bitmap = GenCreateBitmap(0, 10, 0); });
  EXPECT_EQ(bitmap, nullptr);
  // The line number is matched as a run of digits, so moving code inside GenBitmap.cpp does not
  // break the test.
  EXPECT_THAT(out, ::testing::MatchesRegex("\nERROR: Invalid parameter given to function\\. Module GenBitmap\\.cpp at line [0-9]+\n"));
}

TEST_F(BitmapTest, NewBitmapIsTransparentBlackWithItsOwnFrame) {
  GenBitmap* bitmap = NewBitmap(37, 5);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->FrameWidth, 37);
  EXPECT_EQ(bitmap->FrameHeight, 5);
  EXPECT_GE(bitmap->PitchGap, 0);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(bitmap, &image));
  for (uint32_t pixel : image.Pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(BitmapTest, ResourceDecodesRowByRowIntoThePitchedSurface) {
  std::vector<uint32_t> pixels(7 * 17);
  // Scrambles the index into a varied pixel and forces the top bit, so no pixel is fully
  // transparent. For i = 1 the product 0x9E3779B1 shifted by 8 gives 0x9E3779, and the pixel
  // becomes 0x809E3779.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  std::vector<uint16_t> stream = Lzw::Compress(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4);
  GenBitmapResource resource = {7, 17, stream.data(), 0, 7, 17, 0};
  GenBitmap* bitmap = GenLoadBitmap(&resource);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(GenGetNoOfFrames(bitmap), 1);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(bitmap, &image));
  EXPECT_EQ(image.Pixels, pixels);
  GenFreeBitmap(bitmap);
}

TEST_F(BitmapTest, CorruptResourcesAreRefused) {
  uint16_t words[2] = {257, 0};
  // Each record has a single defect: the first has good sizes but no stream, the second a stream
  // but a width of zero.
  GenBitmapResource noPixels = {4, 4, nullptr, 0, 4, 4, 0};
  GenBitmapResource noWidth = {0, 4, words, 0, 4, 4, 0};
  for (GenBitmapResource* resource : {&noPixels, &noWidth}) {
    GenBitmap* bitmap = nullptr;
    std::string out = Printed([&] { bitmap = GenLoadBitmap(resource); });
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_NE(out.find("Resource is corrupted."), std::string::npos);
  }
}

TEST_F(BitmapTest, PaletteTakesColoursUpToItsLastEntry) {
  GenIndex8Bitmap* bitmap = GenCreateIndex8Bitmap(3, 2);
  ASSERT_NE(bitmap, nullptr);
  std::vector<uint32_t> colors(10, 0xFF112233u);
  // Ten colours starting at entry 250 would run to 259; the six for 250 to 255 are stored and the
  // other four are dropped.
  GenSetColorOfIndex8Bitmap(bitmap, colors.data(), 250, 10);
  EXPECT_EQ(bitmap->Palette[249], 0u);
  for (int i = 250; i < 256; ++i) EXPECT_EQ(bitmap->Palette[i], 0xFF112233u);
  EXPECT_EQ(GenLockIndex8Bitmap(bitmap), bitmap->Pixels);
  GenFreeIndex8Bitmap(bitmap);
  EXPECT_NE(Printed([] { GenCreateIndex8Bitmap(0, 1); }).find("Invalid parameter"), std::string::npos);
}

TEST_F(BitmapTest, ConvertDisplayFindsNoContextAndTouchesNothing) {
  GenBitmap* a = NewBitmap(4, 4, 0xFF00FF00u);
  GenBitmap* b = NewBitmap(4, 4, 0xFFFF0000u);
  EXPECT_NE(Printed([&] { GenConvertDisplay(a, b); }).find("Module not intiialized."), std::string::npos);
  // A 5 by 4 source against a 4 by 4 destination is reported as a format error, although there is
  // no context in this case either.
  EXPECT_NE(Printed([&] { GenConvertDisplay(a, NewBitmap(5, 4)); }).find("Incompatible bitmap format."),
            std::string::npos);
  EXPECT_EQ(PixelAt(a, 1, 1), 0xFF00FF00u);
}

TEST_F(BitmapTest, GuiWindowIsAnExternalBitmapThatCanBeSavedAndFlipped) {
  GenBitmap* window = GenCreateBitmapExternal(960, 540, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->External, 1);
  EXPECT_EQ(VekoMainWindow, window->Window);
  // The last argument 0 writes the colour instead of blending it, so the translucent value can be
  // compared exactly after the flip and again after the PNG round trip.
  GenFillRectangle(window, nullptr, 0xC0102030u, 10, 10, 100, 50, 0);
  EXPECT_EQ(GenFlipBitmap(window), 0);
  EXPECT_EQ(PixelAt(window, 20, 20), 0xC0102030u);
  std::string error;
  // Into a file of its own: the test may run from any folder, two at once.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("window-" + std::to_string(::getpid()) + ".png")).string();
  EXPECT_TRUE(Gen::SaveBitmapPng(window, file, &error)) << error;
  Gen::Image back;
  ASSERT_TRUE(Gen::ReadPng(file, &back));
  std::filesystem::remove(file);
  EXPECT_EQ(back.At(20, 20), 0xC0102030u);
  GenFreeBitmap(window);
  EXPECT_EQ(VekoMainWindow, nullptr);
}

// A picture is written whole or not at all, and a write that fails on the
// device is reported, not taken for done.
TEST(Screenshot, AFailedWriteIsReportedAndLeavesNoFile) {
  SafeFile::MemoryMedium device;
  SafeFile::UseMedium(&device);
  Gen::Image image;
  image.Width = 2;
  image.Height = 1;
  image.Pixels = {0xFF102030u, 0x80405060u};
  std::string error;
  // The error strikes the fsync of the temporary file, before the picture has its final name.
  // Neither name may remain afterwards, and the same write must then succeed when repeated.
  device.FailCalls("fsync", "/shots/a.png.tmp", EIO, 1);
  EXPECT_FALSE(Gen::WritePng(image, "/shots/a.png", &error));
  EXPECT_NE(error.find("cannot write /shots/a.png"), std::string::npos) << error;
  EXPECT_FALSE(device.Exists("/shots/a.png"));
  EXPECT_FALSE(device.Exists("/shots/a.png.tmp"));
  EXPECT_TRUE(Gen::WritePng(image, "/shots/a.png", &error)) << error;
  std::string bytes;
  ASSERT_TRUE(device.Content("/shots/a.png", bytes));
  // A PNG file begins with the byte 0x89 followed by these three letters, hence the offset of 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  SafeFile::UseMedium(nullptr);
}

}  // namespace
}  // namespace GeTest
