// Picture presets and controls, white balance, view modes, enhancements,
// PC-input geometry, freeze and the description of the incoming video.
#include <cstdio>

#include "platform/xpm_picture.h"
#include "platform/xpm_sources.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// User-interface preset n is middleware preset PresetTable[n].
constexpr int32_t PresetTable[8] = {8, 4, 0, 1, 6, 5, 2, 7};
// User-interface view mode n is middleware mode ViewModeTable[n].
constexpr int32_t ViewModeTable[8] = {0, 1, 2, 3, 4, 6, 0, 5};

// The window-bound XPM calls below take the window as a pointer made here from its number.
// Controls without a window argument, such as backlight and colour temperature, do not depend on
// Window at all.
void* PictureWindow(int32_t window) { return XPM_WINDOW(window); }

// A getter's value, or the fallback when the middleware fails.
template <class Call>
int32_t ReadPicture(int32_t fallback, Call call) {
  // The status decides, not the content of value: if a failing call has already written something
  // there, the fallback is still what the caller gets.
  int value = fallback;
  return call(&value) == 0 ? value : fallback;
}

}  // namespace

// Preset 0 and anything outside 1 to 7 become 8, the value PresetTable also holds at index 0.
// Preset 2, for instance, becomes middleware preset 0, and preset 6 becomes 2.
int32_t Wrapper::PresetToMiddleware(int32_t preset) {
  return preset >= 1 && preset <= 7 ? PresetTable[preset] : 8;
}

// Searches the table backwards, which works because entries 1 to 7 are all different. Middleware 6
// is found at index 4. Middleware 8 sits only at index 0, outside the search, so it ends as 0
// together with unknown numbers such as 3. A change to PresetTable must keep the entries unique.
int32_t Wrapper::PresetFromMiddleware(int32_t preset) {
  for (int32_t n = 1; n <= 7; ++n)
    if (PresetTable[n] == preset) return n;
  return 0;
}

// The low byte alone is the mode, since a preferred view mode also carries bits in 0xF00. Mode
// 0x205 is looked up as 5 and gives 6. A low byte above 7 falls back to middleware mode 1.
int32_t Wrapper::ViewModeToMiddleware(int32_t mode) {
  mode &= 0xFF;
  return mode <= 7 ? ViewModeTable[mode] : 1;
}

// The inverse of ViewModeTable written out by hand, so both must change together. Modes 1 to 4 are
// equal on both sides, while 5 and 7 cross over: interface 7 is middleware 5, and interface 5 is
// middleware 6. Interface mode 6 is sent as 0 and therefore reads back as 0.
int32_t Wrapper::ViewModeFromMiddleware(int32_t mode) {
  mode &= 0xFF;
  if (mode >= 1 && mode <= 4) return mode;
  if (mode == 5) return 7;
  if (mode == 6) return 5;
  return 0;
}

// Presets.

void Wrapper::OnSetVideoPreset(int32_t preset) {
  // The field takes the requested interface number before the OSD lock is consulted, whereas
  // OnGetVideoPreset asks the middleware, so only the getter tells which preset is in force.
  VideoPreset = preset;
  SetCustomVideoPreset(preset);
}

int32_t Wrapper::OnGetVideoPreset() { return GetCustomVideoPreset(); }

// Takes an interface preset number and translates it. SetVideoPreset is the counterpart for
// callers that already hold a middleware number; mixing them up selects another preset, since 1
// here means middleware 4.
int32_t Wrapper::SetCustomVideoPreset(int32_t preset) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("set videp preset", preset);
  return XPM_SetVideoPreset(PictureWindow(Window), PresetToMiddleware(preset));
}

int32_t Wrapper::GetCustomVideoPreset() {
  int preset = 0;
  // A failure has to leave before the translation: the initial 0 is a real middleware number, and
  // PresetFromMiddleware would turn it into preset 2.
  if (XPM_GetVideoPreset(PictureWindow(Window), &preset) != 0) return 0;
  return PresetFromMiddleware(preset);
}

int32_t Wrapper::SetVideoPreset(int32_t preset) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("set videp preset", preset);
  return XPM_SetVideoPreset(PictureWindow(Window), preset);
}

// Returns the untranslated middleware number, the kind SetVideoPreset accepts. Its fallback 0 is
// also a valid preset number, so a failure cannot be told apart from it.
int32_t Wrapper::GetVideoPreset() {
  return ReadPicture(0, [this](int* v) { return XPM_GetVideoPreset(PictureWindow(Window), v); });
}

