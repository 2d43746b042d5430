/*
 * Draws small shapes, copies, tiles, lines and text into fresh bitmaps and compares the resulting
 * pixels. Most tests follow one path: NewBitmap sets a known background, one engine call draws,
 * and PixelAt, Changed or Gen::ReadBitmap reads the result. Exact comparison is used where pixels
 * are written or copied, and a small tolerance where blending may round. Several tests use a
 * second way of drawing, or arithmetic done in the test, as the reference.
 */
#include <algorithm>
#include <cstdlib>

#include "tests/ge/ge_fixture.h"

namespace GeTest {
namespace {

using DrawTest = EngineTest;

constexpr uint32_t kDrawGrey = 0xFF404040u;

// The set of pixels of `bitmap` that differ from `background`, as "x,y" text.
std::string Changed(GenBitmap* bitmap, uint32_t background) {
  // Scans row by row from the top and left to right, with a blank after each pair. Expected
  // strings must follow this order and keep the trailing blank.
  Gen::Image image;
  Gen::ReadBitmap(bitmap, &image);
  std::string out;
  for (int32_t y = 0; y < image.Height; ++y)
    for (int32_t x = 0; x < image.Width; ++x)
      if (image.At(x, y) != background) out += std::to_string(x) + "," + std::to_string(y) + " ";
  return out;
}

TEST_F(DrawTest, ReversedRectangleFillsFromTheLowerEdgePlusOne) {
  GenBitmap* bitmap = NewBitmap(12, 12);
  // With the corners reversed, the span from 10 to 5 covers 6 to 10 on both axes, not 5 to 9. It
  // is still 5 pixels wide, but moved by one.
  GenFillRectangle(bitmap, nullptr, 0xFFFFFFFFu, 10, 10, 5, 5, 0);
  EXPECT_EQ(PixelAt(bitmap, 5, 5), 0u);
  EXPECT_EQ(PixelAt(bitmap, 6, 6), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(bitmap, 10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(bitmap, 11, 10), 0u);
}

// One fill over kDrawGrey and the pixel it should leave; the name becomes the test's suffix, so it
// must be unique and made of letters, digits or underscores.
struct FillCase {
  const char* name;
  uint32_t color;
  int32_t blend;
  uint32_t expected;
};

class FillModeTest : public EngineTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillModeTest, FillsByBlendFlagAndAlpha) {
  const FillCase& c = GetParam();
  GenBitmap* bitmap = NewBitmap(4, 4, kDrawGrey);
  GenFillRectangle(bitmap, nullptr, c.color, 0, 0, 4, 4, c.blend);
  uint32_t actual = PixelAt(bitmap, 2, 2);
  // Compares each 8-bit channel by itself, so a rounding difference of 1 in one channel cannot
  // carry into its neighbour.
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
        << std::hex << actual;
}

// Flag 0 writes the colour with its alpha, 1 blends, and 2 leaves the pixel alone. HalfBlendMixes
// works out as 64 + (255 - 64) * 128 / 255, about 160 or 0xA0, over an opaque ground that stays
// opaque.
INSTANTIATE_TEST_SUITE_P(
    Modes, FillModeTest,
    ::testing::Values(FillCase{"OpaqueBlendReplaces", 0xFF0000FFu, 1, 0xFF0000FFu},
                      FillCase{"TransparentBlendKeeps", 0x00FF0000u, 1, kDrawGrey},
                      FillCase{"TransparentCopyWrites", 0x00FF0000u, 0, 0x00FF0000u},
                      FillCase{"HalfBlendMixes", 0x80FFFFFFu, 1, 0xFFA0A0A0u},
                      FillCase{"OtherFlagDrawsNothing", 0xFFFFFFFFu, 2, kDrawGrey}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DrawTest, NegativeSourceXMovesAndNarrowsTheCopy) {
  GenBitmap* source = NewBitmap(10, 1, 0xFFFFFFFFu);
  GenBitmap* bitmap = NewBitmap(12, 1);
  // Source columns -3 to -1 do not exist, so the destination moves right by 3 and the width
  // shrinks from 6 to 3, leaving pixels 3 to 5.
  GenCopyBitmap(bitmap, nullptr, source, 0, 0, -3, 0, 6, 1, 0, 255);
  EXPECT_EQ(Changed(bitmap, 0), "3,0 4,0 5,0 ");
}

TEST_F(DrawTest, FrameFiveOfFourPerRowComesFromSecondColumnSecondRow) {
  GenBitmap* source = NewBitmap(8, 6);
  // Gives each 2 by 2 cell its frame number in the low byte. Frame 5 lies at 5 % 4 = 1 across and
  // 5 / 4 = 1 down.
  for (int frame = 0; frame < 12; ++frame)
    GenFillRectangle(source, nullptr, 0xFF000000u | static_cast<uint32_t>(frame), (frame % 4) * 2, (frame / 4) * 2,
                     (frame % 4) * 2 + 2, (frame / 4) * 2 + 2, 0);
  source->FrameWidth = 2;
  source->FrameHeight = 2;
  GenBitmap* bitmap = NewBitmap(4, 4);
  // Asks for 8 by 6 pixels, but the frame has 2 by 2, so just the pixels from (1, 1) to (2, 2) may
  // change.
  GenCopyBitmapFrame(bitmap, nullptr, source, 5, 1, 1, 0, 0, 8, 6, 0, 255);
  EXPECT_EQ(PixelAt(bitmap, 1, 1), 0xFF000005u);
  EXPECT_EQ(PixelAt(bitmap, 2, 2), 0xFF000005u);
  EXPECT_EQ(PixelAt(bitmap, 3, 3), 0u) << "the copy is limited to the frame";
}

TEST_F(DrawTest, TilesAreAnchoredAtTheAreaOrigin) {
  GenBitmap* tile = NewBitmap(4, 1, 0xFF000000u);
  GenDrawPixel(tile, nullptr, 0xFFFFFFFFu, 0, 0, 0);  // marks each tile's first column
  GenBitmap* bitmap = NewBitmap(20, 1);
  // Tiles start at x = 1 and repeat by 4, so their marked columns fall on 1, 5, 9, 13 and 17. The
  // clip at 7 hides the first two but must not shift the rest; columns 0 to 6 are listed because
  // they keep the initial 0.
  XRect clip = {{7, 0}, {20, 1}};
  GenTileBitmapFrame(bitmap, &clip, tile, 0, 1, 0, 0, 0, 19, 1, 4, 1, 0, 255);
  EXPECT_EQ(Changed(bitmap, 0xFF000000u), "0,0 1,0 2,0 3,0 4,0 5,0 6,0 9,0 13,0 17,0 ");
}

TEST_F(DrawTest, ClippedScaledCopyLeavesNoClipBehind) {
  GenBitmap* source = NewBitmap(2, 2, 0xFFFF0000u);
  GenBitmap* bitmap = NewBitmap(10, 10);
  XRect clip = {{0, 0}, {3, 3}};
  GenScaleBitmap(bitmap, &clip, source, 0, 0, 8, 8, 0, 0, 2, 2, 0, 255);
  EXPECT_EQ(PixelAt(bitmap, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(bitmap, 3, 3), 0u);
  // Both this fill and the following copy pass no clip and land outside the earlier 3 by 3 one, so
  // they would lose pixels if it were still in force on the surface.
  GenFillRectangle(bitmap, nullptr, 0xFF00FF00u, 8, 8, 10, 10, 0);
  GenCopyBitmap(bitmap, nullptr, source, 5, 5, 0, 0, 2, 2, 0, 255);
  EXPECT_EQ(PixelAt(bitmap, 9, 9), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(bitmap, 6, 6), 0xFFFF0000u);
}

TEST_F(DrawTest, BlendedCopyLaysStraightAlphaOverTheDestination) {
  GenBitmap* source = NewBitmap(2, 1);
  GenFillRectangle(source, nullptr, 0x80FFFFFFu, 0, 0, 1, 1, 0);
  GenFillRectangle(source, nullptr, 0xFF00FF00u, 1, 0, 2, 1, 0);
  GenBitmap* bitmap = NewBitmap(2, 1, 0xFF000000u);
  GenCopyBitmap(bitmap, nullptr, source, 0, 0, 0, 0, 2, 1, 1, 255);
  uint32_t mixed = PixelAt(bitmap, 0, 0);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
  EXPECT_EQ(PixelAt(bitmap, 1, 0), 0xFF00FF00u);
  // Takes the opaque green source pixel, whose blue is 0. Had it been drawn, the blue value of
  // about 128 from the first copy would be gone.
  GenCopyBitmap(bitmap, nullptr, source, 0, 0, 1, 0, 1, 1, 1, 0);
  EXPECT_NEAR(static_cast<int>(PixelAt(bitmap, 0, 0) & 0xFF), 128, 2) << "opacity 0 draws nothing";
}

// The blend of a translucent fill keeps the destination's coverage:
// alpha a + dA * (255 - a) / 255, colours mixed by a.
TEST_F(DrawTest, BlendedFillOverTranslucentPixelsAddsCoverage) {
  struct Case {
    uint32_t destination, color;
  };
  const Case cases[] = {{0x00000000u, 0x80FF0000u}, {0x4000FF00u, 0x40FFFFFFu}, {0xC0102030u, 0xF0F0E0D0u},
                        {0xFF000000u, 0x01FFFFFFu}};
  for (const Case& c : cases) {
    GenBitmap* bitmap = NewBitmap(3, 1, c.destination);
    GenFillRectangle(bitmap, nullptr, c.color, 0, 0, 3, 1, 1);
    uint32_t a = c.color >> 24;
    uint32_t actual = PixelAt(bitmap, 1, 0);
    // For alpha 0x40 over alpha 0x40 this gives 64 + 64 * 191 / 255 = 111 in whole numbers.
    int expectedAlpha = static_cast<int>(a + (c.destination >> 24) * (255 - a) / 255);
    EXPECT_NEAR(static_cast<int>(actual >> 24), expectedAlpha, 1) << std::hex << c.destination << " " << c.color;
    for (int shift = 0; shift < 24; shift += 8) {
      int d = static_cast<int>((c.destination >> shift) & 0xFF), k = static_cast<int>((c.color >> shift) & 0xFF);
      // The alpha is cast to int because k - d can be negative; with an unsigned factor the
      // product would wrap. A channel of 0 blended with 255 at alpha 64 gives 64, whatever the
      // destination's own alpha.
      EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), d + (k - d) * static_cast<int>(a) / 255, 1)
          << std::hex << c.destination << " " << c.color << " channel " << shift;
    }
  }
}

// Row loops run in vector-wide steps: every width and start leaves the
// pixels beside the area alone, written or blended, filled or copied.
TEST_F(DrawTest, FillsAndCopiesOfEveryWidthStopAtTheirEdges) {
  GenBitmap* source = NewBitmap(64, 2);
  // The low byte is the column plus one, so a copy shifted by a single pixel shows. Row 0 stays
  // untouched, so reading the wrong row shows too.
  for (int32_t x = 0; x < 64; ++x) SetPixel(source, x, 1, 0xFF000000u | static_cast<uint32_t>(x + 1));
  for (int32_t start = 0; start < 3; ++start)
    for (int32_t width = 1; width <= 37; ++width) {
      // The widest case ends at 2 + 37 = 39 in a bitmap 48 wide, which leaves room on the right to
      // catch pixels written too far.
      std::string expected;
      for (int32_t x = start; x < start + width; ++x) expected += std::to_string(x) + ",0 ";
      GenBitmap* filled = NewBitmap(48, 1, kDrawGrey);
      GenFillRectangle(filled, nullptr, 0xFF00FF00u, start, 0, start + width, 1, 0);
      EXPECT_EQ(Changed(filled, kDrawGrey), expected) << "written fill " << start << "+" << width;
      GenBitmap* blended = NewBitmap(48, 1, kDrawGrey);
      GenFillRectangle(blended, nullptr, 0x8000FF00u, start, 0, start + width, 1, 1);
      EXPECT_EQ(Changed(blended, kDrawGrey), expected) << "blended fill " << start << "+" << width;
      GenBitmap* copied = NewBitmap(48, 1, kDrawGrey);
      GenCopyBitmap(copied, nullptr, source, start, 0, 5, 1, width, 1, 0, 255);
      EXPECT_EQ(Changed(copied, kDrawGrey), expected) << "copy " << start << "+" << width;
      // The copy starts at source column 5, so its last pixel comes from column 4 + width, which
      // holds the value 5 + width.
      EXPECT_EQ(PixelAt(copied, start + width - 1, 0), 0xFF000000u | static_cast<uint32_t>(5 + width));
    }
}

// All tiles of one operation come from the frame's cell, clipped at the
// area's and the source's edges, copied or blended.
TEST_F(DrawTest, TiledFrameMatchesTheSameTilesCopiedOneByOne) {
  // Cells of 4 by 3 make three frames across and two down, so frame 4 covers columns 4 to 7 and
  // rows 3 to 5. The tile starts at (1, 1) inside it and is 3 by 2, taking columns 5 to 7 and rows
  // 4 to 5; column 6 is translucent, so blending and copying differ.
  GenBitmap* source = NewBitmap(12, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x)
      SetPixel(source, x, y, (x % 3 == 0 ? 0x80000000u : 0xFF000000u) | static_cast<uint32_t>(y * 16 + x));
  source->FrameWidth = 4;
  source->FrameHeight = 3;
  XRect clip = {{3, 2}, {29, 17}};
  for (int32_t blend = 0; blend < 2; ++blend) {
    GenBitmap* tiled = NewBitmap(32, 20, kDrawGrey);
    GenTileBitmapFrame(tiled, &clip, source, 4, 1, 1, 1, 1, 30, 18, 3, 2, blend, 200);
    GenBitmap* oneByOne = NewBitmap(32, 20, kDrawGrey);
    for (int32_t ty = 1; ty < 19; ty += 2)
      for (int32_t tx = 1; tx < 31; tx += 3) {
        // Cuts each tile to the clip by hand: the tile at x = 1 keeps just column 3, and the one
        // at x = 28 just column 28. The row of tiles at y = 17 becomes empty and is skipped.
        XRect limit = {{std::max(tx, 3), std::max(ty, 2)}, {std::min(tx + 3, 29), std::min(ty + 2, 17)}};
        if (limit.Point1.X >= limit.Point2.X || limit.Point1.Y >= limit.Point2.Y) continue;
        GenCopyBitmapFrame(oneByOne, &limit, source, 4, tx, ty, 1, 1, 3, 2, blend, 200);
      }
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 32; ++x)
        ASSERT_EQ(PixelAt(tiled, x, y), PixelAt(oneByOne, x, y)) << x << "," << y << " blend " << blend;
    // This pixel is inside the tiled area, which begins at 1, but left of the clip, which begins
    // at 3.
    EXPECT_EQ(PixelAt(tiled, 2, 5), kDrawGrey) << "outside the clip";
    EXPECT_NE(PixelAt(tiled, 3, 2), kDrawGrey);
  }
}

// A frame's inside that is only transparent pixels, tiled over an area with
// blending, leaves it as it was; written, it clears it; one pixel that shows
// makes the tiles blend again.
TEST_F(DrawTest, TransparentTilesBlendToNothingAndAreWrittenAsThey) {
  GenBitmap* source = NewBitmap(4, 4, 0x00FF0000u);
  source->FrameWidth = 4;
  source->FrameHeight = 4;
  for (int32_t blend = 0; blend < 2; ++blend) {
    GenBitmap* bitmap = NewBitmap(16, 8, kDrawGrey);
    GenTileBitmapFrame(bitmap, nullptr, source, 0, 1, 1, 0, 0, 14, 6, 4, 4, blend, 255);
    // Blended tiles must leave no changed pixel, while written ones must change some, so the
    // emptiness of the list has to equal the blend flag.
    EXPECT_EQ(Changed(bitmap, kDrawGrey).empty(), blend == 1) << "blend " << blend;
    EXPECT_EQ(PixelAt(bitmap, 5, 3), blend == 1 ? kDrawGrey : 0x00FF0000u);
  }
  SetPixel(source, 2, 2, 0xFF00FF00u);
  GenBitmap* bitmap = NewBitmap(16, 8, kDrawGrey);
  GenTileBitmapFrame(bitmap, nullptr, source, 0, 1, 1, 0, 0, 14, 6, 4, 4, 1, 255);
  // The visible pixel is at offset 2 in a tile and the tiles start at 1, which gives 3, 7 and 11.
  // The next ones, x = 15 and y = 7, lie just beyond the 14 by 6 area.
  EXPECT_EQ(Changed(bitmap, kDrawGrey), "3,3 7,3 11,3 ");
}

TEST_F(DrawTest, OverlappingCopyWithinOneBitmapMovesThePixels) {
  GenBitmap* bitmap = NewBitmap(8, 1);
  for (int32_t x = 0; x < 8; ++x) SetPixel(bitmap, x, 0, 0xFF000000u | static_cast<uint32_t>(x));
  // Source columns 0 to 4 overlap destination columns 2 to 6. A plain copy from left to right
  // would overwrite column 2 before reading it, and column 4 would end up with 0 instead of 2.
  GenCopyBitmap(bitmap, nullptr, bitmap, 2, 0, 0, 0, 5, 1, 0, 255);
  for (int32_t x = 2; x < 7; ++x) EXPECT_EQ(PixelAt(bitmap, x, 0), 0xFF000000u | static_cast<uint32_t>(x - 2)) << x;
}

// The end points of a horizontal or vertical line and the pixels it should light, in the format
// and order of Changed.
struct LineCase {
  const char* name;
  int32_t x1, y1, x2, y2;
  const char* pixels;
};

class StraightLineTest : public EngineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StraightLineTest, DrawsTheHalfOpenSpan) {
  const LineCase& c = GetParam();
  GenBitmap* bitmap = NewBitmap(8, 8);
  GenDrawLine(bitmap, nullptr, 0xFFFFFFFFu, c.x1, c.y1, c.x2, c.y2, 0);
  EXPECT_EQ(Changed(bitmap, 0), c.pixels);
}

