// Colour management of the six base colours, the white balance of the current
// preset and input, the RGB filter and the two factory patterns.
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_sources.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

// Reads and changes picture settings that the middleware packs into words and records: three
// signed components per base colour, six white-balance values per preset and source, and on/off
// bits for three filter channels. A setter that changes one part first reads the whole word or
// record, replaces its part and writes everything back; when that read fails, nothing is written.
// Colour and filter getters refresh a member of Wrapper and fall back on it when a read fails. The
// pattern switches share one remembered source, so that turning a pattern off can return to it.
enum Colour { RedColour, GreenColour, BlueColour, YellowColour, MagentaColour, CyanColour };
// Bit position of a component's byte in a colour word.
enum Component { HueByte = 0, SaturationByte = 8, BrightnessByte = 16 };

constexpr int WhiteBalanceRecord = 54, WhiteBalanceCopy = 55, WhiteBalanceReset = 56;
// Two key words, preset and source, followed by the six values.
constexpr int WhiteBalanceWords = 8;
constexpr int PatternPath = 0, PatternProperty = 122;
constexpr int32_t PatternSource = 27;
// Either window pattern counts as shown, but switching the window on writes WindowPatternId.
constexpr int32_t TestPatternId = 9, WindowPatternId = 13, WindowPatternAlternate = 18;
// Low nibble of each channel in the filter word; the high one is 12 bits up.
constexpr int FilterBlue = 0, FilterGreen = 4, FilterRed = 8;


// Each component is stored as a byte offset by 128, so 0 to 255 stands for -128 to 127. In the
// word 0x00908070 the hue byte 0x70 gives -16, the saturation byte 0x80 gives 0 and the brightness
// byte 0x90 gives 16.
int32_t Decode(int32_t word, int component) {
  return static_cast<int32_t>((static_cast<uint32_t>(word) >> component) & 0xFFu) - 128;
}

// Replaces one component's byte and keeps all other bits of the word, the top byte included.
// Saturation 16 put into 0x00808080 is stored as 144, giving 0x00809080; a value of 200 is first
// held at 127 and stored as 0xFF.
int32_t Encode(int32_t word, int component, int32_t value) {
  // A value beyond a byte would spill into the neighbouring component.
  if (value < -128) value = -128;
  if (value > 127) value = 127;
  uint32_t mask = 0xFFu << component;
  uint32_t byte = static_cast<uint32_t>(value + 128) << component;
  return static_cast<int32_t>((static_cast<uint32_t>(word) & ~mask) | byte);
}

// The colour's word; false when the middleware gave none.
bool ReadWord(int32_t colour, int32_t* word) {
  *word = 0;
  return XPM_GetCM3DVantrel(colour, word) == 0;
}

// A failed read keeps the last value read: the empty word would decode as
// -128 for every component.
int32_t GetComponent(Wrapper* wrapper, int32_t colour, int component, int32_t Wrapper::*field) {
  int32_t word = 0;
  if (ReadWord(colour, &word)) wrapper->*field = Decode(word, component);
  return wrapper->*field;
}

// Without the current word the other two components are unknown; writing
// zeros over them would move them to -128, so the write is left out.
void SetComponent(Wrapper* wrapper, int32_t colour, int component, int32_t Wrapper::*field, int32_t value) {
  // The member takes the value as given, even when the write below is left out or Encode limits
  // it; the next successful read replaces it with what the middleware holds.
  wrapper->*field = value;
  int32_t word = 0;
  if (!ReadWord(colour, &word)) {
    EwTrace("%s%i", Text("Colour word not read, not changed: colour "), colour);
    return;
  }
  wrapper->SetVantrelValue(colour, Encode(word, component, value));
}

bool ReadFilter(int32_t* word) {
  *word = 0;
  return XPM_GetColorTemperature_RGB_Filter(word) == 0;
}

