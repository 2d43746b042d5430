// The application count-down slots on the controllable clock: the sleep
// timer's standby, each slot's minute ticks, restarts and stops.
#include "tests/units/Wrapper/WrapperFixture.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Wrapper/PopupReceiver.h"

namespace WrapperTests {

// An integer property that records every value written to it.
class Counter : public XObject {
  EW_CLASS()
 public:
  // Each write is kept in order, repeats included, so a test can tell a slot that wrote nothing
  // from one that wrote the same value again.
  Counter(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t OnGetValue() { return Value; }
  void OnSetValue(int32_t value) {
    Value = value;
    Written.push_back(value);
  }
  // Binds the getter and setter to this object, so a count-down slot that writes through the
  // reference ends up in OnSetValue.
  XRef Reference() { return Ew::MakeRef<&Counter::OnGetValue, &Counter::OnSetValue>(this); }
  int32_t Value = 0;
  std::vector<int32_t> Written;
};

// Receivers on the message agent that keep the ids they were given.
class PopupSubsystem : public XObject {
  EW_CLASS()
 public:
  PopupSubsystem(XObject* link, XHandle argument) : XObject(link, argument) {}
  std::vector<int32_t> Ids;
};

// Derives from the pop-up receiver but has a class of its own, so the tests can show that a
// message meant for the base class does not reach a derived one.
class OtherReceiver : public PopupSubsystem {
  EW_CLASS()
 public:
  OtherReceiver(XObject* link, XHandle argument) : PopupSubsystem(link, argument) {}
};

// Serves both receiver classes. The cast holds because OtherReceiver derives from PopupSubsystem,
// and only objects of these two classes are registered with it.
void Received(XObject* receiver, Structures::Message* message) {
  static_cast<PopupSubsystem*>(receiver)->Ids.push_back(message->Id);
}

// A product binding that names the pop-up subsystem's class.
class ProductWrapper : public Wrapper::Wrapper, public Wrapper::PopupReceiver {
  EW_CLASS()
 public:
  ProductWrapper(XObject* link, XHandle argument) : Wrapper::Wrapper(link, argument) {}
  // This class decides who gets the screen-saver message. The plain wrapper names none, which the
  // message test uses as its counterpart.
  XClass PopupSystemClass() const override { return &PopupSubsystem::EwClass; }
};

}  // namespace WrapperTests

EW_DEFINE_CLASS(WrapperTests::Counter, XObject)
EW_DEFINE_CLASS(WrapperTests::PopupSubsystem, XObject)
EW_DEFINE_CLASS(WrapperTests::OtherReceiver, WrapperTests::PopupSubsystem)
EW_DEFINE_CLASS(WrapperTests::ProductWrapper, Wrapper::Wrapper)

namespace {

using WrapperTests::Counter;
using WrapperTests::OtherReceiver;
using WrapperTests::PopupSubsystem;
using WrapperTests::ProductWrapper;
using WrapperTests::Received;
using WrapperTests::WrapperTest;

class CountDownTest : public WrapperTest {
 protected:
  void SetUp() override {
    WrapperTest::SetUp();
    counter = Ew::New<Counter>();
    // The lock keeps the runtime's garbage collection from reclaiming the counter while timers are
    // processed. TearDown gives it back before the base fixture is taken down.
    EwLockObject(counter);
  }
  void TearDown() override {
    EwUnlockObject(counter);
    WrapperTest::TearDown();
  }
  // Advances in whole minutes and processes the timers after each one, so no tick is merged with
  // the next. The extra milliseconds follow in a single step: Minutes(0, 59999) stops just short
  // of a tick and Minutes(0, 1) then reaches it.
  static void Minutes(int n, uint32_t extra_ms = 0) {
    for (int i = 0; i < n; ++i) {
      Advance(60000);
      EwProcessTimers();
    }
    if (extra_ms) {
      Advance(extra_ms);
      EwProcessTimers();
    }
  }
  Counter* counter = nullptr;
};

// From 30, one minute gives 29 and 28 more give 1, still without standby. The thirtieth tick
// reaches 0 and requests standby with reason 5. The timer is then off, so five further minutes add
// no second request.
TEST_F(CountDownTest, SleepTimerCountsToStandbyWithReasonFive) {
  wrapper->SetSleepTimer(30);
  EXPECT_EQ(30, wrapper->RemainSleepTime);
  EXPECT_EQ(30, wrapper->GetSleepTimer());
  Minutes(1);
  EXPECT_EQ(29, wrapper->RemainSleepTime);
  Minutes(28);
  EXPECT_EQ(1, wrapper->RemainSleepTime);
  EXPECT_TRUE(root->standbys.empty());
  Minutes(1);
  EXPECT_EQ(0, wrapper->RemainSleepTime);
  EXPECT_EQ(std::vector<int32_t>{5}, root->standbys);
  EXPECT_FALSE(wrapper->CountDownTimer.Enabled);
  Minutes(5);
  EXPECT_EQ(std::vector<int32_t>{5}, root->standbys);
}

// Every slot counts its property down a minute at a time and the timer stops
// with the tick that finds no slot still at 1 or more.
TEST_F(CountDownTest, EverySlotTicksOnTheMinute) {
  for (int32_t slot = 0; slot < 10; ++slot) {
    SCOPED_TRACE(slot);
    counter->Written.clear();
    wrapper->SetApplicationTimer(slot, 3, counter->Reference());
    EXPECT_EQ(3, wrapper->GetApplicationTimer(slot));
    Minutes(0, 59999);
    // The first 3 is written by the start itself. The ticks then add 2, 1 and 0.
    EXPECT_EQ(std::vector<int32_t>{3}, counter->Written);
    Minutes(0, 1);
    EXPECT_EQ((std::vector<int32_t>{3, 2}), counter->Written);
    Minutes(2);
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0}), counter->Written);
    EXPECT_FALSE(wrapper->CountDownTimer.Enabled);
    // Stops the slot before the next one starts. All slots share this counter, and a finished slot
    // goes on counting while the timer runs for another, so its writes would mix with those of the
    // next slot.
    wrapper->SetApplicationTimer(slot, 0, XRef());
  }
}

