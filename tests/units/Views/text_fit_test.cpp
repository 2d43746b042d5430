// The text-fit check on a small screen of its own: what it reports and what
// it leaves alone.
#include <string>
#include <vector>

#include "tests/support/text_fit.h"
#include "tests/units/Views/views_support.h"
#include "units/Core/Group.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace {

using Core::MakeRect;

class TextFitCheck : public ViewsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    font = LoadFont();
    screen = Ew::New<Core::Group>();
    screen->OnSetBounds(MakeRect(0, 0, 300, 200));
    root->Add(screen, 0);
  }
  template <class T>
  T* AddText(Core::Group* owner, XRect bounds, const char* text) {
    auto* view = Ew::New<T>();
    view->OnSetFont(font);
    view->OnSetBounds(bounds);
    view->OnSetString(EwNewStringAnsi(text));
    owner->Add(view, 0);
    return view;
  }
  // A group as wide as its caption plus `spare` pixels, the caption filling it, centred.
  void AddCaptionGroup(int32_t y, const char* caption, int32_t spare) {
    int32_t width = font->GetTextWidth(EwNewStringAnsi(caption), 0, static_cast<int32_t>(std::string(caption).size()));
    auto* group = Ew::New<Core::Group>();
    group->OnSetBounds(MakeRect(10, y, 10 + width + spare, y + 30));
    screen->Add(group, 0);
    AddText<Views::Text>(group, MakeRect(0, 0, width + spare, 30), caption)->OnSetAlignH(1);
  }
  static bool Starts(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }

  Resources::Font* font = nullptr;
  Core::Group* screen = nullptr;
};

TEST_F(TextFitCheck, ReportsCutAndCrowdedTextsAndLeavesDeliberateOnesAlone) {
  const char* longText = "A caption far too long for its view";
  AddText<Views::Text>(screen, MakeRect(10, 0, 290, 30), "Fits");
  AddText<Views::Text>(screen, MakeRect(10, 30, 80, 60), longText);
  AddText<Views::Text>(screen, MakeRect(10, 60, 80, 90), longText)->OnSetEllipsis(true);
  AddText<Views::Text>(screen, MakeRect(10, 90, 80, 120), longText)->OnSetVisible(false);
  AddText<Views::MultilineText>(screen, MakeRect(100, 30, 290, 50), "One line of words, then another line, and a third");
  AddText<Views::Text>(screen, MakeRect(10, 120, 290, 126), "Too low");
  AddCaptionGroup(130, "Touches", 1);
  AddCaptionGroup(165, "Clear", 2 * TestSupport::kTextBorderGap);
  Cycle();

  std::vector<std::string> found = TestSupport::TextsThatDoNotFit(screen);
  ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
  const std::string here = "Core::Group/";
  EXPECT_TRUE(Starts(found[0], here + "Views::Text \"" + longText + "\": needs ")) << found[0];
  EXPECT_TRUE(Starts(found[1], here + "Views::MultilineText \"One line")) << found[1];
  EXPECT_NE(found[1].find("lines need"), std::string::npos) << found[1];
  EXPECT_TRUE(Starts(found[2], here + "Views::Text \"Too low\": needs ")) << found[2];
  EXPECT_NE(found[2].find("of height"), std::string::npos) << found[2];
  EXPECT_TRUE(Starts(found[3], here + "Core::Group/Views::Text \"Touches\": spans x ")) << found[3];
}

// Texts that run into each other or into an icon, beside the same texts and
// icons kept apart, behind a bar, scrolled out of their group's sight or
// under an opaque panel.
TEST_F(TextFitCheck, ReportsTextsThatTouchANeighbourOrAnIcon) {
  auto width = [this](const char* text) {
    return font->GetTextWidth(EwNewStringAnsi(text), 0, static_cast<int32_t>(std::string(text).size()));
  };
  auto icon = [this](XRect bounds) {
    auto* image = Ew::New<Views::Image>();
    image->OnSetBitmap(Filled(Core::RectWidth(bounds), Core::RectHeight(bounds), XColor{0, 255, 0, 255}));
    image->OnSetBounds(bounds);
    screen->Add(image, 0);
    return image;
  };
  // Row 1: a heading right after another, as "DurationStatus" reads.
  int32_t duration = width("Duration");
  AddText<Views::Text>(screen, MakeRect(10, 0, 10 + duration, 30), "Duration");
  AddText<Views::Text>(screen, MakeRect(10 + duration + 1, 0, 290, 30), "Status");
  // Row 2: the same headings a blank apart.
  AddText<Views::Text>(screen, MakeRect(10, 35, 10 + duration, 65), "Duration");
  AddText<Views::Text>(screen, MakeRect(10 + duration + 20, 35, 290, 65), "Status");
  // Row 3: a help text running into the icon beside it, which is drawn over
  // its last letters.
  int32_t record = width("Record");
  AddText<Views::Text>(screen, MakeRect(10, 70, 10 + record, 100), "Record");
  icon(MakeRect(10 + record - 6, 72, 10 + record + 14, 98));
  // Row 4: a bar behind its whole caption and an icon well beside it.
  icon(MakeRect(0, 105, 300, 135));
  AddText<Views::Text>(screen, MakeRect(10, 105, 10 + record, 135), "Record");
  icon(MakeRect(10 + record + 10, 108, 10 + record + 30, 132));
  // Row 5: a list whose second row lies below its area: hidden, so that
  // what it would cross does not count.
  auto* list = Ew::New<Core::Group>();
  list->OnSetBounds(MakeRect(10, 140, 150, 165));
  screen->Add(list, 0);
  AddText<Views::Text>(list, MakeRect(4, 0, 136, 25), "Shown row");
  AddText<Views::Text>(list, MakeRect(4, 30, 136, 55), "Hidden row");
  AddText<Views::Text>(screen, MakeRect(10, 170, 150, 195), "Below the list");
  // Row 6: a panel with an opaque ground over a text of the screen: what it
  // covers is not seen, so its own text does not run into it.
  AddText<Views::Text>(screen, MakeRect(170, 140, 290, 165), "Beneath");
  auto* ground = Ew::New<Views::Rectangle>();
  ground->OnSetBounds(MakeRect(160, 135, 300, 170));
  ground->OnSetColor(XColor{20, 20, 20, 255});
  screen->Add(ground, 0);
  AddText<Views::Text>(screen, MakeRect(170, 140, 290, 165), "On the panel");
  Cycle();

  std::vector<std::string> found = TestSupport::TextsThatDoNotFit(screen);
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_TRUE(Starts(found[0], "Core::Group/Views::Text \"Duration\" (x ")) << found[0];
  EXPECT_NE(found[0].find(": is 1 px from Core::Group/Views::Text \"Status\""), std::string::npos) << found[0];
  EXPECT_TRUE(Starts(found[1], "Core::Group/Views::Text \"Record\" (x ")) << found[1];
  EXPECT_NE(found[1].find(": overlaps the icon Core::Group/Views::Image"), std::string::npos) << found[1];
}

}  // namespace
