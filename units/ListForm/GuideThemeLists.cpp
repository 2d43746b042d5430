// The guide's theme columns: theme names with a dwell report, and the
// theme's programmes on all channels, paged eight at a time.
#include "units/ListForm/GuideThemeLists.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::EPGThemeNameCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::EPGThemeNameItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::EPGThemeNameList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::EPGThemeProgramListCourier, ListForm::EPGProgramListCourier)
EW_DEFINE_CLASS(ListForm::EPGThemeProgramListItem, ListForm::EPGProgramListItem)
EW_DEFINE_CLASS(ListForm::EPGThemeProgramList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kThemeNameColor{40, 188, 249, 255};
constexpr XColor kThemeWhite{255, 255, 255, 255};
constexpr const char* kThemeNames[EPGThemeNameList::ThemeCount] = {
    "Movie",     "Sports",  "Children", "News",     "Religious",     "History",
    "Educational", "Reality", "Cooking", "Shopping", "Entertainment", "Travel"};
// The programme's input when it is not the antenna's own tuner.
constexpr int32_t kDigitalTunerSource = 29;

// The table hangs on the device wrapper, so the list, its key handling and the row data all work
// on the same one. Only OnSetTheme asks for it to be created; the others get null until a theme
// has been set.
SkinBin::DB_EPGThemeInfo* ThemeTable(bool create) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->EPGThemeProgramList && create) device->EPGThemeProgramList = Ew::New<SkinBin::DB_EPGThemeInfo>();
  return device->EPGThemeProgramList;
}

// The number of usable rows: 0 without a table, and never above Capacity whatever the table
// reports, so it can serve as the upper limit for indexing Events.
int32_t ThemeIds(SkinBin::DB_EPGThemeInfo* table) {
  return table ? std::clamp(table->GetNumEvents(), 0, SkinBin::DB_EPGThemeInfo::Capacity) : 0;
}

void SetUpRowText(Views::Text& text, XRect bounds) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  text.OnSetColor(kThemeWhite);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetEllipsis(true);
  // A placeholder that stands until SetData brings the row's own channel.
  text.OnSetString(EwNewStringAnsi("222-222"));
}

}  // namespace

// A row outside 0 to 11 gives a null string. ThemeCount sizes the name table and is also the
// list's row count, so a new theme needs both changed together.
XString ThemeName(int32_t row) {
  return row >= 0 && row < EPGThemeNameList::ThemeCount ? EwNewStringAnsi(kThemeNames[row]) : nullptr;
}

// EPGThemeNameItem

EPGThemeNameItem::EPGThemeNameItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 250, 26));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_ThemeNameFocus));
  Resources::Font* listFont = SkinBin::Art::Font(Fonts::EPGListFont);
  OnSetDefault_TextFont(listFont);
  OnSetFocused_TextFont(listFont);
  OnSetNonfocused_TextFont(SkinBin::Art::Font(Fonts::MediumFont));
  OnSetDefault_TextColor(kThemeNameColor);
  OnSetIsDefault(true);
  OnSetTextAlignH(0);
  OnSetTextGap(15);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  FocusArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListRightArrow));
  FocusArrow.OnSetBounds(MakeRect(230, 0, 240, 25));
  FocusArrow.OnSetAutoSize(true);
  // Hidden from the start, because only HandleFocus switches it and a row that never had the focus
  // would otherwise show it.
  FocusArrow.OnSetVisible(false);
  PictureArea.OnSetBounds(MakeRect(8, 1, 39, 24));
  Add(&PictureArea, 0);
  Add(&FocusArrow, 0);
}

XObject* EPGThemeNameItem::SetData(XObject* data) {
  ListItem::SetData(data);
  return data;
}

// Fills the courier passed in if it has the right type, else a new one. The caller must therefore
// use the returned object, which may not be the one it gave.
XObject* EPGThemeNameItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<EPGThemeNameCourier>(data);
  if (!courier) courier = Ew::New<EPGThemeNameCourier>();
  ListItem::GetData(courier);
  return courier;
}

void EPGThemeNameItem::HandleFocus(bool focused) {
  ListItem::HandleFocus(focused);
  FocusArrow.OnSetVisible(focused);
}

