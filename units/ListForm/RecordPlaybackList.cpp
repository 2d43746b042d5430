/*
 * Lists the recordings of one folder and plays a preview of the row the focus rests on. Initialize
 * has the device's shared table read the folder, sizes the list and gives it a data source;
 * GetRecordPlaybackItemData then turns table entries into couriers, which the rows unpack in
 * SetData. A focus change arms a one-shot timer in DoFocus, and StartToPlay starts playback when
 * it fires. IsPreviewStarted and PlayingItemIndex record what is playing, so StopPreview has to
 * run before the table's rows are replaced.
 */
#include "units/ListForm/RecordPlaybackList.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(ListForm::RecordPlaybackListItemCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::RecordPlaybackListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::RecordPlaybackList, ListForm::ListClass)

namespace ListForm {

namespace {

namespace Art = SkinBin::Art;
using Core::MakeRect;

constexpr XColor kPlaybackRowWhite{255, 255, 255, 255};

// Null without a device, and also until an Initialize has created the table; the row getter treats
// both as no data.
SkinBin::DB_RecordPlaybackInfo* PlaybackTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? device->RecordPlaybackList.get() : nullptr;
}

// The file name of a recording: its path after the list's folder.
XString NameInFolder(XString path, XString folder) {
  int32_t length = EwGetStringLength(path), prefix = EwGetStringLength(folder);
  // The slash test keeps a sibling folder from matching: with "/mnt/usb", the path
  // "/mnt/usb2/a.ts" has '2' at index 8 and comes back whole. So does a path with nothing after
  // the slash.
  if (prefix <= 0 || length <= prefix + 1 || EwStringFind(path, folder, 0) != 0 || path[prefix] != u'/') return path;
  // "/mnt/usb/a.ts" has 13 characters and the folder 8, so the last 13 - 8 - 1 = 4 remain: "a.ts".
  return EwStringRight(path, length - prefix - 1);
}

}  // namespace

// RecordPlaybackListItem

RecordPlaybackListItem::RecordPlaybackListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 26));
  OnSetText(EwNewStringAnsi("Folder or File Name"));
  OnSetNonfocused_TextColor(kPlaybackRowWhite);
  OnSetDefault_TextColor(kPlaybackRowWhite);
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::EPG_ChanButtonFocus));
  OnSetDefault_TextFont(Art::Font(Fonts::MediumFont));
  OnSetNonfocused_TextFont(Art::Font(Fonts::MediumFont));
  OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
  OnSetTextAlignH(0);
  CaptionText.OnSetBounds(MakeRect(34, 4, 795, 24));
  CaptionText.OnSetFont(Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
}

// A courier of another type still reaches the base class, but leaves the recording fields as they
// were.
XObject* RecordPlaybackListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<RecordPlaybackListItemCourier>(data)) {
    ShowId = courier->ShowId;
    FilePath = courier->FilePath;
    LastPosition = courier->LastPosition;
  }
  return data;
}

// Fills the caller's courier when its type fits and otherwise a new one, so the result may not be
// the object passed in.
XObject* RecordPlaybackListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<RecordPlaybackListItemCourier>(data);
  if (!courier) courier = Ew::New<RecordPlaybackListItemCourier>();
  ListItem::GetData(courier);
  courier->FilePath = FilePath;
  courier->ShowId = ShowId;
  courier->LastPosition = LastPosition;
  return courier;
}

void RecordPlaybackListItem::Refresh() {
  ListItem::Refresh();
  XRect bounds = CaptionText.Bounds;
  // The row is only as wide as the list: the caption ends at its edge.
  int32_t right = std::min(bounds.Point2.X, Core::RectWidth(Bounds) - 4);
  // With the constructor's right edge of 795 and a row 336 wide, the caption ends at min(795, 332)
  // = 332.
  CaptionText.OnSetBounds(MakeRect(20, 1, right, bounds.Point2.Y));
}

