// Television middleware: factory reset of the settings, standby and the
// firmware version.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Kind 0: every setting and timer back to its factory value; the clock runs on.
int XPM_Reset(int kind);
// Puts the set into standby; the two values say how.
int XPM_StandbyMode(int mode, int reason);
// Fills at most XPM_FIRMWARE_VERSION_SIZE bytes, terminated.
#define XPM_FIRMWARE_VERSION_SIZE 255
int XPM_GetFirmwareVersion(char* version);

#ifdef __cplusplus
}
#endif
