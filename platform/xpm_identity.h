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
// The factory interpreter sets the model from its model table through this
// hook (null: the board keeps the model character and row itself).
void XPM_SetModelSelectHook(void (*hook)(int index));

// Service UART: a pseudo-terminal of the simulated set, 115200 baud raw
// while open. The set keeps the line's master; its slave, which
// XPMSIM_UartName names, is the device a technician's terminal opens. Opens
// and closes are counted: the last close restores the line's settings and
// gives the port up. A write while it is closed, or one a terminal that does
// not read cannot take whole, returns 2; an empty text, or any text while no
// terminal is attached (it is lost, as on a serial line), returns 0.
int XPM_OpenUART(void);
int XPM_CloseUART(void);
int XPM_PrintStringUART(const char* text);
// The open port (-1 while closed): reading it gives what the terminal typed
// since the port was opened.
extern int uart_fd;

// Control, for tests: the model index last selected (-1 none), the local
// dimming of the board (1 on), whether the UART is open; the terminal's
// device of the UART's line ("" when none could be made), whether a terminal
// holds it open, and the speed and raw mode the line has now.
int XPMSIM_SelectedModel(void);
int XPMSIM_FrcLocalDimming(void);
int XPMSIM_UartOpen(void);
const char* XPMSIM_UartName(void);
int XPMSIM_UartTerminalAttached(void);
int XPMSIM_UartSettings(unsigned* speed, int* raw);
void XPMSIM_ResetIdentity(void);

#ifdef __cplusplus
}
#endif
