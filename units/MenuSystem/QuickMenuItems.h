// The controls of the quick menu and its pop-ups, 336 x 26 pixels each: a
// plain item that opens a screen, an option item that shows the current
// choice of its option, its stepping kind that changes the option with Left
// and Right, a slider item that shows a number and its kind whose slider
// changes the option. The pop-up that holds them fills their values and
// connects OnActivate and OnResetTimeout.
#pragma once

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace QuickMenu {

// The plain item: its ActivateKey (OK) fires OnActivate.
class QuickMenuItem : public ::Button::IconButton {
  EW_CLASS()
 public:
  static constexpr int32_t Width = 336, Height = 26;
  QuickMenuItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;

  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }

  // The option id, or for an item that opens a screen the value handed to it.
  int32_t OptionType = 0;
};

// Shows the option's current choice; Left and Right fire OnActivate (an item
// whose record names a screen opens it so), OK is taken and does nothing.
class QuickOptionItem : public QuickMenuItem {
  EW_CLASS()
 public:
  QuickOptionItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;

  void OnSetValueString(XString value);
  XString OnGetValueString() const { return ValueString; }
  void OnSetValue(int32_t value) { Value = value; }
  int32_t OnGetValue() const { return Value; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  Ew::String ValueString;
  int32_t Value = 0;
  XSlot OnResetTimeout;
  int32_t ChoiceCount = 0;
  int32_t ChoiceIndex = 0;
  Views::Text ValueText{this, 0};
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
};

// An option item that steps its option itself, wrapping both ways. It does
// not report the change to the device interface's preset bookkeeping.
class QuickOptionItemSelect : public QuickOptionItem {
  EW_CLASS()
 public:
  QuickOptionItemSelect(XObject* link, XHandle argument) : QuickOptionItem(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;
  // One choice on or back, written through the option; OnValueChanged fires
  // also when the option has no record.
  void ToggleOption(bool increase);

  void OnSetToggleIncreaseKey(uint16_t value) { ToggleIncreaseKey = value; }
  uint16_t OnGetToggleIncreaseKey() const { return ToggleIncreaseKey; }
  void OnSetToggleDecreaseKey(uint16_t value) { ToggleDecreaseKey = value; }
  uint16_t OnGetToggleDecreaseKey() const { return ToggleDecreaseKey; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  // 0 switches that direction off.
  uint16_t ToggleIncreaseKey = Core::Right;
  uint16_t ToggleDecreaseKey = Core::Left;
  XSlot OnValueChanged;
};

// A number between Min and Max beside a slider.
class QuickSliderItem : public QuickMenuItem {
  EW_CLASS()
 public:
  QuickSliderItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;

  void OnSetMax(int32_t value);
  int32_t OnGetMax() const { return Max; }
  void OnSetMin(int32_t value);
  int32_t OnGetMin() const { return Min; }
  void OnSetStep(int32_t value);
  int32_t OnGetStep() const { return Step; }
  // Above Max gives Max, below Min gives Min; shown as a decimal number.
  void OnSetValue(int32_t value);
  int32_t OnGetValue() const { return Value; }
  void OnSetValueString(XString value);
  XString OnGetValueString() const { return ValueString; }
  void OnSetSliderVisible(bool value);
  bool OnGetSliderVisible() const { return SliderVisible; }
  void OnSetSliderMiddlePoint(bool value);
  bool OnGetSliderMiddlePoint() const { return SliderMiddlePoint; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  int32_t Max = 100;
  int32_t Min = 0;
  int32_t Step = 1;
  int32_t Value = 0;
  Ew::String ValueString;
  bool SliderVisible = true;
  bool SliderMiddlePoint = true;
  XSlot OnResetTimeout;
  Views::Text ValueText{this, 0};
  SkinBin::ProgressWyr Slider{this, 0};
};

// A slider item whose slider takes the focus and changes the option; the
// change is written and reported to the device interface.
class QuickSliderItemSelect : public QuickSliderItem {
  EW_CLASS()
 public:
  QuickSliderItemSelect(XObject* link, XHandle argument);

  // The slider acts on presses only, as the items do.
  XObject* DispatchEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void DoValueChanged(XObject* sender);

  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  XSlot OnValueChanged;
};

}  // namespace QuickMenu
