/*
 * Shows the recordings held in the device interface's table as list rows. Initialize has the table
 * filled, RecordedRow copies one entry into a courier, SetData unpacks the courier into a row's
 * fields and views, and Refresh lays those views out from left to right. DoFocus then copies the
 * focused row's fields into the list and signals OnProgramChanged. Both lists work on the same
 * table, so Initialize has to set its preview flag before each fill.
 */
#include "units/Record/RecordedLists.h"
#include "units/Record/RowFields.h"
#include "units/Record/RowTexts.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Core/Geometry.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/RowLook.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::RecordedShowsListCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::RecordedShowsListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::RecordedShowsListBase, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::RecordedShowsList, ListForm::RecordedShowsListBase)
EW_DEFINE_CLASS(ListForm::Last5RecordedShowsList, ListForm::RecordedShowsListBase)

namespace ListForm {

using Core::MakeRect;

namespace {

SkinBin::DB_RecordedInfo* ShowTable() { return MainApp::DeviceInterface()->RecordedShowsList; }

// A missing table counts as empty, and a count outside 0 to Capacity is clamped, so an index below
// the result never goes past Capacity.
int32_t LoadedShows(const SkinBin::DB_RecordedInfo* table) {
  return table ? std::clamp(table->NumEvents, 0, SkinBin::DB_RecordedInfo::Capacity) : 0;
}

// The file name from the character after the mount point on, when the
// name holds it; else the whole name.
XString AfterMountPoint(XString name, XString mountPoint) {
  int32_t length = EwGetStringLength(name), mount = EwGetStringLength(mountPoint);
  if (length <= 0) return name;
  // With "/mnt/usb/rec/a.ts" (17 characters) and mount point "/mnt/usb" (8), the match is at 0 and
  // the last 17 - 0 - 8 = 9 characters stay: "/rec/a.ts".
  int32_t at = mount > 0 ? EwStringFind(name, mountPoint, 0) : -1;
  if (at >= 0) return EwStringRight(name, length - at - mount);
  // No disk to name it within (the disk is out): the file, as it would show
  // within its disk, rather than a path too long for its column.
  int32_t slash = -1;
  for (int32_t i = 0; i < length; ++i)
    if (name[i] == u'/') slash = i;
  // Cuts at the last slash and keeps it: in "/mnt/usb/rec/a.ts" that is index 12, which leaves
  // "/a.ts". Without a slash, or with one only at the start, the whole name stays.
  return slash > 0 ? EwStringRight(name, length - slash) : name;
}

// Builds the courier for one row. It ends in one of three ways: the message row for an empty
// table, a blank courier for a bad index or an empty slot, or a filled courier. InfoValid is true
// in the last case alone.
XObject* RecordedRow(ListDataSource* source, int32_t index) {
  auto* courier = Ew::New<RecordedShowsListCourier>();
  courier->ItemIndex = index;
  SkinBin::DB_RecordedInfo* table = ShowTable();
  int32_t loaded = LoadedShows(table);
  if (loaded <= 0) {
    courier->Text = Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
    courier->Description = courier->Text;
    return courier;
  }
  SkinBin::RecordedShowData* entry = index >= 0 && index < loaded ? table->Events[index].get() : nullptr;
  if (!entry) return courier;
  courier->InfoValid = true;
  courier->Text = entry->Title;
  courier->EntryFlag = entry->Info2;
  courier->RecordStartTime = entry->RecordStartTime;
  // The table counts in minutes, the courier in seconds: 90 becomes 5400, which DurationText shows
  // as "01:30".
  courier->RecordDuration = entry->RecordDuration * 60;
  courier->Description = entry->Description;
  courier->EntryNumber = entry->Info1;
  courier->EntryKey = entry->RecordId;
  courier->ChannelMajor = entry->Major;
  courier->ChannelMinor = entry->Minor;
  courier->SecondTime = entry->StartTime;
  courier->EntryValue = entry->Duration;
  courier->TunerId = entry->TunerId;
  courier->MapId = entry->AntCable;
  // The source's string parameter serves as the mount point. Without a source it is null, and the
  // name is cut at its last slash instead.
  courier->FileName = AfterMountPoint(entry->Info3, source ? static_cast<XString>(source->StringParam) : nullptr);
  courier->ProgramTitle = entry->Title;
  // A show on the disk's list has been recorded to its end.
  courier->Status = Constants::XPM_RECORD_STATUS_COMPLETE;
  courier->CaptionFlag = entry->StatusIcon;
  courier->Rating = entry->Rating;
  return courier;
}

// Registers RecordedRow under each concrete list class, since both lists build their rows in the
// same way.
struct RecordedGetterEntry {
  RecordedGetterEntry() {
    ListDataSource::RegisterGetter(&RecordedShowsList::EwClass, &RecordedRow);
    ListDataSource::RegisterGetter(&Last5RecordedShowsList::EwClass, &RecordedRow);
  }
};

void SetUpRecordedList(RecordedShowsListBase& list, int32_t rows, int32_t height) {
  // A function-local static is constructed once, on the first call, so the first list built
  // registers the getter for both classes and later lists skip it.
  static RecordedGetterEntry entered;
  list.OnSetBounds(MakeRect(0, 0, 890, height));
  list.MaxItemNum = rows;
  list.ItemClass = &RecordedShowsListItem::EwClass;
  list.PageUpKey = Core::SkipBack;
  list.PageDownKey = Core::SkipForward;
  // Ties the focus to DoFocus, which keeps the list's published fields in step with the focused
  // row.
  list.OnFocusOption = Ew::MakeSlot<&RecordedShowsListBase::DoFocus>(&list);
}

}  // namespace

// RecordedShowsListItem

RecordedShowsListItem::RecordedShowsListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  // Names has to be loaded before a start time is set, because ShowDateText takes the month's name
  // from it.
  Names.Load();
  Record::SetUpRow(*this);
  // The strings and places given here are only a starting state: SetData replaces the strings, and
  // Refresh places the views anew.
  Record::SetUpRowText(DateText, MakeRect(360, 0, 413, 27), "Dec 30", true);
  Record::SetUpRowText(TimeText, MakeRect(420, 0, 473, 27), "12:30PM", true);
  // This size lasts, unlike the position: PlaceRowImage keeps an image's width and height, so the
  // input mark stays 31 x 23.
  InputImage.OnSetBounds(MakeRect(8, 1, 39, 24));
  InputImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerRF2Input));
  Record::SetUpRowText(ChannelText, MakeRect(40, 0, 119, 27), "222-222", false);
  ChannelText.OnSetEllipsis(true);
  Record::SetUpRowText(FileNameText, MakeRect(450, 0, 499, 24), "File Name", false);
  FileNameText.OnSetEllipsis(true);
  Record::SetUpRowText(DurationText, MakeRect(466, 8, 515, 32), "12:30", true);
  Record::SetUpRowImage(StatusImage, MakeRect(690, 0, 710, 20), Bitmaps::RecordStatusWillRecord);
  for (Core::View* view : std::initializer_list<Core::View*>{&DateText, &TimeText, &InputImage, &ChannelText,
                                                             &FileNameText, &DurationText, &StatusImage})
    Add(view, 0);
}