// A channel has two nibbles 12 bits apart, for instance bits 8 to 11 and 20 to 23 for red. Any bit
// set in either one counts as on, and a failed read returns the last known value.
int32_t GetFilter(Wrapper* wrapper, int nibble, int32_t Wrapper::*field) {
  int32_t word = 0;
  if (ReadFilter(&word)) {
    uint32_t bits = static_cast<uint32_t>(word);
    wrapper->*field = ((bits >> nibble) & 0xFu) != 0 || ((bits >> (nibble + 12)) & 0xFu) != 0 ? 1 : 0;
  }
  return wrapper->*field;
}

void SetFilter(Wrapper* wrapper, int nibble, int32_t Wrapper::*field, int32_t on) {
  wrapper->*field = on;
  int32_t word = 0;
  // The other channels' bits are only known from the current word.
  if (!ReadFilter(&word)) return;
  // Both nibbles are cleared before one bit is set in each, so no other bits of this channel
  // remain. Turning green on in 0x100100, where only red is on, gives 0x110110; turning red off
  // again leaves 0x010010.
  uint32_t bits = static_cast<uint32_t>(word) & ~((0xFu << nibble) | (0xFu << (nibble + 12)));
  if (on != 0) bits |= (1u << nibble) | (1u << (nibble + 12));
  wrapper->SetRGBFilter(static_cast<int32_t>(bits));
}

}  // namespace

// Hands out the packed word without decoding it. The read's result is not passed on, so a 0 here
// does not tell a failed read from a stored 0.
int32_t Wrapper::GetVantrelValue(int32_t colour) {
  int32_t word = 0;
  ReadWord(colour, &word);
  return word;
}

void Wrapper::SetVantrelValue(int32_t colour, int32_t word) {
  EwTrace("%s%i%s%i", Text("XPM_SetCM3DVantrel "), colour, Text(" "), word);
  XPM_SetCM3DVantrel(colour, word);
}

// Resets the colours of the preset now active on window 0. The colour members are not touched
// here; they follow when their getters next read the words.
void Wrapper::ResetVantrel() {
  EwTrace("%s", Text("APP call XPM_ResetVantrel"));
  int preset = 0;
  XPM_GetVideoPreset(XPM_WINDOW(0), &preset);
  XPM_ResetVantrel(XPM_WINDOW(0), preset);
}

