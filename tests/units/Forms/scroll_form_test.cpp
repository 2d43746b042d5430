// Scroll forms: clamping, moving the contents, bringing the focus into view and the bars.
#include "runtime/ewslot.h"
#include "tests/units/Forms/forms_support.h"

using Core::MakeRect;

namespace FormsTest {
namespace {

class ScrollFormTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    form = MakeForm<Forms::ScrollForm>(MakeRect(0, 0, 200, 100));
    root->OnSetFocus(form);
  }
  // Four rows of 50 pixels, 60 apart: the contents are 230 high.
  void AddRows() {
    // The last row ends at 180 + 50 = 230, so with a page 100 high the largest vertical position
    // is 130. Several tests below rely on that number.
    for (int32_t i = 0; i < 4; ++i) rows.push_back(AddCtrl(form, MakeRect(0, 60 * i, 100, 60 * i + 50)));
    Cycle();
  }
  Forms::ScrollForm* form = nullptr;
  std::vector<Probe*> rows;
};

// Each axis is clamped on its own: (500, -5) is stored as (200, 0). The contents move during the
// call, as their bounds are checked before the cycle.
TEST_F(ScrollFormTest, PositionIsClampedAndMovesTheContents) {
  Probe* content = AddCtrl(form, MakeRect(0, 0, 400, 300));
  Cycle();
  EXPECT_EQ(form->OnGetMaxScrollPos(), (XPoint{200, 200}));
  struct Step {
    XPoint set;
    XPoint stored;
  } steps[] = {{{50, 70}, {50, 70}}, {{500, -5}, {200, 0}}, {{-1, 1000}, {0, 200}}, {{0, 0}, {0, 0}}};
  for (const Step& s : steps) {
    form->OnSetScrollPos(s.set);
    EXPECT_EQ(form->ScrollPos, s.stored) << s.set;
    EXPECT_EQ(content->Bounds.Point1, (XPoint{-s.stored.X, -s.stored.Y})) << s.set;
    Cycle();
  }
  // A line is 10 pixels, and a page is the size of the form. From (20, 30) one page gives (220,
  // 130), of which the horizontal part is held at 200.
  form->ScrollLines(2, 3);
  EXPECT_EQ(form->ScrollPos, (XPoint{20, 30}));
  form->ScrollPages(1, 1);
  EXPECT_EQ(form->ScrollPos, (XPoint{200, 130}));
  EXPECT_EQ(TestSupport::PanicText([&] { form->OnSetMaxScrollPos(XPoint{1, 1}); }),
            "The property 'MaxScrollPos' is READ ONLY.");
}

TEST_F(ScrollFormTest, SmallContentsNeverScroll) {
  Probe* content = AddCtrl(form, MakeRect(10, 10, 100, 50));
  Cycle();
  // The maximum is the size of the contents less the page: 90 - 200 = -110 and 40 - 100 = -60. It
  // may be negative, and the position then stays at 0.
  EXPECT_EQ(form->OnGetMaxScrollPos(), (XPoint{-110, -60}));
  form->OnSetScrollPos(XPoint{30, 30});
  EXPECT_EQ(form->ScrollPos, (XPoint{0, 0}));
  EXPECT_EQ(content->Bounds, MakeRect(10, 10, 100, 50));
}

// The steps build on each other. The lead of 20 survives while the top moves by differences: 5
// gives 15, and going back to 0 gives 20 again. At 50 the top passes the page origin and lands on
// -30. From then on it is simply minus the position, so 60 gives -60 and 0 gives 0, without the
// lead.
TEST_F(ScrollFormTest, ContentsWithALeadReturnWhenScrolledBack) {
  Probe* content = AddCtrl(form, MakeRect(0, 20, 100, 320));
  Cycle();
  // While the contents start after the page origin they move by the change of position.
  struct Step {
    int32_t scrollY, top;
  } steps[] = {{5, 15}, {10, 10}, {0, 20}, {50, -30}, {60, -60}, {0, 0}};
  for (const Step& s : steps) {
    form->OnSetScrollPos(XPoint{0, s.scrollY});
    EXPECT_EQ(content->Bounds.Point1.Y, s.top) << s.scrollY;
  }
}

TEST_F(ScrollFormTest, SettingTheSamePositionDoesNothing) {
  AddRows();
  Forms::ScrollBar* bar = Ew::New<Forms::ScrollBar>();
  root->Add(bar, 0);
  form->OnSetVertScrollBar(bar);
  form->OnSetScrollPos(XPoint{0, 500});
  Cycle();
  EXPECT_EQ(form->ScrollPos, (XPoint{0, 130}));
  EXPECT_EQ(bar->Pos, 130);
  // Written to the field directly, so the form is not told of it. It still reads 7 after the cycle
  // only if the second call posted no update.
  bar->Pos = 7;  // a marker: an update of the bars would overwrite it
  form->OnSetScrollPos(XPoint{0, 130});
  Cycle();
  EXPECT_EQ(bar->Pos, 7);
  EXPECT_EQ(rows[0]->Bounds.Point1.Y, -130);
}

TEST_F(ScrollFormTest, MovingTheContentsPostsNoRearrangement) {
  AddRows();
  // AddRows has run a cycle, so the queue starts empty. No cycle runs after this, and the counts
  // add up: one for the scroll, one more for the moved child.
  EXPECT_EQ(Ew::PendingPostedSignals(), 0u);
  form->OnSetScrollPos(XPoint{0, 40});
  EXPECT_EQ(Ew::PendingPostedSignals(), 1u) << "only the bar update";
  // A child moved by the application re-aligns the contents.
  rows[3]->OnSetBounds(MakeRect(0, 500, 100, 550));
  EXPECT_EQ(Ew::PendingPostedSignals(), 2u);
}