void EPGThemeNameItem::Refresh() {
  ListItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  XPoint picture = Core::RectSize(PictureArea.Bounds);
  // The picture is placed before the caption, which starts from its right edge. In a row 26 high
  // with a gap of 15, the 31 by 23 picture goes to (15, 1) and ends at 46; the caption then runs
  // from 51 to 224, 6 short of the arrow at 230.
  PictureArea.OnSetBounds(Core::RectAt(PictureArea.Bounds, XPoint{TextGap, (h - picture.Y) / 2}));
  CaptionText.OnSetBounds(MakeRect(PictureArea.Bounds.Point2.X + 5, 0, FocusArrow.Bounds.Point1.X - 6, h));
}

// EPGThemeNameList

EPGThemeNameList::EPGThemeNameList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 250, 228));
  MaxItemNum = 8;
  ItemClass = &EPGThemeNameItem::EwClass;
  WrapAround = true;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnFocusOption = Ew::MakeSlot<&EPGThemeNameList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, DownIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  // The timer fires once, DwellTime after it is enabled; the period of 0 means no repeat.
  DwellTimer.OnSetBegin(DwellTime);
  DwellTimer.OnSetPeriod(0);
  DwellTimer.OnSetOnTrigger(Ew::MakeSlot<&EPGThemeNameList::TuneToChannel>(this));
}

void EPGThemeNameList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

void EPGThemeNameList::DoFocus(XObject*) {
  // Switching off first is what restarts the wait, since enabling a timer that already runs would
  // not. Scrolling quickly through the names thus reports only the one where the focus stays.
  DwellTimer.OnSetEnabled(false);
  DwellTimer.OnSetEnabled(true);
}

void EPGThemeNameList::TuneToChannel(XObject*) {
  DwellTimer.OnSetEnabled(false);
  // The theme is stored before the signal, so that the receiver can read it from FocusedTheme. If
  // the focus is on no theme row, the earlier theme stays.
  if (auto* row = Ew::Cast<EPGThemeNameItem>(Focus.get())) FocusedTheme = row->Text;
  EwSignal(OnFocusChanged, this);
}

XObject* ListDataSource::GetEPGThemeNameItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<EPGThemeNameCourier>();
  courier->ItemIndex = row;
  courier->Text = ThemeName(row);
  return courier;
}

// EPGThemeProgramListItem

EPGThemeProgramListItem::EPGThemeProgramListItem(XObject* link, XHandle argument)
    : EPGProgramListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 620, 26));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_ThemeProgramFocus));
  SetUpRowText(ChannelNumberText, MakeRect(10, 0, 83, 24));
  // Only the number sizes itself to its text; Refresh reads the resulting width back when it
  // places the field.
  ChannelNumberText.OnSetAutoSize(true);
  SetUpRowText(ChannelNameText, MakeRect(84, 0, 157, 24));
  Add(&ChannelNumberText, 0);
  Add(&ChannelNameText, 0);
}

XObject* EPGThemeProgramListItem::SetData(XObject* data) {
  EPGProgramListItem::SetData(data);
  // A courier of another type still reaches the base class but leaves the channel fields as they
  // were. Fields read here must also be written in GetData, or they are lost when a row's data is
  // passed on.
  if (auto* courier = Ew::Cast<EPGThemeProgramListCourier>(data)) {
    TunerId = courier->TunerId;
    MapId = courier->MapId;
    Major = courier->Major;
    Minor = courier->Minor;
    ChannelNumberText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(true, Major, Minor));
    OnSetChannelName(courier->ChannelName);
  }
  return data;
}

XObject* EPGThemeProgramListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<EPGThemeProgramListCourier>(data);
  if (!courier) courier = Ew::New<EPGThemeProgramListCourier>();
  EPGProgramListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->MapId = MapId;
  courier->TunerId = TunerId;
  courier->ChannelName = ChannelName;
  return courier;
}

// Keeps the stored name and the visible text in step; assigning ChannelName directly would change
// only what GetData returns.
void EPGThemeProgramListItem::OnSetChannelName(XString name) {
  ChannelName = name;
  ChannelNameText.OnSetString(name);
}

