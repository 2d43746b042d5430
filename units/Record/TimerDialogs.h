// The recording-timer screens: the manual timer dialog with its duration
// pop-up, the guide's timer dialog, the dialog of conflicting schedules and
// the record options of the Record key. Each edits the device interface's
// held timer record and stores it with the middleware and the schedule
// database.
#pragma once

#include "units/ListForm/ConflictTimerList.h"
#include "units/Network/OptionButton.h"
#include "units/NonMenuSystem/DateTimeDialog.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace NonMenuSystem {
class OptionDialog;
}

namespace Record {

// What the conflict dialog tells the screen that opened it.
class ConflictOwner {
 public:
  virtual ~ConflictOwner() = default;
  // Modify stored the schedule, or Cancel dropped it: the owner leaves.
  virtual void ConflictSettled() = 0;
};

class RecordTimerDialog : public NonMenuSystem::WyrWidgetClass,
                          public NonMenuSystem::DateTimeOwner,
                          public ConflictOwner {
  EW_CLASS()
 public:
  RecordTimerDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  void EnterPrevState(XObject* sender) override;

  void OnSetIsUpdate(bool value);
  bool OnGetIsUpdate() const { return IsUpdate; }
  // Fills the timer properties and the buttons; every opener calls it.
  void ApplySourceType();
  void DoActivate(XObject* sender);
  void DoFocus(XObject* sender);
  void DoValueChange(XObject* sender);
  void LoadOptionItem(Network::OptionButton& button);
  void RefreshGrayout();
  static void SetButtonEnable(Forms::Ctrl& button, bool enabled);
  void UpdateDateSettings(int32_t month, int32_t day, int32_t year) override;
  void UpdateTimeSettings(int32_t hour, int32_t minute, XString ampm) override;
  void UpdateDurationSettings(int32_t hours, int32_t minutes);
  void DoneSlot(XObject* sender);
  void StartRecord();
  void SetTimerActive(XObject* sender);
  void ApplyCurrentChannel();
  int32_t GetPrevStateType() const;
  void ConflictSettled() override;
  // The summary of the new schedule that Done shows.
  XString ScheduleSummary();

  bool IsUpdate = false;
  bool IsLoading = true;
  Views::Text DateLabel{this, 0};
  Views::Text TimeLabel{this, 0};
  SkinBin::Button DateButton{this, 0};
  SkinBin::Button TimeButton{this, 0};
  SkinBin::CheckBoxButton ActiveCheckBox{this, 0};
  Views::Text TypeLabel{this, 0};
  Network::OptionButton TypeButton{this, 0};
  Views::Text InputLabel{this, 0};
  Views::Text ChannelLabel{this, 0};
  Network::OptionButton InputButton{this, 0};
  Network::OptionButton ChannelButton{this, 0};
  Views::Text DurationLabel{this, 0};
  SkinBin::Button DurationButton{this, 0};
  SkinBin::Button DoneButton{this, 0};
  Ew::String MonthNames[12];
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 3600;
  int32_t ScheduleKind = 1;
  Ew::Ref<Structures::TimerData> OriginalTimer;
  Views::Text ActiveLabel{this, 0};
  int32_t SourceAtOpen = 0;
  Views::Rectangle UpperDivider{this, 0};
  Views::Image InfoIcon{this, 0};
  Views::Rectangle LowerDivider{this, 0};
  Views::MultilineText HelpText{this, 0};
  Ew::String WeekdayNames[7];

 private:
  void ShowDate();
  void ShowStart();
  void ShowDuration();
  // Done with the focus kept: a refusal's message, the store error.
  void Refused(int32_t status);
};

// Hours and minutes of a manual timer's length.
class TimerDurationDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  TimerDurationDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetHourVal(int32_t hours);
  int32_t OnGetHourVal() const { return HourVal; }
  void OnSetMinVal(int32_t minutes);
  int32_t OnGetMinVal() const { return MinVal; }
  void OnSetOwner(RecordTimerDialog* value) { Owner = value; }
  void ValueChanged(XObject* sender);

  NonMenuSystem::NumberSpinner HourSpinner{this, 0};
  SkinBin::Navigator SpinArrows{this, 0};
  NonMenuSystem::NumberSpinner MinuteSpinner{this, 0};
  Views::Text Separator{this, 0};
  int32_t MinVal = 0;
  int32_t HourVal = 0;
  Ew::Ref<RecordTimerDialog> Owner;

 private:
  void ApplyMinuteMinimum();
};

class EPGRecordTimerDialog : public NonMenuSystem::WyrWidgetClass, public ConflictOwner {
  EW_CLASS()
 public:
  EPGRecordTimerDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void EnterPrevState(XObject* sender) override;

