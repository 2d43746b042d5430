// The power states: what each wake-up and standby reason does, the standby
// refused while a path records, the factory reset down to the forced
// power-down, the restart of the set-up and the cached standby request.
#include <gtest/gtest.h>

#include "MainAppFixture.h"
#include "platform/control.h"
#include "platform/xpm_recording.h"
#include "units/Agent/MessageAgent.h"
#include "units/InitialSetup/StepDialogs.h"
#include "units/MainApp/ExtKeyEvent.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using namespace MainAppTests;

constexpr int32_t kRecording = 3;

// Accepts a null group and a group without focus and gives null for both, so a failed start shows
// up as a wrong class and not as a crash.
XClass FocusedScreenClass(Core::Group* group) {
  Core::View* focus = group ? group->Focus.get() : nullptr;
  return focus ? EwClassOf(focus) : nullptr;
}

TEST_F(MainAppTest, WakeupReasons) {
  struct Case {
    int32_t reason;
    const char* trace;
  } cases[] = {
      {0, "**** Unknown reason to wakeup"},   {1, "**** wake up reason power"},
      {2, "**** wake up reason timer"},       {3, "**** wake up reason force on"},
      {4, "**** wake up reason device"},      {5, "**** wake up reason aging mode"},
      {6, "**** Unknown reason to wakeup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Start();
    // 9 marks the set-up as finished, so the wake-up goes to the application. Without a stored
    // step it would open the set-up instead.
    Store()->PutInteger(S("SetupStep"), 9);
    Output output;
    EXPECT_EQ(Dispatch(Wakeup(c.reason)), Power());
    std::string text = output.Take();
    EXPECT_NE(text.find(c.trace), std::string::npos) << text;
    ASSERT_NE(Power()->ActiveApp.get(), nullptr) << "every reason starts the application";
    EXPECT_EQ(Power()->Focus.get(), Power()->ActiveApp.get());
    auto* notice = Ew::Cast<Events::USER_EVENT_TIMER_WAKEUP>(
        root->EventAgent->FindEvent(&Events::USER_EVENT_TIMER_WAKEUP::EwClass, 0));
    // Reason 2 is the one that leaves a timer notice with the event agent, and AppRunning is false
    // in it because the application starts after the notice is queued. For the other reasons no
    // notice may be found.
    EXPECT_EQ(notice != nullptr && !notice->AppRunning, c.reason == 2) << "queued before the application existed";
    EXPECT_EQ(Device()->TVForceOn, c.reason == 3);
    EXPECT_EQ(Store()->GetBool(S("TVForceOn")), c.reason == 3);
    EXPECT_EQ(Device()->TVAgingMode, c.reason == 5 ? 1 : 0);
    Device()->TVAgingMode = 0;
    // Reason 3 also puts this flag into the store, which outlives Start, so it is cleared before
    // the next case expects it to be false.
    Device()->OnSetTVForceOn(false);
  }
}

TEST_F(MainAppTest, WakeupWhileOnChangesNothing) {
  StartWithSetupStep(9);
  MainApp::ActiveApp* app = Power()->ActiveApp;
  // Without its device link the agent keeps every event, so the notice stays to be read.
  root->EventAgent->Wrapper = nullptr;
  // Both reasons leave the running application in place, but the timer still produces its notice,
  // this time with AppRunning true.
  for (int32_t reason : {1, 2}) {
    Output output;
    Dispatch(Wakeup(reason));
    std::string text = output.Take();
    EXPECT_NE(text.find("*** System is already in wakeup state."), std::string::npos) << reason;
    EXPECT_EQ(Power()->ActiveApp.get(), app);
  }
  auto* notice = Ew::Cast<Events::USER_EVENT_TIMER_WAKEUP>(
      root->EventAgent->FindEvent(&Events::USER_EVENT_TIMER_WAKEUP::EwClass, 0));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->AppRunning);
  root->EventAgent->Wrapper = Device();
}