// RecordPlaybackList

RecordPlaybackList::RecordPlaybackList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 228));
  ItemClass = &RecordPlaybackListItem::EwClass;
  PageUpKey = Core::ChannelUp;
  PageDownKey = Core::ChannelDown;
  WrapAround = true;
  OnSetTimeOutValue(0);
  OnActivateOption = Ew::MakeSlot<&RecordPlaybackList::DoOnActivate>(this);
  OnFocusOption = Ew::MakeSlot<&RecordPlaybackList::DoFocus>(this);
  SetUpIndicators(*this, PrevIndicator, MakeRect(296, 214, 312, 224), Bitmaps::EPG_ListScrollUp, NextIndicator,
                  MakeRect(316, 214, 332, 224), Bitmaps::EPG_ListScrollDown);
  PrevIndicator.OnSetVisible(true);
  NextIndicator.OnSetVisible(true);
  PreviewTimer.OnSetBegin(PreviewDelay);
  // A period of 0 makes the timer fire once per start, not repeatedly.
  PreviewTimer.OnSetPeriod(0);
  PreviewTimer.OnSetOnTrigger(Ew::MakeSlot<&RecordPlaybackList::StartToPlay>(this));
  ListDataSource::RegisterGetter(&RecordPlaybackList::EwClass, &RecordPlaybackList::GetRecordPlaybackItemData);
}

void RecordPlaybackList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (parameter && parameter->Parent) Parent = parameter->Parent;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return;
  if (!device->RecordPlaybackList) device->RecordPlaybackList = Ew::New<SkinBin::DB_RecordPlaybackInfo>();
  SkinBin::DB_RecordPlaybackInfo* table = device->RecordPlaybackList;
  // Folder and sort order are set before the table is read, and the count is taken only
  // afterwards.
  table->Path = FolderPath;
  table->SortType = device->OnGetPlaybackSortType();
  table->GetEventInfoByCount();
  int32_t count = table->GetNumEvents();
  if (count <= 0) {
    // An empty folder drops rows, source count and focus, hides the list and posts a message. The
    // early return leaves the row setup below untouched.
    OnSetItemNum(0);
    if (DataSource) DataSource->Num = 0;
    PrevIndicator.OnSetVisible(false);
    NextIndicator.OnSetVisible(false);
    OnSetVisible(false);
    OnSetFocus(nullptr);
    EwTrace("%s%i", EwNewStringAnsi("Recordings on the disk: "), count);
    // A preview of a recording that is gone stops with the list.
    StopPreview();
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_NO_MEDIA_FILES;
    MainApp::Messages()->Dispatch(message, nullptr);
    return;
  }
  StopPreview();
  PrevIndicator.OnSetVisible(true);
  NextIndicator.OnSetVisible(true);
  // A throwaway row is created just to measure its height. The floor of 1 keeps the division below
  // valid if no row results. With rows of 26, no interval and a list height of 228, 228 / 26 gives
  // 8 rows.
  auto* row = Ew::Cast<Primitives::KeyRoutingCtrl>(EwNewObjectIndirect(ItemClass, 0));
  int32_t height = std::max((row ? Core::RectHeight(row->Bounds) : 0) + ItemInterval, 1);
  MaxItemNum = Core::RectHeight(Bounds) / height;
  OnSetItemNum(std::min(MaxItemNum, count));
  OnSetDataSource(Ew::New<ListDataSource>());
  DataSource->Num = count;
  DataSource->StringParam = FolderPath;
  // -1 matches no table row, so the first row focused after a reload counts as a change and can
  // arm the preview.
  PrevFocusedItemIndex = -1;
  PlayingItemIndex = -1;
}

void RecordPlaybackList::StopPreview() {
  // Disabled even when nothing plays, since a preview may still be waiting for its delay.
  PreviewTimer.OnSetEnabled(false);
  if (!IsPreviewStarted) return;
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->RecordPlaybackStop(false);
  IsPreviewStarted = false;
  PlayingItemIndex = -1;
}

