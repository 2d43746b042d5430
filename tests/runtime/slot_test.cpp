/*
 * Checks how slots are delivered: directly, through the posted queue, through the idle queue and
 * through observers. The Listener handlers append their name and a letter to the shared Demo::Log,
 * so the log text gives the order of delivery, and some handlers post again while they run. Posted
 * and idle slots wait until EwProcessSignals is called, and observers are notified by posting
 * their slots. The fixture clears the log and locks one listener for the length of each test.
 */
#include <string>

#include "tests/support/runtime_fixture.h"

namespace Demo {
std::string Log;
// A getter that only identifies a property reference.
void Getter() {}
class Listener : public XObject {
  EW_CLASS()
  Listener(XObject* link = nullptr, XHandle argument = 0) : XObject(link, argument) {}
  void A(XObject*) { Log += Name + "A"; }
  void B(XObject*) { Log += Name + "B"; }
  void PostsB(XObject*) {
    Log += Name + "P";
    EwPostSignal(Ew::MakeSlot<&Listener::B>(this));
  }
  void IdlesA(XObject*) {
    Log += Name + "I";
    EwIdleSignal(Ew::MakeSlot<&Listener::A>(this));
  }
  // Posts the very slot that is being delivered, which the queue refuses.
  void PostsItself(XObject*) {
    Log += Name + "S";
    EwPostSignal(Ew::MakeSlot<&Listener::PostsItself>(this));
  }
  void Sender(XObject* sender) { LastSender = sender; }
  std::string Name = "x";
  XObject* LastSenderRaw() const { return LastSender; }
  // A counted reference, so the listener keeps its last sender alive through a collection.
  Ew::Ref<XObject> LastSender;
};
}  // namespace Demo
EW_DEFINE_CLASS(Demo::Listener, XObject)

using Demo::Listener;

class SlotTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Demo::Log.clear();
    listener = Ew::New<Listener>();
    // Without the lock a collection inside a test could free the listener, which only a raw
    // pointer refers to.
    EwLockObject(listener);
  }
  void TearDown() override {
    EwUnlockObject(listener);
    RuntimeTest::TearDown();
  }
  Listener* listener = nullptr;
};

TEST_F(SlotTest, RepostMovesTheSlotToTheEnd) {
  EwPostSignal(Ew::MakeSlot<&Listener::A>(listener));
  EwPostSignal(Ew::MakeSlot<&Listener::B>(listener));
  // A is already queued, so this moves it behind B instead of adding a third entry.
  EwPostSignal(Ew::MakeSlot<&Listener::A>(listener));
  EXPECT_EQ(Ew::PendingPostedSignals(), 2u);
  EXPECT_TRUE(EwProcessSignals());
  EXPECT_EQ(Demo::Log, "xBxA");
}

TEST_F(SlotTest, PostsDuringDeliveryRunNowIdlePostsRunNextCycle) {
  EwPostSignal(Ew::MakeSlot<&Listener::PostsB>(listener));
  EwPostSignal(Ew::MakeSlot<&Listener::IdlesA>(listener));
  EXPECT_TRUE(EwProcessSignals());
  // PostsB appends B behind IdlesA, and B still runs in this call; the idle A waits for the next
  // one.
  EXPECT_EQ(Demo::Log, "xPxIxB");
  EXPECT_TRUE(EwAnyPendingSignals());
  EXPECT_TRUE(EwProcessSignals());  // the idle signal is now the posted one
  EXPECT_EQ(Demo::Log, "xPxIxBxA");
  EXPECT_FALSE(EwProcessSignals());
}

TEST_F(SlotTest, OnlyIdleSignalsPendingReturnsFalseAndPromotesThem) {
  EwIdleSignal(Ew::MakeSlot<&Listener::A>(listener));
  // With no posted slot nothing is delivered, but the idle slot moves to the posted queue for the
  // next call.
  EXPECT_FALSE(EwProcessSignals());
  EXPECT_EQ(Demo::Log, "");
  EXPECT_EQ(Ew::PendingPostedSignals(), 1u);
  EXPECT_TRUE(EwProcessSignals());
  EXPECT_EQ(Demo::Log, "xA");
}