// One timer serves all slots, and a start begins its minute anew. The sleep timer starts at 0 s
// and slot 6 at 30 s, so both tick first at 90 s: at 89,999 ms the sleep time is still 10, and one
// millisecond later the values are 9 and 3.
TEST_F(CountDownTest, AStartMovesEveryRunningSlotsNextTick) {
  wrapper->SetSleepTimer(10);
  Minutes(0, 30000);
  wrapper->SetApplicationTimer(6, 4, counter->Reference());
  Minutes(0, 59999);
  EXPECT_EQ(10, wrapper->RemainSleepTime);
  Minutes(0, 1);
  EXPECT_EQ(9, wrapper->RemainSleepTime);
  EXPECT_EQ(3, counter->Value);
}

// A stop leaves the property at its last value, 4, while the slot itself reads 0. The shared timer
// is not switched off at once but runs to its next tick, which finds nothing left to count.
TEST_F(CountDownTest, StoppingWritesNothingAndTheTimerStopsAtItsNextTick) {
  wrapper->SetSleepTimer(5);
  Minutes(1);
  wrapper->SetSleepTimer(0);
  EXPECT_EQ(4, wrapper->RemainSleepTime);
  EXPECT_EQ(0, wrapper->GetSleepTimer());
  EXPECT_TRUE(wrapper->CountDownTimer.Enabled);
  Minutes(1);
  EXPECT_FALSE(wrapper->CountDownTimer.Enabled);
  Minutes(10);
  EXPECT_EQ(4, wrapper->RemainSleepTime);
  EXPECT_TRUE(root->standbys.empty());
}

TEST_F(CountDownTest, SlotsOutsideTheTableAreIgnored) {
  // Valid slots are 0 to 9, so 10 is the first one past the end. A refused start writes no value
  // and does not start the timer.
  for (int32_t slot : {10, -1, 1000}) {
    wrapper->SetApplicationTimer(slot, 5, counter->Reference());
    EXPECT_EQ(0, wrapper->GetApplicationTimer(slot));
  }
  EXPECT_TRUE(counter->Written.empty());
  EXPECT_FALSE(wrapper->CountDownTimer.Enabled);
}

// Slot 3 keeps the timer running after the sleep timer reaches 0, so the sleep time goes on to -2.
// Standby comes only with the tick that arrives at 0, and slot 3 counts from 4 to 1 undisturbed.
TEST_F(CountDownTest, AFinishedSlotCountsOnBelowZeroWithoutActingAgain) {
  wrapper->SetSleepTimer(1);
  wrapper->SetApplicationTimer(3, 4, counter->Reference());
  Minutes(1);
  EXPECT_EQ(std::vector<int32_t>{5}, root->standbys);
  Minutes(2);
  EXPECT_EQ(-2, wrapper->RemainSleepTime);
  EXPECT_EQ(std::vector<int32_t>{5}, root->standbys);
  EXPECT_EQ(1, counter->Value);
}

