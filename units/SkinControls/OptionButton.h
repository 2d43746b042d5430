// Rows that show the current choice of an option between two arrows and step
// through the choices with Left and Right, writing each new choice at once.
#pragma once

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace OptionDatabase {
class OptionDataClass;
}

namespace SkinBin {

// What the menu row and the dialog row share; they differ only in their art.
class OptionButtonClass : public ::Button::IconButton {
  EW_CLASS()
 public:
  OptionButtonClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  // The icon is the row's background, stretched over the row.
  void OnSetIcon(Resources::Bitmap* value) override;

  // Binds the row to an option and shows its caption and current choice.
  void OnSetOptionType(int32_t id);
  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetValueString(XString value);
  XString OnGetValueString() const { return ValueString; }
  // Steps to the next (or previous) choice, wrapping, and writes it.
  void ToggleOption(bool increase);

  void OnSetHelpString(XString value) { HelpString = value; }
  XString OnGetHelpString() const { return HelpString; }
  void OnSetHelpMask(int32_t value) { HelpMask = value; }
  int32_t OnGetHelpMask() const { return HelpMask; }
  void OnSetToggleIncreaseKey(uint16_t value) { ToggleIncreaseKey = value; }
  uint16_t OnGetToggleIncreaseKey() const { return ToggleIncreaseKey; }
  void OnSetToggleDecreaseKey(uint16_t value) { ToggleDecreaseKey = value; }
  uint16_t OnGetToggleDecreaseKey() const { return ToggleDecreaseKey; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  uint16_t ToggleIncreaseKey = Core::Right;
  uint16_t ToggleDecreaseKey = Core::Left;
  Ew::String HelpString;
  int32_t HelpMask = 0x40200;
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
  Ew::String ValueString;
  int32_t OptionType = 0;
  int32_t CurrentChoice = 0;
  Views::Text ValueText{this, 0};
  XSlot OnResetTimeout;
  XSlot OnValueChanged;
  int32_t ChoiceCount = 0;

 protected:
  // The option of OptionType in MainApp::OptionDB, or null.
  ::OptionDatabase::OptionDataClass* BoundOption();
  // Shows the text of the option's current choice, when it has one.
  void ShowChoiceText(::OptionDatabase::OptionDataClass* option, bool withCaption);
};

// The menu-page row, 490 pixels wide.
class OptionButton : public OptionButtonClass {
  EW_CLASS()
 public:
  OptionButton(XObject* link, XHandle argument);
};

// The network and set-up dialog row, 150 pixels wide.
class STBOptionButton : public OptionButtonClass {
  EW_CLASS()
 public:
  STBOptionButton(XObject* link, XHandle argument);
};

}  // namespace SkinBin