// The colour accessors from here to cyan brightness differ only in three arguments: the colour,
// the component's bit position and the member that caches it. All three must name the same setting
// in a getter and its setter, or one setting would overwrite another's byte or cached value.
int32_t Wrapper::OnGetRedHue() { return GetComponent(this, RedColour, HueByte, &Wrapper::RedHue); }
void Wrapper::OnSetRedHue(int32_t v) { SetComponent(this, RedColour, HueByte, &Wrapper::RedHue, v); }
int32_t Wrapper::OnGetRedSaturation() { return GetComponent(this, RedColour, SaturationByte, &Wrapper::RedSaturation); }
void Wrapper::OnSetRedSaturation(int32_t v) { SetComponent(this, RedColour, SaturationByte, &Wrapper::RedSaturation, v); }
int32_t Wrapper::OnGetRedBrightness() { return GetComponent(this, RedColour, BrightnessByte, &Wrapper::RedBrightness); }
void Wrapper::OnSetRedBrightness(int32_t v) { SetComponent(this, RedColour, BrightnessByte, &Wrapper::RedBrightness, v); }
int32_t Wrapper::OnGetGreenHue() { return GetComponent(this, GreenColour, HueByte, &Wrapper::GreenHue); }
void Wrapper::OnSetGreenHue(int32_t v) { SetComponent(this, GreenColour, HueByte, &Wrapper::GreenHue, v); }
int32_t Wrapper::OnGetGreenSaturation() { return GetComponent(this, GreenColour, SaturationByte, &Wrapper::GreenSaturation); }
void Wrapper::OnSetGreenSaturation(int32_t v) { SetComponent(this, GreenColour, SaturationByte, &Wrapper::GreenSaturation, v); }
int32_t Wrapper::OnGetGreenBrightness() { return GetComponent(this, GreenColour, BrightnessByte, &Wrapper::GreenBrightness); }
void Wrapper::OnSetGreenBrightness(int32_t v) { SetComponent(this, GreenColour, BrightnessByte, &Wrapper::GreenBrightness, v); }
int32_t Wrapper::OnGetBlueHue() { return GetComponent(this, BlueColour, HueByte, &Wrapper::BlueHue); }
void Wrapper::OnSetBlueHue(int32_t v) { SetComponent(this, BlueColour, HueByte, &Wrapper::BlueHue, v); }
int32_t Wrapper::OnGetBlueSaturation() { return GetComponent(this, BlueColour, SaturationByte, &Wrapper::BlueSaturation); }
void Wrapper::OnSetBlueSaturation(int32_t v) { SetComponent(this, BlueColour, SaturationByte, &Wrapper::BlueSaturation, v); }
int32_t Wrapper::OnGetBlueBrightness() { return GetComponent(this, BlueColour, BrightnessByte, &Wrapper::BlueBrightness); }
void Wrapper::OnSetBlueBrightness(int32_t v) { SetComponent(this, BlueColour, BrightnessByte, &Wrapper::BlueBrightness, v); }
int32_t Wrapper::OnGetYellowHue() { return GetComponent(this, YellowColour, HueByte, &Wrapper::YellowHue); }
void Wrapper::OnSetYellowHue(int32_t v) { SetComponent(this, YellowColour, HueByte, &Wrapper::YellowHue, v); }
int32_t Wrapper::OnGetYellowSaturation() { return GetComponent(this, YellowColour, SaturationByte, &Wrapper::YellowSaturation); }
void Wrapper::OnSetYellowSaturation(int32_t v) {
  SetComponent(this, YellowColour, SaturationByte, &Wrapper::YellowSaturation, v);
}
int32_t Wrapper::OnGetYellowBrightness() { return GetComponent(this, YellowColour, BrightnessByte, &Wrapper::YellowBrightness); }
void Wrapper::OnSetYellowBrightness(int32_t v) {
  SetComponent(this, YellowColour, BrightnessByte, &Wrapper::YellowBrightness, v);
}
int32_t Wrapper::OnGetMagentaHue() { return GetComponent(this, MagentaColour, HueByte, &Wrapper::MagentaHue); }
void Wrapper::OnSetMagentaHue(int32_t v) { SetComponent(this, MagentaColour, HueByte, &Wrapper::MagentaHue, v); }
int32_t Wrapper::OnGetMagentaSaturation() {
  return GetComponent(this, MagentaColour, SaturationByte, &Wrapper::MagentaSaturation);
}
void Wrapper::OnSetMagentaSaturation(int32_t v) {
  SetComponent(this, MagentaColour, SaturationByte, &Wrapper::MagentaSaturation, v);
}
int32_t Wrapper::OnGetMagentaBrightness() {
  return GetComponent(this, MagentaColour, BrightnessByte, &Wrapper::MagentaBrightness);
}
void Wrapper::OnSetMagentaBrightness(int32_t v) {
  SetComponent(this, MagentaColour, BrightnessByte, &Wrapper::MagentaBrightness, v);
}
int32_t Wrapper::OnGetCyanHue() { return GetComponent(this, CyanColour, HueByte, &Wrapper::CyanHue); }
void Wrapper::OnSetCyanHue(int32_t v) { SetComponent(this, CyanColour, HueByte, &Wrapper::CyanHue, v); }
int32_t Wrapper::OnGetCyanSaturation() { return GetComponent(this, CyanColour, SaturationByte, &Wrapper::CyanSaturation); }
void Wrapper::OnSetCyanSaturation(int32_t v) { SetComponent(this, CyanColour, SaturationByte, &Wrapper::CyanSaturation, v); }
int32_t Wrapper::OnGetCyanBrightness() { return GetComponent(this, CyanColour, BrightnessByte, &Wrapper::CyanBrightness); }
void Wrapper::OnSetCyanBrightness(int32_t v) { SetComponent(this, CyanColour, BrightnessByte, &Wrapper::CyanBrightness, v); }

