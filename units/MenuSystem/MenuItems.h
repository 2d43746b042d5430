// The rows of the option pages, 490 x 25 pixels each: a caption in the left
// half and, for the value and adjust kinds, the current setting in the right
// half. A row names its option by OptionType (0 for none); the page fills
// the row from the option when it opens, and the select kinds write the
// option themselves. Rows act on key presses only; a key a row does not take
// goes on to its page. A select row fires OnValueChanged (and marks the
// option changed) only for a change it wrote: without an option record it
// moves what it shows and nothing else, so no page acts on a setting that
// did not change.
#pragma once

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace OptionDatabase {
class OptionDataClass;
}

namespace MenuSystem {

// The plain row: its activation key (OK unless changed) fires OnActivate.
class SubMenuItem : public Button::IconButton {
  EW_CLASS()
 public:
  SubMenuItem(XObject* link, XHandle argument);

  // A row whose ActivateKey is 0 has no activation key at all: a key event
  // without a key code never activates it.
  XObject* HandleEvent(Core::Event* event) override;
  // Text, HelpString, ItemTag and ItemTag2 travel in a MenuItemCourier.
  XObject* GetData(XObject* data) override;
  XObject* SetData(XObject* data) override;
  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;

  void OnSetMessageType(int32_t value) { MessageType = value; }
  int32_t OnGetMessageType() const { return MessageType; }
  void OnSetMessageParam(int32_t value) { MessageParam = value; }
  int32_t OnGetMessageParam() const { return MessageParam; }
  void OnSetMessageTarget(int32_t value) { MessageTarget = value; }
  int32_t OnGetMessageTarget() const { return MessageTarget; }
  void OnSetIndentLevel(int32_t value) { IndentLevel = value; }
  int32_t OnGetIndentLevel() const { return IndentLevel; }
  void OnSetItemTag(int32_t value) { ItemTag = value; }
  int32_t OnGetItemTag() const { return ItemTag; }
  void OnSetItemTag2(int32_t value) { ItemTag2 = value; }
  int32_t OnGetItemTag2() const { return ItemTag2; }
  void OnSetHelpString(XString value) { HelpString = value; }
  XString OnGetHelpString() const { return HelpString; }
  void OnSetHelpMask(int32_t value) { HelpMask = value; }
  int32_t OnGetHelpMask() const { return HelpMask; }
  void OnSetChoiceCount(int32_t value) { ChoiceCount = value; }
  int32_t OnGetChoiceCount() const { return ChoiceCount; }
  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }

  int32_t MessageType = 0;
  int32_t MessageParam = 0;
  int32_t MessageTarget = 0;
  int32_t IndentLevel = 0;
  int32_t ItemTag = 0;
  int32_t ItemTag2 = 0;
  Ew::String HelpString;
  int32_t HelpMask = 0;
  int32_t ChoiceCount = 0;
  int32_t OptionType = 0;
};

