// Control states, activation, handlers, labels, hot keys and data shifting.
#include <functional>

#include "tests/units/Forms/forms_support.h"

using Core::MakeRect;

namespace FormsTest {
namespace {

// Gives each test a form with four stacked controls, 30 high and 40 apart, the last from 120 to
// 150.
class FormTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    form = MakeForm();
    for (int i = 0; i < 4; ++i) ctrls.push_back(AddCtrl(form, MakeRect(0, 40 * i, 100, 40 * i + 30)));
    // The first cycle delivers the updates caused by the setup. The counters are cleared after it,
    // so a test counts only its own changes.
    Cycle();
    for (Probe* c : ctrls) c->updates = 0;
  }
  Forms::Form* form = nullptr;
  std::vector<Probe*> ctrls;
};

TEST_F(FormTest, ControlStateFollowsFocusEnablementAndActivation) {
  struct Case {
    const char* what;
    std::function<void()> change;
    uint16_t state;  // of ctrls[0]
  };
  // Each case starts from the state the one before left, so their order matters. State 2 means
  // focused within the form only, and 3 needs the form itself to be on the root's focus path.
  // Disabling takes the focus away for good: enabling again gives 1, not 3.
  const Case cases[] = {
      {"enabled", [] {}, 1},
      {"the form's focus while the form is off the focus path", [&] { form->OnSetFocus(ctrls[0]); }, 2},
      {"on the focus path", [&] { root->OnSetFocus(form); }, 3},
      {"active", [&] { ctrls[0]->Activate(true); }, 4},
      {"deactivated", [&] { ctrls[0]->Activate(false); }, 3},
      {"disabled", [&] { ctrls[0]->OnSetEnabled(false); }, 0},
      {"enabled again, no longer focused", [&] { ctrls[0]->OnSetEnabled(true); }, 1},
  };
  for (const Case& c : cases) {
    c.change();
    Cycle();
    EXPECT_EQ(ctrls[0]->CtrlState, c.state) << c.what;
  }
}

TEST_F(FormTest, StateIsComputedOncePerCycle) {
  root->OnSetFocus(form);
  Cycle();
  // Focusing the form may have caused updates of its own, so counting starts again here.
  for (Probe* c : ctrls) c->updates = 0;
  // Many changes within one cycle.
  for (int round = 0; round < 3; ++round)
    for (Probe* c : ctrls) form->OnSetFocus(c);
  // Ends active after going on, off and on; only this final state may show after the cycle.
  ctrls[3]->Activate(true);
  ctrls[3]->Activate(false);
  ctrls[3]->Activate(true);
  ctrls[1]->OnSetEnabled(false);
  ctrls[1]->OnSetEnabled(true);
  for (Probe* c : ctrls) EXPECT_EQ(c->updates, 0) << "deferred to the next cycle";
  Cycle();
  // One update each, also for the controls that end where they began.
  for (Probe* c : ctrls) EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(ctrls[3]->CtrlState, 4);
  // The old state is 1, the one before the cycle: the change goes straight from 1 to 4, and no
  // state in between is reported.
  EXPECT_EQ(ctrls[3]->lastOld, 1);
  // A recomputation reaches UpdateCtrlState even when nothing changed.
  ctrls[2]->ForceCtrlStateUpdate();
  // The forced update runs at once, and the next cycle adds none.
  EXPECT_EQ(ctrls[2]->updates, 2);
  Cycle();
  EXPECT_EQ(ctrls[2]->updates, 2);
}

TEST_F(FormTest, ActivationNeedsTheFocusAndLosingItApplies) {
  RecordingHandler* handler = Ew::New<RecordingHandler>();
  ctrls[0]->OnSetHandler(handler);
  // Without the focus the request is dropped, not kept for later: Active is still false when the
  // control is focused below only because a second call is needed.
  ctrls[0]->Activate(true);
  EXPECT_FALSE(ctrls[0]->Active) << "not on the focus path";
  root->OnSetFocus(form);
  form->OnSetFocus(ctrls[0]);
  ctrls[0]->Activate(true);
  EXPECT_TRUE(ctrls[0]->Active);
  ctrls[0]->PendingChange = true;
  // Losing the focus does three things here: it deactivates the control, sends the pending change
  // to the handler and clears the flag.
  form->OnSetFocus(ctrls[1]);
  EXPECT_FALSE(ctrls[0]->Active);
  EXPECT_FALSE(ctrls[0]->PendingChange);
  EXPECT_EQ(handler->applies, 1) << "pending changes go through the handler once";
  // Without pending changes Apply succeeds and leaves the handler alone.
  EXPECT_TRUE(ctrls[0]->Apply());
  EXPECT_EQ(handler->applies, 1);
  ctrls[0]->PendingChange = true;
  EXPECT_FALSE(ctrls[0]->Apply()) << "the handler's result";
}

