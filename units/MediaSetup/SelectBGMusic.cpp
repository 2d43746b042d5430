/*
 * Lets the user browse the music on the current medium and makes the chosen file's folder the
 * playlist behind a slide show. The dialog asks the media services for a folder, shows the waiting
 * circle and fills the list once the browse data is ready, which a DataListUpdateEvent can
 * announce later. The list holds no tracks itself: its count and rows come from the same media
 * services. Playback and picture events go on to the photo viewer, and loss of the browsed medium
 * closes the dialog.
 */
#include "units/MediaSetup/SelectBGMusic.h"

#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaEvents.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaSetup/SetupTexts.h"
#include "units/MenuSystem/QuickPopups.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Primitives/KeyRouting.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(ListForm::BGMListItem, ListForm::MediaContentListItem)
EW_DEFINE_CLASS(ListForm::BGMList, ListForm::MediaContentList)
EW_DEFINE_CLASS(MediaPlayer::SelectBGMusicDialog, MediaPlayer::MediaPlayerDialogTemplate)

namespace ListForm {

BGMList::BGMList(XObject* link, XHandle argument) : MediaContentList(link, argument) {
  ItemClass = &BGMListItem::EwClass;
  Filter = MediaPlayer::MUSIC;
  LoadMetadataEnable = false;
  // The getter is registered for the class, not for one list, so it is static and takes its data
  // from the media services alone.
  ListDataSource::RegisterGetter(&BGMList::EwClass, &BGMList::GetBgmListItemData);
}

// Wraps the browse entry of that row in a courier. The row index travels with it because DoFocus
// later hands the same index back to the media services.
XObject* BGMList::GetBgmListItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<MediaContentListItemCourier>();
  if (!courier) {
    EwTrace("%s", EwNewStringAnsi(">>>>> Can not create the ListForm::MediaContentListItemCourier <<<<<"));
    return nullptr;
  }
  courier->ItemIndex = row;
  courier->MediaItem = MainApp::MediaServices()->GetBgmItem(row);
  return courier;
}

int32_t BGMList::GetItemsNum(Primitives::KeyRoutingParameter*) { return MainApp::MediaServices()->GetBgmItemCount(); }

void BGMList::forceReload(XObject* sender) { MediaContentList::forceReload(sender); }

// The sender may be something other than a row; the focused row is then activated instead. Nothing
// happens when the list's parent is not the chooser.
void BGMList::DoOnActivate(XObject* sender) {
  auto* owner = Ew::Cast<MediaPlayer::SelectBGMusicDialog>(ParentGroup.get());
  if (owner) owner->DoItemActivate(Ew::Cast<BGMListItem>(sender) ? sender : Focus.get());
}

// Keeps the media services' selected entry in step with the focused row; without a focused row the
// selection stays as it was.
void BGMList::DoFocus(XObject*) {
  if (MediaContentListItem* row = FocusedItem()) MainApp::MediaServices()->SelectBgmItem(row->ItemIndex);
}

}  // namespace ListForm