// A null time clears both texts. They fit themselves to their strings, so a refresh is posted to
// put them back into their columns.
void RecordedShowsListItem::OnSetRecordStartTime(Structures::LocalTime* value) {
  RecordStartTime = value;
  DateText.OnSetString(Record::ShowDateText(Names, value));
  TimeText.OnSetString(value ? MainApp::DeviceInterface()->GetTimeAMPM(value->Hour, value->Minute) : nullptr);
  PostRefresh();
}

void RecordedShowsListItem::OnSetTunerId(int32_t value) {
  TunerId = value;
  // Only tuner 0 gets the RF1 mark; every other id shows RF2.
  InputImage.OnSetBitmap(SkinBin::Art::Bitmap(value == 0 ? Bitmaps::BannerRF1Input : Bitmaps::BannerRF2Input));
}

void RecordedShowsListItem::OnSetRecordDuration(int32_t value) {
  RecordDuration = value;
  DurationText.OnSetString(Record::DurationText(value));
}

void RecordedShowsListItem::OnSetStatus(int32_t value) {
  Status = value;
  // The bitmap is null for a status without a mark. The image sizes itself to its bitmap and the
  // file name is placed after it, hence the refresh.
  StatusImage.OnSetBitmap(Record::ShowStatusBitmap(value));
  PostRefresh();
}

void RecordedShowsListItem::OnSetFileName(XString value) {
  FileName = value;
  FileNameText.OnSetString(value);
}

XObject* RecordedShowsListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<RecordedShowsListCourier>(data);
  // Null data or another courier type is replaced by a default courier, so every field is still
  // overwritten and nothing of the row's previous record remains.
  const RecordedShowsListCourier& row = courier ? *courier : *Ew::New<RecordedShowsListCourier>();
  // Gets the original pointer as well as the row: a null courier makes it write the "No
  // Information Available" text. It also blanks the channel and duration and hides the input mark
  // when the row is not valid.
  Record::SetSharedRowFields(*this, courier, row, row.InfoValid);
  OnSetFileName(row.FileName);
  InfoValid = row.InfoValid;
  OnSetStatus(row.Status);
  CaptionFlag = row.CaptionFlag;
  Rating = row.Rating;
  return courier;
}

// The reverse of SetData: fills the given courier, or a new one if the type does not fit. A field
// added to the courier must be copied here as well as in RecordedRow and on the SetData path, or
// it falls back to its default.
XObject* RecordedShowsListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<RecordedShowsListCourier>(data);
  if (!courier) courier = Ew::New<RecordedShowsListCourier>();
  ListItem::GetData(courier);
  courier->InfoValid = InfoValid;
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
  courier->FileName = FileName;
  courier->ProgramTitle = ProgramTitle;
  courier->Status = Status;
  courier->CaptionFlag = CaptionFlag;
  courier->Rating = Rating;
  return courier;
}

