/*
 * Checks how a group orders, focuses, invalidates, hit-tests and draws its child views. A fixture
 * puts three probes, a at the bottom and c on top, into a group offset by 100,100 from the root,
 * so expected root coordinates differ from local ones. Probes write their callbacks to a shared
 * log, and invalidation is read from the root's dirty list. Both pile up across calls, so the
 * tests empty the log or call Update before the step they want to observe.
 */
#include "tests/units/Core/tree_support.h"

using Core::MakeRect;
using TestSupport::PanicText;

namespace TreeTest {
namespace {

class GroupTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    group = MakeGroup("G", MakeRect(100, 100, 300, 300));
    root->Add(group, 0);
    for (const char* n : {"a", "b", "c"}) {
      Probe* p = MakeProbe(n);
      views.push_back(p);
      group->Add(p, 0);
    }
    // Setup itself logs callbacks and dirties areas. Update empties the dirty list and the clear
    // empties the log, so each test starts from nothing.
    Cycle();
    root->Update();
    Log().clear();
  }
  // Accepts only 'a' to 'c', since the letter is the index: 'c' gives 2.
  Probe* View(char name) { return views[static_cast<size_t>(name - 'a')]; }
  ProbeGroup* group = nullptr;
  // These raw pointers keep nothing alive. A view taken out of the tree has to be added again or
  // locked before the next collection if a test still uses it.
  std::vector<Probe*> views;
};

TEST_F(GroupTest, AddWithOrder) {
  // Order 0 puts the view on top and each negative step moves it below one more sibling, so -1
  // gives "abdc". Values past either end are limited: -5 lands at the bottom and 3 stays on top.
  struct Case {
    int32_t order;
    const char* expected;
  } cases[] = {{0, "abcd"}, {-1, "abdc"}, {-2, "adbc"}, {-5, "dabc"}, {3, "abcd"}};
  for (const Case& c : cases) {
    Probe* d = MakeProbe("d");
    group->Add(d, c.order);
    EXPECT_EQ(Order(group), c.expected) << c.order;
    EXPECT_EQ(d->ParentGroup.get(), group);
    // Taking d out again gives the next case the plain a, b, c to start from.
    group->Remove(d);
    Cycle();
  }
}

TEST_F(GroupTest, RestackOperations) {
  // Restack moves by relative steps and stops at the ends: a by 1 gives "bac", by 100 "bca".
  // RestackBehind places the view directly below the sibling, or on top when the sibling is null.
  // A call that leaves the order as it was, such as a behind b or b behind itself, must not
  // invalidate anything.
  struct Case {
    const char* operation;
    char view;
    int32_t order;   // for Restack
    char sibling;    // for RestackBehind, 0 for null
    const char* expected;
    bool invalidates;
  } cases[] = {
      {"Restack", 'a', 1, 0, "bac", true},        {"Restack", 'a', 100, 0, "bca", true},
      {"Restack", 'c', -1, 0, "acb", true},       {"Restack", 'c', -100, 0, "cab", true},
      {"Restack", 'b', 0, 0, "abc", false},       {"Restack", 'c', 5, 0, "abc", false},
      {"RestackTop", 'a', 0, 0, "bca", true},     {"RestackTop", 'c', 0, 0, "abc", false},
      {"RestackBack", 'c', 0, 0, "cab", true},    {"RestackBack", 'a', 0, 0, "abc", false},
      {"RestackBehind", 'c', 0, 'a', "cab", true}, {"RestackBehind", 'a', 0, 'c', "bac", true},
      {"RestackBehind", 'a', 0, 'b', "abc", false}, {"RestackBehind", 'a', 0, 0, "bca", true},
      {"RestackBehind", 'c', 0, 0, "abc", false}, {"RestackBehind", 'b', 0, 'b', "abc", false},
  };
  for (const Case& c : cases) {
    // Back to a, b, c without touching the dirty state of the case.
    for (char n : std::string("abc")) group->RestackTop(View(n));
    // Restoring the order may itself have dirtied the root. Emptying the list here makes
    // DirtyCount speak for the tested operation alone.
    root->Update();
    std::string op = c.operation;
    Core::View* v = View(c.view);
    if (op == "Restack") group->Restack(v, c.order);
    else if (op == "RestackTop") group->RestackTop(v);
    else if (op == "RestackBack") group->RestackBack(v);
    else group->RestackBehind(v, c.sibling ? View(c.sibling) : nullptr);
    std::string what = op + " " + c.view + " " + std::to_string(c.order) + " " + (c.sibling ? c.sibling : '-');
    EXPECT_EQ(Order(group), c.expected) << what;
    EXPECT_EQ(root->DirtyCount > 0, c.invalidates) << what;
    // The links stay consistent both ways.
    int count = 0;
    // Each view's successor must point back to it, and the topmost must be LastView. The count of
    // 3 catches a view dropped from the chain.
    for (Core::View* x = group->FirstView; x; x = x->NextView, ++count)
      EXPECT_EQ(x->NextView ? x->NextView->PrevView.get() : group->LastView.get(), x) << what;
    EXPECT_EQ(count, 3) << what;
  }
  // Changing the stacking order alone never rearranges the group, in none of the cases above.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "G:Rearrange"), 0);
}

TEST_F(GroupTest, Panics) {
  ProbeGroup* other = MakeGroup("H");
  root->Add(other, 0);
  // The stranger sits in another group and the loose view in none; both count as not belonging to
  // this group.
  Probe* stranger = MakeProbe("s");
  other->Add(stranger, 0);
  Probe* loose = MakeProbe("l");
  struct Case {
    std::function<void()> body;
    const char* text;
  } cases[] = {
      {[&] { group->Add(View('a'), 0); }, "View already in a group"},
      {[&] { group->AddBehind(View('a'), nullptr); }, "View already in a group"},
      {[&] { group->AddBehind(loose, stranger); }, "Sibling view does not belong to the group"},
      {[&] { group->Remove(stranger); }, "View is not in this group"},
      {[&] { group->Restack(loose, 1); }, "View is not in this group"},
      {[&] { group->RestackTop(stranger); }, "View is not in this group"},
      {[&] { group->RestackBack(stranger); }, "View is not in this group"},
      {[&] { group->RestackBehind(stranger, nullptr); }, "View is not in this group"},
      {[&] { group->RestackBehind(View('a'), stranger); }, "Sibling view does not belong to the group"},
      {[&] { group->OnSetFocus(stranger); }, "The view does not belong to this group"},
  };
  for (const Case& c : cases) EXPECT_EQ(PanicText(c.body), c.text);
  // The refused calls must leave the child list as it was.
  EXPECT_EQ(Order(group), "abc");
}

TEST_F(GroupTest, AddBehindAndRemoveRearrangeAndInvalidate) {
  // The group's offset of 100,100 turns this area into 120,130,140,150 in the dirty list.
  Probe* d = MakeProbe("d", MakeRect(20, 30, 40, 50));
  group->AddBehind(d, View('a'));
  EXPECT_EQ(Order(group), "dabc");
  EXPECT_EQ(Log(), std::vector<std::string>{"G:Rearrange"});
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(120, 130, 140, 150)});
  // Without this Update the area from AddBehind would still be dirty, and the check after Remove
  // would prove nothing.
  root->Update();
  group->Remove(d);
  EXPECT_EQ(Order(group), "abc");
  EXPECT_EQ(d->ParentGroup.get(), nullptr);
  EXPECT_EQ(d->NextView.get(), nullptr);
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(120, 130, 140, 150)});
  // A detached view keeps its properties and can go into another group.
  root->Add(d, 0);
  EXPECT_EQ(d->ParentGroup.get(), root);
}

TEST_F(GroupTest, RemovingTheFocus) {
  // On the focus path the old view loses focus and then selection before the successor gains
  // selection and then focus; the group rearranges last. Off the path only the rearrangement is
  // logged.
  struct Case {
    bool groupFocused;
    char removed;
    char successor;  // 0: none
    std::vector<std::string> log;
  } cases[] = {
      {false, 'b', 'c', {"G:Rearrange"}},
      {false, 'c', 'b', {"G:Rearrange"}},
      {true, 'b', 'c', {"b:Focus-", "b:Select-", "c:Select+", "c:Focus+", "G:Rearrange"}},
      {true, 'c', 'b', {"c:Focus-", "c:Select-", "b:Select+", "b:Focus+", "G:Rearrange"}},
  };
  for (const Case& c : cases) {
    root->OnSetFocus(c.groupFocused ? group : nullptr);
    group->OnSetFocus(View(c.removed));
    Log().clear();
    group->Remove(View(c.removed));
    EXPECT_EQ(group->Focus.get(), View(c.successor)) << c.removed;
    EXPECT_EQ(Log(), c.log) << c.removed;
    EXPECT_EQ(View(c.successor)->OnFocusPath, c.groupFocused);
    EXPECT_FALSE(View(c.removed)->OnFocusPath);
    // Adding goes to the top, so after the first case the order is a, c, b. When the next case
    // removes c, b is the view above it, and that case's Add brings back a, b, c. The successor is
    // thus the next higher view in all four cases, and their sequence matters. The view is also
    // back in the tree before any collection.
    group->Add(View(c.removed), 0);
    group->OnSetFocus(nullptr);
  }
  // The last child leaves no focus behind.
  group->OnSetFocus(View('a'));
  for (char n : std::string("abc")) group->Remove(View(n));
  EXPECT_EQ(group->Focus.get(), nullptr);
}

