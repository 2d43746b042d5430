// The option pages that adjust the picture: the PICTURE page with its
// advanced and expert pages, white balance, RGB filter, base colours, the
// light sensors, noise reduction, the edge enhancer, the PC-input geometry
// pages and the hidden Zorvik page of the system information. Each page
// decides when it opens which of its rows the set offers and which are
// usable; only the PICTURE, RGB-filter and white-balance pages decide again
// while open.
#pragma once

#include "units/MenuSystem/ColorItems.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/Views/Text.h"

namespace MenuSystem {

class PictureMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { kPictureMode, kReset, kBacklight, kContrast, kBrightness, kColor, kTint, kSharpness, kAdvanced, kExpert,
             kLorvex, kRowCount };

  PictureMenu(XObject* link, XHandle argument);
  // Back first ends a test pattern left on below.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The picture-settings lock and the preset decide which rows are usable.
  void RefreshGrayout(XObject* sender = nullptr);

  Ew::Ref<SubMenuItem> Rows[kRowCount];
};

class AdvancedPictureMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { kVantrel, kBaseColor, kColorTemperature, kAutoBrightness, kColorSensor, kBrevix, kDynamicContrast,
             kStaticGamma, kNoiseReduction, kEdgeEnhancer, kOstrel480, kOstrel240, kMirvane, kFilmStabilization240,
             kFilmStabilization, kCinemaMode, kReset, kRowCount };

  AdvancedPictureMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Takes out the rows this product series does not have.
  void CheckSeries(int32_t series);
  // The source, preset, signal and 3D state decide which rows are usable.
  void RefreshGrayout();
  // Whether a row is still on the page.
  bool Has(Row row) const;

  Ew::Ref<SubMenuItem> Rows[kRowCount];

 private:
  void Drop(Row row);
};

class ExpertPictureMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { kTestPattern, kRGBFilter, kWhiteBalance, kReset, kRowCount };

  ExpertPictureMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> Rows[kRowCount];
};

class WhiteBalanceMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { kWindowDisplay, kSettingType, kTwoPoint, kTenPoint, kCopyToAll, kRowCount };

  WhiteBalanceMenu(XObject* link, XHandle argument);
  // Back first switches the white-balance window off.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Exactly one of the 2-point and 10-point entries is usable.
  void RefreshWBType(XObject* sender = nullptr);

  Ew::Ref<SubMenuItem> Rows[kRowCount];
};

class WhiteBalance2PMenu : public ThirdMenu {
  EW_CLASS()
 public:
  WhiteBalance2PMenu(XObject* link, XHandle argument);
};

class WhiteBalance10PMenu : public ThirdMenu {
  EW_CLASS()
 public:
  WhiteBalance10PMenu(XObject* link, XHandle argument);
};

class RGBFilterMenu : public ThirdMenu {
  EW_CLASS()
 public:
  static constexpr int32_t kAllChannelsOn = 0x111111;

  RGBFilterMenu(XObject* link, XHandle argument);
  // Back first turns every colour channel on again.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Keeps the last channel that is on from being switched off.
  void RefreshRGBFilter(XObject* sender);

  Ew::Ref<RGBFilterOptionItem> Filters[3];
  Ew::Ref<RGBFilterSliderItem> ColorRow;
  Ew::Ref<RGBFilterSliderItem> TintRow;
  // How many of the three channels are off.
  int32_t OffCount = 0;
};

class BaseColorAdjustmentMenu : public ThirdMenu {
  EW_CLASS()
 public:
  static constexpr int32_t kColorCount = 6;

  BaseColorAdjustmentMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // The page keeps its full height whatever its rows.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  bool IsExcluded(Core::View* view) override;

  Ew::Ref<BaseColorAdjustItem> Colors[kColorCount];
  Ew::Ref<SubMenuItem> ResetRow;
  Views::Text HueHeading{this, 0};
  Views::Text SaturationHeading{this, 0};
  Views::Text BrightnessHeading{this, 0};
};

class ColorSensorSettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  ColorSensorSettingsMenu(XObject* link, XHandle argument);
};

class AutoBrightnessSensorMenu : public ThirdMenu {
  EW_CLASS()
 public:
  AutoBrightnessSensorMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The backlight dialog needs the sensor on.
  void RefreshGrayout();

  Ew::Ref<SubMenuItem> SensorRow;
  Ew::Ref<SubMenuItem> BacklightProRow;
};

class NoiseReductionMenu : public ThirdMenu {
  EW_CLASS()
 public:
  NoiseReductionMenu(XObject* link, XHandle argument);
};

class AmbrelMenu : public ThirdMenu {
  EW_CLASS()
 public:
  AmbrelMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<SubMenuItem> EnhancerRow;
  Ew::Ref<AdjustItemSlider> LevelRow;
};

class PCSettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  PCSettingsMenu(XObject* link, XHandle argument);
};

class PicturePositionMenu : public ThirdMenu {
  EW_CLASS()
 public:
  PicturePositionMenu(XObject* link, XHandle argument);
};

class ZorvikMenu : public ThirdMenu {
  EW_CLASS()
 public:
  ZorvikMenu(XObject* link, XHandle argument);
};

// The page the set's pop-ups open for the hidden Zorvik code.
void RegisterZorvikMenu();

}  // namespace MenuSystem
