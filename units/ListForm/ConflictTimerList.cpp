/*
 * Turns the conflicting timers held by the device interface into list rows. The data is pulled:
 * the list counts the device's entries, a getter registered by the constructor copies one entry
 * into a courier, and the row's SetData spreads the courier over its views through the setters.
 * Refresh then lays the views out from left to right. The entries have to be loaded before the
 * base list initializes, and without a device the list has no rows.
 */
#include "units/ListForm/ConflictTimerList.h"

#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::ConflictTimerCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ConflictTimerListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ConflictTimerList, ListForm::ListClass)

namespace ListForm {

namespace {

namespace Art = SkinBin::Art;
using Core::MakeRect;

constexpr XColor kRowWhite{255, 255, 255, 255};

XString ConflictAnsi(const char* text) { return EwNewStringAnsi(text); }

void SetUpRowText(Views::Text& text, XRect bounds, const char* initial, bool autoSize) {
  text.OnSetBounds(bounds);
  text.OnSetString(ConflictAnsi(initial));
  text.OnSetFont(Art::Font(Fonts::EPGListFont));
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(autoSize);
  text.OnSetEllipsis(!autoSize);
  text.OnSetColor(kRowWhite);
}

// Whole minutes count and left-over seconds are dropped: 59 seconds give "On Time", 150 give 2
// minutes. Beyond longest, or from minus one minute down, no branch applies and the text stays
// empty, so 660 seconds are blank with a limit of 10 but read "11 mins +" with a limit of 60.
XString MarginText(int32_t seconds, int32_t longest, const char* sign) {
  int32_t minutes = seconds / 60;
  char text[24] = "";
  if (minutes == 0)
    std::snprintf(text, sizeof text, "On Time");
  else if (minutes == 1)
    std::snprintf(text, sizeof text, "1 min %s", sign);
  else if (minutes >= 2 && minutes <= longest)
    std::snprintf(text, sizeof text, "%d mins %s", static_cast<int>(minutes), sign);
  return ConflictAnsi(text);
}

// Puts a view at x in the row. A picture keeps its size, ignores width and is centred in height:
// 23 high in a row of 27 gives y = 2, and one taller than the row gets a negative y. A text takes
// the given width and the full row height.
template <class V>
void PlaceView(V& view, int32_t x, int32_t width, int32_t rowHeight, bool image) {
  XPoint size = Core::RectSize(view.Bounds);
  if (image) {
    int32_t y = (rowHeight - size.Y) / 2;
    view.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
  } else {
    view.OnSetBounds(MakeRect(x, 0, x + width, rowHeight));
  }
}

}  // namespace

XString StartEarlyText(int32_t seconds) { return MarginText(seconds, 10, "-"); }
XString EndDelayText(int32_t seconds) { return MarginText(seconds, 60, "+"); }

// ConflictTimerListItem

ConflictTimerListItem::ConflictTimerListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  // The positions given to the cells added below are provisional, since Refresh works them out
  // anew; of their bounds only a picture's size carries over, because PlaceView reads it. The
  // sample texts stand until a setter replaces them.
  OnSetBounds(MakeRect(0, 0, 780, 27));
  OnSetNonfocused_TextColor(XColor{200, 200, 200, 255});
  OnSetNonfocused_TextFont(Art::Font(Fonts::EPGListFont0));
  OnSetFocused_TextFont(Art::Font(Fonts::MediumFont));
  OnSetTextAlignH(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  OnSetTextGap(12);
  IconImage.OnSetBounds(MakeRect(470, -20, 563, 73));
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  SetUpRowText(TimeText, MakeRect(420, 0, 473, 27), "12:30PM", false);
  RepeatImage.OnSetBounds(MakeRect(414, 24, 507, 117));
  RepeatImage.OnSetBitmap(Art::Bitmap(Bitmaps::EPG_RecordTypeEveryday));
  RepeatImage.OnSetAlignH(1);
  RepeatImage.OnSetAlignV(1);
  RepeatImage.OnSetAutoSize(true);
  InputImage.OnSetBounds(MakeRect(8, 1, 39, 24));
  InputImage.OnSetBitmap(Art::Bitmap(Bitmaps::BannerRF2Input));
  SetUpRowText(ChannelText, MakeRect(40, 0, 119, 27), "222-222", false);
  SetUpRowText(DurationText, MakeRect(466, 8, 515, 32), "12:30", false);
  ActiveImage.OnSetBounds(MakeRect(830, 0, 850, 20));
  ActiveImage.OnSetBitmap(Art::Bitmap(Bitmaps::CheckBox));
  ActiveImage.OnSetAlignH(1);
  ActiveImage.OnSetAlignV(1);
  ActiveImage.OnSetAutoSize(true);
  SetUpRowText(StartEarlyText, MakeRect(496, 0, 545, 24), "10 mins -", false);
  SetUpRowText(EndDelayText, MakeRect(556, 8, 605, 32), "60 mins +", false);
  for (Core::View* view : std::initializer_list<Core::View*>{&TimeText, &RepeatImage, &InputImage, &ChannelText,
                                                             &DurationText, &ActiveImage, &StartEarlyText,
                                                             &EndDelayText})
    Add(view, 0);
}

void ConflictTimerListItem::OnSetActive(bool value) {
  Active = value;
  ActiveImage.OnSetBitmap(Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void ConflictTimerListItem::OnSetRecordStartTime(Structures::LocalTime* value) {
  RecordStartTime = value;
  if (!value) return;
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface())
    TimeText.OnSetString(device->GetTimeAMPM(value->Hour, value->Minute));
}

void ConflictTimerListItem::OnSetTunerId(int32_t value) {
  TunerId = value;
  InputImage.OnSetBitmap(Art::Bitmap(value != 0 ? Bitmaps::BannerRF2Input : Bitmaps::BannerRF1Input));
}

void ConflictTimerListItem::OnSetTimesType(int32_t value) {
  TimesType = value;
  RepeatImage.OnSetBitmap(RecordMarkBitmap(value, true, RepeatImage.Bitmap));
}

// Hours and minutes, with left-over seconds dropped: 5430 seconds are 1 hour and 90 % 60 = 30
// minutes, shown as 01:30.
void ConflictTimerListItem::OnSetRecordDuration(int32_t seconds) {
  RecordDuration = seconds;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
  DurationText.OnSetString(ConflictAnsi(text));
}

void ConflictTimerListItem::OnSetStartEarly(int32_t seconds) {
  StartEarly = seconds;
  // The namespace is spelled out because the member view of the same name hides the function here;
  // the same holds in OnSetEndDelay.
  StartEarlyText.OnSetString(ListForm::StartEarlyText(seconds));
}

void ConflictTimerListItem::OnSetEndDelay(int32_t seconds) {
  EndDelay = seconds;
  EndDelayText.OnSetString(ListForm::EndDelayText(seconds));
}

// Takes over as much as the courier holds. An object that is not a ConflictTimerCourier turns the
// row into a notice and drops its start time.
XObject* ConflictTimerListItem::SetData(XObject* data) {
  auto* courier = Ew::Cast<ConflictTimerCourier>(data);
  if (!courier) {
    TimeText.OnSetString(nullptr);
    OnSetText(ConflictAnsi("No Information Available"));
    ItemIndex = 0;
    RecordStartTime = nullptr;
    return data;
  }
  ListItem::SetData(courier);
  TimerId = courier->TimerId;
  OnSetRecordStartTime(courier->RecordStartTime);
  OnSetRecordDuration(courier->RecordDuration);
  // An entry without timer data brings only its id and title; the fields below would be mere
  // defaults, so they are not taken over.
  if (!courier->HasTimer) return data;
  ChannelMajor = courier->ChannelMajor;
  ChannelMinor = courier->ChannelMinor;
  ChannelText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(true, ChannelMajor, ChannelMinor));
  MapId = courier->MapId;
  OnSetTunerId(courier->TunerId);
  OnSetActive(courier->Active);
  OnSetTimesType(courier->TimesType);
  SourceType = courier->SourceType;
  Status = courier->Status;
  OnSetStartEarly(courier->StartEarly);
  OnSetEndDelay(courier->EndDelay);
  return data;
}

XObject* ConflictTimerListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ConflictTimerCourier>(data);
  if (!courier) courier = Ew::New<ConflictTimerCourier>();
  ListItem::GetData(courier);
  courier->TimerId = TimerId;
  courier->RecordStartTime = RecordStartTime;
  courier->RecordDuration = RecordDuration;
  courier->ChannelMajor = ChannelMajor;
  courier->ChannelMinor = ChannelMinor;
  courier->MapId = MapId;
  courier->TunerId = TunerId;
  courier->Active = Active;
  courier->TimesType = TimesType;
  courier->SourceType = SourceType;
  courier->Status = Status;
  courier->StartEarly = StartEarly;
  courier->EndDelay = EndDelay;
  // Set so that a row given this courier takes over all the fields; SetData stops early without
  // it.
  courier->HasTimer = true;
  return courier;
}

