/*
 * Checks the root view: the dirty list, event routing through keyboard form, modal forms and focus
 * path, and pointer input. Three fixtures build on the shared one: a bare root, a root with a
 * focused leaf plus three forms, and a root with a pointer-recording target. Handlers log their
 * calls, so most tests compare the complete sequence of callbacks. Keyboard and modal states stay
 * on the root until detached or ended, so cases that share a root must undo them. Pointer tests
 * move time forward by hand with Run.
 */
#include "tests/units/Core/tree_support.h"

using Core::MakeRect;
using TestSupport::PanicText;

namespace TreeTest {
namespace {

class RootTest : public Fixture {};

// The list has three entries. If a fourth area arrives, the closest pair is merged, the new area
// included: with centres at x 5, 105, 205 and 25 it joins the first entry. With centres at x 5, 25
// and 505 and a distant new area, the first two entries merge and the new one takes entry 1. An
// area that overlaps an entry is joined to the first such entry only, so the results 0 to 25 and
// 20 to 30 may overlap each other. Empty areas are dropped.
TEST_F(RootTest, DirtyAreaMerging) {
  struct Case {
    const char* what;
    std::vector<XRect> areas;
    // Compared in entry order, so the cases also fix which slot is reused.
    std::vector<XRect> dirty;
  } cases[] = {
      {"clipped to the root", {MakeRect(-10, -10, 20, 20)}, {MakeRect(0, 0, 20, 20)}},
      {"wholly outside", {MakeRect(1000, 0, 1100, 10), MakeRect(5, 5, 5, 9)}, {}},
      {"overlap makes one", {MakeRect(0, 0, 10, 10), MakeRect(5, 5, 20, 20)}, {MakeRect(0, 0, 20, 20)}},
      {"touching stays apart",
       {MakeRect(0, 0, 10, 10), MakeRect(10, 0, 20, 10)},
       {MakeRect(0, 0, 10, 10), MakeRect(10, 0, 20, 10)}},
      {"three disjoint",
       {MakeRect(0, 0, 10, 10), MakeRect(100, 0, 110, 10), MakeRect(200, 0, 210, 10)},
       {MakeRect(0, 0, 10, 10), MakeRect(100, 0, 110, 10), MakeRect(200, 0, 210, 10)}},
      {"fourth joins the nearest",
       {MakeRect(0, 0, 10, 10), MakeRect(100, 0, 110, 10), MakeRect(200, 0, 210, 10), MakeRect(20, 0, 30, 10)},
       {MakeRect(0, 0, 30, 10), MakeRect(100, 0, 110, 10), MakeRect(200, 0, 210, 10)}},
      {"two nearest merge, the area takes the freed entry",
       {MakeRect(0, 0, 10, 10), MakeRect(20, 0, 30, 10), MakeRect(500, 0, 510, 10), MakeRect(900, 500, 910, 510)},
       {MakeRect(0, 0, 30, 10), MakeRect(900, 500, 910, 510), MakeRect(500, 0, 510, 10)}},
      {"a tie takes the first pair",
       {MakeRect(0, 0, 10, 10), MakeRect(20, 0, 30, 10), MakeRect(40, 0, 50, 10), MakeRect(60, 0, 70, 10)},
       {MakeRect(0, 0, 30, 10), MakeRect(60, 0, 70, 10), MakeRect(40, 0, 50, 10)}},
      {"overlapping two joins only the first",
       {MakeRect(0, 0, 10, 10), MakeRect(20, 0, 30, 10), MakeRect(5, 0, 25, 10)},
       {MakeRect(0, 0, 25, 10), MakeRect(20, 0, 30, 10)}},
  };
  for (const Case& c : cases) {
    // Empties the list left by the previous case.
    root->Update();
    for (XRect area : c.areas) root->Invalidate(area);
    EXPECT_EQ(Dirty(), c.dirty) << c.what;
    for (int i = 0; i < root->DirtyCount; ++i) {
      XRect r = root->DirtyRects[i];
      // Centres must follow every merge, since they are stored apart from the rectangles:
      // 0,0,30,10 has its centre at 15,5.
      EXPECT_EQ(root->DirtyCentres[i], (XPoint{r.Point1.X + (r.Point2.X - r.Point1.X) / 2,
                                              r.Point1.Y + (r.Point2.Y - r.Point1.Y) / 2}))
          << c.what;
    }
  }
}

TEST_F(RootTest, UpdateWidensToEvenColumnsAndResets) {
  // With nothing dirty the result is an empty rectangle.
  EXPECT_EQ(root->Update(), MakeRect(0, 0, 0, 0));
  root->Invalidate(MakeRect(3, 0, 7, 10));
  // The left edge is rounded down and the right edge up to an even column, 3 to 2 and 7 to 8. Rows
  // are left alone.
  EXPECT_EQ(root->Update(), MakeRect(2, 0, 8, 10));
  EXPECT_EQ(root->DirtyCount, 0);
  root->Invalidate(MakeRect(3, 0, 7, 10));
  root->Invalidate(MakeRect(101, 20, 104, 30));
  // Two separate areas return as their common bounds, 3,0,104,30, and only then is 3 widened to 2;
  // 104 is even already.
  EXPECT_EQ(root->Update(), MakeRect(2, 0, 104, 30));
  // The stored rectangles are not widened.
  EXPECT_EQ(root->DirtyRects[0], MakeRect(3, 0, 7, 10));
}

TEST_F(RootTest, BoundsAlsoSizeTheBackground) {
  root->OnSetBounds(MakeRect(0, 0, 320, 240));
  EXPECT_EQ(root->Background.Bounds, MakeRect(0, 0, 320, 240));
  // The background is a member of the root and also its lowest child, so it appears in the child
  // list without being added by a test.
  EXPECT_EQ(root->FirstView.get(), &root->Background);
  EXPECT_EQ(root->Background.Mode, 0);
  EXPECT_EQ(root->Background.Color, (XColor{0, 0, 0, 0}));
  // The root is on the focus path without anyone giving it the focus.
  EXPECT_TRUE(root->OnFocusPath);
  EXPECT_EQ(root->GetRoot(), root);
  EXPECT_EQ(&__vmt_CoreRoot, &Core::Root::EwClass);
}

// The focus path is root, G, x. The forms F, H and K lie above G at indices 0, 1 and 2, and none
// of them has the focus at the start.
class RoutingTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    group = MakeGroup("G");
    root->Add(group, 0);
    leaf = MakeProbe("x");
    group->Add(leaf, 0);
    group->OnSetFocus(leaf);
    root->OnSetFocus(group);
    for (const char* n : {"F", "H", "K"}) {
      ProbeForm* f = MakeGroup<ProbeForm>(n);
      forms.push_back(f);
      root->Add(f, 0);
    }
    key = Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true);
    // Nothing in the tree refers to the key event, so it is locked until TearDown.
    EwLockObject(key);
    Log().clear();
  }
  void TearDown() override {
    EwUnlockObject(key);
    Fixture::TearDown();
  }
  std::vector<std::string> Dispatch() {
    // Clearing first limits the returned log to this one dispatch.
    Log().clear();
    root->DispatchEvent(key);
    EwStressPoint();
    return Log();
  }
  ProbeGroup* group = nullptr;
  Probe* leaf = nullptr;
  std::vector<ProbeForm*> forms;
  Core::KeyEvent* key = nullptr;
};

