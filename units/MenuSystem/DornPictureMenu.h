// The picture branch of the menu tree: the picture page beside the main
// menu's "Picture" entry and the pages below it (the picture settings, the
// advanced settings and the horizontal and vertical size).
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornPictureMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Table order: Picture Settings, Advanced Settings, Color Temperature
  // Settings, Auto Aspect, View Mode, HV-Size, RESET PICTURE, HDMI Output
  // Resolution.
  enum Row { PictureSettings, AdvancedSettings, ColorTemperatureSettings, AutoAspect, ViewMode, HVSize, Reset,
             HdmiOutput, RowCount };

  DornPictureMenu(XObject* link, XHandle argument);

  // Drops the rows this product does not offer.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

// The basic picture bars and the picture mode.
class DornPictureSettingsMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { Brightness, Contrast, Saturation, Hue, Sharpness, Preset, ColorTemperature, RowCount };

  DornPictureSettingsMenu(XObject* link, XHandle argument);
};

// Dynamic contrast; the other advanced settings are not offered by this product.
class DornAdvancedSettingsMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { DynamicContrast, GameMode, ColorEnhancement, CinemaMode, FRCSettings, FRCFilm, FRCVideo,
             DigitalNoiseReduction, AnalogNoiseReduction, RowCount };

  DornAdvancedSettingsMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

// The horizontal and vertical size bars; the picture page never offers it.
class DornHVsizeMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { HSize, VSize, RowCount };

  DornHVsizeMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem
