/*
 * Tests how groups draw their children, by reading pixels and dirty areas back from canvases. The
 * first tests cover buffering, group opacity and the root's own update. The parameterised suite
 * checks when views below a covering one can be skipped, using a probe that counts its draws. The
 * last test compares the group's combined drawing of several translucent fills with a plain
 * recursive walk that draws each view in turn.
 */
#include "tests/units/Views/views_support.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

#include <functional>

using Core::MakeRect;

namespace ViewsTest {
namespace {

// Places a 100 x 60 group at (40, 40) with a red child at (10, 10), so the child covers (50, 50)
// to (70, 70) on the screen. The pixel positions in the tests follow from these numbers.
class GroupDrawTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    group = Ew::New<Core::Group>();
    group->OnSetBounds(MakeRect(40, 40, 140, 100));
    root->Add(group, 0);
    child = AddRect(group, MakeRect(10, 10, 30, 30), kRed);
  }
  // Sets bounds and colour before adding; the returned pointer lets a test change the rectangle
  // later.
  Views::Rectangle* AddRect(Core::Group* to, XRect bounds, XColor color) {
    Views::Rectangle* r = Ew::New<Views::Rectangle>();
    r->OnSetBounds(bounds);
    r->OnSetColor(color);
    to->Add(r, 0);
    return r;
  }
  Core::Group* group = nullptr;
  Views::Rectangle* child = nullptr;
};

TEST_F(GroupDrawTest, BufferedGroupKeepsItsCanvasWhileOnlyMoving) {
  // Creates the canvas at once in the size of the group and marks it dirty as a whole; the content
  // follows in the next cycle.
  group->OnSetBuffered(true);
  Graphics::Canvas* canvas = group->BufferCanvas;
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Size, (XPoint{100, 60}));
  EXPECT_TRUE(canvas->IsMutable);
  EXPECT_EQ(group->BufferDirty, MakeRect(0, 0, 100, 60));
  Cycle();
  EXPECT_TRUE(Core::IsEmpty(group->BufferDirty));
  // Buffer coordinates start at the group's corner, so the child begins at (10, 10) wherever the
  // group stands. The pixel to its left stays clear.
  EXPECT_EQ(Pixel(canvas, 10, 10), 0xFFFF0000u);  // the child is in the buffer
  EXPECT_EQ(Pixel(canvas, 9, 10), 0u);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 50, 50), 0xFFFF0000u);

  group->MoveView(XPoint{5, 5});
  // A move changes where the buffer is placed, not what is in it, so nothing inside becomes dirty.
  EXPECT_EQ(group->BufferCanvas.get(), canvas);
  EXPECT_TRUE(Core::IsEmpty(group->BufferDirty));
  // The width grows from 100 to 140. The canvas object is kept but resized, and its content has to
  // be drawn again in full.
  group->OnSetBounds(MakeRect(45, 45, 185, 105));
  EXPECT_EQ(group->BufferCanvas.get(), canvas);
  EXPECT_EQ(canvas->Size, (XPoint{140, 60}));
  EXPECT_EQ(group->BufferDirty, MakeRect(0, 0, 140, 60));

  // A change inside is redrawn into the buffer and reaches the root.
  Cycle();
  // Uses up the dirty areas left by the move and the resize, so that the list below holds the
  // colour change alone.
  root->Update();
  child->OnSetColor(kGreen);
  // The same change in two coordinate systems: (10, 10, 30, 30) inside the buffer, and 45 further
  // right and down on the root.
  EXPECT_EQ(group->BufferDirty, MakeRect(10, 10, 30, 30));
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(55, 55, 75, 75)});
  Cycle();
  EXPECT_EQ(Pixel(canvas, 10, 10), 0xFF00FF00u);

  group->OnSetBuffered(false);
  EXPECT_EQ(group->BufferCanvas.get(), nullptr);
  EXPECT_EQ(canvas->bitmap, nullptr);
  Cycle();
  // Wipes the child from the screen, so the green found below must come from the new drawing. The
  // root does not notice a direct write to the canvas, hence the Invalidate that follows.
  screen->DrawRectangle(MakeRect(0, 0, 320, 240), MakeRect(0, 0, 320, 240), XColor{0, 0, 0, 0}, 0);
  root->Invalidate(root->Bounds);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 55, 55), 0xFF00FF00u);  // drawn directly again
}

