#include "units/Record/DeviceSelectDialog.h"

#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/Record/ListScreen.h"
#include "units/Record/PlaybackDialog.h"
#include "units/RecordPlayback/PlaybackTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MediaDeviceSelectDialog, NonMenuSystem::WyrWidgetClass)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr int32_t kUsbType = 0, kSdType = 1, kServerType = 2;

// "/mnt/removable/usba" gives "usba".
XString DiskWord(XString path) {
  int32_t length = EwGetStringLength(path);
  int32_t slash = length;
  while (slash > 0 && path[slash - 1] != u'/') --slash;
  return EwStringRight(path, length - slash);
}

}  // namespace

XString RemovableName(int32_t code) {
  static constexpr const char* kNames[] = {"usba", "usbb", "usbc", "usbd", "mmc"};
  if (code < 242 || code > 246) return nullptr;
  return EwNewStringAnsi(kNames[code - 242]);
}

MediaDeviceSelectDialog::MediaDeviceSelectDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_MediaPlayer;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 370, 220));
  OnSetCaption(Strings::Text(RecordPlayback::RecordingsTitle));
  CaptionText.OnSetEllipsis(true);
  OnSetFrameWidth(0);
  for (int32_t i = 0; i < ButtonCount; ++i) {
    SkinBin::Button& button = Buttons[i];
    button.OnSetBounds(MakeRect(0, 0, 250, 28));
    button.OnSetTag(i);
    button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::CECInputDialogButtonFocus));
    button.OnSetNonfocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetOnActivate(Ew::MakeSlot<&MediaDeviceSelectDialog::DoActivate>(this));
    button.OnSetVisible(false);
    Add(&button, 0);
  }
  NoDeviceText.OnSetFont(Art::Font(Fonts::BannerBasicInfo));
  NoDeviceText.OnSetColor(Art::WhiteColor);
  NoDeviceText.OnSetAlignH(1);
  NoDeviceText.OnSetAlignV(1);
  NoDeviceText.OnSetString(Strings::Text(RecordPlayback::NoDevice));
  NoDeviceText.OnSetVisible(false);
  Add(&NoDeviceText, 0);
  Refresh();
}

void MediaDeviceSelectDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (auto* open = Ew::Cast<SkinBin::UserRefInt>(parameter ? parameter->Data.get() : nullptr)) {
    MediaKind = open->Value;
    IsReturn = open->Flag;
  }
  IsRecordMode = MediaKind == RECORD;
  NextState = IsRecordMode ? &Record::RecordPlaybackDialog::EwClass : BrowseScreenOf(MediaKind);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  XString names[ButtonCount] = {};
  if (IsRecordMode) {
    if (!device->MountedUSBList) device->MountedUSBList = Ew::New<SkinBin::USBMountedInfo>();
    device->MountedUSBList->GetUSBMountedPoints();
    DiskCount = std::min(device->MountedUSBList->GetMountedNum(), ButtonCount);
    for (int32_t i = 0; i < DiskCount; ++i) names[i] = DiskWord(device->MountedUSBList->Path[i]);
  } else {
    bridge->RequestMediumList();
    DiskCount = std::min(bridge->GetMediumCount(), ButtonCount);
    for (int32_t i = 0; i < DiskCount; ++i) {
      Media::MediumDevice* medium = bridge->GetMedium(i);
      if (!medium) continue;
      const char* prefix = medium->Type == kServerType ? "LAN-S:" : "USB:";
      names[i] = EwConcatString(EwNewStringAnsi(prefix), medium->Name);
    }
  }
  for (int32_t i = 0; i < ButtonCount; ++i) {
    bool shown = i < DiskCount;
    Buttons[i].OnSetVisible(shown);
    Buttons[i].OnSetIsDisabled(!shown);
    if (shown) Buttons[i].OnSetText(names[i]);
  }
  NoDeviceText.OnSetVisible(DiskCount == 0);
  if (DiskCount > 0) OnSetFocus(&Buttons[0]);
  Refresh();
  // A single medium needs no choice: forwards into it, or, coming back from
  // its browse screen, back past this dialog.
  if (!IsRecordMode && DiskCount == 1 && NextState) {
    SelectedIndex = 0;
    DeviceName = names[0];
    if (IsReturn)
      EwPostSignal(Ew::MakeSlot<&MediaDeviceSelectDialog::ReturnPrevState>(this));
    else
      EwPostSignal(Ew::MakeSlot<&MediaDeviceSelectDialog::EnterNextState>(this));
  }
}

void MediaDeviceSelectDialog::EnterNextState(XObject*) {
  if (!NextState || !OwnerSubSystem) return;
  auto* selected = Ew::New<SelectedParam>();
  selected->MediumIndex = SelectedIndex;
  selected->ReturnClass = PrevState;
  selected->IsRecording = IsRecordMode;
  selected->Name = DeviceName;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  state->Parameter = selected;
  state->PrevState = &MediaDeviceSelectDialog::EwClass;
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  popups->ChangeState(state);
}

void MediaDeviceSelectDialog::ReturnPrevState(XObject*) { WyrWidgetClass::EnterPrevState(this); }

void MediaDeviceSelectDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t y = Divider.Bounds.Point2.Y + 14;
  NoDeviceText.OnSetBounds(MakeRect(10, y, Core::RectWidth(Bounds) - 10, y + 60));
  Record::StackButtons(*this, Buttons, ButtonCount);
}

XObject* MediaDeviceSelectDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down) && DiskCount > 0) {
    int32_t at = 0;
    for (int32_t i = 0; i < DiskCount; ++i)
      if (Focus.get() == &Buttons[i]) at = i;
    int32_t step = key->KeyCode == Core::Up ? DiskCount - 1 : 1;
    OnSetFocus(&Buttons[(at + step) % DiskCount]);
    ResetTimeout(this);
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

void MediaDeviceSelectDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (!button || button->Tag < 0 || button->Tag >= DiskCount) return;
  LaunchPlayer(button->Tag, button->Text, kUsbType, true, button->Text);
}

void MediaDeviceSelectDialog::LaunchPlayer(int32_t index, XString mediumId, int32_t type, bool available,
                                           XString name) {
  if (!available) return;
  if (type != kUsbType && type != kSdType && type != kServerType) {
    EwTrace("%s%i", EwNewStringAnsi("Media type not handled: "), type);
    Close();
    return;
  }
  if (IsRecordMode && type == kServerType) return;
  SelectedIndex = index;
  DeviceName = name;
  (void)mediumId;
  EnterNextState(this);
}

}  // namespace MediaPlayer
