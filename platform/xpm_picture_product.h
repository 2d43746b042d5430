// Television middleware: the product's picture processing and sound extras.
// Colour management of the six base colours, the RGB filter, frame-rate
// conversion and cinema cadence, dynamic backlight, gamma, super resolution,
// the light sensor, the HDMI RGB range, Dolby dynamic range control and the
// preferred 3D depth; numbered OEM properties that carry a record.
// Every call returns 0 for success, a non-zero status otherwise.
//
// The picture values are kept per input (the source of the main window) and
// per picture preset (of the main window): switching either brings back what
// was last written for that pair.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Colour management word of a base colour (0 red, 1 green, 2 blue, 3 yellow,
// 4 magenta, 5 cyan): brightness, saturation and hue + 128 in bits 16-23,
// 8-15 and 0-7. Factory value 0x00808080.
int XPM_GetCM3DVantrel(int colour, int32_t* word);
int XPM_SetCM3DVantrel(int colour, int32_t word);
// The six colours of one preset of the window's input back to factory values.
int XPM_ResetVantrel(void* window, int preset);

// Blue in bits 0-3 and 12-15, green in 4-7 and 16-19, red in 8-11 and 20-23.
int XPM_GetColorTemperature_RGB_Filter(int32_t* word);
int XPM_SetColorTemperature_RGB_Filter(int32_t word);

// Frame-rate conversion mode 0-7 and its film and video strengths 0-10.
int XPM_GetFrcMode(int* mode);
int XPM_SetFrcMode(int mode);
int XPM_GetFrcFilmStrength(int* strength);
int XPM_SetFrcFilmStrength(int strength);
int XPM_GetFrcVideoStrength(int* strength);
int XPM_SetFrcVideoStrength(int strength);
// Cadence detection of a window; kind 1 is the cinema cadence.
int XPM_GetCadenceMode(void* window, int kind, int* on);
int XPM_SetCadenceMode(void* window, int kind, int on);

int XPM_GetDCRBacklight(int* on);
int XPM_SetDCRBacklight(int on);
int XPM_3DTV_Set3DLocalDimming(int32_t on);
// -15 to 15.
int XPM_GetGammaOffset(int* offset);
int XPM_SetGammaOffset(int offset);
// RGB range of an HDMI path: 0 automatic, 1 full, 2 limited.
int XPM_GetRGBRange(int path, int* range);
int XPM_SetRGBRange(int path, int range);
// Up-scaler level of a window, 0-10; 6 and above mean switched on.
int XPM_GetSuperResolutionLevel(void* window, int* level);
int XPM_SetSuperResolutionLevel(void* window, int level);

// Raw reading of the light sensor, 0-1023.
int XPM_GetLightSensor(uint16_t* reading);
// Picture and sound processing of every input and preset back to factory values.
int XPM_ResetAudioVideoProperties(void);

int XPM_GetDolbyDRC(int* on);
int XPM_SetDolbyDRC(int on);
// Depth of the 2D-to-3D conversion, 1-5.
int XPM_3DTV_GetPreferredDepth(int32_t* depth);
int XPM_3DTV_SetPreferredDepth(int32_t depth);

// OEM properties whose value is a record of int32 words (the board takes the
// record's address): 49 backlight curve {preset, level 0-10, value 0-100},
// 54 white balance {preset, source, red gain, green gain, blue gain, red
// offset, green offset, blue offset}, 55 copy the white balance of {preset,
// source} to every input, 56 reset it. A read fills the words after the ones
// that name the entry. `words` must be the record's length.
int XPM_GetExtOemPropertyRecord(int property, int32_t* record, int words);
int XPM_SetExtOemPropertyRecord(int property, const int32_t* record, int words);

// Control of the simulated board, for tests.
void XPMSIM_SetLightSensor(int reading);
// The value the 3D local dimming was last given (0 before any).
int XPMSIM_Get3DLocalDimming(void);

#ifdef __cplusplus
}
#endif
