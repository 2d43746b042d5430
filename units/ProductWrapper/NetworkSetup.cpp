/*
 * Wraps the middleware's wired, wireless and WPS calls and converts between its byte records and
 * the runtime's objects. A wireless session runs from WLAN_ScanAccessPoint, which empties the
 * list, to WLAN_LoadAccessPoints, which fills AccessPoints and Status, and on to WLAN_JoinNetwork
 * or WPS_Join. WLAN_GetStatus combines the middleware's status record with the link and device
 * states and is also used to mark the joined network in the list. Middleware errors are mostly
 * printed and turned into a neutral result.
 */
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/NetworkSetup.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bkni.h"
#include "platform/xpm_network.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(SkinBin::NetworkSetup, XObject)

namespace SkinBin {

NetworkSetup::NetworkSetup(XObject* link, XHandle argument) : XObject(link, argument) {}

bool NetworkSetup::LAN_SetIfConfig(int32_t device, Structures::IF_Configuration* configuration) {
  // Having nothing to configure counts as success. LAN_GetActivatedDev returns -1 when no device
  // is active, so its result can be passed straight in.
  if (device == -1 || !configuration) return true;
  XPM_IFConfig record{};
  record.mode = static_cast<int8_t>(configuration->Mode);
  std::memcpy(record.address, configuration->Address, 4);
  std::memcpy(record.subnet_mask, configuration->SubnetMask, 4);
  std::memcpy(record.gateway, configuration->Gateway, 4);
  std::memcpy(record.dns1, configuration->Dns1, 4);
  std::memcpy(record.dns2, configuration->Dns2, 4);
  if (int status = XPM_LAN_SetIFConfig(device == Wireless ? 1 : 0, &record)) {
    std::printf(" XPM_LAN_SetIFConfig FAILED %d\n", status);
    std::fflush(stdout);
    return false;
  }
  return true;
}

// Never returns null: when the query fails, the caller gets a new record with its default values.
Structures::IF_Configuration* NetworkSetup::LAN_GetIfState(int32_t device) {
  auto* configuration = Ew::New<Structures::IF_Configuration>();
  XPM_IFConfig answer{};
  if (XPM_LAN_GetIFState(device == Wireless ? 1 : 0, &answer) == 0) {
    configuration->Mode = static_cast<uint8_t>(answer.mode);
    std::memcpy(configuration->Address, answer.address, 4);
    std::memcpy(configuration->SubnetMask, answer.subnet_mask, 4);
    std::memcpy(configuration->Gateway, answer.gateway, 4);
    std::memcpy(configuration->Dns1, answer.dns1, 4);
    std::memcpy(configuration->Dns2, answer.dns2, 4);
  }
  return configuration;
}

}  // namespace SkinBin

namespace SkinBin {

namespace {

constexpr int32_t AllTests = 15;
// SsidSize and KeySize are also the widths of the name and key fields in the join request. PinSize
// leaves room for a terminator after the 8 digits.
constexpr size_t SsidSize = 33, KeySize = 65, PinSize = 12, PinDigits = 8;
constexpr uint8_t NoState = 255;
constexpr uint32_t ScanRetryWaitMs = 1000;


std::string NetworkAnsi(XString text, size_t size) {
  std::string bytes(size, '\0');
  EwStringToAnsi(text, bytes.data(), static_cast<int32_t>(size), '?');
  // Cuts the string at its terminator; the bound also covers a text that fills the whole buffer.
  bytes.resize(strnlen(bytes.data(), size));
  return bytes;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name, BSSID and setting bytes of a scan entry or status record.
void CopyEntry(const unsigned char* record, Structures::WLAN_Info* info, bool status) {
  // Both text fields are read with a bound because a full one may have no terminator: the name
  // takes bytes 0 to 32, the BSSID the 17 from byte 33, enough for six two-digit groups and five
  // separators.
  const char* text = reinterpret_cast<const char*>(record);
  info->NetworkName = Text(std::string(text, strnlen(text, SsidSize)).c_str());
  std::string bssid(text + 33, strnlen(text + 33, 17));
  info->Bssid = Text(bssid.empty() ? "" : Upper(bssid).c_str());
  info->Channel = record[56];
  // Byte 52 is taken over only from a status record; for a scan entry StatusByte keeps its
  // default.
  if (status) info->StatusByte = record[52];
  info->Signal = record[55];
  info->Protocol = record[54];
  info->Encryption = record[51];
  info->SecurityMethod = static_cast<int8_t>(record[53]);
  // Copied bytewise, since the record is a plain byte buffer and need not be aligned for a wider
  // type.
  std::memcpy(&info->Rate, record + 60, sizeof info->Rate);
}

}  // namespace

int8_t NetworkSetup::LAN_GetDevState(int32_t device) {
  // Starts at 0 so that, if a failing call writes nothing, LAN_GetActivatedDev takes the device as
  // inactive.
  int8_t state = 0;
  if (int status = XPM_LAN_GetDeviceState(device == Wireless ? 1 : 0, &state)) {
    EwPrint("XPM_LAN_GetDeviceState returned error %d\n", status);
  }
  return state;
}

// Wired wins when both devices are active; -1 means neither is.
int32_t NetworkSetup::LAN_GetActivatedDev() {
  if (LAN_GetDevState(Wired) != 0) return Wired;
  if (LAN_GetDevState(Wireless) != 0) return Wireless;
  return -1;
}

void NetworkSetup::LAN_Enable(bool on) {
  EwTrace("%s%b", Text("Enable LAN "), on);
  XPM_Eth_Enable(on ? 1 : 0);
}

void NetworkSetup::WLAN_Enable(bool on) {
  EwTrace("%s%b", Text("Enable WLAN "), on);
  XPM_WLAN_Enable(on ? 1 : 0);
}

XString NetworkSetup::LAN_GetMacAddr(int32_t device) {
  char mac[32] = {};
  if (int status = XPM_LAN_GetMacAddr(device == Wireless ? 1 : 0, mac)) {
    EwPrint("XPM_LAN_GetMacAddr returned error %d\n", status);
    // A made-up address would be shown as the set's own.
    return Text("");
  }
  return Text(Upper(std::string(mac, strnlen(mac, XPM_MAC_TEXT_SIZE))).c_str());
}

uint8_t NetworkSetup::LAN_GetLinkState(int32_t device) {
  uint8_t state = 0;
  if (int status = XPM_LAN_GetLinkStatus(device == Wireless ? 1 : 0, &state))
    EwPrint("XPM_LAN_GetLinkStatus returned error %d\n", status);
  return state;
}

uint8_t NetworkSetup::LAN_IsMonitorEnabled(int32_t device) {
  uint8_t on = 0;
  if (XPM_LAN_NetMonitor_Status(device, &on) != 0) EwPrint("\n XPM_LAN_NetMonitor_Status to %d returns error!", device);
  return on;
}

void NetworkSetup::LAN_EnableMonitor(bool on) {
  if (XPM_LAN_NetMonitor_Enable(on ? 1 : 0) != 0) EwPrint("\n XPM_LAN_NetMonitor_Enable to %d returns error!", on ? 1 : 0);
}

void NetworkSetup::LAN_TestConnection(int32_t mask) {
  // Masks from 0 to 15 pass unchanged; -1 and anything from 16 up select all four low bits.
  if (mask == -1 || mask >= 16) mask = AllTests;
  XPM_LAN_Test_Network(mask);
}

void NetworkSetup::LAN_QuitTestConnection() { XPM_LAN_Test_Network_Quit(); }

void NetworkSetup::WLAN_ScanAccessPoint(XString ssid) {
  std::string name = NetworkAnsi(ssid, SsidSize);
  // An empty name is passed as null, so the scan names no particular network.
  if (XPM_WLAN_Scan(name.empty() ? nullptr : name.c_str()) != 0) EwPrint("XPM_WLAN_SCAN FAILED\n");
  // The old list no longer counts, even if the scan failed to start; WLAN_LoadAccessPoints sets
  // the count again.
  AccessPointCount = 0;
}

void NetworkSetup::WLAN_StopScan() { XPM_WLAN_StopScan(); }

Structures::WLAN_Info* NetworkSetup::WLAN_GetStatus() {
  auto* info = Ew::New<Structures::WLAN_Info>();
  uint8_t state = NoState;
  unsigned char record[XPM_WLAN_RECORD_SIZE] = {};
  if (XPM_WLAN_StatusEx(&state, record) == 0) {
    CopyEntry(record, info, true);
  } else {
    EwPrint("\n XPM_WLAN_StatusEx returns error!");
    info->NetworkName = Text("");
    info->Bssid = Text("");
  }
  // The device's own state takes precedence over the reported one: 1 with a link, 0 when active
  // without a link. Otherwise the middleware's value stands, or 255 if the status call failed and
  // left it untouched.
  if (LAN_GetLinkState(Wireless) != 0) state = 1;
  else if (LAN_GetDevState(Wireless) != 0) state = 0;
  info->State = state;
  // A quoted name is shown without its quotes.
  int32_t length = EwGetStringLength(info->NetworkName);
  // For a six-character name of four letters in quotes, first is 0 and the middle 6 - 0 - 2 = 4
  // characters from index 1 remain. A lone quote at the end is its own first match, so that name
  // stays as it is.
  if (length >= 2 && info->NetworkName[length - 1] == '"') {
    int32_t first = EwStringFind(info->NetworkName, Text("\""), 0);
    if (first >= 0 && first < length - 1) info->NetworkName = EwStringMiddle(info->NetworkName, first + 1, length - first - 2);
  }
  return info;
}

int32_t NetworkSetup::WLAN_LoadAccessPoints() {
  constexpr size_t size = AccessPointCapacity * XPM_WLAN_RECORD_SIZE;
  auto* entries = static_cast<unsigned char*>(BKNI_Malloc(size));
  if (!entries) return AccessPointCount = 0;
  std::memset(entries, 0, size);
  uint8_t reported = 0;
  int32_t more = 0;
  if (XPM_WLAN_GetScanResults(entries, AccessPointCapacity, &reported, &more) != 0) {
    // The middleware is still busy with the radio: give it a moment.
    BKNI_Sleep(ScanRetryWaitMs);
    BKNI_Free(entries);
    // Status is refreshed even without results; trying again is left to the caller.
    Status = WLAN_GetStatus();
    return AccessPointCount = 0;
  }
  Structures::WLAN_Info* current = WLAN_GetStatus();
  Status = current;
  // The middleware counts every network it heard; only the buffer's are here.
  int32_t count = reported < AccessPointCapacity ? reported : AccessPointCapacity;
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    auto* info = Ew::New<Structures::WLAN_Info>();
    CopyEntry(entries + static_cast<size_t>(i) * XPM_WLAN_RECORD_SIZE, info, false);
    EwPrint("Load AP info SSID %s\n", NetworkAnsi(info->NetworkName, SsidSize).c_str());
    // Both must agree, because several access points can share one network name. The BSSIDs
    // compare reliably since CopyEntry puts both in upper case.
    bool joined = EwCompString(info->NetworkName, current->NetworkName) == 0 && EwCompString(info->Bssid, current->Bssid) == 0;
    info->State = joined ? current->State : NoState;
    // Networks that send no name are dropped. Slots from kept on may still hold entries of an
    // earlier load, so readers must stop at AccessPointCount.
    if (EwGetStringLength(info->NetworkName) > 0) AccessPoints[kept++] = info;
  }
  BKNI_Free(entries);
  return AccessPointCount = kept;
}

bool NetworkSetup::WLAN_JoinNetwork(Structures::WLAN_Connection* connection) {
  if (!connection) return false;
  // The name starts at byte 0 and the key at 33; 33 + 65 = 98 is the key length, followed by the
  // security method at 99 and the four-byte format at 100. Zeroing the buffer first terminates
  // shorter texts.
  unsigned char request[XPM_WLAN_JOIN_REQUEST_SIZE] = {};
  std::string ssid = NetworkAnsi(connection->NetworkName, SsidSize), key = NetworkAnsi(connection->Key, KeySize);
  std::memcpy(request, ssid.data(), ssid.size());
  std::memcpy(request + 33, key.data(), key.size());
  request[98] = connection->KeyLength;
  request[99] = static_cast<uint8_t>(connection->SecurityMethod);
  int32_t format = connection->NormalMode;
  std::memcpy(request + 100, &format, sizeof format);
  // The current network is left before joining, and nothing here returns to it if the join fails.
  XPM_WLAN_QuitNetwork();
  int status = XPM_WLAN_JoinNetwork(request);
  // The key phrase stays out of every log line.
  std::memset(request + 33, 0, KeySize);
  if (status == 0) return true;
  EwPrint("XPM_WLAN_JoinNetwork fail.  Error code 0x%x\n", static_cast<unsigned>(status));
  return false;
}

void NetworkSetup::WLAN_QuitNetwork() { XPM_WLAN_QuitNetwork(); }

void NetworkSetup::WPS_Join(Structures::WPS_Connection* connection) {
  if (!connection) return;
  int status = 0;
  // Joining by push button needs neither name nor PIN, so both are ignored.
  if (connection->PushButton != 0) {
    status = XPM_WLAN_WPSJoinByPb();
  } else {
    std::string ssid = NetworkAnsi(connection->NetworkName, SsidSize);
    std::string pin = NetworkAnsi(connection->Pin, PinSize);
    // Cutting to 8 digits leaves at least four zero bytes in the 12-byte buffer, so the PIN is
    // always terminated.
    if (pin.size() > PinDigits) pin.resize(PinDigits);
    char pinBuffer[PinSize] = {};
    std::memcpy(pinBuffer, pin.data(), pin.size());
    status = XPM_WLAN_WPSJoinByPinEx(ssid.c_str(), pinBuffer, connection->OwnPin != 0 ? 1 : 0);
    std::memset(pinBuffer, 0, sizeof pinBuffer);
  }
  if (status != 0) EwPrint("\n WPS join returns error %d\n", status);
}

int32_t NetworkSetup::WPSFallbackPin() {
  auto* owner = Ew::Cast<Wrapper>(EwOwner);
  ::PersistentData::PersistentData* store = owner ? owner->PersistentData.get() : nullptr;
  XString key = Text("WPSFallbackPin");
  // A stored value overrides the built-in default, which also serves when there is no owner or no
  // store.
  if (store && store->IsStringExist(key)) return store->GetInteger(key);
  return DefaultWPSFallbackPin;
}

int32_t NetworkSetup::WPS_GeneratePin() {
  int32_t pin = WPSFallbackPin();
  // The variable goes in holding the fallback and comes out as the result; callers must treat -1
  // as no PIN.
  if (XPM_GenerateWPSPin(&pin) != 0) {
    EwPrint("\n XPM_GenerateWPSPin connection returns error\n");
    // The fallback is known to anyone who has the product: not a PIN to offer.
    return -1;
  }
  return pin;
}

}  // namespace SkinBin
