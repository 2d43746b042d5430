/*
 * Translates between the platform's HDMI-CEC calls and the product's device records. Raw byte
 * records are unpacked into CECDeviceInfo objects, and InitDevList gathers the connected ones into
 * Devices, which the per-input lookups and the audio check then read. Those lookups therefore show
 * the state of the last InitDevList call, while GetDevInfoByLogic and GetCurrDevInfoBySrcId ask
 * the platform afresh. Control items are written and read by number, and Owner gives access to the
 * Wrapper that knows input types and whether CEC control is on.
 */
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/HdmiCecData.h"

#include <cstring>
#include <string>

#include "platform/xpm_cec.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Constants/SourceTypes.h"

EW_DEFINE_CLASS(SkinBin::HdmiCecData, XObject)

namespace SkinBin {

namespace {

// Item numbers understood by the platform's set and get calls, so they cannot be renumbered here.
// The two status items are only read.
constexpr int DeckControlItem = 8, SystemAudioItem = 9, AudioStatusItem = 11, ArcRequestItem = 16,
              ArcStatusItem = 17, DiscoveryItem = 18, UserControlItem = 19;


struct DeckCommand {
  int32_t key;
  uint8_t value;
};
// Skip back, skip forward, pause, stop, fast backward, fast forward; anything
// else plays.
constexpr DeckCommand DeckCommands[] = {{39, 2}, {40, 1}, {51, 37}, {53, 3}, {58, 9}, {59, 5}};
constexpr uint8_t DeckPlay = 36;

// The fields the device record and the source record have in common.
void CopyRecord(const unsigned char* record, Structures::CECDeviceInfo* info) {
  // Layout: type in byte 0, address in bytes 1 to 4, name in bytes 5 to 19, flag in byte 20. A
  // name filling all 15 bytes has no terminator, so the length is bounded; otherwise the flag
  // would be read as text.
  info->DeviceType = record[0];
  std::memcpy(info->Address, record + 1, 4);
  const char* name = reinterpret_cast<const char*>(record + 5);
  info->Name = Text(std::string(name, strnlen(name, 15)).c_str());
  info->Flag = record[20];
}

void NameOrLabel(Structures::CECDeviceInfo* info) {
  if (EwGetStringLength(info->Name) == 0) info->Name = HdmiCecData::GetCECDeviceDefaultLabel(info->DeviceType);
}

bool Get(int item, bool quick) {
  // Starts at zero so that a call which writes nothing reads as off; the return code is not looked
  // at.
  uint8_t value = 0;
  if (quick) XPM_HdmiCec_GetQuick(item, &value);
  else XPM_HdmiCec_Get(item, &value);
  return value != 0;
}

}  // namespace

// Null when the owner is not a Wrapper, so callers test the result before using it.
Wrapper* HdmiCecData::Owner() const { return Ew::Cast<Wrapper>(EwOwner); }

Structures::CECDeviceInfo* HdmiCecData::GetDevInfoByLogic(int32_t address) {
  auto* info = Ew::New<Structures::CECDeviceInfo>();
  unsigned char record[XPM_CEC_RECORD_SIZE] = {};
  if (XPM_GetCecDevInfo(address, record) == 0) {
    CopyRecord(record, info);
    int32_t source = 0;
    // Copied bytewise because the record is a plain byte array with no promise of int alignment.
    // Only this record type has the source and validity fields; the one read by source does not
    // fill them here.
    std::memcpy(&source, record + 24, sizeof source);
    info->SourceId = source;
    info->Valid = record[28] != 0;
  }
  // Uses the address rather than DeviceType, which is not filled in when the query failed. Address
  // 5 thus still yields "Audio System".
  if (EwGetStringLength(info->Name) == 0) info->Name = GetCECDeviceDefaultLabel(address);
  return info;
}

Structures::CECDeviceInfo* HdmiCecData::GetCurrDevInfoBySrcId(int32_t source) {
  auto* info = Ew::New<Structures::CECDeviceInfo>();
  unsigned char record[XPM_CEC_RECORD_SIZE] = {};
  if (XPM_HdmiCecRetrieveSrcInfo(source, record) == 0) CopyRecord(record, info);
  // Set even when the query fails, so Valid says nothing about a device being there;
  // IsCecDeviceConnected looks at Flag for that.
  info->Valid = true;
  info->SourceId = source;
  NameOrLabel(info);
  return info;
}

Structures::CECDeviceInfo* HdmiCecData::IsCecDeviceConnected(int32_t source) {
  Wrapper* wrapper = Owner();
  if (!wrapper) return nullptr;
  int32_t type = wrapper->GetSourceType(source);
  // The cheap tests on input type and CEC control come first, so the platform is asked only when
  // the answer can matter.
  if (type != Constants::SOURCE_TYPE_HDMI && type != Constants::SOURCE_TYPE_HDMI_OTHER) return nullptr;
  if (wrapper->OnGetEnableUlmar() != 1) return nullptr;
  Structures::CECDeviceInfo* info = GetCurrDevInfoBySrcId(source);
  return info->Flag != 0 ? info : nullptr;
}

// Rebuilds the list from scratch. Address 0 is the TV itself and is skipped; with SlotCount at 16
// the loop covers 1 to 15, and the clamp keeps count within Devices. Slots are packed and do not
// match addresses: devices at 4 and 8 land in slots 0 and 1.
void HdmiCecData::InitDevList() {
  int32_t count = 0;
  int32_t last = SlotCount < Capacity ? SlotCount : Capacity;
  for (int32_t address = 1; address < last; ++address) {
    Structures::CECDeviceInfo* info = GetDevInfoByLogic(address);
    if (info->Flag == 1) Devices[count++] = info;
  }
  // A device that left must not stay behind in a slot past the new count.
  for (int32_t i = count; i < Capacity; ++i) Devices[i] = nullptr;
  DeviceCount = count;
}

int32_t HdmiCecData::GetDevNumBySrcId(int32_t source) {
  int32_t count = 0;
  // Walks the whole array rather than DeviceCount entries, which works because InitDevList nulls
  // the unused tail.
  for (const auto& device : Devices)
    if (device && device->Flag != 0 && device->SourceId == source) ++count;
  return count;
}

Structures::CECDeviceInfo* HdmiCecData::GetDevInfoBySrcId(int32_t source, int32_t index) {
  for (const auto& device : Devices) {
    if (!device || device->Flag == 0 || device->SourceId != source) continue;
    // The index counts only devices on this input, since others are skipped before it is
    // decremented. With matches in slots 0 and 2, index 1 returns slot 2. Valid indexes run from 0
    // to GetDevNumBySrcId minus 1; others give null.
    if (index-- == 0) return device;
  }
  return nullptr;
}

bool HdmiCecData::IsAudioDeviceConnected() {
  // DeviceType goes through the logical address table, so an entry counts as audio when its type
  // byte is 5.
  for (int32_t i = 0; i < DeviceCount && i < Capacity; ++i)
    if (Devices[i] && Devices[i]->Flag != 0 && GetCECDevTypeByLogic(Devices[i]->DeviceType) == CEC_DEVICE_TYPE_AUDIO_SYSTEM)
      return true;
  return false;
}

int32_t HdmiCecData::GetCECDevTypeByLogic(int32_t address) {
  // Only the low byte counts. Addresses without a device role here, such as 0 and 12 to 15, give
  // 0, which matches none of the type constants.
  switch (address & 0xFF) {
    case 1: case 2: case 9: return CEC_DEVICE_TYPE_RECORDER;
    case 4: case 8: case 11: return CEC_DEVICE_TYPE_PLAYBACK;
    case 3: case 6: case 7: case 10: return CEC_DEVICE_TYPE_TUNER;
    case 5: return CEC_DEVICE_TYPE_AUDIO_SYSTEM;
    default: return 0;
  }
}

XString HdmiCecData::GetCECDeviceDefaultLabel(int32_t address) {
  struct Label {
    const char* word;
    const char* number;
  };
  static constexpr Label Labels[] = {
      {"TV", ""},       {"Recorder", " 1"}, {"Recorder", " 2"}, {"Tuner", " 1"},  {"Player", " 1"},
      {"Audio System", ""}, {"Tuner", " 2"}, {"Tuner", " 3"},    {"Player", " 2"}, {"Recorder", " 3"},
      {"Tuner", " 4"},  {"Player", " 3"},   {"Reserved", " 1"}, {"Reserved", " 2"}, {"Unknown", ""}};
  // The table is indexed by logical address, so its order is fixed: 8 gives "Player 2". It has 15
  // entries, so 15, or -1 masked to 255, returns a null string and the device's name stays empty.
  uint32_t index = static_cast<uint32_t>(address) & 0xFF;
  if (index >= sizeof Labels / sizeof Labels[0]) return nullptr;
  return EwConcatString(Text(Labels[index].word), Text(Labels[index].number));
}

bool HdmiCecData::SelectRequestedSource(int32_t source, int32_t address) {
  Wrapper* wrapper = Owner();
  // With CEC control off the user has told the set to ignore its devices.
  if (!wrapper || wrapper->OnGetEnableUlmar() != 1) return false;
  int32_t type = wrapper->GetSourceType(source);
  if (type != Constants::SOURCE_TYPE_HDMI && type != Constants::SOURCE_TYPE_HDMI_OTHER) return false;
  // The device is selected before true is returned, so it is already set when the caller switches
  // the source.
  SetHdmiCecAddr(source, address);
  return true;
}

void HdmiCecData::SetHdmiCecAddr(int32_t source, int32_t address) {
  EwTrace("%s%i%s%i", Text("Set HDMI "), source, Text(" CEC Logic Addr "), address);
  // The platform takes one byte, so larger values are cut to their low eight bits, while the trace
  // shows the full number.
  XPM_HdmiCecSetAddr(source, static_cast<uint8_t>(address));
}

void HdmiCecData::SetHdmiCecAddrEx(int32_t source, int32_t address, int32_t flag) {
  EwTrace("%s%i%s%i", Text("Set HDMI "), source, Text(" CEC Logic Addr "), address);
  XPM_HdmiCecSetAddrEx(source, static_cast<uint8_t>(address), flag);
}

void HdmiCecData::SetCecDeckControl(int32_t key) {
  // Starts as the table size, so an unknown key is traced as row 6 and sends play. Key 51 is found
  // in row 2 and sends 37.
  int32_t row = static_cast<int32_t>(sizeof DeckCommands / sizeof DeckCommands[0]);
  uint8_t value = DeckPlay;
  for (int32_t i = 0; i < row; ++i) {
    if (DeckCommands[i].key == key) {
      value = DeckCommands[i].value;
      row = i;
      break;
    }
  }
  EwTrace("%s%i", Text("Set HDMI CEC Deck Control Command "), row);
  XPM_HdmiCec_Set(DeckControlItem, value);
}

void HdmiCecData::SetCecUserControl(int32_t code) {
  EwTrace("%s%i", Text("Set HDMI CEC User Control "), code);
  XPM_HdmiCec_Set(UserControlItem, static_cast<uint8_t>(code));
}

void HdmiCecData::StartDiscovery() {
  EwTrace("%s", Text("Start HDMI CEC discovery"));
  // The value is fixed at 0; writing the item is what starts the discovery.
  XPM_HdmiCec_Set(DiscoveryItem, 0);
}

// In these setters any non-zero argument is reduced to 1, so callers may pass counts or flags.
void HdmiCecData::SetHdmiCecAudioControl(int32_t on) { XPM_HdmiCec_Set(SystemAudioItem, on != 0); }
bool HdmiCecData::GetHdmiCecAudioControl() { return Get(SystemAudioItem, false); }
void HdmiCecData::SetQuickHdmiCecAudioControl(int32_t on) { XPM_HdmiCec_SetQuick(SystemAudioItem, on != 0); }
bool HdmiCecData::GetQuickHdmiCecAudioControl() { return Get(SystemAudioItem, true); }
void HdmiCecData::SetCecArcReq(int32_t on) { XPM_HdmiCec_Set(ArcRequestItem, on != 0); }
void HdmiCecData::SetQuickCecArcReq(int32_t on) { XPM_HdmiCec_SetQuick(ArcRequestItem, on != 0); }

// Returns the raw byte, unlike the neighbouring getters, so callers can tell non-zero states
// apart.
uint8_t HdmiCecData::GetCecArcStatus() {
  uint8_t value = 0;
  XPM_HdmiCec_Get(ArcStatusItem, &value);
  return value;
}

bool HdmiCecData::GetCecAudioStatus() { return Get(AudioStatusItem, false); }
bool HdmiCecData::GetQuickCecAudioStatus() { return Get(AudioStatusItem, true); }

bool HdmiCecData::GetHdmiCecStatus() {
  // The platform writes an int here, not a byte as for the control items, so the shared Get helper
  // does not fit. Zero beforehand means off if nothing is written.
  int on = 0;
  XPM_GetHdmiCec(&on);
  return on != 0;
}

void HdmiCecData::SetHdmiCecStatus(int32_t on) { XPM_SetHdmiCec(on != 0); }

bool HdmiCecData::HdmiCecDevAutoPowerOffIsEnabled() {
  int on = 0;
  XPM_HdmiCecDevAutoPowerOffIsEnabled(&on);
  return on != 0;
}

void HdmiCecData::HdmiCecEnableDevAutoPowerOff(int32_t on) { XPM_HdmiCecEnableDevAutoPowerOff(on != 0); }

bool HdmiCecData::HdmiCecTvAutoPowerOnIsEnabled() {
  int on = 0;
  XPM_HdmiCecTvAutoPowerOnIsEnabled(&on);
  return on != 0;
}

void HdmiCecData::HdmiCecEnableTvAutoPowerOn(int32_t on) { XPM_HdmiCecEnableTvAutoPowerOn(on != 0); }

}  // namespace SkinBin
