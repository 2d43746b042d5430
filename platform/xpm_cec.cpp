/*
 * Simulates the HDMI-CEC link with a list of devices ordered by logical address, the address
 * selected on each input, two parallel tables of control items and some on/off flags, all held in
 * the shared line-up state. The XPM calls take the recursive lock, log themselves and let an
 * injected status win before they check arguments or change state. The XPMSIM calls lock as well
 * but skip the log and the injection; they place devices, set single items and raise source
 * requests. The current device of an input is not stored but worked out on each query from the
 * selection and the list.
 */
#include "platform/xpm_cec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The size includes the terminator, so a name has at most 14 characters.
constexpr int NameSize = 15;  // bytes 5-19 of the record
constexpr uint32_t SourceRequestKind = 71;
constexpr int SystemAudioItem = 9, AudioStatusItem = 11, ArcRequestItem = 16,
              ArcStatusItem = 17;

// The reference leads into shared state, so callers hold the line-up lock for as long as they use
// it.
lineup::Device& Device() { return lineup::State().device; }

// The result points into the device list; it must not be kept after the lock is released, since
// placing or clearing devices changes that list.
lineup::CecDevice* FindDevice(int address) {
  for (lineup::CecDevice& device : Device().cec_devices)
    if (device.address == address) return &device;
  return nullptr;
}

// The device the link talks to on an input: the one selected there, else the
// first connected one.
lineup::CecDevice* CurrentDevice(int source) {
  // A selection counts only while its device exists and still sits on this input; otherwise the
  // search below decides. A selected device is returned even when it is not connected, whereas the
  // fallback takes connected ones only, lowest address first.
  auto selected = Device().selected.find(source);
  if (selected != Device().selected.end()) {
    lineup::CecDevice* device = FindDevice(selected->second);
    if (device && device->source == source) return device;
  }
  for (lineup::CecDevice& device : Device().cec_devices)
    if (device.source == source && device.connected) return &device;
  return nullptr;
}

// Writes bytes 0-20 only, and the name leaves the bytes after its terminator alone, so callers
// clear the record first.
void FillRecord(const lineup::CecDevice& device, unsigned char* bytes) {
  bytes[0] = static_cast<unsigned char>(device.address);
  std::memcpy(bytes + 1, device.physical, 4);
  std::snprintf(reinterpret_cast<char*>(bytes + 5), NameSize, "%s", device.name.c_str());
  bytes[20] = device.connected ? 1 : 0;
}

// Items index fixed tables, so each call that takes an item number tests it here before the
// access: 31 passes, 32 does not.
bool ValidItem(int item) { return item >= 0 && item < XPM_CEC_ITEM_COUNT; }

// The link's reaction to the requests that change what the devices report.
void Apply(int item, uint8_t value) {
  lineup::Device& d = Device();
  // A request is mirrored into its status item in both tables and reduced to 0 or 1. Setting item
  // 9 to 5 leaves 5 in item 9 and 1 in item 11; item 16 drives item 17 the same way.
  if (item == SystemAudioItem) {
    d.items[AudioStatusItem] = d.quick_items[AudioStatusItem] = value != 0 ? 1 : 0;
  } else if (item == ArcRequestItem) {
    d.items[ArcStatusItem] = d.quick_items[ArcStatusItem] = value != 0 ? 1 : 0;
  }
}

// The member pointer names the flag to change, which lets one body serve each on/off setting. Any
// non-zero argument is stored as true and reads back as 1.
int SetFlag(const char* function, bool lineup::Device::*flag, int on) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  Device().*flag = on != 0;
  return call.Done(0);
}

int GetFlag(const char* function, bool lineup::Device::*flag, int* on) {
  Guard guard(lineup::Lock());
  lineup::Call call(function);
  if (call.Injected()) return call.Done(call.Injected());
  if (!on) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *on = Device().*flag ? 1 : 0;
  call.Out("%d", *on);
  return call.Done(0);
}

}  // namespace

extern "C" {

int XPM_GetCecDevInfo(int address, void* record) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCecDevInfo", "%d", address);
  if (call.Injected()) return call.Done(call.Injected());
  if (!record) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const lineup::CecDevice* device = FindDevice(address);
  // The caller's record is still untouched here; it is cleared only once a device has been found.
  if (!device) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  auto* bytes = static_cast<unsigned char*>(record);
  std::memset(bytes, 0, XPM_CEC_RECORD_SIZE);
  FillRecord(*device, bytes);
  int32_t source = device->source;
  // Copied as bytes, so the caller's buffer needs no int32 alignment.
  std::memcpy(bytes + 24, &source, sizeof source);
  // This call alone fills the source id and this mark; the query by input leaves bytes 21-31 zero.
  bytes[28] = 1;
  call.Out("%s", device->name.c_str());
  return call.Done(0);
}

int XPM_HdmiCecRetrieveSrcInfo(int source, void* record) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCecRetrieveSrcInfo", "%d", source);
  if (call.Injected()) return call.Done(call.Injected());
  if (!record) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const lineup::CecDevice* device = CurrentDevice(source);
  if (!device) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  auto* bytes = static_cast<unsigned char*>(record);
  // The whole record size is cleared, so the buffer must hold 32 bytes although only the first 21
  // carry data.
  std::memset(bytes, 0, XPM_CEC_RECORD_SIZE);
  FillRecord(*device, bytes);
  call.Out("%d", device->address);
  return call.Done(0);
}

// Goes through the extended call, so the log shows that name with flag 0.
int XPM_HdmiCecSetAddr(int source, uint8_t address) { return XPM_HdmiCecSetAddrEx(source, address, 0); }

