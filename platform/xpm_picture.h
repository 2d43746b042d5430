// Television middleware: picture presets and controls per window, colour
// temperature and white balance, view modes, enhancements, PC-input geometry,
// freeze and the description of the incoming video.
// Every call returns 0 for success, a non-zero status otherwise. Windows are
// named as in xpm_sources.h (XPM_WINDOW(n)).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Presets 0-8; each window keeps its own controls per preset.
#define XPM_PICTURE_PRESET_COUNT 9

int XPM_GetVideoPreset(void* window, int* preset);
int XPM_SetVideoPreset(void* window, int preset);
// Restores the factory values of one preset of the window.
int XPM_ResetVideoPreset(void* window, int preset);
// Tells the middleware that the presets were reset (0) and must be reloaded;
// a reason from 1 to 8 makes that preset the main window's.
int XPM_New_Picture_Preset(int reason);

// Controls of the window's current preset, 0-100; the hue -50 to 50.
int XPM_GetContrast(void* window, int* value);
int XPM_SetContrast(void* window, int value);
int XPM_GetBrightness(void* window, int* value);
int XPM_SetBrightness(void* window, int value);
int XPM_GetSaturation(void* window, int* value);
int XPM_SetSaturation(void* window, int value);
int XPM_GetHue(void* window, int* value);
int XPM_SetHue(void* window, int value);
int XPM_GetSharpness(void* window, int* value);
int XPM_SetSharpness(void* window, int value);

int XPM_GetBacklight(int* value);
int XPM_SetBacklight(int value);
// 0-10.
int XPM_GetColorTemperature(int* value);
int XPM_SetColorTemperature(int value);
// Colour 0 red, 1 green, 2 blue.
int XPM_GetColorTemperatureOffset(int colour, int* value);
int XPM_SetColorTemperatureOffset(int colour, int value);
int XPM_GetColorTemperatureGain(int colour, int* value);
int XPM_SetColorTemperatureGain(int colour, int value);

// View modes 0-6. The preferred view mode carries a further setting in bits
// 8-11; setting it also shows its view mode.
int XPM_GetViewMode(void* window, int* mode);
int XPM_SetViewMode(void* window, int mode);
int XPM_GetPreferredViewMode(void* window, int* value);
int XPM_SetPreferredViewMode(void* window, int value);

// kind 1 digital (0 off to 3 high), 0 analog noise reduction (0 off to 3
// high, 4 automatic).
int XPM_GetNoiseReduction(int* value, int kind);
int XPM_SetNoiseReduction(int value, int kind);
// 0-10.
int XPM_GetDynamicContrast(int* value);
int XPM_SetDynamicContrast(int value);
int XPM_GetSuperResolutionStatus(void* window, int* on);
int XPM_SetSuperResolutionStatus(void* window, int on);
int XPM_GetCinemaMode(uint8_t* value);
int XPM_SetCinemaMode(uint8_t value);
int XPM_GetCM3D(int* value);
int XPM_SetCM3D(int value);
int XPM_GetGameMode(int* value);
int XPM_SetGameMode(int value);
int XPM_GetVDECMotionSensitivity(int decoder, int* value);
int XPM_SetVDECMotionSensitivity(int decoder, int value);

// PC-input geometry. The vertical position is kept apart for the PC input
// (40-60, centre 50) and for the other inputs (11-26, centre 16), and
// addresses the main window's input. Horizontal position 0-100, phase 0-30,
// horizontal size (sampling clock) -5 to 5, vertical size 0-100.
int XPM_GetVerticalPostition(int* value);
int XPM_SetVerticalPostition(int value);
int XPM_GetHorizontalPosition(int* value);
int XPM_SetHorizontalPosition(int value);
int XPM_GetPhaseAdjust(int* value);
int XPM_SetPhaseAdjust(int value);
int XPM_GetHLineAdjust(int* value);
int XPM_SetHLineAdjust(int value);
int XPM_GetVLineAdjust(int* value);
int XPM_SetVLineAdjust(int value);
// Brings position and phase back to their centres.
int XPM_AutoSync(void);

int XPM_GetVideoFreezeState(int* frozen);
int XPM_SetVideoFreezeState(int frozen);

// The twelve-word description of a window's video: 0 the width, 1 active
// lines, 2 scan type (1 interlaced, 2 progressive), 3 the 3D format (0
// unknown, 1 2D, 2 side by side, 3 over/under, 4 frame packing), 4 aspect
// ratio (1 4:3, 2 16:9), 5 the frame-rate code of PC timing, 6 that of
// video, 7 PC timing available, 8 PC signal, 9 a further flag, 10 the colour
// format (0 RGB full range, 1 YUV 4:4:4, 2 YUV 4:2:2, 3 RGB limited range)
// and 11 the colour depth (4 24-bit, 5 30-bit, 6 36-bit). Frame-rate codes
// 0-14 stand for 0, 23.98, 24, 25, 29.97, 30, 50, 56, 59.94, 60, 67, 70,
// 72, 75 and 85 Hz.
typedef struct {
  int32_t words[12];
} XPM_VideoContentInfo;
int XPM_GetVideoContentInfo(void* window, XPM_VideoContentInfo* info);

#ifdef __cplusplus
}
#endif
