/*
 * Feeds rows from the media bridge and keeps their metadata and the preview in step with the
 * focus. GetMediaListItemData wraps a library entry in a courier, and SetData moves it into a row.
 * Focus handling takes effect only after forceReload has set HasReloaded; DoFocus then restarts
 * PreviewTimer, whose trigger StartToPlay sends the play request. Metadata runs as a loop:
 * LoadItemMetadata sends one request and sets IsMetadataPending, the answer arrives in
 * HandleEvent, and UpdateItemMetadata clears the flag so that the next request can go out.
 */
#include "units/MediaBrowser/MediaContentList.h"

#include <algorithm>
#include <cstdio>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/DataItems.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(ListForm::MediaContentListItemCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::MediaListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MediaContentListItem, ListForm::MediaListItem)
EW_DEFINE_CLASS(ListForm::MediaContentList, ListForm::ListClass)

namespace ListForm {

namespace {

namespace Art = SkinBin::Art;
using Core::MakeRect;

constexpr XColor kContentRowWhite{255, 255, 255, 255};

Media::MediaWrapper* ListBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

}  // namespace

MediaListItem::MediaListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  CaptionText.OnSetBounds(MakeRect(30, 0, 130, 50));
  CaptionText.OnSetFont(Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(0);
}

// Passes the data to the base first and then applies the library entry on top. Data that is not a
// media courier leaves the entry, caption and folder state set here untouched.
XObject* MediaListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<MediaContentListItemCourier>(data);
  if (!courier) return data;
  if (!courier->MediaItem) {
    // An entry the library has not delivered yet: the row says so instead
    // of keeping the entry it showed before, which the next scroll would
    // hand on to the row above.
    MediaItem = nullptr;
    OnSetText(Media::GetLoadingDataItem()->Caption);
    OnSetIsFolder(false);
    return data;
  }
  MediaItem = courier->MediaItem;
  OnSetText(MediaItem->Title);
  // A delivered entry leaves the row enabled, whatever state it had before.
  OnSetIsDisabled(false);
  // The call is virtual: derived rows switch their folder icon or tile bitmap here, so it has to
  // come after MediaItem is set.
  OnSetIsFolder(MediaItem->Type == Media::MediaItem::Folder);
  return data;
}

XObject* MediaListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<MediaContentListItemCourier>(data);
  // A null or foreign courier is replaced by a new one, so the caller must go on with the returned
  // object and not with its argument.
  if (!courier) courier = Ew::New<MediaContentListItemCourier>();
  ListItem::GetData(courier);
  courier->MediaItem = MediaItem;
  courier->Disabled = IsDisabled;
  return courier;
}

bool MediaListItem::LoadMetadata() {
  // Flag marks an entry whose answer has already been stored, which ends the requests for it.
  // Folders and rows without an entry are not asked for either.
  if (!MediaItem || MediaItem->Flag || IsFolder) return false;
  ListBridge()->RequestMetadata(ItemIndex);
  return true;
}

// Writes into the library entry the row refers to, not into the row itself. Flag is set even when
// the answer brings neither thumbnail nor metadata; otherwise the loader would ask for the same
// row again and again.
void MediaListItem::UpdateMetadata(Media::MediaItem* item) {
  if (!MediaItem || !item) return;
  MediaItem->Flag = true;
  MediaItem->Thumb = item->Thumb;
  MediaItem->Metadata = item->Metadata;
}

MediaContentListItem::MediaContentListItem(XObject* link, XHandle argument) : MediaListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 26));
  OnSetText(Strings::Text(MediaPlayer::FolderOrFile));
  OnSetNonfocused_TextColor(kContentRowWhite);
  OnSetDefault_TextColor(kContentRowWhite);
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::EPG_ChanButtonFocus));
  OnSetDefault_TextFont(Art::Font(Fonts::MediumFont));
  OnSetNonfocused_TextFont(Art::Font(Fonts::MediumFont));
  OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
  // The right edge of 795 is only an upper limit; Refresh cuts it to the width of the row less 4,
  // which is 332 for a row 336 wide.
  CaptionText.OnSetBounds(MakeRect(34, 4, 795, 24));
  CaptionText.OnSetFont(Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  FolderIcon.OnSetBounds(MakeRect(5, 4, 48, 48));
  FolderIcon.OnSetBitmap(Art::Bitmap(MediaPlayer::MediaPlayerListFolderBlue));
  FolderIcon.OnSetAutoSize(true);
  Add(&FolderIcon, 0);
}

