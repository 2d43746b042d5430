// Frame-rate conversion and cinema cadence, dynamic backlight and contrast,
// gamma, RGB range, super resolution, the backlight curve, the light sensor
// and the automatic brightness, and the view-mode flags of the product.
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_sources.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

constexpr int RoomLightingProperty = 47, CurveRecord = 49, CurveReset = 50, AutoBrightnessProperty = 94,
              DynamicContrastProperty = 101;
constexpr int CinemaCadence = 1;
constexpr int32_t FrcInterpolated = 6;
constexpr int32_t SuperResolutionOn = 5;  // levels above it are "on"
constexpr int32_t CentredPreset = 0;      // its level scale runs around 0
constexpr int32_t BacklightCentre = 50;
constexpr int32_t AutoAspectBit = 8, Stretch43Bit = 9;
constexpr int HdmiPath = 0;

// A getter's value; 0 when the middleware gives none.
template <class Call>
int32_t Read(Call call) {
  int value = 0;
  // A value written by a failing call is dropped. Callers cannot tell a failure from a genuine 0.
  return call(&value) == 0 ? value : 0;
}

int32_t ReadMotionOem(int property) { return Read([property](int* v) { return XPM_GetExtOemProperty(property, v); }); }

}  // namespace

int32_t Wrapper::GetFrcMode() { return Read([](int* v) { return XPM_GetFrcMode(v); }); }
void Wrapper::SetFrcMode(int32_t mode) { XPM_SetFrcMode(mode); }
int32_t Wrapper::GetFrcFilm() { return Read([](int* v) { return XPM_GetFrcFilmStrength(v); }); }
void Wrapper::SetFrcFilm(int32_t strength) { XPM_SetFrcFilmStrength(strength); }
int32_t Wrapper::GetFrcVideo() { return Read([](int* v) { return XPM_GetFrcVideoStrength(v); }); }
void Wrapper::SetFrcVideo(int32_t strength) { XPM_SetFrcVideoStrength(strength); }

// Film strength decides first: 1 gives mode 5 whatever the video strength. Otherwise a zero or
// non-zero video strength picks within a pair: 1 or 2 with film at 0, 7 or 6 with film at other
// values. Video 3 with film 2 gives 6.
int32_t Wrapper::FrcModeFor(int32_t mirvane, int32_t film) {
  if (film == 1) return 5;
  if (film == 0) return mirvane == 0 ? 1 : 2;
  return mirvane == 0 ? 7 : 6;
}

// The getter folds the middleware's modes into 0 or 1, while the setter turns 1 into the
// interpolated mode 6 and passes other values through. Setting 2 thus reads back as 1.
int32_t Wrapper::OnGetFrcMode() { return FrcMode = GetFrcMode() != 0 ? 1 : 0; }
void Wrapper::OnSetFrcMode(int32_t value) {
  FrcMode = value;
  SetFrcMode(value == 1 ? FrcInterpolated : value);
}

int32_t Wrapper::OnGetFrcFilm() { return FrcFilm = GetFrcFilm(); }
void Wrapper::OnSetFrcFilm(int32_t value) {
  FrcFilm = value;
  SetFrcFilm(value);
}
int32_t Wrapper::OnGetFrcVideo() { return FrcVideo = GetFrcVideo(); }
void Wrapper::OnSetFrcVideo(int32_t value) {
  FrcVideo = value;
  SetFrcVideo(value);
}

// Reads the same middleware strength as FrcFilm and FilmStabilization240, so setting one of them
// changes what all three getters return.
int32_t Wrapper::OnGetFilmStabilization() { return FilmStabilization = GetFrcFilm(); }
void Wrapper::OnSetFilmStabilization(int32_t value) {
  FilmStabilization = value;
  SetFrcFilm(value);
  // The mode depends on both strengths, so the video strength is read back from the middleware
  // here. With value 2 and video strength 0 the mode becomes 7.
  SetFrcMode(FrcModeFor(OnGetMirvane(), value));
  int16_t series = OnGetSeriesType();
  // On series 2 and 3 the cinema cadence follows the film setting: any non-zero value switches it
  // on.
  if (series == 2 || series == 3) {
    KVN_CinemaMode = value;
    XPM_SetCadenceMode(XPM_WINDOW(Window), CinemaCadence, value != 0);
  }
}

int32_t Wrapper::OnGetFilmStabilization240() { return FilmStabilization240 = GetFrcFilm(); }
// Unlike OnSetFilmStabilization, this leaves the conversion mode alone and sets the cadence on any
// series.
void Wrapper::OnSetFilmStabilization240(int32_t value) {
  FilmStabilization240 = value;
  SetFrcFilm(value);
  OnSetKVN_CinemaMode(value);
}

int32_t Wrapper::OnGetMirvane() { return Mirvane = GetFrcVideo(); }
void Wrapper::OnSetMirvane(int32_t value) {
  Mirvane = value;
  SetFrcVideo(value);
  // The counterpart of the step in OnSetFilmStabilization: the film strength is read fresh and
  // combined with the new video strength. With film at 0, value 0 gives mode 1 and value 3 gives
  // mode 2.
  SetFrcMode(FrcModeFor(value, OnGetFilmStabilization()));
}

