/*
 * Keeps product-specific picture settings in memory, one set for each pair of input and preset,
 * beside a few settings tied to no input, and serves them through C calls. An XPM_ or OAM_ call
 * takes the lineup lock, opens a lineup::Call, returns an injected status if there is one, checks
 * its arguments and only then touches the state. The window and preset held by the lineup and
 * settings states decide which set a call addresses. The picture_product functions take no lock
 * themselves, so a caller sharing the state between threads must hold it. SaveState and LoadState
 * must agree on key names and number order.
 */
#include "platform/xpm_picture_product.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "platform/oam.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product_state.h"
#include "platform/xpm_settings_state.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int ColourCount = 6;
constexpr int32_t VantrelFactory = 0x00808080;
constexpr int32_t FilterAllOn = 0x00111111;
// Levels run from 0 to 10, so both ends of the curve are included.
constexpr int CurveLevels = 11;
constexpr int WhiteBalanceWords = 6;
// The board's pattern generator, shown on the main window while a pattern is on.
constexpr int PatternSource = 27;
constexpr int PatternProperty = 122;
// These properties carry a single value and are handled by GetOem and SetOem.
constexpr int RoomLighting = 47, CurveReset = 50, AutoBrightness = 94, DynamicContrast = 101;
// These properties need several words and are handled by the ExtOemPropertyRecord calls. The copy
// and the reset can only be written.
constexpr int CurveRecord = 49, WhiteBalanceRecord = 54, WhiteBalanceCopy = 55, WhiteBalanceReset = 56;

// What one input keeps for one picture preset.
struct ProductPicture {
  // Indexed by colour 0-5. It has no initializer here, so the constructor must fill it.
  std::array<int32_t, ColourCount> vantrel;
  int32_t rgb_filter = FilterAllOn;
  // Film stabilization and frame interpolation start on, as the picture
  // reset leaves them for the standard mode.
  int frc_mode = 1, film = 1, video = 1, cadence = 0;
  // The setters hold dcr_backlight to 0-3, gamma to -15 to 15 and super_resolution to 0-10.
  int dcr_backlight = 0, gamma = 0, super_resolution = 3;
  // SetOem holds room_lighting to 0-3 and dynamic_contrast to 0-10. auto_brightness takes the low
  // 16 bits of a property value, so 0 to 65535.
  int room_lighting = 0, dynamic_contrast = 0, auto_brightness = 0;
  // An output of 0-100 for each level, filled by the constructor.
  std::array<int, CurveLevels> curve;
  // Six words of -128 to 127 each, where 0 means no correction and is what the reset restores.
  std::array<int, WhiteBalanceWords> white_balance{};
  ProductPicture() {
    vantrel.fill(VantrelFactory);
    // The factory curve is a straight line: level 3 gives 3 * 100 / 10 = 30, and level 10 gives
    // 100.
    for (int level = 0; level < CurveLevels; ++level) curve[level] = level * 100 / (CurveLevels - 1);
  }
};

// The whole state of this module. Apart from the pictures, its values are the same whichever input
// or preset is current.
struct ProductState {
  std::map<std::pair<int, int>, ProductPicture> pictures;  // (source, preset)
  // Indexed by path 0 or 1, each holding 0-2.
  int rgb_range[2] = {0, 0};
  int drc = 1;
  int32_t depth = 3;
  int32_t local_dimming = 0;
  // A reading of 0-1023 set by XPMSIM_SetLightSensor. It is not saved, and loading or resetting
  // the settings keeps it.
  int light_sensor = 512;
};

// Built on first use and never replaced as an object; Reset and LoadState assign over its
// contents.
ProductState& Product() {
  static ProductState state;
  return state;
}

// Window 0 is the main window. The source is read afresh on each call, so a change of input
// switches the settings at once.
int MainSource() { return lineup::State().windows[0].source; }
int MainPreset() { return settings::State().picture[0].preset; }

// The map creates a missing entry with factory values, so even a read adds a picture, which
// SaveState then writes. Check the preset first, or an invalid one becomes a key. Adding entries
// leaves references to existing ones valid.
ProductPicture& PictureOf(int source, int preset) { return Product().pictures[{source, preset}]; }
// Looked up anew each time; a reference kept across a change of input or preset would still point
// to the old picture.
ProductPicture& Current() { return PictureOf(MainSource(), MainPreset()); }

