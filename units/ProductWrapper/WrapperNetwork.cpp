// The network address properties over the interface configuration record.
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

int32_t Pack(const uint8_t bytes[4]) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                              static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
}

void Unpack(int32_t value, uint8_t bytes[4]) {
  auto word = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (24 - 8 * i));
}

}  // namespace

// The interface is the one truth of the addresses: the configuration is read
// from the active device before every read and every write, so that an
// address written goes to the set with the device's other addresses as they
// are now, and a change made past the device interface shows at once.
void Wrapper::LoadIfConfiguration() {
  ReadIfState();
  IfApplyFailed = false;
}

void Wrapper::ReadIfState() { IfConfiguration = Network.LAN_GetIfState(GetCurrentLanDevId()); }

// Read back after every write: with automatic addressing the device has the
// network's addresses, not those the record held, and every screen shows
// what the device uses.
void Wrapper::ApplyIfConfiguration() {
  bool failed = !Network.LAN_SetIfConfig(GetCurrentLanDevId(), IfConfiguration);
  LoadIfConfiguration();
  IfApplyFailed = failed;
}

int32_t Wrapper::OnGetAutoSetup() {
  ReadIfState();
  if (IfConfiguration) AutoSetup = IfConfiguration->Mode != 0 ? 1 : 0;
  return AutoSetup;
}

// Switching automatic addressing off keeps the addresses the network gave
// (the record holds them), now as the set's own.
void Wrapper::OnSetAutoSetup(int32_t value) {
  AutoSetup = value;
  ReadIfState();
  if (!IfConfiguration) return;
  IfConfiguration->Mode = value == 1 ? 1 : 0;
  ApplyIfConfiguration();
}

#define TV_ADDRESS_PROPERTY(Property, Field)                     \
  int32_t Wrapper::OnGet##Property() {                           \
    ReadIfState();                                               \
    if (IfConfiguration) Property = Pack(IfConfiguration->Field); \
    return Property;                                             \
  }                                                              \
  void Wrapper::OnSet##Property(int32_t value) {                 \
    Property = value;                                            \
    ReadIfState();                                               \
    if (!IfConfiguration) return;                                \
    Unpack(value, IfConfiguration->Field);                       \
    ApplyIfConfiguration();                                      \
  }

TV_ADDRESS_PROPERTY(IPAddress, Address)
TV_ADDRESS_PROPERTY(SubnetMask, SubnetMask)
TV_ADDRESS_PROPERTY(DefaultGateway, Gateway)
TV_ADDRESS_PROPERTY(DNS1, Dns1)
TV_ADDRESS_PROPERTY(DNS2, Dns2)

#undef TV_ADDRESS_PROPERTY

}  // namespace SkinBin

namespace SkinBin {

int32_t Wrapper::OnGetNetworkType() {
  if (Store()) NetworkType = Store()->GetInteger(EwNewStringAnsi("NetworkType"));
  return NetworkType;
}

void Wrapper::OnSetNetworkType(int32_t type) {
  NetworkType = type;
  if (Store()) {
    XString key = EwNewStringAnsi("NetworkType");
    if (!Store()->IsStringExist(key) || Store()->GetInteger(key) != type) Store()->PutInteger(key, type);
  }
  // Only one device is on at a time.
  if (type == 1) {
    Network.LAN_Enable(false);
    Network.WLAN_Enable(true);
  } else {
    Network.WLAN_Enable(false);
    Network.LAN_Enable(true);
  }
  // The addresses are now those of the other device.
  LoadIfConfiguration();
}

void Wrapper::FollowStoredNetworkType() {
  int32_t type = OnGetNetworkType();
  bool wireless = type == 1;
  bool wirelessOn = Network.LAN_GetDevState(NetworkSetup::Wireless) != 0;
  bool wiredOn = Network.LAN_GetDevState(NetworkSetup::Wired) != 0;
  if (wirelessOn == wireless && wiredOn != wireless) return;
  OnSetNetworkType(type);
}

int32_t Wrapper::OnGetAutoStandby() { return AutoStandby = CecData.HdmiCecDevAutoPowerOffIsEnabled() ? 1 : 0; }

void Wrapper::OnSetAutoStandby(int32_t value) {
  AutoStandby = value;
  CecData.HdmiCecEnableDevAutoPowerOff(value);
}

int32_t Wrapper::OnGetTVAutoPower() { return TVAutoPower = CecData.HdmiCecTvAutoPowerOnIsEnabled() ? 1 : 0; }

void Wrapper::OnSetTVAutoPower(int32_t value) {
  TVAutoPower = value;
  CecData.HdmiCecEnableTvAutoPowerOn(value);
}

int32_t Wrapper::OnGetHDMIInformationDisplay() {
  if (Store()) HDMIInformationDisplay = Store()->GetInteger(EwNewStringAnsi("HDMIInformationDisplay"));
  return HDMIInformationDisplay;
}

void Wrapper::OnSetHDMIInformationDisplay(int32_t value) {
  HDMIInformationDisplay = value;
  if (Store()) Store()->PutInteger(EwNewStringAnsi("HDMIInformationDisplay"), value);
}

}  // namespace SkinBin
