/*
 * Serves the picture settings: controls kept per window and preset, values kept per window, and
 * values shared by the whole set. Most public functions are thin wrappers that hand their own name
 * and an enumerator or member pointer to a common helper, here or in settings. The functions
 * written out here take the lineup lock, open a Call, return an injected failure, check the
 * arguments and only then touch settings::State(). Controls are addressed through the window's
 * current preset, so a preset change also changes which values the control calls read and write.
 */
#include "platform/xpm_picture.h"

#include "platform/xpm_settings_state.h"
#include "platform/xpm_video_plane.h"

namespace {

// A control of the window's current preset.
int GetControl(const char* function, void* window, int* value, settings::Control control) {
  // Held until the return, so the preset and the control it selects are read as one state even if
  // another thread is changing the preset.
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call(function, "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  // Must stay ahead of the indexing below, because w is used directly as an array index. The Call
  // has already taken w, so a refused window still appears in its log line.
  if (!value || !settings::ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const settings::WindowPicture& picture = settings::State().picture[w];
  *value = picture.controls[picture.preset][control];
  call.Out("%d", *value);
  return call.Done(0);
}

// Writes into the current preset alone. With preset 1 active, a new contrast goes to controls[1];
// after a switch to preset 0 the getter answers controls[0], and the value written comes back with
// preset 1.
int SetControl(const char* function, void* window, int value, settings::Control control) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call(function, "%d, %d", w, value);
  if (call.Injected()) return call.Done(call.Injected());
  // The limits depend on the control only, so they can be fetched before the window is known to be
  // valid.
  const settings::Range range = settings::ControlRange(control);
  if (!settings::ValidWindow(w) || !range.Holds(value)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::WindowPicture& picture = settings::State().picture[w];
  picture.controls[picture.preset][control] = value;
  return call.Done(0);
}

// The member pointer picks which int of the window is written, and low and high are both accepted
// values. Every field set through here also signals the video plane, so use it only where that
// signal is acceptable.
int SetWindowValue(const char* function, void* window, int value, int settings::WindowPicture::*field, int low, int high) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call(function, "%d, %d", w, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!settings::ValidWindow(w) || value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Stored before the video plane is told, so a redraw that reads the state finds the new value.
  // The lock is still held during that notification.
  settings::State().picture[w].*field = value;
  // The preset and the view mode show on the video plane's card.
  platform::video_plane_changed();
  return call.Done(0);
}

// The parameter type fixes the table at three entries, matching the 0-2 check on colour; a table
// of another length does not compile here.
int GetColour(const char* function, int colour, int* value, int (settings::Model::*table)[3]) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", colour);
  if (call.Injected()) return call.Done(call.Injected());
  if (!value || colour < 0 || colour > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = (settings::State().*table)[colour];
  call.Out("%d", *value);
  return call.Done(0);
}

// One pair of limits serves all three colours, and the caller supplies it because offsets and
// gains differ in range.
int SetColour(const char* function, int colour, int value, int (settings::Model::*table)[3], int low, int high) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d", colour, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (colour < 0 || colour > 2 || value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  (settings::State().*table)[colour] = value;
  return call.Done(0);
}

int GetNoise(const char* function, int* value, int kind) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  // The kind is the index into noise_reduction, so anything but 0 and 1 has to be refused before
  // the read.
  if (!value || (kind != 0 && kind != 1)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = settings::State().noise_reduction[kind];
  call.Out("%d", *value);
  return call.Done(0);
}

}  // namespace

extern "C" {

int XPM_GetVideoPreset(void* window, int* preset) {
  return settings::GetWindowField("XPM_GetVideoPreset", window, preset, &settings::WindowPicture::preset);
}
int XPM_SetVideoPreset(void* window, int preset) {
  // The upper limit is inclusive, hence the count less one; the checks below compare with the
  // count itself and accept the same presets.
  return SetWindowValue("XPM_SetVideoPreset", window, preset, &settings::WindowPicture::preset, 0,
                        XPM_PICTURE_PRESET_COUNT - 1);
}

// Resets the preset named by the argument, which need not be the current one, and leaves the
// window's choice of preset alone. If it is the current one, the control getters answer the
// defaults from the next call on.
int XPM_ResetVideoPreset(void* window, int preset) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_ResetVideoPreset", "%d, %d", w, preset);
  if (call.Injected()) return call.Done(call.Injected());
  if (!settings::ValidWindow(w) || preset < 0 || preset >= XPM_PICTURE_PRESET_COUNT) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Replaces the whole row of controls at once, so no earlier adjustment of this preset on this
  // window survives; the other window's copy is untouched.
  settings::State().picture[w].controls[preset] = settings::PresetDefaults(preset);
  return call.Done(0);
}

int XPM_New_Picture_Preset(int reason) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_New_Picture_Preset", "%d", reason);
  if (call.Injected()) return call.Done(call.Injected());
  if (reason < 0 || reason >= XPM_PICTURE_PRESET_COUNT) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Any other reason is the preset the middleware puts on the main window
  // for what comes (a channel scan asks for preset 1).
  if (reason > 0) settings::State().picture[0].preset = reason;
  // Counts every accepted request, including reason 0, which leaves the preset as it is. Reason 0
  // followed by reason 1 raises the count by 2 and ends with preset 1 on the main window.
  ++settings::State().new_picture_preset;
  return call.Done(0);
}

