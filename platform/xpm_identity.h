// Television middleware and board helpers: the device identifiers of the
// streaming and content-protection services, the frame-rate converter board,
// the model configuration and the service UART.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The streaming service's device serial, terminated, into 72 bytes.
#define XPM_ESN_SIZE 72
int XPM_NetFlixGetESN(char* esn);
// The content-protection device id: 16 characters, not terminated.
#define XPM_WIDEVINE_ID_LENGTH 16
int XPM_GetWidevineDeviceId(char* id);

// Frame-rate converter board: firmware version, model id and panel size in
// the first three bytes of the record; I/O commands (9 local dimming on, 10
// off).
#define OAM_FRC_INFO_SIZE 16
int OAM_frc_get_firmware_versionRC(void* info, int flag);
int OAM_frc_IOControl(int command, int argument);

// Factory helper: the model configuration of the platform (index 0-12).
int ServiceSelectModel(int index);

// Service UART: texts written while it is open go to the set's "/dev/ttyS0"
// (a file under the set root, kept short).
int XPM_OpenUART(void);
int XPM_CloseUART(void);
int XPM_PrintStringUART(const char* text);

// Control, for tests: the model index last selected (-1 none), the local
// dimming of the board (1 on), whether the UART is open.
int XPMSIM_SelectedModel(void);
int XPMSIM_FrcLocalDimming(void);
int XPMSIM_UartOpen(void);
// The UART's file limit; the file starts again when a write would pass it.
#define XPMSIM_UART_LIMIT 65536
void XPMSIM_ResetIdentity(void);

#ifdef __cplusplus
}
#endif
