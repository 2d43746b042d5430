// The demo screen driven by a scripted key sequence, headless, with the frames
// after chosen keys compared with reference pictures.
#include <functional>
#include <vector>

#include "tests/units/Forms/demo_form.h"
#include "tests/units/Views/views_support.h"

namespace FormsDemo {
namespace {

class DemoTest : public ViewsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    root->Initialize(XPoint{480, 270});
    screen = Ew::New<Screen>();
    screen->Build(LoadFont());
    root->Add(screen, 0);
    root->OnSetFocus(screen);
    Cycle();
  }
  void Press(uint16_t key) {
    root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(key, true));
    EwStressPoint();
    Cycle();
  }
  int32_t FocusIndex(Forms::Form* form) { return form->GetIndexOf(dynamic_cast<Forms::Ctrl*>(form->Focus.get())); }
  Screen* screen = nullptr;
};

TEST_F(DemoTest, ScriptedKeysMatchTheReferences) {
  struct Step {
    const char* what;
    std::vector<uint16_t> keys;
    uint32_t waitAfter;
    const char* frame;
    std::function<void()> check;
  };
  const Step script[] = {
      {"start: the first button focused, the label shown", {}, 0, "forms_demo_start", [&] {
         EXPECT_EQ(FocusIndex(screen->Grid), 0);
         EXPECT_TRUE(screen->Live->Visible);
       }},
      // Right from the middle: the disabled button is passed by and the two
      // corners tie, so the one met first after the focus wins.
      {"within the grid", {Core::Down, Core::Right, Core::Right}, 450, "forms_demo_grid", [&] {
         EXPECT_EQ(FocusIndex(screen->Grid), 8);
         EXPECT_FALSE(screen->Live->Visible);
       }},
      // Past the grid's right edge the screen moves to the list, which scrolls
      // to keep its focus in view; the bar follows; OK activates the row.
      {"into the list",
       {Core::Right, Core::Down, Core::Down, Core::Down, Core::Down, Core::Down, Core::Ok},
       450,
       "forms_demo_list",
       [&] {
         EXPECT_EQ(screen->Focus.get(), screen->List.get());
         EXPECT_EQ(FocusIndex(screen->List), 5);
         EXPECT_EQ(screen->List->ScrollPos, (XPoint{0, 82}));
         EXPECT_EQ(screen->ListBar->Pos, 82);
         EXPECT_EQ(static_cast<Forms::Ctrl*>(screen->List->Focus.get())->CtrlState, 4);
         EXPECT_EQ(static_cast<Forms::Ctrl*>(screen->Grid->Focus.get())->CtrlState, 2);
         EXPECT_TRUE(screen->Live->Visible);
       }},
      // Down past the last row scrolls to the end of the list.
      {"to the end", {Core::Ok, Core::Down, Core::Down, Core::Down}, 0, "forms_demo_end", [&] {
         EXPECT_EQ(FocusIndex(screen->List), 7);
         EXPECT_EQ(screen->List->ScrollPos, (XPoint{0, 182}));
         EXPECT_EQ(screen->ListBar->Pos, 182);
       }},
  };
  for (const Step& step : script) {
    for (uint16_t key : step.keys) Press(key);
    Run(step.waitAfter);
    root->Update();
    step.check();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, step.frame)) << step.what;
  }
}

}  // namespace
}  // namespace FormsDemo
