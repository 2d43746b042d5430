// The full guide's programme column, which pages through the guide database
// eight programmes at a time, and the mini guide's programme list.
#include <algorithm>
#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

// Shows programme rows from the one table of guide events held by the device interface, for the
// full guide and the mini guide. A list loads the table, its data source calls ProgrammeRow to
// pack an event and its recording status into a courier, and the row item unpacks that through
// ShowProgrammeRow. The templates serve both kinds of row, which differ mainly in layout and in
// the date. In the full guide HandlePagedKeys reads further pages when a key runs past the loaded
// rows, and HandleMessage keeps the focused row's recording mark up to date. Both lists fill the
// same table, so a load by one changes what the other reads.
EW_DEFINE_CLASS(ListForm::EPGProgramListCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::EPGProgramListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::EPGProgramList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::MiniGuideListCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::MiniGuideListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MiniGuideList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kProgrammeWhite{255, 255, 255, 255};
constexpr XColor kMiniGuideFocusColor{40, 188, 249, 255};
// The only parameter of MSG_DELETE_ITEM that HandleMessage acts on; the message is ignored with
// any other.
constexpr int32_t kDeleteGuideRecord = 4;

XString NoInformation() { return Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE); }

// With `create` the table is made on first use and kept by the device interface, so those callers
// use the result unchecked. Without it the result may be null.
SkinBin::EPGEventsInfo_DB* ProgrammeTable(bool create) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->EPGProgramList && create) device->EPGProgramList = Ew::New<SkinBin::EPGEventsInfo_DB>();
  return device->EPGProgramList;
}

// The clamp keeps a row below this count inside the Events array; a null table counts as empty.
int32_t LoadedProgrammes(SkinBin::EPGEventsInfo_DB* table) {
  return table ? std::clamp(table->GetNumEvents(), 0, SkinBin::EPGEventsInfo_DB::Capacity) : 0;
}

// Packs a channel into the data source's single Param, which GetEPGProgramItemData takes apart
// again. Channel 7-2 becomes 7 * 65536 + 2 = 458754. The minor number must lie between 0 and
// 65535, or it would spill into the major one. No channel gives 0.
int32_t ChannelKey(const Structures::VirtualChannel* channel) {
  return channel ? channel->Major * 65536 + channel->Minor : 0;
}

void SetUpText(Views::Text& text, XRect bounds, const XVariant<XResourceData>& font, const char* design) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(font));
  text.OnSetColor(kProgrammeWhite);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  // The bounds follow the string, and the rows' Refresh methods read the text's width from them.
  // The design string only stands in until the row gets data.
  text.OnSetAutoSize(true);
  text.OnSetString(EwNewStringAnsi(design));
}

// The row of programme `row` of the loaded table, with the recording status
// of the channel's programme at that time.
template <class Courier>
XObject* ProgrammeRow(int32_t row, const Structures::VirtualChannel* channel) {
  auto* courier = Ew::New<Courier>();
  courier->ItemIndex = row;
  SkinBin::EPGEventsInfo_DB* table = ProgrammeTable(false);
  int32_t loaded = LoadedProgrammes(table);
  // An empty table still gives a courier, with the message as its title and no start time, and the
  // missing start time makes ShowProgrammeRow blank the time texts.
  if (loaded == 0) {
    courier->Text = NoInformation();
    return courier;
  }
  Structures::EventInfo* event = row >= 0 && row < loaded ? table->Events[row].get() : nullptr;
  if (!event) return courier;
  courier->StartTime = event->StartTime;
  courier->Text = event->Title;
  // The event counts seconds and the row whole minutes, rounded down: 5430 becomes 90.
  courier->Duration = event->Duration / 60;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The recording status is looked up by channel and start time. Without a channel or a status the
  // courier keeps its zeros, which means no recording mark.
  if (!channel) return courier;
  if (SkinBin::ScheduledRecordData* status = device->GetEPGProgramStatus(
          device->GetCurrentTunerId(), device->OnGetAntCableIn(), channel->Major, channel->Minor, event->StartTime)) {
    courier->TimerId = status->Info1;
    courier->RecordActive = status->Info2 != 0 ? 1 : 0;
    courier->RecordType = status->Info6;
  }
  return courier;
}

// A row without a programme keeps no time from its design or from the
// programme it showed before.
template <class Item>
void ClearProgrammeTimes(Item& item) {
  item.TimeText.OnSetString(nullptr);
  // Decided at compile time: the mini guide's row has no DateText, so for it this statement drops
  // out.
  if constexpr (requires { item.DateText; }) item.DateText.OnSetString(nullptr);
}

// What a programme row shows of a courier; anything else shows "No
// Information Available".
template <class Item, class Courier>
void ShowProgrammeRow(Item& item, XObject* data) {
  if (auto* courier = Ew::Cast<Courier>(data)) {
    item.OnSetStartTime(courier->StartTime);
    // OnSetStartTime returns early on null without touching the texts, so they have to be blanked
    // here.
    if (!courier->StartTime) ClearProgrammeTimes(item);
    item.Duration = courier->Duration;
    item.TimerId = courier->TimerId;
    // RecordActive goes in before the record type, because OnSetRecordType chooses the mark from
    // both. The other order would draw the mark with the previous row's state.
    item.RecordActive = courier->RecordActive;
    item.OnSetRecordType(courier->RecordType);
    return;
  }
  item.OnSetStartTime(nullptr);
  ClearProgrammeTimes(item);
  item.OnSetText(NoInformation());
  item.Duration = 0;
  item.TimerId = 0;
  item.RecordActive = 0;
  item.ItemIndex = 0;
  item.OnSetRecordType(0);
}

template <class Item, class Courier>
XObject* GiveProgrammeRow(Item& item, XObject* data) {
  auto* courier = Ew::Cast<Courier>(data);
  if (!courier) courier = Ew::New<Courier>();
  // The call names the base class on purpose: a plain GetData would dispatch to the row's
  // override, which calls this function, and never end.
  item.ListItem::GetData(courier);
  courier->StartTime = item.StartTime;
  courier->Duration = item.Duration;
  courier->TimerId = item.TimerId;
  courier->RecordActive = item.RecordActive;
  courier->RecordType = item.RecordType;
  return courier;
}

// The data row of the focused control. A jump moves the focus before the
// controls are refilled, so the cursor, not the row's old data, says it.
int32_t FocusedRow(ListClass* list, int32_t shown) {
  ListDataSource* source = list->DataSource;
  return source && source->Cursor >= 0 ? source->Cursor : shown;
}

// The current bitmap is handed in as the fallback, so an unknown type keeps the mark as it is,
// while type 0 gives null and hides it.
void ShowRecordMark(Views::Image& mark, int32_t type, bool active) {
  mark.OnSetBitmap(RecordMarkBitmap(type, active, mark.Bitmap));
  mark.OnSetVisible(mark.Bitmap != nullptr);
}

}  // namespace

// EPGProgramListItem

EPGProgramListItem::EPGProgramListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 530, 26));
  // The row activates on the Record key, and the list's OnActivateOption leads from there to
  // ToggleRecord.
  ActivateKey = Core::Record;
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_ProgramButtonFocus));
  OnSetNonfocused_TextFont(SkinBin::Art::Font(Fonts::EPGListFont0));
  OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::MediumFont));
  OnSetTextAlignH(0);
  OnSetTextGap(12);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  SetUpText(DateText, MakeRect(360, 0, 413, 27), Fonts::EPGListFont, "25.08");
  SetUpText(TimeText, MakeRect(420, 0, 473, 27), Fonts::EPGListFont, "12:30");
  RecordMark.OnSetBounds(MakeRect(414, 24, 434, 44));
  RecordMark.OnSetAlignH(1);
  RecordMark.OnSetAlignV(1);
  RecordMark.OnSetAutoSize(true);
  RecordMark.OnSetVisible(false);
  // The order must stay January to December, as OnSetStartTime indexes the names with a month
  // counted from 0.
  const XVariant<XStringConst>* months[12] = {
      &Strings::SID_MONTH_JAN, &Strings::SID_MONTH_FEB, &Strings::SID_MONTH_MAR, &Strings::SID_MONTH_APR,
      &Strings::SID_MONTH_MAY, &Strings::SID_MONTH_JUN, &Strings::SID_MONTH_JUL, &Strings::SID_MONTH_AUG,
      &Strings::SID_MONTH_SEP, &Strings::SID_MONTH_OCT, &Strings::SID_MONTH_NOV, &Strings::SID_MONTH_DEC};
  for (int32_t i = 0; i < 12; ++i) MonthNames[i] = Strings::Text(*months[i]);
  Add(&DateText, 0);
  Add(&TimeText, 0);
  Add(&RecordMark, 0);
}

XObject* EPGProgramListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  ShowProgrammeRow<EPGProgramListItem, EPGProgramListCourier>(*this, data);
  return data;
}

XObject* EPGProgramListItem::GetData(XObject* data) {
  return GiveProgrammeRow<EPGProgramListItem, EPGProgramListCourier>(*this, data);
}