TEST_F(MainAppTest, StandbyReasons) {
  struct Case {
    int32_t reason;
    const char* trace;
  } cases[] = {
      {0, "**** unknown reason to standby"},
      {1, "**** standby reason power"},
      {2, "**** standby reason timer"},
      {3, "**** standby reason force on"},
      {4, "**** standby reason DPMS"},
      {5, "**** standby reason SleepTimer"},
      {6, "**** standby reason Not Signal Timer Expired"},
      {7, "Force Power Down immediately"},
      {8, "**** unknown reason to standby"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The case before has powered the set down, and the check below would pass without any standby
    // if it were still off.
    XPMSIM_PowerOn();
    StartWithSetupStep(9);
    // Set here so that the empty mode expected at the end can be credited to the standby.
    Device()->FactoryMode = S("S");
    Output output;
    EXPECT_EQ(Dispatch(StandbyRequest(c.reason)), Power());
    std::string text = output.Take();
    EXPECT_NE(text.find("**** Standby event received by standby machine"), std::string::npos);
    // Reasons 0 and 8 are unknown and power the set down all the same; the reason changes the
    // trace, not the outcome.
    EXPECT_NE(text.find(c.trace), std::string::npos) << text;
    EXPECT_FALSE(PoweredOn());
    EXPECT_EQ(Power()->ActiveApp.get(), nullptr);
    // The application takes its forms with it, so none may stay registered with the widget
    // manager.
    EXPECT_EQ(Widgets()->Length(), 0);
    EXPECT_EQ(A(Device()->FactoryMode), "");
  }
  // The next wake-up starts the application again.
  Dispatch(Wakeup(1));
  EXPECT_NE(Power()->ActiveApp.get(), nullptr);
}

TEST_F(MainAppTest, GameTimeFlagSurvivesTheStandby) {
  StartWithSetupStep(9);
  // Setting the index also stores the flag. The standby takes the index back to 0 but leaves the
  // stored flag true, so the two no longer agree afterwards.
  Device()->OnSetPallixIndex(1);
  ASSERT_TRUE(Store()->GetBool(S("PallixActivated")));
  Dispatch(StandbyRequest(1));
  EXPECT_EQ(Device()->PallixIndex, 0) << "the count-down stops";
  EXPECT_TRUE(Store()->GetBool(S("PallixActivated")));
}

TEST_F(MainAppTest, RecordingPathKeepsTheSetOnForEveryStandbyRequest) {
  struct Case {
    const char* name;
    int32_t path;
    // A function and not an event, because each case dispatches twice and needs a new event for
    // the second try.
    Core::Event* (*make)();
  } cases[] = {
      {"standby request, path 0 records", 0, [] { return static_cast<Core::Event*>(StandbyRequest(1)); }},
      {"standby request, path 1 records", 1, [] { return static_cast<Core::Event*>(StandbyRequest(2)); }},
      {"POWER key event of the media services", 1,
       [] { return static_cast<Core::Event*>(Ew::New<MainApp::ExtKeyEvent>()->Initialize3(80, true, 0, 0, 0)); }},
      {"plain POWER key event", 0, [] {
         auto* key = Ew::New<Core::KeyEvent>();
         return static_cast<Core::Event*>(key->Initialize(80, true));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ResetTVState();
    XPMSIM_PowerOn();
    StartWithSetupStep(9);
    // Set after the wake-up, so the application is already running when the path starts to report
    // a recording.
    XPMSIM_SetTVState(c.path, kRecording);
    MainApp::ActiveApp* app = Power()->ActiveApp;
    // A refused request still counts as consumed by the power states; the refusal shows in the
    // power state and in the application being the same object.
    EXPECT_EQ(Dispatch(c.make()), Power());
    EXPECT_TRUE(PoweredOn());
    EXPECT_EQ(Power()->ActiveApp.get(), app);
    // The pop-ups ask the user instead.
    EXPECT_GT(Widgets()->Length(), 0) << "the recording warning is on screen";
    // Once the recording ends the same request goes through.
    XPMSIM_ResetTVState();
    Dispatch(c.make());
    EXPECT_FALSE(PoweredOn());
  }
}

// POWER during a recording or a time-shift asks first; OK on the focused
// Yes stops them and powers down from inside the key's own dispatch, which
// once left the key routing focusing a subsystem the standby had closed
// (and the GUI halted).
TEST_F(MainAppTest, PowerAnsweredWithOkOnTheRecordingWarningEntersStandby) {
  struct Case {
    const char* name;
    int (*start)();
  } cases[] = {
      {"recording", [] { return XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5); }},
      // PAUSE on live starts the buffer paused.
      {"time-shift, paused", [] { return Timeshift_KeyProc(0x68); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ResetTVState();
    XPMSIM_PowerOn();
    StartWithSetupStep(9);
    const std::string nvram = "/mnt/nvram/APP_NVRAM.dat";
    // Cutting the store's path by the length of its fixed tail gives the scratch set root, which
    // the fixture keeps private. The directory has to exist before the recording or the time-shift
    // starts.
    std::filesystem::create_directories(StorePath().substr(0, StorePath().size() - nvram.size()) +
                                        "/mnt/removable/usba");
    ASSERT_EQ(c.start(), 0);
    // State 1 is what path 0 reports at the end, once everything has been stopped. Checking here
    // that it is something else keeps that later check from passing for nothing.
    ASSERT_NE(Device()->GetLiveTVState(0), 1);
    auto* power = Ew::New<Core::KeyEvent>();
    Dispatch(power->Initialize(Core::Power, true));
    ASSERT_TRUE(PoweredOn());
    ASSERT_NE(Widgets()->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog), nullptr);
    auto* ok = Ew::New<Core::KeyEvent>();
    // No focus is set by the test: OK goes to whatever the warning has focused, which has to be
    // Yes for the standby to follow.
    Dispatch(ok->Initialize(Core::Ok, true));
    // Lets the signals that the answer posted run before the result is read.
    RunSignals();
    EXPECT_FALSE(PoweredOn());
    EXPECT_EQ(Power()->ActiveApp.get(), nullptr);
    EXPECT_EQ(Device()->GetLiveTVState(0), 1) << "what ran is stopped";
    XPMSIM_ResetTVState();
  }
}

TEST_F(MainAppTest, UnansweredRecordingWarningEntersStandby) {
  StartWithSetupStep(9);
  XPMSIM_SetTVState(0, kRecording);
  Dispatch(StandbyRequest(1));
  ASSERT_TRUE(PoweredOn());
  auto* warning = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
      Widgets()->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->TimeOutValue, 30000);
  Output output;
  // Fires the time-out by hand rather than waiting the 30000 set in the dialog. The test does not
  // end the recording itself, yet this request goes through, and it is traced as SleepTimer
  // although the first one had reason 1.
  EwSignal(warning->OnTimeOut, warning);
  EXPECT_FALSE(PoweredOn()) << "nobody answered within the time-out";
  EXPECT_NE(output.Take().find("**** standby reason SleepTimer"), std::string::npos);
  EXPECT_EQ(Power()->ActiveApp.get(), nullptr);
  XPMSIM_ResetTVState();
}

TEST_F(MainAppTest, StandbyRequestCachedByAScreen) {
  StartWithSetupStep(9);
  auto* message = Ew::New<Structures::Message>();
  message->Id = MainApp::MSG_EVENT_CACHED;
  message->Object = Ew::New<Structures::RefInt>();
  message->TargetClass = &MainApp::Standby::EwClass;
  root->MessageAgent->Dispatch(message, message->TargetClass);
  EXPECT_TRUE(PoweredOn()) << "an object that is no event does nothing";
  // The same message is sent again with a real event as its object, so the object alone makes the
  // difference between nothing and a standby.
  message->Object = StandbyRequest(5);
  root->MessageAgent->Dispatch(message, message->TargetClass);
  EXPECT_FALSE(PoweredOn());
}

TEST_F(MainAppTest, AcquisitionsWhileOffWaitForTheApplication) {
  // There is no wake-up here, so the power states have no application to hand the event to and
  // pass it to the event agent.
  Start();
  auto* source = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
  source->Status = 0x10;
  Output output;
  EXPECT_EQ(Dispatch(source), Power());
  std::string text = output.Take();
  EXPECT_NE(text.find("\" Insert event class\", Events::XPM_EVENT_SOURCE_ACQUIRED, \"to EventAgent in Standby\""),
            std::string::npos)
      << text;
  EXPECT_EQ(root->EventAgent->GetMainWindowAcquiredEvent(), source);
  EXPECT_FALSE(source->Handled) << "no pass before the application exists";
  // A subclass of the kept classes is neither kept nor consumed.
  auto* other = Ew::New<Events::XPM_EVENT_FULL_SCAN_COMPLETE>();
  // Null means that nobody consumed the event, in contrast to the acquisition above, which the
  // power states took.
  EXPECT_EQ(Dispatch(other), nullptr);
}

TEST_F(MainAppTest, FactoryResetPowersDownAndTheNextStartRunsTheSetup) {
  StartWithSetupStep(9);
  Output output;
  XObject* handler = Dispatch(Ew::New<Events::XPM_EVENT_FACTORY_RESET>());
  // Taken before the next capture begins, as two captures cannot run at once. Joined with the
  // later text it keeps the traces in order for the position checks below.
  std::string before = output.Take();
  EXPECT_EQ(handler, Power());
  EXPECT_EQ(Power()->ActiveApp.get(), nullptr);
  NonMenuSystem::DirectMessageBar* bar = Power()->ResetMessageBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ParentGroup.get(), Power()) << "the please-wait notice is on screen";
  EXPECT_EQ(bar->MessageType, 27);
  EXPECT_EQ(bar->Bounds.Point1.X, bar->WidgetOrigin.X);
  EXPECT_EQ(bar->Bounds.Point1.Y, bar->WidgetOrigin.Y);
  EXPECT_TRUE(PoweredOn()) << "the reset waits for the notice to be drawn";
  EXPECT_EQ(XPMSIM_ResetCount(), 0);
  Output during;
  // The reset and the power-down happen in these signal passes, not in the dispatch, which is why
  // the reset count is still 0 before them.
  RunSignals();
  std::string text = before + during.Take();
  EXPECT_EQ(XPMSIM_ResetCount(), 1);
  EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 1);
  EXPECT_EQ(bar->ParentGroup.get(), nullptr) << "the notice is closed";
  EXPECT_FALSE(PoweredOn());
  size_t received = text.find("Active App receive the factory reset Event");
  size_t reset = text.find("Reset Factory");
  size_t down = text.find("Force Power Down immediately");
  ASSERT_NE(received, std::string::npos);
  ASSERT_NE(reset, std::string::npos);
  ASSERT_NE(down, std::string::npos) << text;
  // Positions in the joined text stand for time: the event is received, then the reset runs, then
  // the power goes down.
  EXPECT_LT(received, reset);
  EXPECT_LT(reset, down);

  XPMSIM_PowerOn();
  // The new root reads the stored step 1 from the same scratch set, so the wake-up opens the
  // set-up instead of the application.
  Start();  // the next power cycle
  Dispatch(Wakeup(1));
  ASSERT_NE(Power()->InitialSetup.get(), nullptr);
  EXPECT_EQ(FocusedScreenClass(Power()->InitialSetup), &InitialSetup::LanguageDialog::EwClass);
}

