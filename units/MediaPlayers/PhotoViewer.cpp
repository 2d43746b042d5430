/*
 * Shows photos full screen, singly or as a slide show over the browsed folder, under a banner and
 * a help bar. Keys turn into calls on the viewer's animator; pictures, metadata and the library's
 * reports come back through HandleEvent, which updates the banner and the waiting sign. The viewer
 * owns the animator, the two images the animator draws with and the show flag, while the banner
 * reaches its viewer through Parent and so must get its parent before it opens. The renderer
 * variant follows the same path, but takes a pushed address in place of a playlist and reports
 * each picture's state back.
 */
#include "units/MediaPlayers/PhotoViewer.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/dmr_renderer.h"
#include "platform/xpm_3d.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/Media/Playlists.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/MediaPlayers/PlayerViews.h"
#include "units/NonMenuSystem/RendererPlayers.h"
#include "units/ProductWrapper/MediaViews.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::PhotoFullViewBanner, MediaPlayer::MediaPlayerBannerTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoSingleView, MediaPlayer::MediaPlayerFullScreenTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoSingleViewDMR, MediaPlayer::PhotoSingleView)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kPhotoTitleColor{0x17, 0xD0, 0xE5, 0xFF};
constexpr XColor kPhotoDateColor{0x28, 0xBC, 0xF9, 0xFF};
// SubCode3 of a ReportProhibited that concerns the picture itself; HandleStatus takes other values
// as a matter of the background music.
constexpr int32_t kPictureFailed = 1;

// A key press made in code, so that the viewer can leave by the same path as a real Return key.
Core::KeyEvent* PhotoKeyDown(uint16_t code) { return Ew::New<Core::KeyEvent>()->Initialize(code, true); }

// Without a device the music counts as off, as does any setting other than 1.
bool BackgroundMusicOn() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device && device->OnGetBackgroundMusicOnOff() == 1;
}

WidgetManager::WidgetManager* Manager(XObject* widgetManager) {
  return Ew::Cast<WidgetManager::WidgetManager>(widgetManager);
}

// Finds the viewer by its window id, so nothing happens while none is open; a viewer opened later
// reads the interval itself in Initialize.
void ApplyIntervalToViewer(XObject* widgetManager) {
  WidgetManager::WidgetManager* manager = Manager(widgetManager);
  if (!manager) return;
  if (auto* viewer = Ew::Cast<PhotoSingleView>(manager->FindForm(WinIDs::WIN_ID_PhotoSingleView)))
    viewer->ApplyIntervalChange();
}

WidgetManager::WidgetManager* ManagerOfDevice() { return Manager(MainApp::Widgets()); }

constexpr uint16_t kRendererPicture = 10;

}  // namespace

// Decoded gives 2, NotDecoded and Failed both give 1. Any other state returns -1 before
// updateDMRState is reached, so the renderer keeps the last state it was told.
int32_t ReportPictureToRenderer(uint16_t pictureState) {
  int32_t value = -1;
  switch (pictureState) {
    case Media::PictureDataItem::Decoded: value = 2; break;
    case Media::PictureDataItem::NotDecoded:
    case Media::PictureDataItem::Failed: value = 1; break;
    default: return -1;
  }
  std::printf("------CALLING UPDATEDMRSTATE TO %d\n", value);
  updateDMRState(value);
  return value;
}

void RegisterPhotoViewer() {
  RegisterFullScreenPlayer(PHOTO, &PhotoSingleView::EwClass);
  // The classes go in by position: music, photo, film.
  NonMenuSystem::SetRendererPlayerClasses(
      {&MusicFullScreenPlayDMR::EwClass, &PhotoSingleViewDMR::EwClass, &MovieFullScreenPlayDMR::EwClass});
  // The set of hooks is read, changed in one member and written back, so that hooks set by others
  // survive.
  SkinBin::MediaViews views = SkinBin::GetMediaViews();
  views.ApplyIntervalChange = &ApplyIntervalToViewer;
  SkinBin::SetMediaViews(views);
}

