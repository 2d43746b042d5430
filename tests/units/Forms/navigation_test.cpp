// Sequential and geometric focus movement.
#include "tests/units/Forms/forms_support.h"

using Core::MakeRect;

namespace FormsTest {
namespace {

// A 20 x 20 square centred on (x, y).
XRect At(int32_t x, int32_t y) { return MakeRect(x - 10, y - 10, x + 10, y + 10); }

enum class Move { Lower, Upper, Right, Left };

class NavigationTest : public Fixture {
 protected:
  // The form gets the root's focus, so the tests only have to move the focus inside it.
  void SetUp() override {
    Fixture::SetUp();
    form = MakeForm();
    root->OnSetFocus(form);
  }
  // Each of these calls both searches and moves the focus. The return value is the control found,
  // or null when there is none in that direction.
  Forms::Ctrl* Select(Move move) {
    switch (move) {
      case Move::Lower: return form->SelectLower();
      case Move::Upper: return form->SelectUpper();
      case Move::Right: return form->SelectRight();
      case Move::Left: return form->SelectLeft();
    }
    return nullptr;
  }
  Forms::Form* form = nullptr;
};

// The costs noted in the table equal the distance along the move plus the squared sideways
// distance divided by it. From (100, 100) down to (130, 110) that is 10 + 900 / 10 = 100, while
// (100, 110) costs 10. In the second case the diagonal at (130, 130) costs 30 + 900 / 30 = 60 and
// loses to the straight one at 45.
TEST_F(NavigationTest, GeometricNeighbour) {
  struct Case {
    const char* what;
    // Rectangles in the order in which the controls are added. The numbers in focus, expected,
    // disabled and hidden are indexes into this list, so reordering a row's rectangles means
    // renumbering the rest, and in the tie cases it changes the result as well.
    std::vector<XRect> ctrls;
    int focus;  // -1: none
    Move move;
    int expected;  // -1: nothing found, the focus stays
    // Both lists default to empty, so most rows can leave them out. A row that needs only hidden
    // still has to spell out an empty disabled before it.
    std::vector<int> disabled = {};
    std::vector<int> hidden = {};
  } cases[] = {
      // Costs 100, 20 and 10: straight ahead wins although met last.
      {"straight ahead is cheapest", {At(100, 100), At(130, 110), At(110, 110), At(100, 110)}, 0, Move::Lower, 3},
      {"a farther straight one beats a near diagonal", {At(100, 100), At(130, 130), At(100, 145)}, 0, Move::Lower, 2},
      {"level centres are never below", {At(100, 100), At(300, 100)}, 0, Move::Lower, -1},
      {"level centres are never above", {At(100, 100), At(300, 100)}, 0, Move::Upper, -1},
      {"nothing below: no wrap", {At(100, 50), At(100, 100)}, 1, Move::Lower, -1},
      // Both cost 25: the first met after the focused control, wrapping, wins.
      {"tie after the focus", {At(90, 120), At(100, 100), At(110, 120)}, 1, Move::Lower, 2},
      {"tie wraps to the first", {At(90, 120), At(110, 120), At(100, 100)}, 2, Move::Lower, 0},
      {"tie upward visits previous siblings", {At(90, 80), At(100, 100), At(110, 80)}, 1, Move::Upper, 0},
      {"tie upward wraps to the last", {At(100, 100), At(90, 80), At(110, 80)}, 0, Move::Upper, 2},
      // The tall control measures from its bottom square: the one beside its
      // middle lies above that square.
      {"tall control moves from its bottom end",
       {MakeRect(0, 0, 20, 200), MakeRect(30, 110, 50, 130), MakeRect(0, 210, 20, 230)}, 0, Move::Lower, 2},
      // The tall candidate counts by its top square (cost 83 against 130).
      {"tall candidate below counts by its top",
       {At(10, 10), MakeRect(0, 130, 20, 150), MakeRect(40, 30, 60, 230)}, 0, Move::Lower, 2},
      {"tall control moves up from its top end",
       {MakeRect(0, 100, 20, 300), MakeRect(30, 170, 50, 190), MakeRect(0, 70, 20, 90)}, 0, Move::Upper, 2},
      {"wide control moves right from its right end",
       {MakeRect(0, 0, 200, 20), MakeRect(110, 30, 130, 50), MakeRect(210, 0, 230, 20)}, 0, Move::Right, 2},
      {"wide control moves left from its left end",
       {MakeRect(100, 0, 300, 20), MakeRect(170, 30, 190, 50), MakeRect(70, 0, 90, 20)}, 0, Move::Left, 2},
      {"right prefers straight", {At(100, 100), At(110, 130), At(130, 100)}, 0, Move::Right, 2},
      {"left prefers straight", {At(100, 100), At(90, 130), At(70, 100)}, 0, Move::Left, 2},
      {"disabled candidates are skipped", {At(100, 100), At(100, 110), At(100, 150)}, 0, Move::Lower, 2, {1}},
      {"invisible candidates count", {At(100, 100), At(100, 110), At(100, 150)}, 0, Move::Lower, 1, {}, {1}},
      {"without focus down takes the first enabled", {At(100, 100), At(100, 150), At(100, 200)}, -1, Move::Lower, 1,
       {0}},
      {"without focus up takes the last enabled", {At(100, 100), At(100, 150), At(100, 200)}, -1, Move::Upper, 1,
       {2}},
      {"without focus right takes the first", {At(100, 100), At(100, 150)}, -1, Move::Right, 0},
      {"without focus left takes the last", {At(100, 100), At(100, 150)}, -1, Move::Left, 1},
  };
  // All cases share one form, which is emptied first, so that controls of the case before can't be
  // found as neighbours.
  for (const Case& c : cases) {
    while (form->FirstView) form->Remove(form->FirstView);
    std::vector<Probe*> ctrls;
    for (XRect r : c.ctrls) ctrls.push_back(AddCtrl(form, r));
    for (int i : c.disabled) ctrls[i]->OnSetEnabled(false);
    for (int i : c.hidden) ctrls[i]->OnSetVisible(false);
    // Comes after the disabling and hiding, because disabling a focused control would move the
    // focus by itself. A focus of -1 clears it explicitly.
    form->OnSetFocus(c.focus < 0 ? nullptr : ctrls[c.focus]);
    Forms::Ctrl* found = Select(c.move);
    // The two expectations differ when nothing is found. In the "no wrap" row Select returns null,
    // yet the focus must still be on control 1, where it started.
    Forms::Ctrl* expectedFocus = c.expected < 0 ? (c.focus < 0 ? nullptr : ctrls[c.focus]) : ctrls[c.expected];
    EXPECT_EQ(found, c.expected < 0 ? nullptr : ctrls[c.expected]) << c.what;
    EXPECT_EQ(form->Focus.get(), expectedFocus) << c.what;
    // Runs only after the expectations, so the focus must have moved by the time Select returns
    // and not in a later cycle.
    Cycle();
  }
}

// Both controls have the same bounds, so only the form they lie in tells them apart. A foreign
// control panics in every lookup tried, whereas null is a valid argument that yields -1 or null.
TEST_F(NavigationTest, ForeignControlPanics) {
  Probe* own = AddCtrl(form, At(10, 10));
  Forms::Form* other = MakeForm();
  Probe* foreign = AddCtrl(other, At(10, 10));
  const std::string message = "The control does not belong to the form.";
  EXPECT_EQ(TestSupport::PanicText([&] { form->GetLowerCtrl(foreign); }), message);
  EXPECT_EQ(TestSupport::PanicText([&] { form->GetNextCtrl(foreign); }), message);
  EXPECT_EQ(TestSupport::PanicText([&] { form->GetPrevCtrl(foreign); }), message);
  EXPECT_EQ(TestSupport::PanicText([&] { form->GetIndexOf(foreign); }), message);
  EXPECT_EQ(form->GetIndexOf(own), 0);
  EXPECT_EQ(form->GetIndexOf(nullptr), -1);
  EXPECT_EQ(form->GetNextCtrl(nullptr), nullptr);
}

// Of the five controls only b and d are enabled, with disabled ones before, between and after
// them. Each step therefore has to skip something, and both ends have a disabled control that must
// not stop the search or be taken.
TEST_F(NavigationTest, SequentialFocusSkipsDisabledAndDoesNotWrap) {
  Probe* a = AddCtrl(form, At(10, 10), false);
  Probe* b = AddCtrl(form, At(10, 40));
  // A view that is not a control is ignored by every lookup.
  form->Add(Ew::New<Core::Group>(), 0);
  Probe* c = AddCtrl(form, At(10, 70), false);
  Probe* d = AddCtrl(form, At(10, 100));
  Probe* e = AddCtrl(form, At(10, 130), false);

  EXPECT_EQ(form->GetFirstCtrl(), b);
  EXPECT_EQ(form->GetLastCtrl(), d);
  // Count and index take in disabled controls but not the group. That is why c has index 2
  // although it was the fourth view added.
  EXPECT_EQ(form->GetCount(), 5);
  EXPECT_EQ(form->GetCtrlAt(0), a);
  EXPECT_EQ(form->GetCtrlAt(4), e);
  // An index just past the end or below zero gives null and does not panic.
  EXPECT_EQ(form->GetCtrlAt(5), nullptr);
  EXPECT_EQ(form->GetCtrlAt(-1), nullptr);
  EXPECT_EQ(form->GetIndexOf(c), 2);

  EXPECT_EQ(form->SelectNext(), b);  // no focus: the first enabled one
  EXPECT_EQ(form->SelectNext(), d);
  // Only the disabled e follows d, so nothing is found. The focus stays on d and does not go back
  // to b.
  EXPECT_EQ(form->SelectNext(), nullptr);
  EXPECT_EQ(form->Focus.get(), d);
  EXPECT_EQ(form->SelectPrev(), b);
  EXPECT_EQ(form->SelectPrev(), nullptr);
  EXPECT_EQ(form->Focus.get(), b);
  EXPECT_EQ(form->SelectLast(), d);
  EXPECT_EQ(form->SelectFirst(), b);
  // Without a focus the search starts from the ends, SelectNext from the first control and
  // SelectPrev from the last.
  form->OnSetFocus(nullptr);
  EXPECT_EQ(form->SelectPrev(), d);  // no focus: the last enabled one
}

// Giving the focus to a view that can't hold it clears the focus; it does not stay on the control
// that had it.
TEST_F(NavigationTest, OnlyEnabledControlsTakeTheFocus) {
  Probe* a = AddCtrl(form, At(10, 10));
  Probe* off = AddCtrl(form, At(10, 40), false);
  Core::Group* plain = Ew::New<Core::Group>();
  form->Add(plain, 0);
  form->OnSetFocus(a);
  form->OnSetFocus(off);
  EXPECT_EQ(form->Focus.get(), nullptr);
  // Focuses a again, so that the null expected below comes from the plain group and is not left
  // over from the disabled control.
  form->OnSetFocus(a);
  form->OnSetFocus(plain);
  EXPECT_EQ(form->Focus.get(), nullptr);
}

// The replacement is looked for after the disabled control first and before it second. With {true,
// true, false} and the focus on 1, control 2 is disabled, so the focus goes back to 0.
TEST_F(NavigationTest, DisablingTheFocusMovesIt) {
  struct Case {
    const char* what;
    std::vector<bool> enabled;
    int focus;
    int expected;  // -1: no focus
  } cases[] = {
      {"next after it", {true, true, true}, 1, 2},
      {"else before it", {true, true, false}, 1, 0},
      {"else nothing", {false, true, false}, 1, -1},
  };
  for (const Case& c : cases) {
    while (form->FirstView) form->Remove(form->FirstView);
    std::vector<Probe*> ctrls;
    for (size_t i = 0; i < c.enabled.size(); ++i)
      ctrls.push_back(AddCtrl(form, At(10, 10 + 30 * static_cast<int32_t>(i)), c.enabled[i]));
    form->OnSetFocus(ctrls[c.focus]);
    ctrls[c.focus]->OnSetEnabled(false);
    // Checked before Cycle, as the focus has to move during the call that disables its holder. The
    // control's state is read only after the cycle.
    EXPECT_EQ(form->Focus.get(), c.expected < 0 ? nullptr : ctrls[c.expected]) << c.what;
    Cycle();
    EXPECT_EQ(ctrls[c.focus]->CtrlState, 0) << c.what;
  }
}

// The first form holds a column and the second a row, so each has neighbours along one axis only.
// The inner control has no sibling of its own inside top; its answer can only come from top's
// place in the form.
TEST_F(NavigationTest, SiblingQueriesClimbToTheForm) {
  Probe* top = AddCtrl(form, At(100, 100));
  AddCtrl(form, At(100, 150));
  // A control inside a control reports for the control that lies in the form.
  Probe* inner = Ew::New<Probe>();
  top->Add(inner, 0);
  EXPECT_TRUE(inner->HasVertSibling());
  EXPECT_FALSE(inner->HasHorzSibling());
  Forms::Form* row = MakeForm();
  Probe* left = AddCtrl(row, At(100, 100));
  AddCtrl(row, At(200, 100));
  EXPECT_FALSE(left->HasVertSibling());
  EXPECT_TRUE(left->HasHorzSibling());
  // Outside any form there is no sibling.
  Probe* loose = Ew::New<Probe>();
  root->Add(loose, 0);
  EXPECT_FALSE(loose->HasVertSibling());
  // Both corners carry the control's current size of 20 x 20, so the smallest and the largest size
  // are the same.
  EXPECT_EQ(left->GetMinMaxSize(), (XRect{{20, 20}, {20, 20}}));
}

// Where controls overlap, as at (60, 60), the one added later is found. The hidden control is
// passed over, and it does not widen the area either, which ends at 150 although that control
// reaches to 300. The disabled one counts in both.
TEST_F(NavigationTest, PositionLookup) {
  Probe* back = AddCtrl(form, MakeRect(0, 0, 100, 100), false);
  Probe* front = AddCtrl(form, MakeRect(50, 50, 150, 150));
  Probe* hidden = AddCtrl(form, MakeRect(200, 0, 300, 100));
  hidden->OnSetVisible(false);
  EXPECT_EQ(form->GetCtrlAtPos(XPoint{60, 60}), front);
  EXPECT_EQ(form->GetCtrlAtPos(XPoint{10, 10}), back);  // disabled ones count
  EXPECT_EQ(form->GetCtrlAtPos(XPoint{250, 50}), nullptr);
  EXPECT_EQ(form->GetCtrlsArea(), MakeRect(0, 0, 150, 150));
}

}  // namespace
}  // namespace FormsTest
