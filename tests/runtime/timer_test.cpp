/*
 * Drives the timers with a clock the tests move by hand, so every expiry is exact. Advance moves
 * the time, EwProcessTimers fires what is due and returns how many fired, and the Record procedure
 * appends each timer's argument to Fired. The fixture keeps the timers it makes and destroys them
 * before the runtime is torn down. Further tests let procedures stop or destroy other timers in
 * mid-pass, and let the clock wrap, jump back or be replaced.
 */
#include <functional>
#include <vector>

#include "tests/support/runtime_fixture.h"

using TestSupport::PanicText;

namespace {
std::vector<int> Fired;
void Record(XHandle argument) { Fired.push_back(static_cast<int>(argument)); }
}  // namespace

class TimerTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Fired.clear();
  }
  void TearDown() override {
    // A timer that a test destroys itself must stay out of `timers`, or it would be destroyed
    // twice.
    for (XTimer* t : timers) EwDestroyTimer(t);
    RuntimeTest::TearDown();
  }
  XTimer* Make(int id) {
    timers.push_back(EwCreateTimer(&Record, id));
    return timers.back();
  }
  // Fire counts after each step of `ms`.
  std::vector<int> Run(int steps, uint32_t ms) {
    std::vector<int> counts;
    for (int i = 0; i < steps; ++i) {
      Advance(ms);
      counts.push_back(EwProcessTimers());
    }
    return counts;
  }
  std::vector<XTimer*> timers;
};