TEST_F(MainAppTest, RestartOfTheSetupMessage) {
  StartWithSetupStep(9);
  Output output;
  auto* message = Ew::New<Structures::Message>();
  message->Id = MainApp::MSG_RESTART_INITIAL_SETUP;
  root->MessageAgent->Dispatch(message, nullptr);
  EXPECT_NE(output.Take().find("Restart InitialSetup"), std::string::npos);
  EXPECT_EQ(Power()->ActiveApp.get(), nullptr);
  ASSERT_NE(Power()->InitialSetup.get(), nullptr);
  EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 1);
  EXPECT_EQ(FocusedScreenClass(Power()->InitialSetup), &InitialSetup::LanguageDialog::EwClass);
}

TEST_F(MainAppTest, OneApplicationGroupAtATime) {
  StartWithSetupStep(9);
  MainApp::ActiveApp* app = Power()->ActiveApp;
  // Entering the state a second time must keep the group that is there. The pointer check alone
  // would miss an extra group beside it, so the views are counted as well.
  Power()->EnterNormalTVState(nullptr);
  EXPECT_EQ(Power()->ActiveApp.get(), app);
  int groups = 0;
  for (Core::View* view = Power()->FirstView; view; view = view->NextView)
    groups += Ew::Cast<MainApp::ActiveApp>(view) != nullptr;
  EXPECT_EQ(groups, 1);
}