// The far end is left out, so equal ends draw nothing and the column from 1 to 4 stops at 3. The
// reversed row from 5 to 2 covers 3 to 5, the same shift by one as in a reversed rectangle.
INSTANTIATE_TEST_SUITE_P(Lines, StraightLineTest,
                         ::testing::Values(LineCase{"EmptyRow", 3, 1, 3, 1, ""},
                                           LineCase{"ReversedRow", 5, 1, 2, 1, "3,1 4,1 5,1 "},
                                           LineCase{"Column", 2, 1, 2, 4, "2,1 2,2 2,3 "},
                                           LineCase{"RowOutside", 0, 9, 5, 9, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DrawTest, DiagonalLineSplitsCoverageBetweenTwoPixels) {
  GenBitmap* bitmap = NewBitmap(6, 4);
  GenDrawLine(bitmap, nullptr, 0xFFFFFFFFu, 0, 0, 4, 2, 1);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(bitmap, &image));
  // The line falls half a row per column. At even x it meets a pixel row and lights one pixel; at
  // x = 1 it is at y = 0.5 and shares its coverage between rows 0 and 1. Unlike the straight
  // lines, the end column 4 is drawn.
  for (int32_t x = 0; x <= 4; ++x) {
    int total = 0;
    int lit = 0;
    for (int32_t y = 0; y < 4; ++y) {
      int alpha = static_cast<int>(image.At(x, y) >> 24);
      total += alpha;
      lit += alpha > 0;
    }
    EXPECT_NEAR(total, 255, 4) << "x " << x;  // each half truncated twice
    EXPECT_EQ(lit, x % 2 ? 2 : 1) << "x " << x;
  }
}

TEST_F(DrawTest, DiagonalLineStaysInsideTheClip) {
  GenBitmap* bitmap = NewBitmap(10, 10);
  XRect clip = {{2, 2}, {6, 6}};
  GenDrawLine(bitmap, &clip, 0xFFFFFFFFu, 0, 0, 9, 7, 1);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(bitmap, &image));
  int inside = 0;
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      bool in = x >= 2 && x < 6 && y >= 2 && y < 6;
      if (!in) {
        EXPECT_EQ(image.At(x, y), 0u) << x << "," << y;
      }
      inside += in && image.At(x, y) != 0;
    }
  // Without this check, a line that was not drawn at all would pass the loop above.
  EXPECT_GT(inside, 0);
}

