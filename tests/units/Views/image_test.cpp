/*
 * Drives shapes, images, image lists and frames through their setters and checks the outcome in
 * one of two ways. Some tests compare Dirty() with the areas a change should invalidate, and call
 * root->Update() beforehand so that nothing older is left in the list. Others call Redraw(screen)
 * and read single pixels just inside and just outside the expected edges. Both ways need the view
 * added to root; tests that only read fields back go without.
 */
#include "tests/units/Views/views_support.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

// Pixel words carry alpha in the top byte, then red, green and blue; a transparent pixel reads 0.
constexpr uint32_t kRedWord = 0xFFFF0000u;
constexpr uint32_t kBlueWord = 0xFF0000FFu;

class ShapeTest : public Fixture {};

TEST_F(ShapeTest, LineExtentAndMove) {
  Views::Line* line = Ew::New<Views::Line>();
  line->OnSetPoint1(XPoint{10, 20});
  line->OnSetPoint2(XPoint{5, 30});
  // Right and bottom edges are exclusive, so the larger coordinates gain one: x runs from 5 to 10
  // + 1, y from 20 to 30 + 1.
  EXPECT_EQ(line->GetExtent(), MakeRect(5, 20, 11, 31));
  root->Add(line, 0);
  root->Update();
  line->MoveView(XPoint{100, 0});
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(5, 20, 111, 31)});
}

TEST_F(ShapeTest, GeometrySettersInvalidateOldAndNewArea) {
  Views::Rectangle* rect = Ew::New<Views::Rectangle>();
  rect->OnSetBounds(MakeRect(10, 10, 20, 20));
  root->Add(rect, 0);
  root->Update();
  rect->MoveView(XPoint{3, -2});
  EXPECT_EQ(rect->Bounds, MakeRect(13, 8, 23, 18));
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(10, 8, 23, 20)});
  root->Update();
  rect->OnSetColor(rect->Color);  // unchanged
  rect->OnSetBounds(rect->Bounds);
  EXPECT_TRUE(Dirty().empty());
}

TEST_F(ShapeTest, LookSettersClamp) {
  Views::Border* border = Ew::New<Views::Border>();
  border->OnSetWidth(-1);
  EXPECT_EQ(border->Width, 0);
  Views::Image* image = Ew::New<Views::Image>();
  image->OnSetOpacity(300);
  image->OnSetFrameNumber(-3);
  EXPECT_EQ(image->Opacity, 255);
  EXPECT_EQ(image->FrameNumber, 0);
  Views::ImageList* list = Ew::New<Views::ImageList>();
  list->OnSetImageSize(XPoint{0, -4});
  list->OnSetImageNumber(-1);
  EXPECT_EQ(list->ImageSize, (XPoint{1, 1}));
  EXPECT_EQ(list->ImageNumber, 0);
}

TEST_F(ShapeTest, RectangleAndBorderPixels) {
  Views::Rectangle* rect = Ew::New<Views::Rectangle>();
  rect->OnSetBounds(MakeRect(10, 10, 50, 30));
  rect->OnSetColor(kRed);
  root->Add(rect, 0);
  Views::Border* border = Ew::New<Views::Border>();
  border->OnSetBounds(MakeRect(60, 10, 100, 30));
  border->OnSetColor(kBlue);
  border->OnSetWidth(3);
  root->Add(border, 0);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 10, 10), kRedWord);
  EXPECT_EQ(Pixel(screen, 49, 29), kRedWord);
  EXPECT_EQ(Pixel(screen, 50, 29), 0u);
  // The border grows inwards from its bounds: with width 3 the left side covers x 60 to 62 and the
  // bottom side y 27 to 29.
  EXPECT_EQ(Pixel(screen, 62, 20), kBlueWord);
  EXPECT_EQ(Pixel(screen, 63, 20), 0u);
  EXPECT_EQ(Pixel(screen, 80, 27), kBlueWord);
  border->OnSetWidth(0);  // no border at all
  // Nothing wipes the screen by hand here, so redrawing the dirty area has to remove the old blue.
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 62, 20), 0u);
}

class ImageTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    image = Ew::New<Views::Image>();
    root->Add(image, 0);
  }
  // A bitmap object standing for an animated compiled-in bitmap.
  Resources::Bitmap* Animated(int32_t frames, int32_t delay) {
    Resources::Bitmap* bitmap = Ew::New<Resources::Bitmap>();
    bitmap->Size = XPoint{10 * frames, 10};
    bitmap->FrameSize = XPoint{10, 10};
    bitmap->NoOfFrames = frames;
    bitmap->FrameDelay = delay;
    bitmap->IsAnimated = delay > 0 && frames > 1;
    return bitmap;
  }
  Views::Image* image = nullptr;
};