TEST_F(GroupTest, FocusChanges) {
  ProbeGroup* inner = MakeGroup("I");
  group->Add(inner, 0);
  Probe* leaf = MakeProbe("x");
  inner->Add(leaf, 0);
  // Both selections are made before the log is cleared and before the root focuses the group. That
  // is why x later reports Focus+ without Select+: it is already the selected child of its group.
  inner->OnSetFocus(leaf);
  group->OnSetFocus(View('a'));
  Log().clear();

  root->OnSetFocus(group);  // entering the focus path: outside in
  group->OnSetFocus(inner);
  EXPECT_EQ(Log(), (std::vector<std::string>{"G:Select+", "G:Focus+", "a:Focus+", "a:Focus-", "a:Select-",
                                             "I:Select+", "I:Focus+", "x:Focus+"}));
  Log().clear();
  group->OnSetFocus(inner);  // unchanged: nothing
  EXPECT_TRUE(Log().empty());
  root->OnSetFocus(nullptr);  // leaving: inside out
  EXPECT_EQ(Log(), (std::vector<std::string>{"x:Focus-", "I:Focus-", "G:Focus-", "G:Select-"}));
  EXPECT_FALSE(leaf->OnFocusPath);
  Log().clear();
  group->OnSetFocus(nullptr);  // off the focus path: selection only
  EXPECT_EQ(Log(), std::vector<std::string>{"I:Select-"});
}

TEST_F(GroupTest, VisibilityAndInvalidation) {
  Probe* a = View('a');
  // Written straight to the field, so nothing is invalidated yet. Shifted by 100,100 the area is
  // 50,110,120,120, and clipping to the group leaves 100,110,120,120.
  a->extent = MakeRect(-50, 10, 20, 20);  // partly outside the group
  a->OnSetVisible(false);
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(100, 110, 120, 120)});
  root->Update();
  // Setting the value it already has must not invalidate.
  a->OnSetVisible(false);
  EXPECT_TRUE(Dirty().empty());
  a->InvalidateView();  // invisible: nothing
  EXPECT_TRUE(Dirty().empty());
  a->OnSetVisible(true);
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(100, 110, 120, 120)});
  root->Update();
  group->OnSetVisible(false);
  root->Update();
  a->InvalidateView();  // an invisible group passes nothing on
  EXPECT_TRUE(Dirty().empty());
  group->OnSetVisible(true);
  root->Update();
  // Opacity is limited to 0 to 255. The 300 becomes 255 and dirties nothing, whereas -4 becomes 0
  // and dirties the whole group.
  group->OnSetOpacity(300);
  EXPECT_EQ(group->Opacity, 255);
  EXPECT_TRUE(Dirty().empty());
  group->OnSetOpacity(-4);
  EXPECT_EQ(group->Opacity, 0);
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(100, 100, 300, 300)});
}

TEST_F(GroupTest, BoundsSetterInvalidatesOldAndNewAreaAndRearranges) {
  group->OnSetBounds(MakeRect(110, 90, 310, 290));
  // The old area 100,100,300,300 and the new one 110,90,310,290 overlap, so the root keeps their
  // common bounds as one entry.
  EXPECT_EQ(Dirty(), std::vector<XRect>{MakeRect(100, 90, 310, 300)});
  // The parent is rearranged. The group is not, as it moved but kept its size.
  EXPECT_EQ(Log(), std::vector<std::string>{"root:Rearrange"});
  root->Update();
  group->MoveView(XPoint{0, 0});
  EXPECT_TRUE(Dirty().empty());
  // The origin is now 110,90, so 115,95 is 5,5 inside the group.
  EXPECT_EQ(Core::Group::MakeLocal(group, XPoint{115, 95}), (XPoint{5, 5}));
  EXPECT_EQ(Core::Group::MakeGlobal(group, XPoint{5, 5}), (XPoint{115, 95}));
}

