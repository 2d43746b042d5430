// Television middleware: the panel's video output and the versions of the
// TV micro and the frame-rate converter, as the system-information pages
// read them.
// Every call returns 0 for success, a non-zero status otherwise, except
// XPM_GetFrcVersion.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What the panel is driven with: size, scan type (1 interlaced, 2
// progressive), frame-rate code (0-14, as in the video description) and the
// video-format code of the panel link (0-8).
typedef struct {
  int32_t width;
  int32_t height;
  int32_t scan_type;
  int32_t scan_rate;
  int32_t video_format;
} XPM_VideoOutputProps;
int XPM_GetVideoOutputProps(int output, XPM_VideoOutputProps* props);

// The TV micro's version text, terminated, into XPM_TVM_VERSION_SIZE bytes.
#define XPM_TVM_VERSION_SIZE 16
int XPM_GetTVMVersion(char* version);

// The frame-rate converter's version text; null when it cannot be read. The
// text stays valid until the next call.
const char* XPM_GetFrcVersion(void);

// The set's firmware brings its licence text, "/ZELK/eula-RK825U.txt";
// this puts it under an existing set root when it is not there yet (XPM_Init
// does).
void XPMSIM_InstallLicence(void);

// Control, for tests: the output the panel reports, and everything back to
// the set's defaults (1920 x 1080 progressive at 60 Hz, 24-bit RGB).
void XPMSIM_SetVideoOutputProps(const XPM_VideoOutputProps* props);
void XPMSIM_ResetSysInfo(void);

#ifdef __cplusplus
}
#endif
