/*
 * Shows the browse list as pages of thumbnail cells and fills in the pictures one metadata request
 * at a time. It shares the row base, the courier getter and the metadata loader with the file
 * list, so a cell gets its entry through SetData and its picture later through UpdateMetadata.
 * Initialize sets up the page count, the cells and the single focus frame they all use, and a
 * reload then starts the first request. HandleEvent takes each answer and starts the next request,
 * after a pause when a cell was filled.
 */
#include "units/MediaBrowser/PhotoGrid.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(ListForm::PhotoGridItem, ListForm::MediaListItem)
EW_DEFINE_CLASS(ListForm::PhotoGridView, ListForm::GridView)

namespace ListForm {

namespace {

namespace Art = SkinBin::Art;
using Core::MakeRect;

constexpr uint16_t kCellCentred = 1;
// The folder's name along the foot of its tile, below the folder symbol.
constexpr XColor kFolderNameColor{0xED, 0xF1, 0xF5, 0xFF};
constexpr int32_t kFolderNameInset = 4;
constexpr int32_t kFolderNameHeight = 22;

Media::MediaWrapper* GridBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

}  // namespace

// PhotoGridItem

PhotoGridItem::PhotoGridItem(XObject* link, XHandle argument) : MediaListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 112, 84));
  OnSetText(nullptr);
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  // Hidden until OnSetIsFolder shows it for a folder; photo cells carry no name.
  CaptionText.OnSetVisible(false);
  IconImage.OnSetBitmap(Art::Bitmap(Bitmaps::InputListSource0));
  IconImage.OnSetAlignH(kCellCentred);
  IconImage.OnSetAlignV(kCellCentred);
  IconImage.OnSetBounds(MakeRect(11, 0, 90, 30));
  Restack(&IconImage, -4);
  Thumbnail.OnSetAlignH(kCellCentred);
  Thumbnail.OnSetAlignV(kCellCentred);
  Thumbnail.OnSetBounds(MakeRect(240, 0, 265, 19));
  // Auto-sizing takes the size from the bitmap, and Refresh then centres the result, so the bounds
  // given above serve only until then.
  Thumbnail.OnSetAutoSize(true);
  Add(&Thumbnail, 0);
  // A folder tile shows its name below its symbol: folders are told apart
  // without moving the focus onto each.
  Resources::Font* nameFont = Art::Font(Fonts::SmallestFont);
  // Walks over the setters of all four button states, so the name keeps its font, and in the next
  // loop its colour, whether or not the cell is focused or disabled.
  for (auto look : {&PhotoGridItem::OnSetDisabled_TextFont, &PhotoGridItem::OnSetNonfocused_TextFont,
                    &PhotoGridItem::OnSetDefault_TextFont, &PhotoGridItem::OnSetFocused_TextFont})
    (this->*look)(nameFont);
  for (auto look : {&PhotoGridItem::OnSetDisabled_TextColor, &PhotoGridItem::OnSetNonfocused_TextColor,
                    &PhotoGridItem::OnSetDefault_TextColor, &PhotoGridItem::OnSetFocused_TextColor})
    (this->*look)(kFolderNameColor);
  // A long name ends in an ellipsis inside the tile: a text that sizes
  // itself to its string would never shorten it.
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  RestackTop(&CaptionText);
}

XObject* PhotoGridItem::SetData(XObject* data) {
  // A cell that gets no row, or a row not delivered yet, keeps nothing of
  // the row it showed: an answer for that row must not find it.
  auto* courier = Ew::Cast<MediaContentListItemCourier>(data);
  if (!courier || !courier->MediaItem) {
    MediaItem = nullptr;
    // Has to come before the base call. For an entry still loading, the base calls
    // OnSetIsFolder(false), which puts the photo placeholder in place of the empty bitmap; a cell
    // that gets no courier stays blank.
    OnSetBitmap(nullptr);
  }
  return MediaListItem::SetData(data);
}

void PhotoGridItem::Refresh() {
  MediaListItem::Refresh();
  // The frame is the grid's, one for all cells: a cell that is not focused
  // leaves it around the focused one.
  if (FocusFrame && !OnFocusPath && ParentGroup) {
    // Only a focused cell that is really on the focus path brings the shared frame back; otherwise
    // it stays as the base left it.
    auto* focused = Ew::Cast<Forms::Ctrl>(ParentGroup->Focus.get());
    if (focused && focused != this && focused->OnFocusPath) FocusFrame->OnSetVisible(true);
  }
  XPoint cell = Core::RectSize(Bounds), thumb = Core::RectSize(Thumbnail.Bounds);
  // A thumbnail of 80 by 60 in a cell of 112 by 84 starts at 16, 12. One larger than the cell gets
  // a negative offset and overlaps evenly on both sides.
  int32_t x = (cell.X - thumb.X) / 2, y = (cell.Y - thumb.Y) / 2;
  Thumbnail.OnSetBounds(MakeRect(x, y, x + thumb.X, y + thumb.Y));
  // In a cell of 112 by 84 the name runs from 4 to 108 across and from 60 to 82 down.
  CaptionText.OnSetBounds(MakeRect(kFolderNameInset, cell.Y - kFolderNameHeight - 2, cell.X - kFolderNameInset, cell.Y - 2));
}

void PhotoGridItem::OnSetIsFolder(bool value) {
  IsFolder = value;
  CaptionText.OnSetVisible(value);
  // Sets the placeholder on each call, so SetData starts a file with the photo symbol until
  // UpdateMetadata brings its own picture.
  OnSetBitmap(Art::Bitmap(value ? MediaPlayer::MediaPlayerThumbnailFolder : MediaPlayer::MediaPlayerThumbnailPhoto));
}

void PhotoGridItem::OnSetBitmap(Resources::Bitmap* value) {
  Bitmap = value;
  Thumbnail.OnSetBitmap(value);
  // The view sized itself to the new bitmap: centre it again.
  PostRefresh();
}

void PhotoGridItem::UpdateMetadata(Media::MediaItem* item) {
  MediaListItem::UpdateMetadata(item);
  // A folder keeps its symbol. A file whose answer holds no usable bitmap gets the broken-picture
  // symbol, which tells it apart from one still waiting.
  if (IsFolder || !MediaItem) return;
  auto* thumb = Ew::Cast<Resources::Bitmap>(MediaItem->Thumb.get());
  OnSetBitmap(thumb ? thumb : Art::Bitmap(MediaPlayer::MediaPlayerThumbnailBroken));
  InvalidateView();
}

// PhotoGridView

PhotoGridView::PhotoGridView(XObject* link, XHandle argument) : GridView(link, argument) {
  OnSetBounds(MakeRect(0, 0, 916, 388));
  // Counted from these offsets, seven cells of 112 with gaps of 14 end at 892 and four rows of 84
  // with gaps of 12 at 378, which fits into 916 by 388.
  ItemXOffset = 24;
  ItemYOffset = 6;
  ItemXInterval = 14;
  ItemYInterval = 12;
  WrapAround = true;
  WrapAroundPage = false;
  ItemClass = &PhotoGridItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&PhotoGridView::DoOnActivate>(this);
  OnFocusOption = Ew::MakeSlot<&PhotoGridView::DoFocus>(this);
  const struct {
    Views::Image* arrow;
    XRect bounds;
    const XVariant<XResourceData>* bitmap;
  } arrows[] = {{&RightArrow, MakeRect(898, 329, 916, 343), &MediaPlayer::MediaPlayerArrowRight},
                {&LeftArrow, MakeRect(0, 41, 18, 55), &MediaPlayer::MediaPlayerArrowLeft}};
  for (const auto& a : arrows) {
    a.arrow->OnSetBounds(a.bounds);
    a.arrow->OnSetBitmap(Art::Bitmap(*a.bitmap));
    a.arrow->OnSetAutoSize(true);
    // The arrows stay hidden until Initialize knows the number of pages.
    a.arrow->OnSetVisible(false);
    Add(a.arrow, 0);
  }
  CellFocusFrame.OnSetBounds(MakeRect(19, 2, 143, 98));
  CellFocusFrame.OnSetFrameBitmap(Art::Bitmap(MediaPlayer::MediaPlayerThumbnailCellFocus));
  CellFocusFrame.OnSetBorderWidth(6);
  // The client area has the size of one cell, so the frame's border lies around the picture and
  // not on it.
  CellFocusFrame.OnSetClientBounds(MakeRect(0, 0, 112, 84));
  Add(&CellFocusFrame, 0);
  ThumbTimer.OnSetBegin(ThumbnailPause);
  ThumbTimer.OnSetPeriod(0);
  ThumbTimer.OnSetOnTrigger(Ew::MakeSlot<&PhotoGridView::StartRetrieveThumb>(this));
  // Uses the file list's getter, which is why the cells expect a MediaContentListItemCourier.
  ListDataSource::RegisterGetter(&PhotoGridView::EwClass, &MediaContentList::GetMediaListItemData);
}