TEST_F(GroupTest, DispatchAndBroadcast) {
  ProbeGroup* inner = MakeGroup("I");
  group->Add(inner, 0);
  Probe* leaf = MakeProbe("x");
  inner->Add(leaf, 0);
  inner->OnSetFocus(leaf);
  root->OnSetFocus(group);
  group->OnSetFocus(inner);
  Core::KeyEvent* key = Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true);
  // No view holds the key event, so the lock carries it through the stress points until the unlock
  // at the end.
  EwLockObject(key);
  struct Case {
    // The event starts at the innermost focused view and climbs until one consumes it; that view
    // is the result. Handlers further out must not run.
    bool leafConsumes, innerConsumes, groupConsumes;
    std::vector<std::string> log;
    std::string result;
  } cases[] = {
      {true, true, true, {"x:Event"}, "x"},
      {false, true, true, {"x:Event", "I:Event"}, "I"},
      {false, false, true, {"x:Event", "I:Event", "G:Event"}, "G"},
      {false, false, false, {"x:Event", "I:Event", "G:Event", "root:Event"}, ""},
  };
  for (const Case& c : cases) {
    leaf->consumes = c.leafConsumes;
    inner->consumes = c.innerConsumes;
    group->consumes = c.groupConsumes;
    Log().clear();
    XObject* result = CoreGroup__DispatchEvent(root, key);
    EwStressPoint();
    EXPECT_EQ(Log(), c.log);
    // Any result other than these three views, null included, becomes the empty name.
    std::string name = result == leaf ? "x" : result == inner ? "I" : result == group ? "G" : "";
    EXPECT_EQ(name, c.result);
  }
  // Without focus only the group's own handler runs.
  inner->OnSetFocus(nullptr);
  Log().clear();
  inner->DispatchEvent(key);
  EXPECT_EQ(Log(), std::vector<std::string>{"I:Event"});

  // Broadcast: topmost first, focus and visibility play no role, first taker wins.
  leaf->consumes = false;
  View('b')->consumes = true;
  View('c')->OnSetVisible(false);
  Log().clear();
  EXPECT_EQ(CoreGroup__Broadcast(group, key), View('b'));
  EXPECT_EQ(Log(), (std::vector<std::string>{"x:Event", "I:Event", "c:Event", "b:Event"}));
  EwUnlockObject(key);
}

TEST_F(GroupTest, HitTesting) {
  // The three squares overlap in steps: 45,45 lies in all of them, 25,25 in a and b, and 5,5 in a
  // alone.
  View('a')->extent = MakeRect(0, 0, 50, 50);
  View('b')->extent = MakeRect(20, 20, 60, 60);
  View('c')->extent = MakeRect(40, 40, 80, 80);
  struct Case {
    XPoint at;
    // A dedicated view restricts the search to itself. It is hit even where c covers it, and at
    // 70,70, where only c lies, the result is null.
    char dedicated;
    char hit;
  } cases[] = {{{45, 45}, 0, 'c'}, {{25, 25}, 0, 'b'}, {{5, 5}, 0, 'a'}, {{90, 90}, 0, 0},
               {{45, 45}, 'a', 'a'}, {{70, 70}, 'a', 0}};
  for (const Case& c : cases) {
    Core::View* hit = group->CursorHitTest(0, c.at, 0, c.dedicated ? View(c.dedicated) : nullptr);
    EXPECT_EQ(hit, c.hit ? View(c.hit) : nullptr) << c.at.X;
  }
  View('c')->OnSetVisible(false);
  // With c hidden, the next view down takes the hit. Seen from the root the same spot is 145,145.
  EXPECT_EQ(group->CursorHitTest(0, XPoint{45, 45}, 0, nullptr), View('b'));
  // Through the root: positions are made local at every level.
  EXPECT_EQ(root->CursorHitTest(0, XPoint{145, 145}, 0, nullptr), View('b'));
}

TEST_F(GroupTest, DrawingClipsChildrenAndSkipsInvisibleOnes) {
  View('a')->extent = MakeRect(0, 0, 50, 50);
  View('b')->extent = MakeRect(150, 150, 250, 250);  // reaches outside the group
  View('c')->OnSetVisible(false);
  // The last argument is the group's offset on the canvas. View b becomes 250,250,350,350 and is
  // cut to the clip at 300; c is hidden and must not be drawn.
  group->DrawContent(nullptr, MakeRect(100, 100, 300, 300), XPoint{100, 100});
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:Draw(100,100,150,150@100,100)",
                                             "b:Draw(250,250,300,300@100,100)"}));
}

TEST_F(GroupTest, CollectorKeepsTheTree) {
  // Only the locked root holds the tree; collections after every step must keep it.
  for (int i = 0; i < 3; ++i) Cycle();
  EXPECT_EQ(Order(group), "abc");
  // The links around the gap must join a and c, or the following collection could lose one of
  // them.
  group->Remove(View('b'));
  Cycle();
  EXPECT_EQ(Order(group), "ac");
}

}  // namespace
}  // namespace TreeTest
