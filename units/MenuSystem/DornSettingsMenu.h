// The settings page beside the main menu's "Settings" entry, and the input,
// HDMI-CEC and scale-window pages below it.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornSettingsMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Input, Input Labels, Scale Window, Closed Captions,
  // Picture In Picture, Screen Saver, Timers, Date & Time, Menu Language,
  // System Info, Networking, Home Network, Front Panel LED Display, Reset All.
  static constexpr int32_t RowCount = 14;

  DornSettingsMenu(XObject* link, XHandle argument);

  // Drops the rows this set does not offer; a set parental PIN is asked
  // before "Reset All".
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

// Nothing opens it: the settings page never offers its "Input" row.
class DornInputMenu : public DornSubMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 2;

  DornInputMenu(XObject* link, XHandle argument);
};

class DornCECMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: HDMI CEC, Auto Power On, Dev Auto Power Off, Deck
  // Control, CEC Device Discovery.
  static constexpr int32_t RowCount = 5;

  DornCECMenu(XObject* link, XHandle argument);

  // Deck control and device discovery are not offered.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

class DornScaleWindowMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: H-Position, V-Position, H-Size, V-Size, Reset.
  static constexpr int32_t RowCount = 5;

  DornScaleWindowMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem
