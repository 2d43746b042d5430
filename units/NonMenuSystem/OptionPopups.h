// The small pop-ups that pick one value of a setting: the captioned option
// pop-up of the remote's keys, the borderless option list other screens open
// for one field, and the sleep timer.
#pragma once

#include "units/ListForm/OptionList.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

class OptionButton : public SkinBin::Button {
  EW_CLASS()
 public:
  OptionButton(XObject* link, XHandle argument);
};

// One button per choice; moving the focus applies the choice at once.
class OptionDialogWithCaption : public WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ButtonHeight = 27;

  OptionDialogWithCaption(XObject* link, XHandle argument);

  // Takes the option id from a SkinBin::UserRefInt and builds the buttons.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // The focus slot of every button: writes the focused choice's value.
  void DoFocus(XObject* sender);

  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetOptionType(int32_t value) { OptionType = value; }

  int32_t ChoiceCount = 0;
  int32_t OptionType = 0;

 private:
  // Moves the focus one button on, wrapping at both ends.
  void StepFocus(int32_t delta);
};

// The borderless list of one option's values; a choice signals the opener.
class OptionDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  OptionDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void DoValueChange(XObject* sender);

  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetOptionType(int32_t value) { OptionType = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }

  XSlot OnValueChanged;
  ListForm::OptionList List{this, 0};
  int32_t OptionType = 0;
};

// Seven buttons from "Leave STB On" to "120 minutes"; OK sets the sleep time.
class SleepTimerDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ChoiceCount = 7;

  SleepTimerDialog(XObject* link, XHandle argument);

  // Names the time left when a sleep time runs.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void DoActivate(XObject* sender);

  SkinBin::Button Buttons[ChoiceCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0},
                                          {this, 0}, {this, 0}, {this, 0}};
};

}  // namespace NonMenuSystem