// Lays out the icon first, because the caption starts 4 to the right of it: an icon 20 wide runs
// from 8 to 28 and the caption starts at 32. The icon's bounds count even while it is hidden, so
// files and folders line up.
void MediaContentListItem::Refresh() {
  MediaListItem::Refresh();
  XRect icon = FolderIcon.Bounds;
  FolderIcon.OnSetBounds(MakeRect(8, icon.Point1.Y, 8 + Core::RectWidth(icon), icon.Point2.Y));
  XRect caption = CaptionText.Bounds;
  // The row is only as wide as the list: the caption ends at its edge.
  int32_t right = std::min(caption.Point2.X, Core::RectWidth(Bounds) - 4);
  CaptionText.OnSetBounds(MakeRect(FolderIcon.Bounds.Point2.X + 4, 1, right, caption.Point2.Y));
}

void MediaContentListItem::OnSetIsFolder(bool value) {
  IsFolder = value;
  FolderIcon.OnSetVisible(value);
}

void MediaContentListItem::UpdateMetadata(Media::MediaItem* item) {
  MediaListItem::UpdateMetadata(item);
  // The row is repainted only when a file now holds music or video metadata; other answers are
  // stored without a repaint.
  if (!IsFolder && MediaItem && (Ew::Cast<Media::MusicMetadata>(MediaItem->Metadata.get()) ||
                                 Ew::Cast<Media::VideoMetadata>(MediaItem->Metadata.get())))
    InvalidateView();
}

XString MediaContentListItem::FormatDuration(int32_t seconds) {
  if (seconds < 0) return nullptr;
  char text[16];
  // 3725 seconds give "01:02:05". The modulo keeps the hours at two digits, so 360000 seconds, a
  // hundred hours, give "00:00:00" and the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", (seconds / 3600) % 100, (seconds / 60) % 60, seconds % 60);
  return EwNewStringAnsi(text);
}

MediaContentList::MediaContentList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 228));
  WrapAround = true;
  PageUpKey = Core::ChannelUp;
  PageDownKey = Core::ChannelDown;
  ItemClass = &MediaContentListItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&MediaContentList::DoOnActivate>(this);
  OnFocusOption = Ew::MakeSlot<&MediaContentList::DoFocus>(this);
  OnSetTimeOutValue(0);
  SetUpIndicators(*this, PrevIndicatorView, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, NextIndicatorView,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  // The delay runs from the last Restart. StartToPlay switches the timer off again, so one Restart
  // leads to one preview attempt; ThumbTimer works the same way with StartRetrieveThumb.
  PreviewTimer.OnSetBegin(PreviewDelay);
  PreviewTimer.OnSetPeriod(0);
  PreviewTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaContentList::StartToPlay>(this));
  ThumbTimer.OnSetBegin(ThumbnailPause);
  ThumbTimer.OnSetPeriod(0);
  ThumbTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaContentList::StartRetrieveThumb>(this));
  ListDataSource::RegisterGetter(&MediaContentList::EwClass, &MediaContentList::GetMediaListItemData);
}

// Turns a row number into a courier. When the bridge has no entry for the row, the courier still
// goes out with a null MediaItem, and SetData shows the loading caption for it.
XObject* MediaContentList::GetMediaListItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<MediaContentListItemCourier>();
  if (!courier) {
    EwTrace("%s", EwNewStringAnsi(">>>>> Can not create the ListForm::MediaContentListItemCourier <<<<<"));
    return nullptr;
  }
  courier->ItemIndex = row;
  courier->MediaItem = ListBridge()->GetMediaItem(row);
  return courier;
}

int32_t MediaContentList::GetItemsNum(Primitives::KeyRoutingParameter*) { return ListBridge()->GetMediaItemCount(); }

