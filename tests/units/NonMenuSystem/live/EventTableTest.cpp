// The controller's event table against the simulated set: recorder statuses,
// fan errors, USB over-current, timer standby and the storage-medium status.
#include <vector>

#include "live_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"

namespace LiveTests {

// Notes the storage-medium messages that reach every receiver.
class StatusListener : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  StatusListener(XObject* link, XHandle argument) : KeyRoutingGroup(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    // Each matching message adds an entry, so one delivered twice would show as two values.
    if (message->Id == Constants::MSG_MM_STATUS_INFO) Values.push_back(message->Parameter);
  }
  std::vector<int32_t> Values;
};

}  // namespace LiveTests

EW_DEFINE_CLASS(LiveTests::StatusListener, Primitives::KeyRoutingGroup)

namespace LiveTests {
namespace {

// Events go straight into the pop-up subsystem's HandleEvent(). The object returned tells who took
// the event: popups for one the table handles, null for one that goes on to others.
class EventTableTest : public LiveTest {
 protected:
  XObject* Deliver(Core::Event* event) {
    XObject* handler = popups->HandleEvent(event);
    // The cycle lets pop-ups open and close before the test looks for them; the handler is kept
    // from before it.
    Cycle();
    return handler;
  }
  int32_t ConfirmShown() {
    auto* dialog = Open<NonMenuSystem::ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    return dialog ? dialog->ConfirmType : -1;
  }
  static Events::PVRRecordStatusEvent* Record(int32_t status) {
    auto* event = Ew::New<Events::PVRRecordStatusEvent>();
    event->Status = status;
    return event;
  }
};

TEST_F(EventTableTest, RecorderStatusesShowTheFlagOrTheirMessage) {
  EXPECT_EQ(Deliver(Record(2)), popups);
  ASSERT_NE(popups->Circle.get(), nullptr) << "a recording starts: the record flag";
  EXPECT_TRUE(popups->WaitingCircleTimer.Enabled);
  Wait(5000);
  EXPECT_EQ(popups->Circle.get(), nullptr) << "the flag goes after 5 s";

  // The first flag has already gone after its 5 s, so status 13 raises a new one; without it the
  // null check after status 3 would pass by itself.
  Deliver(Record(13));
  ASSERT_NE(popups->Circle.get(), nullptr);
  Deliver(Record(3));
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeRecordStop);
  Deliver(Record(14));
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeTimeshiftStop);

  // Each recorder status with the message type it must show; status 4, for instance, gives 36, the
  // type the next test checks by its name, DirectMsgTypeRecordUSBNotConnect.
  struct {
    int32_t status, message;
  } const failures[] = {{4, 36}, {5, 37}, {8, 34}, {10, 38}, {11, 35}, {12, 39}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.status);
    // A fresh pop-up in every round, so that each failure has something to close before its
    // message appears.
    Probe* other = OpenProbe(WinIDs::WIN_ID_ChannelLogoSettingDialog);
    EXPECT_EQ(Deliver(Record(f.status)), popups);
    EXPECT_EQ(MessageShown(), f.message);
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ChannelLogoSettingDialog), nullptr) << "pop-ups closed first";
    (void)other;
  }
  // The last failure's message is still up; it is cleared so that -1 after status 7 means that
  // nothing new was shown.
  popups->ClearAll(popups);
  Cycle();
  EXPECT_EQ(Deliver(Record(7)), popups) << "other statuses are taken and show nothing";
  EXPECT_EQ(MessageShown(), -1);
}

TEST_F(EventTableTest, ARecorderFailureClosesTheTimerStandbyQuestionFirst) {
  auto* standby = Ew::New<Events::TimerStandbyEvent>();
  standby->TimerId = 3;
  EXPECT_EQ(Deliver(standby), popups);
  EXPECT_EQ(ConfirmShown(), 63);
  // The event's timer id is kept on the device while the question is open; the warning further
  // down replaces 3 by 5.
  EXPECT_EQ(device->OnGetActiveTimerId(), 3);
  EXPECT_TRUE(popups->StandbyTimer.Enabled);
  Deliver(Record(4));
  EXPECT_EQ(ConfirmShown(), -1);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeRecordUSBNotConnect);

  auto* warning = Ew::New<Events::TimerRecordWarningEvent>();
  warning->TimerId = 5;
  Deliver(warning);
  EXPECT_EQ(ConfirmShown(), 64);
  EXPECT_EQ(device->OnGetActiveTimerId(), 5);
}

TEST_F(EventTableTest, FanErrorsPowerDownOrWarn) {
  auto* fan = Ew::New<Events::XPM_EVENT_FAN_ERROR>();
  fan->Shutdown = 1;
  EXPECT_EQ(Deliver(fan), popups);
  auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
  ASSERT_NE(standby, nullptr) << "the root is sent to standby";
  EXPECT_EQ(standby->Reason, 7);
  EXPECT_EQ(MessageShown(), -1);

  // Forgets the standby event of the first half, so that null after the warning proves that a
  // warning alone sends none.
  app->Seen = nullptr;
  fan = Ew::New<Events::XPM_EVENT_FAN_ERROR>();
  fan->Warning = 1;
  Deliver(fan);
  EXPECT_EQ(app->Seen.get(), nullptr);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeFanError);

  Deliver(Ew::New<Events::XPM_EVENT_FAN_ERROR>());
  // The message from the warning is still the one shown, so this check expects the same type, not
  // -1.
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeFanError) << "neither byte set: nothing new";

  EXPECT_EQ(Deliver(Ew::New<Events::XPM_EVENT_USB_OVERCURRENT>()), popups);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeOverCurrent);
}

TEST_F(EventTableTest, AStorageStatusGoesToEveryReceiverAndOtherEventsGoOn) {
  auto* listener = Ew::New<StatusListener>();
  // Locked because only a local pointer holds the listener while Deliver() runs a cycle; it is
  // unregistered before the lock goes.
  EwLockObject(listener);
  agent->Register(listener);
  auto* status = Ew::New<Events::StatusEvent>()->Initialize(18, 4, 0, 1, 0);
  EXPECT_EQ(Deliver(status), popups);
  // The status, the first value given to Initialize(), arrives as the message's parameter, and
  // exactly once.
  EXPECT_EQ(listener->Values, std::vector<int32_t>{18});
  agent->UnRegister(listener);
  EwUnlockObject(listener);

  EXPECT_EQ(Deliver(Ew::New<Events::XPM_EVENT_STANDBY>()), nullptr);
  EXPECT_EQ(Deliver(Ew::New<Core::KeyEvent>()->Initialize(Core::Key1, false)), nullptr) << "a key release";
  EXPECT_EQ(Press(Core::Menu), nullptr) << "a key outside the table";
}

}  // namespace
}  // namespace LiveTests
