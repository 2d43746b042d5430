// The list of upcoming recording schedules: one row per schedule of the
// device interface's schedule table, with tuner, channel, title, date,
// time, length, status, repeat and active marks.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Record/RowTexts.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

class ScheduledRecordListCourier : public ListCourier {
  EW_CLASS()
 public:
  ScheduledRecordListCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  bool Active = false;
  uint8_t EntryFlag = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t RecordDuration = 0;  // seconds
  Ew::String Description;
  int32_t EntryNumber = 0;
  int32_t EntryKey = 0;  // the schedule id
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  Ew::Ref<XObject> SecondTime;
  int32_t EntryValue = 0;
  int32_t TunerId = 0;
  int32_t MapId = 0;
  int32_t TimesType = 0;
  int32_t SourceType = 1;
  int32_t Status = 0;
  int32_t TimerId = 0;
  Ew::String ProgramTitle;
  int32_t StartEarly = 0;
  int32_t EndDelay = 0;
  int32_t Rating = 0;
  // The row stands for a schedule of the table.
  bool HasSchedule = false;
};

class ScheduledRecordListItem : public ListItem {
  EW_CLASS()
 public:
  ScheduledRecordListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  // Takes the held timer record's settings after a timer editor changed it.
  void UpdateSettings();

  void OnSetActive(bool value);
  bool OnGetActive() const { return Active; }
  void OnSetRecordStartTime(Structures::LocalTime* value);
  Structures::LocalTime* OnGetRecordStartTime() const { return RecordStartTime; }
  void OnSetTunerId(int32_t value);
  int32_t OnGetTunerId() const { return TunerId; }
  void OnSetMapId(int32_t value) { MapId = value; }
  int32_t OnGetMapId() const { return MapId; }
  void OnSetTimesType(int32_t value);
  int32_t OnGetTimesType() const { return TimesType; }
  void OnSetSourceType(int32_t value) { SourceType = value; }
  int32_t OnGetSourceType() const { return SourceType; }
  void OnSetStatus(int32_t value);
  int32_t OnGetStatus() const { return Status; }
  void OnSetRecordDuration(int32_t value);
  int32_t OnGetRecordDuration() const { return RecordDuration; }
  void OnSetStartEarly(int32_t value) { StartEarly = value; }
  int32_t OnGetStartEarly() const { return StartEarly; }
  void OnSetEndDelay(int32_t value) { EndDelay = value; }
  int32_t OnGetEndDelay() const { return EndDelay; }

  bool Active = false;
  uint8_t EntryFlag = 0;
  Ew::String Description;
  int32_t EntryNumber = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t EntryKey = 0;
  int32_t TunerId = 0;
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  int32_t MapId = 0;
  int32_t EntryValue = 0;
  Ew::Ref<XObject> SecondTime;
  int32_t TimerId = 0;
  int32_t TimesType = 0;
  int32_t SourceType = 1;
  int32_t Status = 0;
  int32_t RecordDuration = 0;
  Ew::String ProgramTitle;
  int32_t StartEarly = 0;
  int32_t EndDelay = 0;
  int32_t Rating = 0;
  bool HasSchedule = false;
  Record::RowNames Names;
  Views::Text DateText{this, 0};
  Views::Text TimeText{this, 0};
  Views::Image RepeatImage{this, 0};
  Views::Image InputImage{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text DurationText{this, 0};
  Views::Text StatusText{this, 0};
  Views::Image StatusImage{this, 0};
  Views::Image ActiveImage{this, 0};
};

class ScheduledRecordList : public ListClass {
  EW_CLASS()
 public:
  // Schedules asked of the table; the table itself holds fewer.
  static constexpr int32_t WantedSchedules = 64;

  ScheduledRecordList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void HandleMessage(Structures::Message* message) override;
  void forceReload(XObject* sender) override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  void DoFocus(XObject* sender);
  // OK on a row: edits its schedule in the timer editor.
  void UpdateRecordInfo(XObject* sender);
  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }
  // The focused row, when it shows a schedule of the table.
  ScheduledRecordListItem* FocusedSchedule();

  bool Active = false;
  uint8_t EntryFlag = 0;
  Ew::String ProgramTitle;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t RecordDuration = 0;
  Ew::String Description;
  int32_t EntryNumber = 0;
  Forms::ImageIndicator PrevIndicator{this, 0};
  Forms::ImageIndicator NextIndicator{this, 0};
  int32_t ItemIndex = 0;
  XSlot OnProgramChanged;
  int32_t SourceType = 0;
  int32_t TimesType = 0;
  int32_t StartEarly = 0;
  int32_t EndDelay = 0;
  int32_t Rating = 0;
};

// The schedule table of the device interface, made on first use and
// reloaded from the schedule database.
void ReloadScheduleTable();

}  // namespace ListForm

namespace Record {

// Where OK on a schedule opens the timer editor: the recording-timer
// screens enter it when the application starts. Without one, OK opens
// nothing; the list says so in its trace.
struct ScheduleEditRequest {
  XObject* Popups = nullptr;  // the pop-up subsystem of the list's screen
  int32_t SourceType = 0;     // 1 manual timer, 2 from the guide
  Structures::LocalTime* StartTime = nullptr;
  int32_t Duration = 0;  // seconds
  XString Title = nullptr;
};
using ScheduleEditor = void (*)(const ScheduleEditRequest& request);
void SetScheduleEditor(ScheduleEditor editor);
ScheduleEditor GetScheduleEditor();

}  // namespace Record
