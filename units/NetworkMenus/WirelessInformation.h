// The wireless link's status, read only: the link, its security (the key
// itself is never shown) and the wireless device's addresses. A finished
// connection test updates the speed.
#pragma once

#include "units/MenuSystem/ThirdMenu.h"
#include "units/NetworkMenus/AddressMenus.h"

namespace Network {

// The texts the wireless pages show for a link's values: signal 0-4 (above
// 4 counts as 4), the 802.11 mode mask (bit 0 a, 1 b, 2 g, 3 n; above 15
// counts as 0) and the rate in 0.5 Mbit/s steps.
XString WirelessSignalText(int32_t signal);
XString WirelessProtocolText(int32_t protocol);
XString WirelessSpeedText(int32_t rate);

class WirelessInformationMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  enum Row {
    StatusRow, SignalRow, SpeedRow, ModeRow, ChannelRow, NetworkNameRow, AuthenticationRow, EncryptionRow,
    SecurityKeyRow, APMACAddressRow, TVMACAddressRow, DHCPRow, IPAddressRow, SubnetMaskRow, DefaultGatewayRow,
    DNSRow, RowCount
  };
  static constexpr int32_t LinePixels = 26;
  // Authentication and encryption choices per security method 0-6.
  static constexpr int32_t SecurityMethods[2][7] = {{0, 0, 1, 1, 2, 2, 3}, {0, 1, 3, 2, 3, 2, 4}};

  WirelessInformationMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // The rows are filled from the link, not from the option database.
  void LoadSettings() override;
  void EnterNextState();
  void LoadOptionItem(SubMenuItemValue* row);

  uint8_t OnGetSecurityMethod() const { return SecurityMethod; }
  void OnSetSecurityMethod(uint8_t method);
  int32_t OnGetAuthentication() { return Authentication; }
  void OnSetAuthentication(int32_t value) { Authentication = value; }
  int32_t OnGetEncryption() { return Encryption; }
  void OnSetEncryption(int32_t value) { Encryption = value; }

  uint8_t SecurityMethod = 0;
  Ew::Ref<SubMenuItemValue> Rows[RowCount];
  int32_t Authentication = 0;
  int32_t Encryption = 0;

 private:
  void ShowLink();
  void ShowAddresses();
};

}  // namespace Network
