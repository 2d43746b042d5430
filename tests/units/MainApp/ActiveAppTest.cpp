// The television application group: which subsystems are offered an event
// and in which order, who gets the focus, and the system events the group
// handles itself.
#include <gtest/gtest.h>

#include "MainAppFixture.h"
#include "platform/control.h"
#include "units/Constants/Messages.h"
#include "units/FactorySystem/FactorySystem.h"
#include "units/MainApp/ExtKeyEvent.h"
#include "units/Media/MediaEvents.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/EventAgent.h"

namespace Offers {

// What the subsystems were offered, one letter per offer, and which of them
// consume.
inline std::string offered;
// Holds the letters of the subsystems that accept events; an empty string makes them all decline.
inline std::string consumers;

// The letter is recorded before the decision, so declined offers show up too. Returning the
// subsystem itself marks the event as consumed and ends the search; null lets it go on to the next
// one.
inline XObject* Offer(char letter, XObject* self) {
  offered += letter;
  return consumers.find(letter) != std::string::npos ? self : nullptr;
}

class Menus : public MenuSystem::MenuSystem {
  EW_CLASS()
 public:
  Menus(XObject* link, XHandle argument) : MenuSystem::MenuSystem(link, argument) {}
  // Replaces the whole dispatch, so no real screen sees the event and the result depends on the
  // consumers string alone.
  XObject* DispatchEvent(Core::Event*) override { return Offer('m', this); }
};
class Popups : public NonMenuSystem::NonMenuSystem {
  EW_CLASS()
 public:
  Popups(XObject* link, XHandle argument) : NonMenuSystem::NonMenuSystem(link, argument) {}
  XObject* DispatchEvent(Core::Event*) override { return Offer('n', this); }
};
class Factory : public FactorySystem::FactorySystem {
  EW_CLASS()
 public:
  Factory(XObject* link, XHandle argument) : FactorySystem::FactorySystem(link, argument) {}
  XObject* DispatchEvent(Core::Event*) override { return Offer('f', this); }
};

}  // namespace Offers

EW_DEFINE_CLASS(Offers::Menus, MenuSystem::MenuSystem)
EW_DEFINE_CLASS(Offers::Popups, NonMenuSystem::NonMenuSystem)
EW_DEFINE_CLASS(Offers::Factory, FactorySystem::FactorySystem)

namespace {

using namespace MainAppTests;

Primitives::KeyRoutingParameter* ParameterFor(Core::Group* parent) {
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = parent;
  return parameter;
}

class ActiveAppTest : public MainAppTest {
 protected:
  void SetUp() override {
    MainAppTest::SetUp();
    // The two strings are globals that outlive a test, so what an earlier test left in them has to
    // go.
    Offers::offered.clear();
    Offers::consumers.clear();
    StartWithSetupStep(9);
    // Read after the start, because starting is what puts the application group in place.
    app = Power()->ActiveApp;
    ASSERT_NE(app, nullptr);
  }
  // An application group whose subsystems record their offers.
  MainApp::ActiveApp* RecordingApp() {
    // The real group is taken down first, so that the recording one is the single application
    // under the power group. The fixture's app still points to the old group afterwards; tests
    // have to use the returned pointer.
    Power()->ClearApp();
    auto* recording = Ew::New<MainApp::ActiveApp>();
    // The subsystems are in place before Initialize and Open, because InitSubSystem leaves one
    // that already exists alone.
    recording->MenuSystem = Ew::New<Offers::Menus>();
    recording->NonMenuSystem = Ew::New<Offers::Popups>();
    recording->FactorySystem = Ew::New<Offers::Factory>();
    recording->Initialize(ParameterFor(Power()));
    using Group = Primitives::KeyRoutingGroup;
    // The casts give the braced list one element type, which the loop needs. Each subsystem gets
    // the recording group as its parent before it is opened.
    for (Group* subsystem : {static_cast<Group*>(recording->NonMenuSystem), static_cast<Group*>(recording->MenuSystem),
                             static_cast<Group*>(recording->FactorySystem)}) {
      subsystem->Initialize(ParameterFor(recording));
      subsystem->Open();
    }
    recording->Open();
    Power()->ActiveApp = recording;
    // Focus on the new group lets keys sent through Dispatch reach it along the focus path.
    Power()->OnSetFocus(recording);
    return recording;
  }