TEST_F(TimerTest, StartRules) {
  struct Case {
    int delay, period;
    // The delay sets the first expiry and the period the later ones: 200/300 fires at 200, 500,
    // 800 and 1100 ms. With no delay the first expiry comes after one period, and with neither
    // above zero the timer does not start.
    std::vector<int> firesPer100ms;  // over 12 steps of 100 ms
  } cases[] = {
      {0, 500, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}},
      {100, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-5, -5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {200, 300, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    XTimer* t = Make(1);
    EwStartTimer(t, c.delay, c.period);
    EXPECT_EQ(Run(12, 100), c.firesPer100ms) << c.delay << "/" << c.period;
    // Stops the periodic timers, which would otherwise add their fires to the next case.
    EwResetTimer(t);
  }
}

TEST_F(TimerTest, MissedPeriodsFireOnceAndKeepThePhase) {
  XTimer* t = Make(1);
  EwStartTimer(t, 100, 100);
  Advance(350);
  // The expiries at 100, 200 and 300 have all passed, yet the timer fires once. The next one stays
  // on the 100 ms grid at 400 instead of moving to 450.
  EXPECT_EQ(EwProcessTimers(), 1);
  EXPECT_EQ(EwNextTimerExpiration(), 50);  // next due at 400
  Advance(50);
  EXPECT_EQ(EwProcessTimers(), 1);
}

TEST_F(TimerTest, ExpiryAtNowFiresAndNextExpirationReportsTheEarliest) {
  // 0x7FFFFFFF is the answer when no timer is running; a timer that was created but not started
  // leaves it unchanged.
  EXPECT_EQ(EwNextTimerExpiration(), 0x7FFFFFFF);
  XTimer* a = Make(1);
  XTimer* b = Make(2);
  EXPECT_EQ(EwNextTimerExpiration(), 0x7FFFFFFF);
  EwStartTimer(a, 300, 0);
  EwStartTimer(b, 120, 0);
  EXPECT_EQ(EwNextTimerExpiration(), 120);
  Advance(200);
  // Timer b is 80 ms overdue, which is reported as 0 and not as a negative time.
  EXPECT_EQ(EwNextTimerExpiration(), 0);
  // Now 300, exactly when a is due; a timer fires at its expiry, not just after it.
  Advance(100);
  EXPECT_EQ(EwProcessTimers(), 2);
  EXPECT_EQ(Fired, (std::vector<int>{2, 1}));  // newest timer first
  EXPECT_FALSE(Ew::TimerEnabled(a));
}

TEST_F(TimerTest, WrapOfTheMillisecondCounterKeepsOrder) {
  // Starts 0x100 ticks before the 32-bit wrap. `early` is due at 0xFFFFFF80 and `late` at 0x100,
  // so comparing the plain numbers would put them in the wrong order.
  Ew::ManualClock::Now = 0xFFFFFF00u;
  EwSetTickSource(&Ew::ManualClock::Ticks);
  XTimer* early = Make(1);
  XTimer* late = Make(2);
  EwStartTimer(early, 0x80, 0);
  EwStartTimer(late, 0x200, 0);
  Advance(0x100);  // wraps to 0
  EXPECT_EQ(EwProcessTimers(), 1);
  EXPECT_EQ(Fired, std::vector<int>{1});
  Advance(0x100);
  EXPECT_EQ(EwProcessTimers(), 1);
  EXPECT_EQ(Fired, (std::vector<int>{1, 2}));
}

namespace {
uint32_t OtherClockNow = 0;
uint32_t OtherClock() { return OtherClockNow; }
}  // namespace

// A minute's timer, then the clock is set back or replaced: the timer still
// fires after the rest of its minute on the clock that runs, never at once.
TEST_F(TimerTest, AClockSetBackOrReplacedKeepsTheTimeLeft) {
  struct Case {
    const char* what;
    std::function<void()> change;
    uint32_t (*source)();
  } cases[] = {
      {"set back a moment", [] { Ew::ManualClock::Now -= 5; }, &Ew::ManualClock::Ticks},
      {"set back an hour", [] { Ew::ManualClock::Now -= 3600000; }, &Ew::ManualClock::Ticks},
      {"replaced by one far behind",
       [] {
         OtherClockNow = 7;
         EwSetTickSource(&OtherClock);
       },
       &OtherClock},
      {"replaced by one far ahead",
       [] {
         OtherClockNow = 0xF0000000u;
         EwSetTickSource(&OtherClock);
       },
       &OtherClock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same clock and time; the timer of the case before has fired once
    // and is idle.
    EwSetTickSource(&Ew::ManualClock::Ticks);
    Ew::ManualClock::Now = 10000000;
    XTimer* t = Make(1);
    EwStartTimer(t, 60000, 0);
    Advance(20000);
    // Lets the runtime see the 20000 ms that have passed before the clock changes, leaving 40000.
    EXPECT_EQ(EwProcessTimers(), 0);
    c.change();
    EXPECT_EQ(EwProcessTimers(), 0);
    EXPECT_EQ(EwNextTimerExpiration(), 40000);
    // From here on, time is moved on whichever clock the runtime now reads.
    uint32_t& clock = c.source == &OtherClock ? OtherClockNow : Ew::ManualClock::Now;
    // One tick short of the remaining 40000, so the expiry is pinned to the exact millisecond.
    clock += 39999;
    EXPECT_EQ(EwProcessTimers(), 0);
    clock += 1;
    EXPECT_EQ(EwProcessTimers(), 1);
  }
}

namespace {
XTimer* Victim = nullptr;
void DestroyVictim(XHandle) {
  EwDestroyTimer(Victim);
  Victim = nullptr;
}
}  // namespace

TEST_F(TimerTest, ProcedureMayDestroyTheTimerVisitedNext) {
  // Not added to `timers`, because the procedure below destroys it.
  Victim = EwCreateTimer(&Record, 9);
  XTimer* t = EwCreateTimer(&DestroyVictim, 0);  // newer, so visited just before the victim
  timers.push_back(t);
  EwStartTimer(Victim, 10, 0);
  EwStartTimer(t, 10, 0);
  Advance(10);
  // The victim was due too, but it is gone before its turn, and the walk must go on without
  // touching its memory.
  EXPECT_EQ(EwProcessTimers(), 1);
  EXPECT_TRUE(Fired.empty());
  EXPECT_EQ(Victim, nullptr);
}

namespace {
XTimer* ToStop = nullptr;
void StopOther(XHandle) { EwResetTimer(ToStop); }
}  // namespace

// Timers due together fire newest created first, whatever order they were
// started or restarted in; a procedure that stops the timer visited next
// keeps it from firing; idle timers never fire.
TEST_F(TimerTest, DueTimersFireNewestFirstAndAStoppedOneNotAtAll) {
  std::vector<XTimer*> made;
  for (int id = 1; id <= 5; ++id) made.push_back(Make(id));
  for (int i = 0; i < 200; ++i) Make(100 + i);  // never started
  for (int index : {0, 3, 1, 4}) EwStartTimer(made[static_cast<size_t>(index)], 10, 0);
  EwStartTimer(made[3], 10, 0);  // restarted: keeps its place
  Advance(10);
  EXPECT_EQ(EwProcessTimers(), 4);
  EXPECT_EQ(Fired, (std::vector<int>{5, 4, 2, 1}));

  Fired.clear();
  XTimer* stopper = EwCreateTimer(&StopOther, 0);  // newest: visited first
  timers.push_back(stopper);
  // The stopper resets id 5 before its turn, so the stopper and id 3 make up the two fires. The
  // stopper does not write to Fired.
  ToStop = made[4];
  EwStartTimer(made[4], 10, 0);
  EwStartTimer(made[2], 10, 0);
  EwStartTimer(stopper, 10, 0);
  Advance(10);
  EXPECT_EQ(EwProcessTimers(), 2);
  EXPECT_EQ(Fired, std::vector<int>{3});
  EXPECT_EQ(EwNextTimerExpiration(), 0x7FFFFFFF);
  ToStop = nullptr;
}

TEST_F(TimerTest, DestroyingAnUnknownTimerPanics) {
  // Plain storage that was never created as a timer; the search through the list must fail.
  alignas(16) static char unknown[64];
  EXPECT_EQ(PanicText([&] { EwDestroyTimer(reinterpret_cast<XTimer*>(unknown)); }), "Timer not in the Timers list");
}

TEST_F(TimerTest, TicksDoNotFollowTheWallClock) {
  // Null puts the runtime's own tick source back in place of the manual clock.
  EwSetTickSource(nullptr);
  uint32_t a = EwGetTicks();
  uint32_t b = EwGetTicks();
  // The unsigned difference survives a wrap, while a step backwards would become a huge number and
  // fail.
  EXPECT_LE(b - a, 1000u);
}
