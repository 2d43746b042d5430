// OEM adaptation layer: the calls of the shell.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int OAM_Feature_Config_Init(void);
// Monitoring report of the OSD and caption state, once a second.
int OAM_Monitor(void* context, int osd_state, int caption_state);
// 2 when the key belongs to the HDMI-CEC device.
int OAM_CEC_GetKeyType(int raw_key);
int OAM_GetCustomizedProperty(int property, int* value);
int OAM_SetCustomizedProperty(int property, int value);

#ifdef __cplusplus
}
#endif