// PhotoFullViewBanner

PhotoFullViewBanner::PhotoFullViewBanner(XObject* link, XHandle argument) : MediaPlayerBannerTemplate(link, argument) {
  // The resolution takes the lower line (30 to 52) and the date the upper one (5 to 28) of a
  // column ending at 710.
  SetUpBannerText(ResolutionText, MakeRect(490, 30, 710, 52), EwNewStringAnsi(""), kPhotoTitleColor, kBannerRight,
                  kBannerTop);
  ResolutionText.OnSetVisible(false);
  SetUpBannerText(DateText, MakeRect(490, 5, 710, 28), EwNewStringAnsi(""), kPhotoDateColor, kBannerRight, kBannerTop);
  SetUpBannerIcon(SlideshowIcon, MakeRect(748, 19, 833, 35), MediaPlayers::MediaPlayerSlideshowGray);
  SetUpBannerIcon(BgmIcon, MakeRect(866, 19, 942, 65), MediaPlayers::BgmGrayout);
  // The inherited views move to make room: title and index now end at 460, before the new column
  // at 490, and the repeat icon (840 to 862) fits between the slide show icon, which ends at 833,
  // and the music icon, which starts at 866.
  TitleText.OnSetBounds(MakeRect(40, 30, 460, 52));
  IndexText.OnSetBounds(MakeRect(40, 5, 460, 28));
  RepeatIcon.OnSetBounds(MakeRect(840, 19, 862, 39));
  for (Core::View* view : std::initializer_list<Core::View*>{&ResolutionText, &DateText, &SlideshowIcon, &BgmIcon})
    Add(view, 0);
}

// Takes the repeat mode from the viewer, so Parent has to be set before this call; without a
// viewer the mode stays as it was.
void PhotoFullViewBanner::Open() {
  if (auto* viewer = Ew::Cast<PhotoSingleView>(Parent.get())) OnSetRepeatMode(viewer->GetRepeatMode());
  MediaPlayerBannerTemplate::Open();
  ShowInfo(true);
}

// Runs after the template's own ShowInfo and overrides it for the icons. In renderer playback
// there is neither a show nor background music to indicate, so both icons are hidden whatever the
// argument is.
void PhotoFullViewBanner::ShowInfo(bool show) {
  MediaPlayerBannerTemplate::ShowInfo(show);
  if (InRendererPlayback()) {
    SlideshowIcon.OnSetVisible(false);
    BgmIcon.OnSetVisible(false);
  } else {
    SlideshowIcon.OnSetVisible(true);
    // The bitmap follows the device setting at the time of the call, not IsBGM, so a changed
    // setting appears the next time the info is shown.
    BgmIcon.OnSetBitmap(Art::Bitmap(BackgroundMusicOn() ? MediaPlayers::MediaPlayerBGM : MediaPlayers::BgmGrayout));
    if (show) BgmIcon.OnSetVisible(true);
  }
  DateText.OnSetVisible(false);
  ResolutionText.OnSetVisible(show);
  InvalidateView();
}

void PhotoFullViewBanner::OnSetSlideshow(bool on) {
  Slideshow = on;
  SlideshowIcon.OnSetBitmap(
      Art::Bitmap(on ? MediaPlayers::MediaPlayerSlideshow : MediaPlayers::MediaPlayerSlideshowGray));
}

void PhotoFullViewBanner::OnSetIsBGM(bool on) {
  IsBGM = on;
  BgmIcon.OnSetBitmap(Art::Bitmap(on ? MediaPlayers::MediaPlayerBGM : MediaPlayers::BgmGrayout));
}

// An unchanged mode leaves the bitmap alone. Every mode but RepeatOff gets the repeat-all icon,
// which is enough because PhotoSingleView::GetRepeatMode returns only those two.
void PhotoFullViewBanner::OnSetRepeatMode(uint16_t mode) {
  if (mode == RepeatMode) return;
  RepeatMode = mode;
  RepeatIcon.OnSetBitmap(
      Art::Bitmap(mode == RepeatOff ? Bitmaps::MediaPlayerRepeatDisable : Bitmaps::MediaPlayerRepeatAll));
}

