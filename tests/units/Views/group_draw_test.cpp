#include "tests/units/Views/views_support.h"
#include "units/Views/Shapes.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

constexpr XColor kRed{255, 0, 0, 255};
constexpr XColor kGreen{0, 255, 0, 255};
constexpr XColor kBlue{0, 0, 255, 255};

class GroupDrawTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    group = Ew::New<Core::Group>();
    group->OnSetBounds(MakeRect(40, 40, 140, 100));
    root->Add(group, 0);
    child = AddRect(group, MakeRect(10, 10, 30, 30), kRed);
  }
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
  group->OnSetBuffered(true);
  Graphics::Canvas* canvas = group->BufferCanvas;
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Size, (XPoint{100, 60}));
  EXPECT_TRUE(canvas->IsMutable);
  EXPECT_EQ(group->BufferDirty, MakeRect(0, 0, 100, 60));
  Cycle();
  EXPECT_TRUE(Core::IsEmpty(group->BufferDirty));
  EXPECT_EQ(Pixel(canvas, 10, 10), 0xFFFF0000u);  // the child is in the buffer
  EXPECT_EQ(Pixel(canvas, 9, 10), 0u);
  Redraw(screen);
  EXPECT_EQ(Pixel(screen, 50, 50), 0xFFFF0000u);

  group->MoveView(XPoint{5, 5});
  EXPECT_EQ(group->BufferCanvas.get(), canvas);
  EXPECT_TRUE(Core::IsEmpty(group->BufferDirty));
  group->OnSetBounds(MakeRect(45, 45, 185, 105));
  EXPECT_EQ(group->BufferCanvas.get(), canvas);
  EXPECT_EQ(canvas->Size, (XPoint{140, 60}));
  EXPECT_EQ(group->BufferDirty, MakeRect(0, 0, 140, 60));

  // A change inside is redrawn into the buffer and reaches the root.
  Cycle();
  root->Update();
  child->OnSetColor(kGreen);
  EXPECT_EQ(group->BufferDirty, MakeRect(10, 10, 30, 30));
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(55, 55, 75, 75)});
  Cycle();
  EXPECT_EQ(Pixel(canvas, 10, 10), 0xFF00FF00u);

  group->OnSetBuffered(false);
  EXPECT_EQ(group->BufferCanvas.get(), nullptr);
  EXPECT_EQ(canvas->bitmap, nullptr);
  Cycle();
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
  root->AddBehind(ground, group);
  group->OnSetOpacity(128);
  Redraw(screen);
  uint32_t overlap = Pixel(screen, 65, 55);
  uint32_t redOnly = Pixel(screen, 55, 55);
  EXPECT_EQ(overlap >> 16 & 0xFF, redOnly >> 8 & 0xFF);  // no red under the blue
  EXPECT_NEAR(static_cast<int>(overlap & 0xFF), 255, 2);
  EXPECT_NEAR(static_cast<int>(overlap >> 8 & 0xFF), 127, 3);
  EXPECT_NEAR(static_cast<int>(redOnly >> 16 & 0xFF), 255, 2);
  EXPECT_NEAR(static_cast<int>(redOnly & 0xFF), 127, 3);
  EXPECT_EQ(Pixel(screen, 45, 45), 0xFFFFFFFFu);  // transparent parts leave the ground
}

TEST_F(GroupDrawTest, UpdateDrawsIntoTheScreenCanvas) {
  // The root's own canvas over the GUI window.
  root->Initialize(XPoint{320, 240});
  ASSERT_NE(root->Canvas.get(), nullptr);
  EXPECT_EQ(root->Bounds, MakeRect(0, 0, 320, 240));
  EXPECT_EQ(root->Update(), MakeRect(0, 0, 320, 240));
  EXPECT_EQ(Pixel(root->Canvas, 50, 50), 0xFFFF0000u);
  child->OnSetBounds(MakeRect(11, 10, 31, 30));  // widened to (50, 50, 72, 70)
  EXPECT_EQ(root->Update(), MakeRect(50, 50, 72, 70));
  EXPECT_EQ(Pixel(root->Canvas, 50, 50), 0u);  // cleared by the background first
  EXPECT_EQ(Pixel(root->Canvas, 51, 50), 0xFFFF0000u);
}

}  // namespace
}  // namespace ViewsTest
