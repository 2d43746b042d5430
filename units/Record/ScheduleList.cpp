/*
 * Builds the rows of a schedule list from a table kept on the device interface and lets OK open
 * one of them in a timer editor. A reload fills the table, a registered getter turns a table index
 * into a courier, and the row item copies the courier into its fields, texts and pictures. Where a
 * schedule has a timer, the timer's settings take precedence over the table's. Focus changes copy
 * the row's details into the list and signal a listener. The table has to be loaded before rows
 * are counted or built, and an update message reloads it and counts again.
 */
#include "units/Record/ScheduleList.h"
#include "units/Record/RowFields.h"
#include "units/Record/RowTexts.h"
#include "units/Record/TimerRules.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/RowLook.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::ScheduledRecordListCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ScheduledRecordListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ScheduledRecordList, ListForm::ListClass)

namespace Record {

namespace {

// Holds the one editor pointer that SetScheduleEditor writes and GetScheduleEditor reads. It
// starts null and a later call replaces an earlier one, so a reader has to allow for null.
ScheduleEditor& EnteredScheduleEditor() {
  static ScheduleEditor editor = nullptr;
  return editor;
}

}  // namespace

void SetScheduleEditor(ScheduleEditor editor) { EnteredScheduleEditor() = editor; }
ScheduleEditor GetScheduleEditor() { return EnteredScheduleEditor(); }

}  // namespace Record

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr int32_t kMessageNotTuner = 47;
constexpr int32_t kMessageTimerRecording = 51;

// Null until ReloadScheduleTable has run once, which is why LoadedSchedules accepts a null table.
SkinBin::DB_ScheduledInfo* ScheduleTable() { return MainApp::DeviceInterface()->ScheduledRecordList; }

int32_t LoadedSchedules(const SkinBin::DB_ScheduledInfo* table) {
  // Keeps the count within the Events array: a negative NumEvents gives 0 and one above Capacity
  // gives Capacity. Loops and index checks rely on this rather than on NumEvents itself.
  return table ? std::clamp(table->NumEvents, 0, SkinBin::DB_ScheduledInfo::Capacity) : 0;
}

// A timer read without making it the timer being edited: a timer editor
// open on its own record keeps it.
Structures::TimerData* PeekTimer(SkinBin::Wrapper* device, int32_t id) {
  // A negative id stands for no timer, and the device is not asked.
  if (id < 0) return nullptr;
  bool editing = device->TimerEditing;
  // The flag is down only during GetTimer and then gets its former value back, not simply true, so
  // a call made while nothing is being edited leaves it false.
  device->TimerEditing = false;
  Structures::TimerData* timer = device->GetTimer(id);
  device->TimerEditing = editing;
  return timer;
}