void EPGProgramListItem::OnSetStartTime(Structures::LocalTime* time) {
  StartTime = time;
  if (!time) return;
  char day[8];
  std::snprintf(day, sizeof day, " %02d", static_cast<int>(time->Day));
  // Months run from 0 to 11: month 0 with day 5 gives January's name followed by " 05". A month
  // out of range contributes no name, which keeps the index inside MonthNames.
  XString month = time->Month >= 0 && time->Month < 12 ? static_cast<XString>(MonthNames[time->Month]) : nullptr;
  DateText.OnSetString(EwConcatString(month, EwNewStringAnsi(day)));
  TimeText.OnSetString(MainApp::DeviceInterface()->GetTimeAMPM(time->Hour, time->Minute));
  // Their widths place them.
  PostRefresh();
}

void EPGProgramListItem::OnSetRecordType(int32_t type) {
  RecordType = type;
  ShowRecordMark(RecordMark, type, RecordActive != 0);
}

void EPGProgramListItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  FollowCaption(DateText, CaptionText);
  FollowCaption(TimeText, CaptionText);
  // Time and date stand right-aligned before the record mark, whatever the
  // row's font; the title gives way to them.
  int32_t timeLeft = w - 32 - 4 - Core::RectWidth(TimeText.Bounds);
  int32_t dateWidth = Core::RectWidth(DateText.Bounds);
  int32_t dateLeft = timeLeft - 8 - dateWidth;
  CaptionText.OnSetBounds(MakeRect(TextGap, 0, std::min(365, dateLeft - 10), h));
  DateText.OnSetBounds(MakeRect(dateLeft, 0, dateLeft + dateWidth, h));
  TimeText.OnSetBounds(MakeRect(timeLeft, 0, timeLeft + Core::RectWidth(TimeText.Bounds), h));
  XPoint mark = Core::RectSize(RecordMark.Bounds);
  // The mark starts 32 before the right edge and is centred in height: one of 20 by 20 in a row 26
  // high spans 3 to 23.
  RecordMark.OnSetBounds(MakeRect(w - 32, (h - mark.Y) / 2, w - 32 + mark.X, (h - mark.Y) / 2 + mark.Y));
}

// EPGProgramList

EPGProgramList::EPGProgramList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 530, 228));
  MaxItemNum = 8;
  ItemClass = &EPGProgramListItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnActivateOption = Ew::MakeSlot<&EPGProgramList::ToggleRecord>(this);
  OnFocusOption = Ew::MakeSlot<&EPGProgramList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, DownIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
}

void EPGProgramList::OnSetm_channel(Structures::VirtualChannel* channel) {
  m_channel = channel;
  SkinBin::EPGEventsInfo_DB* table = ProgrammeTable(true);
  table->GetEventInfoByCount(channel, MaxItemNum);
  int32_t n = LoadedProgrammes(table);
  // A channel with fewer programmes than MaxItemNum gets only that many rows: 5 events give 5
  // rows.
  OnSetItemNum(std::min(MaxItemNum, n));
  if (DataSource) {
    DataSource->Num = n;
    // Num and Param must be current before Reload, since the rows are built from them; with an old
    // Param the recording marks would be looked up for the previous channel.
    DataSource->Param = ChannelKey(channel);
    Reload();
  } else {
    OnSetDataSource(Ew::New<ListDataSource>());
    DataSource->Num = n;
    DataSource->Param = ChannelKey(channel);
  }
  // Position 1 and index 0 both name the first row: one counts from 1, the other from 0.
  OnSetCurrentItemIndex(1);
  FocusedIndex = 0;
}

void EPGProgramList::UpdateEPGbyPage() {
  SkinBin::EPGEventsInfo_DB* table = ProgrammeTable(false);
  // Leaving before the waiting circle goes on keeps its two calls paired.
  if (!table || table->Complete) return;
  GuideWaitingCircle(this, 1, 1);
  table->GetEventInfoByPage(m_channel);
  if (DataSource) {
    // The new count is what lets the repeated scroll in HandlePagedKeys move into the rows just
    // read.
    DataSource->Num = LoadedProgrammes(table);
    DataSource->Param = ChannelKey(m_channel);
  }
  GuideWaitingCircle(this, 0, 0);
}