TEST_F(DrawTest, RectangleOutlineIsOnePixelWide) {
  GenBitmap* bitmap = NewBitmap(5, 4);
  // The edges at 4 are exclusive, so the outline uses 0 to 3; the spare column 4 of the bitmap
  // would reveal an overrun.
  GenDrawRectangle(bitmap, nullptr, 0xFFFFFFFFu, 0, 0, 4, 4, 0);
  EXPECT_EQ(Changed(bitmap, 0), "0,0 1,0 2,0 3,0 0,1 3,1 0,2 3,2 0,3 1,3 2,3 3,3 ");
}

TEST_F(DrawTest, PixelBlendsWithItsAlpha) {
  GenBitmap* bitmap = NewBitmap(2, 2, 0xFF000000u);
  GenDrawPixel(bitmap, nullptr, 0x80FFFFFFu, 1, 1, 1);
  EXPECT_EQ(PixelAt(bitmap, 1, 1), 0xFF7F7F7Fu);  // 0 + (255 * 128 >> 8)
  // x = 5 lies outside the 2 by 2 bitmap; the next pixel is inside the bitmap but outside its
  // clip. Neither may be drawn.
  GenDrawPixel(bitmap, nullptr, 0x80FFFFFFu, 5, 1, 0);
  XRect clip = {{0, 0}, {1, 1}};
  GenDrawPixel(bitmap, &clip, 0xFFFFFFFFu, 1, 0, 0);
  EXPECT_EQ(PixelAt(bitmap, 1, 0), 0xFF000000u);
}