int XPM_HdmiCecSetAddrEx(int source, uint8_t address, int flag) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCecSetAddrEx", "%d, %d, %d", source, address, flag);
  if (call.Injected()) return call.Done(call.Injected());
  // The address is stored without looking for a device there, so a selection may come before its
  // device. CurrentDevice tests it at each lookup. The flag is logged and has no other effect.
  Device().selected[source] = address;
  return call.Done(0);
}

int XPM_HdmiCec_Set(int item, uint8_t value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCec_Set", "%d, %d", item, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidItem(item)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Both tables take the value, so a plain and a quick read agree after a write through either
  // setter.
  Device().items[item] = Device().quick_items[item] = value;
  Apply(item, value);
  return call.Done(0);
}

int XPM_HdmiCec_Get(int item, uint8_t* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCec_Get", "%d", item);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidItem(item) || !value) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = Device().items[item];
  call.Out("%d", *value);
  return call.Done(0);
}

int XPM_HdmiCec_SetQuick(int item, uint8_t value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCec_SetQuick", "%d, %d", item, value);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidItem(item)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Device().items[item] = Device().quick_items[item] = value;
  Apply(item, value);
  return call.Done(0);
}

// Reads the second table, which differs from the first only after XPMSIM_SetCecItem has changed
// one of them.
int XPM_HdmiCec_GetQuick(int item, uint8_t* value) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_HdmiCec_GetQuick", "%d", item);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidItem(item) || !value) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = Device().quick_items[item];
  call.Out("%d", *value);
  return call.Done(0);
}

int XPM_GetHdmiCec(int* on) { return GetFlag("XPM_GetHdmiCec", &lineup::Device::cec_enabled, on); }
int XPM_SetHdmiCec(int on) { return SetFlag("XPM_SetHdmiCec", &lineup::Device::cec_enabled, on); }
int XPM_HdmiCecDevAutoPowerOffIsEnabled(int* on) {
  return GetFlag("XPM_HdmiCecDevAutoPowerOffIsEnabled", &lineup::Device::device_auto_power_off, on);
}
int XPM_HdmiCecEnableDevAutoPowerOff(int on) {
  return SetFlag("XPM_HdmiCecEnableDevAutoPowerOff", &lineup::Device::device_auto_power_off, on);
}
int XPM_HdmiCecTvAutoPowerOnIsEnabled(int* on) {
  return GetFlag("XPM_HdmiCecTvAutoPowerOnIsEnabled", &lineup::Device::tv_auto_power_on, on);
}
int XPM_HdmiCecEnableTvAutoPowerOn(int on) {
  return SetFlag("XPM_HdmiCecEnableTvAutoPowerOn", &lineup::Device::tv_auto_power_on, on);
}

int XPM_SetUILanguage(const char* code) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetUILanguage", "%.3s", code ? code : "");
  if (call.Injected()) return call.Done(call.Injected());
  // Looking at four bytes at most is enough to prove a length of exactly three: en gives 2 and
  // engl gives 4, and both are refused.
  if (!code || strnlen(code, 4) != 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Device().ui_language.assign(code, 3);
  return call.Done(0);
}

int XPMSIM_SetCecDevice(int address, int source, const char* name, int connected) {
  Guard guard(lineup::Lock());
  if (address < 0 || address > 15) return XPM_ERR_INVALID_ARGUMENT;
  lineup::CecDevice device;
  device.address = address;
  device.source = source;
  device.connected = connected != 0;
  // Cut to 14 characters here, the same length the record can return.
  device.name = name ? std::string(name).substr(0, NameSize - 1) : std::string();
  // Address bytes as a device behind input n of the set reports them.
  device.physical[0] = static_cast<unsigned char>((source & 0x0F) << 4);
  auto& devices = Device().cec_devices;
  // Finds the first address not below the new one, which keeps the list sorted and each address
  // unique. With devices at 4 and 8, placing 5 inserts before 8, while placing 8 replaces the old
  // entry.
  auto place = std::find_if(devices.begin(), devices.end(),
                            [&](const lineup::CecDevice& d) { return d.address >= address; });
  if (place != devices.end() && place->address == address) *place = device;
  else devices.insert(place, device);
  return 0;
}

int XPMSIM_CecRequestSource(int address) {
  Guard guard(lineup::Lock());
  const lineup::CecDevice* device = FindDevice(address);
  if (!device || !device->connected) return XPM_ERR_NO_SUCH_CHANNEL;
  // Starts as zeros so that the three bytes after the address are defined in the report.
  unsigned char report[8] = {};
  int32_t source = device->source;
  std::memcpy(report, &source, sizeof source);
  report[4] = static_cast<unsigned char>(address);
  lineup::Report(SourceRequestKind, report, sizeof report);
  return 0;
}

void XPMSIM_ClearCecDevices(void) {
  Guard guard(lineup::Lock());
  Device().cec_devices.clear();
  // Selections go too; otherwise an old choice would apply again to a new device placed at the
  // same address and input.
  Device().selected.clear();
}

int XPMSIM_GetCecItem(int item, int quick) {
  Guard guard(lineup::Lock());
  if (!ValidItem(item)) return -1;
  return quick ? Device().quick_items[item] : Device().items[item];
}

// Changes one table and skips Apply, so a test can make the plain and quick values differ or set a
// status without its request. The value is cut to a byte: 256 becomes 0.
void XPMSIM_SetCecItem(int item, int quick, int value) {
  Guard guard(lineup::Lock());
  if (!ValidItem(item)) return;
  (quick ? Device().quick_items : Device().items)[item] = static_cast<unsigned char>(value);
}

void XPMSIM_GetUILanguage(char* code, size_t size) {
  Guard guard(lineup::Lock());
  // snprintf cuts to the buffer and still terminates, so eng in a buffer of 3 arrives as en.
  if (code && size) std::snprintf(code, size, "%s", Device().ui_language.c_str());
}

}  // extern "C"