TEST_F(FormTest, HandlerTakesUnconsumedEventsAndAttachesOnce) {
  RecordingHandler* handler = Ew::New<RecordingHandler>();
  ctrls[0]->OnSetHandler(handler);
  EXPECT_EQ(handler->Control.get(), ctrls[0]);
  EXPECT_EQ(ctrls[0]->DispatchEvent(Key(Core::Ok)), nullptr);
  handler->consumes = true;
  // A consumed event returns the handler itself, not the control. The event it declined before has
  // reached it too, hence the count of 2.
  EXPECT_EQ(ctrls[0]->DispatchEvent(Key(Core::Ok)), handler);
  EXPECT_EQ(handler->events, 2);
  // A handler serves one control at a time. Unlike a label it does not move over by itself: it has
  // to be detached with null first, as the lines below do.
  EXPECT_EQ(TestSupport::PanicText([&] { ctrls[1]->OnSetHandler(handler); }),
            "The handler is already attached to a control");
  ctrls[0]->OnSetHandler(nullptr);
  EXPECT_EQ(handler->Control.get(), nullptr);
  ctrls[1]->OnSetHandler(handler);
  EXPECT_EQ(handler->Control.get(), ctrls[1]);
}

TEST_F(FormTest, LabelsLinkOneControl) {
  Forms::Label* label = Ew::New<Forms::Label>();
  ctrls[0]->OnSetLabel(label);
  EXPECT_EQ(label->Control.get(), ctrls[0]);
  // Moving the label takes it from its old control.
  ctrls[1]->OnSetLabel(label);
  // The link is kept on both sides, so the old control has to lose its Label when the label moves.
  EXPECT_EQ(ctrls[0]->Label.get(), nullptr);
  EXPECT_EQ(label->Control.get(), ctrls[1]);
  ctrls[1]->OnSetLabel(nullptr);
  EXPECT_EQ(label->Control.get(), nullptr);
}

TEST_F(FormTest, HotKeys) {
  struct Case {
    const char* what;
    std::vector<uint16_t> hotKeys;
    std::vector<bool> enabled;
    int focus;  // -1: none
    uint16_t key;
    bool down;
    bool consumed;
    int activated;  // -1: none
  };
  // The search starts after the focused control, wraps round and ends with the focused one; the
  // first match consumes the key, but only a match on the focused control activates it. With 7 on
  // controls 0 and 1 and the focus on 1, the order is 2, 3, 0, 1: control 0 is met first, so
  // nothing is activated.
  const Case cases[] = {
      {"the focused control matches", {0, 7, 0, 0}, {true, true, true, true}, 1, 7, true, true, 1},
      {"a match elsewhere is consumed without effect", {0, 0, 7, 0}, {true, true, true, true}, 1, 7, true, true, -1},
      {"the focused one is searched last", {7, 7, 0, 0}, {true, true, true, true}, 1, 7, true, true, -1},
      {"disabled controls do not match", {0, 0, 7, 0}, {true, true, false, true}, 1, 7, true, false, -1},
      {"no match", {1, 2, 3, 4}, {true, true, true, true}, 1, 7, true, false, -1},
      {"a release does not match", {0, 7, 0, 0}, {true, true, true, true}, 1, 7, false, false, -1},
      {"key code 0 does not match", {0, 0, 0, 0}, {true, true, true, true}, 1, 0, true, false, -1},
      {"without focus every control is searched", {0, 0, 0, 7}, {true, true, true, true}, -1, 7, true, true, -1},
  };
  root->OnSetFocus(form);
  for (const Case& c : cases) {
    // Clears the focus before the new settings go in, so that the previous case's focus and
    // activation do not leak into this one.
    form->OnSetFocus(nullptr);
    for (size_t i = 0; i < ctrls.size(); ++i) {
      ctrls[i]->OnSetEnabled(c.enabled[i]);
      ctrls[i]->OnSetHotKey(c.hotKeys[i]);
      ctrls[i]->Activate(false);
    }
    if (c.focus >= 0) form->OnSetFocus(ctrls[c.focus]);
    // The key enters at the root and reaches the form through the focus path, which holds even
    // when no control in the form is focused.
    XObject* result = root->DispatchEvent(Key(c.key, c.down));
    EXPECT_EQ(result, c.consumed ? form : nullptr) << c.what;
    // With activated at -1 no index matches, so every control must be inactive.
    for (size_t i = 0; i < ctrls.size(); ++i)
      EXPECT_EQ(ctrls[i]->Active, static_cast<int>(i) == c.activated) << c.what << " control " << i;
    Cycle();
  }
}

