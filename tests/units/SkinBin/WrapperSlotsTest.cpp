/*
 * Drives the wrapper's slots directly and checks what reaches the simulated platform, what comes
 * back and which fields the wrapper keeps. The fixture builds a wrapper on reset settings with
 * call recording on, then empties both logs. Table-driven tests put the platform into a known
 * state, clear the logs again, call one slot and compare the logged calls with the expected text.
 * That order matters, because the presets go through the same platform functions that are being
 * counted. Timer tests place a timer either in the wrapper's edit buffer or under the active timer
 * id, which are two different ways into the same getters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/tvsm.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "units/MainAppServices/Wrapper.h"

namespace {

using namespace SkinBinTests;
using Calls = std::vector<std::string>;

class WrapperSlotsTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    // Recording has to be on before the wrapper is used, since CallsOf reads the recorded log.
    XPMSIM_SetCallRecording(1);
    wrapper = NewWrapper(true);
    // Drops whatever the reset and the construction of the wrapper logged, so a test starts from
    // empty logs.
    Forget();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    SkinBinTest::TearDown();
  }
  // There are two separate logs: CallsOf reads the first, TVCTL_HasRequest the second. Clearing
  // one alone would leave old entries for the other kind of check.
  static void Forget() {
    XPMSIM_ClearCalls();
    TVCTL_ClearRequests();
  }
  // Runs the set's timers `ms` milliseconds on, in steps of a second.
  Structures::TimerData* EditBuffer() {
    auto* timer = Ew::New<Structures::TimerData>();
    timer->StartTime = Ew::New<Structures::LocalTime>();
    // The flag and the pointer go together: with both set, the timer getters work on this buffer
    // and not on a stored timer.
    wrapper->TimerEditing = true;
    wrapper->EditedTimer = timer;
    return timer;
  }
  SkinBin::Wrapper* wrapper = nullptr;
};

// One call of a clock setter. The preset supplies the half that the slot is not given: a new zone
// 2 with preset daylight 1 must reach the middleware as (2, 1).
struct ClockCase {
  const char* name;
  bool setsZone;       // else the daylight-saving flag is set
  int32_t value;       // the zone or the flag given
  int presetZone, presetDaylight;
  float presetRegister;
  const char* setCall;
  const char* offsetCall;
  // False when the register already holds the offset: zone 0 without daylight saving gives -9, so
  // a register preset to -9 is left alone, while -4 is replaced by -7 for zone 2 with daylight
  // saving.
  bool written;
  float registerAfter;
};

TEST_F(WrapperSlotsTest, ClockSettersKeepTheRegisteredGMTOffsetInStep) {
  const ClockCase cases[] = {
      {"new zone, offset changes", true, 2, 0, 1, -4.0f, "XPM_SetTimeZone(2, 1)", "XPM_GetGMTOffset(2, 1)", true,
       -7.0f},
      {"same zone, offset already there", true, 0, 0, 0, -9.0f, "XPM_SetTimeZone(0, 0)", "XPM_GetGMTOffset(0, 0)",
       false, -9.0f},
      {"daylight saving on", false, 1, 3, 0, -8.0f, "XPM_SetTimeZone(3, 1)", "XPM_GetGMTOffset(3, 1)", true, -6.0f},
      {"daylight saving off, offset already there", false, 0, 3, 1, -7.0f, "XPM_SetTimeZone(3, 0)",
       "XPM_GetGMTOffset(3, 0)", false, -7.0f},
      {"a flag other than 1 counts as no daylight saving", false, 2, 3, 0, -6.0f, "XPM_SetTimeZone(3, 1)",
       "XPM_GetGMTOffset(3, 0)", true, -7.0f},
      {"half-hour zone", true, 7, 0, 0, -5.0f, "XPM_SetTimeZone(7, 0)", "XPM_GetGMTOffset(7, 0)", true, -3.5f},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetTimeZone(c.presetZone, c.presetDaylight));
    ASSERT_EQ(0, TVSM_RegisterTablePutFloat("GMT_OFFSET", c.presetRegister));
    // The presets above call XPM_SetTimeZone and write GMT_OFFSET themselves; left in the logs
    // they would break the exact comparisons below.
    Forget();
    if (c.setsZone)
      wrapper->OnSetTimeZone(c.value);
    else
      wrapper->OnSetDaylightSavingTime(c.value);
    EXPECT_EQ(Calls{c.setCall}, CallsOf("XPM_SetTimeZone"));
    EXPECT_EQ(Calls{c.offsetCall}, CallsOf("XPM_GetGMTOffset"));
    EXPECT_EQ(c.written ? 1 : 0, TVCTL_HasRequest("TVSM_RegisterTablePutFloat GMT_OFFSET"));
    float registered = 0.0f;
    ASSERT_EQ(0, TVSM_RegisterTableGetFloat("GMT_OFFSET", &registered));
    EXPECT_FLOAT_EQ(c.registerAfter, registered);
    // The wrapper's own read must agree with the value read straight from the platform.
    EXPECT_FLOAT_EQ(c.registerAfter, wrapper->GetFloatFromRegisterTable("GMT_OFFSET"));
  }
}

struct TimerSourceCase {
  const char* name;
  int32_t stored;
  int32_t expected;
  // Zero when the stored source is kept, which shows that the current source is asked for only
  // when it is needed.
  size_t sourceQueries;
};

TEST_F(WrapperSlotsTest, TimerWithoutSourceTakesTheMainWindowsSource) {
  // The qualified name selects the base class's SetSource without virtual dispatch. Window 0 then
  // holds source 15, the value the replaced rows expect.
  ASSERT_EQ(0, wrapper->::Wrapper::Wrapper::SetSource(0, 15));
  const TimerSourceCase cases[] = {
      {"no source id", -1, 15, 1},
      {"source none", 30, 15, 1},
      {"tuner kept", 0, 0, 0},
      {"input kept", 17, 17, 0},
      {"last source id kept", 29, 29, 0},
  };
  for (const TimerSourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh buffer per row, because the getter writes the replacement into the timer and would
    // otherwise hand it on to the next row.
    Structures::TimerData* timer = EditBuffer();
    timer->Source = c.stored;
    Forget();
    EXPECT_EQ(c.expected, wrapper->OnGetTimerSource());
    EXPECT_EQ(c.expected, timer->Source);
    EXPECT_EQ(c.expected, wrapper->TimerSource);
    EXPECT_EQ(c.sourceQueries, CallsOf("XPM_GetCurrentSource").size());
  }
}

TEST_F(WrapperSlotsTest, ActiveTimerWithoutSourceIsWrittenBackWithTheMainWindowsSource) {
  ASSERT_EQ(0, wrapper->::Wrapper::Wrapper::SetSource(0, 17));
  Structures::TimerData* timer = EditBuffer();
  timer->Source = -1;
  // The buffer served only to build the timer. Leaving edit mode makes the getter go through
  // ActiveTimerId instead.
  wrapper->TimerEditing = false;
  wrapper->EditedTimer = nullptr;
  ASSERT_EQ(0, wrapper->SetTimer(timer));
  wrapper->ActiveTimerId = 0;
  // After this, the one XPM_SetTimer counted below can only come from the getter writing the timer
  // back.
  Forget();
  EXPECT_EQ(17, wrapper->OnGetTimerSource());
  EXPECT_EQ(1u, CallsOf("XPM_SetTimer").size());
  EXPECT_EQ(17, wrapper->GetTimer(0)->Source);
}

struct MapIdCase {
  const char* name;
  int32_t stored;
  int medium;
  int32_t expected;
  size_t mediumQueries;
};

// Ids 0 and 1 are kept even when they differ from the current medium; 2 and 9 are replaced by it.
TEST_F(WrapperSlotsTest, TimerMapIdAboveCableTakesTheCurrentMedium) {
  const MapIdCase cases[] = {
      {"unknown map id on cable", 2, 1, 1, 1},
      {"unknown map id on antenna", 2, 0, 0, 1},
      {"large map id", 9, 1, 1, 1},
      {"cable kept on antenna", 1, 0, 1, 0},
      {"antenna kept on cable", 0, 1, 0, 0},
  };
  for (const MapIdCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetMedium(c.medium));
    Structures::TimerData* timer = EditBuffer();
    timer->MapId = c.stored;
    Forget();
    EXPECT_EQ(c.expected, wrapper->OnGetTimerMapId());
    EXPECT_EQ(c.expected, timer->MapId);
    EXPECT_EQ(c.expected, wrapper->OnGetTimerMapId()) << "kept";
    // Still one query after two reads: the first read stored the medium in the timer, so the
    // second finds a valid id.
    EXPECT_EQ(c.mediumQueries, CallsOf("XPM_GetMedium").size());
  }
}

struct FreezeCase {
  const char* name;
  bool startFrozen;
  int refusal;  // status the middleware answers, 0: accepted
  bool request;
  bool frozenAfter;
  bool timerRunning;
};

TEST_F(WrapperSlotsTest, FreezeRequestsRunTheLimitOnlyWhileThePictureIsFrozen) {
  const FreezeCase cases[] = {
      {"freeze accepted", false, 0, true, true, true},
      {"freeze refused", false, 5, true, false, false},
      {"unfreeze accepted", true, 0, false, false, false},
      {"unfreeze refused keeps the limit", true, 5, false, true, true},
  };
  for (const FreezeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the starting state while the middleware still accepts calls; the refusal is switched on
    // afterwards.
    wrapper->OnSetIsFrozen(c.startFrozen);
    XPMSIM_FailCall("XPM_SetVideoFreezeState", c.refusal);
    Forget();
    wrapper->OnSetIsFrozen(c.request);
    // Lifts the refusal at once, so that the unfreeze at the end of the row is accepted and the
    // next row starts unfrozen.
    XPMSIM_FailCall("XPM_SetVideoFreezeState", 0);
    EXPECT_EQ(Calls{std::string("XPM_SetVideoFreezeState(") + (c.request ? "1" : "0") + ")"},
              CallsOf("XPM_SetVideoFreezeState"));
    EXPECT_EQ(c.frozenAfter, wrapper->IsFrozen);
    // The request is remembered even if it was refused, so it can differ from IsFrozen.
    EXPECT_EQ(c.request, wrapper->IsFrozenRequest);
    EXPECT_EQ(c.timerRunning, wrapper->FreezeTimer.OnGetEnabled());
    wrapper->OnSetIsFrozen(false);
  }
}

TEST_F(WrapperSlotsTest, FreezeEndsAfterFifteenMinutesCountedFromTheLastRequest) {
  wrapper->OnSetIsFrozen(true);
  Run(600000, 1000);
  wrapper->OnSetIsFrozen(true);  // starts the limit again
  Forget();
  // Ten minutes have passed before the second request, and this adds 14:59. Counted from the first
  // request, the limit would have ended five minutes into this run.
  Run(899000, 1000);
  EXPECT_TRUE(CallsOf("XPM_SetVideoFreezeState").empty());
  EXPECT_TRUE(wrapper->OnGetIsFrozen());
  Run(1000, 1000);
  EXPECT_EQ(Calls{"XPM_SetVideoFreezeState(0)"}, CallsOf("XPM_SetVideoFreezeState"));
  EXPECT_FALSE(wrapper->IsFrozen);
  EXPECT_FALSE(wrapper->IsFrozenRequest);
  EXPECT_FALSE(wrapper->FreezeTimer.OnGetEnabled());
  Forget();
  // Another thirty minutes, twice the limit, in which a repeating timer would have fired again.
  Run(1800000, 1000);
  EXPECT_TRUE(CallsOf("XPM_SetVideoFreezeState").empty()) << "one-shot";
}

TEST_F(WrapperSlotsTest, MuteSlotsReachTheMiddleware) {
  const struct {
    int32_t on;
    const char* call;
    int32_t readBack;
  } cases[] = {{1, "XPM_SetMute(8, 1)", 1}, {0, "XPM_SetMute(8, 0)", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    Forget();
    wrapper->OnSetMute(c.on);
    EXPECT_EQ(Calls{c.call}, CallsOf("XPM_SetMute"));
    EXPECT_EQ(c.on, wrapper->Mute);
    EXPECT_EQ(c.readBack, wrapper->OnGetMute());
  }
}

TEST_F(WrapperSlotsTest, DeviceInterfaceAutoObjectIsMadeOnceAsTheProductBinding) {
  auto* first = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  ASSERT_NE(nullptr, first);
  EXPECT_NE(nullptr, Ew::Cast<SkinBin::Wrapper>(static_cast<XObject*>(first)));
  EXPECT_EQ(first, Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)) << "same cycle";
  // Held, as the root holds it, it outlives a collection.
  Keep(first);
  EwStressPoint();
  EXPECT_EQ(first, Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)) << "after a collection";
  // The auto object is an instance of its own, not the wrapper the fixture made.
  EXPECT_NE(static_cast<XObject*>(wrapper), static_cast<XObject*>(first));
}

}  // namespace