// Builds the list anew from the bridge's current count. An empty list is hidden, loses its focus
// and reports MSG_NO_MEDIA_FILES; otherwise the rows, the data source and the focus and metadata
// state are set up from the start.
void MediaContentList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (parameter && parameter->Parent) Parent = parameter->Parent;
  int32_t count = GetItemsNum(parameter);
  if (count <= 0) {
    OnSetItemNum(0);
    if (DataSource) DataSource->Num = 0;
    PrevIndicatorView.OnSetVisible(false);
    NextIndicatorView.OnSetVisible(false);
    OnSetVisible(false);
    OnSetFocus(nullptr);
    EwTrace("%s%i", EwNewStringAnsi(">>>>>MediaContentList.Initialize() : No Media Item Found "), count);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_NO_MEDIA_FILES;
    MainApp::Messages()->Dispatch(message, nullptr);
    return;
  }
  if (IsPreviewStarted) ListBridge()->RequestStop();
  IsPreviewStarted = false;
  PrevIndicatorView.OnSetVisible(true);
  NextIndicatorView.OnSetVisible(true);
  // This row is created only to measure the height of ItemClass.
  auto* row = Ew::Cast<Primitives::KeyRoutingCtrl>(EwNewObjectIndirect(ItemClass, 0));
  // The lower limit of 1 keeps the division below from dividing by zero. With rows 26 high and no
  // interval, a list 228 high holds 8 rows.
  int32_t height = std::max((row ? Core::RectHeight(row->Bounds) : 0) + ItemInterval, 1);
  MaxItemNum = Core::RectHeight(Bounds) / height;
  OnSetItemNum(std::min(MaxItemNum, count));
  OnSetDataSource(Ew::New<ListDataSource>());
  DataSource->Num = count;
  OnSetCurrentItemIndex(1);
  // No row has index -1, so the first focus counts as a change even on row 0, and StartToPlay does
  // not take that row for one already previewed.
  PrevFocusedItemIndex = -1;
  PreviewItemIndex = -1;
  // A request left open for the previous contents must not block the first one for the new rows.
  IsMetadataPending = false;
  if (LastItem) LastItem->IsLast = false;
  LastItem = nullptr;
  // The search runs backwards from the last child view and passes over views that are not rows,
  // such as the scroll indicators, until it meets the last row.
  for (Core::View* view = LastView; view; view = view->PrevView)
    if (auto* item = Ew::Cast<MediaContentListItem>(view)) {
      item->IsLast = true;
      LastItem = item;
      break;
    }
}

void MediaContentList::Close() {
  ListClass::Close();
  // Stopped timers cannot start a preview or send a metadata request once the list is closed.
  ThumbTimer.OnSetEnabled(false);
  PreviewTimer.OnSetEnabled(false);
}

void MediaContentList::forceReload(XObject* sender) {
  ListClass::forceReload(sender);
  if (!Focus) return;
  // Has to be set before DoFocus, which ignores row changes until the first reload.
  HasReloaded = true;
  DoFocus(this);
  if (LoadMetadataEnable) LoadItemMetadata();
}

void MediaContentList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Both indicators sit side by side in the lower right corner. In a list of 336 by 228 they span
  // 296 to 312 and 316 to 332, from 214 down to 224.
  PrevIndicatorView.OnSetBounds(MakeRect(w - 40, h - 14, w - 24, h - 4));
  NextIndicatorView.OnSetBounds(MakeRect(w - 20, h - 14, w - 4, h - 4));
}

MediaContentListItem* MediaContentList::FocusedItem() const { return Ew::Cast<MediaContentListItem>(Focus.get()); }

void MediaContentList::DoFocus(XObject*) {
  MediaContentListItem* row = FocusedItem();
  if (!row) return;
  // Comparing the index keeps a repeated focus call on the same row from selecting it again and
  // restarting the preview delay.
  if (HasReloaded && row->ItemIndex != PrevFocusedItemIndex) {
    // A row still loading is taken again once its entry comes.
    PrevFocusedItemIndex = row->MediaItem ? row->ItemIndex : -1;
    UpdateGroupInfo();
    if (IsPlayOnFocus) {
      ListBridge()->SelectMediaItem(row->ItemIndex);
      PreviewTimer.Restart(PreviewDelay, 0);
    }
  }
  UpdateContentInfo();
}

void MediaContentList::UpdateGroupInfo() {
  auto* owner = Ew::Cast<MediaPlayer::MediaListViewTemplate>(ParentGroup.get());
  if (owner && FocusedItem()) owner->UpdateMediaInfo();
}

void MediaContentList::UpdateContentInfo() {
  auto* owner = Ew::Cast<MediaPlayer::MediaListViewTemplate>(ParentGroup.get());
  if (owner && FocusedItem()) owner->UpdateContentInfo();
}