// A width or height below 1 clears the line; ShowCurrentPicture passes 0, 0 for that purpose.
// Otherwise 1920 and 1080 give the label, its separator and "1920 X 1080".
void PhotoFullViewBanner::UpdateResolution(int32_t width, int32_t height) {
  if (width < 1 || height < 1) {
    ResolutionText.OnSetString(EwNewStringAnsi(""));
    return;
  }
  XString label =
      EwConcatString(Strings::Text(MediaPlayers::Resolution), Strings::Text(MediaPlayers::ResolutionSeparator));
  XString size = EwConcatString(EwConcatString(BannerDecimal(width), EwNewStringAnsi(" X ")), BannerDecimal(height));
  ResolutionText.OnSetString(EwConcatString(label, size));
}

// No item clears the date and leaves the file size alone. An item without picture metadata still
// updates the file size, but its date becomes empty.
void PhotoFullViewBanner::UpdateMetadata(Media::MediaItem* item) {
  if (!item) {
    DateText.OnSetString(EwNewStringAnsi(""));
    return;
  }
  ShowFileSize(item->Uri);
  auto* picture = Ew::Cast<Media::PictureMetadata>(item->Metadata.get());
  DateText.OnSetString(picture ? XString(picture->CreationDate) : EwNewStringAnsi(""));
}

// The template fills PlaybackInfo first and the animator's values then replace its fields. In
// renderer playback there is no playlist to count, so the template's values stand.
void PhotoFullViewBanner::GetPlaybackInfo() {
  MediaPlayerBannerTemplate::GetPlaybackInfo();
  auto* viewer = Ew::Cast<PhotoSingleView>(Parent.get());
  if (!viewer || InRendererPlayback()) return;
  Media::SlideShowAnimator& show = viewer->slideshowAnimator;
  PlaybackInfo.MediaType = 10;
  PlaybackInfo.RepeatMode = show.Repeat;
  // UIDs count from 0 and the banner from 1: UID 4 becomes item 5, and -1, meaning no current
  // photo, becomes 0 together with HasItem 0.
  PlaybackInfo.CurrentItem = show.OnGetCurrentUID() + 1;
  if (show.OnGetCurrentUID() == -1) {
    PlaybackInfo.HasItem = 0;
    PlaybackInfo.TotalItems = 0;
  } else {
    PlaybackInfo.HasItem = 1;
    PlaybackInfo.TotalItems = show.GetTotalItems();
  }
  PlaybackInfo.NavStatus = show.State;
}

// The banner's time-out takes the help bar and the 3D indicators away with it, except that the
// help bar stays while one of the listed screens is open.
void PhotoFullViewBanner::TimeOutSlot(XObject*) {
  OnSetVisible(false);
  auto* viewer = Ew::Cast<PhotoSingleView>(Parent.get());
  if (!viewer) return;
  // Over these screens the help bar is theirs to keep.
  static constexpr int32_t keepers[] = {WinIDs::WIN_ID_BGM_SELECT,       WinIDs::WIN_ID_SoundMenu,
                                        WinIDs::WIN_ID_PictureMenu,      WinIDs::WIN_ID_NetworkSetupMenu,
                                        WinIDs::WIN_ID_DEVICE_INFO,      WinIDs::WIN_ID_BGM_SETUP_MENU};
  bool kept = false;
  // Without a manager nothing counts as open and the help bar is hidden. After the first match
  // FindForm is not called again.
  if (WidgetManager::WidgetManager* manager = ManagerOfDevice())
    for (int32_t id : keepers) kept = kept || manager->FindForm(id);
  if (!kept) viewer->HideHelpBar();
  viewer->Show3DInfo(false);
}

// PhotoSingleView

PhotoSingleView::PhotoSingleView(XObject* link, XHandle argument) : MediaPlayerFullScreenTemplate(link, argument) {
  WinID = WinIDs::WIN_ID_PhotoSingleView;
  MediaFilter = PHOTO;
  for (Media::ScalableImage* picture : {&PictureA, &PictureB}) {
    picture->OnSetBounds(MakeRect(0, 0, 960, 540));
    picture->OnSetVisible(false);
  }
  slideshowAnimator.OnSetBounds(Bounds);
  // The animator gets pointers to images that belong to the viewer, so both have to live as long
  // as it does.
  slideshowAnimator.OnSetImageA(&PictureA);
  slideshowAnimator.OnSetImageB(&PictureB);
  Add(&slideshowAnimator, 0);
  Add(&PictureA, 0);
  Add(&PictureB, 0);
}

void PhotoSingleView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerFullScreenTemplate::Initialize(parameter);
  XPM_3DTV_SetVideoStatus(1, 1, 1);
  ShowHelpBar();
  Show3DInfo(true);
  // Until TakePicture sets this, metadata answers are kept off the banner.
  PictureShown = false;
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  slideshowAnimator.OnSetRoot(bridge->OnGetRoot());
  slideshowAnimator.InvalidText.OnSetString(Strings::Text(MediaPlayers::UnsupportedFile));
  // The parameter may be missing or of another type; the viewer then opens without a playlist.
  auto* selected = Ew::Cast<SelectedParam>(parameter ? parameter->Data.get() : nullptr);
  if (selected) {
    if (Media::MediaItem* item = bridge->GetMediaItem(selected->ItemIndex)) {
      ListWidgets::DataSource* playlist = bridge->SetSlideshowPlaylist();
      slideshowAnimator.OnSetPlaylist(playlist);
      // The chosen photo is handed over by its Uri, because its place in the browsed list need not
      // be its UID in the playlist. This must come before OnGetCurrent below, which reads back the
      // entry marked here.
      bridge->SetPlaylistCurrent(item->Uri);
      // On a first opening there is no banner yet, so this reaches only the animator; the banner
      // fetches the mode in its own Open.
      ApplyRepeatChange();
      ApplyIntervalChange();
      if (ListWidgets::DataItem* current = playlist ? playlist->OnGetCurrent() : nullptr)
        slideshowAnimator.OnSetCurrentUID(current->UID);
    }
  }
  auto* banner = Ew::New<PhotoFullViewBanner>();
  Banner = banner;
  banner->OnSetBounds(Core::RectMove(banner->Bounds, banner->WidgetOrigin));
  banner->OnSetParent(this);
  banner->Open();
}

// The flag is cleared through its setter so that the device learns of it too. The setter also
// redraws the help bar while there is an owner, which is why PhotoSingleViewDMR::Close hides the
// bar afterwards.
void PhotoSingleView::Close() {
  MediaPlayerFullScreenTemplate::Close();
  if (Banner) Banner->Close();
  slideshowAnimator.OnSetState(Media::SlideShowAnimator::Stopped);
  OnSetIsSlideshow(false);
}

// Only the value 1 repeats; any other setting, or no device, means RepeatOff.
uint16_t PhotoSingleView::GetRepeatMode() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device && device->OnGetPhoto_Repeat() == 1 ? uint16_t{RepeatAll} : uint16_t{RepeatOff};
}

void PhotoSingleView::ApplyRepeatChange() {
  slideshowAnimator.OnSetRepeat(GetRepeatMode());
  if (Banner) Banner->OnSetRepeatMode(GetRepeatMode());
}

int32_t PhotoSingleView::GetIntervalSetting() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? device->OnGetMM_IntervalTime() : Media::SlideShowAnimator::DefaultInterval;
}

// The setting goes in as the animator's speed, which HandleStatus reads back as an index into
// Intervals to get the time a photo stays.
void PhotoSingleView::ApplyIntervalChange() { slideshowAnimator.OnSetSpeed(GetIntervalSetting()); }

void PhotoSingleView::Exit3DMode() {
  MediaPlayerFullScreenTemplate::Exit3DMode();
  if (Banner && Banner->Visible) Show3DInfo(false);
}

// Keeps viewer, banner and device in step, but neither starts nor stops the animator: callers do
// that themselves. The member is set first because ShowHelpBar chooses one of its labels by it.
void PhotoSingleView::OnSetIsSlideshow(bool on) {
  IsSlideshow = on;
  if (Banner) Banner->OnSetSlideshow(on);
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsSlideshow(on);
  if (OwnerSubSystem) ShowHelpBar();
}

void PhotoSingleView::ShowHelpBar() {
  if (!OwnerSubSystem) return;
  const XVariant<XStringConst>* texts[] = {&MediaPlayers::HelpPreviousNext, &MediaPlayers::HelpRotate,
                                           IsSlideshow ? &MediaPlayers::HelpSingleView : &MediaPlayers::HelpSlideShow,
                                           &MediaPlayers::HelpFeatures, &MediaPlayers::HelpBack};
  XString joined = EwNewStringAnsi("");
  for (const XVariant<XStringConst>* text : texts) {
    // A comma goes before each label but the first, so five labels are joined by four commas.
    if (text != texts[0]) joined = EwConcatString(joined, EwNewStringAnsi(","));
    joined = EwConcatString(joined, Strings::Text(*text));
  }
  OwnerSubSystem->UpdateHelp(HelpMask, joined);
}

void PhotoSingleView::HideHelpBar() {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
}

bool PhotoSingleView::HasFocus() { return ParentGroup && ParentGroup->Focus.get() == this; }

// Runs from a posted signal, so banner and focus are checked again: either may have changed since
// it was posted.
void PhotoSingleView::UpdateHelpBar(XObject*) {
  if (Banner && Banner->Visible && HasFocus()) ShowHelpBar();
}

// The time-out armed when the show reached its end. If the user has ended the show meanwhile,
// IsSlideshow is false and the viewer stays open.
void PhotoSingleView::SlideshowExit(XObject*) {
  if (IsSlideshow) HandleEvent(PhotoKeyDown(Core::Return));
}

// IsSlideshow with a Paused animator marks a pause made by PauseBehindPopup. A pause made by the
// user clears IsSlideshow, so regaining the focus does not restart that show.
void PhotoSingleView::ResumeSlideshow(XObject*) {
  if (IsSlideshow && slideshowAnimator.State == Media::SlideShowAnimator::Paused && HasFocus())
    slideshowAnimator.OnSetState(Media::SlideShowAnimator::RunningPlain);
}

void PhotoSingleView::ResetRotation() { slideshowAnimator.ResetOrentation(); }

// The background music screens, over which a running show goes on.
bool PhotoSingleView::MusicPopupOpen() {
  WidgetManager::WidgetManager* manager = ManagerOfDevice();
  return manager && (manager->FindForm(WinIDs::WIN_ID_BGM_SELECT) || manager->FindForm(WinIDs::WIN_ID_BGM_SETUP_MENU));
}

void PhotoSingleView::HandleFocus(bool focused) {
  MediaPlayerFullScreenTemplate::HandleFocus(focused);
  if (focused) {
    EwPostSignal(Ew::MakeSlot<&PhotoSingleView::ResumeSlideshow>(this));
    EwPostSignal(Ew::MakeSlot<&PhotoSingleView::UpdateHelpBar>(this));
    return;
  }
  // The screen taking the focus is registered only after this: look once it is.
  EwPostSignal(Ew::MakeSlot<&PhotoSingleView::PauseBehindPopup>(this));
  if (Banner && Banner->Visible) ShowHelpBar();
}

// Leaves IsSlideshow set on purpose: it tells ResumeSlideshow that this show is to go on once the
// focus returns.
void PhotoSingleView::PauseBehindPopup(XObject*) {
  if (IsSlideshow && slideshowAnimator.State == Media::SlideShowAnimator::RunningPlain && !HasFocus() &&
      !MusicPopupOpen())
    slideshowAnimator.OnSetState(Media::SlideShowAnimator::Paused);
}

void PhotoSingleView::ShowBanner(int32_t timeOut) {
  if (!Banner) return;
  Banner->OnSetVisible(true);
  Banner->ChangeTimeOut(timeOut);
}

// The flag flips first and the rest follows its new value. With an empty playlist the flag and
// icon turn on, but the animator is not started.
void PhotoSingleView::ToggleSlideshow() {
  OnSetIsSlideshow(!IsSlideshow);
  Media::SlideShowAnimator& show = slideshowAnimator;
  if (IsSlideshow) {
    if (show.GetTotalItems() > 0) {
      std::printf("+++++++++++slideshowAnimator.State = %d\n", show.State);
      if (show.State == Media::SlideShowAnimator::Playing) show.OnSetState(Media::SlideShowAnimator::Paused);
      // A photo still on its way is where the show begins: it shows when it
      // comes. Starting afresh would begin at the folder's first photo.
      show.OnSetState(Media::SlideShowAnimator::RunningPlain);
    }
    Media::MediaWrapper* bridge = MainApp::MediaServices();
    // Music needs both the setting and a chosen song. Music that already plays is not requested
    // again, which would disturb the song.
    if (BackgroundMusicOn() && bridge->IsBgmSelected()) {
      if (!bridge->OnGetIsBgmPlaying()) bridge->RequestBgmPlay();
      if (Banner) Banner->OnSetIsBGM(bridge->OnGetIsBgmPlaying());
    }
  } else {
    // Ending the show pauses the animator, where Close stops it, and leaves the background music
    // as it is.
    show.OnSetState(Media::SlideShowAnimator::Paused);
  }
  ShowBanner(BannerAfterShow);
  ShowHelpBar();
  Show3DInfo(true);
}

void PhotoSingleView::Step(bool forward) {
  if (forward)
    slideshowAnimator.Next();
  else
    slideshowAnimator.Prev();
  ShowBanner(BannerAfterStep);
  ShowHelpBar();
  Show3DInfo(true);
}

void PhotoSingleView::ToggleInfo() {
  if (!Banner) return;
  bool shown = !Banner->Visible;
  Banner->OnSetVisible(shown);
  if (shown) {
    Banner->ChangeTimeOut(BannerAfterInfo);
    if (OwnerSubSystem) OwnerSubSystem->ClearAll(this);
    ShowHelpBar();
    Show3DInfo(true);
  } else {
    HideHelpBar();
    Show3DInfo(false);
  }
}

// True means the report is used up; false lets HandleEvent pass it on to the template, even where
// something was done here, as at the end of a show.
bool PhotoSingleView::HandleStatus(Events::StatusEvent* status) {
  switch (status->Code) {
    case ReportProhibited:
      if (status->SubCode3 == kPictureFailed) {
        slideshowAnimator.ShowInvalidText();
      } else if (MainApp::MediaServices()->OnGetIsBgmPlaying()) {
        MainApp::MediaServices()->RequestNext();
      }
      return true;
    case ReportFinished:
      if (status->SubCode2 != 1 || status->SubCode3 != 0) return false;
      // A single photo has no interval to wait for, so the viewer leaves at once.
      if (!IsSlideshow) {
        HandleEvent(PhotoKeyDown(Core::Return));
        return true;
      }
      std::printf("Slideshow got full stop event\n");
      // The last photo stays for its interval first.
      OnTimeOut = Ew::MakeSlot<&PhotoSingleView::SlideshowExit>(this);
      // The speed is an index: with speed 2 the viewer leaves after Intervals[2], unless the show
      // is ended before.
      OnSetTimeOutValue(slideshowAnimator.Intervals[slideshowAnimator.OnGetSpeed()]);
      return false;
    case ReportEntryChanged:
    case ReportLastOfRange:
      break;
    case ReportPlaybackInformation:
      if (status->SubCode3 != 1) return false;
      break;
    default:
      return false;
  }
  OnSetShowWaiting(0);
  if (Banner) Banner->RefreshBannerInfo();
  // A picture became the one shown (11, 27); a change of repeat (14) shows none.
  if (status->Code != ReportLastOfRange) ShowCurrentPicture();
  return true;
}

