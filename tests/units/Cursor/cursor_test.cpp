// Layout of the focus frame and the navigator arrows.
#include "tests/units/Button/controls_support.h"

using Core::MakeRect;

namespace ControlsTest {
namespace {

class CursorTest : public Fixture {};

TEST_F(CursorTest, FocusFrameSurroundsTheClient) {
  // Bounds is the client grown by the border on all four sides: 100 - 4 = 96, 50 - 4 = 46, 300 + 4
  // = 304 and 90 + 4 = 94. The view fills the frame in the frame's own coordinates, so it starts
  // at 0,0 and is 208 by 48.
  struct Case {
    int32_t border;
    XRect client, bounds, view;
  } cases[] = {
      {4, MakeRect(100, 50, 300, 90), MakeRect(96, 46, 304, 94), MakeRect(0, 0, 208, 48)},
      {0, MakeRect(100, 50, 300, 90), MakeRect(100, 50, 300, 90), MakeRect(0, 0, 200, 40)},
      {10, MakeRect(5, 5, 25, 15), MakeRect(-5, -5, 35, 25), MakeRect(0, 0, 40, 30)},
  };
  for (const Case& c : cases) {
    auto* frame = Place<CountingFocusFrame>(MakeRect(0, 0, 0, 0));
    frame->OnSetBorderWidth(c.border);
    // This first rectangle is overwritten before the cycle runs. Both writes have to end in one
    // refresh that uses the last value.
    frame->OnSetClientBounds(MakeRect(0, 0, 1, 1));
    frame->OnSetClientBounds(c.client);
    EXPECT_EQ(frame->refreshes, 0) << "the layout is posted";
    Cycle();
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_EQ(frame->Bounds, c.bounds);
    EXPECT_EQ(frame->FrameView.Bounds, c.view);
    EXPECT_FALSE(frame->FrameView.DrawInterior);
    form->Remove(frame);
  }
}

TEST_F(CursorTest, NavigatorPlacesArrowsAroundTheClient) {
  // The client is 100 by 40 at (100,100). The 20 by 10 up arrow is centred above it at (140,90),
  // and the 10 by 20 left arrow beside it at (90,110). The bounds enclose all arrows, so (90,90)
  // is the origin, and up becomes (50,0) and left (0,20). An up offset of -6 moves that origin to
  // 84, which adds 6 to the relative Y of the other three arrows. Inward offsets move arrows but
  // never shrink the bounds.
  struct Case {
    const char* what;
    XPoint upOffset, downOffset, leftOffset, rightOffset;
    XRect bounds;
    XPoint up, down, left, right;  // relative to the navigator
  } cases[] = {
      {"standard places", {0, 0}, {0, 0}, {0, 0}, {0, 0}, MakeRect(90, 90, 210, 150), {50, 0}, {50, 50}, {0, 20},
       {110, 20}},
      {"down offset lowers the arrow and grows", {0, 0}, {0, 6}, {0, 0}, {0, 0}, MakeRect(90, 90, 210, 156),
       {50, 0}, {50, 56}, {0, 20}, {110, 20}},
      {"up offset raises only the up arrow", {0, -6}, {0, 0}, {0, 0}, {0, 0}, MakeRect(90, 84, 210, 150),
       {50, 0}, {50, 56}, {0, 26}, {110, 26}},
      {"left offset grows to the left", {0, 0}, {0, 0}, {-5, 0}, {0, 0}, MakeRect(85, 90, 210, 150), {55, 0},
       {55, 50}, {0, 20}, {115, 20}},
      {"right offset grows to the right", {0, 0}, {0, 0}, {0, 0}, {7, 0}, MakeRect(90, 90, 217, 150), {50, 0},
       {50, 50}, {0, 20}, {117, 20}},
      {"inward and sideways shifts keep the area", {3, 2}, {-4, -3}, {2, 5}, {-2, -5}, MakeRect(90, 90, 210, 150),
       {53, 2}, {46, 47}, {2, 25}, {108, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* navigator = Place<CountingNavigator>(MakeRect(0, 0, 0, 0));
    navigator->OnSetUpBitmap(SizedBitmap(20, 10));
    navigator->OnSetDownBitmap(SizedBitmap(20, 10));
    navigator->OnSetLeftBitmap(SizedBitmap(10, 20));
    navigator->OnSetRightBitmap(SizedBitmap(10, 20));
    navigator->OnSetUpOffset(c.upOffset);
    navigator->OnSetDownOffset(c.downOffset);
    navigator->OnSetLeftOffset(c.leftOffset);
    navigator->OnSetRightOffset(c.rightOffset);
    // Set after the bitmaps and offsets, so the one posted layout works with their final values.
    navigator->OnSetClientBounds(MakeRect(100, 100, 200, 140));
    Cycle();
    EXPECT_EQ(navigator->refreshes, 1);
    EXPECT_EQ(navigator->Bounds, c.bounds);
    EXPECT_EQ(navigator->UpImage.Bounds.Point1, c.up);
    EXPECT_EQ(navigator->DownImage.Bounds.Point1, c.down);
    EXPECT_EQ(navigator->LeftImage.Bounds.Point1, c.left);
    EXPECT_EQ(navigator->RightImage.Bounds.Point1, c.right);
    form->Remove(navigator);
  }
}

TEST_F(CursorTest, NavigatorFlagsShowArrowsWithoutRelayout) {
  auto* navigator = Place<CountingNavigator>(MakeRect(0, 0, 0, 0));
  navigator->OnSetUpBitmap(SizedBitmap(20, 10));
  navigator->OnSetLeftBitmap(SizedBitmap(10, 20));
  navigator->OnSetClientBounds(MakeRect(100, 100, 200, 140));
  Cycle();
  // All hidden, yet the area is reserved for every arrow with a size.
  for (Views::Image* image : {&navigator->UpImage, &navigator->DownImage, &navigator->LeftImage,
                              &navigator->RightImage})
    EXPECT_FALSE(image->Visible);
  // Only the up and left arrows have a size, so the area grows by 10 at the top and left and ends
  // at the client's edges at the right and bottom.
  EXPECT_EQ(navigator->Bounds, MakeRect(90, 90, 200, 140));
  // From here the counter covers only what the flags cause.
  navigator->refreshes = 0;
  navigator->OnSetUp(true);
  navigator->OnSetRight(true);
  navigator->OnSetRight(false);
  Cycle();
  EXPECT_EQ(navigator->refreshes, 0);
  EXPECT_TRUE(navigator->UpImage.Visible);
  EXPECT_FALSE(navigator->RightImage.Visible);
  // A new bitmap resizes its arrow; the arrows move only at the next client write.
  navigator->OnSetUpBitmap(SizedBitmap(30, 10));
  Cycle();
  // The arrow was at 50 to 70 and grows around its centre to 45 to 75.
  EXPECT_EQ(navigator->UpImage.Bounds, MakeRect(45, 0, 75, 10));
  // The rectangle is the same as before, yet writing it again still runs a layout.
  navigator->OnSetClientBounds(MakeRect(100, 100, 200, 140));
  Cycle();
  EXPECT_EQ(navigator->UpImage.Bounds, MakeRect(40, 0, 70, 10));
}

}  // namespace
}  // namespace ControlsTest