// A restart without an object sets the slot to 9 but neither replaces the property nor writes to
// it. The next tick counts down the property's own value, from 2 to 1, and not the slot's 9.
TEST_F(CountDownTest, ReferenceWithoutObjectKeepsTheSlotsProperty) {
  wrapper->SetApplicationTimer(2, 3, counter->Reference());
  Minutes(1);
  wrapper->SetApplicationTimer(2, 9, XRef());
  EXPECT_EQ(9, wrapper->GetApplicationTimer(2));
  EXPECT_EQ(2, counter->Value);
  Minutes(1);
  EXPECT_EQ(1, counter->Value);
}

// A start under the OSD lock is ignored, a stop is always taken so that the
// sleep timer cannot switch the set off after the user cancelled it.
TEST_F(CountDownTest, UnderTheOsdLockStartsAreIgnoredButStopsAreTaken) {
  wrapper->SetSleepTimer(2);
  wrapper->SetOSDLock(true);
  wrapper->SetApplicationTimer(4, 3, counter->Reference());
  EXPECT_TRUE(counter->Written.empty());
  wrapper->SetSleepTimer(0);
  EXPECT_EQ(0, wrapper->GetSleepTimer());
  // Three minutes are longer than the two the sleep timer was given, so standby would have come by
  // now had the stop been refused.
  Minutes(3);
  EXPECT_TRUE(root->standbys.empty());
  EXPECT_EQ(2, wrapper->RemainSleepTime);
}

// The screen-saver slot's message goes through the application's message
// agent to the class the product binding names, and to no other receiver.
TEST_F(CountDownTest, ScreenSaverSlotAsksThePopupsThroughTheMessageAgent) {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  // Locked because the test uses the agent over several timer passes and still needs it for the
  // clean-up at the end.
  EwLockObject(agent);
  auto* popups = Ew::New<PopupSubsystem>();
  auto* other = Ew::New<OtherReceiver>();
  agent->Register(popups);
  agent->Register(other);
  Agent::RegisterMessageReceiver(&PopupSubsystem::EwClass, &Received);
  Agent::RegisterMessageReceiver(&OtherReceiver::EwClass, &Received);
  auto* product = Ew::New<ProductWrapper>();
  EwLockObject(product);
  product->OnSetRoot(root);
  product->Initialize();
  // Both wrappers run slot 6 from 2, so their slots reach 0 in the same minute. A single id in the
  // list therefore shows that only one of them sent a message.
  for (Wrapper::Wrapper* device : {wrapper, static_cast<Wrapper::Wrapper*>(product)}) {
    device->SetApplicationTimer(
        6, 2,
        Ew::MakeRef<&Wrapper::Wrapper::OnGetRemainScreenSaverTime, &Wrapper::Wrapper::OnSetRemainScreenSaverTime>(
            device));
  }
  // After one minute the value is 1 and nothing is sent. The message goes out with the second
  // tick, which reaches 0.
  Minutes(1);
  EXPECT_TRUE(popups->Ids.empty());
  Minutes(1);
  // The plain base names no pop-up subsystem, so only the product's slot arrives.
  EXPECT_EQ(std::vector<int32_t>{0x1F0015}, popups->Ids);
  EXPECT_TRUE(other->Ids.empty());
  EXPECT_TRUE(root->standbys.empty());
  // The handlers and receivers are taken back so that they do not outlast this test's objects, and
  // the locks are released last.
  Agent::UnregisterMessageReceiver(&PopupSubsystem::EwClass);
  Agent::UnregisterMessageReceiver(&OtherReceiver::EwClass);
  agent->UnRegister(popups);
  agent->UnRegister(other);
  EwUnlockObject(product);
  EwUnlockObject(agent);
}

// The property still counts to 0, but there is no root to ask for standby. The fixture's own root,
// now detached, must not be asked either.
TEST_F(CountDownTest, WithoutARootTheSleepTimerOnlyCounts) {
  wrapper->OnSetRoot(nullptr);
  wrapper->SetSleepTimer(1);
  Minutes(1);
  EXPECT_EQ(0, wrapper->RemainSleepTime);
  EXPECT_TRUE(root->standbys.empty());
}

}  // namespace