TEST_F(RoutingTest, EventRouting) {
  using L = std::vector<std::string>;
  // The keyboard form is asked first. If it declines, the topmost modal form follows, or the focus
  // path when no form is modal. The root's own handler comes last. An active modal form therefore
  // cuts off x and G even when it does not consume the event.
  struct Case {
    const char* what;
    bool keyboard, modal, keyboardConsumes, modalConsumes;
    L log;
  } cases[] = {
      {"focus path", false, false, false, false, L{"x:Event", "G:Event", "root:Event"}},
      {"modal form only, then the root", false, true, false, false, L{"F:Event", "root:Event"}},
      {"modal form consumes", false, true, false, true, L{"F:Event"}},
      {"keyboard first", true, true, true, true, L{"K:Event"}},
      {"keyboard, then modal form", true, true, false, false, L{"K:Event", "F:Event", "root:Event"}},
      {"keyboard, then focus path", true, false, false, false, L{"K:Event", "x:Event", "G:Event", "root:Event"}},
  };
  for (const Case& c : cases) {
    if (c.keyboard) root->AttachKeyboard(forms[2], nullptr);
    if (c.modal) root->BeginModal(forms[0], nullptr);
    forms[2]->consumes = c.keyboardConsumes;
    forms[0]->consumes = c.modalConsumes;
    EXPECT_EQ(Dispatch(), c.log) << c.what;
    // Both states have to be undone here, because the next case would panic on a form that is
    // already modal or a keyboard already attached.
    if (c.modal) root->EndModal(nullptr);
    if (c.keyboard) root->DetachKeyboard(nullptr);
  }
  // The exported entry point takes the same way.
  root->BeginModal(forms[0], nullptr);
  Log().clear();
  CoreGroup__DispatchEvent(root, key);
  EXPECT_EQ(Log(), (L{"F:Event", "root:Event"}));
}

