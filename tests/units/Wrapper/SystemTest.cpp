// Factory reset, language switch, standby and the firmware version over the
// simulated set.
#include "platform/xpm_audio.h"
#include "platform/xpm_power.h"
#include "platform/xpm_time.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

TEST_F(WrapperTest, ResetAllMatchesTheGoldenLogAndLeavesAFreshState) {
  // Everything the reset must undo is first moved off its initial value: last channel, window,
  // animation count, sleep timer and speaker. Without this the checks below would also pass if
  // ResetAll did nothing.
  TuneTo(4, 1);
  TuneTo(7, 1);
  wrapper->Window = 1;
  wrapper->StartAnimation();
  wrapper->SetSleepTimer(20);
  ASSERT_EQ(0, XPM_SetSpeaker(0));
  XPMSIM_ClearCalls();
  wrapper->ResetAll();
  // Compared before any getter runs, because the getters below call the middleware and would
  // lengthen the log.
  ExpectGolden("reset_all", Calls());
  EXPECT_EQ(0, wrapper->Window);
  EXPECT_EQ(0, wrapper->AnimationCount);
  EXPECT_EQ(std::make_pair(-1, -1), Of(wrapper->LastChannel));
  EXPECT_EQ(0, wrapper->GetSleepTimer());
  EXPECT_EQ(1, XPMSIM_ResetCount());
  EXPECT_TRUE(wrapper->GetSpeaker());
  Structures::LocalTime* now = wrapper->GetCurrentTime();
  // The clock is compared field by field with no tolerance, so the reset has to put the simulated
  // time back to its starting value.
  EXPECT_EQ((std::vector<int32_t>{106, 0, 1, 0, 0, 0}),
            (std::vector<int32_t>{now->Year, now->Month, now->Day, now->Hour, now->Minute, now->Second}));
}

TEST_F(WrapperTest, ResetAllUnderTheOsdLockChangesNothing) {
  TuneTo(4, 1);
  TuneTo(7, 1);
  wrapper->StartAnimation();
  // The lock comes last, after the state it must protect is in place. ResetAll then has to leave
  // both sides alone: no call goes out, the animation count stays 1 and the last channel stays
  // 4.1.
  wrapper->SetOSDLock(true);
  XPMSIM_ClearCalls();
  wrapper->ResetAll();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(1, wrapper->AnimationCount);
  EXPECT_EQ(std::make_pair(4, 1), Of(wrapper->LastChannel));
  EXPECT_EQ(0, XPMSIM_ResetCount());
}

TEST_F(WrapperTest, LanguageNumbersSelectTheRuntimeVariants) {
  // 1 and 2 change places, and every other number tried, negative ones included, selects variant
  // 0.
  const std::pair<int32_t, XLangId> cases[] = {{1, 2}, {2, 1}, {0, 0}, {7, 0}, {-3, 0}};
  for (const auto& [language, variant] : cases) {
    // 5 is a variant no row expects, so a SetLanguage that changed nothing would fail in each
    // round.
    EwSetLanguage(5);
    wrapper->SetLanguage(language);
    EXPECT_EQ(variant, EwGetLanguage()) << language;
  }
  EwSetLanguage(2);
  wrapper->SetOSDLock(true);
  wrapper->SetLanguage(0);
  // Under the lock the variant stays 2, where language 0 would have selected 0.
  EXPECT_EQ(2u, EwGetLanguage());
}

TEST_F(WrapperTest, StandbyChangesThePowerStateOfTheSet) {
  int mode = -1, reason = -1;
  EXPECT_EQ(1, XPMSIM_GetPowerState(&mode, &reason));
  // Standby turns the state from 1 to 0 and records its two arguments as mode and reason. Both
  // variables began at -1, so the zeros must come from the call.
  EXPECT_EQ(0, wrapper->Standby(0, 0));
  EXPECT_EQ(0, XPMSIM_GetPowerState(&mode, &reason));
  EXPECT_EQ(std::make_pair(0, 0), std::make_pair(mode, reason));
  // A set already in standby refuses a second request, even with other arguments.
  EXPECT_NE(0, wrapper->Standby(1, 2));
  XPMSIM_PowerOn();
  EXPECT_EQ(1, XPMSIM_GetPowerState(nullptr, nullptr));
}