void MediaContentList::DoOnActivate(XObject* sender) {
  auto* owner = Ew::Cast<MediaPlayer::MediaListViewTemplate>(ParentGroup.get());
  // A sender that is not a row, such as the list itself, stands for the focused row.
  if (owner) owner->DoItemActivate(Ew::Cast<MediaContentListItem>(sender) ? sender : Focus.get());
}

void MediaContentList::StartToPlay(XObject*) {
  PreviewTimer.OnSetEnabled(false);
  Media::MediaWrapper* bridge = ListBridge();
  MediaContentListItem* row = FocusedItem();
  // Resting on a folder ends the running preview. Clearing PreviewItemIndex lets the same file
  // start again when the focus returns to it.
  if (!row || row->IsFolder) {
    if (IsPreviewStarted) bridge->RequestStop();
    IsPreviewStarted = false;
    PreviewItemIndex = -1;
    return;
  }
  if (!row->MediaItem || PreviewItemIndex == row->ItemIndex) return;
  // Music is previewed wherever the list sits, movies only when the parent is a MovieListView.
  if (Filter == MediaPlayer::MUSIC)
    bridge->RequestPlay(row->MediaItem, 4);
  else if (Filter == MediaPlayer::MOVIE && Ew::Cast<MediaPlayer::MovieListView>(ParentGroup.get()))
    bridge->RequestMoviePreviewPlay(row->MediaItem, 4);
  bridge->SetRepeatMode(1);
  IsPreviewStarted = true;
  PreviewItemIndex = row->ItemIndex;
}

void MediaContentList::StartRetrieveThumb(XObject*) {
  ThumbTimer.OnSetEnabled(false);
  LoadItemMetadata();
}

bool LoadFirstMissingMetadata(Core::Group& rows) {
  for (Core::View* view = rows.FirstView; view; view = view->NextView) {
    auto* item = Ew::Cast<MediaListItem>(view);
    // LoadMetadata sends the request itself, so the loop has to stop at the first true to keep to
    // one request.
    if (item && item->Visible && item->LoadMetadata()) return true;
  }
  return false;
}

MediaListItem* TakeMetadataAnswer(Core::Group& rows, Media::MetadataReadyEvent* event) {
  auto* ready = event ? Ew::Cast<Media::MediaItem>(event->Item.get()) : nullptr;
  if (!ready) return nullptr;
  for (Core::View* view = rows.FirstView; view; view = view->NextView) {
    auto* item = Ew::Cast<MediaListItem>(view);
    // The answer is matched by row number. Rows scroll through the entries, so a hidden row, or
    // one whose entry is still loading, must not take it.
    if (!item || !item->Visible || !item->MediaItem || item->ItemIndex != ready->Index) continue;
    item->UpdateMetadata(ready);
    return item;
  }
  return nullptr;
}

void MediaContentList::LoadItemMetadata() {
  if (!IsMetadataPending) IsMetadataPending = LoadFirstMissingMetadata(*this);
}

bool MediaContentList::UpdateItemMetadata(Media::MetadataReadyEvent* event) {
  // Cleared before the row is looked up: an answer whose row has left the page must also free the
  // loader, or no further metadata would be requested.
  IsMetadataPending = false;
  MediaListItem* item = TakeMetadataAnswer(*this, event);
  if (!item) return false;
  if (item == Focus.get()) UpdateGroupInfo();
  return true;
}

// Metadata answers are handled before the visibility check, so they also reach a hidden list.
// Photo answers end here in every case; for the other filters an answer that fits no shown row
// goes on to the code below.
XObject* MediaContentList::HandleEvent(Core::Event* event) {
  if (auto* ready = Ew::Cast<Media::MetadataReadyEvent>(event); ready && ready->Item) {
    if (Filter == MediaPlayer::PHOTO) {
      // After a thumbnail has been taken, the next request waits for ThumbTimer; an answer without
      // a matching row leads straight to the next request.
      if (LoadMetadataEnable && UpdateItemMetadata(ready))
        ThumbTimer.Restart(ThumbnailPause, 0);
      else
        LoadItemMetadata();
      return this;
    }
    if (LoadMetadataEnable && UpdateItemMetadata(ready)) {
      LoadItemMetadata();
      return this;
    }
  }
  // While hidden, the list swallows every event that EmptyListPassesKey does not let through.
  if (!Visible && !EmptyListPassesKey(event)) return this;
  return ListClass::HandleEvent(event);
}

}  // namespace ListForm
