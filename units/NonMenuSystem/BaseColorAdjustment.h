// The bar that tunes one base colour of the picture: its name and swatch and
// three fields for hue, saturation and brightness, each step written at once.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

// One value field: UP and DOWN step it between Min and Max and write it to
// its option.
class BaseColorAdjustItem : public SkinBin::Button {
  EW_CLASS()
 public:
  BaseColorAdjustItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;

  // Binds the field to an option and shows its value and range.
  void OnSetOptionType(int32_t id);
  int32_t OnGetOptionType() const { return OptionType; }
  // Clamps and shows the value: "+5", "0", "-3".
  void OnSetValue(int32_t value);
  int32_t OnGetValue() const { return Value; }
  void OnSetMax(int32_t value) { Max = value; }
  int32_t OnGetMax() const { return Max; }
  void OnSetMin(int32_t value) { Min = value; }
  int32_t OnGetMin() const { return Min; }
  void OnSetStep(int32_t value) { Step = value; }
  int32_t OnGetStep() const { return Step; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  // Writes Value to the option and marks the picture option changed.
  void ChangeValue();

  Views::Image UpArrow{this, 0};
  Views::Image DownArrow{this, 0};
  int32_t OptionType = 0;
  int32_t Max = 100;
  int32_t Min = 0;
  int32_t Value = 0;
  int32_t Step = 0;
  XSlot OnResetTimeout;
};

class BaseColorAdjustmentBar : public BorderWidgetClass {
  EW_CLASS()
 public:
  BaseColorAdjustmentBar(XObject* link, XHandle argument);

  // The parameter's value is the hue option id of the colour.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;

  void OnSetOptionType(int32_t hueId);
  int32_t OnGetOptionType() const { return OptionType; }

  int32_t OptionType = 0;
  Views::Text TitleText{this, 0};
  Views::Rectangle ColorSwatch{this, 0};
  Views::Border SwatchBorder{this, 0};
  Views::Text HueHeading{this, 0};
  Views::Text SaturationHeading{this, 0};
  Views::Text BrightnessHeading{this, 0};
  BaseColorAdjustItem HueItem{this, 0};
  BaseColorAdjustItem SaturationItem{this, 0};
  BaseColorAdjustItem BrightnessItem{this, 0};
};

}  // namespace NonMenuSystem