  void OnSetcanDelete(bool value);
  bool OnGetcanDelete() const { return canDelete; }
  void OnSetIsUpdate(bool value);
  bool OnGetIsUpdate() const { return IsUpdate; }
  void ApplySourceType();
  void DoFocus(XObject* sender);
  void SetTimerActive(XObject* sender);
  void DoneSlot(XObject* sender);
  void DeleteSlot(XObject* sender);
  void StartRecord();
  void ConflictSettled() override;

  bool canDelete = false;
  bool HasPresetChannel = false;
  bool IsUpdate = false;
  Views::Text TypeLabel{this, 0};
  SkinBin::STBOptionButton TypeButton{this, 0};
  SkinBin::Button DoneButton{this, 0};
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t ScheduleKind = 2;
  Ew::Ref<Structures::TimerData> OriginalTimer;
  SkinBin::STBOptionButton StartButton{this, 0};
  Views::Text StartLabel{this, 0};
  SkinBin::STBOptionButton EndButton{this, 0};
  Views::Text EndLabel{this, 0};
  SkinBin::CheckBoxButton ActiveCheckBox{this, 0};
  Views::Text ActiveLabel{this, 0};
  Views::Image InfoIcon{this, 0};
  Views::Rectangle Divider{this, 0};
  Views::MultilineText HelpText{this, 0};
  int32_t Duration = 0;
  Views::Text TimeText{this, 0};
  SkinBin::Button DeleteButton{this, 0};
};

class ConflictTimerDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  ConflictTimerDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void EnterPrevState(XObject* sender) override;

  void OnSetIsUpdate(bool value);
  bool OnGetIsUpdate() const { return IsUpdate; }
  void ApplySourceType();
  void DoFocus(XObject* sender);
  void DoneSlot(XObject* sender);
  // 0 when the recording started.
  int32_t StartRecord();
  // The owner, when it is still open.
  ConflictOwner* LiveOwner() const;

  bool IsUpdate = false;
  SkinBin::Button ModifyButton{this, 0};
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t ScheduleKind = 1;
  Ew::Ref<Structures::TimerData> OriginalTimer;
  Views::Image InfoIcon{this, 0};
  Views::Rectangle BottomDivider{this, 0};
  Views::MultilineText HelpText{this, 0};
  int32_t Duration = 0;
  Views::Text TimeText{this, 0};
  Views::Image AlertIcon{this, 0};
  Views::MultilineText MessageText{this, 0};
  Views::Rectangle UpperListDivider{this, 0};
  Views::Rectangle LowerListDivider{this, 0};
  Views::Text Headings[7] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  ListForm::ConflictTimerList ConflictList{this, 0};
  SkinBin::Button CancelButton{this, 0};
  SkinBin::Button BackButton{this, 0};
  Ew::Ref<NonMenuSystem::WidgetClass> Owner;

 private:
  // The conflicting timers switched on or off, and the list showing it.
  void PreviewConflicts(bool active);
  // Tells why the new schedule was refused; the dialog stays.
  void Refused(int32_t status);
  // A recording started for the new schedule stops, and the schedule goes
  // back, when the schedule cannot be stored after all.
  void AbandonRecording();
};

class RecordOptionsDialog : public NonMenuSystem::WyrWidgetClass, public ConflictOwner {
  EW_CLASS()
 public:
  static constexpr int32_t ButtonCount = 5;

  RecordOptionsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void EnterPrevState(XObject* sender) override;
  void DoActivate(XObject* sender);
  // Nothing is left to do once the conflict is settled: the pop-up has gone.
  void ConflictSettled() override {}

  SkinBin::Button Buttons[ButtonCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};

 private:
  void RecordNow(int32_t length);
  void OpenManualTimer();
};

// Opens the conflict dialog above `opener` for the held timer; null without
// a pop-up subsystem.
ConflictTimerDialog* OpenConflictDialog(NonMenuSystem::NonMenuSystem* popups, NonMenuSystem::WidgetClass* opener,
                                        int32_t kind, bool isUpdate, Structures::LocalTime* start, int32_t duration,
                                        XString caption, Structures::TimerData* original);

// Opens the manual timer dialog for a new timer through a subsystem (the
// menu's or the pop-ups'): takes the first free timer id, opens the dialog
// with the open mode and previous state and fills it. Null when no timer id
// is free (the caller then shows message 44) or nothing opened.
RecordTimerDialog* OpenNewManualTimer(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous,
                                      bool shortcut);

// Enters the openers of these screens with the pop-up subsystem and the guide.
void RegisterRecordScreens();

}  // namespace Record