void EPGThemeProgramListItem::Refresh() {
  EPGProgramListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  ChannelNumberText.OnSetBounds(MakeRect(TextGap, 0, TextGap + Core::RectWidth(ChannelNumberText.Bounds), h));
  ChannelNameText.OnSetBounds(MakeRect(80, 0, 220, h));
  // The columns build on each other: the name ends at 220, so the title runs from 225 to 450 and
  // the date starts at 460. The time is measured from the right edge instead, at 522 in a row 620
  // wide. Date and time keep their own widths.
  CaptionText.OnSetBounds(MakeRect(ChannelNameText.Bounds.Point2.X + 5, 0, 450, h));
  FollowCaption(ChannelNumberText, CaptionText);
  FollowCaption(ChannelNameText, CaptionText);
  int32_t dateWidth = Core::RectWidth(DateText.Bounds), timeWidth = Core::RectWidth(TimeText.Bounds);
  DateText.OnSetBounds(MakeRect(CaptionText.Bounds.Point2.X + 10, 0, CaptionText.Bounds.Point2.X + 10 + dateWidth, h));
  TimeText.OnSetBounds(MakeRect(w - 98, 0, w - 98 + timeWidth, h));
}

// EPGThemeProgramList

EPGThemeProgramList::EPGThemeProgramList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 620, 228));
  MaxItemNum = 8;
  ItemClass = &EPGThemeProgramListItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnActivateOption = Ew::MakeSlot<&EPGThemeProgramList::ToggleRecord>(this);
  OnFocusOption = Ew::MakeSlot<&EPGThemeProgramList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, DownIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
}

// Starts a new query on the shared table. Start time, theme, tuner and offset must all be set
// before GetEventInfoByCount, which is given only the device and so takes them from the table.
void EPGThemeProgramList::OnSetTheme(XString theme) {
  Theme = theme;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::DB_EPGThemeInfo* table = ThemeTable(true);
  table->From = device->GetCurrentTime();
  table->Theme = theme;
  table->TunerId = device->GetCurrentTunerId();
  table->Offset = 0;
  table->GetEventInfoByCount(device);
  int32_t n = ThemeIds(table);
  // At most one page of rows at first: 12 programmes found give 8 rows, 3 give 3. Further pages
  // come through UpdateThemebyPage.
  OnSetItemNum(std::min(MaxItemNum, n));
  // The data source is made once, for the first theme. Later themes reuse it and need Reload,
  // because the rows on screen still hold the old theme's programmes.
  if (DataSource) {
    DataSource->Num = ItemNum;
    Reload();
  } else {
    OnSetDataSource(Ew::New<ListDataSource>());
    DataSource->Num = ItemNum;
  }
  OnSetCurrentItemIndex(1);
  FocusedIndex = 0;
}

void EPGThemeProgramList::UpdateThemebyPage() {
  SkinBin::DB_EPGThemeInfo* table = ThemeTable(false);
  // Leaving before the waiting circle is shown matters: past this point each showing is paired
  // with the hiding call at the end.
  if (!table || table->Complete) return;
  GuideWaitingCircle(this, 1, 1);
  table->GetEventInfoByPage(MainApp::DeviceInterface());
  // While more may follow, the row count is taken as full pages, so Loaded 2 gives 16. Once the
  // table is complete the true number counts, for example 19 rather than 24.
  if (DataSource) DataSource->Num = table->Complete ? ThemeIds(table) : table->Loaded * MaxItemNum;
  GuideWaitingCircle(this, 0, 0);
}

// HandlePagedKeys gets two callbacks: whether more programmes can be read, and how to read them.
// The first looks the table up afresh on each call, since OnSetTheme may have created or refilled
// it meanwhile.
XObject* EPGThemeProgramList::HandleEvent(Core::Event* event) {
  return HandlePagedKeys(
      *this, event,
      [] {
        SkinBin::DB_EPGThemeInfo* table = ThemeTable(false);
        return table && !table->Complete;
      },
      [](ListClass& list) { static_cast<EPGThemeProgramList&>(list).UpdateThemebyPage(); });
}