void RecordPlaybackList::forceReload(XObject* sender) {
  ListClass::forceReload(sender);
  if (!Focus) return;
  Reloaded = true;
  // The focus may sit on the same index as before, so DoFocus is run by hand to tell the owner
  // about the reloaded row.
  DoFocus(this);
}

void RecordPlaybackList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // At the default 336 by 228 this gives (296, 214, 312, 224), the constructor's position; other
  // sizes keep the arrows in the bottom right corner.
  PrevIndicator.OnSetBounds(MakeRect(w - 40, h - 14, w - 24, h - 4));
  NextIndicator.OnSetBounds(MakeRect(w - 20, h - 14, w - 4, h - 4));
}

RecordPlaybackListItem* RecordPlaybackList::FocusedItem() const {
  return Ew::Cast<RecordPlaybackListItem>(Focus.get());
}

void RecordPlaybackList::DoFocus(XObject*) {
  RecordPlaybackListItem* row = FocusedItem();
  if (!row) return;
  // Focus changes before the first forceReload with a focused row only signal the owner. Later,
  // each move to another index restarts the delay, so quick scrolling previews just the row it
  // stops on.
  if (Reloaded && row->ItemIndex != PrevFocusedItemIndex) {
    PrevFocusedItemIndex = row->ItemIndex;
    if (IsPlayOnFocus) PreviewTimer.Restart(PreviewDelay, 0);
  }
  EwSignal(OnFocusChanged, this);
}

void RecordPlaybackList::StartToPlay(XObject*) {
  PreviewTimer.OnSetEnabled(false);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return;
  RecordPlaybackListItem* row = FocusedItem();
  if (!row) {
    StopPreview();
    return;
  }
  // Moving from row 3 to 4 and back within the delay ends here, and the preview of row 3 runs on
  // without a restart.
  if (row->ItemIndex == PlayingItemIndex) return;
  if (IsPreviewStarted) device->RecordPlaybackStop(false);
  device->RecordPlaybackPlay(FolderPath, row->ShowId, 0, 0);
  IsPreviewStarted = true;
  PlayingItemIndex = row->ItemIndex;
}

XObject* RecordPlaybackList::HandleEvent(Core::Event* event) {
  // Returning this consumes the key, so a hidden list swallows whatever EmptyListPassesKey doesn't
  // let through.
  if (!Visible && !EmptyListPassesKey(event)) return this;
  return ListClass::HandleEvent(event);
}

void RecordPlaybackList::DoOnActivate(XObject*) {
  // The row itself is the sender, which lets the receiver read its ShowId, FilePath and
  // LastPosition.
  if (RecordPlaybackListItem* row = FocusedItem()) EwSignal(OnItemActivate, row);
}

XObject* RecordPlaybackList::GetRecordPlaybackItemData(ListDataSource* source, int32_t row) {
  auto* courier = Ew::New<RecordPlaybackListItemCourier>();
  courier->ItemIndex = row;
  SkinBin::DB_RecordPlaybackInfo* table = PlaybackTable();
  // Rows outside the table still get a courier, carrying just their index. Capacity is checked
  // besides the count because it bounds the index into Events.
  if (!table || table->GetNumEvents() <= 0 || row < 0 || row >= table->GetNumEvents() ||
      row >= SkinBin::DB_RecordPlaybackInfo::Capacity)
    return courier;
  SkinBin::RecordPlaybackData* entry = table->Events[row];
  if (!entry) return courier;
  courier->Text = entry->Title;
  courier->FilePath = NameInFolder(entry->Info3, source ? static_cast<XString>(source->StringParam) : nullptr);
  courier->ShowId = entry->RecordId;
  courier->LastPosition = entry->Info4;
  return courier;
}

}  // namespace ListForm