// White balance.

int32_t Wrapper::GetWhiteBalance(int32_t index) {
  // Indexes 0 to 2 are the red, green and blue gains, 3 to 5 the offsets in the same order. The
  // limit also keeps index + 2 within the eight words.
  if (index < 0 || index > 5) return 0;
  // The first two words select which preset and source the record is for; the rest start at 0.
  // Index 4, the green offset, is then found in word 6.
  int32_t record[WhiteBalanceWords] = {GetVideoPreset(), GetCurrentSource(0)};
  XPM_GetExtOemPropertyRecord(WhiteBalanceRecord, record, WhiteBalanceWords);
  return record[index + 2];
}

void Wrapper::SetWhiteBalance(int32_t index, int32_t value) {
  // An index out of range is dropped here because it would overwrite the key words or run past the
  // array.
  if (GetOSDLock() || index < 0 || index > 5) return;
  int32_t record[WhiteBalanceWords] = {GetVideoPreset(), GetCurrentSource(0)};
  // The record is written whole: without the other five values it would
  // reset them.
  if (XPM_GetExtOemPropertyRecord(WhiteBalanceRecord, record, WhiteBalanceWords) != 0) return;
  record[index + 2] = value;
  XPM_SetExtOemPropertyRecord(WhiteBalanceRecord, record, WhiteBalanceWords);
}

namespace {

// A white-balance value changes the picture only with the colour temperature
// applied again.
void ApplyWhiteBalance(Wrapper* wrapper, int32_t index, int32_t value) {
  wrapper->SetWhiteBalance(index, value);
  // Setting the temperature to its own current value is what triggers the new calculation, so the
  // call must come after the record is written.
  wrapper->OnSetColorTemperature(wrapper->OnGetColorTemperature());
}

}  // namespace

// The gain and offset getters read the record each time and leave the members alone; only the
// setters store into Red_Gain and its siblings.
int32_t Wrapper::OnGetRed_Gain() { return GetWhiteBalance(0); }
void Wrapper::OnSetRed_Gain(int32_t value) {
  Red_Gain = value;
  ApplyWhiteBalance(this, 0, value);
}
int32_t Wrapper::OnGetGreen_Gain() { return GetWhiteBalance(1); }
void Wrapper::OnSetGreen_Gain(int32_t value) {
  Green_Gain = value;
  ApplyWhiteBalance(this, 1, value);
}
int32_t Wrapper::OnGetBlue_Gain() { return GetWhiteBalance(2); }
void Wrapper::OnSetBlue_Gain(int32_t value) {
  Blue_Gain = value;
  ApplyWhiteBalance(this, 2, value);
}
int32_t Wrapper::OnGetRed_Offset() { return GetWhiteBalance(3); }
void Wrapper::OnSetRed_Offset(int32_t value) {
  Red_Offset = value;
  ApplyWhiteBalance(this, 3, value);
}
int32_t Wrapper::OnGetGreen_Offset() { return GetWhiteBalance(4); }
void Wrapper::OnSetGreen_Offset(int32_t value) {
  Green_Offset = value;
  ApplyWhiteBalance(this, 4, value);
}
int32_t Wrapper::OnGetBlue_Offset() { return GetWhiteBalance(5); }
void Wrapper::OnSetBlue_Offset(int32_t value) {
  Blue_Offset = value;
  ApplyWhiteBalance(this, 5, value);
}

// Only the two key words are sent, so the request covers the current preset on the current source.
// The copy below names its origin in the same way.
void Wrapper::WB_Reset() {
  int32_t record[2] = {GetVideoPreset(), GetCurrentSource(0)};
  XPM_SetExtOemPropertyRecord(WhiteBalanceReset, record, 2);
}

void Wrapper::WB_Copy2AllInputs() {
  int32_t record[2] = {GetVideoPreset(), GetCurrentSource(0)};
  XPM_SetExtOemPropertyRecord(WhiteBalanceCopy, record, 2);
}