TEST_F(DrawTest, IndexedBitmapCopiesThroughItsPalette) {
  GenIndex8Bitmap* source = GenCreateIndex8Bitmap(3, 1);
  uint32_t colors[3] = {0x00000000u, 0xFFFF0000u, 0x800000FFu};
  GenSetColorOfIndex8Bitmap(source, colors, 0, 3);
  source->Pixels[0] = 0;
  source->Pixels[1] = 1;
  source->Pixels[2] = 2;
  GenBitmap* bitmap = NewBitmap(3, 1, 0xFF000000u);
  // Blending leaves the ground under the transparent entry 0, takes entry 1 as it is, and mixes
  // entry 2 into black as 255 * 128 >> 8 = 127, or 0x7F.
  GenCopyIndex8Bitmap(bitmap, nullptr, source, 0, 0, 0, 0, 3, 1, 1, 255);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(bitmap, 1, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(bitmap, 2, 0), 0xFF00007Fu);
  // Without blending the palette word itself is written, so entry 0 now replaces the pixel with 0.
  GenCopyIndex8Bitmap(bitmap, nullptr, source, 0, 0, 0, 0, 3, 1, 0, 255);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0u);
  GenFreeIndex8Bitmap(source);
}

TEST_F(DrawTest, GreyTextWritesCoverageTimesSeventeen) {
  GenFont* font = Font(kScreen28);
  ASSERT_NE(font, nullptr);
  GenBitmap* bitmap = NewBitmap(60, 40, 0x12345678u);
  GenDrawText(bitmap, nullptr, 2, 30, font, u"ab", 0, 0, 0xFF0080FFu, 0);
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(bitmap, &image));
  int glyphPixels = 0;
  for (uint32_t pixel : image.Pixels) {
    // Skips untouched background. Pixels the text wrote must carry the text's colour exactly, with
    // an alpha among the sixteen multiples of 17 from 0 to 255; the background's own alpha, 0x12
    // or 18, is not one of them.
    if (pixel == 0x12345678u) continue;
    ++glyphPixels;
    ASSERT_EQ(pixel & 0x00FFFFFFu, 0x0080FFu);
    ASSERT_EQ((pixel >> 24) % 17, 0u);
  }
  EXPECT_GT(glyphPixels, 40);
}