void EPGThemeProgramList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Both arrows sit side by side in the bottom right corner, unlike those of the theme names: in a
  // list of 620 by 228 they go to (580, 214) and (600, 214).
  UpIndicator.OnSetBounds(Core::RectAt(UpIndicator.Bounds, XPoint{w - 40, h - 14}));
  DownIndicator.OnSetBounds(Core::RectAt(DownIndicator.Bounds, XPoint{w - 20, h - 14}));
}

void EPGThemeProgramList::DoFocus(XObject*) {
  auto* item = Ew::Cast<EPGThemeProgramListItem>(Focus.get());
  if (!item) return;
  // The data source's cursor is preferred; the row's own index serves when there is no data source
  // or the cursor is negative. FocusedIndex is set before the signal so that the receiver sees the
  // new row.
  FocusedIndex = DataSource && DataSource->Cursor >= 0 ? DataSource->Cursor : item->ItemIndex;
  EwSignal(OnProgramChanged, this);
}

void EPGThemeProgramList::ToggleRecord(XObject*) {
  auto* item = Ew::Cast<EPGThemeProgramListItem>(Focus.get());
  if (!item) return;
  // The recording is of the programme's own channel, not of the one watched.
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Source, channel and map id go to the device before the request is made, because the request
  // has no channel fields. The final true tells the dialog that the channel is already set. A
  // tuner id of 0 selects source 0, any other the digital tuner.
  device->OnSetTimerSource(item->TunerId != 0 ? kDigitalTunerSource : 0);
  device->OnSetTimerChannel(device->UniteChannelNum(item->Major, item->Minor));
  device->OnSetTimerMapId(item->MapId);
  ToggleGuideRecord(this, item->RecordType, item->TimerId, item->ItemIndex, item->StartTime, item->Duration,
                    item->Text, true);
}

// Brings the focused row up to date after a timer has changed; other rows are not touched. Without
// an edited timer the row counts as inactive and keeps its timer id, while the record type is read
// from the device in either case.
void EPGThemeProgramList::HandleMessage(Structures::Message* message) {
  auto* item = Ew::Cast<EPGThemeProgramListItem>(Focus.get());
  if (!message || !item) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (message->Id == Constants::MSG_UPDATE_RECORD_TYPE || message->Id == Constants::MSG_UPDATE_ALL_SCHEDULES) {
    Structures::TimerData* timer = device->EditedTimer;
    item->RecordActive = timer && timer->Enable ? 1 : 0;
    if (timer) item->TimerId = device->OnGetActiveTimerId();
    item->OnSetRecordType(device->OnGetTimerTimesType());
  }
}

XObject* ListDataSource::GetEPGThemeProgramItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<EPGThemeProgramListCourier>();
  courier->ItemIndex = row;
  SkinBin::DB_EPGThemeInfo* table = ThemeTable(false);
  // Covers both a missing table and an empty one, so the code below can use the table without a
  // null check. The row then shows a notice in place of a title.
  if (ThemeIds(table) == 0) {
    courier->Text = Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
    return courier;
  }
  SkinBin::DB_EPGThemeData* entry = row >= 0 && row < ThemeIds(table) ? table->Events[row].get() : nullptr;
  // A row past the programmes read so far, possible while the row count is rounded up to full
  // pages, stays blank and carries only its index.
  if (!entry) return courier;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  courier->StartTime = entry->StartTime;
  courier->Text = entry->Title;
  // Seconds become whole minutes and the rest is dropped: 5459 gives 90, which ToggleGuideRecord
  // turns back into 5400.
  courier->Duration = entry->Duration / 60;
  courier->Major = entry->Major;
  courier->Minor = entry->Minor;
  courier->MapId = device->OnGetAntCableIn();
  courier->TunerId = table->TunerId;
  courier->ChannelName = entry->ChannelName;
  // The status is looked up by channel and start time together. Without one, the recording fields
  // stay as the new courier has them.
  if (SkinBin::ScheduledRecordData* status =
          device->GetEPGProgramStatus(courier->TunerId, courier->MapId, courier->Major, courier->Minor, entry->StartTime)) {
    courier->TimerId = status->Info1;
    courier->RecordActive = status->Info2 != 0 ? 1 : 0;
    courier->RecordType = status->Info6;
  }
  return courier;
}

}  // namespace ListForm