TEST_F(RoutingTest, ModalStack) {
  using L = std::vector<std::string>;
  ProbeForm* f = forms[0];
  ProbeForm* h = forms[1];
  Core::Event* data = Ew::New<Core::Event>();
  // Hidden beforehand, so that BeginModal has to show the form and ending the state has to hide it
  // again.
  f->OnSetVisible(false);
  root->BeginModal(f, data);
  // The focus path is left from the inside out, and the form receives its data before it gets the
  // focus.
  EXPECT_EQ(Log(), (L{"x:Focus-", "G:Focus-", "F:SetData", "F:Focus+"}));
  EXPECT_EQ(root->LastView.get(), f);  // moved to the top and shown
  EXPECT_TRUE(f->Visible);
  EXPECT_EQ(f->ModalData.get(), data);
  Log().clear();
  root->BeginModal(h, nullptr);
  // H was given null, so no SetData is logged for it.
  EXPECT_EQ(Log(), (L{"F:Focus-", "H:Focus+"}));
  // Modal forms are chained from the newest to the older ones.
  EXPECT_EQ(h->NextModal.get(), f);

  // Ending a form below the top leaves the focus where it is.
  Log().clear();
  // Taking F out of the middle of the chain must relink H, whose NextModal becomes null.
  root->EndModalOf(f, data);
  EXPECT_EQ(Log(), L{"F:GetData"});
  EXPECT_FALSE(f->Visible);  // visibility restored
  EXPECT_EQ(root->ModalForm.get(), h);
  EXPECT_EQ(h->NextModal.get(), nullptr);
  EXPECT_EQ(f->ModalData.get(), nullptr);

  Log().clear();
  root->EndModal(nullptr);
  // With the last modal form gone the focus returns to the path it left, this time from the
  // outside in.
  EXPECT_EQ(Log(), (L{"H:Focus-", "G:Focus+", "x:Focus+"}));
  EXPECT_EQ(root->ModalForm.get(), nullptr);
}

