// Sound settings over the simulated set: fallbacks, languages, audio
// services, the analog mode with picture-in-picture, and the reset.
#include "platform/xpm_audio.h"
#include "platform/xpm_volume.h"
#include "tests/units/Wrapper/WrapperFixture.h"

namespace {

using WrapperTests::WrapperTest;

using WrapperTests::Fallback;

// Each row is read twice, once while the middleware works and once with its function made to fail,
// and the second read must give the row's fallback. The two reads must also differ, because a
// getter that ignored the failure would otherwise pass whenever the stored value happened to equal
// the fallback.
TEST_F(WrapperTest, AudioGettersFallBackWhenTheMiddlewareFails) {
  const Fallback cases[] = {
      {"XPM_GetVolume", [](Wrapper::Wrapper* w) { return w->GetVolume(); }, 33},
      {"XPM_GetSpeaker", [](Wrapper::Wrapper* w) { return int32_t{w->GetSpeaker()}; }, 1},
      {"XPM_GetPreferredAudioDecodeMode", [](Wrapper::Wrapper* w) { return w->GetPreferAudioDecodeMode(); }, 1},
      {"XPM_GetAudioDecodeMode", [](Wrapper::Wrapper* w) { return w->GetAudioDecodeMode(); }, 1},
      {"XPM_GetMute", [](Wrapper::Wrapper* w) { return w->OnGetMute(); }, 0},
      {"XPM_GetNumAudioServices", [](Wrapper::Wrapper* w) { return w->HasAlternateAudio(); }, 0},
      {"XPM_GetPreferredAudioLanguage", [](Wrapper::Wrapper* w) { return w->GetPreferAudioLanguage(); }, 0},
      {"XPM_GetAudioReceptionInfo", [](Wrapper::Wrapper* w) { return int32_t{w->IsStereo_Present()}; }, 0},
  };
  // Values the middleware holds differ from every fallback.
  ASSERT_EQ(0, XPM_SetVolume(70));
  // Speaker and current decode mode are set to 0 against fallbacks of 1, mute and language to
  // values read as 1 against fallbacks of 0. The service count and the stereo flag are not set
  // here, so those two rows rely on the simulated start state giving something other than 0.
  ASSERT_EQ(0, XPM_SetSpeaker(0));
  ASSERT_EQ(0, XPM_SetPreferredAudioDecodeMode(2));
  ASSERT_EQ(0, XPM_SetAudioDecodeMode(XPM_WINDOW(0), 0));
  ASSERT_EQ(0, XPM_SetMute(8, 1));
  ASSERT_EQ(0, XPM_SetPreferredAudioLanguage("spa"));
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.function);
    int32_t healthy = c.get(wrapper);
    XPMSIM_FailCall(c.function, 5);
    EXPECT_EQ(c.expected, c.get(wrapper));
    // Passing 0 ends the failure, so it cannot reach the rows that follow.
    XPMSIM_FailCall(c.function, 0);
    EXPECT_NE(c.expected, healthy);
  }
}

// Numbers without a language of their own, such as 5 and -1, store "eng", yet the property keeps
// the number as it was given. In the other direction a code outside the three known ones, such as
// "deu", reads as 0, the number of English.
TEST_F(WrapperTest, AudioLanguageNumbersMapToCodesAndBack) {
  const std::pair<int32_t, const char*> set_cases[] = {{0, "eng"}, {1, "spa"}, {2, "fre"}, {5, "eng"}, {-1, "eng"}};
  for (const auto& [number, code] : set_cases) {
    wrapper->OnSetDigitalPreference(number);
    EXPECT_EQ(number, wrapper->DigitalPreference);
    char stored[XPM_LANGUAGE_SIZE] = {};
    ASSERT_EQ(0, XPM_GetPreferredAudioLanguage(stored));
    EXPECT_STREQ(code, stored);
  }
  const std::pair<const char*, int32_t> get_cases[] = {{"spa", 1}, {"fre", 2}, {"eng", 0}, {"deu", 0}};
  for (const auto& [code, number] : get_cases) {
    ASSERT_EQ(0, XPM_SetPreferredAudioLanguage(code));
    EXPECT_EQ(number, wrapper->OnGetDigitalPreference()) << code;
  }
}