// Makes the courier for one row. The table entry is copied first and the timer's values are laid
// over it, so the order of the two halves matters.
XObject* ScheduledRow(ListDataSource*, int32_t index) {
  auto* courier = Ew::New<ScheduledRecordListCourier>();
  courier->ItemIndex = index;
  SkinBin::DB_ScheduledInfo* table = ScheduleTable();
  int32_t loaded = LoadedSchedules(table);
  // With nothing loaded, the single row GetItemsNum still asks for carries the message as both
  // caption and description. HasSchedule stays false, so OK on it cannot reach an editor.
  if (loaded <= 0) {
    courier->Text = Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
    courier->Description = courier->Text;
    return courier;
  }
  SkinBin::ScheduledRecordData* entry = index >= 0 && index < loaded ? table->Events[index].get() : nullptr;
  // An index outside the loaded range, or an empty slot within it, gives a blank courier with
  // HasSchedule false.
  if (!entry) return courier;
  courier->HasSchedule = true;
  courier->TimerId = entry->Info1;
  courier->EntryKey = entry->ScheduleKey;
  courier->Text = entry->Title;
  courier->ProgramTitle = entry->Title;
  courier->Description = entry->Description;
  courier->EntryFlag = entry->Info2;
  courier->EntryNumber = entry->Info7;
  courier->RecordStartTime = entry->StartTime;
  courier->Status = entry->Info5;
  courier->Rating = entry->Rating;
  // What the schedule says of itself, unless its timer says otherwise.
  courier->RecordDuration = entry->Duration * 60;
  courier->ChannelMajor = entry->Major;
  courier->ChannelMinor = entry->Minor;
  courier->MapId = entry->AntCable;
  courier->Active = entry->Info2 != 0;
  courier->TimesType = entry->Info6;
  // Any nonzero tuner becomes 1, since the row's input picture tells only two tuners apart.
  courier->TunerId = entry->TunerId != 0 ? 1 : 0;
  Structures::TimerData* timer = PeekTimer(MainApp::DeviceInterface(), entry->Info1);
  // Without a timer the row keeps the schedule's own values, and the fields only a timer fills
  // keep the courier's defaults: source type 1, no early start and no end delay.
  if (!timer) return courier;
  // The timer's start keeps its daylight word: which 01:30 of autumn's night.
  if (timer->StartTime) courier->RecordStartTime = timer->StartTime;
  // The timer's length is already in seconds, while the schedule's was multiplied by 60 above: a
  // schedule of 90 and a timer of 5400 are the same hour and a half.
  courier->RecordDuration = timer->Duration;
  courier->ChannelMajor = timer->Major;
  courier->ChannelMinor = timer->Minor;
  courier->MapId = timer->MapId;
  courier->Active = timer->Enable;
  courier->TimesType = timer->TimesType;
  courier->SourceType = timer->SourceType;
  courier->StartEarly = timer->StartEarly;
  courier->EndDelay = timer->EndDelay;
  courier->TunerId = timer->Source != 0 ? 1 : 0;
  return courier;
}

// Constructing one registers ScheduledRow as the getter for the list class; the list's constructor
// does so through a static.
struct GetterEntry {
  GetterEntry() { ListDataSource::RegisterGetter(&ScheduledRecordList::EwClass, &ScheduledRow); }
};

}  // namespace

void ReloadScheduleTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The table object is made once and refilled after that, so a pointer to it stays good across
  // reloads.
  if (!device->ScheduledRecordList) device->ScheduledRecordList = Ew::New<SkinBin::DB_ScheduledInfo>();
  Structures::LocalTime* now = device->GetCurrentTime();
  // Passes the current time in seconds, or 0 when the device has no time yet.
  device->ScheduledRecordList->GetEventInfoByCount(ScheduledRecordList::WantedSchedules,
                                                   now ? SkinBin::SecondsOfLocalTime(now) : 0);
}

// ScheduledRecordListItem

ScheduledRecordListItem::ScheduledRecordListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  // The names must be loaded before a start time is set, because the date text is built from them.
  Names.Load();
  Record::SetUpRow(*this);
  // The sample strings and rectangles here are only starting values: SetData brings the row's
  // contents and Refresh the positions.
  Record::SetUpRowText(DateText, MakeRect(360, 0, 413, 27), "Wed, Dec 30", true);
  Record::SetUpRowText(TimeText, MakeRect(420, 0, 473, 27), "12:30PM", true);
  Record::SetUpRowImage(RepeatImage, MakeRect(414, 24, 507, 117), Bitmaps::EPG_RecordTypeEveryday);
  InputImage.OnSetBounds(MakeRect(8, 1, 39, 24));
  InputImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerRF2Input));
  Record::SetUpRowText(ChannelText, MakeRect(40, 0, 119, 27), "222-222", false);
  ChannelText.OnSetEllipsis(true);
  Record::SetUpRowText(DurationText, MakeRect(466, 8, 515, 32), "12:30", true);
  Record::SetUpRowText(StatusText, MakeRect(610, 0, 654, 24), "Valid", true);
  StatusText.OnSetAlignH(1);
  StatusText.OnSetEllipsis(true);
  StatusText.OnSetVisible(false);
  Record::SetUpRowImage(StatusImage, MakeRect(690, 0, 710, 20), Bitmaps::RecordStatusInRecording);
  Record::SetUpRowImage(ActiveImage, MakeRect(830, 0, 850, 20), Bitmaps::CheckBox);
  for (Core::View* view : std::initializer_list<Core::View*>{&DateText, &TimeText, &RepeatImage, &InputImage,
                                                             &ChannelText, &DurationText, &StatusText, &StatusImage,
                                                             &ActiveImage})
    Add(view, 0);
}

