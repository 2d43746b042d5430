// The network pages below the settings page: the network type and set-up,
// the wireless set-up for a wireless network and its WPS-PIN page.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornNetworkingMenu : public DornSubMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 5;

  DornNetworkingMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  // The software upgrade is not offered here.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "Wireless Setup" shows for a wireless network only; the rows are laid
  // out again whenever the type may have changed.
  void LoadSettings() override;

  // In table order: Network Type, Wireless Setup, Network Setup, Test
  // Connection, Software Upgrade.
  Ew::Ref<DornSubMenuItem> Rows[RowCount];
};

class DornWirelessSetup : public DornSubMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 4;

  DornWirelessSetup(XObject* link, XHandle argument);
  void EwReInit() override;

  // In table order: Scan for Access Points, Wireless Advance, WPS - Push
  // Button, WPS - PIN.
  Ew::Ref<DornSubMenuItem> Rows[RowCount];
};

class DornWPSPinMenu : public DornSubMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 2;

  DornWPSPinMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  // In table order: PIN Mode, Start Scan.
  Ew::Ref<DornSubMenuItem> Rows[RowCount];
};

}  // namespace MenuSystem
