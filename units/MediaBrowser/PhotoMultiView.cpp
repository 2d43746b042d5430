/*
 * Shows the pictures of a medium as a paged grid with the focused picture's details below it, and
 * serves as picture chooser for the wallpaper set-up. Initialize reads the role from its
 * parameter, then UpdateMediaList fills the grid if the media bridge has its browse data ready.
 * UpdateMediaInfo writes the counter, name, resolution and file size of the focused cell. As a
 * chooser, LaunchFullScreenPlayer asks the bridge for a copy, and the picture event that comes
 * back leads through HandleEvent to FinishWallpaperSelect. Free functions build the states that
 * open the chooser or swap the grid for the list.
 */
#include "units/MediaBrowser/PhotoMultiView.h"

#include <algorithm>
#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/DataItems.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::PhotoMultiView, MediaPlayer::MediaPlayerTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kGridTitleColor{0x17, 0xD0, 0xE5, 0xFF};
constexpr XColor kGridHeaderColor{200, 200, 200, 255};
constexpr uint16_t kGridLeft = 0, kGridCentre = 1, kGridRight = 2;
constexpr int32_t kGridProhibitedStatus = 1;
constexpr int32_t kGridChooserHelpMask = 0x40A00, kGridBrowsingHelpMask = 0x40E00;
constexpr const char* kUserWallpaperPath = "/mnt/persistent/user_wallpaper.jpg";

// Null until a set-up page registers. While it is null, Initialize takes no parameter as a chooser
// request.
XClass wallpaperSetupClass = nullptr;

Media::MediaWrapper* GridScreenBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

void SetUpGridText(Views::Text& text, XRect bounds, XString string, const XVariant<XResourceData>& font, XColor color) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(font));
  text.OnSetColor(color);
  text.OnSetString(string);
}

// A text sized to its string with its left (or right) edge and top kept.
void FitText(Views::Text& text, int32_t edge, int32_t top, bool rightEdge) {
  // With edge 912, rightEdge set and a string 60 pixels wide, the box runs from 852 to 912. An
  // empty string or a missing font gives width 0, and without a font the old height is kept.
  Resources::Font* font = text.Font;
  int32_t length = EwGetStringLength(text.String);
  int32_t width = font && length > 0 ? font->GetTextWidth(text.String, 0, length) : 0;
  int32_t height = font ? font->Ascent + font->Descent : Core::RectHeight(text.Bounds);
  int32_t left = rightEdge ? edge - width : edge;
  text.OnSetBounds(MakeRect(left, top, left + width, top + height));
}

// Three names give "a,b,c". A null result so far marks the first name, so no comma leads the list.
XString Joined(std::initializer_list<const XVariant<XStringConst>*> names) {
  XString joined = nullptr;
  for (const XVariant<XStringConst>* name : names)
    joined = joined ? EwConcatString(EwConcatString(joined, EwNewStringAnsi(",")), Strings::Text(*name))
                    : Strings::Text(*name);
  return joined;
}

}  // namespace

void RegisterWallpaperSetupClass(XClass setupPage) { wallpaperSetupClass = setupPage; }

XClass WallpaperSetupClass() { return wallpaperSetupClass; }

// Initialize knows the chooser by ReturnClass being equal to the registered class. With no page
// registered, both classes in the state are null and the screen opens as a plain browser.
SubSystem::State* NewWallpaperChooserState(int32_t mediumIndex) {
  auto* selected = Ew::New<SelectedParam>();
  selected->MediumIndex = mediumIndex;
  selected->ReturnClass = wallpaperSetupClass;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &PhotoMultiView::EwClass;
  state->Parameter = selected;
  state->PrevState = wallpaperSetupClass;
  return state;
}

XClass PhotoBrowseScreen() {
  return MainApp::DeviceInterface()->OnGetPhotoBrowseMode() == 0 ? &PhotoMultiView::EwClass : &PhotoListView::EwClass;
}

// The boxes of the sort, folder and counter texts are provisional here. LayOutTexts measures them
// again at the end, once their strings are set.
PhotoMultiView::PhotoMultiView(XObject* link, XHandle argument) : MediaPlayerTemplate(link, argument) {
  WinID = WinIDs::WIN_ID_PhotoMultiView;
  MediaFilter = PHOTO;
  MediaPlayerTemplate::Background.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPhotoBg));
  MediaPlayerTemplate::Background.OnSetAutoSize(true);
  TitleIcon.OnSetBitmap(Art::Bitmap(MediaPlayerTitleIconPhoto));
  TitleIcon.OnSetBounds(MakeRect(10, 5, 210, 55));
  FolderIcon.OnSetBounds(MakeRect(42, 56, 68, 75));
  FolderIcon.OnSetVisible(false);
  FolderText.OnSetBounds(MakeRect(71, 56, 270, 82));
  FolderText.OnSetString(nullptr);
  FolderText.OnSetColor(kGridHeaderColor);
  // Across the grid at most; a longer line ends with an ellipsis.
  FolderLineEnd = 914;
  FolderText.OnSetVisible(true);
  Restack(&FolderText, -3);
  SortText.OnSetBounds(MakeRect(750, 67, 830, 90));
  SortText.OnSetColor(kGridHeaderColor);
  ContentInfoText.OnSetBounds(MakeRect(46, 461, 913, 492));
  ContentInfoText.OnSetColor(kGridTitleColor);
  FileSizeText.OnSetBounds(MakeRect(849, 459, 914, 483));
  FileSizeText.OnSetString(Strings::Text(MediaPlayer::FileSize));
  FileSizeText.OnSetAlignH(kGridRight);
  for (Views::Text* info : {&SpareInfoText, &ResolutionText}) {
    SetUpGridText(*info, info == &SpareInfoText ? MakeRect(843, 459, 914, 483) : MakeRect(843, 482, 914, 506),
                  Strings::Text(MediaPlayer::Unknown), Fonts::EPGListFont, Art::WhiteColor);
    info->OnSetAlignH(kGridRight);
    info->OnSetAutoSize(true);
    info->OnSetVisible(false);
  }
  SetUpGridText(NameText, MakeRect(46, 484, 138, 502), nullptr, Fonts::EPGListFont, kGridTitleColor);
  NameText.OnSetAlignV(kGridCentre);
  // A name too long for its row ends with an ellipsis (FitName).
  NameText.OnSetEllipsis(true);
  PhotoGrid.OnSetBounds(MakeRect(20, 82, 940, 472));
  // Shown in the chooser alone: a browse screen opened without a parameter
  // is no chooser. Right of the title's picture, which holds a word itself.
  SetUpGridText(PhotoSelectText, MakeRect(130, 25, 259, 48), Strings::Text(MediaPlayer::PhotoSelect), Fonts::MediumFont,
                Art::WhiteColor);
  PhotoSelectText.OnSetVisible(false);
  for (Core::View* view :
       std::initializer_list<Core::View*>{&SpareInfoText, &ResolutionText, &NameText, &PhotoGrid, &PhotoSelectText})
    Add(view, 0);
  OnSetFocus(&PhotoGrid);
  LayOutTexts();
}

void PhotoMultiView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerTemplate::Initialize(parameter);
  if (parameter) {
    auto* selected = Ew::Cast<SelectedParam>(parameter->Data.get());
    // The middle test keeps a null ReturnClass from matching a null registered class, which would
    // turn a plain browser into a chooser. Without a parameter the role stays as it was.
    IsWallpaperSelect = selected && wallpaperSetupClass && selected->ReturnClass == wallpaperSetupClass;
    PhotoSelectText.OnSetVisible(IsWallpaperSelect);
  }
  ShowHelpBar();
  // The filter and the thumbnail size come before UpdateMediaList, because that call initializes
  // the grid when browse data is there already.
  PhotoGrid.Filter = MediaFilter;
  GridScreenBridge()->SetThumbnailSize(112, 84);
  UpdateMediaList();
}

void PhotoMultiView::Close() {
  MediaPlayerTemplate::Close();
  // The timer paces the grid's metadata requests, which a closed screen no longer needs.
  PhotoGrid.ThumbTimer.OnSetEnabled(false);
}

// The fitted boxes depend on the current strings and fonts, so they are measured again after the
// base class has refreshed.
void PhotoMultiView::Refresh() {
  MediaPlayerTemplate::Refresh();
  LayOutTexts();
}

void PhotoMultiView::LayOutTexts() {
  // The icon moves but keeps its size: the constructor's box of 26 by 19 pixels ends up at 42 to
  // 68 across and 60 to 79 down.
  FolderIcon.OnSetBounds(
      MakeRect(42, 60, 42 + Core::RectWidth(FolderIcon.Bounds), 60 + Core::RectHeight(FolderIcon.Bounds)));
  FitText(SortText, 912, 67, true);
  FitText(FolderText, 71, 60, false);
  FitFolderLine();
  ContentInfoText.OnSetAlignH(kGridLeft);
  // Automatic sizing is off while the box is set by hand, and comes back once it is in place.
  ContentInfoText.OnSetAutoSize(false);
  FitText(ContentInfoText, 46, 464, false);
  // Each text follows its string from here on.
  for (Views::Text* text : {&SortText, &ContentInfoText}) text->OnSetAutoSize(true);
}

// Null when the grid's focus is no media item; LaunchFullScreenPlayer then does nothing in the
// chooser.
ListForm::MediaListItem* PhotoMultiView::GetFocusItem() {
  return Ew::Cast<ListForm::MediaListItem>(PhotoGrid.Focus.get());
}

void PhotoMultiView::UpdateMediaList() {
  // Without browse data the method leaves early and keeps ReturnItemIndex, so a later call can
  // still go back to that row.
  if (!GridScreenBridge()->IsBrowseDataReady()) {
    PhotoGrid.OnSetVisible(false);
    HideMediaInfo();
    return;
  }
  FindPlayedEntry();
  PhotoGrid.Initialize(Primitives::NewRoutingParameter(this));
  int32_t count = PhotoGrid.GetItemsCount();
  // ReturnItemIndex counts from one and FocusItem from zero. With 10 items, a value of 12 is cut
  // to 10 and focuses row 9, the last; 0 or -1 leaves the focus where the grid's Initialize put
  // it.
  if (ReturnItemIndex > 0 && count > 0) PhotoGrid.FocusItem(std::min(ReturnItemIndex, count) - 1);
  NoteListedFolder();
  // The value serves once, so the next rebuild of the list does not jump to the same row again.
  ReturnItemIndex = -1;
  // An empty folder leaves the grid hidden: it then takes no keys but leaving,
  // and tells nothing of the folder left.
  if (count > 0) {
    PhotoGrid.OnSetVisible(true);
    OnSetFocus(&PhotoGrid);
  } else {
    HideMediaInfo();
  }
  OnSetShowWaiting(0);
}

// Works from the focused cell. A folder gets just the counter and its name; a picture also gets
// its resolution, where known, and its file size.
void PhotoMultiView::UpdateMediaInfo() {
  auto* cell = Ew::Cast<ListForm::PhotoGridItem>(PhotoGrid.Focus.get());
  if (!cell || !cell->MediaItem) {
    EwTrace("%s", EwNewStringAnsi(">>>>>PhotoMultiView.UpdateMediaInfo() Focus is NULL <<<<"));
    for (Views::Text* text : {&SpareInfoText, &ResolutionText, &NameText, &ContentInfoText, &FileSizeText})
      text->OnSetVisible(false);
    return;
  }
  // The cursor counts from zero: cursor 4 in a list of 28 shows "5/28". Without a data source the
  // position is 1.
  int32_t position = (PhotoGrid.DataSource ? PhotoGrid.DataSource->Cursor : 0) + 1;
  char counter[32];
  std::snprintf(counter, sizeof counter, "%d/%d", static_cast<int>(position),
                static_cast<int>(PhotoGrid.GetItemsCount()));
  ContentInfoText.OnSetString(EwNewStringAnsi(counter));
  NameText.OnSetString(cell->MediaItem->Title);
  ContentInfoText.OnSetVisible(true);
  NameText.OnSetVisible(true);
  if (cell->IsFolder) {
    for (Views::Text* text : {&SpareInfoText, &ResolutionText, &FileSizeText}) text->OnSetVisible(false);
    FitName();
    return;
  }
  // A picture that cannot be read has no resolution, but the file still has
  // its size.
  auto* picture = Ew::Cast<Media::PictureMetadata>(cell->MediaItem->Metadata.get());
  // Metadata arrives cell by cell, so a cell may have none yet. The texts are then hidden, or they
  // would still show the values of the picture focused before.
  if (!picture) {
    SpareInfoText.OnSetVisible(false);
    ResolutionText.OnSetVisible(false);
  } else if (picture->PictureWidth < 1 || picture->PictureHeight < 1) {
    ResolutionText.OnSetVisible(false);
  } else {
    char size[32];
    std::snprintf(size, sizeof size, "%d X %d", static_cast<int>(picture->PictureWidth),
                  static_cast<int>(picture->PictureHeight));
    // A picture of 4000 by 3000 shows the translated label followed by ": 4000 X 3000".
    ResolutionText.OnSetString(EwConcatString(
        EwConcatString(Strings::Text(MediaPlayer::Resolution), EwNewStringAnsi(": ")), EwNewStringAnsi(size)));
    ResolutionText.OnSetVisible(true);
  }
  // Comes after the resolution is settled, since FitName reads that text's visibility and left
  // edge.
  FitName();
  ShowFileSize(cell->MediaItem->Uri);
}

// Ends the name 8 pixels before a visible resolution text, or at 914 without one. If the
// resolution starts at 700, the limit is 692: a name 100 pixels wide ends at 146, one of 900 is
// cut at 692. A font 14 pixels high starts at 484 + (18 - 14) / 2 = 486, centred in the row. The
// outer maximum keeps the right edge from falling left of 46.
void PhotoMultiView::FitName() {
  constexpr int32_t kLeft = 46, kRowTop = 484, kRowHeight = 18, kRowRight = 914, kGap = 8;
  Resources::Font* font = NameText.Font;
  int32_t length = EwGetStringLength(NameText.String);
  int32_t width = font && length > 0 ? font->GetTextWidth(NameText.String, 0, length) : 0;
  int32_t height = font ? font->Ascent + font->Descent : kRowHeight;
  int32_t right = ResolutionText.Visible ? ResolutionText.Bounds.Point1.X - kGap : kRowRight;
  int32_t top = kRowTop + (kRowHeight - height) / 2;
  NameText.OnSetBounds(MakeRect(kLeft, top, std::max(kLeft, std::min(kLeft + width, right)), top + height));
}

void PhotoMultiView::HideMediaInfo() {
  // The file size goes too: it would be the size of a photo no longer shown.
  for (Views::Text* text : {&SpareInfoText, &NameText, &ResolutionText, &ContentInfoText, &FileSizeText})
    text->OnSetVisible(false);
}

void PhotoMultiView::ShowHelpBar() {
  if (!OwnerSubSystem) return;
  // The chooser's help leaves out Features. Each role passes its own mask together with its own
  // names.
  if (IsWallpaperSelect)
    OwnerSubSystem->UpdateHelp(kGridChooserHelpMask,
                               Joined({&MediaPlayer::Select, &MediaPlayer::Page, &MediaPlayer::Back}));
  else
    OwnerSubSystem->UpdateHelp(kGridBrowsingHelpMask, Joined({&MediaPlayer::Select, &MediaPlayer::Features,
                                                              &MediaPlayer::Page, &MediaPlayer::Back}));
}

void PhotoMultiView::LaunchFullScreenPlayer(XObject* sender) {
  if (!IsWallpaperSelect) {
    MediaPlayerTemplate::LaunchFullScreenPlayer(sender);
    return;
  }
  ListForm::MediaListItem* cell = GetFocusItem();
  if (!cell) return;
  OnSetShowWaiting(1);
  // Kept before the copy is requested, because HandleEvent compares the answer's UID with this
  // cell's ItemIndex. Until that answer comes the waiting circle stays on.
  WallpaperItem = cell;
  GridScreenBridge()->CopyUserWallpaper(cell->ItemIndex, EwNewStringAnsi(kUserWallpaperPath));
  MainApp::DeviceInterface()->OnSetWallpaperOrientation(0);
}

void PhotoMultiView::FinishWallpaperSelect() {
  WallpaperItem = nullptr;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = wallpaperSetupClass;
  state->Parameter = open;
  Media::MediaWrapper* bridge = GridScreenBridge();
  // Playback is stopped and the medium left, with index -1, before the bridge is reset; the set-up
  // page opens after that.
  bridge->RequestStop();
  bridge->RequestBrowseMedium(-1, MediaFilter);
  bridge->Reset();
  // Taken before Close, so that the state change below does not depend on what closing does to
  // OwnerSubSystem.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  // If the set-up page was withdrawn while the copy ran, the class is null and the chooser just
  // closes.
  if (popups && state->Class) popups->ChangeState(state);
}

XObject* PhotoMultiView::HandleEvent(Core::Event* event) {
  // In the chooser a picture event ends the waiting circle even when it does not match, but the
  // screen is left only if its UID is that of the chosen cell. In the browser role these events go
  // on to the base class.
  if (auto* picture = Ew::Cast<Media::PictureEvent>(event); picture && IsWallpaperSelect) {
    OnSetShowWaiting(0);
    auto* item = Ew::Cast<Media::PictureDataItem>(picture->Item.get());
    if (WallpaperItem && item && item->UID == WallpaperItem->ItemIndex) FinishWallpaperSelect();
    return this;
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event); status && status->Code == kGridProhibitedStatus) {
    // Background music that cannot play goes on to the next song.
    Media::MediaWrapper* bridge = GridScreenBridge();
    // With no background music playing, the report is still consumed and does not reach the base
    // class.
    if (bridge->OnGetIsBgmPlaying()) bridge->RequestNext();
    return this;
  }
  return MediaPlayerTemplate::HandleEvent(event);
}

void PhotoMultiView::HandleMessage(Structures::Message* message) {
  MediaPlayerTemplate::HandleMessage(message);
  if (!message || message->Id != Constants::MSG_APPLY_PHOTO_BROWSE) return;
  // Mode 1 asks for the list. With another value the grid stays open.
  if (MainApp::DeviceInterface()->OnGetPhotoBrowseMode() != 1) return;
  // Stands last because it closes this screen.
  SwitchPhotoBrowser(*this, &PhotoListView::EwClass);
}

void SwitchPhotoBrowser(MediaPlayerTemplate& from, XClass to) {
  // The record names the medium but no item: ItemIndex keeps its default of -1, so the focused
  // photo is not handed over.
  auto* selected = Ew::New<SelectedParam>();
  selected->MediumIndex = from.MediumIndex;
  selected->ReturnClass = MainApp::DeviceInterface()->MediaPlayerReturnClass;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = to;
  state->PrevState = from.PrevState;
  state->NextState = from.NextState;
  state->Parameter = selected;
  // The owner and both menu flags are read before Close and used after it, when the new screen
  // takes over the flags.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = from.OwnerSubSystem;
  bool menuTriggered = from.MenuTriggered, fromMenuPage = from.FromQuickMenu;
  from.Close();
  if (!popups) return;
  if (auto* opened = Ew::Cast<NonMenuSystem::WidgetClass>(popups->ChangeState(state))) {
    opened->OnSetMenuTriggered(menuTriggered);
    opened->FromQuickMenu = fromMenuPage;
  }
  // The quick menu that changed the setting keeps the focus.
  Primitives::KeyRoutingForm* quick = MainApp::Widgets()->FindForm(WinIDs::WIN_ID_QuickMenu);
  // The focus moves just when the quick menu belongs to the same owner as the new screen.
  if (quick && quick->ParentGroup.get() == popups.get()) popups->OnSetFocus(quick);
}

}  // namespace MediaPlayer
