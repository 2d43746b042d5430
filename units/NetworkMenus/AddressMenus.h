// The address set-up as menu pages: the advanced network page leads to the
// IP address, DNS and MAC address pages, whose address rows are edited in
// place, octet by octet, and applied as each row is saved.
#pragma once

#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/Network/AddressSetup.h"

namespace Network {

// The octet field of an address row: OK saves the row, Back undoes.
class NumberSpinner : public ::Button::NumberSpinner {
  EW_CLASS()
 public:
  NumberSpinner(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void processDigit(int32_t digit) override;
  void Refresh() override;

  XSlot OnGetOnValueSaved() const { return OnValueSaved; }
  void OnSetOnValueSaved(XSlot value) { OnValueSaved = value; }
  XSlot OnGetOnValueBack() const { return OnValueBack; }
  void OnSetOnValueBack(XSlot value) { OnValueBack = value; }

  bool StartAnew = false;
  // A number typed over 255 (shown as 255) until the field's next number.
  bool TypedOver = false;
  XSlot OnValueSaved;
  XSlot OnValueBack;
};

// One address row: resting (AddrIndex -1) or editing one octet (0-3).
class SubMenuItemNetworkAddress : public MenuSystem::SubMenuItem {
  EW_CLASS()
 public:
  SubMenuItemNetworkAddress(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void OnSetIsDisabled(bool value) override;
  void Refresh() override;
  void DoValueChanged(XObject* sender);
  void DoValueSaved(XObject* sender);
  void DoBack(XObject* sender);

  uint32_t OnGetAddress();
  void OnSetAddress(uint32_t value);
  int32_t OnGetAddrIndex() const { return AddrIndex; }
  void OnSetAddrIndex(int32_t value);
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnValueSaved() const { return OnValueSaved; }
  void OnSetOnValueSaved(XSlot value) { OnValueSaved = value; }

  Views::Rectangle EditHighlight{this, 0};
  NumberSpinner Fields[4]{{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  uint32_t Address = 0xFFFFFFFF;
  XSlot OnResetTimeout;
  Views::Text Dots[3]{{this, 0}, {this, 0}, {this, 0}};
  uint8_t Octets[4] = {255, 255, 255, 255};
  int32_t AddrIndex = -1;
  XSlot OnValueSaved;
  // The address saved last had an octet typed over 255.
  bool TypedOver = false;
};

// A read-only value row without arrows.
class SubMenuItemValue : public MenuSystem::SubMenuItemValue {
  EW_CLASS()
 public:
  SubMenuItemValue(XObject* link, XHandle argument) : MenuSystem::SubMenuItemValue(link, argument) {}

  void Refresh() override;

  XRef OnGetRefValue() const { return RefValue; }
  void OnSetRefValue(XRef value) { RefValue = value; }

  XRef RefValue{};
};

class AdvancedNetworkSetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  AdvancedNetworkSetupMenu(XObject* link, XHandle argument);
};

// What the IP address and DNS pages share: an "Auto Setup" row and address
// rows over the device interface's addresses.
class AddressMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  AddressMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {}

  void LoadSettings() override;
  virtual void RefreshGrayout(XObject* sender);
  virtual void SaveAddress(XObject* sender);
  void DoCloseErrorInfo(XObject* sender);

  Ew::Ref<MenuSystem::SubMenuItemValueSelect> AutoSetupRow;
  // The address rows and the address index each one shows.
  Ew::Ref<SubMenuItemNetworkAddress> AddressRows[3];
  int32_t RowAddress[3] = {};
  int32_t RowCount = 0;
  // The row the box is about, focused again when the box closes: a value it
  // refused, or an address emptied because a new address or mask left it
  // without a place (else the row typed, where this page has no such row).
  Ew::Ref<SubMenuItemNetworkAddress> FlaggedRow;
  Ew::Ref<AddressErrorInfo> ErrorInfo;

 protected:
  void AddAutoSetupRow();
  void AddAddressRow(const XVariant<XStringConst>& caption, int32_t address);
  void ShowAddresses();
  // Writes a row's address; false (with the box shown) when it is refused
  // or cannot be applied.
  bool Apply(SubMenuItemNetworkAddress* row);
};

class IPAddressSetupMenu : public AddressMenu {
  EW_CLASS()
 public:
  IPAddressSetupMenu(XObject* link, XHandle argument);
};

class DNSSetupMenu : public AddressMenu {
  EW_CLASS()
 public:
  DNSSetupMenu(XObject* link, XHandle argument);

  // Automatic name servers can be switched only where automatic addressing
  // is on when the page opens.
  void LoadSettings() override;
};

class MACAddressMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  MACAddressMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItemValue> WiredRow;
  Ew::Ref<SubMenuItemValue> WirelessRow;
};

// Makes the network pages known to the menus that open them.
void RegisterNetworkMenus();

}  // namespace Network
