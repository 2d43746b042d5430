/*
 * Lets the user choose the storage device or server to play from or record to, then opens the
 * screen that goes with the purpose. Initialize settles that next screen, counts the devices and
 * may skip the list: with none it reports so, with a single usable one it moves straight on.
 * Otherwise a choice in the list arrives at LaunchPlayer, which hands over to EnterNextState. The
 * chosen index and name are kept in members on both routes, so they must be set before that step.
 * Messages are received from Initialize until Close.
 */
#include "units/Record/DeviceSelectDialog.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaEntry/EntryTexts.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/PlaybackDialog.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaDeviceSelectDialog, MediaPlayer::MediaPlayerDialogTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;

constexpr int32_t kUsbType = 0, kSdType = 1, kServerType = 2;
// A medium was attached or removed.
constexpr uint16_t kMediumStatus = 18;
constexpr int32_t kAppearanceFocus = 3;

Media::MediaWrapper* Bridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// "/mnt/removable/usba" gives "usba".
XString LastFour(XString path) {
  // Limits the request to the text's length, so a shorter path comes back whole.
  int32_t length = EwGetStringLength(path);
  return EwStringRight(path, std::min(length, 4));
}

}  // namespace

XString RemovableName(int32_t code) {
  static constexpr const char* kNames[] = {"usba", "usbb", "usbc", "usbd", "mmc"};
  // The five codes map onto the table in order: 244 gives index 2, "usbc". Other codes return
  // null, which callers must expect.
  if (code < 242 || code > 246) return nullptr;
  return EwNewStringAnsi(kNames[code - 242]);
}

MediaDeviceSelectDialog::MediaDeviceSelectDialog(XObject* link, XHandle argument)
    : MediaPlayerDialogTemplate(link, argument) {
  WinID = WinIDs::WIN_ID_MediaPlayer;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 560, 280));
  OnSetCaption(Strings::Text(MediaEntry::SelectDevice));
  CaptionText.OnSetEllipsis(true);
  DeviceList.OnSetBounds(MakeRect(16, 56, 476, 192));
  DeviceList.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Add(&DeviceList, 0);
  OnSetFocus(&DeviceList);
}

// Fetches the caption again, so that it follows a change of language.
void MediaDeviceSelectDialog::EwReInit() {
  MediaPlayerDialogTemplate::EwReInit();
  OnSetCaption(Strings::Text(MediaEntry::SelectDevice));
}

void MediaDeviceSelectDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerDialogTemplate::Initialize(parameter);
  // Registered before the early exits below, so that Close has a registration to remove on each of
  // them.
  MainApp::Messages()->Register(this);
  if (auto* open = Ew::Cast<SkinBin::UserRefInt>(parameter ? parameter->Data.get() : nullptr)) {
    IsRecording = open->Value == RECORD;
    // A kind without a browse screen leaves this null; EnterNextState then only closes the dialog.
    NextState = IsRecording ? &Record::RecordPlaybackDialog::EwClass : BrowseScreenOf(open->Value);
    IsReturn = open->Flag;
  }
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Media::MediaWrapper* bridge = Bridge();
  if (IsRecording) {
    // Recording counts mounted USB devices only, from a list created on first use. Playback counts
    // attached media plus registered servers.
    if (!device->MountedUSBList) device->MountedUSBList = Ew::New<SkinBin::USBMountedInfo>();
    device->MountedUSBList->GetUSBMountedPoints();
    MediumCount = device->MountedUSBList->GetMountedNum();
  } else {
    MediumCount = bridge->GetMediumCount() + bridge->GetRegisteredServerCount();
  }
  if (MediumCount < 1) {
    Close();
    // Posted rather than called, so the message appears after this dialog has finished opening and
    // closing.
    EwPostSignal(Ew::MakeSlot<&MediaDeviceSelectDialog::ShowNoDevice>(this));
    if (device->GetCurrentSource(0) == SkinBin::Wrapper::GetExtSourceId()) device->SetLastSource();
    return;
  }
  // Set before the list is initialised, so the mode is in place when its entries are built.
  DeviceList.IsRecordMode = IsRecording;
  DeviceList.Initialize(Primitives::NewRoutingParameter(this));
  auto* first =
      Ew::Cast<ListForm::MediumDeviceCourier>(ListForm::MediumDeviceList::GetMediumItemData(DeviceList.DataSource, 0));
  // One device is taken without asking if it is USB, SD or an active server. An inactive server
  // stays in the list, since it cannot be opened yet.
  bool single = MediumCount == 1 && first &&
                (first->MediumType == kUsbType || first->MediumType == kSdType ||
                 (first->MediumType == kServerType && first->IsActive));
  if (single) {
    // On the way back, moving on automatically would send the user forward again to the screen
    // just left, so the dialog steps back once more.
    if (IsReturn) {
      EwPostSignal(Ew::MakeSlot<&MediaDeviceSelectDialog::ReturnPrevState>(this));
      return;
    }
    SelectedIndex = 0;
    DeviceName = first->Text;
    // A recording names its target by the end of the mount path, such as "usba", instead of the
    // text shown in the list. The count check guards the read of the first path.
    if (IsRecording && first->MediumType == kUsbType && device->MountedUSBList->GetMountedNum() > 0)
      DeviceName = LastFour(device->MountedUSBList->Path[0]);
    // Posted because the step closes this dialog, which is still being initialised.
    EwPostSignal(Ew::MakeSlot<&MediaDeviceSelectDialog::EnterNextState>(this));
    return;
  }
  OnSetFocus(&DeviceList);
  ShowHelp();
}

void MediaDeviceSelectDialog::ShowHelp() {
  if (!OwnerSubSystem) return;
  XString texts = EwConcatStringChar(Strings::Text(MediaEntry::HelpEnter), ',');
  // The help texts form one comma-separated string in the order enter, update, back.
  texts = EwConcatStringChar(EwConcatString(texts, Strings::Text(MediaEntry::HelpUpdate)), ',');
  OwnerSubSystem->UpdateHelp(HelpMask, EwConcatString(texts, Strings::Text(MediaEntry::HelpBack)));
}

void MediaDeviceSelectDialog::Reload() {
  // Initialising the list again comes first, so that the redraw shows the devices present now.
  DeviceList.Initialize(Primitives::NewRoutingParameter(this));
  DeviceList.Reload();
}

void MediaDeviceSelectDialog::Close() {
  MediaPlayerDialogTemplate::Close();
  MainApp::Messages()->UnRegister(this);
}

void MediaDeviceSelectDialog::HandleMessage(Structures::Message* message) {
  // ParentGroup is null once the dialog is closed, and then there is no focus to take.
  if (message && message->Id == Constants::MSG_CHANGE_APPEARANCE && message->Parameter == kAppearanceFocus &&
      ParentGroup)
    ParentGroup->OnSetFocus(this);
}

// Red reloads by hand, while network changes, medium changes and server events reload by
// themselves. Those events end here even when they cause no reload.
XObject* MediaDeviceSelectDialog::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    if (key->KeyCode == Core::Red) {
      Reload();
      return this;
    }
    if (key->KeyCode == Core::Return) {
      ReturnPrevState(this);
      return this;
    }
    return MediaPlayerDialogTemplate::HandleEvent(event);
  }
  if (auto* network = Ew::Cast<Media::NetworkEvent>(event)) {
    if (network->Changed) {
      EwTrace("%s", EwNewStringAnsi(">>>>MediaPlayerTemplate: Network Status Changed<<<<"));
      Reload();
    }
    return this;
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (status->Code == kMediumStatus) Reload();
    return this;
  }
  if (Ew::Cast<Media::ServerEvent>(event)) {
    Reload();
    return this;
  }
  return MediaPlayerDialogTemplate::HandleEvent(event);
}

void MediaDeviceSelectDialog::LaunchPlayer(int32_t index, int32_t, int32_t type, bool available, XString text) {
  // Stored first, because EnterNextState takes its selection from these members and not from
  // arguments.
  SelectedIndex = index;
  DeviceName = text;
  if (type != kUsbType && type != kSdType && type != kServerType) {
    EwTrace("%s%i", EwNewStringAnsi("Unkown device type found"), type);
    Close();
    return;
  }
  // An unavailable device leaves the dialog open for another choice.
  if (!available) return;
  EnterNextState(this);
}

void MediaDeviceSelectDialog::EnterNextState(XObject*) {
  if (!NextState) {
    // Nothing to open for this kind: the choice only closes the dialog.
    Close();
    return;
  }
  auto* selected = Ew::New<SelectedParam>();
  selected->MediumIndex = SelectedIndex;
  // Two ways back are passed on: the page that opened this dialog goes in the selection, and this
  // dialog itself is the new state's previous one.
  selected->ReturnClass = PrevState;
  selected->IsRecording = IsRecording;
  selected->Name = DeviceName;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  // The wallpaper page chooses its picture on the grid, the one photo screen
  // with a chooser, whatever the photo browse mode.
  if (PrevState && PrevState == WallpaperSetupClass() &&
      (NextState == &PhotoListView::EwClass || NextState == &PhotoMultiView::EwClass))
    state->Class = &PhotoMultiView::EwClass;
  state->Parameter = selected;
  state->PrevState = &MediaDeviceSelectDialog::EwClass;
  // Taken before Close, because the new screen is opened through it after this dialog has gone.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  if (popups) popups->ChangeState(state);
}

void MediaDeviceSelectDialog::ReturnPrevState(XObject*) {
  // These pages can be reopened by the normal way back. From elsewhere the dialog closes, clears
  // the help bar and returns to the menus.
  if (PrevState == &USBMediaPlayerMenu::EwClass || IsDeviceSelectReturnPage(PrevState)) {
    WidgetClass::EnterPrevState(this);
    return;
  }
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  if (popups) popups->ClearHelpBar();
  ReturnToMenus();
}

void MediaDeviceSelectDialog::ShowNoDevice(XObject*) {
  // Clearing must come first, or it would remove the message that follows.
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, 0, nullptr);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeNoMediaDevice,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

}  // namespace MediaPlayer