int32_t Wrapper::OnGetMirvane240() { return Mirvane240 = GetFrcVideo(); }
void Wrapper::OnSetMirvane240(int32_t value) {
  Mirvane240 = value;
  SetFrcVideo(value);
}

int32_t Wrapper::OnGetKVN_CinemaMode() {
  // The comparison binds before the assignment, so the member receives 0 or 1, not the raw cadence
  // value.
  return KVN_CinemaMode = Read([this](int* v) { return XPM_GetCadenceMode(XPM_WINDOW(Window), CinemaCadence, v); }) != 0;
}
void Wrapper::OnSetKVN_CinemaMode(int32_t value) {
  KVN_CinemaMode = value;
  XPM_SetCadenceMode(XPM_WINDOW(Window), CinemaCadence, value != 0);
}

int32_t Wrapper::OnGetBrevix() { return Brevix = Read([](int* v) { return XPM_GetDCRBacklight(v); }); }
void Wrapper::OnSetBrevix(int32_t value) {
  Brevix = value;
  XPM_SetDCRBacklight(value);
  // The 3D series dims its zones with the dynamic backlight.
  if (OnGetSeriesType() == 3) XPM_3DTV_Set3DLocalDimming(value);
}

int32_t Wrapper::OnGetZorvik() { return Zorvik = ReadMotionOem(DynamicContrastProperty); }
void Wrapper::OnSetZorvik(int32_t value) {
  Zorvik = value;
  XPM_SetExtOemProperty(DynamicContrastProperty, value);
}

int32_t Wrapper::OnGetRoomLighting() { return RoomLighting = ReadMotionOem(RoomLightingProperty); }
void Wrapper::OnSetRoomLighting(int32_t value) {
  RoomLighting = value;
  XPM_SetExtOemProperty(RoomLightingProperty, value);
}

int32_t Wrapper::OnGetStaticGamma() { return StaticGamma = Read([](int* v) { return XPM_GetGammaOffset(v); }); }
void Wrapper::OnSetStaticGamma(int32_t value) {
  StaticGamma = value;
  XPM_SetGammaOffset(value);
}

int32_t Wrapper::OnGetHDMI_RGBRange() {
  return HDMI_RGBRange = Read([](int* v) { return XPM_GetRGBRange(HdmiPath, v); });
}
void Wrapper::OnSetHDMI_RGBRange(int32_t value) {
  HDMI_RGBRange = value;
  XPM_SetRGBRange(HdmiPath, value);
}

// Automatic brightness: one switch per preset, the preset in the top half of
// the word.

int32_t Wrapper::OnGetAutoBrightnessSensor() {
  // The word carries the question in and the answer out: preset 2 goes in as 0x00020000. A failed
  // call must clear it, and the final mask removes the preset half.
  int word = static_cast<int>(static_cast<uint32_t>(GetVideoPreset()) << 16);
  if (XPM_GetExtOemProperty(AutoBrightnessProperty, &word) != 0) word = 0;
  return AutoBrightnessSensor = word & 0xFFFF;
}

void Wrapper::OnSetAutoBrightnessSensor(int32_t value) {
  AutoBrightnessSensor = value;
  // The value is cut to 16 bits so that a negative one cannot spill into the preset half. Preset 2
  // with value 1 gives 0x00020001.
  uint32_t word = (static_cast<uint32_t>(GetVideoPreset()) << 16) | (static_cast<uint32_t>(value) & 0xFFFFu);
  XPM_SetExtOemProperty(AutoBrightnessProperty, static_cast<int>(word));
  if (value != 0) {
    StartLumivoThread();
  } else {
    StopLumivoThread();
    // The sensor's last adjustment must not outlive it.
    OnSetBacklight(OnGetBacklight());
  }
}

void Wrapper::OnSetVideoPreset(int32_t preset) {
  // For a preset other than 0 the sensor thread is stopped before the switch, so it does not work
  // on across the change.
  if (preset != 0) StopLumivoThread();
  ::Wrapper::Wrapper::OnSetVideoPreset(preset);
  // Must follow the base call, since the switch is looked up for the preset in force at that
  // moment. For preset 0 the thread may still be running when it is started here.
  if (OnGetAutoBrightnessSensor() != 0) StartLumivoThread();
  else StopLumivoThread();
}

// Shifts the backlight so that 50 reads as 0: a backlight of 70 gives 20, and setting -10 writes
// 40.
int32_t Wrapper::OnGetBacklightAuto() { return GetBacklight() - BacklightCentre; }
void Wrapper::OnSetBacklightAuto(int32_t value) {
  BacklightAuto = value;
  SetBacklight(value + BacklightCentre);
}

// View-mode flags live beside the preferred view mode.

int32_t Wrapper::OnGetAutoAspect() { return AutoAspect = IsBitSet(GetPreferViewMode(), AutoAspectBit) ? 1 : 0; }
// The flag is bit 8 of the preferred view mode, so the whole word is read and written back to keep
// the mode and the other flag. Mode 3 with this flag on becomes 259.
void Wrapper::OnSetAutoAspect(int32_t value) {
  AutoAspect = value;
  OnSetPreferViewMode(SetBit(GetPreferViewMode(), AutoAspectBit, value != 0));
}

int32_t Wrapper::OnGetStretch43() { return Stretch43 = IsBitSet(GetPreferViewMode(), Stretch43Bit) ? 1 : 0; }
void Wrapper::OnSetStretch43(int32_t value) {
  Stretch43 = value;
  OnSetPreferViewMode(SetBit(GetPreferViewMode(), Stretch43Bit, value != 0));
}

int32_t Wrapper::OnGetPreferViewMode() { return GetViewMode(); }

// Super resolution: one middleware level per window; above 5 it is on, the
// level within being the excess.

namespace {

// Reports whether the read worked. The getters ignore that and go on with 0; the setters stop,
// because they would otherwise write a level built on a guess.
bool ReadLevel(int32_t window, int* level) {
  *level = 0;
  return XPM_GetSuperResolutionLevel(XPM_WINDOW(window), level) == 0;
}

}  // namespace

int32_t Wrapper::OnGetSuperResolutionStatus() {
  int level = 0;
  ReadLevel(Window, &level);
  // A level of exactly 5 still counts as off; 6 is the first that is on.
  return SuperResolutionStatus = level > SuperResolutionOn ? 1 : 0;
}

int32_t Wrapper::OnGetSuperResolutionLevel() {
  int level = 0;
  ReadLevel(Window, &level);
  if (level > SuperResolutionOn) level -= SuperResolutionOn;
  // First the "on" offset is removed, then preset 0 is shifted to its centred scale. Level 8 gives
  // 3, or 0 in preset 0. A failed read gives -3 there.
  return SuperResolutionLevel = GetVideoPreset() == CentredPreset ? level - 3 : level;
}

// Both setters keep the other half of the level; without reading it they
// would switch the up-scaler or change its level behind the user's back.
void Wrapper::OnSetSuperResolutionStatus(int32_t on) {
  SuperResolutionStatus = on;
  int level = 0;
  if (!ReadLevel(Window, &level)) return;
  // Each line acts only when the state really changes, so repeating a call does not shift the
  // level again. Level 3 switched on becomes 8, and switched off returns to 3.
  if (on == 0 && level > SuperResolutionOn) level -= SuperResolutionOn;
  if (on != 0 && level <= SuperResolutionOn) level += SuperResolutionOn;
  XPM_SetSuperResolutionLevel(XPM_WINDOW(Window), level);
}

// Reverses the getter: preset 0 gets its 3 back, and 5 is added if the scaler is on now. Value 1
// in preset 0 writes 4 when off and 9 when on. If the read fails, only the member changes.
void Wrapper::OnSetSuperResolutionLevel(int32_t value) {
  SuperResolutionLevel = value;
  int32_t level = GetVideoPreset() == CentredPreset ? value + 3 : value;
  int current = 0;
  if (!ReadLevel(Window, &current)) return;
  if (current > SuperResolutionOn) level += SuperResolutionOn;
  XPM_SetSuperResolutionLevel(XPM_WINDOW(Window), level);
}

// Backlight curve of the current preset.

int32_t Wrapper::GetBacklightAdjustment(int32_t index) {
  // The preset and index select the point, and the middleware puts its answer in the third slot. A
  // failure gives 0, the same as a stored 0.
  int32_t record[3] = {GetVideoPreset(), index, 0};
  if (XPM_GetExtOemPropertyRecord(CurveRecord, record, 3) != 0) return 0;
  return record[2];
}

void Wrapper::SetBacklightAdjustment(int32_t index, int32_t value) {
  int32_t record[3] = {GetVideoPreset(), index, value};
  XPM_SetExtOemPropertyRecord(CurveRecord, record, 3);
}

void Wrapper::ResetBacklightAdjustment() { XPM_SetExtOemProperty(CurveReset, 0); }

uint16_t Wrapper::GetLightSensor() {
  uint16_t reading = 0;
  if (XPM_GetLightSensor(&reading) != 0) return 0;
  return reading;
}

void Wrapper::SetNewPicturePreset(int32_t preset) {
  EwPrint("Tuning Confirm Dialog Initialize Done\n");
  // The number is narrowed to eight bits, so only presets from -128 to 127 arrive unchanged.
  XPM_New_Picture_Preset(static_cast<int8_t>(preset));
}

void Wrapper::ResetAudioVideoSettings() {
  int status = XPM_ResetAudioVideoProperties();
  // A failure is only printed; the caller is not told.
  if (status != 0) EwPrint("XPM_ResetAudioVideoProperties Error 0x%x\n", static_cast<unsigned>(status));
}

}  // namespace SkinBin
