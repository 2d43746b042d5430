// Television middleware: addressing of the wired (0) and wireless (1)
// network devices.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The 24-byte interface configuration: the mode (1 automatic, 0 manual),
// then five IPv4 addresses, most significant byte first.
typedef struct {
  int32_t mode;
  uint8_t address[4];
  uint8_t subnet_mask[4];
  uint8_t gateway[4];
  uint8_t dns1[4];
  uint8_t dns2[4];
} XPM_IFConfig;

int XPM_LAN_SetIFConfig(int wireless, const XPM_IFConfig* config);
// Automatic addressing answers the addresses the network gave the device.
int XPM_LAN_GetIFState(int wireless, XPM_IFConfig* state);

// Both devices back to automatic addressing.
void XPMSIM_ResetNetwork(void);

#ifdef __cplusplus
}
#endif