void RecordedShowsListItem::Refresh() {
  // The base runs first, so that the place given to CaptionText below is the one that stays.
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Each call returns the view's right edge, from which the next one is placed. With the 31-pixel
  // input mark the edges run 35, 106, 310, 384, 468 and 534, so the status image starts at 544.
  int32_t right = Record::PlaceRowImage(InputImage, 4, h);
  right = Record::PlaceRowText(ChannelText, right + 6, 65, h);
  right = Record::PlaceRowText(CaptionText, right + 4, 200, h);
  right = Record::PlaceRowText(DateText, right + 10, 64, h);
  // "08:00PM" is wider than 70 px: a narrower place ran it into the duration.
  right = Record::PlaceRowText(TimeText, right + 4, 80, h);
  right = Record::PlaceRowText(DurationText, right + 8, 58, h);
  right = Record::PlaceRowImage(StatusImage, right + 10, h);
  // An empty status keeps its place for the file name.
  right = std::max(right, DurationText.Bounds.Point2.X + 10 + 20);
  Record::PlaceRowText(FileNameText, right + 15, std::max(w - right - 15, 0), h);
  for (Views::Text* text : {&ChannelText, &DateText, &TimeText, &DurationText, &FileNameText})
    FollowCaption(*text, CaptionText);
}

// RecordedShowsListBase

void RecordedShowsListBase::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The table is created once and stays with the device interface, where the next list finds it
  // again.
  if (!device->RecordedShowsList) device->RecordedShowsList = Ew::New<SkinBin::DB_RecordedInfo>();
  // The flag stays on the shared table, so each list writes its own value; otherwise a full list
  // opened after the quick one would inherit its preview setting.
  device->RecordedShowsList->PreviewOnly = PreviewOnly;
  // The fill comes before the base's Initialize, so that whatever the base asks for there already
  // meets the new entries.
  device->RecordedShowsList->GetEventInfoByCount();
  ListClass::Initialize(parameter);
}

int32_t RecordedShowsListBase::GetItemsNum(Primitives::KeyRoutingParameter*) {
  // No recording still shows the "No Information Available" row.
  return std::max(LoadedShows(ShowTable()), 1);
}

// Supplies the mount point that is cut from the file names, or null when there is no disk status.
XString RecordedShowsListBase::GetStringParam() {
  SkinBin::USBDiskStatus* disk = MainApp::DeviceInterface()->GetUSBDiskStatus();
  return disk ? static_cast<XString>(disk->MountPoint) : nullptr;
}

// A reload can change the focused row's data without moving the focus, so the fields are published
// again by hand.
void RecordedShowsListBase::forceReload(XObject* sender) {
  ListClass::forceReload(sender);
  DoFocus(this);
}

// Null when nothing is focused, and also when the focused row is the message row or a blank one.
RecordedShowsListItem* RecordedShowsListBase::FocusedShow() {
  auto* item = Ew::Cast<RecordedShowsListItem>(Focus.get());
  return item && item->InfoValid ? item : nullptr;
}

void RecordedShowsListBase::DoFocus(XObject*) {
  auto* item = Ew::Cast<RecordedShowsListItem>(Focus.get());
  // Without a focused row the earlier values stay and no signal is sent.
  if (!item) return;
  ItemIndex = item->ItemIndex;
  SecondTime = item->SecondTime;
  Title = item->Text;
  Description = item->Description;
  EntryValue = item->EntryValue;
  EntryNumber = item->EntryNumber;
  EntryFlag = item->EntryFlag;
  // Rows without a recording are published too, so a receiver has to check InfoValid before it
  // uses the other fields.
  InfoValid = item->InfoValid;
  CaptionFlag = item->CaptionFlag;
  Rating = item->Rating;
  // Sent last, so that a receiver reading the list's fields finds the new row's values complete.
  EwSignal(OnProgramChanged, this);
}

RecordedShowsList::RecordedShowsList(XObject* link, XHandle argument) : RecordedShowsListBase(link, argument) {
  // Eight rows of 27 pixels take 216 of the 236; the rest leaves room for the arrows, which start
  // at 236 - 14 = 222.
  SetUpRecordedList(*this, 8, 236);
  // Only the size of these bounds matters, as Refresh gives the arrows their places.
  SetUpIndicators(*this, PrevIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, NextIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  PrevIndicator.OnSetVisible(true);
  NextIndicator.OnSetVisible(true);
}

void RecordedShowsList::Refresh() {
  ListClass::Refresh();
  Record::PlaceListIndicators(*this, PrevIndicator, NextIndicator);
}

Last5RecordedShowsList::Last5RecordedShowsList(XObject* link, XHandle argument)
    : RecordedShowsListBase(link, argument) {
  // Three rows of 27 pixels fill the 81 exactly, with no strip left for arrows.
  SetUpRecordedList(*this, 3, 81);
  // Has to be set before Initialize, which passes it to the table.
  PreviewOnly = true;
}

}  // namespace ListForm
