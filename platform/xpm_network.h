// Television middleware: addressing of the wired (0) and wireless (1)
// network devices.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stddef.h>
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

// The addresses are taken together (0.0.0.0: none given): a gateway or name
// server that stays as it was but no longer fits a new address or mask is
// emptied; any other address that does not fit refuses the configuration.
int XPM_LAN_SetIFConfig(int wireless, const XPM_IFConfig* config);
// The configuration as set (not what the network gave).
int XPM_LAN_GetIFConfig(int wireless, XPM_IFConfig* config);
// Automatic addressing answers the addresses the network gave the device,
// all zeros while the device has no link (no cable, no network joined).
int XPM_LAN_GetIFState(int wireless, XPM_IFConfig* state);

// Device switches and queries: device 0 wired, 1 wireless.
int XPM_Eth_Enable(int on);
int XPM_WLAN_Enable(int on);
// State 1 while the device is switched on and has a link, else 0.
int XPM_LAN_GetDeviceState(int wireless, int8_t* state);
// The hardware address as "aa:bb:cc:dd:ee:ff", terminated.
#define XPM_MAC_TEXT_SIZE 18
int XPM_LAN_GetMacAddr(int wireless, char* mac);
// Sets the hardware address ("aa:bb:cc:dd:ee:ff").
int XPM_LAN_SetMacAddr(int wireless, const char* mac);
int XPM_LAN_GetLinkStatus(int wireless, uint8_t* state);
int XPM_LAN_NetMonitor_Status(int device, uint8_t* on);
int XPM_LAN_NetMonitor_Enable(int on);
// Tests of the active connection. The mask's bits: 1 the name service
// (DNS), 2 the time service (NTP), 4 the throughput, 8 reserved. Each test
// asked for reports when it is done, on the middleware's timeline, as
// report 81 with three words: the NTP result, the DNS result (each 0
// failed, 1 passed, 2 not answered yet or not asked) and the throughput in
// kbit/s (0 while none is measured). A set without a link fails them all.
#define XPM_LAN_TEST_DNS 1
#define XPM_LAN_TEST_NTP 2
#define XPM_LAN_TEST_THROUGHPUT 4
#define XPM_LAN_TEST_NOT_ANSWERED 2
int XPM_LAN_Test_Network(int mask);
int XPM_LAN_Test_Network_Quit(void);

// Wireless. A scan reports 82 (status word) when it completes; its results
// are then read with XPM_WLAN_GetScanResults, 64-byte entries: SSID (33
// bytes), BSSID text (17), at 51-56 the setting bytes (51 encryption 0 none,
// 1 WEP, 2 TKIP, 3 AES; 52 band; 53 security method 0-6; 54 802.11 mode
// mask; 55 signal; 56 radio channel), the link rate in 0.5 Mbit/s (int32) at 60.
#define XPM_WLAN_RECORD_SIZE 64
#define XPM_WLAN_SSID_SIZE 33
#define XPM_WLAN_KEY_SIZE 65
#define XPM_WLAN_JOIN_REQUEST_SIZE 104
// A null SSID scans for every network.
int XPM_WLAN_Scan(const char* ssid);
int XPM_WLAN_StopScan(void);
// *count is the number of networks found, which may exceed `capacity`; at
// most `capacity` entries are written. *more: networks left out.
int XPM_WLAN_GetScanResults(void* entries, int capacity, uint8_t* count, int32_t* more);
// *state 1 connected, 0 radio on but not connected; the record of the
// joined network.
int XPM_WLAN_StatusEx(uint8_t* state, void* record);
// The 104-byte join request: SSID at 0, key phrase at 33, key length at 98,
// security method at 99 (255: any), key-format flag (int32) at 100. 0 when
// the join started; its outcome comes later as report 84 with a status: 2
// joined, 0 no such network in range, 3 a wrong key or security method.
int XPM_WLAN_JoinNetwork(const void* request);
int XPM_WLAN_QuitNetwork(void);
int XPM_WLAN_WPSJoinByPb(void);
// flag 1: `pin` is the set's own generated PIN (8 digits), which the
// access point's registrar was given; 0: the PIN of the access point's
// label (4 or 8 digits). An 8-digit PIN ends in its WPS checksum digit.
// 0 when the join started; its outcome comes later as report 84.
int XPM_WLAN_WPSJoinByPinEx(const char* ssid, const char* pin, int flag);
int XPM_GenerateWPSPin(int32_t* pin);

#define XPM_WLAN_ERR_NOT_FOUND 0x21
#define XPM_WLAN_ERR_WRONG_KEY 0x22
#define XPM_WLAN_ERR_RADIO_OFF 0x23
#define XPM_WLAN_ERR_NO_RESULTS 0x24

// Control of the simulated network, for tests.
// Replaces the access points the radio hears (an empty SSID hides the name).
void XPMSIM_ClearAccessPoints(void);
void XPMSIM_AddAccessPoint(const char* ssid, const char* bssid, int security, const char* key, int in_range,
                           int wps);
// Adds the access point a services file's "ap" line describes (the words
// after "ap"); 0, or -1 with the reason in `error`.
int XPMSIM_AddAccessPointLine(const char* line, char* error, size_t error_size);
// Removes the first access point of that name ("-" or "" a hidden one); -1
// when none has it. A joined network that goes is left.
int XPMSIM_RemoveAccessPoint(const char* ssid);
// The access points of a description file in the services file's format
// replace those the radio hears; 0, or -1 with the reason in `error`.
int XPMSIM_LoadAccessPoints(const char* path, char* error, size_t error_size);
// 0: scans and joins start but never report their end; 1 again: they do.
void XPMSIM_SetRadioAnswers(int on);
// Sets "cipher=aes|tkip", "modes=<mask>" or "rate=<n>" of a named access
// point; 0 on success, -1 for an unknown network or option.
int XPMSIM_SetAccessPointOption(const char* ssid, const char* option);
void XPMSIM_SetWiredLink(int up);
#define XPMSIM_MOST_THROUGHPUT_KBPS 10000000
// What the connection test finds while the set is connected: DNS and NTP
// 1 answered or 0 not, the throughput in kbit/s. -1 when a value is out of
// range (nothing changes).
int XPMSIM_SetConnectionTest(int dns, int ntp, int throughput_kbps);
int XPMSIM_WiredLink(void);
// The network joined (terminated, cut to size); 0 when none is.
int XPMSIM_JoinedNetwork(char* ssid, size_t size);
// The PIN the set last generated (0: none).
int32_t XPMSIM_LastWPSPin(void);
// How access points answer the WPS joins started from now on: "join",
// "refuse" or "silent" (never), after `delay_ms` on the set's clock; -1 for
// another word or a delay outside 0-600000.
int XPMSIM_SetWpsAnswer(const char* answer, int delay_ms);

// Both devices back to automatic addressing, the radio and the access
// points back to the data file's.
void XPMSIM_ResetNetwork(void);

#ifdef __cplusplus
}
#endif