// Entries 1 ("en") and 3 ("engl") have the wrong length and index 9 lies past the list, so all
// three give null. The badly sized entries still count as services, which is why the total is 4
// and "spa" keeps index 2.
TEST_F(WrapperTest, AudioServiceLanguageNeedsExactlyThreeLetters) {
  ASSERT_EQ(0, XPMSIM_SetAudioServices(0, "eng,en,spa,engl"));
  EXPECT_EQ(4, wrapper->HasAlternateAudio());
  XString english = wrapper->GetAudioServiceLang(0);
  ASSERT_NE(nullptr, english);
  EXPECT_EQ(u"eng", std::u16string(english));
  EXPECT_EQ(nullptr, wrapper->GetAudioServiceLang(1));
  EXPECT_EQ(nullptr, wrapper->GetAudioServiceLang(3));
  EXPECT_EQ(nullptr, wrapper->GetAudioServiceLang(9));
  ASSERT_EQ(0, wrapper->SetAudioService(2));
  EXPECT_EQ(2, wrapper->GetCurrentAudioIndex());
}

// With a single window only the preferred mode is written. Once the dual window is on, the same
// setter also writes the decode mode of window 1, and the last read asks the middleware for that
// window to confirm it.
TEST_F(WrapperTest, AnalogModeFollowsIntoTheSubWindowWhilePictureInPictureIsOn) {
  wrapper->OnSetMTS(2);
  EXPECT_EQ(std::vector<std::string>{"XPM_SetPreferredAudioDecodeMode(2)"},
            CallsOf("XPM_SetPreferredAudioDecodeMode"));
  EXPECT_TRUE(CallsOf("XPM_SetAudioDecodeMode").empty());
  ASSERT_EQ(0, XPM_SetDualWindow(1));
  // Drops the calls of the first OnSetMTS, so the log below belongs to the second one alone.
  XPMSIM_ClearCalls();
  wrapper->OnSetMTS(2);
  EXPECT_EQ(2, wrapper->MTS);
  EXPECT_EQ(std::vector<std::string>{"XPM_SetAudioDecodeMode(1, 2)"}, CallsOf("XPM_SetAudioDecodeMode"));
  EXPECT_EQ(2, wrapper->OnGetMTS());
  int sub = 0;
  ASSERT_EQ(0, XPM_GetAudioDecodeMode(XPM_WINDOW(1), &sub));
  EXPECT_EQ(2, sub);
}

// Any non-zero input is stored as 1: the 5, 9, 3 and 4 used here would come back unchanged if the
// setters kept the raw number.
TEST_F(WrapperTest, SoundSwitchesAreStoredAsFlags) {
  wrapper->OnSetSRSTruSurround(5);
  wrapper->OnSetAutoVolumeLevel(9);
  wrapper->OnSetMutePreference(3);
  EXPECT_EQ(1, wrapper->OnGetSRSTruSurround());
  EXPECT_EQ(1, wrapper->OnGetAutoVolumeLevel());
  EXPECT_EQ(1, wrapper->OnGetMutePreference());
  wrapper->OnSetMute(4);
  EXPECT_EQ(1, wrapper->OnGetMute());
  wrapper->OnSetMute(0);
  EXPECT_EQ(0, wrapper->OnGetMute());
}

// The reset's calls, including the unmute that follows an unreadable mute
// state, against the reviewed log.
TEST_F(WrapperTest, AudioResetMatchesTheGoldenLog) {
  std::vector<std::string> log;
  ASSERT_EQ(0, XPM_SetMute(8, 1));
  ASSERT_EQ(0, XPM_SetBass(20));
  XPMSIM_ClearCalls();
  log.push_back("-- muted");
  wrapper->ResetAudio();
  for (const std::string& call : Calls()) log.push_back(call);
  log.push_back("-- mute state unreadable, every step failing before it");
  // These failures are set up after the first pass is logged, so the golden file holds the same
  // reset twice, first with working calls and then with failing ones.
  for (const char* f : {"XPM_SetPreferredAudioDecodeMode", "XPM_SetPreferredAudioLanguage", "XPM_ResetAudioDefaults",
                        "XPM_GetMute"})
    XPMSIM_FailCall(f, 3);
  XPMSIM_ClearCalls();
  wrapper->ResetAudio();
  for (const std::string& call : Calls()) log.push_back(call);
  ExpectGolden("audio_reset", log);
  // Bass was moved to 20 before the first pass, so 50 can only come from the reset.
  EXPECT_EQ(50, wrapper->GetBass()) << "flat";
  EXPECT_EQ(0, wrapper->OnGetMute());
}

}  // namespace