XObject* HandlePagedKeys(ListClass& list, Core::Event* event, bool (*morePages)(), void (*readPage)(ListClass& list)) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // The base handler is named explicitly here and below, because the list's own HandleEvent calls
  // this function and a virtual call would recurse.
  if (!key || !key->IsDown) return list.ListClass::HandleEvent(event);
  // Focus and cursor are noted before the key acts, to tell afterwards whether the cursor moved
  // under an unchanged focus.
  Core::View* focus = list.Focus;
  ListDataSource* source = list.DataSource;
  int32_t cursor = source ? source->Cursor : 0;
  uint16_t code = key->KeyCode;
  if (code == list.DecreaseKey) {
    list.ScrollItems(-1);
  } else if (code == list.IncreaseKey) {
    // A result of 0 counts as having hit the end. The page is then read and the step tried once
    // more; if the read brought nothing new, the list simply stays where it is. With more rows
    // still loaded nothing is read.
    if (list.ScrollItems(1) == 0 && morePages()) {
      readPage(list);
      list.ScrollItems(1);
    }
  } else if (code == list.PageUpKey) {
    list.ScrollPages(-1);
  } else if (code == list.PageDownKey) {
    if (list.ScrollPages(1) == 0 && morePages()) {
      readPage(list);
      list.ScrollPages(1);
    }
  } else {
    return list.ListClass::HandleEvent(event);
  }
  // When the list scrolls beneath the focus, say from row 7 to row 8 in the same bottom cell, the
  // focused object does not change. The slot is therefore signalled here, so that DoFocus still
  // learns of the new programme.
  if (list.DataSource && list.Focus.get() == focus && list.DataSource->Cursor != cursor)
    EwSignal(list.OnFocusOption, &list);
  // Raised for each of the four keys, even when nothing moved.
  EwSignal(list.FocusMove, &list);
  return &list;
}

XObject* EPGProgramList::HandleEvent(Core::Event* event) {
  return HandlePagedKeys(
      *this, event,
      [] {
        SkinBin::EPGEventsInfo_DB* table = ProgrammeTable(false);
        return table && !table->Complete;
      },
      [](ListClass& list) { static_cast<EPGProgramList&>(list).UpdateEPGbyPage(); });
}

void EPGProgramList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // In the full width of 530 the arrows start at 490 and 510, and at a height of 228 they stand at
  // 214, below the eight rows of 26, which end at 208.
  UpIndicator.OnSetBounds(Core::RectAt(UpIndicator.Bounds, XPoint{w - 40, h - 14}));
  DownIndicator.OnSetBounds(Core::RectAt(DownIndicator.Bounds, XPoint{w - 20, h - 14}));
}

void EPGProgramList::DoFocus(XObject*) {
  auto* item = Ew::Cast<EPGProgramListItem>(Focus.get());
  if (!item) return;
  // Stored before the signal, so that a handler of OnProgramChanged reads the new index.
  FocusedIndex = FocusedRow(this, item->ItemIndex);
  EwSignal(OnProgramChanged, this);
}

void EPGProgramList::ToggleRecord(XObject*) {
  auto* item = Ew::Cast<EPGProgramListItem>(Focus.get());
  if (!item) return;
  ToggleGuideRecord(this, item->RecordType, item->TimerId, item->ItemIndex, item->StartTime, item->Duration,
                    item->Text);
}

void EPGProgramList::HandleMessage(Structures::Message* message) {
  auto* item = Ew::Cast<EPGProgramListItem>(Focus.get());
  // The messages apply to the focused row alone, so without one they are dropped.
  if (!message || !item) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  switch (message->Id) {
    case Constants::MSG_UPDATE_RECORD_TYPE:
    case Constants::MSG_UPDATE_ALL_SCHEDULES: {
      Structures::TimerData* timer = device->EditedTimer;
      // With no edited timer the row becomes inactive but keeps its old timer id. The flag is set
      // ahead of OnSetRecordType, which reads it to pick the mark.
      item->RecordActive = timer && timer->Enable ? 1 : 0;
      // The row keeps the timer it now shows, so that deleting the
      // recording later acts on that timer.
      if (timer) item->TimerId = device->OnGetActiveTimerId();
      item->OnSetRecordType(device->OnGetTimerTimesType());
      break;
    }
    case Constants::MSG_DELETE_ITEM:
      // Only a row with a recording has a timer to give back.
      if (message->Parameter != kDeleteGuideRecord || item->RecordType <= 0) break;
      device->DB_CheckInTimerId(item->TimerId);
      device->ResetTimer(item->TimerId);
      device->DB_DeleteScheduledRecord(device->GetScheduleIdByTimerId(item->TimerId));
      // Type 0 hides the mark and also makes a second delete message for this row stop at the
      // check above, so the timer is not given back twice.
      item->OnSetRecordType(0);
      break;
    default:
      break;
  }
}