// Shows the option's current choice between two arrows; Left and Right
// fire OnActivate (the page opens the choices elsewhere), OK is swallowed.
class SubMenuItemValue : public SubMenuItem {
  EW_CLASS()
 public:
  SubMenuItemValue(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void OnSetTextColor(XColor value) override;
  void RefreshCtrlState(int32_t state) override;
  virtual void OnSetValueString(XString value);

  XString OnGetValueString() const { return ValueString; }
  void OnSetChoiceIndex(int32_t value) { ChoiceIndex = value; }
  int32_t OnGetChoiceIndex() const { return ChoiceIndex; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  void OnSetValue(int32_t value) { Value = value; }
  int32_t OnGetValue() const { return Value; }

  Ew::String ValueString;
  int32_t ChoiceIndex = 0;
  XSlot OnResetTimeout;
  int32_t Value = 0;
  Views::Text ValueText{this, 0};
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
};

// A value row that steps its option itself, with wrap-around.
class SubMenuItemValueSelect : public SubMenuItemValue {
  EW_CLASS()
 public:
  SubMenuItemValueSelect(XObject* link, XHandle argument) : SubMenuItemValue(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;
  // One choice on or back; nothing at all with fewer than two choices.
  virtual void ToggleOption(bool increase);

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

// A number between Min and Max; Left and Right fire OnActivate.
class SubMenuItemAdjust : public SubMenuItem {
  EW_CLASS()
 public:
  SubMenuItemAdjust(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void OnSetTextColor(XColor value) override;
  virtual void OnSetMax(int32_t value) { Max = value; }
  virtual void OnSetMin(int32_t value) { Min = value; }
  // Above Max gives Max, else below Min gives Min; shown as a decimal number.
  virtual void OnSetValue(int32_t value);
  virtual void OnSetStep(int32_t value) { Step = value; }

  void OnSetValueString(XString value);
  XString OnGetValueString() const { return ValueString; }
  int32_t OnGetMax() const { return Max; }
  int32_t OnGetMin() const { return Min; }
  int32_t OnGetValue() const { return Value; }
  int32_t OnGetStep() const { return Step; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  Ew::String ValueString;
  int32_t Max = 100;
  int32_t Min = 0;
  int32_t Value = 0;
  int32_t Step = 0;
  XSlot OnResetTimeout;
  Views::Text ValueText{this, 0};
};

// The arrows tell whether the number can still go down (left) or up (right).
class AdjustItemArrow : public SubMenuItemAdjust {
  EW_CLASS()
 public:
  AdjustItemArrow(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;
  void OnSetValue(int32_t value) override;
  void Refresh() override;
  virtual void RefreshArrow();

  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
};

// An arrow row that steps its option by Step itself.
class AdjustItemArrowSelect : public AdjustItemArrow {
  EW_CLASS()
 public:
  AdjustItemArrowSelect(XObject* link, XHandle argument) : AdjustItemArrow(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;

  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  XSlot OnValueChanged;
};

// The number beside a slider bar; Left and Right fire OnActivate (the page
// opens the adjustment bar).
class AdjustItemSlider : public SubMenuItemAdjust {
  EW_CLASS()
 public:
  AdjustItemSlider(XObject* link, XHandle argument);

  void Refresh() override;
  void OnSetMax(int32_t value) override;
  void OnSetMin(int32_t value) override;
  void OnSetValue(int32_t value) override;
  void OnSetStep(int32_t value) override;

  void OnSetSliderMiddlePoint(bool value);
  bool OnGetSliderMiddlePoint() const { return SliderMiddlePoint; }
  void OnSetSliderVisible(bool value);
  bool OnGetSliderVisible() const { return SliderVisible; }

  SkinBin::Progress Slider{this, 0};
  // The bar's background shows a centre mark.
  bool SliderMiddlePoint = true;
  bool SliderVisible = true;
};

// A slider row whose slider takes the focus and changes the option in place.
class AdjustItemSliderSelect : public AdjustItemSlider {
  EW_CLASS()
 public:
  AdjustItemSliderSelect(XObject* link, XHandle argument);

  // The slider acts on releases as on presses; a row acts on presses only.
  XObject* DispatchEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  // The slider moved: show, write and report the new position.
  void DoValueChanged(XObject* sender);

  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  XSlot OnValueChanged;
};

// The option record of a row's option id: null for 0 and for an id the
// option database does not know.
OptionDatabase::OptionDataClass* RowOption(int32_t optionId);
// A value row shows the option's current choice, read through the record.
void LoadValueRow(SubMenuItemValue& row, OptionDatabase::OptionDataClass& option);
// An adjust row takes the option's range and shows its position.
void LoadAdjustRow(SubMenuItemAdjust& row, OptionDatabase::OptionDataClass& option);
// Writes the record's value through its property when it has one.
void WriteRowOption(OptionDatabase::OptionDataClass* option);
// The choice text of the record's current choice; null when it has none.
XString RowChoiceText(OptionDatabase::OptionDataClass* option);
// Reports a changed option to the device interface (picture reset marks).
void MarkRowOption(int32_t optionId);

}  // namespace MenuSystem