void ScheduledRecordListItem::OnSetActive(bool value) {
  Active = value;
  ActiveImage.OnSetBitmap(SkinBin::Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void ScheduledRecordListItem::OnSetRecordStartTime(Structures::LocalTime* value) {
  // The value is kept as given and only the texts use the adjusted time, so GetData and the edit
  // request pass on the schedule's own start.
  RecordStartTime = value;
  // A row without a time shows none, not the time of what it showed before;
  // a row shows when its occurrence records, out of the hour a change skips.
  Structures::LocalTime* shown = Record::OccurrenceStart(value);
  DateText.OnSetString(Record::ScheduleDateText(Names, shown));
  TimeText.OnSetString(shown ? MainApp::DeviceInterface()->GetTimeAMPM(shown->Hour, shown->Minute) : nullptr);
  PostRefresh();
}

void ScheduledRecordListItem::OnSetTunerId(int32_t value) {
  TunerId = value;
  InputImage.OnSetBitmap(SkinBin::Art::Bitmap(value == 0 ? Bitmaps::BannerRF1Input : Bitmaps::BannerRF2Input));
}

void ScheduledRecordListItem::OnSetTimesType(int32_t value) {
  TimesType = value;
  RepeatImage.OnSetBitmap(Record::RepeatBitmap(value));
  PostRefresh();
}

void ScheduledRecordListItem::OnSetStatus(int32_t value) {
  Status = value;
  StatusImage.OnSetBitmap(Record::ScheduleStatusBitmap(value));
  PostRefresh();
}

void ScheduledRecordListItem::OnSetRecordDuration(int32_t value) {
  RecordDuration = value;
  DurationText.OnSetString(Record::DurationText(value));
}

XObject* ScheduledRecordListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ScheduledRecordListCourier>(data);
  // A null courier or one of another class is replaced by a default one, so a reused row loses its
  // former contents. The function still returns null in that case.
  const ScheduledRecordListCourier& row = courier ? *courier : *Ew::New<ScheduledRecordListCourier>();
  Record::SetSharedRowFields(*this, courier, row, row.HasSchedule);
  TimerId = row.TimerId;
  OnSetActive(row.Active);
  ActiveImage.OnSetVisible(row.HasSchedule);
  OnSetTimesType(row.TimesType);
  OnSetStatus(row.Status);
  OnSetSourceType(row.SourceType);
  OnSetStartEarly(row.StartEarly);
  OnSetEndDelay(row.EndDelay);
  Rating = row.Rating;
  HasSchedule = row.HasSchedule;
  return courier;
}

// Fills the courier passed in, or a new one when it is null or of another class. A field added to
// the courier needs a line here and one in SetData, or it is lost when a row is read back.
XObject* ScheduledRecordListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ScheduledRecordListCourier>(data);
  if (!courier) courier = Ew::New<ScheduledRecordListCourier>();
  ListItem::GetData(courier);
  courier->Active = Active;
  courier->EntryFlag = EntryFlag;
  courier->RecordStartTime = RecordStartTime;
  courier->RecordDuration = RecordDuration;
  courier->Description = Description;
  courier->EntryNumber = EntryNumber;
  courier->EntryKey = EntryKey;
  courier->ChannelMajor = ChannelMajor;
  courier->ChannelMinor = ChannelMinor;
  courier->SecondTime = SecondTime;
  courier->EntryValue = EntryValue;
  courier->TunerId = TunerId;
  courier->MapId = MapId;
  courier->TimesType = TimesType;
  courier->SourceType = SourceType;
  courier->Status = Status;
  courier->TimerId = TimerId;
  courier->ProgramTitle = ProgramTitle;
  courier->StartEarly = StartEarly;
  courier->EndDelay = EndDelay;
  courier->Rating = Rating;
  courier->HasSchedule = HasSchedule;
  return courier;
}