TEST_F(DrawTest, FaintTranslucentTextStillDraws) {
  GenFont* font = Font(kScreen28);
  GenBitmap* bitmap = NewBitmap(40, 40, 0xFF000000u);
  // An alpha of 10 out of 255 changes a black ground very little, so one differing pixel is enough
  // to pass.
  GenDrawText(bitmap, nullptr, 2, 30, font, u"W", 0, 0, 0x0AFFFFFFu, 1);
  EXPECT_NE(Changed(bitmap, 0xFF000000u), "");
}

TEST_F(DrawTest, JustifiedTextSharesTheExtraSpaceOverTheBlanks) {
  GenFont* font = Font(kScreen16);
  const XChar* text = u"i i i";
  int32_t natural = GenGetTextWidth(font, text, 0, 0);
  GenBitmap* plain = NewBitmap(80, 24);
  GenBitmap* spread = NewBitmap(80, 24);
  GenDrawText(plain, nullptr, 0, 18, font, text, 0, 0, 0xFFFFFFFFu, 0);
  GenDrawTextJustify(spread, nullptr, 0, 18, natural + 5, font, text, 0, 0, 0xFFFFFFFFu, 0);
  // Lists the columns where ink begins after an empty column, which gives one entry per letter as
  // long as blank columns separate the letters.
  auto columns = [](GenBitmap* bitmap) {
    Gen::Image image;
    Gen::ReadBitmap(bitmap, &image);
    std::vector<int32_t> starts;
    bool previous = false;
    for (int32_t x = 0; x < image.Width; ++x) {
      bool lit = false;
      for (int32_t y = 0; y < image.Height; ++y) lit |= image.At(x, y) != 0;
      if (lit && !previous) starts.push_back(x);
      previous = lit;
    }
    return starts;
  };
  std::vector<int32_t> a = columns(plain);
  std::vector<int32_t> b = columns(spread);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0] - a[0], 0);
  // Five extra pixels over two blanks split as 2 and 3, so the second letter moves by 2 and the
  // third by 2 + 3 = 5.
  EXPECT_EQ(b[1] - a[1], 2);
  EXPECT_EQ(b[2] - a[2], 5);
}

TEST_F(DrawTest, NullArgumentsAreReportedAndDrawNothing) {
  GenBitmap* bitmap = NewBitmap(4, 4);
  // The destination, the source and the font are null in turn. Each call must report it, and the
  // bitmap passed to the last two must stay at 0.
  EXPECT_NE(Printed([&] { GenFillRectangle(nullptr, nullptr, 0xFFFFFFFFu, 0, 0, 4, 4, 0); })
                .find("Invalid parameter given to function."),
            std::string::npos);
  EXPECT_NE(Printed([&] { GenCopyBitmap(bitmap, nullptr, nullptr, 0, 0, 0, 0, 4, 4, 0, 255); })
                .find("Invalid parameter given to function."),
            std::string::npos);
  EXPECT_NE(Printed([&] { GenDrawText(bitmap, nullptr, 0, 0, nullptr, u"a", 0, 0, 0xFFFFFFFFu, 0); })
                .find("Invalid parameter given to function."),
            std::string::npos);
  EXPECT_EQ(Changed(bitmap, 0), "");
}

}  // namespace
}  // namespace GeTest
