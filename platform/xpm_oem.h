// Television middleware: the numbered OEM properties of the board (model
// code, service values, LEDs ...) and the per-path OEM properties.
// Every call returns 0 for success, a non-zero status otherwise; a property
// never written reads 0.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Board property: the guide service lists its programmes by theme too.
#define XPM_OEM_PROPERTY_GUIDE_THEMES 140

// Board properties: a key of the remote or the front panel is held down
// (1) now. They report the moment only: the set does not keep them.
#define XPM_OEM_PROPERTY_MUTE_HELD 51
#define XPM_OEM_PROPERTY_OK_HELD 52
#define XPM_OEM_PROPERTY_INFO_HELD 53
#define XPM_OEM_PROPERTY_PANEL_MENU_HELD 119

int XPM_GetExtOemProperty(int property, int* value);
int XPM_SetExtOemProperty(int property, int value);
int XPM_SetExtOemPathProperty(int path, int property, int value);
int XPM_GetExtOemPathProperty(int path, int property, int* value);

// Control of the simulated board, for tests: a path property's value (0
// when unset).
int XPMSIM_GetOemPathProperty(int path, int property);

// Board utility: the light-sensor loop applies its adjustment again.
int XPM_Utility_Lumivo_ForceApply(void);
// The light-sensor utility receives the forced apply through this hook (null: none).
void XPM_SetLumivoForceApplyHook(void (*hook)(void));

// Offset added to a numbered picture property of the current preset.
int XPM_SetVideoPropertyOffset(int property, int value);
// Control of the simulated board, for tests: the offset last written (0 when none).
int XPMSIM_GetVideoPropertyOffset(int property);

// Factory helper of the board: leaves the factory (M) mode.
int FactoryCommandExitMMode(int flag);
// The factory-command interpreter leaves its own factory mode through this
// hook when the GUI's factory mode ends (null: none).
void XPM_SetFactoryExitHook(void (*hook)(void));

#ifdef __cplusplus
}
#endif