TEST_F(ImageTest, AlignmentPlacesTheFrame) {
  // Halves round down: centring 20 in 101 gives 81 / 2 = 40, and centring 10 in a height of 45
  // gives 17, which with the top at 5 makes 22. A value that names no alignment, such as 7, acts
  // like 0.
  struct Case {
    uint16_t alignH, alignV;
    XRect bounds;
    int32_t x, y;  // top-left pixel of the 20 x 10 frame
  } cases[] = {
      {1, 0, MakeRect(0, 0, 101, 50), 40, 0},  {2, 2, MakeRect(0, 0, 101, 50), 81, 40},
      {0, 1, MakeRect(5, 5, 101, 50), 5, 22}, {7, 7, MakeRect(5, 5, 101, 50), 5, 5},
  };
  image->OnSetBitmap(Filled(20, 10, kRed));
  for (const Case& c : cases) {
    screen->DrawRectangle(MakeRect(0, 0, 320, 240), MakeRect(0, 0, 320, 240), XColor{0, 0, 0, 0}, 0);
    image->OnSetBounds(c.bounds);
    image->OnSetAlignH(c.alignH);
    image->OnSetAlignV(c.alignV);
    // The screen was wiped without root knowing, so all of root is marked dirty; otherwise Redraw
    // would paint only what the setters invalidated.
    root->Invalidate(root->Bounds);
    Redraw(screen);
    EXPECT_EQ(Pixel(screen, c.x, c.y), kRedWord) << c.alignH;
    EXPECT_EQ(Pixel(screen, c.x + 19, c.y + 9), kRedWord) << c.alignH;
    EXPECT_EQ(Pixel(screen, c.x - 1, c.y), 0u) << c.alignH;
    EXPECT_EQ(Pixel(screen, c.x + 20, c.y + 9), 0u) << c.alignH;
  }
}

TEST_F(ImageTest, AutoSizeKeepsTheAlignedEdge) {
  struct Case {
    uint16_t alignH, alignV;
    XRect expected;
  } cases[] = {{2, 0, MakeRect(70, 0, 100, 20)}, {1, 1, MakeRect(35, 10, 65, 30)}, {0, 2, MakeRect(0, 20, 30, 40)}};
  Graphics::Canvas* bitmap = Filled(30, 20, kRed);
  for (const Case& c : cases) {
    Views::Image* v = Ew::New<Views::Image>();
    v->OnSetBounds(MakeRect(0, 0, 100, 40));
    v->OnSetAlignH(c.alignH);
    v->OnSetAlignV(c.alignV);
    v->OnSetBitmap(bitmap);
    // Switched on last, so that the shrink starts from the full 100 x 40 bounds with the alignment
    // known. Right-aligned, a 30 pixel wide bitmap moves the left edge to 100 - 30 = 70.
    v->OnSetAutoSize(true);
    EXPECT_EQ(v->Bounds, c.expected) << c.alignH;
  }
}

TEST_F(ImageTest, AnimationRunsFramesAndSignalsTheEnd) {
  // Static so that the slot's lambda needs no capture, and reset because a static keeps its value
  // if the test runs again in the same process.
  static int finished;
  finished = 0;
  image->OnSetOnFinished(XSlot(image, [](XObject*, XObject*) { ++finished; }));
  image->OnSetBitmap(Animated(4, 5));
  image->OnSetAnimated(true);
  ASSERT_NE(image->AnimationTimer.get(), nullptr);
  EXPECT_EQ(image->AnimationTimer->Period, 10);  // frame delays below 10 ms are raised
  std::vector<int32_t> frames;
  for (int tick = 0; tick < 5; ++tick) {
    Run(10);
    frames.push_back(image->AnimationFrame);
  }
  // The wrap from frame 3 to 0 on the fourth tick signals the end, so five ticks give one signal.
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 0, 1}));
  EXPECT_EQ(finished, 1);
  // Not endless: the fourth tick stops it.
  image->OnSetEndless(false);
  image->Activate();
  // Four periods are enough for a whole pass. Its end releases the timer, goes back to frame 0 and
  // clears Animated.
  Run(40);
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(image->AnimationTimer);
  EXPECT_EQ(image->AnimationFrame, 0);
  EXPECT_FALSE(image->Animated);
}

TEST_F(ImageTest, AnimationFollowsTheBitmap) {
  image->OnSetAnimated(true);  // no bitmap: the flag only
  EXPECT_FALSE(image->AnimationTimer);
  image->OnSetBitmap(Animated(1, 100));  // one frame: not animated
  EXPECT_FALSE(image->AnimationTimer);
  // Animated is still set from the start of the test, so a bitmap with several frames starts the
  // timer by itself.
  image->OnSetBitmap(Animated(3, 100));
  EXPECT_TRUE(image->AnimationTimer);
  image->OnSetBegin(250);
  EXPECT_EQ(image->AnimationTimer->Begin, 250);
  image->OnSetBitmap(nullptr);  // the animation stops with its bitmap
  EXPECT_FALSE(image->AnimationTimer);
  Run(300);
}