TEST_F(GroupDrawTest, TranslucentGroupBlendsItsChildrenAsOneLayer) {
  // A blue child overlapping the red one: through a layer only blue shows
  // where they overlap, then the whole is blended at half opacity.
  AddRect(group, MakeRect(20, 10, 40, 30), kBlue);
  Views::Rectangle* ground = Ew::New<Views::Rectangle>();
  ground->OnSetBounds(root->Bounds);
  ground->OnSetColor(XColor{255, 255, 255, 255});
  // Puts the white ground below the group, so the blending has a known colour to work on.
  root->AddBehind(ground, group);
  group->OnSetOpacity(128);
  Redraw(screen);
  // (65, 55) is (25, 15) in the group, inside both children; (55, 55) is (15, 15), inside the red
  // one alone.
  uint32_t overlap = Pixel(screen, 65, 55);
  uint32_t redOnly = Pixel(screen, 55, 55);
  EXPECT_EQ(overlap >> 16 & 0xFF, redOnly >> 8 & 0xFF);  // no red under the blue
  EXPECT_NEAR(static_cast<int>(overlap & 0xFF), 255, 2);
  // At opacity 128 white contributes about 127 to red and green, and blue comes to 128 + 127 =
  // 255. Blending the children one by one would leave green near 63 and blue near 191, so these
  // two checks tell a single layer from separate ones.
  EXPECT_NEAR(static_cast<int>(overlap >> 8 & 0xFF), 127, 3);
  EXPECT_NEAR(static_cast<int>(redOnly >> 16 & 0xFF), 255, 2);
  EXPECT_NEAR(static_cast<int>(redOnly & 0xFF), 127, 3);
  // Inside the group but outside both children.
  EXPECT_EQ(Pixel(screen, 45, 45), 0xFFFFFFFFu);  // transparent parts leave the ground
}

TEST_F(GroupDrawTest, UpdateDrawsIntoTheScreenCanvas) {
  // The root's own canvas over the GUI window.
  root->Initialize(XPoint{320, 240});
  ASSERT_NE(root->Canvas.get(), nullptr);
  EXPECT_EQ(root->Bounds, MakeRect(0, 0, 320, 240));
  // The first update covers the whole screen and returns the area it has drawn.
  EXPECT_EQ(root->Update(), MakeRect(0, 0, 320, 240));
  EXPECT_EQ(Pixel(root->Canvas, 50, 50), 0xFFFF0000u);
  child->OnSetBounds(MakeRect(11, 10, 31, 30));  // widened to (50, 50, 72, 70)
  // The old and the new place together span x from 50 to 71; the right edge is then widened to 72.
  EXPECT_EQ(root->Update(), MakeRect(50, 50, 72, 70));
  // The child has left this column. Without clearing, its old red would remain here.
  EXPECT_EQ(Pixel(root->Canvas, 50, 50), 0u);  // cleared by the background first
  EXPECT_EQ(Pixel(root->Canvas, 51, 50), 0xFFFF0000u);
}

// A full-screen view that only counts how often it is drawn.
class Probe : public Core::View {
  EW_CLASS()
 public:
  Probe(XObject* link, XHandle argument) : Core::View(link, argument) {}
  void Draw(Graphics::Canvas*, XRect, XPoint) override { ++draws; }
  // Covers the screen, so it meets any dirty area there; a count of 0 then means that it was
  // skipped, not that it lay outside.
  XRect GetExtent() override { return MakeRect(0, 0, 320, 240); }
  int draws = 0;
};
EW_DEFINE_CLASS(Probe, Core::View)

struct CoverCase {
  const char* name;
  bool drawsBelow;  // the views below the cover are still drawn
  uint32_t pixel;   // the screen at (60, 60) afterwards, over an opaque white screen
};