TEST_F(RoutingTest, EndModalSignalsWithTheEndArgument) {
  struct Listener : Core::Event {
    using Core::Event::Event;
  };
  ProbeForm* f = forms[0];
  // Static, because the slot handler below captures nothing and can reach only statics.
  static XObject* seen;
  static XObject* sender;
  seen = sender = nullptr;
  f->OnEndModal = XSlot(f, [](XObject* self, XObject* s) {
    // While the signal runs, ModalData holds the argument passed to EndModalOf. It is null again
    // once the call returns, so a handler must read it here.
    seen = static_cast<Forms::Form*>(self)->ModalData;
    sender = s;
  });
  root->BeginModal(f, nullptr);
  Core::Event* end = Ew::New<Core::Event>();
  root->EndModalOf(f, end);
  EXPECT_EQ(seen, end);
  EXPECT_EQ(sender, f);
  EXPECT_EQ(f->ModalData.get(), nullptr);
}

TEST_F(RoutingTest, ModalAndKeyboardPanics) {
  ProbeForm* f = forms[0];
  ProbeForm* k = forms[2];
  struct Case {
    std::function<void()> body;
    const char* text;
  } cases[] = {
      {[&] { root->BeginModal(nullptr, nullptr); }, "No form to obtain the modal state."},
      {[&] { root->EndModalOf(nullptr, nullptr); }, "No form to end the modal state."},
      {[&] { root->EndModalOf(f, nullptr); }, "The form is not modal."},
      {[&] { root->EndModal(nullptr); }, "No modal form active"},
      {[&] { root->AttachKeyboard(nullptr, nullptr); }, "No form to serve as the 'virtual keyboard'."},
      {[&] { root->DetachKeyboard(nullptr); }, "No 'virtual keyboard' to detach."},
  };
  // All of these run while no form is modal and no keyboard is attached; the checks below depend
  // on the states set up between them.
  for (const Case& c : cases) EXPECT_EQ(PanicText(c.body), c.text);
  root->BeginModal(f, nullptr);
  EXPECT_EQ(PanicText([&] { root->BeginModal(f, nullptr); }), "The form is already modal.");
  EXPECT_EQ(PanicText([&] { root->AttachKeyboard(f, nullptr); }), "The form is already modal.");
  // From here F is modal and K is the keyboard. A form can hold only one of the two roles, and the
  // root accepts only one keyboard form.
  root->AttachKeyboard(k, nullptr);
  EXPECT_EQ(PanicText([&] { root->BeginModal(k, nullptr); }), "The form serves as the 'virtual keyboard'.");
  EXPECT_EQ(PanicText([&] { root->AttachKeyboard(forms[1], nullptr); }),
            "The 'virtual keyboard' form is already registered.");
}

TEST_F(RoutingTest, KeyboardStaysOnTop) {
  ProbeForm* k = forms[2];
  root->AttachKeyboard(k, nullptr);
  ASSERT_EQ(root->LastView.get(), k);
  // Each case brings v into the root in another way that would put it above the keyboard form. The
  // -4 first places it lower, so that the restacking has something to do.
  struct Case {
    const char* what;
    std::function<void(Probe*)> insert;
  } cases[] = {
      {"Add order 5", [&](Probe* v) { root->Add(v, 5); }},
      {"Add order 0", [&](Probe* v) { root->Add(v, 0); }},
      {"AddBehind null", [&](Probe* v) { root->AddBehind(v, nullptr); }},
      {"RestackTop", [&](Probe* v) { root->Add(v, -4); root->RestackTop(v); }},
      {"RestackBehind null", [&](Probe* v) { root->Add(v, -4); root->RestackBehind(v, nullptr); }},
      {"Restack past the keyboard", [&](Probe* v) { root->Add(v, -4); root->Restack(v, 10); }},
      {"Restack directly below", [&](Probe* v) { root->Add(v, 0); root->Restack(v, 1); }},
  };
  for (const Case& c : cases) {
    Probe* v = MakeProbe("v");
    c.insert(v);
    EXPECT_EQ(root->LastView.get(), k) << c.what;
    // It must end directly below the keyboard, not merely somewhere under it.
    EXPECT_EQ(k->PrevView.get(), v) << c.what;
    root->Remove(v);
  }
  // A negative order still goes down as usual.
  Probe* v = MakeProbe("v");
  root->Add(v, -2);
  // The keyboard form counts as one of the two steps, so v ends up between F and H, with K second
  // above it.
  EXPECT_EQ(v->NextView->NextView.get(), k);
  // The keyboard form cannot take the root's focus; others can.
  root->OnSetFocus(k);
  // The attempt to focus the keyboard form is ignored and the old focus remains.
  EXPECT_EQ(root->Focus.get(), group);
  root->OnSetFocus(v);
  EXPECT_EQ(root->Focus.get(), v);
  // Removing the focus never hands it to the keyboard form.
  root->RestackBehind(v, k);
  // The focused v now lies directly below the keyboard form, which would be the next higher view
  // and so the usual successor.
  root->Remove(v);
  EXPECT_NE(root->Focus.get(), k);
  EXPECT_TRUE(root->Focus.get() == nullptr || root->Focus->ParentGroup.get() == root);
  root->DetachKeyboard(nullptr);
  EXPECT_EQ(root->KeyboardForm.get(), nullptr);
}