// Each cell starts from an edge of the one placed before it, so the order of the calls matters.
// With an input picture 31 wide the channel spans 41 to 105, the title 109 to 303, the start time
// 313 to 393 and the duration 401 to 461.
void ConflictTimerListItem::Refresh() {
  ListItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  PlaceView(InputImage, 4, 0, h, true);
  PlaceView(ChannelText, InputImage.Bounds.Point2.X + 6, 64, h, false);
  int32_t captionX = ChannelText.Bounds.Point2.X + 4;
  CaptionText.OnSetBounds(MakeRect(captionX, 0, captionX + 194, h));
  PlaceView(TimeText, CaptionText.Bounds.Point2.X + 10, 80, h, false);
  PlaceView(DurationText, TimeText.Bounds.Point2.X + 8, 60, h, false);
  PlaceView(StartEarlyText, DurationText.Bounds.Point2.X + 4, 100, h, false);
  PlaceView(EndDelayText, StartEarlyText.Bounds.Point2.X + 4, 100, h, false);
  PlaceView(RepeatImage, EndDelayText.Bounds.Point2.X + 10, 0, h, true);
  // Measured from the left edge of the repeat picture, not its right, so the check box keeps its
  // column whatever the width of that picture.
  PlaceView(ActiveImage, RepeatImage.Bounds.Point1.X + 60, 0, h, true);
  // Runs after the base Refresh so that the cells copy the font and colour the caption has by
  // then. Equal values are skipped, so an unchanged row sets nothing.
  for (Views::Text* text : {&ChannelText, &TimeText, &DurationText, &StartEarlyText, &EndDelayText}) {
    if (text->Font != CaptionText.Font) text->OnSetFont(CaptionText.Font);
    XColor a = text->Color, b = CaptionText.Color;
    if (a.Red != b.Red || a.Green != b.Green || a.Blue != b.Blue || a.Alpha != b.Alpha) text->OnSetColor(b);
  }
}