// Brings the banner in line with the animator's current picture. One that is not decoded blanks
// the resolution and hides the file size, so that the previous photo's values do not remain.
void PhotoSingleView::ShowCurrentPicture() {
  Media::PictureDataItem* current = slideshowAnimator.Current;
  if (!Banner || !current) return;
  if (current->PictureState != Media::PictureDataItem::Decoded) {
    Banner->UpdateResolution(0, 0);
    Banner->FileSizeText.OnSetVisible(false);
    return;
  }
  Banner->UpdateResolution(current->Width, current->Height);
  Banner->ShowFileSize(current->Uri);
  // The date comes with the metadata, asked by the entry's place in the
  // browsed list; a pushed picture has none.
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  // For a pushed picture the condition fails at once and nothing is asked. The first entry with
  // the same Uri ends the search; its answer arrives in HandleEvent as a MetadataReadyEvent.
  for (int32_t i = 0; !IsDMR && i < bridge->GetMediaItemCount(); ++i) {
    Media::MediaItem* entry = bridge->GetMediaItem(i);
    if (entry && EwCompString(entry->Uri, current->Uri) == 0) {
      bridge->RequestMetadata(i);
      break;
    }
  }
}

// The picture's state is not looked at, so a failed one also ends the waiting and opens the banner
// to metadata. An event without an item changes nothing.
void PhotoSingleView::TakePicture(Media::PictureEvent* picture) {
  auto* item = Ew::Cast<Media::PictureDataItem>(picture->Item.get());
  if (!item) {
    std::printf("Data item cannot be null\n");
    return;
  }
  PictureShown = true;
  slideshowAnimator.HandleEvent(picture);
  OnSetShowWaiting(0);
}

// Only key presses are handled here; releases fall through the casts below to the template.
// Returning this marks an event as taken.
XObject* PhotoSingleView::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Ok:
        ToggleSlideshow();
        return this;
      case Core::Up:
      case Core::Down:
        // In 3D mode the photo does not turn, yet the key is still taken and goes no further. Up
        // passes 0 and Down 1.
        if (!Is3DMode()) slideshowAnimator.RotatePicture(key->KeyCode == Core::Up ? 0 : 1);
        return this;
      case Core::Left:
      case Core::Right:
        Step(key->KeyCode == Core::Right);
        return this;
      case Core::Info:
        ToggleInfo();
        return this;
      default:
        return MediaPlayerFullScreenTemplate::HandleEvent(event);
    }
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (HandleStatus(status)) return this;
    return MediaPlayerFullScreenTemplate::HandleEvent(event);
  }
  if (auto* picture = Ew::Cast<Media::PictureEvent>(event)) {
    TakePicture(picture);
    return this;
  }
  if (auto* ready = Ew::Cast<Media::MetadataReadyEvent>(event)) {
    // Only the metadata of the photo on screen: an answer can come after the
    // show moved on.
    auto* item = Ew::Cast<Media::MediaItem>(ready->Item.get());
    Media::PictureDataItem* current = slideshowAnimator.Current;
    if (PictureShown && Banner && item && current && EwCompString(item->Uri, current->Uri) == 0)
      Banner->UpdateMetadata(item);
    // Answers for another photo are taken as well, just not shown.
    return this;
  }
  return MediaPlayerFullScreenTemplate::HandleEvent(event);
}

void PhotoSingleView::HandleMessage(Structures::Message* message) {
  MediaPlayerFullScreenTemplate::HandleMessage(message);
  if (!message) return;
  if (message->Id == Constants::MSG_3D_STARTED) {
    if (message->Parameter == 1) {
      if (Banner && Banner->Visible) Show3DInfo(true);
      // Up and Down do nothing in 3D, so a photo turned beforehand could not be turned back there.
      ResetRotation();
    } else {
      Show3DInfo(false);
    }
  } else if (message->Id == Constants::MSG_APPLY_REPEAT) {
    ApplyRepeatChange();
  }
}

// PhotoSingleViewDMR

