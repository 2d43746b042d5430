// Television middleware: event delivery, start and stop, watchdog, OSD and
// caption state, rendering, sources and the calls of the start-up path.
// Every call returns 0 for success unless stated otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Reports arrive on the middleware's own thread: cookie, kind, payload and
// its length in bytes (the payload is valid only during the call).
typedef void (*XPM_EventCallback)(uint32_t cookie, uint32_t kind, const void* data, uint32_t length);

int XPM_SubscribeEventClient(XPM_EventCallback callback, uint32_t cookie);
int XPM_UnsubscribeEventClient(XPM_EventCallback callback, uint32_t cookie);
int XPM_Init(void);
int XPM_Term(void);

int XPM_StopWatchdog(void);
int XPM_SetWatchdogTimeout(int seconds);
int XPM_ResetWatchdog(void);
// 0 when the middleware answered within timeout_ms.
int XPM_CheckAliveStatus(int timeout_ms);

int XPM_GetOsdState(void);
int XPM_SetOsdState(int state);
int XPM_EnableCaptionRender(int enable);
int XPM_GetCaptionRenderState(void* window);
// mode 2 after the first clear of the surface, 1 after each redraw.
int XPM_RenderClient(uint32_t handle, int mode);

int XPM_GetCurrentSource(void* window, int* source);
int XPM_SetSource(void* window, int source);
int XPM_SetBack2TVSourceID(int source);
int XPM_GetBack2TVSourceID(int* source);

int XPM_GetFactoryModeSetting(void* window, int* factory_mode);
int XPM_Create_DB_RECORD_LOG_Internal(void);
int XPM_Create_DB_CHANNEL_LOGO(void);
int XPM_PowerOnUpdateScheduledDataDB(void);
int XPM_EnableUSBPopupMsg(void);

// Record-log status of a recording cut short by standby; the start time is
// written as a terminated text of at most `text_size` bytes.
int xpm_get_db_status(int* status, int* record_id, char* start_time, uint32_t text_size);
// Non-zero when the key goes to an HDMI-CEC device.
int xpm_relayhdmicecrcu(void* window, int raw_key);

#ifdef __cplusplus
}
#endif
