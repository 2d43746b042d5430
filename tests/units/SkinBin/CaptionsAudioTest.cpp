/*
 * Drives the wrapper's caption and audio-track properties against the simulated middleware,
 * checking both what the getters derive and which XPM calls the setters make. Tests prime window 0
 * directly through XPM_ or XPMSIM_ calls, act through the wrapper, then read the state back or
 * filter the call log with CallsOf. A log check covers the calls since the last XPMSIM_ClearCalls,
 * so the place of each clear decides what an expectation counts. Status and settings are reset
 * before each wrapper is built, which keeps one test's choices out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_caption.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"

namespace {

using namespace SkinBinTests;

// The set starts on 2-1, whose line-up lists English and Spanish tracks and
// the caption services cc1, cc3, cs1 and cs2.
class CaptionsAudioTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetStatus();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
    wrapper = NewWrapper(false);
    // Cleared after the wrapper is built, so calls made while building it cannot satisfy or break
    // a check on the log.
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    SkinBinTest::TearDown();
  }
  static int RenderState() {
    // Starting from -1 makes a query that writes nothing show up as a state no test expects.
    int state = -1;
    XPM_GetCaptionRenderState(XPM_WINDOW(0), &state);
    return state;
  }
  static std::pair<int, int> CurrentService() {
    int32_t type = -1, number = -1;
    XPM_GetCurrentCaptionService(XPM_WINDOW(0), &type, &number);
    return {type, number};
  }
  // A failed ASSERT returns from this helper only; the calling test records the failure and
  // carries on.
  void Tune(int major, int minor) { ASSERT_EQ(0, wrapper->SetChannel(major, minor, true, false)); }
  SkinBin::Wrapper* wrapper = nullptr;
};

TEST_F(CaptionsAudioTest, CaptionChoicesReadFromRenderStateAndServices) {
  struct Case {
    const char* name;
    int render;
    int basic;              // preferred basic service, from 1
    std::pair<int, int> current;  // service on screen: type, number
    int ccKey, ccKeyDigital;
  };
  // The analogue key is the preferred basic service. The digital key is the service number for
  // type 0 and the number plus 4 for type 1, so {1, 2} gives 6. Render state 2 turns both keys to
  // 0 whatever the services are, while state 0 still names them.
  const Case cases[] = {
      {"on when muted hides every service", 2, 3, {1, 2}, 0, 0},
      {"basic 1 on", 1, 1, {0, 1}, 1, 1},
      {"captions off still name the service", 0, 4, {0, 3}, 4, 3},
      {"first advanced service", 1, 2, {1, 1}, 2, 5},
      {"second advanced service", 1, 2, {1, 2}, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), c.render));
    ASSERT_EQ(0, XPM_SetPreferredBasicCaptionService(c.basic));
    XPMSIM_SetCaptionService(0, c.current.first, c.current.second);
    EXPECT_EQ(c.ccKey, wrapper->OnGetCCKey());
    EXPECT_EQ(c.ccKeyDigital, wrapper->OnGetCCKeyDigital());
    // The getter also stores its result in the field, which has to agree with the value just
    // returned.
    EXPECT_EQ(c.ccKeyDigital, wrapper->CCKeyDigital);
  }
}

TEST_F(CaptionsAudioTest, CaptionGettersFallBackWhenTheMiddlewareCannotSay) {
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 1));
  // An armed failure lasts until the same call is set to 0 again, as done further down.
  XPMSIM_FailCall("XPM_GetPreferredBasicCaptionService", 3);
  XPMSIM_FailCall("XPM_GetPreferredAdvancedCaptionService", 3);
  EXPECT_EQ(3, wrapper->OnGetCCKey()) << "basic service 2 stands for a failed query";
  EXPECT_EQ(0, wrapper->GetAdvanceCaptionService());
  XPMSIM_FailCall("XPM_GetPreferredBasicCaptionService", 0);
  XPMSIM_FailCall("XPM_GetPreferredAdvancedCaptionService", 0);

  // A service type the choices do not know leaves the digital choice as it was.
  XPMSIM_SetCaptionService(0, 1, 1);
  // This read leaves 5 as the stored choice; the unknown type 7 below must then return it
  // unchanged.
  ASSERT_EQ(5, wrapper->OnGetCCKeyDigital());
  XPMSIM_SetCaptionService(0, 7, 1);
  EXPECT_EQ(5, wrapper->OnGetCCKeyDigital());
}

TEST_F(CaptionsAudioTest, DigitalChoiceSelectsServiceThenSwitchesCaptionsOn) {
  struct Case {
    int choice;
    std::pair<int, int> service;
    int render;
  };
  // The order matters: choice 0 selects no service, so its row expects {1, 2} left over from
  // choice 6, with only the render state moving to 2.
  const Case cases[] = {{1, {0, 1}, 1}, {3, {0, 3}, 1}, {5, {1, 1}, 1}, {6, {1, 2}, 1}, {0, {1, 2}, 2}};
  // Rendering starts at 0, so the first choice has to switch it on itself.
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    wrapper->OnSetCCKeyDigital(c.choice);
    EXPECT_EQ(c.choice, wrapper->CCKeyDigital);
    EXPECT_EQ(c.service, CurrentService());
    EXPECT_EQ(c.render, RenderState());
  }
}

TEST_F(CaptionsAudioTest, ServiceChangeKeepsRenderStateUntilTheChoiceSetsIt) {
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 1));
  XPMSIM_ClearCalls();
  wrapper->OnSetCCKeyDigital(5);
  // Backup switches rendering off for the change, recovery restores it, and
  // with captions already on nothing else is written.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetCaptionRenderState(0, 0)", "XPM_SetCaptionRenderState(0, 1)"}),
            CallsOf("XPM_SetCaptionRenderState"));
  EXPECT_EQ(std::vector<std::string>{"XPM_SetCaptionService(0, 1, 1)"}, CallsOf("XPM_SetCaptionService"));

  // A service the channel does not carry is refused by the middleware.
  wrapper->OnSetCCKeyDigital(7);
  // By the same numbering choice 7 would be service {1, 3}. The refusal leaves {1, 1} from the
  // choice before, and rendering is still restored to 1.
  EXPECT_EQ((std::pair<int, int>{1, 1}), CurrentService());
  EXPECT_EQ(1, RenderState());

  XPMSIM_ClearCalls();
  wrapper->OnSetCCKeyDigital(-1);
  EXPECT_EQ(-1, wrapper->CCKeyDigital);
  EXPECT_TRUE(CallsOf("XPM_SetCaptionService").empty()) << "a negative choice only stores";
  EXPECT_TRUE(CallsOf("XPM_SetCaptionRenderState").empty());
}

TEST_F(CaptionsAudioTest, AnalogChoiceSetsPreferredBasicService) {
  // Starting from 2, the state choice 0 uses, makes the switch to 1 by the analogue choice
  // visible.
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 2));
  wrapper->OnSetCCKey(2);
  int basic = 0;
  ASSERT_EQ(0, XPM_GetPreferredBasicCaptionService(&basic));
  EXPECT_EQ(2, basic);
  EXPECT_EQ(1, RenderState());
  wrapper->OnSetCCKey(0);
  EXPECT_EQ(2, RenderState());
  EXPECT_EQ(0, wrapper->OnGetCCKey());
}

TEST_F(CaptionsAudioTest, CaptionWritesDoNothingUnderTheOsdLock) {
  // The lock is set before the log is cleared, so the checks cover just the three writes tried
  // under it.
  wrapper->SetOSDLock(true);
  XPMSIM_ClearCalls();
  wrapper->SetBasicCaptionService(1);
  wrapper->SetAdvanceCaptionService(1);
  wrapper->OnSetCCKeyDigital(2);
  for (const char* call : {"XPM_SetPreferredBasicCaptionService", "XPM_SetPreferredAdvancedCaptionService",
                           "XPM_SetCaptionService"})
    EXPECT_TRUE(CallsOf(call).empty()) << call;
  EXPECT_EQ(nullptr, wrapper->GetAutoAudioName());
}

TEST_F(CaptionsAudioTest, AudioTrackKeyCyclesTheTracksOfTheChannel) {
  struct Step {
    int index;
    const char* name;
  };
  // 2-1: English and Spanish; 4-1 adds French.
  Tune(2, 1);
  EXPECT_EQ(2, wrapper->HasAlternateAudio());
  EXPECT_EQ("English", A(wrapper->GetAutoAudioName()));
  // Two tracks wrap after two presses: index 0 goes to 1 and back to 0.
  for (Step s : {Step{1, "Spanish"}, Step{0, "English"}}) {
    wrapper->AutoAudioSwitch();
    EXPECT_EQ(s.index, wrapper->OnGetMTSKeyDigital());
    EXPECT_EQ(s.name, A(wrapper->GetAutoAudioName()));
  }
  Tune(4, 1);
  // The result is the number of tracks, 3 here against 2 on 2-1, not a plain yes or no.
  EXPECT_EQ(3, wrapper->HasAlternateAudio());
  for (Step s : {Step{1, "Spanish"}, Step{2, "French"}, Step{0, "English"}}) {
    wrapper->AutoAudioSwitch();
    EXPECT_EQ(s.name, A(wrapper->GetAutoAudioName()));
  }
  // A code the set has no name for is shown as it is; none at all reads "Audio".
  XPMSIM_SetAudioServices(0, "kor,");
  EXPECT_EQ("kor", A(wrapper->GetCurrentAudioService()));
  // The full cycle above ended on index 0, where "kor" was found; index 1 has no code behind the
  // comma.
  wrapper->OnSetMTSKeyDigital(1);
  EXPECT_EQ("Audio", A(wrapper->GetCurrentAudioService()));
}

TEST_F(CaptionsAudioTest, AudioTrackKeyChangesNothingWithOneTrackOrOffTheTuner) {
  Tune(7, 1);
  XPMSIM_ClearCalls();
  wrapper->AutoAudioSwitch();
  EXPECT_TRUE(CallsOf("XPM_SetAudioService").empty()) << "one track";

  ASSERT_EQ(0, wrapper->SetSource(0, 15));
  XPMSIM_ClearCalls();
  wrapper->AutoAudioSwitch();
  EXPECT_TRUE(CallsOf("XPM_SetAudioService").empty());
  // Both setters are checked because the key has two ways to act: choosing a track on digital
  // channels and a decode mode on analogue ones.
  EXPECT_TRUE(CallsOf("XPM_SetPreferredAudioDecodeMode").empty());
  EXPECT_EQ("NOT AVAILABLE", A(wrapper->GetAutoAudioName()));
}

TEST_F(CaptionsAudioTest, AudioTrackKeyOnAnAnalogChannelCyclesMonoStereoSap) {
  Tune(3, 0);
  // Fixes the start of the cycle at mode 0, Mono, so the three presses pass Stereo and SAP and
  // wrap back to Mono.
  ASSERT_EQ(0, XPM_SetPreferredAudioDecodeMode(0));
  EXPECT_EQ("Mono", A(wrapper->GetAutoAudioName()));
  for (const char* name : {"Stereo", "SAP", "Mono"}) {
    wrapper->AutoAudioSwitch();
    EXPECT_EQ(name, A(wrapper->GetAutoAudioName()));
  }
  wrapper->OnSetMTSKey(2);
  EXPECT_EQ(2, wrapper->MTSKey);
  EXPECT_EQ(2, wrapper->OnGetMTSKey());
}

}  // namespace
