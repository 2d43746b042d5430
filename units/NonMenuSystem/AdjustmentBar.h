// The bars that change one option of the option database in place, over the
// live picture, while the menu that opened them is hidden: a slider with its
// number, the tint slider between two colour swatches, the framed slider, a
// number between two arrows, and a list choice stepped with Left and Right.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

// A slider with the option's name and its number.
class AdjustmentBar : public BorderWidgetClass {
  EW_CLASS()
 public:
  AdjustmentBar(XObject* link, XHandle argument);

  // Loads the option of a SkinBin::UserRefInt parameter; its flag chooses the
  // slider background with the centre mark.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Up, Down, OK and Back return to the caller; Up and Down hand it the key.
  XObject* HandleEvent(Core::Event* event) override;
  void EnterPrevState(XObject* sender) override;
  void Refresh() override;

  virtual void OnSetOptionType(int32_t id);
  int32_t OnGetOptionType() const { return OptionType; }
  // The slider moved: show, write and mark the option.
  void DoValueChanged(XObject* sender);

  bool DownPressed = false;
  bool UpPressed = false;
  SkinBin::Progress Slider{this, 0};
  Views::Text ValueText{this, 0};
  int32_t OptionType = 0;

 protected:
  // Caption on the left half, then the value text of the given width, then
  // the slider after the gap up to the right inset.
  void Layout(int32_t valueWidth, int32_t sliderGap, int32_t rightInset);
};

// The tint slider, between a magenta and a green swatch.
class AdjustmentBarTint : public AdjustmentBar {
  EW_CLASS()
 public:
  AdjustmentBarTint(XObject* link, XHandle argument);

  void Refresh() override;

  Views::Rectangle LeftSwatch{this, 0};
  Views::Rectangle RightSwatch{this, 0};
  Views::Border LeftSwatchBorder{this, 0};
  Views::Border RightSwatchBorder{this, 0};
};

// The slider in the framed dialog look; leaving brings the menu back.
class AdjustmentBarWyr : public WyrWidgetClass {
  EW_CLASS()
 public:
  AdjustmentBarWyr(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // OK and Back leave; Up and Down are swallowed by the base.
  XObject* HandleEvent(Core::Event* event) override;
  void EnterPrevState(XObject* sender) override;
  void Refresh() override;

  virtual void OnSetOptionType(int32_t id);
  int32_t OnGetOptionType() const { return OptionType; }
  // As the plain bar's, and every form hears that an option changed.
  void DoValueChanged(XObject* sender);

  SkinBin::ProgressWyr Slider{this, 0};
  Views::Text ValueText{this, 0};
  int32_t OptionType = 0;
};

// A number between two arrows, without a slider.
class NoSliderAdjustmentBar : public BorderWidgetClass {
  EW_CLASS()
 public:
  NoSliderAdjustmentBar(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterPrevState(XObject* sender) override;
  void Refresh() override;

  virtual void OnSetOptionType(int32_t id);
  // Clamps to Min..Max; an arrow shows only where there is room to go.
  void OnSetValue(int32_t value);
  void OnSetValueString(XString text);

  int32_t OnGetMax() const { return Max; }
  void OnSetMax(int32_t value) { Max = value; }
  int32_t OnGetMin() const { return Min; }
  void OnSetMin(int32_t value) { Min = value; }
  int32_t OnGetValue() const { return Value; }
  int32_t OnGetStep() const { return Step; }
  void OnSetStep(int32_t value) { Step = value; }
  XString OnGetValueString() const { return ValueString; }
  int32_t OnGetOptionType() const { return OptionType; }

  bool DownPressed = false;
  bool UpPressed = false;
  Views::Text ValueText{this, 0};
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
  int32_t Max = 10;
  int32_t Min = 0;
  int32_t Value = 0;
  int32_t Step = 1;
  Ew::String ValueString;
  int32_t OptionType = 0;

 private:
  void Write();
};

// A list option's choice, stepped with Left and Right (and with the key that
// opened it, for the audio-track and caption overlays).
class ToggleOptionOverlay : public BorderWidgetClass {
  EW_CLASS()
 public:
  ToggleOptionOverlay(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterPrevState(XObject* sender) override;
  void Refresh() override;

  virtual void OnSetOptionType(int32_t id);
  // One choice on (forward) or back, wrapping at both ends, written at once.
  void ToggleOption(bool forward);

  int16_t OnGetToggleIncreaseKey() const { return ToggleIncreaseKey; }
  void OnSetToggleIncreaseKey(int16_t value) { ToggleIncreaseKey = value; }
  int16_t OnGetToggleDecreaseKey() const { return ToggleDecreaseKey; }
  void OnSetToggleDecreaseKey(int16_t value) { ToggleDecreaseKey = value; }
  int32_t OnGetOptionType() const { return OptionType; }

  bool DownPressed = false;
  bool UpPressed = false;
  int16_t ToggleIncreaseKey = Core::Right;
  int16_t ToggleDecreaseKey = Core::Left;
  Views::MultilineText NameText{this, 0};
  Views::Text ChoiceText{this, 0};
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
  int32_t Index = 0;
  int32_t OptionType = 0;
  int32_t Count = 0;
};

}  // namespace NonMenuSystem
