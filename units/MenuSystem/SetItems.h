// Rows whose setting can also be typed with the digit keys: a time of day, a
// channel number and a volume level. At rest each is an ordinary select row;
// the first digit (for the time row also OK) opens an entry in the row that
// takes the keys until it confirms or cancels.
#pragma once

#include "units/Button/Button.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/SkinControls/DigitEntry.h"

namespace MenuSystem {

// The help of a set row at rest and while typing.
inline constexpr int32_t SetItemHelpMask = 0x40006;      // digits, Left/Right, Back
inline constexpr int32_t SetItemEditHelpMask = 0x40202;  // digits, OK, Back

// A time of day whose choice index counts minutes after midnight; Left and
// Right step to the neighbouring multiple of IndexStep.
class TimerSetItem : public SubMenuItemValueSelect {
  EW_CLASS()
 public:
  TimerSetItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void ToggleOption(bool increase) override;

  void OnSetIsTimeEdit(bool value);
  bool OnGetIsTimeEdit() const { return IsTimeEdit; }
  void OnSetApplyValue(bool value) { ApplyValue = value; }
  bool OnGetApplyValue() const { return ApplyValue; }
  void OnSetMinIndex(int32_t value) { MinIndex = value; }
  int32_t OnGetMinIndex() const { return MinIndex; }
  void OnSetIndexStep(int32_t value) { IndexStep = value; }
  int32_t OnGetIndexStep() const { return IndexStep; }
  void OnSetOnIsEditChanged(XSlot value) { OnIsEditChanged = value; }
  XSlot OnGetOnIsEditChanged() const { return OnIsEditChanged; }

  void DoResetTimeout(XObject* sender);
  // The entry's OK: the typed time becomes the setting.
  void DoTimeChanged(XObject* sender);
  void DoCancelChange(XObject* sender);

  // False: the row shows the time, its page writes the setting.
  bool ApplyValue = true;
  bool IsTimeEdit = false;
  SkinBin::EnterTime Entry{this, 0};
  int32_t MinIndex = 0;
  int32_t IndexStep = 10;
  XSlot OnIsEditChanged;
};

// A channel number; the dot key types the dash between major and minor.
class ChannelSetItem : public SubMenuItemValueSelect {
  EW_CLASS()
 public:
  ChannelSetItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;

  void OnSetIsChannelEdit(bool value);
  bool OnGetIsChannelEdit() const { return IsChannelEdit; }
  void OnSetOnChannelEditChanged(XSlot value) { OnChannelEditChanged = value; }
  XSlot OnGetOnChannelEditChanged() const { return OnChannelEditChanged; }

  void DoResetTimeout(XObject* sender);
  // OK in the entry: a channel the set has becomes the setting.
  void DoChannelNumChanged(XObject* sender);

  bool IsChannelEdit = false;
  ::Button::TextEdit Entry{this, 0};
  XSlot OnChannelEditChanged;
};

// A volume level typed in up to three digits, clamped to Min..Max.
class VolumeSetItem : public AdjustItemArrowSelect {
  EW_CLASS()
 public:
  VolumeSetItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;

  void OnSetIsNumberEdit(bool value);
  bool OnGetIsNumberEdit() const { return IsNumberEdit; }
  void OnSetOnIsEditChanged(XSlot value) { OnIsEditChanged = value; }
  XSlot OnGetOnIsEditChanged() const { return OnIsEditChanged; }

  void DoResetTimeout(XObject* sender);
  // The entry's OK: the typed number becomes the setting.
  void DoNumberChanged(XObject* sender);
  void DoCancelChange(XObject* sender);

  bool IsNumberEdit = false;
  SkinBin::NumberInput Entry{this, 0};
  XSlot OnIsEditChanged;
};

}  // namespace MenuSystem