class CoverTest : public Fixture, public ::testing::WithParamInterface<CoverCase> {
 protected:
  // Returns the rectangle without adding it, because the test decides on the stacking. Mode 0
  // copies the colour with its alpha, mode 1 blends it.
  Views::Rectangle* Rect(XRect bounds, XColor color, uint16_t mode) {
    auto* r = Ew::New<Views::Rectangle>();
    r->OnSetBounds(bounds);
    r->OnSetColor(color);
    r->OnSetMode(mode);
    return r;
  }
  Views::Image* Picture(XRect bounds, Graphics::Canvas* bitmap, uint16_t mode) {
    auto* image = Ew::New<Views::Image>();
    image->OnSetBitmap(bitmap);
    image->OnSetBounds(bounds);
    image->OnSetMode(mode);
    return image;
  }
  // Chooses the covering view by the case name. A name that matches none of the comparisons falls
  // through to the group at the end, as GroupOverAnOpaqueChild does, so a misspelt name would
  // silently test the group.
  Core::View* Cover(const std::string& name) {
    XRect all = MakeRect(0, 0, 320, 240);
    if (name == "OpaqueRectangle") return Rect(all, kRed, 1);
    if (name == "TranslucentRectangle") return Rect(all, XColor{255, 0, 0, 128}, 1);
    // A copy replaces what is below even with alpha 128, so the views under it need no drawing.
    if (name == "TranslucentRectangleCopied") return Rect(all, XColor{255, 0, 0, 128}, 0);
    // Ends at x = 55 while the redrawn area runs from 50 to 100, so it covers just a strip of it.
    if (name == "OpaqueRectangleBesideTheArea") return Rect(MakeRect(0, 0, 55, 240), kRed, 1);
    if (name == "InvisibleOpaqueRectangle") {
      Core::View* r = Rect(all, kRed, 1);
      r->OnSetVisible(false);
      return r;
    }
    if (name == "CopiedImage") return Picture(all, Filled(320, 240, kGreen), 0);
    // The bitmap is opaque throughout, yet in blend mode the views below are still drawn; the
    // pixel comes out the same as for the copy.
    if (name == "BlendedImage") return Picture(all, Filled(320, 240, kGreen), 1);
    // The bounds fill the screen but the bitmap has 40 x 40 pixels, so the bounds alone do not
    // prove that the area is overwritten.
    if (name == "CopiedImageSmallerThanTheArea") return Picture(all, Filled(40, 40, kGreen), 0);
    if (name == "CopiedImageFrameOutsideItsBitmap") {
      Views::Image* image = Picture(all, Filled(320, 240, kGreen), 0);
      // The bitmap has a single frame, so nothing is drawn for frame 3 and the view hides nothing.
      image->OnSetFrameNumber(3);
      return image;
    }
    auto* group = Ew::New<Core::Group>();
    // The group contains the redrawn area and its child fills it, so the cover is found inside the
    // group. At opacity 128 the same child no longer hides what lies below.
    group->OnSetBounds(MakeRect(20, 20, 300, 200));
    group->Add(Rect(MakeRect(0, 0, 280, 180), kBlue, 1), 0);
    if (name == "TranslucentGroupOverAnOpaqueChild") group->OnSetOpacity(128);
    return group;
  }
};

TEST_P(CoverTest, ViewsUnderAnOverwritingOneAreNotDrawn) {
  const CoverCase& c = GetParam();
  XRect all = MakeRect(0, 0, 320, 240);
  // Starts from opaque white, so an expected 0 proves that the area was cleared and not just left
  // alone.
  screen->DrawRectangle(all, all, XColor{255, 255, 255, 255}, 0);
  Probe* probe = Ew::New<Probe>();
  root->Add(probe, 0);
  root->Add(Cover(c.name), 0);
  // Forgets the areas made dirty by adding the views. Otherwise more than the chosen square would
  // be redrawn, and the cover would be judged against a different area.
  root->DirtyCount = 0;
  root->Invalidate(MakeRect(50, 50, 100, 100));
  Redraw(screen);
  EXPECT_EQ(probe->draws, c.drawsBelow ? 1 : 0);
  uint32_t pixel = Pixel(screen, 60, 60);
  // Compares the four channels separately, allowing a rounding difference of 2 in each.
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(c.pixel >> shift & 0xFF), 2)
        << std::hex << pixel;
}

// The pixels start from a cleared screen. Blending red 255 at alpha 128 onto it gives 128 in both
// red and alpha, 0x80800000, while copying stores the colour unchanged as 0x80FF0000. A 0 means
// that nothing was drawn at (60, 60). The names also become test names, so they must consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Covers, CoverTest,
    ::testing::Values(CoverCase{"OpaqueRectangle", false, 0xFFFF0000u},
                      CoverCase{"TranslucentRectangle", true, 0x80800000u},
                      CoverCase{"TranslucentRectangleCopied", false, 0x80FF0000u},
                      CoverCase{"OpaqueRectangleBesideTheArea", true, 0u},
                      CoverCase{"InvisibleOpaqueRectangle", true, 0u},
                      CoverCase{"CopiedImage", false, 0xFF00FF00u},
                      CoverCase{"BlendedImage", true, 0xFF00FF00u},
                      CoverCase{"CopiedImageSmallerThanTheArea", true, 0u},
                      CoverCase{"CopiedImageFrameOutsideItsBitmap", true, 0u},
                      CoverCase{"GroupOverAnOpaqueChild", false, 0xFF0000FFu},
                      CoverCase{"TranslucentGroupOverAnOpaqueChild", true, 0x80000080u}),
    [](const auto& info) { return std::string(info.param.name); });


