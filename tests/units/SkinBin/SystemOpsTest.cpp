/*
 * Drives the wrapper's system operations against a simulated platform: registers, menu language,
 * persistent settings, factory mode, channel details, change notices and the store demo. The tests
 * set the platform up through TVCTL_ and XPMSIM_ calls, act on the wrapper, then compare what the
 * platform recorded with the wrapper's own answers. The event and request logs keep growing during
 * a test, so a position or count is taken before the action and the rest is judged against it.
 * AutoDemoTest builds on SystemOpsTest and adds an event agent, scripted screen queries and a shop
 * setup in which thirty idle seconds launch the demo.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/xpm.h"
#include "platform/xpm_cec.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_sources.h"
#include "units/Core/Event.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WinIDs/WinIDs.h"
#include "tests/support/eventually.h"

namespace SystemOpsFakes {

// Stands in for the application root and records language changes as pairs of old and new variant.
// Other events are dropped, and the null result is the same for both kinds.
class Root : public Core::Group {
  EW_CLASS()
 public:
  Root(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* Broadcast(Core::Event* event) override {
    if (auto* language = Ew::Cast<Core::LanguageEvent>(event))
      switches.push_back({static_cast<int>(language->OldLanguage), static_cast<int>(language->NewLanguage)});
    return nullptr;
  }
  std::vector<std::pair<int, int>> switches;
};

}  // namespace SystemOpsFakes

EW_DEFINE_CLASS(SystemOpsFakes::Root, Core::Group)

namespace {

using namespace SkinBinTests;

// The defaulted comparison lets whole vectors of reports be checked with one EXPECT_EQ, covering
// order, number and content together.
struct AsyncReport {
  int event;
  std::string payload;  // the raw bytes
  bool operator==(const AsyncReport&) const = default;
};

// Copies the four bytes as they lie in memory, so the expected payload has the byte order of the
// machine running the test. The explicit size keeps zero bytes: Bytes(0) has length 4, not 0.
std::string Bytes(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// The asynchronous service-manager events sent since `first`.
std::vector<AsyncReport> AsyncSince(int first) {
  std::vector<AsyncReport> sent;
  TVCTL_AsyncEvent report;
  // The loop ends at the first index for which no event exists, so `first` may equal the current
  // count and the result is then empty. Each payload is built from its stored length, since it may
  // hold zero bytes.
  for (int i = first; TVCTL_GetAsyncEvent(i, &report); ++i)
    sent.push_back({report.event, std::string(reinterpret_cast<const char*>(report.block), report.stored)});
  return sent;
}

int PutsOf(const char* key) {
  std::string prefix = std::string("TVSM_RegisterTablePutString ") + key;
  int count = 0;
  char line[256];
  // The whole line must match, so a put to a longer key with the same beginning is not counted.
  // The count covers the entire request log; callers subtract an earlier count to judge one
  // action.
  for (int i = 0; TVCTL_GetRequest(i, line, sizeof line); ++i)
    if (prefix == line) ++count;
  return count;
}

class SystemOpsTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    // The platform is reset and recording is switched on before the wrapper is created, so its
    // construction already meets the fresh state. NewWrapper(true) supplies the persistent store;
    // tests of the storeless case pass false.
    TVCTL_ResetPlatform();
    XPMSIM_SetCallRecording(1);
    wrapper = NewWrapper(true);
  }
  void TearDown() override {
    TVCTL_ResetPlatform();
    SkinBinTest::TearDown();
  }
  SkinBin::Wrapper* wrapper = nullptr;
};

TEST_F(SystemOpsTest, SetupStatusIsReportedToTheServiceManager) {
  struct Case {
    int32_t status;
    std::vector<AsyncReport> sent;
    const char* printed;
  };
  // Statuses 0 and 1 share event 1 and differ in the four-byte payload, which is the status
  // itself. Status 2 has its own event 10 with no payload. Values on either side of that range, 3
  // and -1, must neither print nor send.
  const Case cases[] = {
      {0, {{1, Bytes(0)}}, "\n\n\n@@@ Informing TVSM that we will not perform onboarding...\n\n\n"},
      {1, {{1, Bytes(1)}}, "\n\n\n@@@ Informing TVSM that we will perform onboarding...\n\n\n"},
      {2, {{10, ""}}, "\n\n\n@@@ Informing TVSM that onboarding is finished...\n\n"},
      {3, {}, ""},
      {-1, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The position is taken before the call, so events sent by setup or by earlier cases stay out
    // of the comparison.
    int first = TVCTL_AsyncEventCount();
    testing::internal::CaptureStdout();
    wrapper->NotifySetupStatus(c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(AsyncSince(first), c.sent);
  }
}

TEST_F(SystemOpsTest, RegisterTableTextsAreReadWithinTheirBuffer) {
  struct Case {
    size_t length;
    size_t read;
  };
  // The lengths sit around the limit: 127 characters come back whole, while 128 and 300 are both
  // cut to the first 127. The empty value must survive as empty.
  for (Case c : {Case{0, 0}, Case{127, 127}, Case{128, 127}, Case{300, 127}}) {
    SCOPED_TRACE(c.length);
    std::string value(c.length, 'x');
    TVCTL_SetRegister("LONG_KEY", value.c_str());
    EXPECT_EQ(A(wrapper->GetStringFromRegisterTable(S("LONG_KEY"))), value.substr(0, c.read));
  }
  EXPECT_EQ(A(wrapper->GetStringFromRegisterTable(S("NO_SUCH_KEY"))), "");

  wrapper->PutStringToRegisterTable(S("COUNTRY_3"), S("MEX"));
  EXPECT_EQ(wrapper->OnGetCountry(), 2);
  // This changes the register behind the wrapper's back. The answer moving from 2 to 1, and then
  // to 0 for a country that is neither MEX nor CAN, shows that OnGetCountry follows the register
  // and keeps no earlier result.
  TVCTL_SetRegister("COUNTRY_3", "CAN");
  EXPECT_EQ(wrapper->OnGetCountry(), 1);
  TVCTL_SetRegister("COUNTRY_3", "FRA");
  EXPECT_EQ(wrapper->OnGetCountry(), 0);
}

TEST_F(SystemOpsTest, MenuLanguageSwitchesTheScreensAndWritesOnlyWhatChanged) {
  auto* root = Keep(Ew::New<SystemOpsFakes::Root>());
  wrapper->OnSetRoot(root);
  struct Case {
    int32_t language;
    XLangId variant;  // the runtime's variants are English, French, Spanish
    const char* code2;
    const char* code3;
  };
  // The order matters, because each case starts from the language the one before left. Going from
  // 7 to 0 keeps variant 0 and the codes en and eng, so no switch is broadcast and no register is
  // written, yet GetMenuLanguage must still change from 7 to 0. Ending on variant 0 also leaves
  // the runtime in English.
  const Case cases[] = {{1, 2, "es", "spa"}, {2, 1, "fr", "fre"}, {7, 0, "en", "eng"}, {0, 0, "en", "eng"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    XLangId before = EwGetLanguage();
    int puts1 = PutsOf("LANGUAGE_1"), puts2 = PutsOf("LANGUAGE_2");
    std::string old1 = A(wrapper->GetStringFromRegisterTable(S("LANGUAGE_1")));
    root->switches.clear();
    wrapper->SetMenuLanguage(c.language);

    EXPECT_EQ(EwGetLanguage(), c.variant);
    if (before != c.variant) EXPECT_EQ(root->switches, (std::vector<std::pair<int, int>>{{before, c.variant}}));
    else EXPECT_TRUE(root->switches.empty());
    EXPECT_EQ(wrapper->GetMenuLanguage(), c.language);
    EXPECT_EQ(A(wrapper->GetStringFromRegisterTable(S("LANGUAGE_1"))), c.code2);
    EXPECT_EQ(A(wrapper->GetStringFromRegisterTable(S("LANGUAGE_2"))), c.code3);
    // Both registers are expected to be written together or not at all, so the old LANGUAGE_1
    // value decides the expected count for the two. From "es" to "fr" gives one put each; from
    // "en" to "en" gives none.
    int written = old1 == c.code2 ? 0 : 1;
    EXPECT_EQ(PutsOf("LANGUAGE_1") - puts1, written);
    EXPECT_EQ(PutsOf("LANGUAGE_2") - puts2, written);
    char announced[8];
    XPMSIM_GetUILanguage(announced, sizeof announced);
    EXPECT_STREQ(announced, c.code3);
  }
  auto* storeless = NewWrapper(false);
  EXPECT_EQ(storeless->GetMenuLanguage(), 0);
}

TEST_F(SystemOpsTest, PersistentFlagsAndMasksSurviveANewDeviceInterface) {
  EXPECT_EQ(wrapper->OnGetNoSignalPowerDown(), 0) << "unset key";
  EXPECT_EQ(NewWrapper(false)->OnGetNoSignalPowerDown(), 0xFFFF) << "without a store: the construction value";
  // 0x8001 sets the lowest and the highest of sixteen bits, so a mask that lost its top bit or
  // came back negative would fail the comparison below.
  wrapper->PersistentData->PutInteger(S("NoSignalPowerDown"), 0x8001);
  wrapper->PersistentData->PutInteger(S("InputLock"), 2);
  wrapper->OnSetTVForceOn(true);

  auto* again = NewWrapper(false);
  // Both wrappers now share one store object. Whatever the second one reads must come from there,
  // since none of its own setters has run yet.
  again->PersistentData = wrapper->PersistentData;
  EXPECT_TRUE(again->OnGetTVForceOn());
  EXPECT_EQ(again->OnGetNoSignalPowerDown(), 0x8001);
  EXPECT_EQ(again->OnGetInputLock(), 2);
  // The write goes through the second wrapper and is read through the first, so the first must
  // look in the shared store instead of trusting the value it set earlier.
  again->OnSetTVForceOn(false);
  EXPECT_FALSE(wrapper->OnGetTVForceOn());
}

TEST_F(SystemOpsTest, FactoryModeEntersAndLeavesItsModes) {
  wrapper->OnSetAutomaticPowerDown(1);
  // The setting is made first and pending signals are run before the timer is read. 240 minutes is
  // the starting value that mode M must suspend and the later modes must bring back.
  EwProcessSignals();
  ASSERT_EQ(wrapper->GetApplicationTimer(3), 240);
  struct Case {
    const char* mode;
    int32_t autoPowerMinutes;
    bool exitsM;
    std::vector<std::string> oem;  // OEM writes
  };
  // The rows form one sequence. M stops the automatic power down; the first S leaves M, restores
  // 240 and sets OEM property 113. The second S finds that mode already active and writes nothing.
  // The empty mode clears the property, and X, coming after it, has nothing to undo.
  const Case cases[] = {
      {"M", 0, false, {}},
      {"S", 240, true, {"XPM_SetExtOemProperty(113, 1)"}},
      {"S", 240, false, {}},
      {"", 240, false, {"XPM_SetExtOemProperty(113, 0)"}},
      {"X", 240, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The middleware's factory mode is set again before each step, so a 0 afterwards can only have
    // come from this step. The calls are cleared for the same reason.
    TVCTL_SetFactoryMode(1);
    XPMSIM_ClearCalls();
    wrapper->OnSetFactoryMode(S(c.mode));
    EXPECT_EQ(A(wrapper->OnGetFactoryMode()), c.mode);
    EXPECT_EQ(wrapper->GetApplicationTimer(3), c.autoPowerMinutes);
    EXPECT_EQ(CallsOf("FactoryCommandExitMMode").size(), c.exitsM ? 1u : 0u);
    // Starting at -1 keeps a read that fills in nothing from passing as either 0 or 1.
    int factory = -1;
    XPM_GetFactoryModeSetting(nullptr, &factory);
    EXPECT_EQ(factory, c.exitsM ? 0 : 1) << "leaving M clears the middleware's factory mode";
    EXPECT_EQ(CallsOf("XPM_SetExtOemProperty"), c.oem);
  }
}

TEST_F(SystemOpsTest, ChannelDetailsComeFromTheTunerWindowOnly) {
  SkinBin::CurrentChannelInfo* info = wrapper->GetCurrentChannelDetailInfo();
  XPM_VirtualChannel current{};
  // The expected numbers are read from the middleware instead of written down, so this half of the
  // test does not depend on which channel the simulation starts with.
  ASSERT_EQ(XPM_GetCurrentChannel(0, &current), 0);
  EXPECT_EQ(info->Major, current.major);
  EXPECT_EQ(info->Minor, current.minor);
  Structures::ChannelData* data = wrapper->GetChannelInfo(current.major, current.minor);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(A(info->ChannelName), A(data->Name));
  EXPECT_EQ(info->ChannelType, data->Digital ? 1 : 0);
  EXPECT_GT(info->Frequency, 0);
  EXPECT_GT(info->RFChannel, 1);

  // Window 0 now shows source 15, and the details are requested anew. From here the expected
  // channel is fixed: 2-1, named WBC.
  ASSERT_EQ(wrapper->SetSource(0, 15), 0);
  info = wrapper->GetCurrentChannelDetailInfo();
  EXPECT_EQ(info->Major, 2);
  EXPECT_EQ(info->Minor, 1);
  EXPECT_EQ(A(info->ChannelName), "WBC");
}

// Guards the list below, which the notice callback fills and the test reads. Delivery is
// asynchronous, so the callback must not be assumed to run on the test's thread.
std::mutex noticeMutex;
std::vector<std::string> notices;

void NoteNotice(uint32_t, uint32_t kind, const void* data, uint32_t length) {
  if (kind != 108 || !data) return;
  std::lock_guard<std::mutex> lock(noticeMutex);
  // The text is cut at the first zero byte or at the given length, whichever comes first, so a
  // notice without a terminator is not read past its end.
  notices.emplace_back(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), length));
}

// Of the three puts, one falls under the subscription: the first, on LANGUAGE_1. LANGUAGE_2 was
// never subscribed, and the last put comes after the subscription ended, so exactly one notice is
// expected.
TEST_F(SystemOpsTest, RegisterChangeNoticesFollowTheSubscription) {
  notices.clear();
  XPM_SubscribeEventClient(NoteNotice, 0);
  XPM_Init();
  wrapper->RegisterTableChangeNotify(S("LANGUAGE_1"), true);
  wrapper->PutStringToRegisterTable(S("LANGUAGE_1"), S("fr"));
  wrapper->PutStringToRegisterTable(S("LANGUAGE_2"), S("fre"));
  wrapper->RegisterTableChangeNotify(S("LANGUAGE_1"), false);
  wrapper->PutStringToRegisterTable(S("LANGUAGE_1"), S("es"));
  // Waiting has to come before unsubscribing and terminating; otherwise a notice still on its way
  // could be missed, and the missing entry would look like a failure of the wrapper.
  EXPECT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  XPM_UnsubscribeEventClient(NoteNotice, 0);
  XPM_Term();
  std::lock_guard<std::mutex> lock(noticeMutex);
  EXPECT_EQ(notices, std::vector<std::string>{"LANGUAGE_1"});
}

TEST_F(SystemOpsTest, FrontDisplayAndLightSensor) {
  wrapper->DisplayNoChannel();
  int32_t mode = 0, major = -1, minor = -1;
  XPMSIM_GetFrontDisplay(&mode, &major, &minor);
  EXPECT_EQ(mode, 1);

  XPMSIM_ClearCalls();
  // Before the sensor thread is started the request must not reach the platform. The same call
  // after StartLumivoThread must reach it exactly once.
  wrapper->ForceApplyLumivo();
  EXPECT_TRUE(CallsOf("XPM_Utility_Lumivo_ForceApply").empty()) << "the light sensor is not running";
  wrapper->StartLumivoThread();
  wrapper->ForceApplyLumivo();
  EXPECT_EQ(CallsOf("XPM_Utility_Lumivo_ForceApply").size(), 1u);
}

// ---- The store demo and its idle timer.

struct DemoScreen {
  bool otherForm = false;     // a form other than the volume bar is open
  bool updateWindow = false;  // a software-update window is open
};
// The screen queries installed in SetUp read this on each call, so a test can open or close
// windows between steps without installing new queries.
DemoScreen demoScreen;

class AutoDemoTest : public SystemOpsTest {
 protected:
  void SetUp() override {
    SystemOpsTest::SetUp();
    demoScreen = DemoScreen{};
    SkinBin::ScreenQueries queries;
    // The queries also check which windows they are asked about, so a change to the wrapper's list
    // of tolerated or blocking windows fails here even if the final outcome stays the same.
    queries.HasWidgetExcept = [](XObject*, Structures::ArrayInt* ids) {
      EXPECT_TRUE(ids->Count == 1 && ids->Items[0] == WinIDs::WIN_ID_VolumeBar);
      return demoScreen.otherForm;
    };
    queries.HasWidget = [](XObject*, Structures::ArrayInt* ids) {
      EXPECT_TRUE(ids->Count == 2 && ids->Items[0] == WinIDs::WIN_ID_UBN_Updating &&
                  ids->Items[1] == WinIDs::WIN_ID_UBN_Message);
      return demoScreen.updateWindow;
    };
    // The queries are set for the whole process, not for one wrapper, which is why TearDown
    // replaces them with empty ones.
    SkinBin::SetScreenQueries(queries);
    agent = Keep(Ew::New<SkinBin::EventAgent>());
    agent->Wrapper = wrapper;
    agent->WidgetManager = agent;  // any object: the queries above answer
    wrapper->EventAgent = agent;
    XPM_SetExtOemProperty(38, 9);  // series type 3
    // The Canadian register value makes the demo a French one, the `_fr` in the expected file
    // name. Retail mode and the sticker demo are then both on, since switching either off is one
    // of the refusals tested below.
    TVCTL_SetRegister("COUNTRY_3", "CAN");
    wrapper->OnSetRetailMode(true);
    wrapper->PersistentData->PutInteger(S("StickerDemo"), 1);
    // Taken last, so events caused by the setup itself never show up in the first call of Sent.
    first = TVCTL_AsyncEventCount();
  }
  void TearDown() override {
    SkinBin::SetScreenQueries({});
    SystemOpsTest::TearDown();
  }
  // Events 21 (launch, with the launched name) and 25 (terminate) sent since the last look.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const AsyncReport& r : AsyncSince(first)) {
      // A launch payload is 520 bytes: a four-byte kind, 512 bytes of name from offset 4, and a
      // four-byte mode at offset 516. The name is read up to its zero byte. An event 21 of another
      // size falls through and appears as plain "21", which matches no expected launch.
      if (r.event == 21 && r.payload.size() == 520) {
        int32_t kind = 0, mode = 0;
        std::memcpy(&kind, r.payload.data(), 4);
        std::memcpy(&mode, r.payload.data() + 516, 4);
        sent.push_back("launch " + std::to_string(kind) + " " + std::string(r.payload.c_str() + 4) + " " +
                       std::to_string(mode));
      } else {
        sent.push_back(std::to_string(r.event));
      }
    }
    // Moving the position makes each event appear in one result only, so an empty result means
    // nothing was sent since the previous call, whatever the event number.
    first = TVCTL_AsyncEventCount();
    return sent;
  }
  SkinBin::EventAgent* agent = nullptr;
  int first = 0;
};

// In the form built by Sent, the leading 2 is the kind and the final 2 is the mode; everything
// between them, arguments included, is the launched name.
const std::string CanadianDemoOfSeries3 =
    "launch 2 /ZELK/RK722_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1 2";

TEST_F(AutoDemoTest, IdleThirtySecondsInTheStoreStartsTheDemoOfTheSeriesInTheCountrysLanguage) {
  wrapper->StartAutoDemoTimer();
  Wait(20000);
  wrapper->StartAutoDemoTimer();  // a key: the wait starts again
  // By now 49,999 ms have passed since the first start but one millisecond too few since the
  // second, so silence proves that the second call restarted the wait.
  Wait(29999);
  EXPECT_TRUE(Sent().empty());
  Wait(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{CanadianDemoOfSeries3});
  EXPECT_TRUE(wrapper->StartDemo);
  EXPECT_TRUE(wrapper->NetAppRunning);

  wrapper->OnSetStartDemo(true);
  EXPECT_TRUE(Sent().empty()) << "already running";
  wrapper->OnSetStartDemo(false);
  EXPECT_EQ(Sent(), std::vector<std::string>{"25"});
  EXPECT_FALSE(wrapper->NetAppRunning);
  // Stopping the demo must arm the timer by itself, as no StartAutoDemoTimer call comes in
  // between.
  Wait(30000);
  EXPECT_EQ(Sent(), std::vector<std::string>{CanadianDemoOfSeries3}) << "the demo returns after the next idle wait";
}

TEST_F(AutoDemoTest, TheTimerIsNotArmedOrIsStoppedWhenTheDemoIsNotAllowed) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"at home", [this] { wrapper->OnSetRetailMode(false); }},
      {"sticker demo off", [this] { wrapper->PersistentData->PutInteger(S("StickerDemo"), 2); }},
      {"critical section", [this] { wrapper->InCriticalSection = true; }},
      {"software update", [] { demoScreen.updateWindow = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    demoScreen = DemoScreen{};
    wrapper->OnSetRetailMode(true);
    wrapper->PersistentData->PutInteger(S("StickerDemo"), 1);
    wrapper->InCriticalSection = false;
    // The timer is started while the demo is allowed and has run for ten seconds when the
    // condition changes. The second call must then deal with a running timer, not just decline to
    // start one.
    wrapper->StartAutoDemoTimer();
    Wait(10000);
    c.arrange();
    wrapper->StartAutoDemoTimer();
    // Sixty seconds is twice the idle wait, so a timer left running or restarted would certainly
    // fire. At home the second call leaves the first wait alone, which ends twenty seconds in and
    // gives the one launch.
    Wait(60000);
    // At home the timer keeps its state; everywhere else it is stopped.
    bool keeps = std::string(c.what) == "at home";
    EXPECT_EQ(Sent().size(), keeps ? 1u : 0u);
    // Writing the field directly sends no terminate event, so the next case starts with an empty
    // log and is not turned away as already running.
    wrapper->StartDemo = false;
  }
}

TEST_F(AutoDemoTest, WhenTheTimerFiresTheDemoStartsOnlyOverAnIdleScreen) {
  struct App {
    int type;
    const char* name;
    int status;
  };
  struct Case {
    const char* what;
    bool otherForm;
    int32_t source;
    std::vector<App> running;
    bool starts;
  };
  // The screen is judged when the timer fires. An open form, the external input or another Flash
  // application blocks the demo, while the demo's own entry and entries of types 1 and 2 do not.
  const Case cases[] = {
      {"nothing open", false, 0, {}, true},
      {"a menu", true, 0, {}, false},
      {"the external input", false, 23, {}, false},
      {"another Flash application", false, 0, {{3, "netflix", 0}}, false},
      {"the video-store dock", false, 0, {{6, "vudu", 0}}, false},
      {"the demo itself", false, 0, {{4, "/ZELK/RK722_fr.swf --name demo", 0}}, true},
      {"only background and television entries", false, 0, {{2, "kestrinmenu", 0x20}, {1, "tv", 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    demoScreen.otherForm = c.otherForm;
    // Set in every case, because the row with source 23 would otherwise keep blocking the ones
    // after it.
    ASSERT_EQ(wrapper->SetSource(0, c.source), 0);
    TVCTL_ClearActiveApps();
    for (const App& app : c.running) TVCTL_AddActiveApp(app.type, app.name, app.status);
    // The list of running applications is changed on the platform first and then taken over by the
    // wrapper; the timer is armed after both.
    wrapper->RefreshActiveAppStatus();
    wrapper->StartDemo = false;
    wrapper->StartAutoDemoTimer();
    Wait(30000);
    EXPECT_EQ(Sent(), c.starts ? std::vector<std::string>{CanadianDemoOfSeries3} : std::vector<std::string>{});
    // A firing that is refused must leave the flag false; if it were set, a later start would
    // count as already running.
    EXPECT_EQ(wrapper->StartDemo, c.starts);
  }
}

TEST_F(AutoDemoTest, FrontFlashApplicationIsTheDemoOrAStreamingOne) {
  struct Case {
    std::vector<std::pair<int, const char*>> running;  // type, name; all in front
    bool demo;
    bool flashlite;
  };
  // The last row has a type 1 entry ahead of pandora and still expects a streaming application, so
  // the television entry must not hide what follows it. In the fourth row neither answer may be
  // true.
  const Case cases[] = {
      {{}, false, false},
      {{{3, "/ZELK/RK744_en.swf"}}, true, false},
      {{{4, "netflix"}}, false, true},
      {{{1, "tv"}, {2, "kestrinmenu"}, {3, "/ZELK/x"}}, false, false},
      {{{1, "tv"}, {3, "pandora"}}, false, true},
  };
  for (const Case& c : cases) {
    TVCTL_ClearActiveApps();
    for (const auto& app : c.running) TVCTL_AddActiveApp(app.first, app.second, 0);
    wrapper->RefreshActiveAppStatus();
    EXPECT_EQ(wrapper->IsDemoFlash(), c.demo) << c.running.size();
    EXPECT_EQ(wrapper->IsFlashlite(), c.flashlite) << c.running.size();
  }
}

TEST_F(AutoDemoTest, SeriesAndCountryChooseTheDemo) {
  struct Case {
    int oemModelCode;
    const char* country;
    const char* file;
  };
  // The model code selects the number in the file name and the country selects the language: USA
  // en, MEX sp, CAN fr. Codes 4 and 13 lead to the same number, RK825.
  const Case cases[] = {{6, "USA", "/ZELK/RK744_en.swf"}, {4, "MEX", "/ZELK/RK825_sp.swf"},
                        {12, "CAN", "/ZELK/RK733_fr.swf"}, {13, "USA", "/ZELK/RK825_en.swf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oemModelCode);
    XPM_SetExtOemProperty(38, c.oemModelCode);
    TVCTL_SetRegister("COUNTRY_3", c.country);
    // A new wrapper per case keeps a series or country read for one row from reaching the next.
    auto* fresh = NewWrapper(false);
    fresh->OnSetStartDemo(true);
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // "launch 2 " is nine characters, so the comparison covers the prefix and the file name and
    // leaves out the arguments.
    EXPECT_EQ(sent[0].substr(0, 9 + std::strlen(c.file)), std::string("launch 2 ") + c.file);
  }
  auto* unknownSeries = NewWrapper(false);
  // Series 5 has no demo, so starting it must send nothing at all.
  unknownSeries->OnSetSeriesType(5);
  unknownSeries->OnSetStartDemo(true);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AutoDemoTest, LocationSavesAndRestoresTheAutomaticPowerDown) {
  wrapper->OnSetAutomaticPowerDown(3);
  wrapper->OnSetLocation(1);
  EwProcessSignals();
  EXPECT_EQ(wrapper->OnGetLocation(), 1);
  EXPECT_EQ(wrapper->OnGetAutomaticPowerDown(), 0);
  // The saved value is one higher than the setting, 3 + 1 = 4. A saved setting of 0 would thus be
  // stored as 1 and stay distinct from 0.
  EXPECT_EQ(wrapper->PersistentData->GetInteger(S("AutomaticPowerDown_User")), 4);
  EXPECT_EQ(XPMSIM_GetOemPathProperty(0, 50), 1);

  wrapper->OnSetLocation(0);
  EwProcessSignals();
  EXPECT_EQ(wrapper->OnGetLocation(), 0);
  EXPECT_EQ(wrapper->OnGetAutomaticPowerDown(), 3);
  EXPECT_EQ(wrapper->OnGetStickerDemo(), 0);
  EXPECT_EQ(XPMSIM_GetOemPathProperty(0, 50), 0);

  // The earlier return already used up the saved value. Setting location 0 again must therefore
  // keep the new 2 and not bring back the old 3.
  wrapper->OnSetAutomaticPowerDown(2);
  wrapper->OnSetLocation(0);
  EXPECT_EQ(wrapper->OnGetAutomaticPowerDown(), 2) << "nothing saved: unchanged";
}

TEST_F(AutoDemoTest, LeavingTheCriticalSectionRestartsTheIdleWait) {
  wrapper->EnterAppCriticalSection(true);
  EwProcessSignals();
  // No StartAutoDemoTimer call appears in this test, so the launch after thirty seconds can only
  // come from leaving the section. Signals are processed after each step, before the wait begins.
  wrapper->ExitAppCriticalSection();
  EwProcessSignals();
  Wait(30000);
  EXPECT_EQ(Sent(), std::vector<std::string>{CanadianDemoOfSeries3});
}

}  // namespace
