#include "platform/xpm_picture.h"

#include "platform/xpm_settings_state.h"
#include "platform/xpm_video_plane.h"

using namespace settings;

namespace {

// A control of the window's current preset.
int GetControl(const char* function, void* window, int* value, Control control) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call(function, "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || !ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const WindowPicture& picture = State().picture[w];
  *value = picture.controls[picture.preset][control];
  call.Out("%d", *value);
  return call.Done(0);
}

int SetControl(const char* function, void* window, int value, Control control) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call(function, "%d, %d", w, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidWindow(w) || value < 0 || value > 100) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  WindowPicture& picture = State().picture[w];
  picture.controls[picture.preset][control] = value;
  return call.Done(0);
}

int SetWindowValue(const char* function, void* window, int value, int WindowPicture::*field, int low, int high) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call(function, "%d, %d", w, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidWindow(w) || value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().picture[w].*field = value;
  return call.Done(0);
}

int GetColour(const char* function, int colour, int* value, int (Model::*table)[3]) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", colour);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || colour < 0 || colour > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = (State().*table)[colour];
  call.Out("%d", *value);
  return call.Done(0);
}

int SetColour(const char* function, int colour, int value, int (Model::*table)[3], int low, int high) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d", colour, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (colour < 0 || colour > 2 || value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  (State().*table)[colour] = value;
  return call.Done(0);
}

int GetNoise(const char* function, int* value, int kind) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || (kind != 0 && kind != 1)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = State().noise_reduction[kind];
  call.Out("%d", *value);
  return call.Done(0);
}

}  // namespace

extern "C" {

int XPM_GetVideoPreset(void* window, int* preset) {
  return GetWindowField("XPM_GetVideoPreset", window, preset, &WindowPicture::preset);
}
int XPM_SetVideoPreset(void* window, int preset) {
  return SetWindowValue("XPM_SetVideoPreset", window, preset, &WindowPicture::preset, 0,
                        XPM_PICTURE_PRESET_COUNT - 1);
}

int XPM_ResetVideoPreset(void* window, int preset) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_ResetVideoPreset", "%d, %d", w, preset);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidWindow(w) || preset < 0 || preset >= XPM_PICTURE_PRESET_COUNT) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().picture[w].controls[preset] = PresetDefaults(preset);
  return call.Done(0);
}

int XPM_New_Picture_Preset(int reason) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_New_Picture_Preset", "%d", reason);
  if (call.Injected()) return call.Done(call.Injected());
  ++State().new_picture_preset;
  return call.Done(0);
}

int XPM_GetContrast(void* w, int* v) { return GetControl("XPM_GetContrast", w, v, Contrast); }
int XPM_SetContrast(void* w, int v) { return SetControl("XPM_SetContrast", w, v, Contrast); }
int XPM_GetBrightness(void* w, int* v) { return GetControl("XPM_GetBrightness", w, v, Brightness); }
int XPM_SetBrightness(void* w, int v) { return SetControl("XPM_SetBrightness", w, v, Brightness); }
int XPM_GetSaturation(void* w, int* v) { return GetControl("XPM_GetSaturation", w, v, Saturation); }
int XPM_SetSaturation(void* w, int v) { return SetControl("XPM_SetSaturation", w, v, Saturation); }
int XPM_GetHue(void* w, int* v) { return GetControl("XPM_GetHue", w, v, Hue); }
int XPM_SetHue(void* w, int v) { return SetControl("XPM_SetHue", w, v, Hue); }
int XPM_GetSharpness(void* w, int* v) { return GetControl("XPM_GetSharpness", w, v, Sharpness); }
int XPM_SetSharpness(void* w, int v) { return SetControl("XPM_SetSharpness", w, v, Sharpness); }

int XPM_GetBacklight(int* v) { return GetField("XPM_GetBacklight", v, &Model::backlight); }
int XPM_SetBacklight(int v) { return SetField("XPM_SetBacklight", v, &Model::backlight, 0, 100); }
int XPM_GetColorTemperature(int* v) { return GetField("XPM_GetColorTemperature", v, &Model::color_temperature); }
int XPM_SetColorTemperature(int v) {
  return SetField("XPM_SetColorTemperature", v, &Model::color_temperature, 0, 4);
}
int XPM_GetColorTemperatureOffset(int c, int* v) {
  return GetColour("XPM_GetColorTemperatureOffset", c, v, &Model::offset);
}
int XPM_SetColorTemperatureOffset(int c, int v) {
  return SetColour("XPM_SetColorTemperatureOffset", c, v, &Model::offset, -128, 127);
}
int XPM_GetColorTemperatureGain(int c, int* v) { return GetColour("XPM_GetColorTemperatureGain", c, v, &Model::gain); }
int XPM_SetColorTemperatureGain(int c, int v) {
  return SetColour("XPM_SetColorTemperatureGain", c, v, &Model::gain, 0, 255);
}

int XPM_GetViewMode(void* w, int* m) { return GetWindowField("XPM_GetViewMode", w, m, &WindowPicture::view_mode); }
int XPM_SetViewMode(void* w, int m) {
  return SetWindowValue("XPM_SetViewMode", w, m, &WindowPicture::view_mode, 0, 6);
}
int XPM_GetPreferredViewMode(void* w, int* v) {
  return GetWindowField("XPM_GetPreferredViewMode", w, v, &WindowPicture::preferred_view_mode);
}
int XPM_SetPreferredViewMode(void* window, int value) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_SetPreferredViewMode", "%d, 0x%x", w, static_cast<unsigned>(value));
  if (call.Injected()) return call.Done(call.Injected());
  // A view mode in the low byte, the further setting in bits 8-11.
  if (!ValidWindow(w) || (value & 0xFF) > 6 || (value & ~0xFFF) != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().picture[w].preferred_view_mode = value;
  return call.Done(0);
}

