/*
 * Checks the minute countdowns of the wrapper: sleep, game time, automatic power-down, on-timer
 * shutdown and the two 3D timers. A test starts a countdown through a setter, moves simulated time
 * on with Run (milliseconds, step), then compares the slot of GetApplicationTimer and the recorded
 * output. Warnings travel from the wrapper through the event agent and the message agent to the
 * fake pop-ups, while standby events end at the fake root. The global screen decides whether the
 * agent may deliver now or must queue. SetUp has to join these objects before a countdown starts,
 * and TearDown undoes the global registrations.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SkinBinFixture.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_tvstate.h"
#include "units/Constants/Messages.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"

namespace CountDownFakes {

class Popups : public XObject {
  EW_CLASS()
 public:
  Popups(XObject* link, XHandle argument) : XObject(link, argument) {}
  std::vector<std::pair<int32_t, int32_t>> messages;  // id, parameter
  std::vector<std::pair<int32_t, int32_t>> dialogs;  // value, open mode of a UserRefInt carried
};

// Stands at the end of the standby path: it notes the reason of a standby event and returns itself
// for other events too, without recording them.
class Root : public Core::Group {
  EW_CLASS()
 public:
  Root(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* DispatchEvent(Core::Event* event) override {
    if (auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) standbys.push_back(standby->Reason);
    return this;
  }
  std::vector<int32_t> standbys;
};

}  // namespace CountDownFakes

EW_DEFINE_CLASS(CountDownFakes::Popups, XObject)
EW_DEFINE_CLASS(CountDownFakes::Root, Core::Group)

namespace {

using namespace SkinBinTests;
using Messages = std::vector<std::pair<int32_t, int32_t>>;

// The answers of the screen queries. The lambdas read it when they are called, so a test can open
// or close a screen halfway through a countdown.
struct Screen {
  bool busy = false;
  bool mediaView = false;
  bool player = false;
};
Screen screen;

class CountDownTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetTVState();
    // The variable outlives a test, so a screen left open by the previous one would hold back
    // messages here.
    screen = Screen{};
    SkinBin::ScreenQueries queries;
    queries.HasWidgetExcept = [](XObject*, Structures::ArrayInt*) { return screen.busy; };
    // Only this one group counts as a media view; a query for another group gets false even while
    // mediaView is set.
    queries.HasWidgetInGroup = [](XObject*, int32_t group) { return screen.mediaView && group == 0x12000000; };
    // Answers only for a list of four ids that begins with the movie player, so setting player
    // does not make other widget lists match.
    queries.HasWidget = [](XObject*, Structures::ArrayInt* ids) {
      return screen.player && ids->Count == 4 && ids->Items[0] == SkinBin::WIN_ID_MoviePlayer;
    };
    queries.PopupSystemClass = &CountDownFakes::Popups::EwClass;
    // Hands the parameter back in place of a real dialog state. That lets the receiver below find
    // the UserRefInt in the message and record what the dialog was asked to show.
    queries.NewConfirmDialogState = [](XObject* parameter) -> XObject* { return parameter; };
    SkinBin::SetScreenQueries(queries);
    Agent::RegisterMessageReceiver(&CountDownFakes::Popups::EwClass,
                                   [](XObject* receiver, Structures::Message* message) {
                                     auto* popups = static_cast<CountDownFakes::Popups*>(receiver);
                                     popups->messages.push_back({message->Id, message->Parameter});
                                     // The cast gives null for an object of another class, so such
                                     // messages appear in messages but not in dialogs. The two
                                     // lists can therefore differ in length.
                                     if (auto* p = Ew::Cast<SkinBin::UserRefInt>(message->Object.get()))
                                       popups->dialogs.push_back({p->Value, p->OpenMode});
                                   });
    wrapper = NewWrapper(true);
    root = Keep(Ew::New<CountDownFakes::Root>());
    wrapper->OnSetRoot(root);
    popups = Keep(Ew::New<CountDownFakes::Popups>());
    auto* messages = Keep(Ew::New<Agent::MessageAgent>());
    messages->Register(popups);
    agent = Keep(Ew::New<SkinBin::EventAgent>());
    agent->Wrapper = wrapper;
    // The query lambdas ignore their object argument, so a plain RefInt is enough as widget
    // manager.
    agent->WidgetManager = Ew::New<Structures::RefInt>();
    agent->MessageAgent = messages;
    // The link is needed in both directions: the agent asks the wrapper for state, and the wrapper
    // passes its warnings to the agent.
    wrapper->EventAgent = agent;
  }
  // Receiver and queries are registered globally and point at this file's fakes, so they are
  // withdrawn before the base fixture shuts down.
  void TearDown() override {
    Agent::UnregisterMessageReceiver(&CountDownFakes::Popups::EwClass);
    SkinBin::SetScreenQueries({});
    XPMSIM_ResetTVState();
    SkinBinTest::TearDown();
  }
  // Keeps only the on-screen messages, in order of arrival. Other ids, such as the recording
  // warning or a state change, would otherwise upset the counts.
  Messages Shown() const {
    Messages shown;
    for (auto m : popups->messages)
      if (m.first == SkinBin::MSG_SHOW_MESSAGE) shown.push_back(m);
    return shown;
  }

  SkinBin::Wrapper* wrapper = nullptr;
  CountDownFakes::Root* root = nullptr;
  CountDownFakes::Popups* popups = nullptr;
  SkinBin::EventAgent* agent = nullptr;
};

constexpr int32_t Show = SkinBin::MSG_SHOW_MESSAGE;

// Runs one countdown per row to its end and compares the start value, the warnings and the standby
// reasons. The sleep row, for instance, starts slot 0 at 3 minutes, shows message 6 once and ends
// in standby with reason 5. Game time warns four times but never asks for standby.
TEST_F(CountDownTest, WarningsAndStandbyReasons) {
  struct Case {
    const char* name;
    std::function<void(SkinBin::Wrapper*)> start;
    int32_t slot, minutes;
    Messages shown;
    std::vector<int32_t> standbys;
  };
  const Case cases[] = {
      {"sleep", [](SkinBin::Wrapper* w) { w->OnSetSleepIndex(3); }, 0, 3, {{Show, 6}}, {5}},
      {"game time", [](SkinBin::Wrapper* w) { w->OnSetPallixIndex(1); }, 1, 30,
       {{Show, 5}, {Show, 5}, {Show, 5}, {Show, 5}}, {}},
      {"automatic power-down",
       [](SkinBin::Wrapper* w) { w->OnSetAutomaticPowerDown(1); }, 3, 240, {{Show, 11}}, {1}},
      {"automatic power-down in factory mode",
       [](SkinBin::Wrapper* w) {
         w->FactoryMode = S("M");
         w->OnSetAutomaticPowerDown(1);
       },
       3, 0, {}, {}},
      {"automatic power-down off", [](SkinBin::Wrapper* w) { w->OnSetAutomaticPowerDown(0); }, 3, 0, {}, {}},
      {"on-timer shutdown", [](SkinBin::Wrapper* w) { w->StartOnTimerShutdownTimer(); }, 4, 60, {{Show, 12}}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popups->messages.clear();
    root->standbys.clear();
    // The rows share one wrapper, and the factory mode set by one row would keep the later ones
    // from starting normally.
    wrapper->FactoryMode = S("");
    c.start(wrapper);
    EXPECT_EQ(c.minutes, wrapper->GetApplicationTimer(c.slot));
    // Two minutes beyond the end reveal a warning or standby that repeats. Rows with 0 minutes
    // still run for two minutes, which proves that nothing was started.
    Run((c.minutes + 2) * 60000, 60000);
    EXPECT_EQ(c.shown, Shown());
    EXPECT_EQ(c.standbys, root->standbys);
  }
}

TEST_F(CountDownTest, GameTimeWarnsAtTenThreeOneAndZero) {
  wrapper->OnSetPallixIndex(1);
  EXPECT_EQ(1, wrapper->PersistentData->GetBool(S("PallixActivated")));
  std::vector<int32_t> warnedAt;
  for (int32_t minute = 1; minute <= 30; ++minute) {
    // Comparing the count before and after a single minute ties a warning to the remaining time.
    // After 20 of the 30 minutes the count grows and RemainGameTime reads 10.
    size_t before = Shown().size();
    Run(60000, 60000);
    if (Shown().size() > before) warnedAt.push_back(wrapper->RemainGameTime);
  }
  EXPECT_EQ((std::vector<int32_t>{10, 3, 1, 0}), warnedAt);
  EXPECT_EQ(0, wrapper->PallixIndex);
  EXPECT_EQ(0, wrapper->PersistentData->GetBool(S("PallixActivated")));
  EXPECT_EQ(2, wrapper->PersistentData->GetInteger(S("InputLock")));
  // The end of game time must leave locks behind: InputLock is 2 and channel 3-0 reads as locked.
  int32_t locked = 0;
  ASSERT_EQ(0, XPM_GetChannelLock(3, 0, &locked));
  EXPECT_EQ(1, locked);
}

// Only tuner states 1/1 let the sleep timer end in standby. If either tuner is in another state,
// as in 3/1 or 1/2, the recording warning appears and no standby event may reach the root.
TEST_F(CountDownTest, SleepEndDependsOnTheTunersState) {
  struct Case {
    int32_t tuner0, tuner1;
    bool standby;
  };
  const Case cases[] = {{1, 1, true}, {3, 1, false}, {1, 2, false}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tuner0 << "/" << c.tuner1);
    popups->messages.clear();
    root->standbys.clear();
    XPMSIM_SetTVState(0, c.tuner0);
    XPMSIM_SetTVState(1, c.tuner1);
    screen.busy = true;  // the recording warning must not wait for the user
    wrapper->OnSetSleepIndex(1);
    Run(60000, 60000);
    EXPECT_EQ(c.standby ? std::vector<int32_t>{5} : std::vector<int32_t>{}, root->standbys);
    bool warned = false;
    for (auto m : popups->messages) warned |= m.first == SkinBin::MSG_RECORD_SLEEP_WARNING;
    EXPECT_EQ(!c.standby, warned);
  }
}

// Holds the user busy when the warning falls due, then frees the screen. A sleep warning passes at
// once if a media view is open; game time and on-timer warnings are queued even then.
TEST_F(CountDownTest, MessagesWaitForTheUserUnlessAMediaViewIsOpen) {
  struct Case {
    const char* name;
    std::function<void(SkinBin::Wrapper*)> start;
    int32_t minutesToWarning;
    bool mediaView;
    bool atOnce;
  };
  // The minutes lead to the first warning, not to the end: 2 - 1 leaves 1 for sleep, 30 - 20
  // leaves 10 for game time and 60 - 59 leaves 1 for the on-timer.
  const Case cases[] = {
      {"sleep, no media view", [](SkinBin::Wrapper* w) { w->OnSetSleepIndex(2); }, 1, false, false},
      {"sleep, media view", [](SkinBin::Wrapper* w) { w->OnSetSleepIndex(2); }, 1, true, true},
      {"game time always queued", [](SkinBin::Wrapper* w) { w->OnSetPallixIndex(1); }, 20, true, false},
      {"on-timer always queued", [](SkinBin::Wrapper* w) { w->StartOnTimerShutdownTimer(); }, 59, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popups->messages.clear();
    // Drops events still queued from the previous row, which would otherwise be counted for this
    // one.
    agent->Clear();
    screen.busy = true;
    screen.mediaView = c.mediaView;
    c.start(wrapper);
    Run(c.minutesToWarning * 60000, 60000);
    EXPECT_EQ(c.atOnce ? 1u : 0u, Shown().size());
    screen.busy = false;
    agent->ProcessEvents();
    // The total has to be one in both situations, so a message shown at once must not be delivered
    // again from the queue.
    EXPECT_EQ(1u, Shown().size()) << "delivered once the user is free";
    // Passing false switches the sleep timer off. Otherwise the minute left over from a sleep row
    // would run out during the 20 minutes of the next row.
    wrapper->EnterAppCriticalSection(false);
    wrapper->ExitAppCriticalSection();
  }
}

TEST_F(CountDownTest, CriticalSectionSilencesAndStopsTheCountDowns) {
  wrapper->OnSetAutomaticPowerDown(1);
  wrapper->OnSetSleepIndex(3);
  wrapper->OnSetPallixIndex(2);
  wrapper->StartOnTimerShutdownTimer();
  wrapper->LumivoRunning = true;

  // With true the sleep timer goes on counting silently, while slots 1, 3 and 4 are cleared at
  // once.
  wrapper->EnterAppCriticalSection(true);
  EXPECT_TRUE(wrapper->InCriticalSection);
  for (int32_t slot : {1, 3, 4}) EXPECT_EQ(0, wrapper->GetApplicationTimer(slot)) << slot;
  EXPECT_EQ(3, wrapper->GetApplicationTimer(0)) << "the sleep timer keeps counting";
  EXPECT_FALSE(wrapper->LumivoRunning);
  // Five minutes outlast the 3 minutes of sleep, so the countdown does reach 0 inside the section,
  // yet neither a message nor a standby event may come out.
  Run(5 * 60000, 60000);
  EXPECT_EQ(0, wrapper->RemainSleepTime);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(root->standbys.empty());

  wrapper->AutoBrightnessSensor = 1;
  wrapper->ExitAppCriticalSection();
  EXPECT_FALSE(wrapper->InCriticalSection);
  EXPECT_TRUE(wrapper->LumivoRunning);
  // Automatic power-down begins anew with its full 240 minutes; the five minutes spent inside the
  // section are not deducted.
  EXPECT_EQ(240, wrapper->GetApplicationTimer(3));
  EXPECT_EQ(0, wrapper->GetApplicationTimer(1)) << "the game time is not restarted";
  EXPECT_EQ(0, wrapper->GetApplicationTimer(4)) << "the on-timer shutdown is not restarted";

  wrapper->OnSetSleepIndex(10);
  wrapper->EnterAppCriticalSection(false);
  EXPECT_FALSE(wrapper->InCriticalSection);
  EXPECT_EQ(0, wrapper->GetApplicationTimer(0)) << "without the flag the sleep timer is switched off";
}

// Calls the end of game time directly instead of running 30 minutes. Inputs 0 and 15 end on source
// 0 and input 23 stays, while the clear-all message is expected only when the set was on channel
// 3-0, the channel that gets locked.
TEST_F(CountDownTest, GameTimeEndTunesAwayFromTheLockedInputs) {
  struct Case {
    const char* name;
    int32_t source, major, minor;
    bool lastChannel;
    int32_t sourceAfter;
  };
  const Case cases[] = {
      {"channel 3-0", 0, 3, 0, true, 0},
      {"channel 7-1", 0, 7, 1, false, 0},
      {"HDMI input", 15, 0, 0, false, 0},
      {"external-type input", 23, 0, 0, false, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper->SetSource(0, c.source);
    // Rows for external inputs have major 0 and must not tune, since the source just selected is
    // what they test.
    if (c.major > 0) wrapper->SetChannel(c.major, c.minor, true, false);
    popups->messages.clear();
    wrapper->PallixTriggered();
    bool cleared = false;
    for (auto m : popups->messages) cleared |= m.first == Constants::MSG_CLEAR_ALL;
    EXPECT_EQ(c.lastChannel, cleared);
    EXPECT_EQ(c.sourceAfter, wrapper->GetCurrentSource(0));
  }
}

TEST_F(CountDownTest, ThreeDLockKeepsUsedMinutesAcrossAChangeAndAsksAtTheEnd) {
  wrapper->OnSetThreeD_EnableTimer(1);
  wrapper->Start3DLockTimer();
  EXPECT_EQ(30, wrapper->GetApplicationTimer(2));
  Run(10 * 60000, 60000);
  EXPECT_EQ(20, wrapper->Remain3DTime);
  // Changing the setting in mid-count banks the used time: 30 - 20 = 10 minutes go to
  // ThreeDLockMinutes, and slot 2 restarts with the full 60.
  wrapper->OnSetThreeD_EnableTimer(2);
  EXPECT_EQ(10, wrapper->ThreeDLockMinutes);
  EXPECT_EQ(60, wrapper->GetApplicationTimer(2));
  EXPECT_EQ(2, wrapper->PersistentData->GetInteger(S("ThreeD_EnableTimer")));

  wrapper->ThreeDState.DisplayState = 1;
  screen.player = true;
  Run(60 * 60000, 60000);
  // The banked minutes add up across the change: 10 + 60 = 70.
  EXPECT_EQ(70, wrapper->ThreeDLockMinutes);
  ASSERT_EQ(1u, popups->messages.size());
  EXPECT_EQ(Constants::MSG_CHANGE_STATE, popups->messages[0].first);
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{4, Constants::MSG_FROM_MENUSYSTEM}}), popups->dialogs);

  wrapper->Clear3DLockTimer();
  // Pending signals are processed before the cleared values are read.
  EwProcessSignals();
  EXPECT_EQ(0, wrapper->ThreeDLockMinutes);
  EXPECT_EQ(0, wrapper->GetApplicationTimer(2));
}

TEST_F(CountDownTest, ContinualViewingAndSleepIndex) {
  wrapper->OnSetThreeD_EnableTimer(1);
  wrapper->Start3DContinualTimer();
  EXPECT_EQ(15, wrapper->Remain3DContinualTime);
  wrapper->OnSetRemain3DContinualTime(0);
  EXPECT_EQ(15, wrapper->Remain3DContinualTime) << "the end keeps the last value";
  wrapper->Stop3DContinualTimer();
  EXPECT_EQ(0, wrapper->GetApplicationTimer(5));

  EXPECT_EQ(0, wrapper->OnGetSleepIndex());
  wrapper->OnSetSleepIndex(45);
  // After 5 of 45 minutes both the getter and the field give the 40 minutes left, not the value
  // that was set.
  Run(5 * 60000, 60000);
  EXPECT_EQ(40, wrapper->OnGetSleepIndex());
  EXPECT_EQ(40, wrapper->SleepIndex);
}

}  // namespace