TEST_F(ImageTest, MutableBitmapsAreObserved) {
  Graphics::Canvas* canvas = Filled(20, 10, kRed);
  // The lock keeps the canvas alive after the image lets go of it, since it is notified once more
  // below.
  EwLockObject(canvas);
  canvas->IsMutable = 1;
  image->OnSetBounds(MakeRect(0, 0, 50, 50));
  image->OnSetBitmap(canvas);
  root->Update();
  EwNotifyObjObservers(canvas, 0);  // observers run as posted signals
  Cycle();
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(0, 0, 50, 50)});
  root->Update();
  image->OnSetBitmap(nullptr);
  // Clears whatever dropping the bitmap invalidated, so that an empty list afterwards shows the
  // image no longer observes the canvas.
  root->Update();
  EwNotifyObjObservers(canvas, 0);
  Cycle();
  EXPECT_TRUE(Dirty().empty());
  EwUnlockObject(canvas);
}

TEST_F(ImageTest, ImageListShowsOneImageOfTheGrid) {
  // A 40 x 20 grid of 10 x 10 images: image 5 is row 1, column 1.
  Graphics::Canvas* grid = Filled(40, 20, XColor{0, 0, 0, 0});
  grid->DrawRectangle(MakeRect(0, 0, 40, 20), MakeRect(10, 10, 20, 20), kRed, 0);
  Views::ImageList* list = Ew::New<Views::ImageList>();
  list->OnSetBounds(MakeRect(100, 100, 140, 140));
  list->OnSetImageSize(XPoint{10, 10});
  list->OnSetImageNumber(5);
  // Centred across and at the bottom, the 10 x 10 image starts at x 100 + (40 - 10) / 2 = 115 and
  // y 140 - 10 = 130.
  list->OnSetAlignH(1);
  list->OnSetAlignV(2);
  list->OnSetBitmap(grid);
  root->Add(list, 0);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 115, 130), kRedWord);
  EXPECT_EQ(Pixel(screen, 124, 139), kRedWord);
  EXPECT_EQ(Pixel(screen, 114, 130), 0u);
  EXPECT_EQ(Pixel(screen, 125, 135), 0u);
  EXPECT_EQ(Pixel(screen, 120, 129), 0u);
  // Narrower than one image: nothing drawn, nothing fails.
  list->OnSetImageSize(XPoint{50, 10});
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 115, 130), 0u);
}

TEST_F(ImageTest, FrameWithoutEdgesTilesTheCentreOverItsBounds) {
  // A 9 x 9 nine-part bitmap: blue centre cell, red elsewhere.
  Graphics::Canvas* nine = Filled(9, 9, kRed);
  nine->DrawRectangle(MakeRect(0, 0, 9, 9), MakeRect(3, 3, 6, 6), kBlue, 0);
  Views::Frame* frame = Ew::New<Views::Frame>();
  frame->OnSetBitmap(nine);
  frame->OnSetBounds(MakeRect(20, 20, 60, 50));
  root->Add(frame, 0);
  // Without edges the blue centre tiles the full bounds, so even the first pixel 20,20 and the
  // last one 59,49 turn from red to blue.
  struct Case {
    bool edges;
    uint32_t corner, inside, outside;
  } cases[] = {{true, kRedWord, kBlueWord, 0u}, {false, kBlueWord, kBlueWord, 0u}};
  for (const Case& c : cases) {
    frame->OnSetDrawLeftEdge(c.edges);
    frame->OnSetDrawRightEdge(c.edges);
    frame->OnSetDrawUpperEdge(c.edges);
    frame->OnSetDrawBottomEdge(c.edges);
    screen->DrawRectangle(MakeRect(0, 0, 320, 240), MakeRect(0, 0, 320, 240), XColor{0, 0, 0, 0}, 0);
    root->Invalidate(root->Bounds);
    Redraw(screen);
    EXPECT_EQ(Pixel(screen, 20, 20), c.corner);
    EXPECT_EQ(Pixel(screen, 59, 49), c.corner);
    EXPECT_EQ(Pixel(screen, 40, 35), c.inside);
    EXPECT_EQ(Pixel(screen, 19, 35), c.outside);
    EXPECT_EQ(Pixel(screen, 60, 35), c.outside);
  }
  // The last case left all four edges off, so without the interior nothing remains to be drawn.
  frame->OnSetDrawInterior(false);
  root->Invalidate(root->Bounds);
  screen->DrawRectangle(MakeRect(0, 0, 320, 240), MakeRect(0, 0, 320, 240), XColor{0, 0, 0, 0}, 0);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 40, 35), 0u);
}

}  // namespace
}  // namespace ViewsTest
