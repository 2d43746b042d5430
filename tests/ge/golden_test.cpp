// Rendered scenes compared with reviewed reference pictures.
#include "tests/ge/ge_fixture.h"

namespace GeTest {
namespace {

using GoldenTest = EngineTest;

// A 24 x 24 bitmap of four frames (12 x 12 each) with a translucent edge.
GenBitmap* FourFrames(GenBitmap* bitmap) {
  const uint32_t colors[4] = {0xFFE04040u, 0xFF40C040u, 0xFF4060E0u, 0xFFE0C040u};
  for (int frame = 0; frame < 4; ++frame) {
    // Frames run left to right, then down: frame 3 lands at 12, 12.
    int32_t x = (frame % 2) * 12, y = (frame / 2) * 12;
    // The opaque 8 x 8 square drawn next covers the middle, leaving a half-transparent edge 2
    // pixels wide.
    GenFillRectangle(bitmap, nullptr, 0x80FFFFFFu, x, y, x + 12, y + 12, 0);
    GenFillRectangle(bitmap, nullptr, colors[frame], x + 2, y + 2, x + 10, y + 10, 0);
    // The black line sits 2 pixels lower in each frame, at 2, 4, 6 and 8 from the frame's top, so
    // a wrong frame shows by more than its colour.
    GenDrawLine(bitmap, nullptr, 0xFF000000u, x + 2, y + 2 + frame * 2, x + 10, y + 2 + frame * 2, 0);
  }
  // Without a frame size the picture could not be addressed by frame number, so this comes before
  // the frame calls. The bitmap handed back is the one passed in, still owned by the fixture.
  bitmap->FrameWidth = 12;
  bitmap->FrameHeight = 12;
  return bitmap;
}

TEST_F(GoldenTest, FillsCopiesFramesScalingAndTiling) {
  GenBitmap* screen = NewBitmap(160, 120, 0xFF202830u);
  GenFillRectangle(screen, nullptr, 0xFFFFB000u, 4, 4, 40, 30, 0);
  GenFillRectangle(screen, nullptr, 0x8000A0FFu, 20, 16, 60, 44, 1);
  GenFillRectangle(screen, nullptr, 0x40FFFFFFu, 44, 4, 70, 30, 0);
  // The fill runs from 70, 0 to 120, 40, so this clip cuts it on all four sides.
  XRect clip = {{80, 4}, {100, 24}};
  GenFillRectangle(screen, &clip, 0xFFC04080u, 70, 0, 120, 40, 0);

  GenBitmap* frames = FourFrames(NewBitmap(24, 24));
  // Steps of 14 leave a gap of 2 pixels between frames 12 wide.
  for (int frame = 0; frame < 4; ++frame)
    GenCopyBitmapFrame(screen, nullptr, frames, frame, 4 + frame * 14, 50, 0, 0, 12, 12, 1, 255);
  GenCopyBitmap(screen, nullptr, frames, 64, 50, 0, 0, 24, 24, 1, 128);
  // The copy covers 94, 44 to 118, 68, so 6 pixels go on each side and the 12 x 12 middle shows a
  // corner of all four frames.
  XRect copyClip = {{100, 50}, {112, 62}};
  GenCopyBitmap(screen, &copyClip, frames, 94, 44, 0, 0, 24, 24, 0, 255);
  GenScaleBitmap(screen, nullptr, frames, 4, 70, 48, 48, 0, 0, 24, 24, 1, 255);
  XRect scaleClip = {{60, 80}, {80, 110}};
  // Source 12, 0 is frame 1, enlarged three times from 12 to 36 pixels, with the clip inside the
  // target.
  GenScaleBitmap(screen, &scaleClip, frames, 56, 76, 36, 36, 12, 0, 12, 12, 0, 255);
  GenTileBitmapFrame(screen, nullptr, frames, 3, 100, 70, 2, 2, 56, 44, 8, 8, 1, 255);
  EXPECT_TRUE(MatchesReference(screen, "fills_copies_frames"));
}

TEST_F(GoldenTest, LinesAndOutlines) {
  GenBitmap* screen = NewBitmap(120, 80, 0xFF101418u);
  XRect clip = {{10, 10}, {110, 70}};
  // The start moves down as the end moves up, from 0, 0 to 119, 79 at first to 0, 70 to 119, 9 at
  // last, so the slopes differ and the clip cuts both ends.
  for (int i = 0; i < 8; ++i) GenDrawLine(screen, &clip, 0xFFFFFFFFu, 0, i * 10, 119, 79 - i * 10, 1);
  GenDrawLine(screen, nullptr, 0xC0FF8000u, 5, 75, 40, 2, 1);
  GenDrawLine(screen, nullptr, 0xFF00FF80u, 2, 5, 118, 5, 0);
  GenDrawLine(screen, nullptr, 0x8000FF80u, 5, 2, 5, 78, 1);
  GenDrawRectangle(screen, nullptr, 0xFFFFD000u, 60, 20, 100, 60, 0);
  // The clip ends at 110, 70, which removes the right and bottom sides of this outline.
  GenDrawRectangle(screen, &clip, 0x80FF00FFu, 100, 60, 115, 75, 1);
  EXPECT_TRUE(MatchesReference(screen, "lines"));
}

TEST_F(GoldenTest, TextInFontsAlignmentsAndColours) {
  GenBitmap* screen = NewBitmap(240, 130, 0xFF1C2430u);
  GenFont* small = Font(kScreen16);
  GenFont* large = Font(kScreen28);
  GenFont* arial = Font(kArial12);
  ASSERT_TRUE(small && large && arial);
  const XChar* caption = u"Picture Mode";
  GenDrawText(screen, nullptr, 6, 28, large, caption, 0, 0, 0xFFFFFFFFu, 1);
  // Alignment comes from the measured width: a text 60 wide would start at (240 - 60) / 2 = 90.
  int32_t width = GenGetTextWidth(small, u"Centred", 0, 0);
  GenDrawText(screen, nullptr, (240 - width) / 2, 50, small, u"Centred", 0, 0, 0xFFFFB000u, 1);
  width = GenGetTextWidth(small, u"Right", 0, 0);
  GenDrawText(screen, nullptr, 234 - width, 50, small, u"Right", 0, 0, 0xFF60D0FFu, 1);
  GenDrawText(screen, nullptr, 6, 50, small, u"Left", 0, 0, 0x80FFFFFFu, 1);
  // Starting at 6 and 228 wide, the line ends at 234, the same right edge as the right-aligned
  // word above.
  GenDrawTextJustify(screen, nullptr, 6, 72, 228, small, u"Justified over the whole width", 0, 0, 0xFFFFFFFFu, 1);
  GenDrawText(screen, nullptr, 6, 92, arial, u"Arial one-bit 12 px: 0123456789", 0, 0, 0xFFFFFFFFu, 1);
  // The clip ends at 116, above the baseline at 120, so the feet of the letters are cut off.
  XRect clip = {{6, 100}, {120, 116}};
  GenDrawText(screen, &clip, 6, 120, large, u"Clipped: éñç", 0, 0, 0xFF80FF80u, 1);
  GenDrawText(screen, nullptr, 130, 120, small, u"Copy", 0, 0, 0xFFFF4040u, 0);
  EXPECT_TRUE(MatchesReference(screen, "text"));
}

}  // namespace
}  // namespace GeTest