TEST_F(RoutingTest, LanguageAndStylesBroadcastOnlyOnChange) {
  // A consuming leaf would end the broadcast before it reached the root.
  leaf->consumes = false;
  root->OnSetLanguage(EwGetLanguage());
  root->OnSetStyles(EwGetStyles());
  // Setting the values already in force must not send anything.
  EXPECT_TRUE(Log().empty());
  root->OnSetLanguage(EwLangFrench);
  EXPECT_EQ(EwGetLanguage(), EwLangFrench);
  EXPECT_EQ(root->OnGetLanguage(), EwLangFrench);
  EXPECT_NE(std::find(Log().begin(), Log().end(), "x:Event"), Log().end());
  EXPECT_EQ(Log().back(), "root:Event");
  Log().clear();
  // The 4 must differ from the current styles; otherwise nothing is broadcast and the log stays
  // empty.
  root->OnSetStyles(4);
  EXPECT_EQ(root->OnGetStyles(), 4u);
  EXPECT_EQ(Log().back(), "root:Event");
}

// Records the pointer events it receives.
class Target : public Probe {
  EW_CLASS()
 public:
  Target(XObject* link, XHandle argument) : Probe(link, argument) {}
  // Notes position, repeat count, hold time and a trailing d for deflected presses, or the delta
  // of a drag. Returning itself consumes every event.
  XObject* HandleEvent(Core::Event* event) override {
    if (auto* c = dynamic_cast<Core::CursorEvent*>(event))
      events.push_back((c->IsDown ? "down " : "up ") + std::to_string(c->Position.X) + "," +
                       std::to_string(c->Position.Y) + " r" + std::to_string(c->Repeats) + " h" +
                       std::to_string(c->HeldFor) + (c->Deflected ? " d" : ""));
    if (auto* d = dynamic_cast<Core::DragEvent*>(event))
      events.push_back("drag " + std::to_string(d->Delta.X) + "," + std::to_string(d->Delta.Y));
    return this;
  }
  std::vector<std::string> events;
};
EW_DEFINE_CLASS(Target, Probe)

// Pointer input, driven on the manual clock.
class PointerTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    group = MakeGroup("G", MakeRect(100, 100, 300, 300));
    root->Add(group, 0);
    target = Ew::New<Target>();
    // On the root the target covers 110,110 to 160,160, so a press at 120,130 arrives as 10,20.
    target->extent = MakeRect(10, 10, 60, 60);
    group->Add(target, 0);
  }
  ProbeGroup* group = nullptr;
  Target* target = nullptr;
};