// The drawing of each view in turn, straight into the canvas, as a group
// draws its children: what a group's drawing must come to, pixel for pixel.
void DrawEachInTurn(Core::Group* group, Graphics::Canvas* canvas, XRect clip, XPoint offset) {
  // Runs from back to front, so later views are drawn over earlier ones.
  for (Core::View* view = group->FirstView; view; view = view->NextView) {
    if (!view->Visible) continue;
    // The extent is relative to the parent; the offset moves it onto the canvas before it is
    // clipped.
    XRect area = Core::Intersect(Core::RectMove(view->GetExtent(), offset), clip);
    if (Core::IsEmpty(area)) continue;
    // A nested group passes on its own visible area as the clip and adds its origin to the offset:
    // for a panel at (40, 40), a child at (0, 0) is drawn at (40, 40). Group opacity and buffering
    // are not reproduced, so the scenes compared this way use plain groups.
    if (auto* inner = Ew::Cast<Core::Group>(view))
      DrawEachInTurn(inner, canvas, area, Core::PointAdd(offset, inner->Bounds.Point1));
    else
      view->Draw(canvas, area, offset);
  }
}

// A menu lays a translucent panel and a translucent picture over the cleared
// screen; the group holds such fills back and writes the pixels once. Every
// arrangement must still give the pixels of drawing each view in turn.
TEST_F(GroupDrawTest, FillsHeldBackUnderAPanelGiveThePixelsOfDrawingEachViewInTurn) {
  // Takes out the fixture's group so that its red child does not appear in the scenes.
  root->Remove(group);
  // A picture whose alpha runs across it, with an opaque and a clear band.
  Graphics::Canvas* picture = Filled(320, 240, XColor{20, 40, 60, 224});
  // Between cases no view holds the picture, so the lock keeps it from being collected until the
  // end.
  EwLockObject(picture);
  // Forty strips of 8 columns, each with its own alpha: x = 8 gives 56, and x = 40 gives 280 % 256
  // = 24. Drawn in mode 0, they replace the initial fill.
  for (int32_t x = 0; x < 320; x += 8)
    picture->DrawRectangle(MakeRect(x, 0, x + 8, 240), MakeRect(x, 0, x + 8, 240),
                           XColor{static_cast<uint8_t>(x % 256), 90, 200, static_cast<uint8_t>((x * 7) % 256)}, 0);
  // The two bands add the extremes, alpha 255 and alpha 0, where a combined calculation could take
  // a different path from a plain blend.
  picture->DrawRectangle(MakeRect(0, 100, 320, 110), MakeRect(0, 100, 320, 110), XColor{255, 255, 0, 255}, 0);
  picture->DrawRectangle(MakeRect(0, 120, 320, 130), MakeRect(0, 120, 320, 130), XColor{0, 0, 0, 0}, 0);
  Resources::Font* font = LoadFont();
  XRect all = root->Bounds;
  auto rect = [](Core::Group* to, XRect bounds, XColor color, uint16_t mode) {
    auto* r = Ew::New<Views::Rectangle>();
    r->OnSetBounds(bounds);
    r->OnSetColor(color);
    r->OnSetMode(mode);
    to->Add(r, 0);
  };
  auto image = [&](Core::Group* to, XRect bounds, int32_t opacity) {
    auto* i = Ew::New<Views::Image>();
    i->OnSetBitmap(picture);
    i->OnSetBounds(bounds);
    i->OnSetOpacity(opacity);
    to->Add(i, 0);
  };
  auto text = [&](Core::Group* to, XRect bounds) {
    auto* t = Ew::New<Views::Text>();
    t->OnSetBounds(bounds);
    t->OnSetFont(font);
    t->OnSetColor(XColor{255, 255, 255, 255});
    t->OnSetString(EwNewStringAnsi("Picture"));
    to->Add(t, 0);
  };
  // Adds a plain group to the root; what is put into it afterwards uses coordinates relative to
  // the panel.
  auto panel = [&](XRect bounds) {
    auto* g = Ew::New<Core::Group>();
    g->OnSetBounds(bounds);
    root->Add(g, 0);
    return g;
  };
  const XColor clear{0, 0, 0, 0}, shade{0, 0, 0, 160}, tint{200, 30, 90, 77};
  const XRect part = MakeRect(30, 30, 90, 70);
  // Each case pairs a function that fills the empty root with the area to redraw. The functions
  // capture the local helpers by reference and run inside this test.
  struct Case {
    const char* name;
    std::function<void()> build;
    XRect redrawn;
  };
  // The scenes vary what lies under a translucent fill: a full ground, a partial one or none, and
  // covers that are smaller or larger than it.
  const Case cases[] = {
      {"a panel and its picture over the cleared screen, with an icon and a label",
       [&] {
         rect(root, all, clear, 0);
         Core::Group* menu = panel(all);
         rect(menu, MakeRect(0, 0, 320, 240), shade, 1);
         image(menu, MakeRect(0, 0, 320, 240), 255);
         image(menu, MakeRect(20, 20, 60, 60), 255);
         text(menu, MakeRect(70, 20, 200, 50));
       },
       all},
      {"two translucent fills and nothing over them", [&] {
         rect(root, all, clear, 0);
         rect(root, all, shade, 1);
         rect(root, all, tint, 1);
       }, all},
      {"a label over the shaded ground", [&] {
         rect(root, all, clear, 0);
         rect(root, all, shade, 1);
         text(root, MakeRect(70, 20, 200, 50));
       }, all},
      {"a picture over half the ground", [&] {
         rect(root, all, clear, 0);
         rect(root, all, shade, 1);
         // Covers x below 160, so one half combines three layers and the other half two.
         image(root, MakeRect(0, 0, 160, 240), 255);
       }, all},
      {"a picture at partial opacity", [&] {
         rect(root, all, tint, 0);
         image(root, all, 100);
       }, all},
      {"a panel smaller than the cleared screen", [&] {
         rect(root, all, clear, 0);
         // The panel is smaller than the ground, so most of the clear fill must reach the canvas
         // with nothing combined into it.
         Core::Group* menu = panel(MakeRect(40, 40, 140, 100));
         rect(menu, MakeRect(0, 0, 100, 60), shade, 1);
         image(menu, MakeRect(0, 0, 100, 60), 255);
       }, all},
      {"an opaque fill over part of the ground", [&] {
         rect(root, all, clear, 0);
         // Splits the ground into two colours, so one ground value cannot serve for the entire
         // shade above it.
         rect(root, part, XColor{0, 128, 0, 255}, 0);
         rect(root, all, shade, 1);
         image(root, all, 255);
       }, all},
      {"a picture larger than the fill under it", [&] {
         rect(root, part, XColor{0, 128, 0, 255}, 0);
         // Outside the small rectangle the picture meets the old content of the canvas instead of
         // a fill.
         image(root, all, 255);
       }, all},
      {"no ground: translucent fills over what was there", [&] {
         rect(root, all, shade, 1);
         image(root, all, 255);
       }, all},
      {"part of the screen redrawn", [&] {
         rect(root, all, clear, 0);
         Core::Group* menu = panel(all);
         rect(menu, MakeRect(0, 0, 320, 240), shade, 1);
         // Redraws 60 x 40 pixels of a full scene; outside that part both canvases must keep their
         // old content.
         image(menu, MakeRect(0, 0, 320, 240), 255);
       }, part},
  };
  Graphics::Canvas* expected = Filled(320, 240, clear);
  EwLockObject(expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (root->FirstView) root->Remove(root->FirstView);
    // The root has just been emptied, so the scene consists of the views added here.
    c.build();
    // The same picture under both, so that what is left of it shows.
    for (Graphics::Canvas* canvas : {screen, expected}) {
      canvas->DrawRectangle(all, all, XColor{10, 200, 30, 255}, 0);
      // Makes the top 60 rows translucent, so the old content has both opaque and translucent
      // pixels to blend with.
      canvas->DrawRectangle(MakeRect(0, 0, 320, 60), MakeRect(0, 0, 320, 60), XColor{240, 10, 10, 90}, 0);
    }
    // Clears the dirty areas caused by building the scene, so that the next redraw is limited to
    // the area of the case.
    root->Update();
    root->Invalidate(c.redrawn);
    Redraw(screen);
    // Uses the same clip on the second canvas, which gives the expected result for the redraw
    // above.
    DrawEachInTurn(root, expected, c.redrawn, XPoint{0, 0});
    Gen::Image got, want;
    ASSERT_TRUE(Gen::ReadBitmap(screen->bitmap, &got));
    ASSERT_TRUE(Gen::ReadBitmap(expected->bitmap, &want));
    // Counts every differing pixel but reports the position of the first one alone, which keeps a
    // failure readable. Unlike the cover tests, no rounding difference is allowed.
    int32_t differing = 0;
    for (int32_t y = 0; y < 240; ++y)
      for (int32_t x = 0; x < 320; ++x)
        if (got.At(x, y) != want.At(x, y) && differing++ == 0)
          ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << got.At(x, y) << " against "
                        << want.At(x, y);
    EXPECT_EQ(differing, 0);
  }
  EwUnlockObject(expected);
  EwUnlockObject(picture);
}

}  // namespace
}  // namespace ViewsTest