  MainApp::ActiveApp* app = nullptr;
};

TEST_F(ActiveAppTest, CreatesItsThreeSubsystemsOnce) {
  ASSERT_NE(app->NonMenuSystem.get(), nullptr);
  ASSERT_NE(app->MenuSystem.get(), nullptr);
  ASSERT_NE(app->FactorySystem.get(), nullptr);
  EXPECT_EQ(app->NonMenuSystem->ParentGroup.get(), app);
  EXPECT_EQ(app->MenuSystem->ParentGroup.get(), app);
  EXPECT_EQ(app->FactorySystem->ParentGroup.get(), app);
  MenuSystem::MenuSystem* menus = app->MenuSystem;
  // Asking again for a subsystem that exists must keep the old object, and a class that is none of
  // the three must add nothing.
  app->InitSubSystem(&MenuSystem::MenuSystem::EwClass);
  app->InitSubSystem(&Core::Group::EwClass);
  EXPECT_EQ(app->MenuSystem.get(), menus);
  int children = 0;
  // The children form a chain of views, and the cast counts those that are groups. A second set of
  // subsystems would raise the sum above 3.
  for (Core::View* view = app->FirstView; view; view = view->NextView)
    children += Ew::Cast<Core::Group>(view) != nullptr;
  EXPECT_EQ(children, 3);
}

// Gives the result the base type. A lambda returning it then converts to the function pointer in
// RouteCase, which is also why the other cases cast their events.
Core::Event* Pressed(uint16_t code) { return Key(code); }

struct RouteCase {
  const char* name;
  // A function rather than an object, so that each event is made when its case runs.
  Core::Event* (*make)();
  const char* consumers;
  const char* offered;
  char focus;  // the subsystem focused afterwards; 0: unchanged
};

TEST_F(ActiveAppTest, EventsAreOfferedInTheOrderOfTheirRoutingString) {
  // The offered letters read from left to right and stop at the first consumer. With route "mn",
  // consumers "n" gives "mn" because the menus declined first, and consumers "m" gives just "m".
  // The "mnf" cases with nothing offered show that the event has no route, since any subsystem
  // would have taken it.
  const RouteCase cases[] = {
      {"OK: menus, then pop-ups", [] { return Pressed(1); }, "", "mn", 0},
      {"OK taken by the menus", [] { return Pressed(1); }, "m", "m", 'm'},
      {"OK taken by the pop-ups", [] { return Pressed(1); }, "n", "mn", 'n'},
      {"EXIT", [] { return Pressed(2); }, "", "mn", 0},
      {"RIGHT", [] { return Pressed(7); }, "", "mn", 0},
      {"key 9", [] { return Pressed(9); }, "", "mn", 0},
      {"RETURN", [] { return Pressed(41); }, "", "mn", 0},
      {"key 45", [] { return Pressed(45); }, "", "mn", 0},
      {"MENU: menus, then factory", [] { return Pressed(3); }, "", "mf", 0},
      {"MENU taken by the factory screens", [] { return Pressed(3); }, "f", "mf", 'f'},
      {"colour key: pop-ups before menus", [] { return Pressed(20); }, "m", "nm", 'm'},
      {"BLUE", [] { return Pressed(23); }, "", "nm", 0},
      {"key 81 only to the factory screens", [] { return Pressed(81); }, "mnf", "f", 'f'},
      {"digit", [] { return Pressed(10); }, "", "n", 0},
      {"CH+", [] { return Pressed(36); }, "n", "n", 'n'},
      {"LAST", [] { return Pressed(54); }, "", "n", 0},
      {"key 110", [] { return Pressed(110); }, "", "n", 0},
      {"key 111 reaches no one", [] { return Pressed(111); }, "mnf", "", 0},
      {"key 200 reaches no one", [] { return Pressed(200); }, "mnf", "", 0},
      {"key 44 reaches no one", [] { return Pressed(44); }, "mnf", "", 0},
      {"key 0 reaches no one", [] { return Pressed(0); }, "mnf", "", 0},
      {"a released key reaches no one", [] { return static_cast<Core::Event*>(Key(1, false, false)); }, "mnf", "", 0},
      {"a key of the media services",
       [] { return static_cast<Core::Event*>(Ew::New<MainApp::ExtKeyEvent>()->Initialize3(4, true, 0, 0, 0)); }, "",
       "mn", 0},
      {"factory command", [] { return static_cast<Core::Event*>(Ew::New<Events::XPM_EVENT_FACTORY_COMMAND>()); }, "",
       "f", 0},
      {"status event", [] { return static_cast<Core::Event*>(Ew::New<Events::StatusEvent>()); }, "", "n", 0},
      {"renderer status", [] { return static_cast<Core::Event*>(Ew::New<Events::DMRStatusEvent>()); }, "", "n", 0},
      {"CEC device found", [] { return static_cast<Core::Event*>(Ew::New<Events::CEC_EVENT_SOURCE_DETECTED>()); }, "",
       "n", 0},
      {"fan error", [] { return static_cast<Core::Event*>(Ew::New<Events::XPM_EVENT_FAN_ERROR>()); }, "", "n", 0},
      {"USB over-current", [] { return static_cast<Core::Event*>(Ew::New<Events::XPM_EVENT_USB_OVERCURRENT>()); }, "",
       "n", 0},
      {"metadata", [] { return static_cast<Core::Event*>(Ew::New<Media::MetadataReadyEvent>()); }, "", "n", 0},
      {"picture", [] { return static_cast<Core::Event*>(Ew::New<Media::PictureEvent>()); }, "n", "n", 'n'},
      {"record status", [] { return static_cast<Core::Event*>(Ew::New<Events::PVRRecordStatusEvent>()); }, "", "n", 0},
      {"timer standby", [] { return static_cast<Core::Event*>(Ew::New<Events::TimerStandbyEvent>()); }, "", "n", 0},
      {"record warning", [] { return static_cast<Core::Event*>(Ew::New<Events::TimerRecordWarningEvent>()); }, "", "n",
       0},
      {"playback status", [] { return static_cast<Core::Event*>(Ew::New<Events::RecordPlaybackStatusEvent>()); }, "",
       "n", 0},
      {"other event classes reach no one", [] { return static_cast<Core::Event*>(Ew::New<Events::XPM_EVENT_DPMS>()); },
       "mnf", "", 0},
  };
  MainApp::ActiveApp* recording = RecordingApp();
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Offers::offered.clear();
    Offers::consumers = c.consumers;
    // Without this the focus won in one case would carry over, and a case expecting no focus
    // change could not be told from a wrong one.
    recording->OnSetFocus(nullptr);
    Core::Event* event = c.make();
    // Called directly, not through Dispatch, so the routing string alone decides and the focus
    // path adds no offers of its own.
    XObject* handler = recording->MapEventHandler(event);
    EXPECT_EQ(Offers::offered, c.offered);
    // The consumer is expected both as the handler and as the new focus; with no consumer both are
    // null.
    Core::Group* expected = c.focus == 'm'   ? static_cast<Core::Group*>(recording->MenuSystem)
                            : c.focus == 'n' ? static_cast<Core::Group*>(recording->NonMenuSystem)
                            : c.focus == 'f' ? static_cast<Core::Group*>(recording->FactorySystem)
                                             : nullptr;
    EXPECT_EQ(handler, static_cast<XObject*>(expected));
    EXPECT_EQ(recording->Focus.get(), expected);
  }
}