// RGB filter.

int32_t Wrapper::GetRGBFilter() {
  int32_t word = 0;
  ReadFilter(&word);
  return word;
}

// Writes the whole word, so a caller changing one channel must carry over the bits of the others,
// as SetFilter does.
void Wrapper::SetRGBFilter(int32_t word) { XPM_SetColorTemperature_RGB_Filter(word); }

int32_t Wrapper::OnGetRGBFilterRed() { return GetFilter(this, FilterRed, &Wrapper::RGBFilterRed); }
void Wrapper::OnSetRGBFilterRed(int32_t on) { SetFilter(this, FilterRed, &Wrapper::RGBFilterRed, on); }
int32_t Wrapper::OnGetRGBFilterGreen() { return GetFilter(this, FilterGreen, &Wrapper::RGBFilterGreen); }
void Wrapper::OnSetRGBFilterGreen(int32_t on) { SetFilter(this, FilterGreen, &Wrapper::RGBFilterGreen, on); }
int32_t Wrapper::OnGetRGBFilterBlue() { return GetFilter(this, FilterBlue, &Wrapper::RGBFilterBlue); }
void Wrapper::OnSetRGBFilterBlue(int32_t on) { SetFilter(this, FilterBlue, &Wrapper::RGBFilterBlue, on); }

// Factory patterns: the board shows them on its own source, 27.

int32_t Wrapper::GetTestPattern() {
  int pattern = 0;
  XPM_GetExtOemPathProperty(PatternPath, PatternProperty, &pattern);
  return pattern;
}

void Wrapper::SetTestPattern(int32_t pattern) { XPM_SetExtOemPathProperty(PatternPath, PatternProperty, pattern); }

int32_t Wrapper::OnGetTestPattern() {
  // The pattern number alone is not enough, since switching a pattern off changes the source
  // without clearing the number. With 9 still set but another source showing, the result is 0.
  TestPattern = GetCurrentSource(0) == PatternSource && GetTestPattern() == TestPatternId ? 1 : 0;
  return TestPattern;
}

int32_t Wrapper::OnGetWB_WindowDisplay() {
  // Off the pattern source the number is ignored and 0 is used, which matches neither window
  // pattern.
  int32_t pattern = GetCurrentSource(0) == PatternSource ? GetTestPattern() : 0;
  WB_WindowDisplay = pattern == WindowPatternId || pattern == WindowPatternAlternate ? 1 : 0;
  return WB_WindowDisplay;
}

namespace {

// Shared by both pattern switches. For example, with the viewer on source 5, the first pattern
// saves 5; a second one started while source 27 is showing leaves that 5 alone, and switching off
// goes back to 5.
void SwitchPattern(Wrapper* wrapper, int32_t Wrapper::*field, int32_t value, int32_t pattern) {
  // The comparison is with the stored member, not the board's state; the two pattern getters are
  // what bring that member up to date.
  if (value == wrapper->*field) return;
  wrapper->*field = value;
  // Only 1 switches a pattern on; any other changed value takes the way back to the saved source.
  if (value == 1) {
    int32_t source = wrapper->GetCurrentSource(0);
    // A second pattern keeps the viewer's source to return to.
    if (source != PatternSource) wrapper->SourceBeforePattern = source;
    wrapper->SetTestPattern(pattern);
    // The current preset is set again once the pattern has been chosen.
    wrapper->OnSetVideoPreset(wrapper->OnGetVideoPreset());
  } else {
    wrapper->SetSource(0, wrapper->SourceBeforePattern);
  }
}

}  // namespace

void Wrapper::OnSetTestPattern(int32_t on) { SwitchPattern(this, &Wrapper::TestPattern, on, TestPatternId); }

void Wrapper::OnSetWB_WindowDisplay(int32_t on) {
  SwitchPattern(this, &Wrapper::WB_WindowDisplay, on, WindowPatternId);
}

}  // namespace SkinBin
