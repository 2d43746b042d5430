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

// The ambient light sensor: a raw 10-bit reading of the room (0-1023).
int OAM_light_sensor_Init(void);
int OAM_light_sensor_Start(void);
int OAM_light_sensor_Stop(void);
int OAM_light_sensor_Terminate(void);
int OAM_light_sensor_Get(unsigned short* reading);

#ifdef __cplusplus
}
#endif