int XPM_GetNoiseReduction(int* v, int kind) { return GetNoise("XPM_GetNoiseReduction", v, kind); }
int XPM_SetNoiseReduction(int v, int kind) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetNoiseReduction", "%d, %d", v, kind);
  if (call.Injected()) return call.Done(call.Injected());
  if ((kind != 0 && kind != 1) || v < 0 || v > 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().noise_reduction[kind] = v;
  return call.Done(0);
}
int XPM_GetDynamicContrast(int* v) { return GetField("XPM_GetDynamicContrast", v, &Model::dynamic_contrast); }
int XPM_SetDynamicContrast(int v) { return SetField("XPM_SetDynamicContrast", v, &Model::dynamic_contrast, 0, 3); }
int XPM_GetSuperResolutionStatus(void* w, int* on) {
  return GetWindowField("XPM_GetSuperResolutionStatus", w, on, &WindowPicture::super_resolution);
}
int XPM_SetSuperResolutionStatus(void* w, int on) {
  return SetWindowValue("XPM_SetSuperResolutionStatus", w, on != 0, &WindowPicture::super_resolution, 0, 1);
}

int XPM_GetCinemaMode(uint8_t* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCinemaMode");
  if (call.Injected()) return call.Done(call.Injected());
  if (!value) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = State().cinema_mode;
  call.Out("%u", *value);
  return call.Done(0);
}
int XPM_SetCinemaMode(uint8_t value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetCinemaMode", "%u", value);
  if (call.Injected()) return call.Done(call.Injected());
  State().cinema_mode = value;
  return call.Done(0);
}

int XPM_GetCM3D(int* v) { return GetField("XPM_GetCM3D", v, &Model::cm3d); }
int XPM_SetCM3D(int v) { return SetField("XPM_SetCM3D", v, &Model::cm3d, 0, 3); }
int XPM_GetGameMode(int* v) { return GetField("XPM_GetGameMode", v, &Model::game_mode); }
int XPM_SetGameMode(int v) { return SetField("XPM_SetGameMode", v, &Model::game_mode, 0, 1); }

int XPM_GetVDECMotionSensitivity(int decoder, int* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetVDECMotionSensitivity", "%d", decoder);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || decoder != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = State().vdec_sensitivity;
  call.Out("%d", *value);
  return call.Done(0);
}
int XPM_SetVDECMotionSensitivity(int decoder, int value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetVDECMotionSensitivity", "%d, %d", decoder, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (decoder != 0 || value < 0 || value > 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().vdec_sensitivity = value;
  return call.Done(0);
}

int XPM_GetVerticalPostition(int* v) { return GetField("XPM_GetVerticalPostition", v, &Model::vertical_position); }
int XPM_SetVerticalPostition(int v) {
  return SetField("XPM_SetVerticalPostition", v, &Model::vertical_position, 0, 100);
}
int XPM_GetHorizontalPosition(int* v) {
  return GetField("XPM_GetHorizontalPosition", v, &Model::horizontal_position);
}
int XPM_SetHorizontalPosition(int v) {
  return SetField("XPM_SetHorizontalPosition", v, &Model::horizontal_position, 0, 100);
}
int XPM_GetPhaseAdjust(int* v) { return GetField("XPM_GetPhaseAdjust", v, &Model::phase); }
int XPM_SetPhaseAdjust(int v) { return SetField("XPM_SetPhaseAdjust", v, &Model::phase, 0, 100); }
int XPM_GetHLineAdjust(int* v) { return GetField("XPM_GetHLineAdjust", v, &Model::hline); }
int XPM_SetHLineAdjust(int v) { return SetField("XPM_SetHLineAdjust", v, &Model::hline, 0, 100); }
int XPM_GetVLineAdjust(int* v) { return GetField("XPM_GetVLineAdjust", v, &Model::vline); }
int XPM_SetVLineAdjust(int v) { return SetField("XPM_SetVLineAdjust", v, &Model::vline, 0, 100); }

int XPM_AutoSync(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_AutoSync");
  if (call.Injected()) return call.Done(call.Injected());
  Model& m = State();
  m.vertical_position = m.horizontal_position = m.phase = 50;
  return call.Done(0);
}

int XPM_GetVideoFreezeState(int* v) { return GetField("XPM_GetVideoFreezeState", v, &Model::frozen); }
int XPM_SetVideoFreezeState(int v) {
  int status = SetFlag("XPM_SetVideoFreezeState", v, &Model::frozen);
  platform::video_plane_changed();
  return status;
}

int XPM_GetVideoContentInfo(void* window, XPM_VideoContentInfo* info) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetVideoContentInfo", "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  if (!info || !ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const int32_t* words = State().picture[w].video;
  for (int i = 0; i < 12; ++i) info->words[i] = words[i];
  call.Out("%d lines, scan %d, aspect %d, pc %d", words[1], words[2], words[4], words[8]);
  return call.Done(0);
}

}  // extern "C"