void Wrapper::ResetVideo() {
  TraceLine::Text("The picture settings are reset");
  int preset = 0;
  XPM_GetVideoPreset(PictureWindow(Window), &preset);
  // The number just read goes back as it is, because both calls count in middleware presets.
  // Passing it through PresetToMiddleware would reset a different one.
  XPM_ResetVideoPreset(PictureWindow(Window), preset);
  XPM_New_Picture_Preset(0);
}

// Basic controls: getters return the middleware's value without storing it.

int32_t Wrapper::GetBacklight() { return ReadPicture(0, [](int* v) { return XPM_GetBacklight(v); }); }
// The pattern of the locked setters: while the OSD lock holds, nothing is traced or sent and the
// caller gets Refused; otherwise the result is the middleware's own status, where 0 is success.
int32_t Wrapper::SetBacklight(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("set backlight to ", value);
  return XPM_SetBacklight(value);
}
// The property setter records the value first and ignores the status, so a refused or failed
// change shows only in what GetBacklight reads afterwards.
void Wrapper::OnSetBacklight(int32_t value) {
  Backlight = value;
  SetBacklight(value);
}

int32_t Wrapper::GetContrast() {
  return ReadPicture(0, [this](int* v) { return XPM_GetContrast(PictureWindow(Window), v); });
}
int32_t Wrapper::SetContrast(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set contrast value", value);
  return XPM_SetContrast(PictureWindow(Window), value);
}
void Wrapper::OnSetContrast(int32_t value) {
  Contrast = value;
  SetContrast(value);
}

// Brightness, saturation and hue fall back to 33 when the middleware fails, whereas contrast,
// sharpness and backlight fall back to 0.
int32_t Wrapper::GetBrightness() {
  return ReadPicture(33, [this](int* v) { return XPM_GetBrightness(PictureWindow(Window), v); });
}
int32_t Wrapper::SetBrightness(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set brightness", value);
  return XPM_SetBrightness(PictureWindow(Window), value);
}
void Wrapper::OnSetBrightness(int32_t value) {
  Brightness = value;
  SetBrightness(value);
}

int32_t Wrapper::GetSaturation() {
  return ReadPicture(33, [this](int* v) { return XPM_GetSaturation(PictureWindow(Window), v); });
}
int32_t Wrapper::SetSaturation(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Saturation", value);
  return XPM_SetSaturation(PictureWindow(Window), value);
}
// The Color property is the middleware's saturation; SetSaturation does the lock check and the
// call.
void Wrapper::OnSetColor(int32_t value) {
  Color = value;
  SetSaturation(value);
}

int32_t Wrapper::GetHue() {
  return ReadPicture(33, [this](int* v) { return XPM_GetHue(PictureWindow(Window), v); });
}
int32_t Wrapper::SetHue(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Hue", value);
  return XPM_SetHue(PictureWindow(Window), value);
}
// The Tint property is the middleware's hue, just as Color is its saturation.
void Wrapper::OnSetTint(int32_t value) {
  Tint = value;
  SetHue(value);
}

int32_t Wrapper::GetSharpness() {
  return ReadPicture(0, [this](int* v) { return XPM_GetSharpness(PictureWindow(Window), v); });
}
int32_t Wrapper::SetSharpness(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Sharpness", value);
  return XPM_SetSharpness(PictureWindow(Window), value);
}
void Wrapper::OnSetSharpness(int32_t value) {
  Sharpness = value;
  SetSharpness(value);
}

int32_t Wrapper::GetColorTemperature() { return ReadPicture(0, [](int* v) { return XPM_GetColorTemperature(v); }); }
int32_t Wrapper::SetColorTemperature(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Color Temperature", value);
  return XPM_SetColorTemperature(value);
}
void Wrapper::OnSetColorTemperature(int32_t value) {
  ColorTemperature = value;
  SetColorTemperature(value);
}

// White balance: colour 0 red, 1 green, 2 blue.

