// Television middleware: the speaker volume (0-100).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int XPM_GetVolume(int* volume);
int XPM_SetVolume(int volume);

#ifdef __cplusplus
}
#endif