TEST_F(WrapperTest, FirmwareVersionOrNullWhenTheMiddlewareFails) {
  XString version = wrapper->GetFirmwareVersion();
  ASSERT_NE(nullptr, version);
  EXPECT_GT(EwGetStringLength(version), 0);
  XPMSIM_FailCall("XPM_GetFirmwareVersion", 3);
  // Failure gives null rather than an empty string, so callers can tell the two apart.
  EXPECT_EQ(nullptr, wrapper->GetFirmwareVersion());
}

}  // namespace

namespace {

using WrapperTests::WrapperTest;

// A setter with its arguments already bound, so that setters with different parameters fit in one
// table. The name identifies the row when a check fails.
struct Refusal {
  const char* name;
  std::function<int32_t(Wrapper::Wrapper*)> call;
};

// The setting families' device changes refuse under the OSD lock with a
// failure status and leave the middleware alone.
TEST_F(WrapperTest, SettingChangesRefuseUnderTheOsdLock) {
  // Each row returns the setter's own status. The timer record is created inside its function, so
  // it exists only once that row is called.
  const Refusal cases[] = {
      {"SetCustomVideoPreset", [](Wrapper::Wrapper* w) { return w->SetCustomVideoPreset(2); }},
      {"SetColorTempGain", [](Wrapper::Wrapper* w) { return w->SetColorTempGain(1, 9); }},
      {"SetViewMode", [](Wrapper::Wrapper* w) { return w->SetViewMode(2); }},
      {"SetPreferViewMode", [](Wrapper::Wrapper* w) { return w->SetPreferViewMode(2); }},
      {"SetNoiseReduction", [](Wrapper::Wrapper* w) { return w->SetNoiseReduction(2); }},
      {"SetDpms", [](Wrapper::Wrapper* w) { return w->SetDpms(true); }},
      {"SetAudioMute", [](Wrapper::Wrapper* w) { return w->SetAudioMute(true); }},
      {"SetTreble", [](Wrapper::Wrapper* w) { return w->SetTreble(3); }},
      {"SetSpeaker", [](Wrapper::Wrapper* w) { return w->SetSpeaker(false); }},
      {"SetAudioDecodeMode", [](Wrapper::Wrapper* w) { return w->SetAudioDecodeMode(2); }},
      {"SetCaptionDecodeMode", [](Wrapper::Wrapper* w) { return w->SetCaptionDecodeMode(2); }},
      {"SetPreferAdvanceCaptionService", [](Wrapper::Wrapper* w) { return w->SetPreferAdvanceCaptionService(2); }},
      {"ShowSampleCCText", [](Wrapper::Wrapper* w) { return w->ShowSampleCCText(true, nullptr, 1, 1); }},
      {"SetUsMovieRating", [](Wrapper::Wrapper* w) { return w->SetUsMovieRating(2, true, 1); }},
      {"SetParentalLocksMask", [](Wrapper::Wrapper* w) { return w->SetParentalLocksMask(3); }},
      {"SetSourceLock", [](Wrapper::Wrapper* w) { return w->SetSourceLock(15, true); }},
      {"SetTimer", [](Wrapper::Wrapper* w) { return w->SetTimer(Ew::New<Structures::TimerData>()); }},
  };
  wrapper->SetOSDLock(true);
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so a call in the log belongs to the setter just tried.
    XPMSIM_ClearCalls();
    // Both checks are needed: a setter that reached the middleware and failed there would also
    // return a status other than 0, and only the empty log rules that out.
    EXPECT_NE(0, c.call(wrapper));
    EXPECT_TRUE(Calls().empty());
  }
}

}  // namespace