namespace MediaPlayer {

using Core::MakeRect;

namespace {

namespace Art = SkinBin::Art;

// These flags go with the help texts that Initialize() joins: select, page and back. Change both
// together.
constexpr int32_t kHelpMask = NonMenuSystem::HelpOk | NonMenuSystem::HelpPageUD | NonMenuSystem::HelpReturn;
// The media services' status codes the chooser looks at.
constexpr uint16_t kRemovableStatus = 18;
// Counts only together with kRemovableStatus: code 18 with another SubCode0 leaves the dialog
// open.
constexpr int32_t kRemovableGone = 5;
constexpr uint16_t kPlaybackInfo = 27;
// The playlist mode that plays a file's folder from that file on.
constexpr uint16_t kFolderPlaylist = 5;

// Tells whether the name occurs anywhere in the location: "usb1" in "/mnt/usb1/Music" is found at
// 5, so the result is true. An empty string on either side gives false, so an unnamed device
// matches no medium.
bool Names(XString location, XString name) {
  return EwGetStringLength(name) > 0 && EwGetStringLength(location) > 0 && EwStringFind(location, name, 0) >= 0;
}

XString Comma() { return EwNewStringAnsi(","); }

}  // namespace

SelectBGMusicDialog::SelectBGMusicDialog(XObject* link, XHandle argument) : MediaPlayerDialogTemplate(link, argument) {
  OnSetBounds(MakeRect(0, 0, 444, 386));
  // Both directions lead to the quick menu's background-music page, from which the chooser is
  // opened.
  PrevState = &QuickMenu::BgMusicMenu::EwClass;
  NextState = &QuickMenu::BgMusicMenu::EwClass;
  WinID = WinIDs::WIN_ID_BGM_SELECT;
  OnSetCaption(Strings::Text(MediaSetup::SelectMusic));
  FrameWidth = 0;
  MusicList.OnSetBounds(MakeRect(20, 70, 356, 298));
  MusicList.IsPlayOnFocus = false;
  FolderIcon.OnSetBitmap(Art::Bitmap(MediaPlayer::MediaPlayerListFolderWhite));
  FolderIcon.OnSetBounds(MakeRect(17, 46, 43, 65));
  FolderIcon.OnSetAutoSize(true);
  // 22 px high: the font's line does not fit the 20 px of the folder line.
  FolderText.OnSetBounds(MakeRect(44, 45, 364, 67));
  FolderText.OnSetFont(Art::Font(Fonts::MediumFont));
  FolderText.OnSetColor(Art::WhiteColor);
  FolderText.OnSetAutoSize(false);
  FolderText.OnSetAlignV(0);
  Add(&MusicList, 0);
  Add(&FolderIcon, 0);
  Add(&FolderText, 0);
  OnSetFocus(&MusicList);
}

// The browse is requested before anything is shown, and the circle is switched on before
// UpdateList(), which switches it off again if the data is already there. In the opposite order
// the circle would stay over a filled list.
void SelectBGMusicDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerDialogTemplate::Initialize(parameter);
  MainApp::MediaServices()->RequestBgmBrowse(EwNewStringAnsi("/"));
  UpdateFolderInfo();
  if (OwnerSubSystem) {
    XString help = EwConcatString(Strings::Text(Strings::SID_SELECT), Comma());
    help = EwConcatString(EwConcatString(help, Strings::Text(MediaSetup::Page)), Comma());
    OwnerSubSystem->UpdateHelp(kHelpMask, EwConcatString(help, Strings::Text(Strings::SID_BACK)));
  }
  OnSetShowWaiting(1);
  UpdateList();
}

// Runs on opening, after each folder change and on each DataListUpdateEvent, so it must cope with
// data that is not ready yet: it then hides the list and leaves the rest to a later call.
void SelectBGMusicDialog::UpdateList() {
  UpdateFolderInfo();
  if (!MainApp::MediaServices()->IsBgmBrowseDataReady()) {
    // The waiting circle stays until the folder has been read.
    MusicList.OnSetVisible(false);
    return;
  }
  // Initializing again makes the list take up the new folder's rows; it is shown and focused after
  // that, so the old folder's rows do not appear.
  MusicList.Initialize(Primitives::NewRoutingParameter(this));
  MusicList.OnSetVisible(true);
  OnSetFocus(&MusicList);
  OnSetShowWaiting(0);
}

void SelectBGMusicDialog::UpdateFolderInfo() {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  if (bridge->IsInBgmRootFolder()) {
    FolderText.OnSetString(EwNewStringAnsi("/"));
    return;
  }
  FolderIcon.OnSetVisible(true);
  FolderText.OnSetVisible(true);
  XString folder = bridge->GetBgmCurrentFolder();
  int32_t depth = bridge->GetBgmCurrentFolderDepth();
  int32_t length = EwGetStringLength(folder);
  // Without a usable path or depth the line keeps its former text.
  if (length <= 0 || depth <= 0) return;
  // One "/" per level, then the folder's own name.
  XString line = nullptr;
  for (int32_t i = 0; i < depth; ++i) line = EwConcatString(line, EwNewStringAnsi("/"));
  // Finds the last "/" to cut out the folder's own name. With "/Music/Jazz" and depth 2, last
  // becomes 6, the 11 - 6 - 1 = 4 characters from 7 on are "Jazz", and the line reads "//Jazz".
  // Without any "/" last stays -1 and the whole string is taken.
  int32_t last = -1;
  for (int32_t at = EwStringFind(folder, EwNewStringAnsi("/"), 0); at >= 0;
       at = EwStringFind(folder, EwNewStringAnsi("/"), at + 1))
    last = at;
  FolderText.OnSetString(EwConcatString(line, EwStringMiddle(folder, last + 1, length - last - 1)));
}

// A negative value, such as the initial -1, is stored but sends no message.
void SelectBGMusicDialog::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  if (value >= 0)
    MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, value, &NonMenuSystem::NonMenuSystem::EwClass);
}

