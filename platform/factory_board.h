// Board and OEM-layer calls that only the factory commands use: LEDs, GPIO,
// the console switch, the HDMI audio-return switch, the NVRAM of the HDMI
// receiver, the model group, the HTTP speed probe and the board's command
// runner, with the simulated set's controls for tests.
// Every call returns 0 for success, a non-zero status otherwise, unless said.
#pragma once

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

int OAM_Led_SetState(int state);
int BCM_ControlPrintf(int on, int flag);
int MPLCore_GpioSetPin(int pin, int level);
// Audio return channel of the HDMI switch: the port it sits on, and on/off.
int OAM_hdmiswitch_GetARCPort(int* port);
int OAM_hdmiswitch_SetARC(int port, int on);
int SI_EraseNVRAM(void);
int BCM_SetModel(int group);

// The OEM layer delivers `*code` later as middleware report 106, sub-kind 0
// (a 40-byte record: sub-kind, code, 20 text bytes, flag word, 8 spare).
int OAM_CustomDispatchFactoryCommand(const uint32_t* code);

// Speed test: the amount to fetch (bytes) is the third output.
int OAM_PlatformMiscs_GetSpeedTestInfo(int32_t* kind, int32_t* rounds, uint32_t* amount);
int BCM_Set_http_timeout(int seconds);
// Fetches `amount` bytes of `path` from `server` ("address:port"); the rate
// in KB per second, 0 or below on failure.
int BCM_HTTP_Speed(const char* server, const char* path, uint32_t amount);

// The board's command runner. The simulated set knows only the commands of
// the factory tests and runs nothing on the host: "wl revinfo", "wl
// phy_rssi_ant", "ls DIR", "cat FILE" through popen (null for any other or a
// failing one); "mkdir -p DIR && mount -t vfat /dev/DEV DIR" and "umount DIR"
// through system (0 on success). A stick is the set's folder /dev/DEV; a
// mounted folder shows what the stick holds.
FILE* BCM_syscall_popen(const char* command, const char* mode);
int BCM_syscall_pclose(FILE* stream);
int BCM_syscall_system(const char* command);

// Control of the simulated board, for tests. The calls above are logged in
// the middleware's call log. Reset: LED 0, no ARC, model group -1, the
// answers of the data file, nothing mounted, no factory code queued.
void XPMSIM_ResetFactoryBoard(void);
int XPMSIM_LedState(void);
int XPMSIM_GpioPin(int pin);
int XPMSIM_ModelGroup(void);
// What "wl revinfo" answers (null: the command fails).
void XPMSIM_SetWlanRevinfo(const char* text);
// The signal "wl phy_rssi_ant" reports per antenna; fail: the command fails.
void XPMSIM_SetWlanRssi(int main_dbm, int sub_dbm, int fail);
// The rate of the simulated speed-test server (KB per second).
void XPMSIM_SetHttpSpeed(int kb_per_second);
// The set folder a mount point shows ("" when nothing is mounted there).
int XPMSIM_MountedDevice(const char* mount_point, char* device, int size);
// The speed-test server and the factory default IPv4 address of the set.
const char* XPMSIM_SpeedTestServer(void);
const char* XPMSIM_FactoryDefaultAddress(void);

#ifdef __cplusplus
}
#endif