// These wrappers check nothing themselves; the null, window and range checks are in GetControl and
// SetControl. The string must match the function's name, since failures are injected by function
// name.
int XPM_GetContrast(void* w, int* v) { return GetControl("XPM_GetContrast", w, v, settings::Contrast); }
int XPM_SetContrast(void* w, int v) { return SetControl("XPM_SetContrast", w, v, settings::Contrast); }
int XPM_GetBrightness(void* w, int* v) { return GetControl("XPM_GetBrightness", w, v, settings::Brightness); }
int XPM_SetBrightness(void* w, int v) { return SetControl("XPM_SetBrightness", w, v, settings::Brightness); }
int XPM_GetSaturation(void* w, int* v) { return GetControl("XPM_GetSaturation", w, v, settings::Saturation); }
int XPM_SetSaturation(void* w, int v) { return SetControl("XPM_SetSaturation", w, v, settings::Saturation); }
int XPM_GetHue(void* w, int* v) { return GetControl("XPM_GetHue", w, v, settings::Hue); }
int XPM_SetHue(void* w, int v) { return SetControl("XPM_SetHue", w, v, settings::Hue); }
int XPM_GetSharpness(void* w, int* v) { return GetControl("XPM_GetSharpness", w, v, settings::Sharpness); }
int XPM_SetSharpness(void* w, int v) { return SetControl("XPM_SetSharpness", w, v, settings::Sharpness); }

int XPM_GetBacklight(int* v) { return settings::GetField("XPM_GetBacklight", v, &settings::Model::backlight); }
int XPM_SetBacklight(int v) { return settings::SetField("XPM_SetBacklight", v, &settings::Model::backlight, 0, 100); }
int XPM_GetColorTemperature(int* v) { return settings::GetField("XPM_GetColorTemperature", v, &settings::Model::color_temperature); }
int XPM_SetColorTemperature(int v) {
  return settings::SetField("XPM_SetColorTemperature", v, &settings::Model::color_temperature, 0, 10);
}
int XPM_GetColorTemperatureOffset(int c, int* v) {
  return GetColour("XPM_GetColorTemperatureOffset", c, v, &settings::Model::offset);
}
int XPM_SetColorTemperatureOffset(int c, int v) {
  // Offsets are signed and centred on zero, so they take -128 to 127, while the gains below take 0
  // to 255.
  return SetColour("XPM_SetColorTemperatureOffset", c, v, &settings::Model::offset, -128, 127);
}
int XPM_GetColorTemperatureGain(int c, int* v) { return GetColour("XPM_GetColorTemperatureGain", c, v, &settings::Model::gain); }
int XPM_SetColorTemperatureGain(int c, int v) {
  return SetColour("XPM_SetColorTemperatureGain", c, v, &settings::Model::gain, 0, 255);
}