// The row data of the programme column: the channel is the list's.
XObject* ListDataSource::GetEPGProgramItemData(ListDataSource* source, int32_t row) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  // Undoes ChannelKey: 458754 / 65536 is 7 and the remainder is 2. Without a source both numbers
  // are 0.
  channel->Major = source ? source->Param / 65536 : 0;
  channel->Minor = source ? source->Param % 65536 : 0;
  return ProgrammeRow<EPGProgramListCourier>(row, channel);
}

// MiniGuideListItem

MiniGuideListItem::MiniGuideListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 30));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuide_ButtonFocus));
  OnSetFocused_TextColor(kMiniGuideFocusColor);
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetDefault_TextFont(medium);
  OnSetNonfocused_TextFont(medium);
  OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::EPGListFont));
  OnSetTextAlignH(0);
  SetUpText(TimeText, MakeRect(460, 0, 560, 20), Fonts::EPGListFont, "12:30AM");
  RecordMark.OnSetBounds(MakeRect(414, 24, 507, 117));
  RecordMark.OnSetAlignH(1);
  RecordMark.OnSetAlignV(1);
  RecordMark.OnSetAutoSize(true);
  RecordMark.OnSetVisible(false);
  Add(&TimeText, 0);
  Add(&RecordMark, 0);
}

XObject* MiniGuideListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  ShowProgrammeRow<MiniGuideListItem, MiniGuideListCourier>(*this, data);
  return data;
}

XObject* MiniGuideListItem::GetData(XObject* data) {
  return GiveProgrammeRow<MiniGuideListItem, MiniGuideListCourier>(*this, data);
}

void MiniGuideListItem::OnSetStartTime(Structures::LocalTime* time) {
  StartTime = time;
  // A null time leaves the old text standing; ShowProgrammeRow clears it.
  if (time) TimeText.OnSetString(MainApp::DeviceInterface()->GetTimeAMPM(time->Hour, time->Minute));
}

void MiniGuideListItem::OnSetRecordType(int32_t type) {
  RecordType = type;
  ShowRecordMark(RecordMark, type, RecordActive != 0);
}

void MiniGuideListItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  TimeText.OnSetBounds(MakeRect(12, 0, 12 + Core::RectWidth(TimeText.Bounds), h));
  XPoint mark = Core::RectSize(RecordMark.Bounds);
  // The mark is placed before the title, whose right edge is taken from it: in a row 500 wide the
  // mark starts at 468 and the title ends at 458.
  RecordMark.OnSetBounds(MakeRect(w - 32, (h - mark.Y) / 2, w - 32 + mark.X, (h - mark.Y) / 2 + mark.Y));
  CaptionText.OnSetBounds(MakeRect(100, 0, RecordMark.Bounds.Point1.X - 10, h));
  FollowCaption(TimeText, CaptionText);
}

// MiniGuideList

MiniGuideList::MiniGuideList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 540, 90));
  MaxItemNum = 3;
  // The 500 wide rows are inset by 20, which leaves 20 on either side of the 540 wide list; three
  // rows of 30 fill its height of 90.
  ItemXOffset = 20;
  ItemClass = &MiniGuideListItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnFocusOption = Ew::MakeSlot<&MiniGuideList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(0, 0, 20, 20), DownIndicator, MakeRect(0, 0, 20, 20));
}

void MiniGuideList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  // Reset after the base initialisation, so an index that DoFocus stored during it does not
  // survive.
  FocusedIndex = 0;
}

int32_t MiniGuideList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  SkinBin::EPGEventsInfo_DB* table = ProgrammeTable(true);
  table->GetEventInfoByCount(MainApp::DeviceInterface()->GetCurrentChannel(), ProgrammeCount);
  // The table is reloaded on each call. With no programmes the count is still 1, and ProgrammeRow
  // fills that row with the no-information text.
  return std::max(LoadedProgrammes(table), 1);
}

void MiniGuideList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

void MiniGuideList::DoFocus(XObject*) {
  auto* item = Ew::Cast<MiniGuideListItem>(Focus.get());
  if (!item) return;
  FocusedIndex = FocusedRow(this, item->ItemIndex);
  EwSignal(OnProgramChanged, this);
}

// The row data of the mini guide: the channel is the one watched.
XObject* ListDataSource::GetMiniGuideItemData(ListDataSource*, int32_t row) {
  return ProgrammeRow<MiniGuideListCourier>(row, MainApp::DeviceInterface()->GetCurrentChannel());
}

}  // namespace ListForm
