// What the controller does when a medium is plugged in: the update it
// carries, or the offer to browse it (to format it when it cannot record and
// the offer is not wanted).
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/UpdateEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/MediaViews.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace NonMenuSystem {

namespace {
// Confirmation types of the update questions.
constexpr int32_t kConfirmUpdateStart = 6;
constexpr int32_t kConfirmUpdateExist = 49;
// The media services' status of a removable medium that was attached.
constexpr uint16_t kMediumStatus = 18;
constexpr int32_t kMediumAttached = 4;
constexpr int32_t kAppearanceFocusPopups = 3;

XString MediumText(const char* text) { return EwNewStringAnsi(text); }

void IgnoreMedium() { EwTrace("%s", u"ignore MSG_MM_STATUS_INFO"); }
}  // namespace

void NonMenuSystem::HandleUBNEvent(Core::Event* event) {
  if (Ew::Cast<Events::XPM_EVENT_UBN_UPDATE_REMIND>(event)) {
    ShowConfirmDialog(kConfirmUpdateExist, Constants::MSG_FROM_NONMENUSYSTEM);
    return;
  }
  auto* medium = Ew::Cast<Events::XPM_EVENT_UBN_MEDIA_INSERTED>(event);
  if (!medium) return;
  EwTrace("%s%s", u"Nonmenusystem handled XPM_EVENT_UBN_MEDIA_INSERTED, path ", static_cast<XString>(medium->Path));
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  if (auto* store = device->PersistentData.get()) store->PutString(MediumText("USBUpdate"), medium->Path);
  ShowConfirmDialog(kConfirmUpdateStart, Constants::MSG_FROM_NONMENUSYSTEM);
}

bool UsbDiskNeedsFormat() {
  SkinBin::USBDiskStatus* disk = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->GetUSBDiskStatus();
  return disk && disk->Mounted && EwCompString(disk->FileSystem, MediumText("vfat")) == 0;
}

void NonMenuSystem::OfferStorageMedium(XObject* parameter) {
  EwTrace("%s", u"NonMenuSystem receive message MSG_MM_STATUS_INFO");
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  auto* status = Ew::Cast<Events::StatusEvent>(parameter);
  if (device->OnGetUSBSDAutoStart() != 1 || !status || status->Code != kMediumStatus ||
      status->SubCode0 != kMediumAttached)
    return;
  // A FAT disk cannot record: the user is asked to format it whatever the
  // pop-up setting says.
  bool needsFormat = UsbDiskNeedsFormat();
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  bool busy = widgets->HasWidget(SkinBin::NewIdList({WinIDs::WIN_ID_NetworkWidget, WinIDs::WIN_ID_3D_Dialog,
                                                     WinIDs::WIN_ID_UBN_Updating, WinIDs::WIN_ID_UBN_Message,
                                                     WinIDs::WIN_ID_OpenConfirmDialog}));
  if (device->GetActiveNetAppStatus() || device->InCriticalSection || busy) return IgnoreMedium();
  bool wanted = device->OnGetEnablePopMessage() == 1 && device->GetUSBPopupMsgEnabled();
  if (!wanted && !needsFormat) return IgnoreMedium();
  if (widgets->HasWidgetInGroup(WinIDs::WIN_ID_MediaPlayer) && !widgets->FindForm(WinIDs::WIN_ID_PhotoFrame))
    return IgnoreMedium();
  EwTrace("%s", u"display USB confirm popup message");
  ClearAll(this);
  auto* focus = Ew::New<Structures::Message>();
  focus->Id = Constants::MSG_CHANGE_APPEARANCE;
  focus->Parameter = kAppearanceFocusPopups;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(focus, &NonMenuSystem::EwClass);
  // The browse offer belongs to the media player, which registers it. A
  // viewer who wants the pop-up is asked about the media player first, FAT
  // disk or not (most sticks are FAT): offering to format a stick of photos
  // first invites erasing them. The question's No brings the format offer.
  const SkinBin::MediaViews& media = SkinBin::GetMediaViews();
  if (needsFormat && (!wanted || !media.OpenConfirmDialog)) {
    ShowConfirmDialog(ConfirmTypeUSBDiskFAT32, Constants::MSG_FROM_NONMENUSYSTEM);
    return;
  }
  if (!media.OpenConfirmDialog) return;
  OpenState(media.OpenConfirmDialog, media.NewSelectedParam ? media.NewSelectedParam(status->SubCode2) : nullptr);
}

}  // namespace NonMenuSystem
