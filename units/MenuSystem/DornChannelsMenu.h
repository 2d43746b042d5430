// The channel page beside the main menu's "Channel" entry: the channel
// lists, the channel browser, the tuner, the scans, the guide's settings and
// the channel logos.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornChannelsMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Master List, Favorites, Tuner, Additive Scan, Add
  // Analog, Add Digital, Scan Channels, Find Channel, Full EPG Scan, EPG
  // Setup, EPG Data Service, EPG Tuning Mode, Channel Logo Setting.
  static constexpr int32_t RowCount = 13;

  DornChannelsMenu(XObject* link, XHandle argument);

  // Drops the rows this product does not offer; a set parental PIN is asked
  // before a scan.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "EPG Setup" is greyed while no guide data is selected.
  void LoadSettings() override;
  // "Favorites" first shows the list that suits the input watched.
  void DoActivate(XObject* sender) override;
};

}  // namespace MenuSystem