int XPM_GetViewMode(void* w, int* m) { return settings::GetWindowField("XPM_GetViewMode", w, m, &settings::WindowPicture::view_mode); }
int XPM_SetViewMode(void* w, int m) {
  // The limit of 6 is repeated in XPM_SetPreferredViewMode, which can write the same view_mode
  // field; a new mode has to be allowed in both places.
  return SetWindowValue("XPM_SetViewMode", w, m, &settings::WindowPicture::view_mode, 0, 6);
}
int XPM_GetPreferredViewMode(void* w, int* v) {
  return settings::GetWindowField("XPM_GetPreferredViewMode", w, v, &settings::WindowPicture::preferred_view_mode);
}
int XPM_SetPreferredViewMode(void* window, int value) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  // Logged in hexadecimal because the value packs two settings, which then show as separate
  // digits.
  lineup::Call call("XPM_SetPreferredViewMode", "%d, 0x%x", w, static_cast<unsigned>(value));
  if (call.Injected()) return call.Done(call.Injected());
  // A view mode in the low byte, the further setting in bits 8-11.
  if (!settings::ValidWindow(w) || (value & 0xFF) > 6 || (value & ~0xFFF) != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Stored whole, with the upper bits. 0x102 is kept as it is and leaves view_mode alone because
  // bit 8 is set; 0x002 is kept and also makes view_mode 2. 0x007 is refused for its mode and
  // 0x1002 for a bit above 11, as is any negative value.
  settings::State().picture[w].preferred_view_mode = value;
  // Without automatic aspect (bit 8) the preferred mode is the one shown.
  if ((value & 0x100) == 0) settings::State().picture[w].view_mode = value & 0xFF;
  return call.Done(0);
}

int XPM_GetNoiseReduction(int* v, int kind) { return GetNoise("XPM_GetNoiseReduction", v, kind); }
// The level comes first and the kind second. Level 4 with kind 0 is accepted, but level 4 with
// kind 1 is refused, since that kind stops at 3.
int XPM_SetNoiseReduction(int v, int kind) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetNoiseReduction", "%d, %d", v, kind);
  if (call.Injected()) return call.Done(call.Injected());
  // The analog filter (kind 0) has an automatic level above the three fixed ones.
  if ((kind != 0 && kind != 1) || v < 0 || v > (kind == 0 ? 4 : 3)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().noise_reduction[kind] = v;
  return call.Done(0);
}
int XPM_GetDynamicContrast(int* v) { return settings::GetField("XPM_GetDynamicContrast", v, &settings::Model::dynamic_contrast); }
int XPM_SetDynamicContrast(int v) { return settings::SetField("XPM_SetDynamicContrast", v, &settings::Model::dynamic_contrast, 0, 10); }
int XPM_GetSuperResolutionStatus(void* w, int* on) {
  return settings::GetWindowField("XPM_GetSuperResolutionStatus", w, on, &settings::WindowPicture::super_resolution);
}
int XPM_SetSuperResolutionStatus(void* w, int on) {
  // The comparison turns any non-zero value into 1 before the range check, so only the window can
  // make the arguments invalid; a call with 5 is logged and stored as 1.
  return SetWindowValue("XPM_SetSuperResolutionStatus", w, on != 0, &settings::WindowPicture::super_resolution, 0, 1);
}

int XPM_GetCinemaMode(uint8_t* value) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCinemaMode");
  if (call.Injected()) return call.Done(call.Injected());
  if (!value) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = settings::State().cinema_mode;
  call.Out("%u", *value);
  return call.Done(0);
}
int XPM_SetCinemaMode(uint8_t value) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetCinemaMode", "%u", value);
  if (call.Injected()) return call.Done(call.Injected());
  // No range is applied, unlike in the other setters here, so every byte value is accepted.
  settings::State().cinema_mode = value;
  return call.Done(0);
}

int XPM_GetCM3D(int* v) { return settings::GetField("XPM_GetCM3D", v, &settings::Model::cm3d); }
int XPM_SetCM3D(int v) { return settings::SetField("XPM_SetCM3D", v, &settings::Model::cm3d, 0, 3); }
int XPM_GetGameMode(int* v) { return settings::GetField("XPM_GetGameMode", v, &settings::Model::game_mode); }
int XPM_SetGameMode(int v) { return settings::SetField("XPM_SetGameMode", v, &settings::Model::game_mode, 0, 1); }

int XPM_GetVDECMotionSensitivity(int decoder, int* value) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetVDECMotionSensitivity", "%d", decoder);
  if (call.Injected()) return call.Done(call.Injected());
  // Decoder 0 is the only one with a setting; the argument is checked but selects nothing.
  if (!value || decoder != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = settings::State().vdec_sensitivity;
  call.Out("%d", *value);
  return call.Done(0);
}
int XPM_SetVDECMotionSensitivity(int decoder, int value) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetVDECMotionSensitivity", "%d, %d", decoder, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (decoder != 0 || value < 0 || value > 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().vdec_sensitivity = value;
  return call.Done(0);
}

// The position is kept separately for each geometry, and the main window's source decides which
// entry is read. The answer can therefore change with the source although nothing was set in
// between.
int XPM_GetVerticalPostition(int* v) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetVerticalPostition");
  if (call.Injected()) return call.Done(call.Injected());
  if (!v) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *v = settings::State().vertical_position[settings::GeometryOfMainSource()];
  call.Out("%d", *v);
  return call.Done(0);
}
int XPM_SetVerticalPostition(int v) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetVerticalPostition", "%d", v);
  if (call.Injected()) return call.Done(call.Injected());
  // Taken once and used for both the range and the write, so the value is checked against the
  // limits of the entry it goes into. A position valid for one geometry may be refused for
  // another.
  const settings::Geometry geometry = settings::GeometryOfMainSource();
  if (!settings::VerticalPositionRange(geometry).Holds(v)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().vertical_position[geometry] = v;
  return call.Done(0);
}
int XPM_GetHorizontalPosition(int* v) {
  return settings::GetField("XPM_GetHorizontalPosition", v, &settings::Model::horizontal_position);
}
int XPM_SetHorizontalPosition(int v) {
  return settings::SetField("XPM_SetHorizontalPosition", v, &settings::Model::horizontal_position, 0, 100);
}
int XPM_GetPhaseAdjust(int* v) { return settings::GetField("XPM_GetPhaseAdjust", v, &settings::Model::phase); }
int XPM_SetPhaseAdjust(int v) { return settings::SetField("XPM_SetPhaseAdjust", v, &settings::Model::phase, 0, 30); }
int XPM_GetHLineAdjust(int* v) { return settings::GetField("XPM_GetHLineAdjust", v, &settings::Model::hline); }
// The one adjustment in this group that runs either side of zero; the neighbouring ones start at
// 0.
int XPM_SetHLineAdjust(int v) { return settings::SetField("XPM_SetHLineAdjust", v, &settings::Model::hline, -5, 5); }
int XPM_GetVLineAdjust(int* v) { return settings::GetField("XPM_GetVLineAdjust", v, &settings::Model::vline); }
int XPM_SetVLineAdjust(int v) { return settings::SetField("XPM_SetVLineAdjust", v, &settings::Model::vline, 0, 100); }

int XPM_AutoSync(void) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_AutoSync");
  if (call.Injected()) return call.Done(call.Injected());
  settings::Model& m = settings::State();
  // A freshly built model supplies the factory values, so changing the default of one of these
  // fields in settings::Model also changes what this function restores.
  const settings::Model factory;
  const settings::Geometry geometry = settings::GeometryOfMainSource();
  // Only the entry of the geometry now shown goes back; positions set for other geometries stay.
  // The hline and vline adjustments are not part of the reset.
  m.vertical_position[geometry] = factory.vertical_position[geometry];
  m.horizontal_position = factory.horizontal_position;
  m.phase = factory.phase;
  return call.Done(0);
}

int XPM_GetVideoFreezeState(int* v) { return settings::GetField("XPM_GetVideoFreezeState", v, &settings::Model::frozen); }
int XPM_SetVideoFreezeState(int v) {
  int status = settings::SetFlag("XPM_SetVideoFreezeState", v, &settings::Model::frozen);
  // Sent whatever status SetFlag gave, so the video plane may be told although the flag did not
  // change. The status is kept aside to be returned afterwards.
  platform::video_plane_changed();
  return status;
}

int XPM_GetVideoContentInfo(void* window, XPM_VideoContentInfo* info) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetVideoContentInfo", "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  if (!info || !settings::ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const int32_t* words = settings::State().picture[w].video;
  // Copies exactly twelve words, so info->words and the window's video array must both hold at
  // least that many. A refused call returns earlier and leaves the caller's structure untouched.
  for (int i = 0; i < 12; ++i) info->words[i] = words[i];
  // The log line names four of the twelve words, at indexes 1, 2, 4 and 8; the caller still
  // receives them all.
  call.Out("%d lines, scan %d, aspect %d, pc %d", words[1], words[2], words[4], words[8]);
  return call.Done(0);
}

}  // extern "C"