// Ends in one of two ways: a folder starts a new browse and the dialog stays, a file sets the
// playlist and the dialog is left. Anything but a row with a media item is ignored.
void SelectBGMusicDialog::DoItemActivate(XObject* item) {
  auto* row = Ew::Cast<ListForm::BGMListItem>(item);
  if (!row || !row->MediaItem) return;
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  if (row->IsFolder) {
    // A folder with a path too long for a URI is opened by its entry.
    if (EwGetStringLength(row->MediaItem->Uri) > 0)
      bridge->RequestBgmBrowse(row->MediaItem->Uri);
    else
      bridge->RequestBgmBrowseAt(row->MediaItem->Index);
    OnSetShowWaiting(1);
    UpdateList();
    return;
  }
  // The old music is stopped before its playlist is replaced.
  bridge->RequestBgmStop();
  bridge->SetBgmPlaylist(kFolderPlaylist, row->MediaItem);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // With background music off or no slide show running, the playlist is set but not started.
  if (device->OnGetBackgroundMusicOnOff() == 1 && device->OnGetIsSlideshow()) bridge->RequestBgmPlay();
  auto* viewer = Ew::Cast<PhotoSingleView>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView));
  // Read back after the play request, so the banner shows the bridge's own state and not the wish
  // to play.
  if (viewer && viewer->Banner) viewer->Banner->OnSetIsBGM(bridge->OnGetIsBgmPlaying());
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  EwSignal(Ew::MakeSlot<&SelectBGMusicDialog::EnterPrevState>(this), this);
}

// The order matters: the dialog closes, the clear-all message and the end of the waiting circle
// follow, and the device-removed message goes last, so that the clearing comes before it.
void SelectBGMusicDialog::ExitByDeviceRemoved() {
  Close();
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  OnSetShowWaiting(0);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeDeviceRemoved,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

// Returns the dialog even when no photo viewer is found, so the event counts as handled either
// way.
XObject* SelectBGMusicDialog::PassToPhotoView(Core::Event* event) {
  if (Primitives::KeyRoutingForm* viewer = MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView))
    viewer->HandleEvent(event);
  return this;
}

// Handles pressed keys first, then the events of the medium and of the slide show. A key release
// matches none of the later casts and ends in the base class.
XObject* SelectBGMusicDialog::HandleEvent(Core::Event* event) {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Ok:
      case Core::Play:
        DoItemActivate(MusicList.Focus.get());
        return this;
      case Core::Return:
        OnSetShowWaiting(0);
        // Return climbs one folder at a time; the dialog closes when there is no previous folder
        // to go to.
        if (bridge->BrowseBgmPreviousFolder()) {
          UpdateList();
          return this;
        }
        Close();
        if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
        return MediaPlayerDialogTemplate::HandleEvent(event);
      case Core::Exit:
      case Core::Clear:
        Close();
        if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
        OnSetShowWaiting(0);
        return MediaPlayerDialogTemplate::HandleEvent(event);
      default:
        return MediaPlayerDialogTemplate::HandleEvent(event);
    }
  }
  if (Ew::Cast<Media::DataListUpdateEvent>(event)) {
    UpdateList();
    return this;
  }
  auto* network = Ew::Cast<Media::NetworkEvent>(event);
  // A lost or changed network ends the dialog if a server is being browsed. For other media the
  // event is taken and has no effect.
  if (Ew::Cast<Events::NetworkInterfaceDownEvent>(event) || (network && network->Changed)) {
    if (bridge->GetCurMediumType() == Media::MediumDevice::Server) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::NetworkInterfaceUpEvent>(event)) return this;
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    Media::MediumDevice* medium = bridge->GetCurMedium();
    // The status must report a removal, the browsed medium must be USB, and its URI must contain
    // the name converted from SubCode2. Pulling out a different stick therefore leaves the chooser
    // open.
    if (status->Code == kRemovableStatus && status->SubCode0 == kRemovableGone && medium &&
        bridge->GetCurMediumType() == Media::MediumDevice::Usb &&
        Names(medium->Uri, Media::MediaWrapper::ConvertRemovableCode(status->SubCode2))) {
      ExitByDeviceRemoved();
    }
    // The slide show behind keeps its pace.
    if (status->Code == kPlaybackInfo) return PassToPhotoView(event);
    return this;
  }
  // A cleared Flag is treated as the server going away, and its Text is compared with the medium's
  // URI. With Flag set the event falls through to the base class.
  if (auto* server = Ew::Cast<Media::ServerEvent>(event); server && !server->Flag) {
    Media::MediumDevice* medium = bridge->GetCurMedium();
    if (medium && Names(medium->Uri, server->Text)) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Media::PictureEvent>(event)) return PassToPhotoView(event);
  return MediaPlayerDialogTemplate::HandleEvent(event);
}

}  // namespace MediaPlayer