TEST_F(PointerTest, PressHoldDragRelease) {
  using L = std::vector<std::string>;
  EXPECT_TRUE(root->DriveCursorHitting(true, 0, XPoint{120, 130}));
  // Refused as a press, but the pointer still moves there, and the target sees the change as a
  // drag by 1,0.
  EXPECT_FALSE(root->DriveCursorHitting(true, 0, XPoint{121, 130}));  // a second press
  EXPECT_EQ(root->PointerPosition, (XPoint{121, 130}));
  Run(200);
  EXPECT_TRUE(root->DriveCursorMovement(XPoint{125, 128}));
  // An unchanged position is no movement and returns false.
  EXPECT_FALSE(root->DriveCursorMovement(XPoint{125, 128}));
  EXPECT_FALSE(root->DriveCursorHitting(false, 1, XPoint{125, 128}));  // another finger
  EXPECT_TRUE(root->DriveCursorHitting(false, 0, XPoint{125, 128}));
  // Hold events come every 100 on the clock with the down flag still set, at 11,20 because of the
  // earlier drag. The move from 121,130 to 125,128 gives 4,-2, and the release reports the last
  // hold time, 200.
  EXPECT_EQ(target->events, (L{"down 10,20 r0 h0", "drag 1,0", "down 11,20 r0 h100", "down 11,20 r0 h200",
                               "drag 4,-2", "up 15,18 r0 h200"}));
  // The release must stop the hold timer, or holds would go on without a press.
  EXPECT_FALSE(Ew::TimerEnabled(root->HoldTimer.NativeTimer));
  // Outside the root a movement is clamped to its edge.
  root->DriveCursorMovement(XPoint{5000, -7});
  // The limit is the last column inside the root, not its right border.
  EXPECT_EQ(root->PointerPosition, (XPoint{959, 0}));
}

TEST_F(PointerTest, RepeatedPresses) {
  // A press counts as a repeat only if it follows soon enough and close enough. A wait of 100 and
  // an offset of 2,-3 still count, giving 2. A wait of 300 starts again at 0, and so does an
  // offset of 5 after only 50.
  struct Step {
    uint32_t waitBefore;
    XPoint at;
    int repeats;
  } steps[] = {{0, {120, 130}, 0}, {100, {120, 130}, 1}, {100, {122, 127}, 2}, {300, {120, 130}, 0},
               {50, {125, 130}, 0}};
  for (const Step& s : steps) {
    Run(s.waitBefore);
    root->DriveCursorHitting(true, 0, s.at);
    // Read while the pointer is still down.
    EXPECT_EQ(root->Repeats, s.repeats) << s.waitBefore;
    root->DriveCursorHitting(false, 0, s.at);
  }
}

TEST_F(PointerTest, LosingTheTargetEndsThePress) {
  root->DriveCursorHitting(true, 0, XPoint{120, 130});
  EwLockObject(target);  // out of the tree only the test holds it
  group->Remove(target);
  // Lets one hold interval pass. By then the target must have received its release, in the local
  // coordinates of the press although it has left the group.
  Run(100);
  EXPECT_EQ(target->events.back(), "up 10,20 r0 h0");
  // Unlocked only after its events have been read, since it may be collected from then on.
  EwUnlockObject(target);
  EXPECT_EQ(root->PointerTarget.get(), nullptr);
  EXPECT_FALSE(Ew::TimerEnabled(root->HoldTimer.NativeTimer));
}

TEST_F(PointerTest, SettersClamp) {
  // One input goes to both setters. The delay is limited to 50 to 2000 and the drag limit to 0 to
  // 64, so 5000 gives 2000 and 64, and -3 gives 50 and 0.
  struct Case {
    int32_t in, delay, limit;
  } cases[] = {{10, 50, 10}, {5000, 2000, 64}, {-3, 50, 0}, {100, 100, 64}};
  for (const Case& c : cases) {
    root->OnSetCursorSequelDelay(c.in);
    root->OnSetCursorDragLimit(c.in);
    EXPECT_EQ(root->CursorSequelDelay, c.delay);
    // The repeat timer has to take over the limited delay, not the raw input.
    EXPECT_EQ(root->RepeatTimer.Begin, c.delay);
    EXPECT_EQ(root->CursorDragLimit, c.limit);
  }
}

}  // namespace
}  // namespace TreeTest