bool ValidPreset(int preset) { return preset >= 0 && preset < XPM_PICTURE_PRESET_COUNT; }

// A value of the current input and preset read by a middleware call.
int GetCurrent(const char* function, int* out, int ProductPicture::*field) {
  // The lock comes first, since the input, the preset and the value must belong to the same
  // moment. It is recursive, so a thread already holding it may call in.
  Guard guard(lineup::Lock());
  lineup::Call call(function);
  // An injected status ends the call before the arguments are checked or any state is touched, so
  // a failing call leaves everything as it was.
  if (call.Injected()) return call.Done(call.Injected());
  if (!out) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *out = Current().*field;
  call.Out("%d", *out);
  return call.Done(0);
}

int SetCurrent(const char* function, int value, int ProductPicture::*field, int low, int high) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", value);
  if (call.Injected()) return call.Done(call.Injected());
  // Values outside the inclusive range are refused, not clamped, and the old value stays.
  if (value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Current().*field = value;
  return call.Done(0);
}

int GetWindow(const char* function, void* window, int* out, int ProductPicture::*field) {
  Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call(function, "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  // The product addresses these through the main window only.
  if (!out || w != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *out = Current().*field;
  call.Out("%d", *out);
  return call.Done(0);
}

// Like SetCurrent, but for calls that name a window; any window except the main one is refused.
int SetWindow(const char* function, void* window, int value, int ProductPicture::*field, int low, int high) {
  Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call(function, "%d, %d", w, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (w != 0 || value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Current().*field = value;
  return call.Done(0);
}

// Joins the words for the call's text: the record {3, 10} gives "3, 10". The caller must make sure
// that many words can be read.
std::string RecordWords(const int32_t* record, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) text += (i ? ", " : "") + std::to_string(record[i]);
  return text;
}

}  // namespace

namespace picture_product {

// Drops every picture, so references from PictureOf or Current are dead afterwards. It also puts
// the light sensor back to its starting value, which is why XPM_ResetAudioVideoProperties saves
// the reading around it.
void Reset() { Product() = ProductState(); }

// Returns true if the property belongs here, with the result in value, and false for any other
// property, leaving value untouched.
bool GetOem(int property, int* value) {
  switch (property) {
    case RoomLighting: *value = Current().room_lighting; return true;
    case DynamicContrast: *value = Current().dynamic_contrast; return true;
    case AutoBrightness: {
      // On entry value carries the preset in its upper 16 bits: 0x00020000 asks for preset 2. The
      // unsigned cast keeps a negative value from shifting in sign bits; -1 becomes 65535, which
      // is no preset and reads as 0.
      int preset = static_cast<int>(static_cast<uint32_t>(*value) >> 16);
      *value = ValidPreset(preset) ? PictureOf(MainSource(), preset).auto_brightness : 0;
      return true;
    }
    // The reset is an action with nothing stored, so it reads as 0.
    case CurveReset: *value = 0; return true;
    default: return false;
  }
}

// The return value says only whether the property belongs here. Success or failure is in status,
// so a refused value still returns true.
bool SetOem(int property, int value, int* status) {
  *status = 0;
  switch (property) {
    case RoomLighting:
      if (value < 0 || value > 3) *status = XPM_ERR_INVALID_ARGUMENT;
      else Current().room_lighting = value;
      return true;
    case DynamicContrast:
      if (value < 0 || value > 10) *status = XPM_ERR_INVALID_ARGUMENT;
      else Current().dynamic_contrast = value;
      return true;
    case AutoBrightness: {
      // Preset and setting share one word: 0x00030001 stores 1 for preset 3 of the main input,
      // whichever preset is current.
      int preset = static_cast<int>(static_cast<uint32_t>(value) >> 16);
      if (!ValidPreset(preset)) *status = XPM_ERR_INVALID_ARGUMENT;
      else PictureOf(MainSource(), preset).auto_brightness = value & 0xFFFF;
      return true;
    }
    // The value is ignored. A freshly built picture supplies the factory curve, and only the curve
    // is copied, so the other settings of the current picture remain.
    case CurveReset: {
      ProductPicture fresh;
      Current().curve = fresh.curve;
      return true;
    }
    default:
      return false;
  }
}

// Reacts to a property written on a path. Switching a pattern on for path 0 moves the main window
// to the pattern source, so from then on Current() addresses that source's own pictures.
void PathPropertyWritten(int path, int property, int value) {
  if (path == 0 && property == PatternProperty && value != 0) lineup::State().windows[0].source = PatternSource;
}

void SaveState(state_text::Writer& out) {
  const ProductState& state = Product();
  for (const auto& [key, picture] : state.pictures) {
    // Source and preset become part of the key: source 5 with preset 2 gives names starting
    // "product.5.2.", which LoadState takes apart again.
    std::string name = "product." + std::to_string(key.first) + "." + std::to_string(key.second) + ".";
    out.Ints(name + "vantrel", picture.vantrel.data(), picture.vantrel.size());
    // The numbers are stored by position, without names. LoadState must read them in this same
    // order, so a change to one list needs the same change in the other.
    const int numbers[] = {picture.rgb_filter,    picture.frc_mode,         picture.film,
                           picture.video,         picture.cadence,          picture.dcr_backlight,
                           picture.gamma,         picture.super_resolution, picture.room_lighting,
                           picture.dynamic_contrast, picture.auto_brightness};
    out.Ints(name + "settings", numbers, std::size(numbers));
    out.Ints(name + "curve", picture.curve.data(), picture.curve.size());
    out.Ints(name + "white_balance", picture.white_balance.data(), picture.white_balance.size());
  }
  out.Ints("product.rgb_range", state.rgb_range, 2);
  out.Int("product.drc", state.drc);
  out.Int("product.depth", state.depth);
  out.Int("product.local_dimming", state.local_dimming);
}

// Builds a separate state from factory values and puts it in place only at the end, so settings
// absent from the text go back to factory values instead of keeping their current ones.
void LoadState(state_text::Reader& in) {
  ProductState state;
  for (const std::string& rest : in.KeysAfter("product.")) {
    int source = 0, preset = 0;
    char field[32] = "";
    // All three parts must match to name a picture. Keys of the shared settings, such as "drc",
    // fail at the first number and are read after the loop.
    if (std::sscanf(rest.c_str(), "%d.%d.%31s", &source, &preset, field) != 3) continue;
    // The key is checked before the map is touched, so a bad source or preset never creates a
    // picture. A source of -1 is accepted.
    if (source < -1 || source > 1000 || !ValidPreset(preset)) {
      in.Drop("product." + rest);
      continue;
    }
    // Each picture once, whichever of its keys comes first.
    if (state.pictures.count({source, preset})) continue;
    ProductPicture& picture = state.pictures[{source, preset}];
    std::string name = "product." + std::to_string(source) + "." + std::to_string(preset) + ".";
    in.EachInt(name + "vantrel", picture.vantrel.data(), picture.vantrel.size(), 0, 0xFFFFFF);
    // Starts from the factory values, so a number that EachInt does not write keeps its default.
    int numbers[11] = {picture.rgb_filter,    picture.frc_mode,         picture.film,
                       picture.video,         picture.cadence,          picture.dcr_backlight,
                       picture.gamma,         picture.super_resolution, picture.room_lighting,
                       picture.dynamic_contrast, picture.auto_brightness};
    // One range covers eleven different settings, so it has to be wide enough for the negative
    // gamma offsets as well as for a filter word up to 0xFFFFFF.
    in.EachInt(name + "settings", numbers, std::size(numbers), -255, 0xFFFFFF);
    picture.rgb_filter = numbers[0];
    picture.frc_mode = numbers[1];
    picture.film = numbers[2];
    picture.video = numbers[3];
    picture.cadence = numbers[4];
    picture.dcr_backlight = numbers[5];
    picture.gamma = numbers[6];
    picture.super_resolution = numbers[7];
    picture.room_lighting = numbers[8];
    picture.dynamic_contrast = numbers[9];
    picture.auto_brightness = numbers[10];
    in.EachInt(name + "curve", picture.curve.data(), picture.curve.size(), 0, 100);
    in.EachInt(name + "white_balance", picture.white_balance.data(), picture.white_balance.size(), -128, 127);
  }
  in.EachInt("product.rgb_range", state.rgb_range, 2, 0, 2);
  in.Int("product.drc", state.drc, 0, 1);
  in.Int("product.depth", state.depth, 1, 5);
  in.Int("product.local_dimming", state.local_dimming, 0, 1);
  // The sensor reading is not in the text, so it is carried over before the old state is replaced.
  state.light_sensor = Product().light_sensor;
  Product() = std::move(state);
}

}  // namespace picture_product

extern "C" {

int XPM_GetCM3DVantrel(int colour, int32_t* word) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCM3DVantrel", "%d", colour);
  if (call.Injected()) return call.Done(call.Injected());
  if (!word || colour < 0 || colour >= ColourCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *word = Current().vantrel[colour];
  call.Out("0x%06x", static_cast<unsigned>(*word));
  return call.Done(0);
}

int XPM_SetCM3DVantrel(int colour, int32_t word) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetCM3DVantrel", "%d, 0x%06x", colour, static_cast<unsigned>(word));
  if (call.Injected()) return call.Done(call.Injected());
  if (colour < 0 || colour >= ColourCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Current().vantrel[colour] = word;
  return call.Done(0);
}

// Unlike the getter and setter, this works on the input of any valid window and on a named preset,
// which need not be the current one. Only the colour words return to factory values.
int XPM_ResetVantrel(void* window, int preset) {
  Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_ResetVantrel", "%d, %d", w, preset);
  if (call.Injected()) return call.Done(call.Injected());
  if (!settings::ValidWindow(w) || !ValidPreset(preset)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  PictureOf(lineup::State().windows[w].source, preset).vantrel.fill(VantrelFactory);
  return call.Done(0);
}

int XPM_GetColorTemperature_RGB_Filter(int32_t* word) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetColorTemperature_RGB_Filter");
  if (call.Injected()) return call.Done(call.Injected());
  if (!word) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *word = Current().rgb_filter;
  call.Out("0x%06x", static_cast<unsigned>(*word));
  return call.Done(0);
}

int XPM_SetColorTemperature_RGB_Filter(int32_t word) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetColorTemperature_RGB_Filter", "0x%06x", static_cast<unsigned>(word));
  if (call.Injected()) return call.Done(call.Injected());
  // Compared as unsigned, so one test refuses both words above 24 bits and negative ones: -1
  // becomes 0xFFFFFFFF.
  if (static_cast<uint32_t>(word) > 0xFFFFFFu) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Current().rgb_filter = word;
  return call.Done(0);
}

int XPM_GetFrcMode(int* v) { return GetCurrent("XPM_GetFrcMode", v, &ProductPicture::frc_mode); }
int XPM_SetFrcMode(int v) { return SetCurrent("XPM_SetFrcMode", v, &ProductPicture::frc_mode, 0, 7); }
int XPM_GetFrcFilmStrength(int* v) { return GetCurrent("XPM_GetFrcFilmStrength", v, &ProductPicture::film); }
int XPM_SetFrcFilmStrength(int v) { return SetCurrent("XPM_SetFrcFilmStrength", v, &ProductPicture::film, 0, 10); }
int XPM_GetFrcVideoStrength(int* v) { return GetCurrent("XPM_GetFrcVideoStrength", v, &ProductPicture::video); }
int XPM_SetFrcVideoStrength(int v) { return SetCurrent("XPM_SetFrcVideoStrength", v, &ProductPicture::video, 0, 10); }

int XPM_GetCadenceMode(void* window, int kind, int* on) {
  Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetCadenceMode", "%d, %d", w, kind);
  if (call.Injected()) return call.Done(call.Injected());
  // Only kind 1 on the main window is supported.
  if (!on || w != 0 || kind != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *on = Current().cadence;
  call.Out("%d", *on);
  return call.Done(0);
}

int XPM_SetCadenceMode(void* window, int kind, int on) {
  Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_SetCadenceMode", "%d, %d, %d", w, kind, on);
  if (call.Injected()) return call.Done(call.Injected());
  if (w != 0 || kind != 1 || (on != 0 && on != 1)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Current().cadence = on;
  return call.Done(0);
}

int XPM_GetDCRBacklight(int* v) { return GetCurrent("XPM_GetDCRBacklight", v, &ProductPicture::dcr_backlight); }
int XPM_SetDCRBacklight(int v) { return SetCurrent("XPM_SetDCRBacklight", v, &ProductPicture::dcr_backlight, 0, 3); }

int XPM_3DTV_Set3DLocalDimming(int32_t on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_Set3DLocalDimming", "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  Product().local_dimming = on;
  return call.Done(0);
}

int XPM_GetGammaOffset(int* v) { return GetCurrent("XPM_GetGammaOffset", v, &ProductPicture::gamma); }
// The offset is signed, so the lower bound LoadState uses for the settings list must stay at or
// below -15.
int XPM_SetGammaOffset(int v) { return SetCurrent("XPM_SetGammaOffset", v, &ProductPicture::gamma, -15, 15); }

int XPM_GetRGBRange(int path, int* range) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRGBRange", "%d", path);
  if (call.Injected()) return call.Done(call.Injected());
  // The path indexes a two-element array, so it must be checked before use. The range belongs to
  // the path and does not change with the input or preset.
  if (!range || (path != 0 && path != 1)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *range = Product().rgb_range[path];
  call.Out("%d", *range);
  return call.Done(0);
}

int XPM_SetRGBRange(int path, int range) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetRGBRange", "%d, %d", path, range);
  if (call.Injected()) return call.Done(call.Injected());
  if ((path != 0 && path != 1) || range < 0 || range > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Product().rgb_range[path] = range;
  return call.Done(0);
}

int XPM_GetSuperResolutionLevel(void* w, int* v) {
  return GetWindow("XPM_GetSuperResolutionLevel", w, v, &ProductPicture::super_resolution);
}
int XPM_SetSuperResolutionLevel(void* w, int v) {
  return SetWindow("XPM_SetSuperResolutionLevel", w, v, &ProductPicture::super_resolution, 0, 10);
}

int XPM_GetLightSensor(uint16_t* reading) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetLightSensor");
  if (call.Injected()) return call.Done(call.Injected());
  if (!reading) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *reading = static_cast<uint16_t>(Product().light_sensor);
  call.Out("%u", *reading);
  return call.Done(0);
}

}  // extern "C"

namespace {
// Shared body of the four sensor control calls. It changes no state, so a reading can be had
// whether or not the sensor was initialized or started.
int SensorCall(const char* name) {
  Guard guard(lineup::Lock());
  lineup::Call call(name);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(0);
}
}  // namespace

extern "C" {

int OAM_light_sensor_Init(void) { return SensorCall("OAM_light_sensor_Init"); }
int OAM_light_sensor_Start(void) { return SensorCall("OAM_light_sensor_Start"); }
int OAM_light_sensor_Stop(void) { return SensorCall("OAM_light_sensor_Stop"); }
int OAM_light_sensor_Terminate(void) { return SensorCall("OAM_light_sensor_Terminate"); }

// Gives the same stored reading as XPM_GetLightSensor.
int OAM_light_sensor_Get(unsigned short* reading) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_light_sensor_Get");
  if (call.Injected()) return call.Done(call.Injected());
  if (!reading) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *reading = static_cast<unsigned short>(Product().light_sensor);
  call.Out("%u", *reading);
  return call.Done(0);
}

// Returns the product settings and the picture controls of each window to their defaults. The
// preset each window has selected is not changed.
int XPM_ResetAudioVideoProperties(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_ResetAudioVideoProperties");
  if (call.Injected()) return call.Done(call.Injected());
  // Must be read before Reset, which overwrites it.
  int sensor = Product().light_sensor;
  picture_product::Reset();
  Product().light_sensor = sensor;  // a reading of the room, not a setting
  for (settings::WindowPicture& window : settings::State().picture)
    for (int preset = 0; preset < XPM_PICTURE_PRESET_COUNT; ++preset)
      window.controls[preset] = settings::PresetDefaults(preset);
  return call.Done(0);
}

int XPM_GetDolbyDRC(int* on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetDolbyDRC");
  if (call.Injected()) return call.Done(call.Injected());
  if (!on) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *on = Product().drc;
  call.Out("%d", *on);
  return call.Done(0);
}

int XPM_SetDolbyDRC(int on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetDolbyDRC", "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  if (on != 0 && on != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Product().drc = on;
  return call.Done(0);
}

int XPM_3DTV_GetPreferredDepth(int32_t* depth) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_GetPreferredDepth");
  if (call.Injected()) return call.Done(call.Injected());
  if (!depth) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *depth = Product().depth;
  call.Out("%d", *depth);
  return call.Done(0);
}

int XPM_3DTV_SetPreferredDepth(int32_t depth) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetPreferredDepth", "%d", depth);
  if (call.Injected()) return call.Done(call.Injected());
  if (depth < 1 || depth > 5) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Product().depth = depth;
  return call.Done(0);
}

// The leading words of the record are input and the rest receives the answer. Property and word
// count must both match a known record, which also guarantees that the indexes used below lie
// inside it.
int XPM_GetExtOemPropertyRecord(int property, int32_t* record, int words) {
  Guard guard(lineup::Lock());
  // At most the two leading words are printed, since the others are output the caller may not have
  // set. A null record or a count outside 1-8 prints as empty, so nothing is read through a bad
  // pointer.
  lineup::Call call("XPM_GetExtOemPropertyRecord", "%d, {%s}", property,
                    record && words > 0 && words <= 8 ? RecordWords(record, words > 2 ? 2 : words).c_str() : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!record) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The record is {preset, level, output}. With the factory curve, {3, 7, x} comes back as {3, 7,
  // 70}.
  if (property == CurveRecord && words == 3) {
    if (!ValidPreset(record[0]) || record[1] < 0 || record[1] >= CurveLevels)
      return call.Done(XPM_ERR_INVALID_ARGUMENT);
    record[2] = PictureOf(MainSource(), record[0]).curve[record[1]];
    call.Out("%d", record[2]);
    return call.Done(0);
  }
  // The record is {preset, source, six balance words}, eight in all. It names its source, so it
  // can read an input that is not on the main window.
  if (property == WhiteBalanceRecord && words == 2 + WhiteBalanceWords) {
    if (!ValidPreset(record[0])) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    const auto& balance = PictureOf(record[1], record[0]).white_balance;
    for (int i = 0; i < WhiteBalanceWords; ++i) record[2 + i] = balance[i];
    call.Out("%s", RecordWords(record + 2, WhiteBalanceWords).c_str());
    return call.Done(0);
  }
  return call.Done(XPM_ERR_INVALID_ARGUMENT);
}

int XPM_SetExtOemPropertyRecord(int property, const int32_t* record, int words) {
  Guard guard(lineup::Lock());
  // Here all words are input, so up to eight are printed.
  lineup::Call call("XPM_SetExtOemPropertyRecord", "%d, {%s}", property,
                    record && words > 0 && words <= 8 ? RecordWords(record, words).c_str() : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!record) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The record {3, 10, 80} sets level 10 of preset 3 to 80 for the main window's input. Other
  // levels are untouched.
  if (property == CurveRecord && words == 3) {
    if (!ValidPreset(record[0]) || record[1] < 0 || record[1] >= CurveLevels || record[2] < 0 || record[2] > 100)
      return call.Done(XPM_ERR_INVALID_ARGUMENT);
    PictureOf(MainSource(), record[0]).curve[record[1]] = record[2];
    return call.Done(0);
  }
  if (property == WhiteBalanceRecord && words == 2 + WhiteBalanceWords) {
    if (!ValidPreset(record[0])) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    // All six words are checked before the first is stored, so one bad word leaves the whole
    // balance unchanged.
    for (int i = 0; i < WhiteBalanceWords; ++i)
      if (record[2 + i] < -128 || record[2 + i] > 127) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    auto& balance = PictureOf(record[1], record[0]).white_balance;
    for (int i = 0; i < WhiteBalanceWords; ++i) balance[i] = record[2 + i];
    return call.Done(0);
  }
  // Both take {preset, source}. The reset clears the balance of that one picture; the copy spreads
  // it to the same preset of every source in the lineup.
  if ((property == WhiteBalanceCopy || property == WhiteBalanceReset) && words == 2) {
    if (!ValidPreset(record[0])) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    ProductPicture& from = PictureOf(record[1], record[0]);
    if (property == WhiteBalanceReset) {
      from.white_balance.fill(0);
    } else {
      auto balance = from.white_balance;
      // Writing through PictureOf creates pictures for sources that had none. The values were
      // copied out beforehand, so the loop does not depend on the entry it started from, which may
      // be among the targets.
      for (const lineup::Source& source : lineup::State().sources) PictureOf(source.id, record[0]).white_balance = balance;
    }
    return call.Done(0);
  }
  return call.Done(XPM_ERR_INVALID_ARGUMENT);
}

// Sets the reading that both sensor getters return, clamped instead of refused: -5 becomes 0 and
// 2000 becomes 1023.
void XPMSIM_SetLightSensor(int reading) {
  Guard guard(lineup::Lock());
  Product().light_sensor = reading < 0 ? 0 : reading > 1023 ? 1023 : reading;
}

// Reads the value directly, without opening a lineup::Call, so an injected status cannot affect
// it.
int XPMSIM_Get3DLocalDimming(void) {
  Guard guard(lineup::Lock());
  return Product().local_dimming;
}

}  // extern "C"
