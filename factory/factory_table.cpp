// The factory code table: each code's operation and the result it hands to
// the GUI.
#include <cstring>

#include "factory/factory_operations.h"
#include "platform/bkni.h"
#include "platform/factory_board.h"
#include "platform/mplcore.h"
#include "platform/oam.h"
#include "platform/xpm.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_caption.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_power.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_volume.h"

namespace factory {
namespace {

constexpr int kDiscoveryRepeatSeconds = 6;
constexpr int kSourceTypeNothingToDo = 11;
// RestoreSource hands this code to FollowUp, and Dispatch answers it by passing it to the GUI as a
// raw command, provided the set is in an allowed mode.
constexpr std::uint32_t kCodeClearAll = 0x40EA42BDu;

// The second field stays false here. Failed sets it to true, and that is what makes the previous
// code stay. The value is what the caller gets back, 1 unless an operation has its own number to
// report.
Outcome Done(int value = 1) { return Outcome{value, false}; }
// A failing call ends the entry: no result, the previous code stays.
Outcome Failed() { return Outcome{0, true}; }

// Many codes carry their data in the second-lowest byte and its complement in the lowest:
// 0x40EB847B gives 0x84 here and 0x7B from LowByte, and the two add up to 0xFF. The value ranges
// handled in Ranges mostly put the value in the lowest byte instead, so pick the helper by the
// layout of the code.
int DataByte(std::uint32_t code) { return static_cast<int>((code >> 8) & 0xFF); }
int LowByte(std::uint32_t code) { return static_cast<int>(code & 0xFF); }

// Rendering is switched on and off again first, so the preferred service changes while captions
// are not being drawn. The last two calls leave captions showing whatever their state was before.
// A failing step does not stop the ones after it.
void ShowCaptions(int basic_service) {
  Check("XPM_SetCaptionRenderState", XPM_SetCaptionRenderState(kMainWindow, 1));
  Check("XPM_SetCaptionRenderState", XPM_SetCaptionRenderState(kMainWindow, 0));
  Check("XPM_SetPreferredBasicCaptionService", XPM_SetPreferredBasicCaptionService(basic_service));
  Check("XPM_SetCaptionRenderState", XPM_SetCaptionRenderState(kMainWindow, 1));
  Check("XPM_EnableCaptionRender", XPM_EnableCaptionRender(1));
}

// Advanced caption property: the next value, back to 0 above `highest`, or
// the next caption colour (highest < 0).
void StepCaptionProperty(int property, int highest) {
  int value = 0;
  bool read = Check("XPM_GetAdvancedCaptionProperty", XPM_GetAdvancedCaptionProperty(property, &value));
  int next;
  if (highest < 0) {
    // A colour not in the table counts as the first one.
    int index = read ? CaptionColourIndex(static_cast<std::uint32_t>(value)) : 0;
    // The modulo wraps the last colour to the first. After a failed read the index is 0, so the
    // property is set to the second colour of the table.
    next = static_cast<int>(CaptionColour((index + 1) % CaptionColourCount()));
  } else {
    // An unread value starts the cycle again.
    next = read ? value + 1 : 0;
    // With highest 3 the values run 0, 1, 2, 3 and then 0 again. A stored value already above the
    // limit also goes back to 0.
    if (next > highest) next = 0;
  }
  Check("XPM_SetAdvancedCaptionProperty", XPM_SetAdvancedCaptionProperty(property, next));
}

// Looks up the property behind a caption code, steps it once and names the matching line of the
// digital caption menu for the GUI. A code without a row changes nothing and leaves the result
// untouched, yet still counts as done.
Outcome CaptionProperty(std::uint32_t code, FactoryResult* result) {
  struct Row {
    std::uint32_t code;
    int property;
    // Any negative value selects the colour branch of StepCaptionProperty; otherwise this is the
    // last value before the cycle returns to 0.
    int highest;  // -1: colour
    int item;
  };
  static constexpr Row kRows[] = {
      {0x40BFF40Bu, 3, 3, 0},  {0x40BFF50Au, 4, 7, 1},  {0x40BFF609u, 6, 6, 2},   {0x40BFF708u, 7, -1, 3},
      {0x40BFF807u, 8, 4, 4},  {0x40BFF906u, 9, -1, 5}, {0x40BFFA05u, 10, 4, 6},  {0x40BFFB04u, 5, -1, 7},
  };
  for (const Row& row : kRows) {
    if (row.code != code) continue;
    StepCaptionProperty(row.property, row.highest);
    SetResultDisplayMenu(kFormDigitalCCMenu, row.item, result);
    return Done();
  }
  return Done();
}

// The source of external input n, shown in the main window.
void ZapToVideoExt(int input) {
  int source = 0;
  // Without a source ID there is nothing to switch to, so the window keeps its present source
  // instead of being sent to the initial 0.
  if (!Check("XPM_GetSourceID", XPM_GetSourceID(input, &source))) return;
  Check("XPM_SetSource", XPM_SetSource(kMainWindow, source));
}

// The panel takes backlight levels 0 to 100: the minimum is its lowest
// level whatever the preset, never an offset below it.
constexpr int kBacklightLowest = 0;

// The upper level depends on the picture preset: 50 for preset 0 and 100 for the others. The
// preset is read for the minimum as well, so a failed read ends both codes before the backlight is
// touched.
Outcome Backlight(bool maximum) {
  int preset = 0;
  if (!Check("XPM_GetVideoPreset", XPM_GetVideoPreset(kMainWindow, &preset))) return Failed();
  int level = maximum ? (preset == 0 ? 50 : 100) : kBacklightLowest;
  if (!Check("XPM_SetBacklight", XPM_SetBacklight(level))) return Failed();
  return Done();
}

Outcome AudioReturnChannel(bool on, FactoryResult* result) {
  // The port starts at 1 and the return of the query is not examined, so 1 is what SetARC gets if
  // the query writes nothing.
  int port = 1;
  OAM_hdmiswitch_GetARCPort(&port);
  if (!Check("OAM_hdmiswitch_SetARC", OAM_hdmiswitch_SetARC(port, on ? 1 : 0))) return Failed();
  SetResultDisplayMessage(kFormLargeMessage, on ? "ARC:enabled" : "ARC:disabled", kMessageThreeSeconds, result);
  return Done();
}

// Sets child, age and movie ratings, then makes sure bit 1 of the locks mask is on, and changes
// the lock state last, when the ratings are already in place. The calls are independent: one that
// fails does not hold back the rest.
void TestLocks() {
  Check("XPM_SetUsChildRating", XPM_SetUsChildRating(1, 0x1111111, 1, 1));
  Check("XPM_SetUsAgeRating", XPM_SetUsAgeRating(3, 0x10000, 1, 1));
  Check("XPM_SetUsMovieRating", XPM_SetUsMovieRating(2, 1, 1));
  std::uint8_t mask = 0;
  // The mask is written back only if it could be read and bit 1 is still clear. The other bits are
  // carried over: 0x05 becomes 0x07, while 0x02 is not written at all.
  if (Check("XPM_GetParentalLocksMask", XPM_GetParentalLocksMask(&mask)) && (mask & 2u) == 0)
    Check("XPM_SetParentalLocksMask", XPM_SetParentalLocksMask(static_cast<std::uint8_t>(mask | 2u)));
  Check("XPM_SetParentalLocksState", XPM_SetParentalLocksState(2));
}

// Takes the ratings and the lock state back to 0, again with the state last. The locks mask is not
// touched, so the bit TestLocks may have set stays on.
void LocksOff() {
  Check("XPM_SetUsAgeRating", XPM_SetUsAgeRating(5, 0x1111111, 0, 1));
  Check("XPM_SetUsChildRating", XPM_SetUsChildRating(2, 0x1111111, 0, 1));
  Check("XPM_SetUnratedContent", XPM_SetUnratedContent(0));
  Check("XPM_SetUsMovieRating", XPM_SetUsMovieRating(7, 0, 1));
  Check("XPM_SetParentalLocksState", XPM_SetParentalLocksState(0));
}

// Shared on/off switch for settings read and written through plain functions. Any value other than
// 0 counts as on and becomes 0, and 0 becomes 1. The names are passed along because Check reports
// the call by name. The menu result is filled in only after both calls succeed.
Outcome Toggle(const char* get_name, int (*get)(int*), const char* set_name, int (*set)(int), std::int32_t form,
               int item, FactoryResult* result) {
  int value = 0;
  if (!Check(get_name, get(&value))) return Failed();
  if (!Check(set_name, set(value == 0 ? 1 : 0))) return Failed();
  SetResultDisplayMenu(form, item, result);
  return Done();
}

Outcome Equaliser(FactoryResult* result) {
  int preset = 0;
  if (!Check("XPM_GetEqualizerPreset", XPM_GetEqualizerPreset(&preset))) return Failed();
  // The presets swap in pairs: 0 and 4 lead to each other, and so do 1 and 5. Preset 3 joins the
  // second pair at 1, and any other value, such as 2, goes to 0. Repeated presses therefore stay
  // within one pair.
  int next = preset == 1 ? 5 : preset == 0 ? 4 : (preset == 3 || preset == 5) ? 1 : 0;
  if (!Check("XPM_SetEqualizerPreset", XPM_SetEqualizerPreset(next))) return Failed();
  SetResultDisplayMenu(kFormAdvancedSoundSettingsMenu, 1, result);
  return Done();
}

// Switching on takes two calls, the status first and then level 5; switching off needs the status
// alone. A failure in either ends the code without a message.
Outcome SuperResolution(FactoryResult* result) {
  int on = 0;
  if (!Check("XPM_GetSuperResolutionStatus", XPM_GetSuperResolutionStatus(kMainWindow, &on))) return Failed();
  if (on == 0) {
    if (!Check("XPM_SetSuperResolutionStatus", XPM_SetSuperResolutionStatus(kMainWindow, 1))) return Failed();
    if (!Check("XPM_SetSuperResolutionLevel", XPM_SetSuperResolutionLevel(kMainWindow, 5))) return Failed();
  } else if (!Check("XPM_SetSuperResolutionStatus", XPM_SetSuperResolutionStatus(kMainWindow, 0))) {
    return Failed();
  }
  // The variable still holds the state from before the switch, so 0 here means the feature has
  // just been turned on.
  SetResultDisplayMessage(kFormSmallMessage, on == 0 ? "Ambrel :enable" : "Ambrel :disable", kMessageThreeSeconds,
                          result);
  return Done();
}

Outcome FrameRateConverter(FactoryResult* result) {
  int strength = 0;
  Check("XPM_GetFrcVideoStrength", XPM_GetFrcVideoStrength(&strength));
  // Strength acts as an on/off flag: 0 leads to strength 1 with mode 6, and anything else to
  // strength 0 with mode 7. Mode and strength have to change together, so a new mode number needs
  // both lines below looked at.
  int next = strength == 0 ? 1 : 0;
  Check("XPM_SetFrcMode", XPM_SetFrcMode(next == 1 ? 6 : 7));
  Check("XPM_SetFrcVideoStrength", XPM_SetFrcVideoStrength(next));
  SetResultDisplayMenu(kFormAdvancedPictureMenu, 9, result);
  return Done();
}

// The current mode is read for the log alone, so a failed read does not stop the change. Only the
// write decides between a result and a failure.
Outcome DecodeMode(int mode, FactoryResult* result) {
  int current = 0;
  if (Check("XPM_GetPreferredAudioDecodeMode", XPM_GetPreferredAudioDecodeMode(&current)))
    Log("XPM_GetPreferredAudioDecodeMode %d\n", current);
  if (!Check("XPM_SetPreferredAudioDecodeMode", XPM_SetPreferredAudioDecodeMode(mode))) return Failed();
  SetResultDisplayMenu(kFormSoundMenu, 0, result);
  return Done();
}

// The picture the light-sensor test wants; the source is kept for 0xD0000000.
Outcome TestPatternPicture(std::uint32_t code, FactoryResult* result) {
  int source = 0, type = 0;
  if (!Check("XPM_GetCurrentSource", XPM_GetCurrentSource(kMainWindow, &source))) return Failed();
  if (!Check("XPM_GetSourceType", XPM_GetSourceType(source, &type))) return Failed();
  if (type == kSourceTypeNothingToDo) {
    Log("Nothing to do\n");
    return Failed();
  }
  // The source is saved before the first setting changes, so it can be restored even if one of the
  // calls below fails and ends the code early. Running the test again overwrites it with whatever
  // source is current by then.
  state().saved_source = static_cast<std::uint32_t>(source);
  state().source_saved = true;
  Log("CURRENT SOURCE ID %lu\n", static_cast<unsigned long>(state().saved_source));
  if (!Check("XPM_SetExtOemPathProperty", XPM_SetExtOemPathProperty(0, 122, 18))) return Failed();
  if (!Check("XPM_SetVideoPreset", XPM_SetVideoPreset(kMainWindow, 4))) return Failed();
  if (!Check("XPM_SetBacklight", XPM_SetBacklight(100))) return Failed();
  if (!Check("XPM_SetDCRBacklight", XPM_SetDCRBacklight(0))) return Failed();
  if (!Check("XPM_SetColorTemperature", XPM_SetColorTemperature(10))) return Failed();
  SetResultRawCommand(code, result);
  return Done();
}

// Puts back the source the test pattern replaced; nothing saved, nothing
// to put back.
Outcome RestoreSource() {
  // The flag is needed because 0 could be a real source ID, so the saved number alone cannot tell
  // whether there is one. It is not cleared afterwards, so the same source can be restored more
  // than once.
  if (!state().source_saved) return Failed();
  if (!Check("XPM_SetSource", XPM_SetSource(kMainWindow, static_cast<int>(state().saved_source)))) return Failed();
  Log("SET SOURCE ID %lu\n", static_cast<unsigned long>(state().saved_source));
  FollowUp(kCodeClearAll);
  return Done();
}

// Channel discovery of the 0x40AA family (repeat guard, returns 1) and of
// the 0x40EEF0 group (the discovery's result, the previous code stays).
struct Discovery {
  std::uint32_t code;
  int medium;
  // Selects the call in RunDiscovery. 'S' passes major to the scan and does not use minor.
  char call;  // 'A' analog, 'D' digital, 'S' scan only
  int major, minor;
};
constexpr Discovery kDiscoveries[] = {
    {0x40AAFF00u, 0, 'A', 2, 0},   {0x40AAFE01u, 0, 'A', 14, 0},  {0x40AAFD02u, 0, 'A', 63, 0},
    {0x40AAFC03u, 0, 'D', 3, 1},   {0x40AAFB04u, 0, 'D', 16, 1},  {0x40AAFA05u, 0, 'S', 69, 0},
    {0x40AAF906u, 1, 'D', 23, 1},  {0x40AAF807u, 1, 'D', 75, 3},  {0x40AAF708u, 1, 'D', 115, 3},
    {0x40EEF00Fu, 0, 'D', 2, 1},   {0x40EEF10Eu, 1, 'D', 17, 1},  {0x40EEF20Du, 1, 'D', 40, 2},
    {0x40EEF30Cu, 0, 'D', 60, 1},  {0x40EEF40Bu, 0, 'D', 2, 2},   {0x40EEF50Au, 1, 'D', 40, 3},
    {0x40EEF609u, 1, 'D', 40, 4},  {0x40EEF708u, 1, 'D', 40, 5},  {0x40EEF807u, 0, 'D', 60, 2},
    {0x40EEF906u, 0, 'D', 60, 3},
};

std::uint64_t NowSeconds() { return MPLCore_MonotonicMicros() / 1000000u; }

// The medium is set first because the discovery that follows works on it. The analog and digital
// calls give back their own result; the scan gives 1 whether or not it could be started.
int RunDiscovery(const Discovery& d) {
  Check("XPM_SetMedium", XPM_SetMedium(d.medium));
  if (d.call == 'A') return DiscoverAndSetChannelAnalog(d.major, d.minor);
  if (d.call == 'D') return DiscoverAndSetChannel(d.major, d.minor);
  int source = 0;
  if (Check("XPM_GetSourceID", XPM_GetSourceID(0, &source))) Check("XPM_SetSource", XPM_SetSource(kMainWindow, source));
  // Three seconds are allowed for the scan to work before the code is reported as done, and the
  // wait is skipped if the scan did not start. The calling thread sleeps during that time.
  if (Check("XPM_StartChannelDiscovery", XPM_StartChannelDiscovery(d.major, 1, 1, 0, 0, 1))) BKNI_Sleep(3000);
  return 1;
}

Outcome ChannelDiscovery(const Discovery& d) {
  // The upper half of the code tells the groups apart: 0x40EE codes run each time they arrive,
  // without the repeat guard, and hand back what the discovery returned.
  if ((d.code >> 16) == 0x40EEu) return Outcome{RunDiscovery(d), true};
  // A repeat of the same code within the guard's seconds is the remote
  // repeating itself; the set's monotonic clock ignores TV clock changes.
  State& s = state();
  // Both times are made signed before subtracting, so a stored time later than now gives a
  // negative difference and not a huge unsigned one.
  std::int64_t since = static_cast<std::int64_t>(NowSeconds()) - static_cast<std::int64_t>(s.previous_seconds);
  if (d.code == s.previous && since < kDiscoveryRepeatSeconds) return Done();
  RunDiscovery(d);
  // The time is taken after the discovery, so its own duration does not use up the guard. If it
  // ends at second 100, the same code is dropped at 105 and runs again at 106. A dropped repeat
  // does not renew the time.
  s.previous_seconds = NowSeconds();
  return Done();
}

// Picture-mode keys: the code the GUI gets for each.
struct HandedOn {
  // The codes handed on are one byte shorter than those received. The first three are the received
  // code without its last byte, 0x40BFCD32 becoming 0x40BFCD; the others map to codes of the
  // 0x40BE family and cannot be worked out from the key.
  std::uint32_t code, handed;
};
constexpr HandedOn kPictureModes[] = {{0x40BFCD32u, 0x40BFCDu}, {0x40BFCE31u, 0x40BFCEu}, {0x40BFCF30u, 0x40BFCFu},
                                      {0x40BFCF31u, 0x40BE57u}, {0x40BFCF32u, 0x40BE51u}, {0x40BFCF33u, 0x40BE52u},
                                      {0x40BFCF34u, 0x40BE53u}, {0x40BFD22Du, 0x40BE50u}};

struct GainStep {
  std::uint32_t code;
  int step;
};
// Signed steps for StepDriveGain: a fine and a coarse size, each in both directions.
constexpr GainStep kGainSteps[] = {{0x40EE1CE3u, 1}, {0x40EE1DE2u, -1}, {0x40EE1EE1u, 4}, {0x40EE1FE0u, -4}};

struct Model {
  std::uint32_t code;
  int index;
};
// The index goes to SetModelInformation as it stands. The codes are not in numeric order, so a new
// row needs its index written out and cannot rely on its position.
constexpr Model kModels[] = {{0x40F221DEu, 0}, {0x40F222DDu, 1},  {0x40F223DCu, 2},  {0x40F231CEu, 3},
                             {0x40F232CDu, 4}, {0x40F233CCu, 5},  {0x40F244BBu, 6},  {0x40F241BEu, 7},
                             {0x40F242BDu, 8}, {0x40F243BCu, 9},  {0x40F251AEu, 10}, {0x40F252ADu, 11},
                             {0x40F253ACu, 12}};

// Codes that change the set act only in factory or service mode.
Outcome Ranges(const Command& command, bool allowed, FactoryResult* result) {
  std::uint32_t code = command.code;
  int v = LowByte(code);
  // One gate covers all the ranges below, so a range added here is blocked outside the allowed
  // modes as well. A blocked code and one that fits no range both end as done, with the result
  // untouched.
  if (!allowed) return Done();
  if (code >= 0x40E20200u && code <= 0x40E20264u) {
    Log("XPM_SetSaturation %d\n", v);
    Check("XPM_SetSaturation", XPM_SetSaturation(kMainWindow, v));
    SetResultDisplayMenu(kFormPictureMenu, 5, result);
  } else if (code >= 0x40E20300u && code <= 0x40E20364u) {
    // The low byte runs from 0 to 100 and hue is centred on 0: 0x40E20300 gives -50, 0x40E20332
    // gives 0 and 0x40E20364 gives 50. Balance below uses the same shift.
    Check("XPM_SetHue", XPM_SetHue(kMainWindow, v - 50));
    SetResultDisplayMenu(kFormPictureMenu, 6, result);
  } else if (code >= 0x40E21000u && code <= 0x40E21064u) {
    Check("XPM_SetVolume", XPM_SetVolume(v));
    SetResultDisplayMenu(kFormCommonVolumeBar, 0, result);
  } else if (code >= 0x40E21300u && code <= 0x40E21364u) {
    Check("XPM_SetBalance", XPM_SetBalance(v - 50));
    SetResultDisplayMenu(kFormSoundMenu, 1, result);
  } else if (code >= 0x40E23300u && code <= 0x40E234FFu) {
    // Two neighbouring blocks of 256 codes share this branch: 0x40E233xx writes property 57 and
    // 0x40E234xx property 59, with the low byte as the value from 0 to 255. Codes 0x40E333CC and
    // 0x40E334CB in Dispatch read the same two properties back.
    bool red = code <= 0x40E233FFu;
    Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(red ? 57 : 59, v));
    SetResultDisplayValue(red ? "RDRV" : "BDRV", v, result);
  } else if (code >= 0x40EB00FFu && code <= 0x40EB63FFu) {
    // Here the value sits in the data byte, 0 to 99: 0x40EB0DF2 tunes to analog channel 13. The
    // low byte is not compared with its complement.
    int channel = DataByte(code);
    Log("channel %d\n", channel);
    DiscoverAndSetChannelAnalog(channel, 0);
  }
  return Done();
}

}  // namespace

