// The factory code table: each code's calls to the set, its result and
// return value, the factory-mode gate, the white-balance selection and the
// repeat guard of channel discovery.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "factory_fixture.h"
#include "platform/xpm_caption.h"
#include "platform/oam.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"

namespace {

using FactoryTesting::Result;
using FactoryTesting::Send;
using TestSupport::MiddlewareCalls;
using Calls = std::vector<std::string>;

// Checks the factory command codes by sending each one as a 32-bit number and comparing the
// outcome with what is expected. Send hands back the return value and the result's kind, form,
// value and text, while the platform log behind MiddlewareCalls gives the calls the code made on
// the set. The tests share the simulated platform and the interpreter's state, so a test enters
// factory mode before it sends codes that need it and clears the log just before the step it
// measures. Later tests follow state that lasts from one code to the next: the selected drive, the
// saved source and the time of the last discovery.
class FactoryTable : public FactoryTesting::FactorySet {};

TEST_F(FactoryTable, EachCodeMakesItsCallsAndResult) {
  struct Case {
    const char* name;
    std::uint32_t code;
    // Passed to Send with the code. The rows show it can suppress a code: power off and mute with
    // a nonzero flag make no call and give no result, yet still return 1.
    std::int32_t flag;
    std::function<void()> before;  // state the code meets, set before the call log starts
    Calls calls;                   // every call of the set, in order
    // 1 does not mean that something happened: codes that are out of range or suppressed by the
    // flag return it too. The rows with 0 are the failing optical output call and the restore with
    // nothing saved.
    int returned;
    std::int32_t kind;
    // Compared for menu and message results only; in other rows the 0 is just a filler.
    std::int32_t form;
    // Compared unless the kind is kResultNone. For a command result it is the code passed on,
    // which can differ from the one sent: picture mode 6 arrives as 0x40BFCF33 and gives 0x40BE52.
    std::int32_t value;
    const char* text;
  };
  // The loop calls before() for every row, and calling an empty std::function throws, so rows
  // without preparation need this do-nothing callable.
  const auto none = [] {};
  // Several codes carry their setting in the low byte. For hue, 0x32 is 50 and gives 0, 0x64 is
  // 100 and gives 50, and 0x65 lies past the end, so no call is made. Balance uses the same offset
  // (0x00 gives -50), while volume takes the byte as it is (0x32 gives 50). The caption rows start
  // from a prepared value to show the ends of a cycle: size 3 goes on to 0, and a colour missing
  // from the cycle goes to 0x0.
  const Case cases[] = {
      {"hue 0", 0x40E20332u, 0, none, {"XPM_SetHue(0, 0)"}, 1, factory::kResultMenu, factory::kFormPictureMenu, 6, ""},
      {"hue +50", 0x40E20364u, 0, none, {"XPM_SetHue(0, 50)"}, 1, factory::kResultMenu, factory::kFormPictureMenu, 6, ""},
      {"hue range ends", 0x40E20365u, 0, none, {}, 1, factory::kResultNone, 0, 0, ""},
      {"saturation", 0x40E20264u, 0, none, {"XPM_SetSaturation(0, 100)"}, 1, factory::kResultMenu,
       factory::kFormPictureMenu, 5, ""},
      {"volume", 0x40E21032u, 0, none, {"XPM_SetVolume(50)"}, 1, factory::kResultMenu, factory::kFormCommonVolumeBar,
       0, ""},
      {"balance", 0x40E21300u, 0, none, {"XPM_SetBalance(-50)"}, 1, factory::kResultMenu, factory::kFormSoundMenu, 1,
       ""},
      {"red drive", 0x40E233FDu, 0, none, {"OAM_SetCustomizedProperty(57, 253)"}, 1, factory::kResultValue, 0, 253,
       "RDRV"},
      {"blue drive read", 0x40E334CBu, 0, [] { OAM_SetCustomizedProperty(59, 120); },
       {"OAM_GetCustomizedProperty(59)"}, 1, factory::kResultValue, 0, 120, "BDRV"},
      {"caption colour not in the table", 0x40BFF708u, 0, [] { XPM_SetAdvancedCaptionProperty(7, 0x123456); },
       {"XPM_GetAdvancedCaptionProperty(7)", "XPM_SetAdvancedCaptionProperty(7, 0x0)"}, 1, factory::kResultMenu,
       factory::kFormDigitalCCMenu, 3, ""},
      {"caption colour wraps", 0x40BFFB04u, 0, [] { XPM_SetAdvancedCaptionProperty(5, 0xAB00AB); },
       {"XPM_GetAdvancedCaptionProperty(5)", "XPM_SetAdvancedCaptionProperty(5, 0xff000000)"}, 1,
       factory::kResultMenu, factory::kFormDigitalCCMenu, 7, ""},
      {"caption size wraps", 0x40BFF40Bu, 0, [] { XPM_SetAdvancedCaptionProperty(3, 3); },
       {"XPM_GetAdvancedCaptionProperty(3)", "XPM_SetAdvancedCaptionProperty(3, 0x0)"}, 1, factory::kResultMenu,
       factory::kFormDigitalCCMenu, 0, ""},
      {"captions on, service 5", 0x40BFB24Du, 0, none,
       {"XPM_SetCaptionRenderState(0, 1)", "XPM_SetCaptionRenderState(0, 0)", "XPM_SetPreferredBasicCaptionService(5)",
        "XPM_SetCaptionRenderState(0, 1)"},
       1, factory::kResultNone, 0, 0, ""},
      {"power off", 0x40BF7F80u, 0, none, {"XPM_StandbyMode(30, 0)"}, 1, factory::kResultNone, 0, 0, ""},
      {"power off, flag set", 0x40BF7F80u, 1, none, {}, 1, factory::kResultNone, 0, 0, ""},
      {"mute", 0x40BF10EFu, 0, none, {}, 1, factory::kResultCommand, 0, 0x40BF10EF, ""},
      {"mute, flag set", 0x40BF10EFu, 7, none, {}, 1, factory::kResultNone, 0, 0, ""},
      {"picture mode 1", 0x40BFCD32u, 0, none, {}, 1, factory::kResultCommand, 0, 0x40BFCD, ""},
      {"picture mode 6", 0x40BFCF33u, 0, none, {}, 1, factory::kResultCommand, 0, 0x40BE52, ""},
      {"picture mode 0", 0x40BFD22Du, 0, none, {}, 1, factory::kResultCommand, 0, 0x40BE50, ""},
      {"analog channel 3", 0x40EB03FCu, 0, none,
       {"XPM_GetSourceID(0)", "XPM_SetSource(0, 0)", "XPM_StartChannelDiscovery(3, 1, 0, 1, 0, 1)",
        "XPM_SetChannel(0, 3, 0)", "XPM_SetChannel(0, 3, 0)", "XPM_SetChannel(0, 3, 0)"},
       1, factory::kResultNone, 0, 0, ""},
      {"past the analog channels", 0x40EB6400u, 0, none, {}, 1, factory::kResultNone, 0, 0, ""},
      {"external input 3", 0x40EB837Cu, 0, none, {"XPM_GetSourceID(3)", "XPM_SetSource(0, 12)"}, 1,
       factory::kResultMenu, factory::kFormExternalInputDialog, 3, ""},
      {"backlight maximum, preset 0", 0x40EE42BDu, 0, [] { XPM_SetVideoPreset(nullptr, 0); },
       {"XPM_GetVideoPreset(0)", "XPM_SetBacklight(50)"}, 1, factory::kResultNone, 0, 0, ""},
      {"backlight minimum, preset 2", 0x40EE43BCu, 0, [] { XPM_SetVideoPreset(nullptr, 2); },
       {"XPM_GetVideoPreset(0)", "XPM_SetBacklight(0)"}, 1, factory::kResultNone, 0, 0, ""},
      {"backlight minimum, preset 0, within the panel's range", 0x40EE43BCu, 0, [] { XPM_SetVideoPreset(nullptr, 0); },
       {"XPM_GetVideoPreset(0)", "XPM_SetBacklight(0)"}, 1, factory::kResultNone, 0, 0, ""},
      {"audio return channel on", 0x40EE9977u, 0, none,
       {"OAM_hdmiswitch_GetARCPort()", "OAM_hdmiswitch_SetARC(1, 1)"}, 1, factory::kResultMessage,
       factory::kFormLargeMessage, 0x30, "ARC:enabled"},
      {"audio return channel off", 0x40EED32Cu, 0, none,
       {"OAM_hdmiswitch_GetARCPort()", "OAM_hdmiswitch_SetARC(1, 0)"}, 1, factory::kResultMessage,
       factory::kFormLargeMessage, 0x30, "ARC:disabled"},
      {"NVRAM erase", 0x40EEFF00u, 0, none, {"SI_EraseNVRAM()"}, 1, factory::kResultMessage,
       factory::kFormLargeMessage, 0x30, "E2P CLEAR"},
      {"decode mode SAP", 0x40EEAD52u, 0, none,
       {"XPM_GetPreferredAudioDecodeMode()", "XPM_SetPreferredAudioDecodeMode(2)"}, 1, factory::kResultMenu,
       factory::kFormSoundMenu, 0, ""},
      {"optical output fails", 0x40EEE619u, 0, [] { XPMSIM_FailCall("XPM_SetSpdifFormat", 5); },
       {"XPM_GetSpdifFormat()", "XPM_SetSpdifFormat(1)"}, 0, factory::kResultNone, 0, 0, ""},
      {"up-scaler on", 0x40EE609Fu, 0, [] { XPM_SetSuperResolutionStatus(nullptr, 0); },
       {"XPM_GetSuperResolutionStatus(0)", "XPM_SetSuperResolutionStatus(0, 1)", "XPM_SetSuperResolutionLevel(0, 5)"},
       1, factory::kResultMessage, factory::kFormSmallMessage, 0x30, "Ambrel :enable"},
      {"LED cycle", 0x40EE3CC3u, 0, none, {"OAM_Led_SetState(11)"}, 1, factory::kResultNone, 0, 0, ""},
      {"3D on", 0x40EE11EEu, 0, none, {"XPM_3DTV_SetMode(2)", "XPM_3DTV_SetOutput(1)"}, 1, factory::kResultNone, 0, 0,
       ""},
      {"model index 6", 0x40F244BBu, 0, none,
       {"OAM_SetCustomizedProperty(18, 68)", "OAM_SetCustomizedProperty(19, 12)", "BCM_SetModel(0)"}, 1,
       factory::kResultNone, 0, 0, ""},
      {"restore with nothing saved", 0xD0000000u, 0, none, {}, 0, factory::kResultNone, 0, 0, ""},
      {"leave factory mode", 0x40EE03FCu, 0, none,
       {"OAM_GetModelInfo()", "BCM_ControlPrintf(1, 1)", "OAM_Led_SetState(1)", "MPLCore_GpioSetPin(75, 0)",
        "OAM_GetCustomizedProperty(26)", "OAM_SetCustomizedProperty(26, 0)"},
       1, factory::kResultCommand, 0, 0x40EE03FC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    factory::ResetState();
    TVCTL_ResetPlatform();
    XPMSIM_SetCallRecording(1);
    EnterFactoryMode();
    c.before();
    // The preparation uses the same middleware functions that the log records, for instance
    // XPM_SetVideoPreset. Clearing any earlier would put those calls in front of the expected list
    // and break the exact comparison.
    XPMSIM_ClearCalls();
    Result r = Send(c.code, "", c.flag);
    EXPECT_EQ(MiddlewareCalls(), c.calls);
    EXPECT_EQ(r.returned, c.returned);
    EXPECT_EQ(r.kind, c.kind);
    // The form is meaningful only when a screen is to be shown, so it is left unchecked for values
    // and commands.
    if (c.kind == factory::kResultMenu || c.kind == factory::kResultMessage) {
      EXPECT_EQ(r.form, c.form);
    }
    if (c.kind != factory::kResultNone) {
      EXPECT_EQ(r.value, c.value);
    }
    EXPECT_EQ(r.text, c.text);
    if (c.code == 0x40BFB24Du) {
      // The caption switch is a request of the screen, logged apart.
      EXPECT_EQ(TVCTL_HasRequest("XPM_EnableCaptionRender 1"), 1);
    }
  }
}

// Outside factory (and service) mode the codes that change the set do
// nothing, give no result and are still taken.
TEST_F(FactoryTable, CodesThatChangeTheSetNeedFactoryMode) {
  // Sent without entering factory mode first, which is the condition under test. A new code that
  // changes the set belongs in this list as well as in the table above.
  const std::uint32_t gated[] = {
      0x40E20332u, 0x40E21050u, 0x40E233FDu, 0x40E333CCu, 0x40EA00FFu, 0x40EA01FEu, 0x40EA41BEu, 0x40EA42BDu,
      0x40EA43BCu, 0x40EB02FDu, 0x40EB817Eu, 0x40EE00FFu, 0x40EE04FBu, 0x40EE11EEu, 0x40EE1CE3u, 0x40EE30CFu,
      0x40EE31CEu, 0x40EE42BDu, 0x40EE43BCu, 0x40EE7F80u, 0x40EE7F81u, 0x40EE9F60u, 0x40EEA35Cu, 0x40EEF00Fu,
      0x40EEF906u, 0x40EEFF00u, 0x40AAFF00u, 0x40AAFA05u, 0x40F244BBu, 0xCFA90FFFu, 0xD0000000u,
  };
  for (std::uint32_t code : gated) {
    SCOPED_TRACE(::testing::Message() << std::hex << code);
    XPMSIM_ClearCalls();
    // The same text goes with every code, so a code that takes a text argument is stopped by the
    // gate and not by an empty string.
    Result r = Send(code, "00:1a:7d:21:0c:50");
    EXPECT_EQ(MiddlewareCalls(), Calls{});
    EXPECT_EQ(r.kind, factory::kResultNone);
    EXPECT_EQ(r.returned, 1);
  }
  // Service mode opens the same gate.
  factory::SetServiceMode(true);
  // Leaves only the hue code's own call for the exact comparison below.
  XPMSIM_ClearCalls();
  EXPECT_EQ(Send(0x40E20332u).kind, factory::kResultMenu);
  EXPECT_EQ(MiddlewareCalls(), Calls{"XPM_SetHue(0, 0)"});
}

TEST_F(FactoryTable, EnteringFactoryModeOpensTheSerialLineAndMirrorsTheFlag) {
  Result r = Send(factory::kCodeFactoryMode);
  EXPECT_EQ(r.kind, factory::kResultCommand);
  // The value is brought to the unsigned type of the codes, so that the comparison does not mix
  // signed and unsigned numbers.
  EXPECT_EQ(static_cast<std::uint32_t>(r.value), factory::kCodeFactoryMode);
  EXPECT_EQ(bInFactoryMode, 1);
  EXPECT_EQ(XPMSIM_GpioPin(75), 1);
  // Starts at the value that would be wrong here, so the check passes only if the read fills it
  // in. The later read works the same way round: the variable still holds 1 when 0 is expected.
  int mirrored = 0;
  ASSERT_EQ(OAM_GetCustomizedProperty(26, &mirrored), 0);
  EXPECT_EQ(mirrored, 1);
  // Leaving through the GUI's factory-mode exit.
  factory::InstallHooks();
  // Reaches the interpreter through the exit hook, so InstallHooks has to come first. The hook is
  // removed right afterwards so that it does not stay installed for later tests.
  FactoryCommandExitMMode(0);
  XPM_SetFactoryExitHook(nullptr);
  EXPECT_EQ(bInFactoryMode, 0);
  EXPECT_EQ(XPMSIM_GpioPin(75), 0);
  EXPECT_EQ(XPMSIM_LedState(), 1);
  ASSERT_EQ(OAM_GetCustomizedProperty(26, &mirrored), 0);
  EXPECT_EQ(mirrored, 0);
}

// The service menu's model choice goes through the interpreter's model table.
TEST_F(FactoryTable, TheServiceModelChoiceWritesTheModelTablesRow) {
  factory::InstallHooks();
  // The choice travels through the model-select hook, which must be installed before this call.
  ASSERT_EQ(ServiceSelectModel(10), 0);
  XPM_SetFactoryExitHook(nullptr);
  XPM_SetModelSelectHook(nullptr);
  EXPECT_EQ(XPMSIM_SelectedModel(), 10);
  int id = 0, configuration = 0;
  // Properties 18 and 19 are the pair that the model code in the table writes too: 68 and 12 for
  // index 6, 0x51 and 9 for index 10 here.
  OAM_GetCustomizedProperty(18, &id);
  OAM_GetCustomizedProperty(19, &configuration);
  EXPECT_EQ(id, 0x51);
  EXPECT_EQ(configuration, 9);
  EXPECT_EQ(XPMSIM_ModelGroup(), 2);
}

// The gain steps act on the drive the last red or blue code selected; any
// other code in between drops the selection, the test pattern keeps it.
TEST_F(FactoryTable, GainStepsFollowTheLastDriveCode) {
  EnterFactoryMode();
  auto red = [] {
    // -1 is no valid drive, so a read that fails cannot pass for an expected value.
    int value = -1;
    OAM_GetCustomizedProperty(57, &value);
    return value;
  };
  // The low byte 0x64 sets the drive to 100 and selects red, and the step code 0x40EE1CE3 then
  // adds 1, giving 101.
  Send(0x40E23364u);  // red 100
  Result stepped = Send(0x40EE1CE3u);
  EXPECT_EQ(stepped.kind, factory::kResultValue);
  EXPECT_EQ(stepped.text, "RDRV");
  EXPECT_EQ(red(), 101);

  // Sets red back to 100 and selects it again, so that only the hue code in between can explain
  // why the step does nothing.
  Send(0x40E23364u);
  Send(0x40E20332u);  // hue: unrelated
  EXPECT_EQ(Send(0x40EE1CE3u).kind, factory::kResultNone);
  EXPECT_EQ(red(), 100);

  Send(0x40E23364u);
  Send(0xCFA90FFFu);
  // This code steps down by 4: 100 - 4 = 96. It still finds red selected after the test pattern.
  EXPECT_EQ(Send(0x40EE1FE0u).value, 96);
  EXPECT_EQ(red(), 96);

  Send(0x40E233FDu);  // 253
  // Steps up by 4. A step that would leave 0 to 255 is refused and not cut to the limit, so the
  // drive stays at 253 and does not become 255.
  Result over = Send(0x40EE1EE1u);
  EXPECT_EQ(over.kind, factory::kResultNone) << "253 + 4 is past 255";
  EXPECT_EQ(red(), 253);

  Send(0x40E334CBu);  // reading blue selects blue
  // Written straight to the property and not by a code, so no other code comes between the
  // selection of blue and the step.
  OAM_SetCustomizedProperty(59, 3);
  Result blue = Send(0x40EE1FE0u);
  EXPECT_EQ(blue.kind, factory::kResultNone) << "3 - 4 is below 0";
}

// One code moves through the presets, and the next one depends only on the present one. Presets 0
// and 4 alternate, as do 1 and 5; 2 leads into the first pair and 3 into the second, and neither
// is reached again.
TEST_F(FactoryTable, TheEqualiserWalksItsPresets) {
  EnterFactoryMode();
  struct Walk {
    int from;
    std::vector<int> next;
  };
  const Walk walks[] = {{0, {4, 0, 4}}, {1, {5, 1, 5}}, {3, {1, 5, 1}}, {2, {0, 4, 0}}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.from);
    // Each walk sets its own start, so it does not depend on where the previous walk ended.
    ASSERT_EQ(XPM_SetEqualizerPreset(w.from), 0);
    for (int expected : w.next) {
      Result r = Send(0x40EE738Cu);
      EXPECT_EQ(r.form, factory::kFormAdvancedSoundSettingsMenu);
      int preset = -1;
      XPM_GetEqualizerPreset(&preset);
      EXPECT_EQ(preset, expected);
    }
  }
}

TEST_F(FactoryTable, TheTestPatternSavesTheSourceThatTheRestoreCodePutsBack) {
  EnterFactoryMode();
  int before = 0;
  ASSERT_EQ(XPM_GetCurrentSource(nullptr, &before), 0);
  Result pattern = Send(0xCFA90FFFu);
  EXPECT_EQ(pattern.kind, factory::kResultCommand);
  // The prefix keeps only the setters, in order; calls with other names are not checked here.
  EXPECT_EQ(MiddlewareCalls("XPM_Set"),
            (Calls{"XPM_SetExtOemPathProperty(0, 122, 18)", "XPM_SetVideoPreset(0, 4)", "XPM_SetBacklight(100)",
                   "XPM_SetDCRBacklight(0)", "XPM_SetColorTemperature(10)"}));
  // Another input, then the restore: the saved source comes back and the
  // screens are cleared on a later command.
  int other = 0;
  ASSERT_EQ(XPM_GetSourceID(2, &other), 0);
  ASSERT_EQ(XPM_SetSource(nullptr, other), 0);
  // The change of input above is itself an XPM_SetSource call and would otherwise be taken for
  // part of the restore.
  XPMSIM_ClearCalls();
  EXPECT_EQ(Send(0xD0000000u).returned, 1);
  // Clearing the screens appears as a dispatched code, 0x40EA42BD, and none of that code's own
  // work is in the log yet. Without a saved source the same restore code returns 0 and makes no
  // call, as the table shows.
  EXPECT_EQ(MiddlewareCalls(), (Calls{"XPM_SetSource(0, " + std::to_string(before) + ")",
                                      "OAM_CustomDispatchFactoryCommand(0x40EA42BD)"}));
}

// 0x40AA discovery repeats within 6 seconds of the set's monotonic clock are
// the remote repeating itself, whatever happens to the TV clock.
TEST_F(FactoryTable, TheRepeatGuardCountsSecondsOfTheSetsClock) {
  struct Case {
    const char* name;
    std::uint32_t gap_ms;
    bool clock_back;
    // Total for both sends of a row: 1 means that the second was dropped as a repeat, 2 that it
    // ran.
    std::size_t discoveries;
  };
  // The limit itself is outside the guard: 5000 ms is still a repeat, 6000 ms is not. Each gap is
  // tried with and without a change of the TV clock, and the count must stay the same.
  const Case cases[] = {
      {"5 s apart", 5000, false, 1},
      {"6 s apart", 6000, false, 2},
      {"6 s apart, TV clock an hour back", 6000, true, 2},
      {"5 s apart, TV clock an hour back", 5000, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the discovery of the previous row, which could otherwise make this row's first send
    // look like a repeat.
    factory::ResetState();
    EnterFactoryMode();
    EXPECT_EQ(Send(0x40AAFF00u).returned, 1);
    TVCTL_AdvanceClock(c.gap_ms);
    if (c.clock_back) {
      XPM_LocalTime now{};
      ASSERT_EQ(XPM_GetLocalTime(&now), 0);
      // Hour 0 becomes 23, so that the field stays within a day.
      now.hour = now.hour == 0 ? 23 : now.hour - 1;
      // Done between the two sends, where a guard reading the TV clock would go wrong: 6 s later
      // with the hour put back would look like 3594 s earlier.
      ASSERT_EQ(XPM_SetLocalTime(now), 0);
    }
    // A dropped repeat still returns 1, so only the number of discoveries tells the two outcomes
    // apart.
    EXPECT_EQ(Send(0x40AAFF00u).returned, 1);
    EXPECT_EQ(MiddlewareCalls("XPM_StartChannelDiscovery").size(), c.discoveries);
  }
  // Another code in between runs it again.
  XPMSIM_ClearCalls();
  // This code starts a discovery of its own, so the expected 2 is one from each code. The clock is
  // not advanced here, which leaves the code in between as the only reason why the second one
  // runs.
  Send(0x40AAFE01u);
  Send(0x40AAFF00u);
  EXPECT_EQ(MiddlewareCalls("XPM_StartChannelDiscovery").size(), 2u);
}

// The tuner is busy for the discovery's 400 ms: the channel comes on the
// third attempt, after two pauses; one that is not there takes 22 attempts.
TEST_F(FactoryTable, DiscoveryRetriesTheChannelOnTheSetsClock) {
  struct Case {
    const char* name;
    std::uint32_t code;
    int returned;
    std::size_t attempts;
    std::uint64_t pauses_ms;
  };
  // There is no pause after the last attempt, so the time is one pause less than the attempts: 3
  // attempts take 2 x 400 = 800 ms, and 22 take 21 x 400 = 8400 ms before the code gives up and
  // returns 0.
  const Case cases[] = {
      {"digital 2-1 on the air", 0x40EEF00Fu, 1, 3, 2 * 400},
      {"digital 17-1 nowhere", 0x40EEF10Eu, 0, 22, 21 * 400},
      {"analog 3 on the air", 0x40EB03FCu, 1, 3, 2 * 400},
  };
  EnterFactoryMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ClearCalls();
    std::uint64_t start = NowMs();
    EXPECT_EQ(Send(c.code).returned, c.returned);
    // An exact match is possible because this is the set's simulated clock; time spent by the test
    // machine does not count.
    EXPECT_EQ(NowMs() - start, c.pauses_ms);
    EXPECT_EQ(MiddlewareCalls("XPM_SetChannel").size(), c.attempts);
  }
}

}  // namespace