void ScheduledRecordListItem::Refresh() {
  ListItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  // Each call returns the position from which the next column is spaced, so widening one column
  // moves the ones after it.
  int32_t right = Record::PlaceRowImage(InputImage, 18, h);
  right = Record::PlaceRowText(ChannelText, right + 15, 64, h);
  right = Record::PlaceRowText(CaptionText, right + 15, 220, h);
  right = Record::PlaceRowText(DateText, right + 10, 120, h);
  right = Record::PlaceRowText(TimeText, right + 4, 80, h);
  right = Record::PlaceRowText(DurationText, right + 16, 72, h);
  // The status text is hidden by the constructor but still reserves its column. Its result goes
  // into a separate variable because the status picture below is placed from the duration column,
  // in the hidden text's stead.
  int32_t statusRight = Record::PlaceRowText(StatusText, right + 4, 70, h);
  Record::PlaceRowImage(StatusImage, right + 30, h);
  Record::PlaceRowImage(RepeatImage, statusRight + 30, h);
  // Measured from the repeat picture's left edge, so that picture must be placed first.
  Record::PlaceRowImage(ActiveImage, RepeatImage.Bounds.Point1.X + 70, h);
  for (Views::Text* text : {&ChannelText, &DateText, &TimeText, &DurationText, &StatusText})
    FollowCaption(*text, CaptionText);
}

void ScheduledRecordListItem::UpdateSettings() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::TimerData* timer = device->EditedTimer;
  // With no timer held there is nothing to take over, and the row stays as it was.
  if (!timer) return;
  OnSetTunerId(timer->Source != 0 ? 1 : 0);
  OnSetMapId(timer->MapId);
  ChannelMajor = timer->Major;
  ChannelMinor = timer->Minor;
  ChannelText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(true, ChannelMajor, ChannelMinor));
  OnSetRecordStartTime(timer->StartTime);
  SkinBin::DB_ScheduledInfo* table = ScheduleTable();
  // The table entry gets the new start too, so it agrees with the row. The checks cover a missing
  // table, an index beyond the loaded schedules and an empty slot.
  if (ItemIndex >= 0 && ItemIndex < LoadedSchedules(table) && table->Events[ItemIndex])
    table->Events[ItemIndex]->StartTime = timer->StartTime;
  OnSetRecordDuration(timer->Duration);
  OnSetActive(timer->Enable);
  OnSetTimesType(timer->TimesType);
  OnSetSourceType(timer->SourceType);
  OnSetStartEarly(timer->StartEarly);
  OnSetEndDelay(timer->EndDelay);
}

// ScheduledRecordList

ScheduledRecordList::ScheduledRecordList(XObject* link, XHandle argument) : ListClass(link, argument) {
  // A function-local static, so the getter is registered once, when the first list is constructed,
  // however many lists follow.
  static GetterEntry entered;
  OnSetBounds(MakeRect(0, 0, 890, 209));
  MaxItemNum = 7;
  ItemClass = &ScheduledRecordListItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnActivateOption = Ew::MakeSlot<&ScheduledRecordList::UpdateRecordInfo>(this);
  OnFocusOption = Ew::MakeSlot<&ScheduledRecordList::DoFocus>(this);
  SetUpIndicators(*this, PrevIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, NextIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  PrevIndicator.OnSetVisible(true);
  NextIndicator.OnSetVisible(true);
}

void ScheduledRecordList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Loaded ahead of the base class, so that GetItemsNum and ScheduledRow answer from the fresh
  // table if it calls on them.
  ReloadScheduleTable();
  ListClass::Initialize(parameter);
}

int32_t ScheduledRecordList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  // An empty table still shows its "No Information Available" row.
  return std::max(LoadedSchedules(ScheduleTable()), 1);
}

void ScheduledRecordList::Refresh() {
  ListClass::Refresh();
  Record::PlaceListIndicators(*this, PrevIndicator, NextIndicator);
}

void ScheduledRecordList::forceReload(XObject* sender) {
  ListClass::forceReload(sender);
  // The focused row may hold another schedule after a reload, so the list's copied details are
  // taken again.
  DoFocus(this);
}

