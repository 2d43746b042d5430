/*
 * Checks how keys, focus changes, timeouts and messages travel through the routing controls, forms
 * and groups. A test opens a screen with one focused control in the application group, sends keys
 * and looks at which object is returned as the consumer; null means that nobody took the key.
 * Recorders behind the slots note the sender of each signal. Time is moved by hand with Wait, so
 * count-downs are checked to the millisecond.
 */
#include <gtest/gtest.h>

#include "tests/units/Primitives/screens_support.h"
#include "units/Agent/MessageAgent.h"

namespace ScreensTest {
namespace {

using Primitives::KeyRoutingCtrl;
using Primitives::KeyRoutingForm;
using Primitives::KeyRoutingGroup;

// A screen that restarts its count-down on every key it handles, as screens do.
class QuietScreen : public KeyRoutingForm {
  EW_CLASS()
 public:
  QuietScreen(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  // Returning null lets the key travel on, returning this ends its way. The count-down restarts
  // only for a press of Left, so an ignored key leaves it running.
  XObject* HandleEvent(Core::Event* event) override {
    auto* key = Ew::Cast<Core::KeyEvent>(event);
    if (!key || !key->IsDown || key->KeyCode != Core::Left) return nullptr;
    ResetTimeout(this);
    return this;
  }
  // Keeps the id and not the message, because the message test changes and reuses one message
  // object.
  void HandleMessage(Structures::Message* message) override { Messages.push_back(message->Id); }
  std::vector<int32_t> Messages;
};

class MessageGroup : public KeyRoutingGroup {
  EW_CLASS()
 public:
  MessageGroup(XObject* link, XHandle argument) : KeyRoutingGroup(link, argument) {}
  void HandleMessage(Structures::Message* message) override { Messages.push_back(message->Id); }
  std::vector<int32_t> Messages;
};

}  // namespace
}  // namespace ScreensTest

EW_DEFINE_CLASS(ScreensTest::QuietScreen, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(ScreensTest::MessageGroup, Primitives::KeyRoutingGroup)

namespace ScreensTest {
namespace {

class KeyRoutingTest : public Fixture {
 protected:
  // An open screen in the application group holding one focused control.
  void OpenScreen() {
    screen = Ew::New<QuietScreen>();
    // Initialize tells the screen its parent, so it has to come before Open; a form without a
    // parent stays closed.
    screen->Initialize(ParameterFor(app));
    ctrl = Ew::New<KeyRoutingCtrl>();
    screen->Add(ctrl, 0);
    screen->OnSetFocus(ctrl);
    screen->Open();
    app->OnSetFocus(screen);
  }
  void SetUp() override {
    Fixture::SetUp();
    recorder = Ew::New<Recorder>();
    // The fixture holds the recorder by a plain pointer only, so the lock keeps it alive until
    // TearDown.
    EwLockObject(recorder);
  }
  void TearDown() override {
    EwUnlockObject(recorder);
    Fixture::TearDown();
  }
  // A form counts as open while it is a member of its parent group.
  bool Open() const { return screen->ParentGroup.get() == app; }

  QuietScreen* screen = nullptr;
  KeyRoutingCtrl* ctrl = nullptr;
  Recorder* recorder = nullptr;
};

struct ActivationCase {
  const char* name;
  uint16_t code;
  bool down;
  bool slotSet;
  bool consumedByCtrl;
};

// The first row meets all the conditions and each other row breaks just one, so a key is taken
// only if it is the activate key, is pressed and has a slot to call.
TEST_F(KeyRoutingTest, ControlConsumesOnlyItsActivateKeyPressWithASlot) {
  const ActivationCase cases[] = {
      {"press of the activate key", Core::Ok, true, true, true},
      {"release of the activate key", Core::Ok, false, true, false},
      {"press without a slot", Core::Ok, true, false, false},
      {"another key", Core::Right, true, true, false},
  };
  OpenScreen();
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->Calls.clear();
    ctrl->OnSetOnActivate(c.slotSet ? recorder->MakeSlot() : XSlot());
    XObject* consumer = Key(c.code, c.down);
    EXPECT_EQ(consumer, c.consumedByCtrl ? static_cast<XObject*>(ctrl) : nullptr);
    EXPECT_EQ(recorder->Calls, c.consumedByCtrl ? std::vector<XObject*>{ctrl} : std::vector<XObject*>{});
  }
  // Another activate key moves the consumption with it.
  ctrl->OnSetOnActivate(recorder->MakeSlot());
  ctrl->OnSetActivateKey(Core::Red);
  EXPECT_EQ(Key(Core::Ok), nullptr);
  EXPECT_EQ(Key(Core::Red), ctrl);
}

TEST_F(KeyRoutingTest, KeyNotConsumedByTheControlReachesTheScreenAndThenTheGroup) {
  OpenScreen();
  EXPECT_EQ(Key(Core::Left), screen);  // the screen's own handler
  EXPECT_EQ(Key(Core::Up), nullptr);   // nobody on the path handles it
}

TEST_F(KeyRoutingTest, ControlSignalsFocusChanges) {
  OpenScreen();
  auto* other = Ew::New<KeyRoutingCtrl>();
  screen->Add(other, 0);
  auto* unfocused = Ew::New<Recorder>();
  // Two recorders keep gain and loss of focus apart. Moving the focus to other signals only the
  // loss; moving it back adds the gain and must not repeat the loss.
  ctrl->OnSetOnFocus(recorder->MakeSlot());
  ctrl->OnSetOnUnfocus(unfocused->MakeSlot());
  screen->OnSetFocus(other);
  EXPECT_TRUE(recorder->Calls.empty());
  EXPECT_EQ(unfocused->Calls, std::vector<XObject*>{ctrl});
  screen->OnSetFocus(ctrl);
  EXPECT_EQ(recorder->Calls, std::vector<XObject*>{ctrl});
  EXPECT_EQ(unfocused->Calls.size(), 1u);
  EXPECT_TRUE(ctrl->OnFocusPath);
}

TEST_F(KeyRoutingTest, OpenAndCloseFollowTheParent) {
  OpenScreen();
  EXPECT_TRUE(Open());
  EXPECT_EQ(app->LastView.get(), screen);
  // The timer has to follow the open state: it runs after Open, stops with Close and starts again
  // when the form is reopened.
  EXPECT_TRUE(screen->TimeOutTimer.Enabled);

  screen->Close();
  EXPECT_FALSE(Open());
  EXPECT_FALSE(screen->TimeOutTimer.Enabled);
  screen->Close();  // a second close finds the form outside its parent
  EXPECT_FALSE(Open());

  screen->Open();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(screen->TimeOutTimer.Enabled);

  // A form that never received a parent stays closed.
  auto* orphan = Ew::New<KeyRoutingForm>();
  orphan->Initialize(nullptr);
  orphan->Open();
  EXPECT_EQ(orphan->ParentGroup.get(), nullptr);
  EXPECT_FALSE(orphan->TimeOutTimer.Enabled);
}

// The modal screen is never given the focus, yet Left reaches it and not the focused screen.
// Closing it clears the root's modal form, and the key takes the old path again.
TEST_F(KeyRoutingTest, ModalScreenSeesKeysBeforeTheFocusPath) {
  OpenScreen();
  auto* modal = Ew::New<QuietScreen>();
  modal->Initialize(ParameterFor(app));
  modal->OnSetIsModal(true);
  modal->Open();
  EXPECT_EQ(root->ModalForm.get(), modal);
  EXPECT_EQ(Key(Core::Left), modal);
  modal->Close();
  EXPECT_EQ(root->ModalForm.get(), nullptr);
  EXPECT_EQ(Key(Core::Left), screen);
}

// The value is in milliseconds for WaitMs and SetTimeOut and unused for the other actions.
// expiriesAfter is the total since the case began, not the number of expiries in that step.
struct TimeoutStep {
  enum Action { WaitMs, PressHandledKey, PressIgnoredKey, SetTimeOut, ResetWhileClosed } action;
  int32_t value;
  int expiriesAfter;
};

struct TimeoutCase {
  const char* name;
  std::vector<TimeoutStep> steps;
};

TEST_F(KeyRoutingTest, AutoCloseTimerOnTheControllableClock) {
  using S = TimeoutStep;
  // The default delay is 10000 ms. A key handled at 9000 moves the end to 19000, while an ignored
  // one leaves it at 10000. A delay of 3000 set at 5000 counts from that moment and ends at 8000;
  // setting 10000 again at 5000 keeps the old end.
  const TimeoutCase cases[] = {
      {"expires once after the default delay",
       {{S::WaitMs, 9999, 0}, {S::WaitMs, 1, 1}, {S::WaitMs, 30000, 1}}},
      {"a handled key restarts the count-down",
       {{S::WaitMs, 9000, 0}, {S::PressHandledKey, 0, 0}, {S::WaitMs, 9999, 0}, {S::WaitMs, 1, 1}}},
      {"a key nobody handles does not",
       {{S::WaitMs, 9000, 0}, {S::PressIgnoredKey, 0, 0}, {S::WaitMs, 1000, 1}}},
      {"a new delay restarts the running count-down",
       {{S::WaitMs, 5000, 0}, {S::SetTimeOut, 3000, 0}, {S::WaitMs, 2999, 0}, {S::WaitMs, 1, 1}}},
      {"the same delay again changes nothing",
       {{S::WaitMs, 5000, 0}, {S::SetTimeOut, 10000, 0}, {S::WaitMs, 5000, 1}}},
      {"a reset on a closed screen does not start it",
       {{S::ResetWhileClosed, 0, 0}, {S::WaitMs, 20000, 0}}},
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenScreen();
    EwLockObject(screen);  // a closed screen is otherwise reclaimed at once
    recorder->Calls.clear();
    screen->OnSetOnTimeOut(recorder->MakeSlot());
    for (const TimeoutStep& step : c.steps) {
      switch (step.action) {
        case S::WaitMs: Wait(step.value); break;
        case S::PressHandledKey: EXPECT_EQ(Key(Core::Left), screen); break;
        case S::PressIgnoredKey: EXPECT_EQ(Key(Core::Up), nullptr); break;
        case S::SetTimeOut: screen->OnSetTimeOutValue(step.value); break;
        case S::ResetWhileClosed:
          screen->Close();
          screen->ResetTimeout(nullptr);
          break;
      }
      EXPECT_EQ(static_cast<int>(recorder->Calls.size()), step.expiriesAfter);
    }
    // The base form only signals; it stays open until someone closes it.
    EXPECT_EQ(Open(), c.steps.front().action != S::ResetWhileClosed);
    for (XObject* sender : recorder->Calls) EXPECT_EQ(sender, screen);
    // For the closed case this is a second Close, which changes nothing. It comes before the
    // unlock, after which the screen may be reclaimed.
    screen->Close();
    EwUnlockObject(screen);
  }
}

// The timer of a group runs while the group is open, as a form's does, but its expiry is not
// passed on: after the full 10000 ms the slot has not been called.
TEST_F(KeyRoutingTest, GroupOpensIntoItsParentAndItsTimerHasNoTrigger) {
  auto* group = Ew::New<MessageGroup>();
  group->Open();  // no parent yet
  EXPECT_EQ(group->ParentGroup.get(), nullptr);
  group->Initialize(ParameterFor(app));
  auto* recorder = Ew::New<Recorder>();
  group->OnSetOnTimeOut(recorder->MakeSlot());
  group->Open();
  EXPECT_EQ(group->ParentGroup.get(), app);
  EXPECT_TRUE(group->TimeOutTimer.Enabled);
  Wait(10000);
  EXPECT_TRUE(recorder->Calls.empty());
  group->Close();
  EXPECT_EQ(group->ParentGroup.get(), nullptr);
  EXPECT_FALSE(group->TimeOutTimer.Enabled);
}

TEST_F(KeyRoutingTest, MessageAgentDeliversToFormsAndGroups) {
  auto* agent = Ew::New<Agent::MessageAgent>();
  // The agent is held by a plain pointer, so it is locked for as long as the test dispatches
  // through it.
  EwLockObject(agent);
  auto* form = Ew::New<QuietScreen>();
  auto* group = Ew::New<MessageGroup>();
  agent->Register(form);
  agent->Register(group);
  auto* message = Ew::New<Structures::Message>();
  message->Id = 0x1F0001;
  agent->Dispatch(message, nullptr);
  message->Id = 0x1F0009;
  // Without a class the message goes to both receivers; with one it reaches only the group, so the
  // form never sees the second id.
  agent->Dispatch(message, &MessageGroup::EwClass);
  EXPECT_EQ(form->Messages, std::vector<int32_t>{0x1F0001});
  EXPECT_EQ(group->Messages, (std::vector<int32_t>{0x1F0001, 0x1F0009}));
  EwUnlockObject(agent);
}

}  // namespace
}  // namespace ScreensTest
