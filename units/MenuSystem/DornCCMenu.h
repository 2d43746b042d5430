// The pages below the settings page for captions (with the digital caption
// style), picture-in-picture, the screen saver and the date and time.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornCCMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Caption Rendering, Basic Selection, Advanced Selection,
  // Advanced Appearance, Caption Preference, RESET CC.
  static constexpr int32_t RowCount = 6;

  DornCCMenu(XObject* link, XHandle argument);
};

class DornDTVCCStyleMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Font Style, Text Size, Text Color, Text Opacity,
  // Background Color, BG Opacity, Edge Style, Edge Color.
  static constexpr int32_t RowCount = 8;

  DornDTVCCStyleMenu(XObject* link, XHandle argument);
};

// Opened only where the set offers picture-in-picture.
class DornPIPMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Mode, Source, Swap, Position, Size, Audio.
  static constexpr int32_t RowCount = 6;

  DornPIPMenu(XObject* link, XHandle argument);

  // With picture-in-picture off only "Mode" can be reached; the other rows
  // show greyed.
  void LoadSettings() override;
  // Closes every menu, then swaps the main and the sub picture's sources.
  void SwapSource(XObject* sender = nullptr);
};

// The settings page never offers it on this set.
class DornScreenSaverMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Activation Delay, Background Color, Test, RESET SCREEN SAVER.
  static constexpr int32_t RowCount = 4;

  DornScreenSaverMenu(XObject* link, XHandle argument);

  // Also shows the stored screen-saver colour on its swatch.
  void LoadSettings() override;
};

class DornDateTimeMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Time Zone, Daylight Saving Time, Manual Time Setting.
  static constexpr int32_t RowCount = 3;

  DornDateTimeMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem
