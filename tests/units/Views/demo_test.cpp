// A scene with every kind of view, rendered headless and compared with a reference picture.
#include "tests/units/Views/views_support.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

// Gathers helpers that create a view, add it to a group and set its properties, so the scene reads
// from back to front.
class DemoTest : public Fixture {
 protected:
  template <class V>
  V* Put(Core::Group* group) {
    V* view = Ew::New<V>();
    // Each view is added with order 0 and lands above the earlier ones, so the order of calls in
    // the test is the stacking order.
    group->Add(view, 0);
    return view;
  }
  // The bounds are relative to the group that receives the rectangle, not to the screen.
  Views::Rectangle* Rect(Core::Group* group, XRect bounds, XColor color) {
    Views::Rectangle* r = Put<Views::Rectangle>(group);
    r->OnSetBounds(bounds);
    r->OnSetColor(color);
    return r;
  }
  Core::Group* SubGroup(Core::Group* group, XRect bounds) {
    Core::Group* g = Put<Core::Group>(group);
    g->OnSetBounds(bounds);
    return g;
  }
  // Returns the text so that the caller can add the alignment, the one setting that differs
  // between the labels.
  Views::Text* Label(Core::Group* group, XRect bounds, const char16_t* text, Resources::Font* font) {
    Views::Text* t = Put<Views::Text>(group);
    t->OnSetFont(font);
    t->OnSetBounds(bounds);
    t->OnSetShadow(2);
    t->OnSetShadowColor(XColor{0, 0, 0, 160});
    t->OnSetString(EwNewString(text));
    return t;
  }
};

TEST_F(DemoTest, SceneMatchesItsReference) {
  root->Initialize(XPoint{480, 270});
  Resources::Font* font = LoadFont();
  Rect(root, MakeRect(0, 0, 480, 270), XColor{24, 40, 72, 255});
  // Six stripes, 20 high and 45 apart, fill the height of 270; the last runs from 225 to 245. They
  // make translucency visible in whatever lies above.
  for (int32_t i = 0; i < 6; ++i) Rect(root, MakeRect(0, i * 45, 480, i * 45 + 20), XColor{32, 56, 96, 255});

  // Nested groups: children are clipped to each group's bounds.
  Core::Group* outer = SubGroup(root, MakeRect(10, 10, 230, 130));
  Rect(outer, MakeRect(0, 0, 220, 120), XColor{60, 60, 60, 255});
  Core::Group* inner = SubGroup(outer, MakeRect(10, 10, 120, 80));
  // Starts outside the inner group on purpose. Clipping leaves (0, 0, 60, 40), which is (20, 20,
  // 80, 60) on the screen after adding both group origins.
  Rect(inner, MakeRect(-20, -20, 60, 40), XColor{200, 80, 40, 255});
  Views::Border* border = Put<Views::Border>(inner);
  border->OnSetBounds(MakeRect(5, 5, 105, 65));
  border->OnSetWidth(3);
  Views::Line* line = Put<Views::Line>(outer);
  line->OnSetPoint1(XPoint{130, 10});
  line->OnSetPoint2(XPoint{210, 100});
  line->OnSetColor(XColor{255, 255, 0, 255});

  // A buffered group with a multi-line text cut by an ellipsis.
  Core::Group* buffered = SubGroup(root, MakeRect(240, 10, 470, 130));
  buffered->OnSetBuffered(true);
  // With alpha 200 the stripes must still show faintly through the buffer.
  Rect(buffered, MakeRect(0, 0, 230, 120), XColor{20, 20, 20, 200});
  Views::MultilineText* paragraph = Put<Views::MultilineText>(buffered);
  paragraph->OnSetFont(font);
  paragraph->OnSetBounds(MakeRect(8, 8, 222, 92));
  paragraph->OnSetEllipsis(true);
  paragraph->OnSetAlignH(3);
  paragraph->OnSetString(EwNewString(u"The picture settings adjust brightness, contrast, colour and sharpness "
                                     u"of the screen for every input source separately."));

  // A translucent group over both.
  Core::Group* glass = SubGroup(root, MakeRect(180, 90, 300, 170));
  // The opacity applies to the group as one layer, so the green rectangle hides the white under it
  // before the result is blended. The group spans x from 180 to 300 and so overlaps both groups
  // above.
  glass->OnSetOpacity(128);
  Rect(glass, MakeRect(0, 0, 120, 80), XColor{255, 255, 255, 255});
  Rect(glass, MakeRect(20, 20, 100, 60), XColor{0, 160, 0, 255});

  // An animated strip of four coloured frames, shown at its third frame.
  Graphics::Canvas* strip = Filled(64, 16, XColor{0, 0, 0, 0});
  const XColor frameColors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 128, 255, 255}, {255, 255, 255, 255}};
  // Frame f gets a square from f * 16 + 2 to f * 16 + 14, for example 34 to 46 for frame 2. The
  // clear margin of 2 keeps neighbouring frames apart.
  for (int32_t f = 0; f < 4; ++f)
    strip->DrawRectangle(MakeRect(0, 0, 64, 16), MakeRect(f * 16 + 2, 2, f * 16 + 14, 14), frameColors[f], 0);
  // Canvases are single-frame; lay the strip out as four frames.
  strip->FrameSize = XPoint{16, 16};
  // The bitmap holds a frame size of its own, which has to agree with the FrameSize of the canvas.
  strip->bitmap->FrameWidth = 16;
  strip->bitmap->FrameHeight = 16;
  strip->NoOfFrames = 4;
  strip->FrameDelay = 100;
  strip->IsAnimated = 1;
  Views::Image* animation = Put<Views::Image>(root);
  animation->OnSetBitmap(strip);
  // The area is 40 x 40 for a frame of 16 x 16, so the alignment decides where the frame appears.
  animation->OnSetBounds(MakeRect(20, 150, 60, 190));
  animation->OnSetAlignH(1);
  animation->OnSetAlignV(1);
  animation->OnSetAnimated(true);

  // A focus frame from a nine-part bitmap.
  Graphics::Canvas* nine = Filled(24, 24, XColor{255, 200, 0, 255});
  // Mode 0 replaces pixels instead of blending, so the middle becomes translucent and leaves an
  // opaque rim 8 wide.
  nine->DrawRectangle(MakeRect(0, 0, 24, 24), MakeRect(8, 8, 16, 16), XColor{255, 200, 0, 60}, 0);
  Views::Frame* focus = Put<Views::Frame>(root);
  focus->OnSetBitmap(nine);
  focus->OnSetBounds(MakeRect(70, 145, 300, 195));

  // Texts with shadows in the three languages, one aligned each way.
  Label(root, MakeRect(80, 150, 290, 190), u"Picture Settings", font)->OnSetAlignV(1);
  Views::Text* french = Label(root, MakeRect(10, 200, 470, 225), u"Réglages de l'image", font);
  french->OnSetAlignH(1);
  Views::Text* spanish = Label(root, MakeRect(10, 230, 200, 260), u"Configuración de la imagen", font);
  spanish->OnSetAlignH(2);
  spanish->OnSetEllipsis(true);

  // At 100 per frame, 250 lies in the middle of the third frame, index 2, well away from either
  // change.
  Run(250);
  EXPECT_EQ(animation->AnimationFrame, 2);
  // Draws the scene into the root's canvas; the comparison reads that canvas, so it has to come
  // after this.
  root->Update();
  EXPECT_TRUE(MatchesReference(root->Canvas, "demo_scene"));
}

}  // namespace
}  // namespace ViewsTest