// Looks a code up in the tables first, then among the exact codes of the switch, and last in the
// ranges, so a code added to a table hides a case with the same number. When a gated code arrives
// while allowed is false, it returns Done with value 1 and does nothing. Codes without a gate work
// in any mode.
Outcome Dispatch(const Command& command, bool allowed, FactoryResult* result) {
  std::uint32_t code = command.code;
  if (code == kCodeFactoryMode) return Done(EnterFactoryMode(code, result));
  for (const Discovery& d : kDiscoveries)
    if (d.code == code) return allowed ? ChannelDiscovery(d) : Done();
  for (const Model& m : kModels) {
    if (m.code != code) continue;
    if (allowed) SetModelInformation(m.index);
    return Done();
  }
  // The range alone would let in other codes, so the low byte must also be the complement of the
  // byte above it: 0xF4 goes with 0x0B. A code that fails this goes on to the later lookups.
  if (code >= 0x40BFF40Bu && code <= 0x40BFFB04u && (code & 0xFFu) == (~(code >> 8) & 0xFFu))
    return CaptionProperty(code, result);
  for (const HandedOn& p : kPictureModes) {
    if (p.code != code) continue;
    SetResultRawCommand(p.handed, result);
    return Done();
  }
  for (const GainStep& g : kGainSteps) {
    if (g.code != code) continue;
    if (allowed) StepDriveGain(g.step, result);
    return Done();
  }

  switch (code) {
    // The set's own remote.
    case 0x40BF0CF3u:
    case 0x40BFAB54u:
    case 0x40BFB649u:
      SetResultRawCommand(code, result);
      return Done();
    case 0x40BF10EFu:
    case 0x40BF13ECu:
      // With a non-zero flag the key is accepted but nothing reaches the GUI.
      if (command.flag == 0) SetResultRawCommand(code, result);
      return Done();
    case 0x40BF7F80u:
      if (command.flag == 0) {
        Log("power off\n");
        Check("XPM_StandbyMode", XPM_StandbyMode(30, 0));
      }
      return Done();
    case 0x40BFB24Du:
      ShowCaptions(5);
      return Done();
    case 0x40BFB44Bu:
      ShowCaptions(1);
      return Done();
    case 0x40BFBE41u:
      Check("XPM_SetCaptionRenderState", XPM_SetCaptionRenderState(kMainWindow, 0));
      return Done();
    // White balance read-back.
    case 0x40E333CCu:
    case 0x40E334CBu: {
      if (!allowed) return Done();
      bool red = code == 0x40E333CCu;
      int value = 0;
      // A failed read is shown as 0, so the display does not depend on what the call left in the
      // variable.
      if (!Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(red ? 57 : 59, &value))) value = 0;
      SetResultDisplayValue(red ? "RDRV" : "BDRV", value, result);
      return Done();
    }

    // Inputs and test patterns.
    case 0x40EA00FFu:
      if (allowed) ZapToVideoExt(0);
      return Done();
    case 0x40EA01FEu:
    case 0x40EA02FDu:
    case 0x40EA03FCu:
    case 0x40EA04FBu:
    case 0x40EA05FAu: {
      static constexpr int kPatterns[] = {5, 6, 7, 4, 1};
      // The data byte runs from 1 to 5 and picks the pattern: 0x40EA03FC has 3, which is index 2
      // and pattern 7. A further case label needs a further entry in the array.
      if (allowed) XPM_SetExtOemPathProperty(0, 122, kPatterns[DataByte(code) - 1]);
      return Done();
    }
    case 0x40EA13ECu:
    case 0x40EA14EBu:
      Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(103, code == 0x40EA14EBu ? 1 : 0));
      return Done();
    case 0x40EA40BFu:
      AudioStatusDump();
      return Done();
    case 0x40EA41BEu:
      if (allowed) SetMacAddress(command);
      return Done();
    case 0x40EA42BDu:
      if (allowed) SetResultRawCommand(code, result);
      return Done();
    case 0x40EA43BCu:
      if (!allowed) return Done();
      // The check's own value is returned and the previous code stays, unlike with the codes
      // around it, which end through Done.
      return Outcome{WlanTestCheck(result), true};
    case kCodeWlanConnected:
      // These two codes depend on a running WLAN test and not on the allowed flag. Without one
      // they fail, so a connection event outside the test has no effect.
      if (!state().wlan_test) return Failed();
      return Done(WlanTestConnected(result));
    case kCodeWlanFailed:
      if (!state().wlan_test) return Failed();
      return Done(WlanTestConnectFailed(result));
    case 0x40EB817Eu:
    case 0x40EB827Du:
    case 0x40EB837Cu:
    case 0x40EB847Bu:
    case 0x40EB857Au:
    case 0x40EB8679u:
    case 0x40EB8778u:
    case 0x40EB8877u:
      if (allowed) {
        // Data bytes 0x81 to 0x88 stand for inputs 1 to 8, so 0x40EB847B selects input 4. The same
        // number is the item in the input dialog.
        int input = DataByte(code) - 0x80;
        ZapToVideoExt(input);
        SetResultDisplayMenu(kFormExternalInputDialog, input, result);
      }
      return Done();

    // Service family.
    case 0x40EE00FFu:
      if (allowed) SetResultRawCommand(code, result);
      return Done();
    case 0x40EE03FCu:
      ModeCancelInternal();
      SetResultRawCommand(code, result);
      return Done();
    case 0x40EE04FBu:
      if (allowed) WlanTestStart(result);
      return Done();
    case 0x40EE11EEu:
      if (!allowed) return Done();
      // The flag is this program's own record, not a value read from the set. It flips before the
      // calls, so the next press goes the other way even if one of them fails.
      state().three_d = !state().three_d;
      Check("XPM_3DTV_SetMode", XPM_3DTV_SetMode(state().three_d ? 2 : 1));
      Check("XPM_3DTV_SetOutput", XPM_3DTV_SetOutput(state().three_d ? 1 : 0));
      return Done();
    case 0x40EE20DFu:
      SetResultDisplayMenu(kFormPreferencesMenu, 0, result);
      return Done();
    case 0x40EE30CFu:
      if (allowed) TestLocks();
      return Done();
    case 0x40EE31CEu:
      if (allowed) LocksOff();
      return Done();
    case 0x40EE3CC3u: {
      static constexpr int kLedStates[] = {11, 12, 1};
      // Successive presses send 11, 12 and 1, then start over. The counter is kept in the shared
      // state, so it carries on between calls, and it advances even when the LED call fails.
      Check("OAM_Led_SetState", OAM_Led_SetState(kLedStates[state().led_cycle % 3]));
      state().led_cycle = (state().led_cycle + 1) % 3;
      return Done();
    }
    case 0x40EE42BDu:
    case 0x40EE43BCu:
      return allowed ? Backlight(code == 0x40EE42BDu) : Done();
    case 0x40EE53ACu:
    case 0x40EE54ABu:
    case 0x40EE6F90u:
    case 0x40EE9A65u:
    case 0x40EEEC13u:
    case 0x40EEED12u:
      SetResultRawCommand(code, result);
      return Done();
    case 0x40EE609Fu:
      return SuperResolution(result);
    case 0x40EE639Cu:
      return FrameRateConverter(result);
    case 0x40EE6A95u:
      return Toggle("XPM_GetDolbyDRC", XPM_GetDolbyDRC, "XPM_SetDolbyDRC", XPM_SetDolbyDRC, kFormSoundMenu, 6,
                    result);
    case 0x40EE738Cu:
      return Equaliser(result);
    case 0x40EE7F80u:
      if (!allowed) return Done();
      // The test itself runs under 0x40EE7F81, the next case. This one names it as the follow-up
      // and gives the GUI a message, and the follow-up code passes its own gate again.
      FollowUp(0x40EE7F81u);
      SetResultDisplayMessage(kFormLargeMessage, "DLNA:testing", kMessageThreeSeconds, result);
      return Done();
    case 0x40EE7F81u:
      if (allowed) SpeedTest(result);
      return Done();
    case 0x40EE9966u:
    case 0x40EE9977u:
      return AudioReturnChannel(true, result);
    case 0x40EE9988u:
    case 0x40EED32Cu:
      return AudioReturnChannel(false, result);
    case 0x40EE9F60u:
      if (allowed) DefaultNetworkAddress(result);
      return Done();
    case 0x40EEA35Cu:
      if (allowed) AdcCalibration(result);
      return Done();
    case 0x40EEAD52u:
      return DecodeMode(2, result);
    case 0x40EEAE51u:
      return DecodeMode(0, result);
    case 0x40EEAF50u:
      return DecodeMode(1, result);
    case 0x40EEE619u:
      return Toggle("XPM_GetSpdifFormat", XPM_GetSpdifFormat, "XPM_SetSpdifFormat", XPM_SetSpdifFormat,
                    kFormAVConnectionMenu, 7, result);
    case 0x40EEFF00u:
      // The gate has to stay ahead of the erase, since nothing here could put the old contents
      // back.
      if (!allowed) return Done();
      Check("SI_EraseNVRAM", SI_EraseNVRAM());
      SetResultDisplayMessage(kFormLargeMessage, "E2P CLEAR", kMessageThreeSeconds, result);
      return Done();

    // Stand-alone codes.
    case 0xCFA90FFFu:
      return allowed ? TestPatternPicture(code, result) : Done();
    case 0xD0000000u:
      return allowed ? RestoreSource() : Done();
    case 0x111u:
      XPM_OpenUART();
      XPM_PrintStringUART("TEST MESSAGEA\r\n");
      XPM_PrintStringUART("TEST MESSAGEB\r\n");
      XPM_CloseUART();
      return Done();
    default:
      return Ranges(command, allowed, result);
  }
}

}  // namespace factory
