// The "Date & Time" dialog and its two spinner pop-ups, which set the
// television's clock and its choice of automatic update.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Structures/Time.h"

namespace NonMenuSystem {

// What opens a date or time pop-up and hears of every change in it: the date
// and time dialog here, the record timer dialog of the recording screens.
class DateTimeOwner {
 public:
  virtual ~DateTimeOwner() = default;
  // Month 0-11, day of the month, four-digit year.
  virtual void UpdateDateSettings(int32_t month, int32_t day, int32_t year) = 0;
  // Hour 1-12, minute, "AM" or "PM".
  virtual void UpdateTimeSettings(int32_t hour, int32_t minute, XString ampm) = 0;
};

// A number spinner with the pop-ups' look; stepping past an end wraps.
class NumberSpinner : public ::Button::NumberSpinner {
  EW_CLASS()
 public:
  NumberSpinner(XObject* link, XHandle argument);
};

// A text spinner with the pop-ups' look; stepping past an end wraps.
class TextSpinner : public ::Button::TextSpinner {
  EW_CLASS()
 public:
  TextSpinner(XObject* link, XHandle argument);
};

// Month, day and year.
class DateSettingDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  DateSettingDialog(XObject* link, XHandle argument);

  // RIGHT and LEFT move round the spinners, BACK closes.
  XObject* HandleEvent(Core::Event* event) override;
  // Also tells the opener, through OnClose, that the pop-up is gone.
  void Close() override;
  void ValueChanged(XObject* sender);
  bool IsLeapYear() const;

  // The setters show the value without signalling a change.
  void OnSetDateVal(int32_t value);
  int32_t OnGetDateVal() const { return DateVal; }
  void OnSetYearVal(int32_t value);
  int32_t OnGetYearVal() const { return YearVal; }
  void OnSetMonthVal(int32_t value);
  int32_t OnGetMonthVal() const { return MonthVal; }
  void OnSetOwner(XObject* value) { Owner = value; }
  XObject* OnGetOwner() const { return Owner; }
  void OnSetOnClose(XSlot value) { OnClose = value; }
  XSlot OnGetOnClose() const { return OnClose; }

  TextSpinner MonthSpinner{this, 0};
  SkinBin::Navigator SpinArrows{this, 0};
  NumberSpinner DaySpinner{this, 0};
  NumberSpinner YearSpinner{this, 0};
  int32_t DateVal = 0;
  int32_t YearVal = 0;
  int32_t MonthVal = 0;
  int32_t DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  Ew::Ref<XObject> Owner;
  XSlot OnClose;

 private:
  // The day spinner runs to the length of the month shown.
  void LimitDays();
};

// Hour, minute and AM/PM.
class TimeSettingDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  TimeSettingDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Close() override;
  void ValueChanged(XObject* sender);

  void OnSetMinVal(int32_t value);
  int32_t OnGetMinVal() const { return MinVal; }
  void OnSetAMPMVal(int32_t value);
  int32_t OnGetAMPMVal() const { return AMPMVal; }
  void OnSetHourVal(int32_t value);
  int32_t OnGetHourVal() const { return HourVal; }
  void OnSetOwner(XObject* value) { Owner = value; }
  XObject* OnGetOwner() const { return Owner; }
  void OnSetOnClose(XSlot value) { OnClose = value; }
  XSlot OnGetOnClose() const { return OnClose; }

  NumberSpinner HourSpinner{this, 0};
  SkinBin::Navigator SpinArrows{this, 0};
  NumberSpinner MinuteSpinner{this, 0};
  TextSpinner AMPMSpinner{this, 0};
  int32_t MinVal = 0;
  int32_t AMPMVal = 0;
  int32_t HourVal = 0;
  Views::Text ColonText{this, 0};
  Ew::Ref<XObject> Owner;
  XSlot OnClose;
};

// The "Date & Time" dialog: the set's date and time, the buttons that open
// the pop-ups to change them, and the automatic update from the channel and
// from the network.
class DateTimeDialog : public WyrWidgetClass, public DateTimeOwner {
  EW_CLASS()
 public:
  DateTimeDialog(XObject* link, XHandle argument);

  // Reads the update choice and the clock from the device.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The arrows move the focus between the buttons and the check boxes.
  XObject* HandleEvent(Core::Event* event) override;

  // OK on the date or the time button: opens its pop-up with the value shown.
  void DoActivate(XObject* sender);
  void SetAutoUpdateNet(XObject* sender);
  void SetAutoUpdateNTP(XObject* sender);
  void OnSetAutoUpdateNet(bool value);
  bool OnGetAutoUpdateNet() const { return AutoUpdateNet; }
  void OnSetAutoUpdateNTP(bool value);
  bool OnGetAutoUpdateNTP() const { return AutoUpdateNTP; }
  // While the clock follows an automatic source the date and time cannot be set.
  void OnSetIsAutoUpdate(bool value);
  bool OnGetIsAutoUpdate() const { return IsAutoUpdate; }
  // Bit 0 the channel, bit 1 the network.
  int32_t GetAutoUpdateStatus();
  void SetAutoUpdateStatus(int32_t status);

  void UpdateDateSettings(int32_t month, int32_t day, int32_t year) override;
  void UpdateTimeSettings(int32_t hour, int32_t minute, XString ampm) override;
  // A pop-up closed: what the user changed goes to the device clock.
  void LocalTimeChanged(XObject* sender);

  bool IsAutoUpdate = false;
  bool AutoUpdateNTP = false;
  bool AutoUpdateNet = false;
  Views::Text TodaysDateLabel{this, 0};
  Views::Text CurrentTimeLabel{this, 0};
  SkinBin::Button DateButton{this, 0};
  SkinBin::Button TimeButton{this, 0};
  SkinBin::CheckBoxWithCaption ChannelUpdateCheckBox{this, 0};
  SkinBin::CheckBoxWithCaption NTPUpdateCheckBox{this, 0};
  Ew::String MonthNames[12];
  Ew::Ref<Structures::LocalTime> LocalTime;
  // Which fields the pop-ups changed since the last write: only those are
  // written, over the clock as it is then.
  bool DateChanged = false;
  bool TimeChanged = false;

 private:
  void ShowDate(int32_t month, int32_t day, int32_t year);
};

}  // namespace NonMenuSystem
