// The network pages below the settings page: the network type and set-up,
// the wireless set-up for a wireless network and its WPS-PIN page.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornNetworkingMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Network Type, Wireless Setup, Network Setup, Test
  // Connection, Software Upgrade.
  static constexpr int32_t RowCount = 5;

  DornNetworkingMenu(XObject* link, XHandle argument);

  // The software upgrade is not offered here.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "Wireless Setup" shows for a wireless network only; the rows are laid
  // out again whenever the type may have changed.
  void LoadSettings() override;
};

class DornWirelessSetup : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Scan for Access Points, Wireless Advance, WPS - Push
  // Button, WPS - PIN.
  static constexpr int32_t RowCount = 4;

  DornWirelessSetup(XObject* link, XHandle argument);
};

class DornWPSPinMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: PIN Mode, Start Scan.
  static constexpr int32_t RowCount = 2;

  DornWPSPinMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem
