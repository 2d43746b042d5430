// Rows of small boxes that take digits from the remote: a number of up to
// three digits, a time of day in steps of ten minutes, and a masked PIN.
#pragma once

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Forms/Form.h"
#include "units/PinEntry/PinEntry.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"

namespace SkinBin {

class NumberInput : public Forms::Form {
  EW_CLASS()
 public:
  static constexpr int32_t BoxCount = 3;

  NumberInput(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;

  // The typed number; 0 when nothing was typed.
  int32_t GetNum();
  void RefreshButtons();

  void OnSetBgColor(XColor value);
  XColor OnGetBgColor() const { return BgColor; }
  void OnSetOnNumChanged(XSlot value) { OnNumChanged = value; }
  XSlot OnGetOnNumChanged() const { return OnNumChanged; }
  void OnSetOnCancelChange(XSlot value) { OnCancelChange = value; }
  XSlot OnGetOnCancelChange() const { return OnCancelChange; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  Views::Rectangle Background{this, 0};
  SkinBin::Button Boxes[BoxCount] = {{this, 0}, {this, 0}, {this, 0}};
  int32_t DigitCount = 0;
  int32_t MaxDigits = BoxCount;
  Ew::String LastDigit;
  XSlot OnNumChanged;
  XSlot OnCancelChange;
  XSlot OnResetTimeout;
  XColor BgColor{24, 27, 27, 255};
  int32_t Num = 0;
  // A number that Down takes at once (Up then does nothing); -1: Down only
  // clears the digits typed.
  int32_t DownNumber = -1;
};

class EnterTime : public Forms::Form {
  EW_CLASS()
 public:
  enum Box { HourTens, HourUnits, Separator, MinuteTens, MinuteUnits, BoxCount };

  EnterTime(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;

  // The typed time in minutes after midnight, at most 720 (12:00).
  int32_t GetTimeIndex();
  // Takes LastDigit into the next box when the time rules allow it.
  void RefreshButtons();

  void OnSetOnTimeChanged(XSlot value) { OnTimeChanged = value; }
  XSlot OnGetOnTimeChanged() const { return OnTimeChanged; }
  void OnSetOnCancelChange(XSlot value) { OnCancelChange = value; }
  XSlot OnGetOnCancelChange() const { return OnCancelChange; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  Views::Rectangle Background{this, 0};
  SkinBin::Button Boxes[BoxCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  int32_t DigitCount = 0;
  int32_t MaxDigits = 3;
  Ew::String LastDigit;
  XSlot OnTimeChanged;
  XSlot OnCancelChange;
  XSlot OnResetTimeout;
  int32_t Time = 0;
};

// Shows a mask for each typed digit, never the digit. Once the fourth digit
// is typed the owner reads CurrentPin in its OnCompleteEntry slot; the digits
// are dropped right after.
class PinEntry : public ::PinEntry::PinEntry {
  EW_CLASS()
 public:
  static constexpr int32_t BoxCount = 4;

  PinEntry(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void refreshPin() override;

  void OnSetIndicator(XChar value);
  XChar OnGetIndicator() const { return Indicator; }
  void OnSetOnCompleteEntry(XSlot value) { OnCompleteEntry = value; }
  XSlot OnGetOnCompleteEntry() const { return OnCompleteEntry; }

  SkinBin::Button Boxes[BoxCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  XSlot OnCompleteEntry;
  XChar Indicator = 42;
};

}  // namespace SkinBin