int32_t Wrapper::SetColorTempOffset(int32_t colour, int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Pair("Set Color Temp Offset value to XPM with value", colour, " ", value);
  return XPM_SetColorTemperatureOffset(colour, value);
}
int32_t Wrapper::GetColorTempOffset(int32_t colour) {
  return ReadPicture(0, [colour](int* v) { return XPM_GetColorTemperatureOffset(colour, v); });
}
int32_t Wrapper::SetColorTempGain(int32_t colour, int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Pair("Set Color Temp Gain value to XPM with value", colour, " ", value);
  return XPM_SetColorTemperatureGain(colour, value);
}
int32_t Wrapper::GetColorTempGain(int32_t colour) {
  return ReadPicture(0, [colour](int* v) { return XPM_GetColorTemperatureGain(colour, v); });
}

// Each white-balance property pairs a fixed colour index with the offset or gain call. Its getter
// reads the middleware and leaves the field alone, so Red_Offset holds the last value requested,
// not the last one read.
void Wrapper::OnSetRed_Offset(int32_t value) {
  Red_Offset = value;
  SetColorTempOffset(0, value);
}
int32_t Wrapper::OnGetRed_Offset() { return GetColorTempOffset(0); }
void Wrapper::OnSetGreen_Offset(int32_t value) {
  Green_Offset = value;
  SetColorTempOffset(1, value);
}
int32_t Wrapper::OnGetGreen_Offset() { return GetColorTempOffset(1); }
void Wrapper::OnSetBlue_Offset(int32_t value) {
  Blue_Offset = value;
  SetColorTempOffset(2, value);
}
int32_t Wrapper::OnGetBlue_Offset() { return GetColorTempOffset(2); }
void Wrapper::OnSetRed_Gain(int32_t value) {
  Red_Gain = value;
  SetColorTempGain(0, value);
}
int32_t Wrapper::OnGetRed_Gain() { return GetColorTempGain(0); }
void Wrapper::OnSetGreen_Gain(int32_t value) {
  Green_Gain = value;
  SetColorTempGain(1, value);
}
int32_t Wrapper::OnGetGreen_Gain() { return GetColorTempGain(1); }
void Wrapper::OnSetBlue_Gain(int32_t value) {
  Blue_Gain = value;
  SetColorTempGain(2, value);
}
int32_t Wrapper::OnGetBlue_Gain() { return GetColorTempGain(2); }

// View modes.

void Wrapper::OnSetViewMode(int32_t mode) {
  ViewMode = mode;
  SetViewMode(mode);
}
// Refreshes the field from the middleware, so it can differ from what was set: after a request for
// mode 6, sent as 0, both the field and the result are 0.
int32_t Wrapper::OnGetViewMode() {
  ViewMode = GetViewMode();
  return ViewMode;
}
int32_t Wrapper::SetViewMode(int32_t mode) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set View Mode", mode);
  return XPM_SetViewMode(PictureWindow(Window), ViewModeToMiddleware(mode));
}
int32_t Wrapper::GetViewMode() {
  // A failed read yields middleware mode 1, which is also interface mode 1.
  return ViewModeFromMiddleware(ReadPicture(1, [this](int* v) { return XPM_GetViewMode(PictureWindow(Window), v); }));
}

void Wrapper::OnSetPreferViewMode(int32_t value) {
  PreferViewMode = value;
  SetPreferViewMode(value);
}
int32_t Wrapper::OnGetPreferViewMode() {
  PreferViewMode = GetPreferViewMode();
  return PreferViewMode;
}
int32_t Wrapper::SetPreferViewMode(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Prefer View Mode", value);
  // Only the low byte is translated; the bits in 0xF00 travel beside it unchanged. 0x107 becomes 5
  // with 0x100 added, thus 0x105. Bits above 0xFFF are dropped.
  return XPM_SetPreferredViewMode(PictureWindow(Window), ViewModeToMiddleware(value) | (value & 0xF00));
}
int32_t Wrapper::GetPreferViewMode() {
  int32_t value = ReadPicture(1, [this](int* v) { return XPM_GetPreferredViewMode(PictureWindow(Window), v); });
  // Undoes the packing of SetPreferViewMode: 0x105 gives mode 7 with 0x100 kept, thus 0x107. The
  // fallback 1 has no bits in 0xF00 and comes out as plain mode 1.
  return ViewModeFromMiddleware(value) | (value & 0xF00);
}

// Enhancements and PC geometry: getters store the property.

int32_t Wrapper::GetNoiseReduction() { return ReadPicture(0, [](int* v) { return XPM_GetNoiseReduction(v, 1); }); }
int32_t Wrapper::SetNoiseReduction(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Noise Reduction ", value);
  return XPM_SetNoiseReduction(value, 1);
}
void Wrapper::OnSetDigitalNR(int32_t value) {
  DigitalNR = value;
  SetNoiseReduction(value);
}