TEST_F(FormTest, ShiftMovesDataOneControlOn) {
  std::vector<XObject*> data;
  for (int i = 0; i < 5; ++i) data.push_back(Ew::New<Core::Event>());
  for (int i = 0; i < 4; ++i) ctrls[i]->datum = data[i];
  ctrls[2]->OnSetEnabled(false);
  // The new datum enters at the first enabled control, each enabled one passes its old datum to
  // the next enabled one, and the last one's falls out as the result. Control 2 is skipped, so
  // data[0] goes to control 1, data[1] to control 3, and data[3] is returned.
  EXPECT_EQ(form->ShiftNext(data[4]), data[3]);
  EXPECT_EQ(ctrls[0]->datum.get(), data[4]);
  EXPECT_EQ(ctrls[1]->datum.get(), data[0]);
  EXPECT_EQ(ctrls[2]->datum.get(), data[2]) << "disabled controls keep their data";
  EXPECT_EQ(ctrls[3]->datum.get(), data[1]);
  // The reverse: data[3] enters at the last control and data[4] falls out at the first, which
  // restores the starting order.
  EXPECT_EQ(form->ShiftPrev(data[3]), data[4]);
  EXPECT_EQ(ctrls[0]->datum.get(), data[0]);
  EXPECT_EQ(ctrls[1]->datum.get(), data[1]);
  EXPECT_EQ(ctrls[3]->datum.get(), data[3]);
  // The form's data is the focused control's.
  EXPECT_EQ(form->GetData(nullptr), nullptr);
  form->OnSetFocus(ctrls[1]);
  EXPECT_EQ(form->GetData(nullptr), data[1]);
  EXPECT_EQ(form->SetData(data[2]), data[2]);
  EXPECT_EQ(ctrls[1]->datum.get(), data[2]);
  for (Probe* c : ctrls) c->OnSetEnabled(false);
  // With no enabled control there is nothing to shift, and the result is null.
  EXPECT_EQ(form->ShiftNext(data[0]), nullptr);
  EXPECT_EQ(ctrls[0]->datum.get(), data[0]);
}

TEST_F(FormTest, ScrollBarShowsCountAndFocus) {
  Forms::ScrollBar* bar = Ew::New<Forms::ScrollBar>();
  root->Add(bar, 0);
  form->OnSetScrollBar(bar);
  Cycle();
  // Content is the number of controls and Pos the index of the focused one. Without a focus Pos is
  // -1 and Page equals the count; with a focus Page is 1.
  EXPECT_EQ(bar->Content, 4);
  EXPECT_EQ(bar->Pos, -1);
  EXPECT_EQ(bar->Page, 4);
  form->OnSetFocus(ctrls[2]);
  form->Add(Ew::New<Probe>(), 0);
  Cycle();
  EXPECT_EQ(bar->Content, 5);
  EXPECT_EQ(bar->Pos, 2);
  EXPECT_EQ(bar->Page, 1);
  // The bar moved by the user focuses the control at its position.
  EXPECT_TRUE(bar->Scroll(1));
  // The bar goes from 2 to 3, and its OnScroll signal makes the form focus the control with that
  // index.
  EXPECT_EQ(form->Focus.get(), ctrls[3]);
  // The form's control state reaches its bar.
  form->OnSetEnabled(false);
  Cycle();
  EXPECT_FALSE(bar->Enabled);
  form->OnSetEnabled(true);
  Cycle();
  EXPECT_TRUE(bar->Enabled);
  // A replaced bar is disconnected and enabled.
  form->OnSetEnabled(false);
  Cycle();
  // The bar was disabled along with the form. Once detached it would get no further state from it,
  // so the form enables it on letting go and clears its slot.
  form->OnSetScrollBar(nullptr);
  EXPECT_EQ(bar->OnScroll.Proc, nullptr);
  EXPECT_TRUE(bar->Enabled);
}

TEST_F(FormTest, DisabledFormIsNotHit) {
  Forms::Label* label = Ew::New<Forms::Label>();
  ctrls[0]->OnSetLabel(label);
  form->Add(label, 0);
  EXPECT_EQ(form->CursorHitTest(0, XPoint{5, 5}, 0, nullptr), label);
  form->OnSetEnabled(false);
  // A disabled form refuses the hit as a whole, so the label that answered at the same point
  // before is no longer returned.
  EXPECT_EQ(form->CursorHitTest(0, XPoint{5, 5}, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace FormsTest