ScheduledRecordListItem* ScheduledRecordList::FocusedSchedule() {
  auto* item = Ew::Cast<ScheduledRecordListItem>(Focus.get());
  return item && item->HasSchedule ? item : nullptr;
}

void ScheduledRecordList::DoFocus(XObject*) {
  auto* item = Ew::Cast<ScheduledRecordListItem>(Focus.get());
  // Without a focused row the list keeps its former details and sends no signal. The message row
  // of an empty table does pass, and its default values replace the old details.
  if (!item) return;
  ItemIndex = item->ItemIndex;
  RecordStartTime = item->RecordStartTime;
  ProgramTitle = item->ProgramTitle;
  Description = item->Description;
  RecordDuration = item->RecordDuration;
  EntryNumber = item->EntryNumber;
  EntryFlag = item->EntryFlag;
  SourceType = item->SourceType;
  TimesType = item->TimesType;
  StartEarly = item->StartEarly;
  EndDelay = item->EndDelay;
  Active = item->Active;
  Rating = item->Rating;
  // Raised after the copying, so a listener reading the list's fields finds those of the focused
  // row.
  EwIdleSignal(OnProgramChanged);
}

void ScheduledRecordList::UpdateRecordInfo(XObject*) {
  auto* owner = Ew::Cast<NonMenuSystem::WidgetClass>(ParentGroup.get());
  NonMenuSystem::NonMenuSystem* popups = owner ? owner->OwnerSubSystem.get() : nullptr;
  if (!popups) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  ScheduledRecordListItem* row = FocusedSchedule();
  // The same message answers a row without a schedule and a device whose source is not the tuner.
  if (!row || !device->IsTunerSource()) {
    popups->ShowMessage(kMessageNotTuner);
    return;
  }
  // The answer 0 means no timer records; timer 0 is the on-timer.
  if (row->TimerId > 0 && (row->TimerId == device->GetActiveTimer(0) || row->TimerId == device->GetActiveTimer(1))) {
    popups->ShowMessage(kMessageTimerRecording);
    return;
  }
  // The edit request has no timer id, so the choice of timer reaches the editor through the device
  // and must be set before the editor is called. It stays set when no editor is registered.
  device->OnSetActiveTimerId(row->TimerId);
  Record::ScheduleEditor editor = Record::GetScheduleEditor();
  if (!editor) {
    EwTrace("%s%i", u"The recording-timer editor is not part of this build; timer ", row->TimerId);
    return;
  }
  // The request is a local passed by reference, so an editor that needs its values after returning
  // must copy them.
  Record::ScheduleEditRequest request;
  request.Popups = popups;
  request.SourceType = row->SourceType;
  request.StartTime = row->RecordStartTime;
  request.Duration = row->RecordDuration;
  // The title comes from the list's own copy, which DoFocus fills, while the other values come
  // straight from the row.
  request.Title = ProgramTitle;
  editor(request);
}

void ScheduledRecordList::HandleMessage(Structures::Message* message) {
  if (!message) return;
  // A changed timer first updates the focused row and then goes on to the reload below; the
  // message for all schedules goes straight to the reload, and other messages are ignored.
  if (message->Id == Constants::MSG_UPDATE_RECORD_TYPE) {
    if (auto* item = Ew::Cast<ScheduledRecordListItem>(Focus.get())) item->UpdateSettings();
  } else if (message->Id != Constants::MSG_UPDATE_ALL_SCHEDULES) {
    return;
  }
  // A list that has not loaded a table yet does not create one on a message.
  if (ScheduleTable()) ReloadScheduleTable();
  int32_t rows = std::max(LoadedSchedules(ScheduleTable()), 1);
  // The visible rows are capped while the data source gets the full count: 20 schedules give 7
  // rows over 20 entries, 3 give 3 over 3, and none gives 1 over 1 for the message row. Both are
  // set before Reload so that it works with the new counts.
  OnSetItemNum(std::min(MaxItemNum, rows));
  if (DataSource) DataSource->Num = rows;
  Reload();
}

}  // namespace ListForm