void PhotoGridView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The base runs first because the paging below relies on PoolItemNum, the number of cells on a
  // page.
  GridView::Initialize(parameter);
  int32_t count = GridBridge()->GetMediaItemCount();
  if (count <= 0) {
    OnSetItemNum(0);
    if (DataSource) DataSource->Num = 0;
    RightArrow.OnSetVisible(false);
    LeftArrow.OnSetVisible(false);
    OnSetVisible(false);
    CellFocusFrame.OnSetVisible(false);
    OnSetFocus(nullptr);
    EwTrace("%s%i", EwNewStringAnsi(">>>>ListForm::PhotoGridView.Initialize(): No Media Item Found!<<<<"), count);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_NO_MEDIA_FILES;
    MainApp::Messages()->Dispatch(message, nullptr);
    return;
  }
  // Rounds up: with 28 cells to a page, 28 entries give one page and 29 give two. The count is at
  // least 1 here.
  PageCount = (count - 1) / PoolItemNum + 1;
  CurrentPage = 0;
  // A first setting only: the update posted at the end goes by the current page and hides the left
  // arrow on page 0.
  RightArrow.OnSetVisible(PageCount >= 2);
  LeftArrow.OnSetVisible(PageCount >= 2);
  OnSetItemNum(std::min(PoolItemNum, count));
  auto* source = Ew::New<ListDataSource>();
  source->Num = count;
  OnSetDataSource(source);
  // GetCtrlAt returns null past the last cell, which ends the loop. Each cell gets the same frame,
  // so just one cell can show it at a time.
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k)
    if (auto* cell = Ew::Cast<::Button::ButtonClass>(ctrl)) cell->OnSetFocusFrame(&CellFocusFrame);
  // Raised above the cells, so that none of them covers the frame.
  RestackTop(&CellFocusFrame);
  OnSetCurrentItemIndex(1);
  // A request still open from earlier contents must not hold back the first one for these cells.
  IsMetadataPending = false;
  PostUpdateScrollBars();
}

void PhotoGridView::updateScrollBars(XObject* sender) {
  GridView::updateScrollBars(sender);
  // Pages count from 0, so the first page has no left arrow, the last no right one, and a single
  // page neither.
  LeftArrow.OnSetVisible(CurrentPage > 0);
  RightArrow.OnSetVisible(CurrentPage < PageCount - 1);
}

void PhotoGridView::forceReload(XObject* sender) {
  GridView::forceReload(sender);
  // Without a focused cell neither the owner's information nor the metadata loading is started.
  if (!Focus) return;
  DoFocus(this);
  LoadItemMetadata();
}

void PhotoGridView::FocusItem(int32_t index) {
  // The first test also keeps the division below from dividing by zero; an index outside the list
  // is ignored.
  if (PoolItemNum <= 0 || index < 0 || index >= GetItemsCount()) return;
  // With 28 cells to a page, index 30 leads to page 1, cell 2.
  ShowPage(index / PoolItemNum, index % PoolItemNum);
  PostUpdateScrollBars();
}

PhotoGridItem* PhotoGridView::FocusedCell() const { return Ew::Cast<PhotoGridItem>(Focus.get()); }

void PhotoGridView::DoFocus(XObject*) {
  auto* owner = Ew::Cast<MediaPlayer::PhotoMultiView>(ParentGroup.get());
  if (owner && FocusedCell()) owner->UpdateMediaInfo();
}

void PhotoGridView::DoOnActivate(XObject* sender) {
  auto* owner = Ew::Cast<MediaPlayer::PhotoMultiView>(ParentGroup.get());
  // Any sender that is not a cell stands for the focused one.
  if (owner) owner->DoItemActivate(Ew::Cast<PhotoGridItem>(sender) ? sender : Focus.get());
}

void PhotoGridView::StartRetrieveThumb(XObject*) {
  ThumbTimer.OnSetEnabled(false);
  LoadItemMetadata();
}

void PhotoGridView::LoadItemMetadata() {
  // The flag is set only when a request really went out; with nothing left to ask for it stays
  // false, and a later call searches again.
  if (!IsMetadataPending) IsMetadataPending = LoadFirstMissingMetadata(*this);
}

bool PhotoGridView::UpdateItemMetadata(Media::MetadataReadyEvent* event) {
  // Cleared even when no cell matches, since a page change may have moved the cell that asked on
  // to another entry.
  IsMetadataPending = false;
  MediaListItem* cell = TakeMetadataAnswer(*this, event);
  if (!cell) return false;
  // The owner's information about the focused photo was built without this metadata, so it is
  // updated now.
  if (cell == Focus.get()) DoFocus(this);
  return true;
}

XObject* PhotoGridView::HandleEvent(Core::Event* event) {
  if (auto* ready = Ew::Cast<Media::MetadataReadyEvent>(event); ready && ready->Item) {
    // The pause before the next request follows only a filled cell; an answer for an entry no
    // longer shown moves on at once. Either way the event ends here.
    if (UpdateItemMetadata(ready))
      ThumbTimer.Restart(ThumbnailPause, 0);
    else
      LoadItemMetadata();
    return this;
  }
  // A hidden grid swallows the remaining events, apart from those EmptyListPassesKey lets through
  // to the base.
  if (!Visible && !EmptyListPassesKey(event)) return this;
  return GridView::HandleEvent(event);
}

}  // namespace ListForm