PhotoSingleViewDMR::PhotoSingleViewDMR(XObject* link, XHandle argument) : PhotoSingleView(link, argument) {
  // Replaces the id the base constructor set, so that the two viewers can be told apart by window
  // id.
  WinID = WinIDs::WIN_ID_PhotoSingleViewDMR;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  IsDMR = true;
}

// The base opens the banner and the help bar, so both are hidden after it; HandleEvent brings them
// up with the first picture. An empty address shows nothing and clears the owner's screens.
void PhotoSingleViewDMR::Initialize(Primitives::KeyRoutingParameter* parameter) {
  PhotoSingleView::Initialize(parameter);
  HideHelpBar();
  if (Banner) Banner->OnSetVisible(false);
  XString uri = MainApp::MediaServices()->GetDmrMediaItem()->Uri;
  if (EwGetStringLength(uri) > 0)
    ShowPushed(uri);
  else if (OwnerSubSystem)
    OwnerSubSystem->ClearAll(this);
}

void PhotoSingleViewDMR::Close() {
  PhotoSingleView::Close();
  HideHelpBar();
  Show3DInfo(false);
}

// Leaves out the labels for previous, next and slide show, since HandleEvent swallows those keys
// here; hence also a mask of its own.
void PhotoSingleViewDMR::ShowRendererHelpBar() {
  if (!OwnerSubSystem) return;
  XString joined = Strings::Text(MediaPlayers::HelpRotate);
  for (const XVariant<XStringConst>* text : {&MediaPlayers::HelpFeatures, &MediaPlayers::HelpBack})
    joined = EwConcatString(EwConcatString(joined, EwNewStringAnsi(",")), Strings::Text(*text));
  OwnerSubSystem->UpdateHelp(RendererHelpMask, joined);
}

// The animator is paused and restarted before the decoding begins, so that no running show
// competes with the pushed picture. The item carries just the address, and the result comes back
// as a PictureEvent.
void PhotoSingleViewDMR::ShowPushed(XString uri) {
  slideshowAnimator.OnSetState(Media::SlideShowAnimator::Paused);
  slideshowAnimator.Restart();
  auto* item = Ew::New<Media::PictureDataItem>();
  item->Uri = uri;
  slideshowAnimator.DecodeItem(item, &slideshowAnimator.CanvasA);
}

XObject* PhotoSingleViewDMR::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Ok:
      case Core::Left:
      case Core::Right:
        // The controller chooses what shows.
        return this;
      default:
        return PhotoSingleView::HandleEvent(event);
    }
  }
  if (auto* picture = Ew::Cast<Media::PictureEvent>(event)) {
    // The base goes first, so the animator has the picture before the renderer hears of its state.
    // Without an item there is no state to report.
    PhotoSingleView::HandleEvent(event);
    auto* item = Ew::Cast<Media::PictureDataItem>(picture->Item.get());
    if (!item) return this;
    ReportPictureToRenderer(item->PictureState);
    // Only a picture that arrives under the start message brings up the banner and help; later
    // ones leave them as the user has them.
    if (DmrStartMsg) {
      ShowRendererHelpBar();
      Show3DInfo(true);
      ShowBanner(BannerAfterShow);
      RemoveDmrStartMsg();
    }
    return this;
  }
  // Reports with another code belong to other media and go to the base unchanged.
  if (auto* report = Ew::Cast<Events::DMRStatusEvent>(event); report && report->Code == kRendererPicture) {
    if (report->SubCode == RendererNewItem) {
      OnSetShowWaiting(0);
      OnSetTimeOutValue(0);
      // An empty address still resets the waiting sign and the time-out above, but leaves the
      // picture alone.
      if (EwGetStringLength(report->Url) > 0) ShowPushed(report->Url);
      return this;
    }
    // There is no return here on purpose: after the restart the base handles the stop as well.
    if (report->SubCode == RendererStopped || report->SubCode == RendererStoppedToo) slideshowAnimator.Restart();
  }
  return PhotoSingleView::HandleEvent(event);
}

}  // namespace MediaPlayer