TEST_F(ActiveAppTest, FocusedConsumerSeesTheNextKeyFirst) {
  MainApp::ActiveApp* recording = RecordingApp();
  Offers::consumers = "n";
  // Key 20 has the route "nm", so the pop-ups are asked first, take it and get the focus.
  Dispatch(Key(20));
  EXPECT_EQ(recording->Focus.get(), static_cast<Core::Group*>(recording->NonMenuSystem));
  Offers::offered.clear();
  Offers::consumers = "";
  // Key 1 has the route "mn". When everyone declines, the focused pop-ups are asked twice, once
  // for the focus and once in the route, which makes "nmn".
  Dispatch(Key(1));
  // The focus path offers it to the focused pop-ups first, then the routing string.
  EXPECT_EQ(Offers::offered, "nmn");
}

TEST_F(ActiveAppTest, TestResetKeyClearsTheScreensAndOtherKeysPassOn) {
  ProbeForm* popup = OpenForm(0x2000009, 0x100);
  // Capture starts with this object, so it has to exist before the key is handled.
  Output output;
  XObject* handler = app->HandleEvent(Key(122));
  std::string text = output.Take();
  EXPECT_EQ(handler, app);
  EXPECT_NE(text.find("Test Reset key was received"), std::string::npos);
  EXPECT_EQ(popup->ParentGroup.get(), nullptr) << "the pop-ups were cleared";
  // Null tells the caller that the group did not handle the key.
  EXPECT_EQ(app->HandleEvent(Key(150)), nullptr);
}

