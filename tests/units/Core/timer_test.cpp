/*
 * Checks when a Core::Timer triggers, using a clock that moves only when a test advances it. Each
 * test sets the timer inside the locked Owner, then Run moves time on in equal steps and returns
 * how many triggers reached Owner::OnTrigger in each step. Every step also passes a collector
 * stress point, so the objects have to stay reachable while the timer runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/runtime_fixture.h"
#include "units/Core/Timer.h"

namespace {

// Counts the triggers of a timer; kept alive through the root set.
class Listener : public XObject {
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : XObject(link, argument) {}
  void OnTrigger(XObject* sender) {
    ++count;
    lastSender = sender;
  }
  int count = 0;
  XObject* lastSender = nullptr;
};
EW_DEFINE_CLASS(Listener, XObject)

// A timer that owns its listener, as views own their timers.
class Owner : public XObject {
  EW_CLASS()
 public:
  Owner(XObject* link, XHandle argument) : XObject(link, argument) {
    // The Timer member is already constructed when the constructor body runs, so it can take the
    // slot here.
    Timer.OnSetOnTrigger(Ew::MakeSlot<&Owner::OnTrigger>(this));
  }
  void OnTrigger(XObject*) { ++count; }
  Core::Timer Timer{this, 0};
  int count = 0;
};
EW_DEFINE_CLASS(Owner, XObject)

class CoreTimerTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
    owner = Ew::New<Owner>();
    // The raw pointer in the fixture does not hold the owner; this lock does until TearDown.
    EwLockObject(owner);
  }
  void TearDown() override {
    EwUnlockObject(owner);
    RuntimeTest::TearDown();
  }
  // Trigger counts after each step of `ms`.
  std::vector<int> Run(int steps, uint32_t ms) {
    std::vector<int> counts;
    for (int i = 0; i < steps; ++i) {
      // The owner's count runs on across calls, so each step reports only the difference.
      int before = owner->count;
      Advance(ms);
      EwProcessTimers();
      EwProcessSignals();
      EwStressPoint();
      counts.push_back(owner->count - before);
    }
    return counts;
  }
  Owner* owner = nullptr;
};

TEST_F(CoreTimerTest, TriggerTiming) {
  // Begin delays the first trigger, and Period spaces the later ones. With 200/300 the triggers
  // come at 200, 500 and 800 ms, which are steps 2, 5 and 8. With Begin 0 the first comes after
  // one Period, and with both 0 none comes.
  struct Case {
    int32_t begin, period;
    std::vector<int> perStep;  // 8 steps of 100 ms after enabling
  } cases[] = {
      {0, 300, {0, 0, 1, 0, 0, 1, 0, 0}},
      {500, 0, {0, 0, 0, 0, 1, 0, 0, 0}},
      {200, 300, {0, 1, 0, 0, 1, 0, 0, 1}},
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Core::Timer& timer = owner->Timer;
    timer.OnSetBegin(c.begin);
    timer.OnSetPeriod(c.period);
    timer.OnSetEnabled(true);
    EXPECT_EQ(Run(8, 100), c.perStep) << c.begin << "/" << c.period;
    timer.OnSetEnabled(false);
  }
}

TEST_F(CoreTimerTest, OneShotRearmsOnlyThroughActivate) {
  Core::Timer& timer = owner->Timer;
  timer.OnSetPeriod(0);
  timer.OnSetBegin(500);
  timer.OnSetEnabled(true);
  EXPECT_EQ(Run(6, 100), (std::vector<int>{0, 0, 0, 0, 1, 0}));
  timer.OnSetEnabled(true);  // already enabled: nothing changes
  EXPECT_EQ(Run(6, 100), (std::vector<int>(6, 0)));
  timer.Activate();
  EXPECT_EQ(Run(6, 100), (std::vector<int>{0, 0, 0, 0, 1, 0}));
}

TEST_F(CoreTimerTest, ChangingPeriodRestartsTheCount) {
  Core::Timer& timer = owner->Timer;
  timer.OnSetPeriod(300);
  timer.OnSetEnabled(true);
  Run(2, 100);
  // Triggers fall due 250 and 500 ms from here and show up in steps 3 and 5. The old count would
  // have triggered in step 1.
  timer.OnSetPeriod(250);  // counts anew from now
  EXPECT_EQ(Run(5, 100), (std::vector<int>{0, 0, 1, 0, 1}));
}

TEST_F(CoreTimerTest, NegativeDelaysBecomeZeroAndDisablingIsSilent) {
  Core::Timer& timer = owner->Timer;
  timer.OnSetPeriod(-5);
  timer.OnSetBegin(-1);
  EXPECT_EQ(timer.Period, 0);
  EXPECT_EQ(timer.Begin, 0);
  timer.OnSetPeriod(200);
  timer.OnSetEnabled(true);
  Run(1, 100);
  timer.OnSetEnabled(false);
  EXPECT_EQ(Run(5, 100), (std::vector<int>(5, 0)));
}

TEST_F(CoreTimerTest, SenderIsTheTimerAndTheListenerSurvivesCollections) {
  // Only the timer's slot keeps this listener alive.
  Listener* listener = Ew::New<Listener>();
  // This replaces the owner's slot, so the counts returned by Run stay 0 and the listener's own
  // count is checked.
  owner->Timer.OnSetOnTrigger(Ew::MakeSlot<&Listener::OnTrigger>(listener));
  owner->Timer.OnSetPeriod(100);
  owner->Timer.OnSetEnabled(true);
  Run(3, 100);
  EXPECT_EQ(listener->count, 3);
  EXPECT_EQ(listener->lastSender, &owner->Timer);
}

TEST_F(CoreTimerTest, RestartWithoutNativeTimerDoesNothing) {
  Core::Timer& timer = owner->Timer;
  XTimer* native = timer.NativeTimer;
  timer.NativeTimer = nullptr;
  timer.Restart(100, 100);
  // The native timer is back before time advances, so a restart that had taken effect would show
  // in Run.
  timer.NativeTimer = native;
  EXPECT_EQ(Run(3, 100), (std::vector<int>(3, 0)));
}

}  // namespace