// Each step starts from the position the last one left, so their order matters. Row 2 ends at 170
// and needs 170 - 100 = 70. The tall control would need 160 to show its end, but that would push
// its top out, so 60 is used. Row 1 then lies wholly within 60 to 160.
TEST_F(ScrollFormTest, AutoScrollBringsTheFocusIntoView) {
  AddRows();
  Probe* tall = AddCtrl(form, MakeRect(110, 60, 200, 260));
  Cycle();
  form->OnSetAutoScroll(true);
  struct Step {
    const char* what;
    Forms::Ctrl* focus;
    int32_t scrollY;
  } steps[] = {
      {"partly below: scrolled by the overflow", rows[2], 70},
      {"before the page: scrolled back by the lead", rows[0], 0},
      {"taller than the page: its top reaches the page top", tall, 60},
      {"wholly inside: no move", rows[1], 60},
  };
  for (const Step& s : steps) {
    form->OnSetFocus(s.focus);
    EXPECT_EQ(form->ScrollPos.Y, s.scrollY) << s.what;
    Cycle();
  }
}

// Focusing the last row does not scroll while the option is off. Turning it on catches up at once:
// 230 - 100 = 130.
TEST_F(ScrollFormTest, TurningAutoScrollOnShowsTheFocus) {
  AddRows();
  form->OnSetFocus(rows[3]);
  EXPECT_EQ(form->ScrollPos.Y, 0);
  form->OnSetAutoScroll(true);
  EXPECT_EQ(form->ScrollPos.Y, 130);
}

TEST_F(ScrollFormTest, NavigationPastTheEndsScrollsThere) {
  AddRows();
  for (bool autoScroll : {true, false}) {
    form->OnSetAutoScroll(autoScroll);
    form->OnSetFocus(rows[3]);
    // Set after the focus, because focusing with auto-scroll on moves the position too. From 40,
    // both ends are still some way off.
    form->OnSetScrollPos(XPoint{0, 40});
    EXPECT_EQ(form->SelectLower(), nullptr);
    EXPECT_EQ(form->ScrollPos.Y, autoScroll ? 130 : 40) << autoScroll;
    form->OnSetFocus(rows[0]);
    form->OnSetScrollPos(XPoint{0, 40});
    EXPECT_EQ(form->SelectUpper(), nullptr);
    EXPECT_EQ(form->ScrollPos.Y, autoScroll ? 0 : 40) << autoScroll;
    EXPECT_EQ(form->Focus.get(), rows[0]);
    Cycle();
  }
}

// Each bar gets the contents, page and position of its own axis. Scrolling one bar must leave the
// other axis alone: 25 more takes (30, 40) to (30, 65).
TEST_F(ScrollFormTest, BarsFollowAndDriveTheirAxis) {
  AddCtrl(form, MakeRect(0, 0, 500, 400));
  Forms::ScrollBar* vertical = Ew::New<Forms::ScrollBar>();
  Forms::ScrollBar* horizontal = Ew::New<Forms::ScrollBar>();
  root->Add(vertical, 0);
  root->Add(horizontal, 0);
  form->OnSetVertScrollBar(vertical);
  form->OnSetHorzScrollBar(horizontal);
  form->OnSetScrollPos(XPoint{30, 40});
  Cycle();
  EXPECT_EQ((std::vector<int32_t>{vertical->Content, vertical->Page, vertical->Pos}),
            (std::vector<int32_t>{400, 100, 40}));
  EXPECT_EQ((std::vector<int32_t>{horizontal->Content, horizontal->Page, horizontal->Pos}),
            (std::vector<int32_t>{500, 200, 30}));
  EXPECT_TRUE(vertical->Scroll(25));
  EXPECT_EQ(form->ScrollPos, (XPoint{30, 65}));
  EXPECT_TRUE(horizontal->Scroll(-30));
  EXPECT_EQ(form->ScrollPos, (XPoint{0, 65}));
  // The form's state reaches both bars.
  form->OnSetEnabled(false);
  Cycle();
  EXPECT_FALSE(vertical->Enabled);
  EXPECT_FALSE(horizontal->Enabled);
  // Taking a bar off clears its slot and enables it again, even though the form itself is still
  // disabled.
  form->OnSetHorzScrollBar(nullptr);
  EXPECT_EQ(horizontal->OnScroll.Proc, nullptr);
  EXPECT_TRUE(horizontal->Enabled);
}

// The bar is 1000 high, far more than the rows, so it would show up in the content area if it were
// counted. It must also keep its place while the rows move.
TEST_F(ScrollFormTest, BarsInsideTheFormAreNotContents) {
  AddRows();
  Forms::ScrollBar* bar = Ew::New<Forms::ScrollBar>();
  bar->OnSetBounds(MakeRect(180, 0, 200, 1000));
  form->Add(bar, 0);
  form->OnSetVertScrollBar(bar);
  Cycle();
  EXPECT_EQ(form->GetContentArea(), MakeRect(0, 0, 100, 230));
  form->OnSetScrollPos(XPoint{0, 100});
  EXPECT_EQ(bar->Bounds, MakeRect(180, 0, 200, 1000));
  EXPECT_EQ(rows[0]->Bounds.Point1.Y, -100);
}

// The larger page lowers the maximum from 130 to 230 - 200 = 30. The position is brought down to
// that, and the rows move along with it.
TEST_F(ScrollFormTest, ResizingReclamps) {
  AddRows();
  form->OnSetScrollPos(XPoint{0, 130});
  form->OnSetBounds(MakeRect(0, 0, 200, 200));
  Cycle();
  EXPECT_EQ(form->ScrollPos, (XPoint{0, 30}));
  EXPECT_EQ(rows[0]->Bounds.Point1.Y, -30);
}

}  // namespace
}  // namespace FormsTest