TEST_F(ActiveAppTest, DisplayPowerManagement) {
  struct Case {
    const char* name;
    int32_t code;
    const char* factoryMode;
    bool critical;
    // Holds a bit for each input that takes part in the power-down; with 0 the current input's bit
    // is clear and code 840 gives no warning.
    int32_t noSignalMask;
    bool warning;
    bool standby;
  } cases[] = {
      {"840 warns", 840, "", false, 0x3FFFFF, true, false},
      {"860 does nothing", 860, "", false, 0x3FFFFF, false, false},
      {"840 with the input's bit clear", 840, "", false, 0, false, false},
      {"840 in factory mode", 840, "M", false, 0x3FFFFF, false, false},
      {"840 in the critical section", 840, "", true, 0x3FFFFF, false, false},
      {"900 in factory mode", 900, "M", false, 0x3FFFFF, false, false},
      {"880 powers down", 880, "", false, 0x3FFFFF, false, true},
      {"900 powers down", 900, "", false, 0x3FFFFF, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left the set in standby, so power comes back on for each one, and
    // the group is fetched again after the restart.
    XPMSIM_PowerOn();
    StartWithSetupStep(9);
    app = Power()->ActiveApp;
    Device()->FactoryMode = S(c.factoryMode);
    Device()->InCriticalSection = c.critical;
    Store()->PutInteger(S("NoSignalPowerDown"), c.noSignalMask);
    auto* event = Ew::New<Events::XPM_EVENT_DPMS>();
    event->Code = c.code;
    Output output;
    XObject* handler = app->HandleEvent(event);
    std::string text = output.Take();
    // The event counts as handled even when a condition suppresses its effect, as with code 860 or
    // in factory mode.
    EXPECT_EQ(handler, app);
    auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(Widgets()->FindForm(0x2000009));
    // The form may be missing or may show another message, so both its presence and its message
    // type are checked.
    EXPECT_EQ(bar != nullptr && bar->MessageType == 10, c.warning);
    EXPECT_EQ(!PoweredOn(), c.standby);
    EXPECT_EQ(text.find("**** standby reason Not Signal Timer Expired") != std::string::npos, c.standby) << text;
    // The flags live on the device, so they are put back before the next case restarts the set and
    // before later tests.
    Device()->InCriticalSection = false;
    Device()->FactoryMode = S("");
  }
}

// The languages are 0 for English, 1 for Spanish and 2 for French. An unknown text such as "deu"
// leaves the old value, which is why that case starts from 1 rather than 0.
TEST_F(ActiveAppTest, MenuLanguageFollowsTheRegisterTable) {
  struct Case {
    const char* name;
    const char* key;
    const char* language2;
    int32_t before;
    int32_t after;
  } cases[] = {
      {"French on LANGUAGE_1", "LANGUAGE_1", "fre", 0, 2},
      {"Spanish on LANGUAGE_2", "LANGUAGE_2", "spa", 0, 1},
      {"English", "LANGUAGE_2", "eng", 2, 0},
      {"unknown text", "LANGUAGE_1", "deu", 1, 1},
      {"other key", "Volume", "fre", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device()->SetMenuLanguage(c.before);
    // Another application changes the table behind the set's back.
    TVCTL_SetRegister("LANGUAGE_2", c.language2);
    auto* event = Ew::New<Events::XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE>();
    event->Key = S(c.key);
    EXPECT_EQ(app->HandleEvent(event), app);
    EXPECT_EQ(Device()->GetMenuLanguage(), c.after);
  }
}

// The lock needs all of these at once: lock setting 2, scan type 1, a single channel found,
// physical and major number 3 or 4, and minor 0. Each failing case breaks one of them and keeps
// the rest valid.
TEST_F(ActiveAppTest, ScanLocksChannelsThreeAndFourWhenAsked) {
  struct Case {
    const char* name;
    int32_t inputLock, scanType, count, physical, major, minor;
    bool locked;
  } cases[] = {
      {"channel 3", 2, 1, 1, 3, 3, 0, true},
      {"channel 4", 2, 1, 1, 4, 4, 0, true},
      {"lock setting off", 1, 1, 1, 3, 3, 0, false},
      {"another scan type", 2, 2, 1, 3, 3, 0, false},
      {"two channels found", 2, 1, 2, 3, 3, 0, false},
      {"physical channel 5", 2, 1, 1, 5, 3, 0, false},
      {"digital sub-channel", 2, 1, 1, 3, 3, 1, false},
      {"major 5", 2, 1, 1, 4, 5, 0, false},
  };
  XPMSIM_SetCallRecording(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store()->PutInteger(S("InputLock"), c.inputLock);
    Device()->InputLock = c.inputLock;
    // Recorded calls pile up, so a lock made in an earlier case would otherwise be found again.
    XPMSIM_ClearCalls();
    auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>();
    event->ScanType = c.scanType;
    event->Count = c.count;
    event->PhysicalChannel = c.physical;
    auto* found = Ew::New<Structures::VirtualChannel>();
    found->Major = c.major;
    found->Minor = c.minor;
    // The first slot is filled even when Count is 2, so that case fails on the count and not on a
    // missing channel.
    event->FoundChannels[0] = found;
    EXPECT_EQ(app->HandleEvent(event), app);
    bool locked = false;
    char line[256];
    // For channel 3 this is the text "XPM_SetChannelLock(3, 0, 1)", the final 1 asking for the
    // lock.
    std::string expected = "XPM_SetChannelLock(" + std::to_string(c.major) + ", " + std::to_string(c.minor) + ", 1)";
    // rfind with position 0 matches at the start of the line alone, so text after the call does
    // not matter. The loop ends when there is no further recorded call.
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) locked |= std::string(line).rfind(expected, 0) == 0;
    EXPECT_EQ(locked, c.locked);
  }
  // Recording is a global switch of the simulation, so it is turned off again for later tests.
  XPMSIM_SetCallRecording(0);
}

TEST_F(ActiveAppTest, AgeingModeSwallowsEventsButNotAcquisitions) {
  MainApp::ActiveApp* recording = RecordingApp();
  auto* aging = Ew::New<Events::XPM_EVENT_SET_AGINGMODE>();
  aging->Mode = 1;
  EXPECT_EQ(recording->HandleEvent(aging), recording);
  // The mode is held twice, on the device and in the store, and both have to change together when
  // it is switched on or off.
  EXPECT_EQ(Device()->TVAgingMode, 1);
  EXPECT_EQ(Store()->GetInteger(S("AgingMode")), 1);
  // Every subsystem would accept a key, so an empty record proves that the ageing mode stopped it
  // before any offer was made.
  Offers::consumers = "mnf";
  EXPECT_EQ(recording->HandleEvent(Key(1)), recording) << "consumed without effect";
  EXPECT_EQ(Offers::offered, "");
  // An acquisition is passed to the event agent even in ageing mode, so the agent still knows the
  // state of the main window when the mode ends.
  auto* acquired = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
  acquired->Status = 0x10;
  EXPECT_EQ(recording->HandleEvent(acquired), recording);
  EXPECT_EQ(root->EventAgent->GetMainWindowAcquiredEvent(), acquired) << "still kept for the agent";

  auto* off = Ew::New<Events::XPM_EVENT_SET_AGINGMODE>();
  off->Mode = 0;
  // The event that ends the mode has to get through the mode itself, or it could not be left.
  recording->HandleEvent(off);
  EXPECT_EQ(Device()->TVAgingMode, 0);
  EXPECT_EQ(Store()->GetInteger(S("AgingMode")), 0);
  // The consumers are still "mnf", so the menus, first in the route of key 1, take it and no one
  // else is asked.
  recording->HandleEvent(Key(1));
  EXPECT_EQ(Offers::offered, "m");
}

TEST_F(ActiveAppTest, AcquisitionsReachTheAgentAndEndAFreezeWhenTheyFail) {
  struct Case {
    const char* name;
    bool channel;
    // Goes into Status for a source and Reason for a channel, where success differs: 0x10 for the
    // source, 0 for the channel.
    int32_t status;
    bool unfrozen;
  } cases[] = {
      {"source acquired", false, 0x10, false},
      {"source without signal", false, 18, true},
      {"channel acquired", true, 0, false},
      {"channel not acquired", true, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three flags are raised first so that each effect can be seen as a change: a failure ends
    // the freeze, either report clears the network application flag, and a channel report alone
    // ends the tuning.
    Device()->OnSetIsFrozen(true);
    Device()->NetAppRunning = true;
    Device()->IsTuningChannel = true;
    Core::Event* event = nullptr;
    if (c.channel) {
      auto* channel = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
      Structures::VirtualChannel* current = Device()->GetCurrentChannel();
      // The report names the current channel, so it is taken as news about the main window.
      channel->Channel.Major = current->Major;
      channel->Channel.Minor = current->Minor;
      channel->Reason = c.status;
      event = channel;
    } else {
      auto* source = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
      source->SourceId = Device()->GetCurrentSource(0);
      source->Status = c.status;
      event = source;
    }
    EXPECT_EQ(app->HandleEvent(event), app);
    EXPECT_EQ(root->EventAgent->GetMainWindowAcquiredEvent(), event) << "kept as the main window's state";
    EXPECT_EQ(Device()->IsFrozen, !c.unfrozen);
    EXPECT_FALSE(Device()->NetAppRunning);
    EXPECT_EQ(Device()->IsTuningChannel, !c.channel) << "a channel report ends the tuning";
    if (c.channel) {
      EXPECT_EQ(static_cast<Events::XPM_EVENT_CHANNEL_ACQUIRED*>(event)->Reason, c.status)
          << "a television channel keeps its reason";
    }
    // Ends the freeze that a successful acquisition leaves in place, so it does not reach the next
    // case or test.
    Device()->OnSetIsFrozen(false);
  }
}

TEST_F(ActiveAppTest, TV101StateArmsOrStopsTheStoreDemoWait) {
  // The location is set before the event arrives and put back to 0 at the end, because the device
  // carries it.
  Device()->OnSetLocation(1);
  auto* on = Ew::New<Events::XPM_EVENT_TV101_STATE>();
  on->State = 1;
  Output output;
  XObject* handler = app->HandleEvent(on);
  std::string text = output.Take();
  EXPECT_EQ(handler, app);
  EXPECT_NE(text.find("\"ActiveApp get TV101 State\", 1"), std::string::npos) << text;
  // Checked with an assertion because the next line goes through the pointer. State 0 later
  // disables the timer but keeps the object.
  ASSERT_NE(Device()->AutoDemoTimer.get(), nullptr);
  EXPECT_TRUE(Device()->AutoDemoTimer->Enabled);
  auto* off = Ew::New<Events::XPM_EVENT_TV101_STATE>();
  off->State = 0;
  EXPECT_EQ(app->HandleEvent(off), app);
  EXPECT_FALSE(Device()->AutoDemoTimer->Enabled);
  Device()->OnSetLocation(0);
}

TEST_F(ActiveAppTest, NetworkApplicationWarningOncePerNotice) {
  auto notice = [this] {
    return app->HandleEvent(Ew::New<Events::XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS>());
  };
  // A bar with another message type does not count, so other notices on the same form cannot pass
  // for this warning.
  auto warning = [this] {
    auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(Widgets()->FindForm(0x2000009));
    return bar != nullptr && bar->MessageType == 33;
  };
  TVCTL_ClearActiveApps();
  TVCTL_AddActiveApp(2, "store", 0x20);
  EXPECT_EQ(notice(), app);
  EXPECT_TRUE(warning());
  // Closing the bar makes sure that a warning seen later was opened by a later notice.
  Widgets()->CloseLayers(-1);
  notice();
  EXPECT_FALSE(warning()) << "the bit was already set at the previous notice";
  TVCTL_ClearActiveApps();
  // The warning comes when bit 0x20 goes from clear to set between two notices. Here the
  // application is listed with 0, and this notice makes the group forget the bit, so setting it
  // again below warns a second time.
  TVCTL_AddActiveApp(2, "store", 0);
  notice();
  TVCTL_ClearActiveApps();
  TVCTL_AddActiveApp(2, "store", 0x20);
  notice();
  EXPECT_TRUE(warning()) << "set again after a notice without it";
  TVCTL_ClearActiveApps();
}

TEST_F(ActiveAppTest, NetworkApplicationNotices) {
  auto* on = Ew::New<Events::YahooNotifyEvent>();
  on->State = 1;
  EXPECT_EQ(app->HandleEvent(on), app);
  EXPECT_TRUE(Device()->NetAppRunning);
  auto* off = Ew::New<Events::YahooNotifyEvent>();
  off->State = 0;
  // The same event class carries both directions; state 0 takes back what state 1 set.
  EXPECT_EQ(app->HandleEvent(off), app);
  EXPECT_FALSE(Device()->NetAppRunning);
}

TEST_F(ActiveAppTest, CloseDropsTheSubsystems) {
  // Taken before ClearApp, since the group's own reference is null afterwards and the menu group's
  // parent could not be checked through it.
  MenuSystem::MenuSystem* menus = app->MenuSystem;
  Power()->ClearApp();
  EXPECT_EQ(app->MenuSystem.get(), nullptr);
  EXPECT_EQ(app->NonMenuSystem.get(), nullptr);
  EXPECT_EQ(app->FactorySystem.get(), nullptr);
  EXPECT_EQ(menus->ParentGroup.get(), nullptr);
  EXPECT_EQ(app->ParentGroup.get(), nullptr);
}

}  // namespace