int32_t Wrapper::OnGetAnalogNR() { return AnalogNR = ReadPicture(0, [](int* v) { return XPM_GetNoiseReduction(v, 0); }); }
void Wrapper::OnSetAnalogNR(int32_t value) {
  AnalogNR = value;
  XPM_SetNoiseReduction(value, 0);
}
// The field is overwritten on every read, also on a failed one, which leaves 0 rather than the
// previous value. The getters around it that assign through ReadPicture behave alike.
int32_t Wrapper::OnGetDynamicContrast() {
  return DynamicContrast = ReadPicture(0, [](int* v) { return XPM_GetDynamicContrast(v); });
}
void Wrapper::OnSetDynamicContrast(int32_t value) {
  DynamicContrast = value;
  XPM_SetDynamicContrast(value);
}
int32_t Wrapper::OnGetSuperResolution() {
  return SuperResolution =
             ReadPicture(0, [this](int* v) { return XPM_GetSuperResolutionStatus(PictureWindow(Window), v); }) != 0 ? 1 : 0;
}
// The middleware receives only on or off, while the field keeps the raw number until the next read
// reduces it to 0 or 1. Setting 3 stores 3 and reads back as 1 if the change took effect.
void Wrapper::OnSetSuperResolution(int32_t value) {
  SuperResolution = value;
  XPM_SetSuperResolutionStatus(PictureWindow(Window), value != 0);
}
int32_t Wrapper::OnGetCinemaMode() {
  // This call fills a byte, not an int, so ReadPicture cannot be used and the fallback to 0 is
  // spelled out.
  uint8_t mode = 0;
  if (XPM_GetCinemaMode(&mode) != 0) mode = 0;
  return CinemaMode = mode;
}
void Wrapper::OnSetCinemaMode(int32_t value) {
  CinemaMode = value;
  TraceLine::Value("Set CinemaMode", value);
  // Only the low byte reaches the middleware, so 256 would be sent as 0 although the field holds
  // 256 until the next read.
  XPM_SetCinemaMode(static_cast<uint8_t>(value & 0xFF));
}
int32_t Wrapper::OnGetColorManager() { return ColorManager = ReadPicture(0, [](int* v) { return XPM_GetCM3D(v); }); }
void Wrapper::OnSetColorManager(int32_t value) {
  ColorManager = value;
  XPM_SetCM3D(value);
}
int32_t Wrapper::OnGetGameMode() { return GameMode = ReadPicture(0, [](int* v) { return XPM_GetGameMode(v); }); }
void Wrapper::OnSetGameMode(int32_t value) {
  GameMode = value;
  XPM_SetGameMode(value);
}
int32_t Wrapper::OnGetVDECSensitivity() {
  return VDECSensitivity = ReadPicture(0, [](int* v) { return XPM_GetVDECMotionSensitivity(0, v); });
}
void Wrapper::OnSetVDECSensitivity(int32_t value) {
  VDECSensitivity = value;
  XPM_SetVDECMotionSensitivity(0, value);
}
int32_t Wrapper::OnGetVerticalPosition() {
  return VerticalPosition = ReadPicture(0, [](int* v) { return XPM_GetVerticalPostition(v); });
}
void Wrapper::OnSetVerticalPosition(int32_t value) {
  VerticalPosition = value;
  XPM_SetVerticalPostition(value);
}
int32_t Wrapper::OnGetHorizontalPosition() {
  return HorizontalPosition = ReadPicture(0, [](int* v) { return XPM_GetHorizontalPosition(v); });
}
void Wrapper::OnSetHorizontalPosition(int32_t value) {
  HorizontalPosition = value;
  XPM_SetHorizontalPosition(value);
}
int32_t Wrapper::OnGetVGAPhase() { return VGAPhase = GetPhaseAdjust(); }
// Writes the phase without asking for the OSD lock; SetPhaseAdjust sends the same value but can
// refuse.
void Wrapper::OnSetVGAPhase(int32_t value) {
  VGAPhase = value;
  XPM_SetPhaseAdjust(value);
}
int32_t Wrapper::GetPhaseAdjust() { return ReadPicture(0, [](int* v) { return XPM_GetPhaseAdjust(v); }); }
int32_t Wrapper::SetPhaseAdjust(int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Phase Adjust", value);
  return XPM_SetPhaseAdjust(value);
}
int32_t Wrapper::OnGetHorizontalSize() {
  return HorizontalSize = ReadPicture(0, [](int* v) { return XPM_GetHLineAdjust(v); });
}
void Wrapper::OnSetHorizontalSize(int32_t value) {
  HorizontalSize = value;
  XPM_SetHLineAdjust(value);
}
int32_t Wrapper::OnGetVerticalSize() { return VerticalSize = ReadPicture(0, [](int* v) { return XPM_GetVLineAdjust(v); }); }
void Wrapper::OnSetVerticalSize(int32_t value) {
  VerticalSize = value;
  XPM_SetVLineAdjust(value);
}
// Leaves the position and phase fields untouched; they pick up new values when their getters next
// read the middleware.
int32_t Wrapper::AutoSync() {
  TraceLine::Text("Auto Sync Position and Phase");
  return XPM_AutoSync();
}

