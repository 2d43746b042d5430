// The rows of the colour pages: a base colour with its hue, saturation and
// brightness offsets in three columns, and the choice and slider rows of the
// RGB filter, each with a swatch of its colour.
#pragma once

#include "units/MenuSystem/MenuItems.h"
#include "units/Views/Shapes.h"

namespace MenuSystem {

// Shows the three offsets its page loads; Right opens the colour's editor.
class BaseColorAdjustItem : public SubMenuItem {
  EW_CLASS()
 public:
  static constexpr int32_t SeparatorCount = 4;

  BaseColorAdjustItem(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;
  void Refresh() override;

  // Each shows its value with a "+" before a positive one.
  void OnSetHueValue(int32_t value);
  int32_t OnGetHueValue() const { return HueValue; }
  void OnSetSaturationValue(int32_t value);
  int32_t OnGetSaturationValue() const { return SaturationValue; }
  void OnSetBrightValue(int32_t value);
  int32_t OnGetBrightValue() const { return BrightValue; }
  void OnSetBaseColor(XColor value);
  XColor OnGetBaseColor() const { return BaseColor; }

  int32_t HueValue = 0;
  int32_t SaturationValue = 0;
  int32_t BrightValue = 0;
  XColor BaseColor{255, 0, 0, 255};
  Views::Rectangle Swatch{this, 0};
  Views::Border SwatchFrame{this, 0};
  Views::Rectangle Separators[SeparatorCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Image Arrow{this, 0};
  Views::Text HueText{this, 0};
  Views::Text SaturationText{this, 0};
  Views::Text BrightText{this, 0};
};

// One switch of the RGB filter, with a swatch of its colour.
class RGBFilterOptionItem : public SubMenuItemValueSelect {
  EW_CLASS()
 public:
  RGBFilterOptionItem(XObject* link, XHandle argument);

  void Refresh() override;

  void OnSetBaseColor(XColor value);
  XColor OnGetBaseColor() const { return BaseColor; }

  XColor BaseColor{255, 0, 0, 255};
  Views::Rectangle Swatch{this, 0};
  Views::Border SwatchFrame{this, 0};
};

// The RGB filter's slider row: a slider row of its own class.
class RGBFilterSliderItem : public AdjustItemSlider {
  EW_CLASS()
 public:
  RGBFilterSliderItem(XObject* link, XHandle argument) : AdjustItemSlider(link, argument) {}
};

}  // namespace MenuSystem
