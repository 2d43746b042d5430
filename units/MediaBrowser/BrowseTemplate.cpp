/*
 * Runs the common part of the media browse screens: title, folder line, clock, volume, warnings
 * and the way in and out of a medium. Initialize takes either a chosen medium or the row to come
 * back to, sets the sort order and asks the shared Media::MediaWrapper for a listing, which
 * HandleEvent puts on screen when a DataListUpdateEvent arrives. Activating an entry opens a
 * folder in place, or closes this screen and starts the player registered for MediaFilter. The
 * wrapper keeps the current medium and folder between screens, so leaving for good must stop it
 * and release the medium, while leaving for a player must not.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/ProductWrapper/MediaViews.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WidgetManager/WidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerTemplate, NonMenuSystem::WidgetClass)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kBrowseTitleColor{0x17, 0xD0, 0xE5, 0xFF};
constexpr int32_t kRemovableStatus = 18, kRemovableGone = 5, kServerMedium = 2, kUsbMedium = 0;

Media::MediaWrapper* Bridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

XString Ansi(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

bool Contains(XString text, XString part) {
  // An empty part is found in any text, as a plain search finds it; the
  // callers leave out the reports that name no medium first.
  return EwStringFind(text, part, 0) >= 0;
}

void SetUpBrowseText(Views::Text& text, XRect bounds, XString string) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::EPGListFont));
  text.OnSetColor(Art::WhiteColor);
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

}  // namespace

// Writes the amount with a comma before each group of three digits counted from the right. For
// 1245 the count is 4, and only at i = 1 is (4 - 1) % 3 zero, which gives "1,245". Zero gives "0",
// and the i > 0 test keeps a leading comma off amounts such as 245.
XString GroupedAmount(uint32_t amount) {
  char digits[16];
  int32_t count = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(amount));
  // The largest 32-bit amount, 4,294,967,295, takes ten digits, three commas and the end mark, so
  // it fits.
  char grouped[24];
  int32_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped[at++] = ',';
    grouped[at++] = digits[i];
  }
  grouped[at] = 0;
  return EwNewStringAnsi(grouped);
}

// The size and its unit share one 32-bit number: the top two bits choose the unit, the lower
// thirty hold the amount. 0x400004DD has unit bits 1 and amount 1245, so the label is followed by
// "1,245" and the kilobyte unit.
XString FileSizeString(int32_t packed) {
  static const XVariant<XStringConst>* const kUnits[] = {&MediaPlayer::ByteUnit, &MediaPlayer::KiloByteUnit, &MediaPlayer::MegaByteUnit};
  // The cast to unsigned comes before the shift, since a signed shift would drag the sign bit
  // along and spoil the index for values with bit 31 set.
  uint32_t bits = static_cast<uint32_t>(packed) >> 30;
  XString label = Strings::Text(MediaPlayer::FileSize);
  // A failed query (unit bits 3) shows the label alone: no stale unit.
  if (bits > 2) return label;
  return EwConcatString(EwConcatString(label, GroupedAmount(static_cast<uint32_t>(packed) & 0x3FFFFFFFu)),
                        Strings::Text(*kUnits[bits]));
}

// Shows the depth as a row of slashes and then the last part of the path alone: depth 2 with
// "Music/Live" gives "//Live". A title without a slash is used whole. The depth must not be
// negative, as it becomes a string length; UpdateFolderInfo calls this with a depth above zero.
XString FolderLine(int32_t depth, XString title) {
  std::string slashes(static_cast<size_t>(depth), '/');
  int32_t length = EwGetStringLength(title), last = -1;
  for (int32_t i = 0; i < length; ++i)
    if (title[i] == u'/') last = i;
  XString name = last >= 0 ? EwStringRight(title, length - last - 1) : title;
  return EwConcatString(Ansi(slashes), name);
}

MediaPlayerTemplate::MediaPlayerTemplate(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  Bounds = MakeRect(0, 0, 960, 540);
  // An empty slot and a time of zero: browsing is not ended by a time-out.
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(0);
  // The default way back is the device selection; EnterPrevState opens whatever class stands here.
  PrevState = DeviceSelectClass();
  PreemptiveFocus = true;
  Layer = 1;
  WidgetOrigin = XPoint{0, 0};
  // The base class has a Background of its own under the same name, hence the qualified names. The
  // base one is hidden and this class's bitmap takes its place.
  NonMenuSystem::WidgetClass::Background.OnSetVisible(false);
  NonMenuSystem::WidgetClass::Background.OnSetColor(XColor{0, 0, 0, 0});
  MediaPlayerTemplate::Background.OnSetBounds(MakeRect(0, 0, 48, 48));
  MediaPlayerTemplate::Background.OnSetBitmap(Art::Bitmap(MediaPlayerBackground));
  MediaPlayerTemplate::Background.OnSetAutoSize(true);
  MediaPlayerTemplate::Background.OnSetVisible(true);
  TitleIcon.OnSetBounds(MakeRect(6, 12, 88, 60));
  TitleIcon.OnSetAutoSize(true);
  FolderIcon.OnSetBounds(MakeRect(30, 160, 84, 180));
  FolderIcon.OnSetBitmap(Art::Bitmap(MediaPlayerListFolderWhite));
  FolderIcon.OnSetAutoSize(true);
  FolderIcon.OnSetVisible(false);
  SetUpBrowseText(SortText, MakeRect(650, 161, 822, 180), EwConcatString(Strings::Text(MediaPlayer::Sort), EwNewStringAnsi(":")));
  SortText.OnSetColor(kBrowseTitleColor);
  SortText.OnSetAutoSize(true);
  SortText.OnSetVisible(false);
  SetUpBrowseText(FolderText, MakeRect(60, 160, 370, 180), nullptr);
  FolderText.OnSetColor(kBrowseTitleColor);
  FolderText.OnSetEllipsis(true);
  FolderText.OnSetVisible(false);
  SetUpBrowseText(ContentInfoText, MakeRect(795, 481, 913, 496), nullptr);
  ContentInfoText.OnSetAlignH(2);
  ClockFrame.OnSetBounds(MakeRect(760, 10, 950, 40));
  ClockFrame.OnSetBitmap(Art::Bitmap(Bitmaps::EPG_PopupBackground));
  // As tall as the font: a line lower than 24 pixels cuts the descenders.
  SetUpBrowseText(ClockText, MakeRect(777, 13, 940, 37), EwNewStringAnsi("30.05.2011, 09:30am"));
  ClockText.OnSetAlignH(2);
  SetUpBrowseText(VolumeText, MakeRect(410, 13, 479, 37),
                  EwConcatString(Strings::Text(MediaPlayer::Volume), EwNewStringAnsi(": ")));
  VolumeText.OnSetAutoSize(true);
  VolumeText.OnSetVisible(false);
  LoadClockNames();
  // The volume text goes away by itself: the timer runs for VolumeShownFor and then calls
  // ClearVolume. It is started by the volume keys and by muting.
  VolumeTimer.OnSetBegin(VolumeShownFor);
  VolumeTimer.OnSetPeriod(0);
  VolumeTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaPlayerTemplate::ClearVolume>(this));
  SetUpBrowseText(FileSizeText, MakeRect(520, 280, 665, 304), EwNewStringAnsi("File Size: 1,245KB"));
  FileSizeText.OnSetAutoSize(true);
  FileSizeText.OnSetVisible(false);
  // The order counts, as later views are painted over earlier ones: Background goes first and
  // ClockFrame before ClockText.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &Background, &TitleIcon, &FolderIcon, &SortText, &FolderText, &ContentInfoText,
           &ClockFrame, &ClockText, &VolumeText, &FileSizeText})
    Add(view, 0);
}

void MediaPlayerTemplate::LoadClockNames() { Channels::LoadClockNames(DayNames, MonthNames); }

// The names are loaded before UpdateClock, which builds its text from them; the other way round
// the clock would still show the old names.
void MediaPlayerTemplate::EwReInit() {
  NonMenuSystem::WidgetClass::EwReInit();
  LoadClockNames();
  UpdateClock();
  UpdateSortName();
}

// The type of the parameter's data tells where the viewer comes from. A SelectedParam carries the
// medium to open and the class to return to; a UserRefInt carries the row a player was left on and
// sets BackFromPlayer. With neither, the members keep the values they had.
void MediaPlayerTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->StartAnimation();
  XObject* data = parameter ? parameter->Data.get() : nullptr;
  if (auto* selected = Ew::Cast<SelectedParam>(data)) {
    MediumIndex = selected->MediumIndex;
    // Kept in the device interface because this screen is closed while a player runs;
    // EnterPrevState reads it back as the state's PrevState.
    device->MediaPlayerReturnClass = selected->ReturnClass;
  } else if (auto* open = Ew::Cast<SkinBin::UserRefInt>(data)) {
    ReturnItemIndex = open->Value;
    BackFromPlayer = true;
  }
  MainApp::Messages()->Register(this);
  if (SkinBin::Wrapper::GetExtSourceId() != device->GetCurrentSource(0))
    device->SetSource(0, SkinBin::Wrapper::GetExtSourceId());
  // The stored order first, so that the first answers come in it.
  SortType = static_cast<uint16_t>(GetSortMode());
  Bridge()->SetMediaSortMode(SortType);
  // A medium that is still current is not requested again. Without one, MediumIndex is browsed
  // from the start, even on the way back from a player. The waiting circle goes on before either
  // request, since the listing arrives later as an event.
  if (!Bridge()->GetCurMedium()) {
    OnSetShowWaiting(1);
    Bridge()->RequestBrowseMedium(MediumIndex, MediaFilter);
  } else if (BackFromPlayer) {
    // The folder may have changed while its file played (the file itself
    // deleted): it is listed again as it is now.
    OnSetShowWaiting(1);
    Bridge()->ReloadCurrentFolder();
  }
  UpdateSortName();
  UpdateFolderInfo();
  UpdateClock();
}

// Keeps the clock's right edge at 940 and lets it grow to the left, with the frame ten pixels
// wider on both sides. A text 150 wide spans 790 to 940 and its frame 780 to 950. When no clock
// text is to be had, the last one stays and is measured again.
void MediaPlayerTemplate::UpdateClock() {
  if (XString clock = Channels::GuideClockText(DayNames, MonthNames)) ClockText.OnSetString(clock);
  Resources::Font* font = ClockText.Font;
  int32_t length = EwGetStringLength(ClockText.String);
  int32_t width = font && length > 0 ? font->GetTextWidth(ClockText.String, 0, length) : 0;
  ClockText.OnSetBounds(MakeRect(950 - 10 - width, ClockText.Bounds.Point1.Y, 950 - 10, ClockText.Bounds.Point2.Y));
  ClockFrame.OnSetBounds(MakeRect(ClockText.Bounds.Point1.X - 10, 10, 950, 40));
}

// Undoes what Initialize began, the animation and the message registration, and stops the volume
// timer so that it does not fire into a closed screen.
void MediaPlayerTemplate::Close() {
  NonMenuSystem::WidgetClass::Close();
  MainApp::DeviceInterface()->StopAnimation();
  RemoveWarningMessage();
  VolumeTimer.OnSetEnabled(false);
  MainApp::Messages()->UnRegister(this);
}

// Lets go of the medium: music and playback stop first, then index -1 asks for no medium, and the
// wrapper is reset if wanted. The photo screen also ends its background music setting. Closing the
// screen and choosing the next source are left to the caller.
void MediaPlayerTemplate::LeaveMedium(bool reset) {
  Media::MediaWrapper* bridge = Bridge();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (bridge->OnGetIsBgmPlaying()) bridge->RequestBgmStop();
  bridge->RequestStop();
  bridge->RequestBrowseMedium(-1, MediaFilter);
  if (reset) bridge->Reset();
  if (WinID == WinIDs::WIN_ID_PhotoMultiView) {
    bridge->BgmReset();
    device->OnSetBackgroundMusicOnOff(0);
  }
}

// Keys are handled on press alone; a release matches none of the event types below and ends in the
// base class. Returning this marks an event as used up, so the branches that call the base class
// instead are those where others still have to react.
XObject* MediaPlayerTemplate::HandleEvent(Core::Event* event) {
  Media::MediaWrapper* bridge = Bridge();
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Ok:
        DoItemActivate(GetFocusItem());
        return this;
      case Core::Exit:
      case Core::Clear: {
        LeaveMedium(true);
        OnSetShowWaiting(0);
        Close();
        MainApp::DeviceInterface()->SetLastSource();
        return NonMenuSystem::WidgetClass::HandleEvent(event);
      }
      case Core::Tv: {
        // Television again, as from the players: the medium is left as
        // Exit leaves it, then the pop-up controller's TV key, which no
        // media view lets through, picks the tuner.
        Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
        // The controller was put in a reference of its own above, because Close comes before its
        // last use.
        LeaveMedium(true);
        OnSetShowWaiting(0);
        Close();
        if (!popups) return this;
        popups->ClearAll(this);
        popups->HandleEvent(event);
        return this;
      }
      case Core::Return:
        OnSetShowWaiting(0);
        // Return climbs one folder at a time. The call gives false when there is no folder above,
        // and then the key leaves the medium and goes back to PrevState. The wrapper is not reset
        // on this way, unlike with Exit.
        if (bridge->BrowsePreviousFolder()) {
          UpdateFolderInfo();
          UpdateMediaList();
          RemoveWarningMessage();
          return this;
        }
        if (bridge->OnGetIsBgmPlaying()) bridge->RequestBgmStop();
        bridge->RequestStop();
        bridge->RequestBrowseMedium(-1, MediaFilter);
        MainApp::DeviceInterface()->SetLastSource();
        if (WinID == WinIDs::WIN_ID_PhotoMultiView) {
          bridge->BgmReset();
          MainApp::DeviceInterface()->OnSetBackgroundMusicOnOff(0);
        }
        EnterPrevState(this);
        return this;
      case Core::VolumeUp:
      case Core::VolumeDown:
        UpdateVolume(key->KeyCode);
        // Off and on again restarts the timer, so the text stays for the full time after the last
        // key press.
        VolumeTimer.OnSetEnabled(false);
        VolumeTimer.OnSetEnabled(true);
        return this;
      case Core::Mute:
        ToggleMute();
        return this;
      default:
        return NonMenuSystem::WidgetClass::HandleEvent(event);
    }
  }
  if (Ew::Cast<Media::DataListUpdateEvent>(event)) {
    // More entries of the folder on screen (a long folder comes in pages):
    // the viewer stays on the entry reached instead of going back to the first.
    ListForm::MediaListItem* reached = GetFocusItem();
    // ReturnItemIndex counts from one, with zero or less for no row: an entry with ItemIndex 7 is
    // noted as 8. A row already waiting there is kept, and the focus of a different folder is not
    // carried over, which is why ListedFolder must be the folder being browsed now.
    if (reached && ReturnItemIndex <= 0 && ListedFolder && ListedFolder.get() == bridge->currentBrowseDataSource.get())
      ReturnItemIndex = reached->ItemIndex + 1;
    UpdateMediaList();
    ShowFolderState();
    return this;
  }
  auto* network = Ew::Cast<Media::NetworkEvent>(event);
  // A lost or changed network ends browsing for a server medium alone; a disk stays open.
  if (Ew::Cast<Events::NetworkInterfaceDownEvent>(event) || (network && network->Changed)) {
    if (bridge->GetCurMediumType() == kServerMedium) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::NetworkInterfaceUpEvent>(event)) return this;
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (status->Code == kRemovableStatus && status->SubCode0 == kRemovableGone &&
        bridge->GetCurMediumType() == kUsbMedium && bridge->GetCurMedium()) {
      // Only a removal that names a disk is ours to judge: a report without
      // a disk name would match every medium.
      XString disk = Media::MediaWrapper::ConvertRemovableCode(status->SubCode2);
      if (EwGetStringLength(disk) > 0 && Contains(bridge->GetCurMedium()->Uri, disk)) ExitByDeviceRemoved();
    }
    return this;
  }
  if (auto* server = Ew::Cast<Media::ServerEvent>(event)) {
    // The server's name must stand whole in the URI: "dlna://NAS" is not
    // "dlna://NAS 2".
    if (!server->Flag && bridge->GetCurMedium() && Media::UriNamesMatch(bridge->GetCurMedium()->Uri, server->Text))
      ExitByDeviceRemoved();
    return this;
  }
  // Standby releases the medium but does not return here: the base class gets the event as well.
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    bridge->RequestStop();
    bridge->RequestBrowseMedium(-1, MediaFilter);
    bridge->Reset();
  }
  return NonMenuSystem::WidgetClass::HandleEvent(event);
}

// Turns the player's current playlist item into the row to focus, once per return. The flag is
// cleared first, so later updates of the list do not pull the viewer back to the played file.
// Without a playlist item, the row handed to Initialize stands.
void MediaPlayerTemplate::FindPlayedEntry() {
  if (!BackFromPlayer) return;
  BackFromPlayer = false;
  // The row the player counted was one of the folder as it was listed before.
  if (Media::MediaItem* played = Bridge()->GetPlaylistCurrent()) ReturnItemIndex = played->Index + 1;
}

// Remembers which folder the list on screen belongs to; HandleEvent compares it with the current
// one before it keeps the focused row.
void MediaPlayerTemplate::NoteListedFolder() { ListedFolder = Bridge()->currentBrowseDataSource.get(); }

void MediaPlayerTemplate::HandleMessage(Structures::Message* message) {
  NonMenuSystem::WidgetClass::HandleMessage(message);
  if (!message) return;
  if (message->Id == Constants::MSG_NO_MEDIA_FILES) {
    ShowWarningMessage();
  } else if (message->Id == Constants::MSG_MM_STATUS_INFO) {
    auto* status = Ew::Cast<Events::StatusEvent>(message->Object.get());
    if (status && status->Code == 27) HandleEvent(status);
  } else if (message->Id == Constants::MSG_EXIT_MEDIA_STATE) {
    // The message is turned into a press of Clear, so it takes the same way out as the Exit key
    // and releases the medium in the same order.
    auto* key = Ew::New<Core::KeyEvent>();
    key->IsDown = true;
    key->KeyCode = Core::Clear;
    HandleEvent(key);
  }
}

// Rows without a media item are ignored. A folder is requested and the screen updated at once,
// with the waiting circle on until the entries come; a file goes on to LaunchFullScreenPlayer.
void MediaPlayerTemplate::DoItemActivate(XObject* item) {
  auto* row = Ew::Cast<ListForm::MediaListItem>(item);
  if (!row || !row->MediaItem) return;
  if (row->IsFolder) {
    // A folder whose path is longer than the library can hand over has no
    // URI: it is opened by its entry.
    if (EwGetStringLength(row->MediaItem->Uri) > 0)
      Bridge()->RequestBrowseFolder(row->MediaItem->Uri, MediaFilter);
    else
      Bridge()->RequestBrowseFolderAt(row->MediaItem->Index, MediaFilter);
    OnSetShowWaiting(1);
    UpdateFolderInfo();
    UpdateMediaList();
    ShowFolderState();
    return;
  }
  // A file whose path is longer than the library can hand over has no
  // location: no player can open it.
  if (EwGetStringLength(row->MediaItem->Uri) == 0) {
    ShowWarningMessage(Strings::Text(MediaPlayer::UnsupportedFile));
    return;
  }
  EwSignal(Ew::MakeSlot<&MediaPlayerTemplate::LaunchFullScreenPlayer>(this), this);
}

// Hands the focused entry to the player and closes this screen without releasing the medium, as
// the player works on the same wrapper. All checks come before Close, so when there is no player
// or no entry the browser simply stays open.
void MediaPlayerTemplate::LaunchFullScreenPlayer(XObject*) {
  if (!OwnerSubSystem) return;
  XClass player = FullScreenPlayer(MediaFilter);
  if (!player) {
    EwTrace("%s%i", EwNewStringAnsi("No full-screen player is registered for media kind "),
            static_cast<int32_t>(MediaFilter));
    return;
  }
  ListForm::MediaListItem* item = GetFocusItem();
  if (!item) return;
  auto* selected = Ew::New<SelectedParam>();
  selected->ItemIndex = item->ItemIndex;
  Bridge()->SelectMediaItem(item->ItemIndex);
  // Two ways back are passed on: ReturnClass is where this screen itself would return to, and the
  // state's PrevState below is this screen.
  selected->ReturnClass = PrevState;
  if (item->MediaItem) selected->Name = item->MediaItem->Title;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = player;
  state->Parameter = selected;
  state->PrevState = EwGetClass();
  // The controller is held here so that ChangeState can still be called after Close.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  popups->ChangeState(state);
}

// Closes the screen and opens PrevState with the media kind as its value, so that the selection
// knows what was browsed. A MediaFilter outside MUSIC to MOVIE is passed as -1. With no PrevState
// the screen just closes.
void MediaPlayerTemplate::EnterPrevState(XObject*) {
  Close();
  if (!PrevState) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Flag = true;
  open->Value = MediaFilter >= MUSIC && MediaFilter <= MOVIE ? MediaFilter : -1;
  open->OpenMode = NextOpenMode();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  state->Parameter = open;
  state->PrevState = MainApp::DeviceInterface()->MediaPlayerReturnClass;
  if (OwnerSubSystem) OwnerSubSystem->ChangeState(state);
}

void MediaPlayerTemplate::HandleFocus(bool focused) {
  NonMenuSystem::WidgetClass::HandleFocus(focused);
  if (focused)
    EwPostSignal(Ew::MakeSlot<&MediaPlayerTemplate::UpdateHelpBar>(this));
  else
    ShowHelpBar();
}

void MediaPlayerTemplate::UpdateHelpBar(XObject*) {
  if (ParentGroup && ParentGroup->Focus.get() == this) ShowHelpBar();
}

// Lets through 2 and 3 and turns any other stored value into 0, the order by name. A stored 1, for
// instance, gives 0.
int32_t MediaPlayerTemplate::GetSortMode() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return 0;
  int32_t stored = device->OnGetMM_SortMode();
  return stored == 2 || stored == 3 ? stored : 0;
}

void MediaPlayerTemplate::OnSetSortType(uint16_t value) {
  if (value == SortType) return;
  SortType = value;
  UpdateSortName();
}

// The wrapper must have the new order before SortMediaList runs. UpdateSortName is called again
// because OnSetSortType returns early for an unchanged value, while the name for order 0 also
// depends on the kind of medium.
void MediaPlayerTemplate::ApplySortChange() {
  OnSetSortType(static_cast<uint16_t>(GetSortMode()));
  Bridge()->SetMediaSortMode(SortType);
  UpdateSortName();
  SortMediaList();
}

// Orders 2 and 3 have one name on all media; the remaining order is called by title on a server
// and by file name elsewhere.
void MediaPlayerTemplate::UpdateSortName() {
  const XVariant<XStringConst>* name = &MediaPlayer::SortFileName;
  if (SortType == 2)
    name = &MediaPlayer::SortNew;
  else if (SortType == 3)
    name = &MediaPlayer::SortOld;
  else if (Bridge()->GetCurMediumType() == kServerMedium)
    name = &MediaPlayer::SortTitle;
  SortText.OnSetString(
      EwConcatString(EwConcatString(Strings::Text(MediaPlayer::Sort), EwNewStringAnsi(": ")), Strings::Text(*name)));
}

void MediaPlayerTemplate::UpdateFolderInfo() {
  Media::MediaWrapper* bridge = Bridge();
  FolderIcon.OnSetVisible(true);
  FolderText.OnSetVisible(true);
  if (bridge->IsInRootFolder()) {
    FolderText.OnSetString(EwNewStringAnsi("/"));
  } else {
    XString title = bridge->GetCurrentFolder();
    int32_t depth = bridge->GetCurrentFolderDepth();
    // Without a title or a depth, the line keeps its last text instead of going blank.
    if (EwGetStringLength(title) > 0 && depth > 0) FolderText.OnSetString(FolderLine(depth, title));
  }
  FitFolderLine();
}

// Makes the field as high as the font and as wide as its text, up to FolderLineEnd, where the
// ellipsis takes over. The old middle is kept: a field from 160 to 180 with a 24 pixel font
// becomes 158 to 182. A second call finds the height already right and leaves it, so repeated
// calls do not make the line wander.
void MediaPlayerTemplate::FitFolderLine() {
  Resources::Font* font = FolderText.Font;
  if (!font) return;
  XString line = FolderText.String;
  int32_t length = EwGetStringLength(line);
  int32_t width = (length > 0 ? font->GetTextWidth(line, 0, length) : 0) + FolderText.Shadow;
  int32_t height = font->Ascent + font->Descent + FolderText.Shadow;
  XRect at = FolderText.Bounds;
  int32_t top = at.Point1.Y + (Core::RectHeight(at) - height) / 2;
  int32_t right = std::max(at.Point1.X, std::min(at.Point1.X + width, FolderLineEnd));
  FolderText.OnSetBounds(MakeRect(at.Point1.X, top, right, top + height));
}

void MediaPlayerTemplate::ShowFileSize(XString uri) {
  // A file without a location has no size to tell.
  if (EwGetStringLength(uri) == 0) {
    FileSizeText.OnSetVisible(false);
    return;
  }
  FileSizeText.OnSetVisible(true);
  FileSizeText.OnSetString(FileSizeString(MainApp::DeviceInterface()->GetFileSize(uri)));
}

// VolumeUp adds one and any other key takes one off, within 0 to 100. At 100, VolumeUp gives 100
// again and nothing is written. After a change the volume is read back, so the text shows what the
// device reports and not what was asked for.
void MediaPlayerTemplate::UpdateVolume(int32_t key) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  VolumeText.OnSetVisible(true);
  int32_t volume = device->OnGetVolume();
  // Step first, then keep the result in range: at either end the key still
  // moves the volume away from it.
  int32_t stepped = std::clamp(volume + (key == Core::VolumeUp ? 1 : -1), 0, 100);
  if (stepped != volume) {
    device->OnSetVolume(stepped);
    volume = device->OnGetVolume();
  }
  char value[16];
  std::snprintf(value, sizeof value, "%d", static_cast<int>(volume));
  VolumeText.OnSetString(EwConcatString(EwConcatString(Strings::Text(MediaPlayer::Volume), EwNewStringAnsi(": ")),
                                        EwNewStringAnsi(value)));
}

void MediaPlayerTemplate::ClearVolume(XObject*) {
  VolumeTimer.OnSetEnabled(false);
  VolumeText.OnSetVisible(false);
}

// Muting shows its text for the same time as a volume change; unmuting takes the text away at once
// and stops the timer with it.
void MediaPlayerTemplate::ToggleMute() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (device->OnGetMute()) {
    VolumeText.OnSetVisible(false);
    VolumeTimer.OnSetEnabled(false);
    device->OnSetMute(0);
    return;
  }
  VolumeText.OnSetString(Strings::Text(MediaPlayer::Mute));
  VolumeText.OnSetVisible(true);
  VolumeTimer.OnSetEnabled(false);
  VolumeTimer.OnSetEnabled(true);
  device->OnSetMute(1);
}

void MediaPlayerTemplate::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  // A negative value is stored but not sent, so the waiting circle stays as it is.
  if (value >= 0) MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, value, &NonMenuSystem::NonMenuSystem::EwClass);
}

namespace {

// A medium that cannot be read: a disk in the words of the disk screens' own
// error, a server as one that is not available.
XString UnreadableText(Media::MediaWrapper* bridge) {
  return bridge->GetCurMediumType() == kUsbMedium ? Strings::Text(MediaPlayer::DiskError)
                                                  : Strings::Text(Strings::SID_NOT_AVAILABLE);
}

}  // namespace

void MediaPlayerTemplate::ShowWarningMessage() {
  // A folder with nothing to show: one cut short by a failing read says its
  // medium cannot be read; one whose medium stopped answering says it is not
  // available rather than that it holds nothing.
  Media::MediaWrapper* bridge = Bridge();
  Media::ContainerDataSource* folder = bridge->currentBrowseDataSource;
  if (folder && folder->ReadCutShort)
    ShowWarningMessage(UnreadableText(bridge));
  else
    ShowWarningMessage(bridge->CurrentFolderAnswers() ? Strings::Text(MediaPlayer::NoMediaFiles)
                                                      : Strings::Text(Strings::SID_NOT_AVAILABLE));
}

// One message at a time: while one is open, a later text is dropped. Call RemoveWarningMessage
// first if the new text has to show.
void MediaPlayerTemplate::ShowWarningMessage(XString text, int32_t shownFor) {
  if (WarningMessage) return;
  WarningMessage = NonMenuSystem::DirectMessageBar::OpenWarning(
      this, text, shownFor, Ew::MakeSlot<&MediaPlayerTemplate::WarningMessageTimeOutSlot>(this));
}

void MediaPlayerTemplate::RemoveWarningMessage() {
  if (WarningMessage) WarningMessage->Close();
  WarningMessage = nullptr;
  WarnsOfSilence = false;
}

// Matches the warning to the state of the folder after each update. A medium counts as silent
// while it is marked so and a browse is still pending; once that ends, the warning about it is
// removed before anything else is shown.
void MediaPlayerTemplate::ShowFolderState() {
  Media::MediaWrapper* bridge = Bridge();
  Media::ContainerDataSource* folder = bridge->currentBrowseDataSource;
  const bool silent = folder && folder->MediumSilent && folder->BrowsePending;
  if (WarnsOfSilence && !silent) RemoveWarningMessage();
  if (silent) {
    if (!WarningMessage) ShowWarningMessage(Strings::Text(Strings::SID_NOT_AVAILABLE), 0);
    // Set even when another message was already open, so that message too goes away when the
    // medium answers.
    WarnsOfSilence = true;
    return;
  }
  if (folder && folder->ReadCutShort) {
    // Told once per folder, over the list of what was read.
    folder->ReadCutShort = false;
    ShowWarningMessage(UnreadableText(bridge));
  }
}

void MediaPlayerTemplate::WarningMessageTimeOutSlot(XObject*) { RemoveWarningMessage(); }

// Leaves at once when the medium is gone. The notice is sent after MSG_CLEAR_ALL, as the clearing
// would otherwise take it away too.
void MediaPlayerTemplate::ExitByDeviceRemoved() {
  Media::MediaWrapper* bridge = Bridge();
  bridge->RequestStop();
  bridge->RequestBrowseMedium(-1, MediaFilter);
  bridge->Reset();
  Close();
  OnSetShowWaiting(0);
  MainApp::DeviceInterface()->SetLastSource();
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeDeviceRemoved,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

namespace {

// The device interface's answer to a new sort setting: the first open
// browse screen re-sorts.
void ApplySortToOpenBrowser(XObject* widgetManager) {
  auto* widgets = Ew::Cast<WidgetManager::WidgetManager>(widgetManager);
  if (!widgets) return;
  for (int32_t id : {WinIDs::WIN_ID_PhotoMultiView, WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView})
    if (auto* screen = Ew::Cast<MediaPlayerTemplate>(widgets->FindForm(id))) {
      screen->ApplySortChange();
      return;
    }
}

}  // namespace

void RegisterBrowseScreens() {
  // The whole set is read, one entry changed and the set written back, so the entries put there by
  // others survive.
  SkinBin::MediaViews views = SkinBin::GetMediaViews();
  views.ApplySortChange = &ApplySortToOpenBrowser;
  SkinBin::SetMediaViews(views);
}

}  // namespace MediaPlayer