TEST_F(SlotTest, SlotPostingItselfDuringDeliveryIsRefused) {
  testing::internal::CaptureStdout();
  EwPostSignal(Ew::MakeSlot<&Listener::PostsItself>(listener));
  EwProcessSignals();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "'postsignal' is failed. The signal is just delivered\n");
  EXPECT_EQ(Demo::Log, "xS");
  // The refused post is dropped rather than kept for a later cycle.
  EXPECT_FALSE(EwAnyPendingSignals());
}

TEST_F(SlotTest, DirectSignalPassesTheSenderAndIgnoresNullSlots) {
  Listener* sender = Ew::New<Listener>();
  EwSignal(Ew::MakeSlot<&Listener::Sender>(listener), sender);
  // A direct signal has run its handler by the time it returns, with no need for EwProcessSignals.
  EXPECT_EQ(listener->LastSenderRaw(), sender);
  EwSignal(XSlot(), sender);
  EwPostSignal(XSlot());
  EXPECT_FALSE(EwAnyPendingSignals());
  // The result is 0 for the same object and method and 1 for a difference; it gives no order.
  EXPECT_EQ(EwCompSlot(Ew::MakeSlot<&Listener::A>(listener), Ew::MakeSlot<&Listener::A>(listener)), 0);
  EXPECT_EQ(EwCompSlot(Ew::MakeSlot<&Listener::A>(listener), Ew::MakeSlot<&Listener::B>(listener)), 1);
}

TEST_F(SlotTest, ObserversPostOnceAndAreNotAddedTwice) {
  Listener* observed = Ew::New<Listener>();
  listener->LastSender = observed;  // keeps it alive
  XSlot slot = Ew::MakeSlot<&Listener::A>(listener);
  EXPECT_TRUE(EwAttachObjObserver(slot, observed, 0));
  // The same slot, object and id are already registered. A missing object or an empty slot is
  // refused in the same way.
  EXPECT_FALSE(EwAttachObjObserver(slot, observed, 0));
  EXPECT_FALSE(EwAttachObjObserver(slot, nullptr, 0));
  EXPECT_FALSE(EwAttachObjObserver(XSlot(), observed, 0));
  EwNotifyObjObservers(observed, 0);
  EwNotifyObjObservers(observed, 1);  // other id
  EwProcessSignals();
  EXPECT_EQ(Demo::Log, "xA");

  XSlot other = Ew::MakeSlot<&Listener::B>(listener);
  // A reference observer is matched by object and getter, so the getter's address is enough and
  // Demo::Getter is not called for a value.
  XRef ref(observed, &Demo::Getter, nullptr);
  EXPECT_TRUE(EwAttachRefObserver(other, ref, 0));
  EXPECT_TRUE(EwAttachObserver(slot, 5));
  EwNotifyRefObservers(XRef(observed, nullptr, nullptr), 0);  // other getter: nothing
  EwNotifyRefObservers(ref, 0);
  EwNotifyObservers(5);
  EwProcessSignals();
  // The B and the last A follow the order of the two matching notifications above.
  EXPECT_EQ(Demo::Log, "xAxBxA");

  EXPECT_TRUE(EwDetachRefObserver(other, ref, 0));
  EXPECT_FALSE(EwDetachRefObserver(other, ref, 0));
  EXPECT_TRUE(EwDetachObserver(slot, 5));
  // The object observer attached first is the one left.
  EXPECT_EQ(Ew::ObserverCount(), 1u);
}

TEST_F(SlotTest, ObserverOfACollectedObjectDisappears) {
  Listener* observed = Ew::New<Listener>();
  EXPECT_TRUE(EwAttachObjObserver(Ew::MakeSlot<&Listener::A>(listener), observed, 0));
  // Neither a lock nor a reference holds `observed`, so it is collected and its observer entry
  // goes with it. The listener is locked and stays.
  EwReclaimMemory();
  EXPECT_EQ(Ew::ObserverCount(), 0u);
  EwNotifyObjObservers(observed, 0);  // stale pointer is only compared
  EXPECT_FALSE(EwAnyPendingSignals());
}