// Freeze: the flag follows the middleware, so a failed change keeps it.

void Wrapper::OnSetIsFrozen(bool frozen) {
  // The field is assigned only after the middleware has accepted the change. On failure the old
  // state stays and the status goes to both standard output and the trace.
  int status = XPM_SetVideoFreezeState(frozen ? 1 : 0);
  if (status == 0) {
    IsFrozen = frozen;
    return;
  }
  std::printf("XPM_SetVideoFreezeState error: %ld\n", static_cast<long>(status));
  EwTrace("%s%i%s", EwNewStringAnsi(" attempt to set freeze "), frozen ? 1 : 0, EwNewStringAnsi(" failed"));
}

bool Wrapper::OnGetIsFrozen() {
  // Starts from the known flag, and a failed read skips the assignment, so the last known state is
  // returned instead of a false "not frozen".
  int frozen = IsFrozen ? 1 : 0;
  if (XPM_GetVideoFreezeState(&frozen) == 0)
    IsFrozen = frozen != 0;
  else
    TraceLine::Text(" attempt to get frozen status failed");
  return IsFrozen;
}

// The incoming video.

Structures::VideoContentInfo* Wrapper::GetVideoContentInfo(int32_t window) {
  // The object is created before the query and returned in either case, so a failed query gives
  // the caller an info object with its fields as constructed.
  auto* info = Ew::New<Structures::VideoContentInfo>();
  XPM_VideoContentInfo record{};
  if (XPM_GetVideoContentInfo(PictureWindow(window), &record) != 0) return info;
  const int32_t* w = record.words;
  info->Width = w[0];
  info->Lines = w[1];
  info->ScanType = w[2];
  info->Word3 = w[3];
  info->Aspect = w[4];
  info->Word5 = w[5];
  info->FrameRate = w[6];
  // Words 7 to 9 are cut to their low byte, so a word of 0x100 would count as 0. IsPCSignal makes
  // the same cut on word 8 and must stay in step with PCSignal.
  info->PCTiming = static_cast<uint8_t>(w[7]);
  info->PCSignal = static_cast<uint8_t>(w[8]);
  info->Flag9 = static_cast<uint8_t>(w[9]);
  info->Word10 = w[10];
  info->Word11 = w[11];
  return info;
}

bool Wrapper::IsPCSignal() {
  XPM_VideoContentInfo record{};
  if (XPM_GetVideoContentInfo(PictureWindow(Window), &record) != 0) return false;
  return static_cast<uint8_t>(record.words[8]) != 0;
}

bool Wrapper::Is1080p() {
  XPM_VideoContentInfo record{};
  if (XPM_GetVideoContentInfo(PictureWindow(Window), &record) != 0) return false;
  // Both conditions must hold: 1080 lines with a scan type other than 2 is answered with false.
  // The words are those GetVideoContentInfo copies to Lines and ScanType.
  return record.words[1] == 1080 && record.words[2] == 2;
}

int32_t Wrapper::GetVideoAspectRatio() {
  XPM_VideoContentInfo record{};
  // The result -1 marks a failed query; otherwise word 4 is returned as the middleware gave it.
  if (XPM_GetVideoContentInfo(PictureWindow(Window), &record) != 0) return -1;
  return record.words[4];
}

int32_t Wrapper::SetDpms(bool on) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set DPMS", on ? 1 : 0);
  return 0;
}

}  // namespace Wrapper
