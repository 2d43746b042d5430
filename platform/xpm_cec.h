// Television middleware: the HDMI-CEC link to the devices behind the HDMI
// inputs and the language the set announces to them.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Device record (32 bytes): byte 0 logical address, bytes 1-4 the address
// bytes, bytes 5-19 the terminated OSD name, byte 20 connected, int32 at 24
// source id, byte 28 valid.
#define XPM_CEC_RECORD_SIZE 32
int XPM_GetCecDevInfo(int address, void* record);
// The current device of an input: the first 21 bytes of the device record.
int XPM_HdmiCecRetrieveSrcInfo(int source, void* record);
int XPM_HdmiCecSetAddr(int source, uint8_t address);
int XPM_HdmiCecSetAddrEx(int source, uint8_t address, int flag);

// Control items (deck command 8, system audio 9, audio status 11, volume 12,
// mute 13, audio return channel request 16 and status 17, discovery 18,
// user-control code 19); the quick variants answer from the link's cache.
#define XPM_CEC_ITEM_COUNT 32
int XPM_HdmiCec_Set(int item, uint8_t value);
int XPM_HdmiCec_Get(int item, uint8_t* value);
int XPM_HdmiCec_SetQuick(int item, uint8_t value);
int XPM_HdmiCec_GetQuick(int item, uint8_t* value);

int XPM_GetHdmiCec(int* on);
int XPM_SetHdmiCec(int on);
int XPM_HdmiCecDevAutoPowerOffIsEnabled(int* on);
int XPM_HdmiCecEnableDevAutoPowerOff(int on);
int XPM_HdmiCecTvAutoPowerOnIsEnabled(int* on);
int XPM_HdmiCecEnableTvAutoPowerOn(int on);

// A terminated three-letter language code ("eng", "spa", "fre").
int XPM_SetUILanguage(const char* code);

// Control of the simulated devices, for tests.
// Places (or replaces) the device at a logical address 0-15; a null name
// means the device reports none.
int XPMSIM_SetCecDevice(int address, int source, const char* name, int connected);
void XPMSIM_ClearCecDevices(void);
// The device at a logical address asks to be shown (one-touch play): the
// link reports 71 {int32 source id, byte logical address}. Non-zero when no
// connected device is there.
int XPMSIM_CecRequestSource(int address);
// Last value written to an item (quick 1: the quick item); -1 out of range.
int XPMSIM_GetCecItem(int item, int quick);
void XPMSIM_SetCecItem(int item, int quick, int value);
// The language last announced, terminated, cut to size.
void XPMSIM_GetUILanguage(char* code, size_t size);

#ifdef __cplusplus
}
#endif