TEST_F(MainAppTest, SetupStateReportsToTheServiceManager) {
  Start();
  TVCTL_ClearRequests();
  // Read after the clearing and used as a base: the set-up's start is then the report at index
  // before, and its end the one at before + 1.
  int before = TVCTL_AsyncEventCount();
  Dispatch(Wakeup(1));
  ASSERT_NE(Power()->InitialSetup.get(), nullptr);
  EXPECT_EQ(Power()->Focus.get(), Power()->InitialSetup.get());
  ASSERT_EQ(TVCTL_AsyncEventCount(), before + 1);
  TVCTL_AsyncEvent report{};
  ASSERT_TRUE(TVCTL_GetAsyncEvent(before, &report));
  EXPECT_EQ(report.event, 1);
  // Finishing the set-up reports its end and starts the application.
  Power()->InitialSetup->SetupDone(nullptr);
  EXPECT_EQ(Power()->InitialSetup.get(), nullptr);
  EXPECT_NE(Power()->ActiveApp.get(), nullptr);
  ASSERT_EQ(TVCTL_AsyncEventCount(), before + 2);
  ASSERT_TRUE(TVCTL_GetAsyncEvent(before + 1, &report));
  EXPECT_EQ(report.event, 10);
  EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 9);
}

}  // namespace