// ConflictTimerList

ConflictTimerList::ConflictTimerList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 780, 101));
  MaxItemNum = 3;
  ItemClass = &ConflictTimerListItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  SetUpIndicators(*this, PrevIndicator, MakeRect(740, 87, 756, 97), Bitmaps::EPG_ListScrollUp, NextIndicator,
                  MakeRect(760, 87, 776, 97), Bitmaps::EPG_ListScrollDown);
  // The table in Getters.cpp has no entry for this class, so the list registers its own getter.
  // Each new list does so again, which just overwrites the same entry.
  ListDataSource::RegisterGetter(&ConflictTimerList::EwClass, &ConflictTimerList::GetConflictTimerItemData);
}

void ConflictTimerList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The info object is made once and then kept by the device, so a reopened list refills it
  // instead of making another. Loading comes before the base Initialize because the row count and
  // the row data are read from it.
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) {
    if (!device->ConflictTimerList) device->ConflictTimerList = Ew::New<SkinBin::ConflictTimerInfo>();
    device->ConflictTimerList->GetEventInfoByCount(device, 0);
  }
  ListClass::Initialize(parameter);
}

void ConflictTimerList::Refresh() {
  ListClass::Refresh();
  PrevIndicator.OnSetBounds(MakeRect(740, 87, 756, 97));
  NextIndicator.OnSetBounds(MakeRect(760, 87, 776, 97));
}

int32_t ConflictTimerList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device && device->ConflictTimerList ? device->ConflictTimerList->GetNumEvents() : 0;
}

// Hands back a courier filled as far as the data reaches: just the index for a row outside the
// list, id and title for an entry without a timer, otherwise the timer's values too, with HasTimer
// set.
XObject* ConflictTimerList::GetConflictTimerItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ConflictTimerCourier>();
  courier->ItemIndex = row;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::ConflictTimerInfo* info = device ? device->ConflictTimerList.get() : nullptr;
  if (!info || info->GetNumEvents() <= 0) return courier;
  // Events is indexed directly below, so the row has to lie within the array's capacity as well as
  // within the reported number.
  if (row < 0 || row >= info->GetNumEvents() || row >= SkinBin::ConflictTimerInfo::Capacity) return courier;
  SkinBin::ConflictTimerData* entry = info->Events[row];
  if (!entry) return courier;
  courier->TimerId = entry->TimerId;
  courier->Text = entry->Title;
  Structures::TimerData* timer = entry->Timer;
  if (!timer) return courier;
  courier->HasTimer = true;
  courier->RecordStartTime = timer->StartTime;
  courier->RecordDuration = timer->Duration;
  courier->ChannelMajor = timer->Major;
  courier->ChannelMinor = timer->Minor;
  courier->MapId = timer->MapId;
  courier->TunerId = timer->Source != 0 ? 1 : 0;
  courier->Active = timer->Enable;
  courier->TimesType = timer->TimesType;
  courier->SourceType = timer->SourceType;
  courier->StartEarly = timer->StartEarly;
  courier->EndDelay = timer->EndDelay;
  return courier;
}

}  // namespace ListForm
