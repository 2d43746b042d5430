// The controller's side of the channel banner: showing it after an
// acquisition, the Info key and the memorize key.
#include "units/Constants/SourceTypes.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace NonMenuSystem {

namespace {

InfoBanner* OpenBanner() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  return Ew::Cast<InfoBanner>(widgets->FindForm(WinIDs::WIN_ID_InfoBanner));
}

}  // namespace

void NonMenuSystem::ShowInfoBar(bool force, int32_t source) {
  SkinBin::Wrapper* device = Device();
  bool tuner = false;
  int32_t channel = 0;
  if (source >= 0) {
    tuner = Constants::IsTunerSourceType(device->GetSourceType(source));
    if (tuner) {
      Structures::VirtualChannel* current = device->GetCurrentChannel();
      if (current) channel = device->UniteChannelNum(current->Major, current->Minor);
    }
  }
  if (!force) {
    if (source == LastInfoSource) {
      if (!tuner || channel == LastInfoChannel) return;
    } else if (tuner && channel == LastInfoChannel) {
      return;
    }
  }
  if (source >= 0) {
    LastInfoSource = source;
    LastInfoChannel = channel;
  }
  InfoBanner* banner = OpenBanner();
  if (!banner) banner = Ew::Cast<InfoBanner>(OpenState(&InfoBanner::EwClass, nullptr));
  if (!banner) return;
  banner->OnSetInfoKeyPressed(false);
  banner->LoadSettings();
}

XObject* NonMenuSystem::HandleInfoKey(Core::KeyEvent* event) {
  if (!event) return nullptr;
  SkinBin::Wrapper* device = Device();
  bool tuner = Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0)));
  if (event->KeyCode == Core::ChannelInfo) {
    if (tuner) {
      device->ReturnPoint = device->GetCurrentChannel();
    } else {
      Structures::VirtualChannel* point = device->ReturnPoint;
      if (!point) point = Ew::New<Structures::VirtualChannel>();
      point->Major = -2;
      point->Minor = device->GetCurrentSource(0);
      device->ReturnPoint = point;
    }
    ShowInfoBar(true, -1);
    return this;
  }
  if (event->KeyCode != Core::Info) return nullptr;
  // A digital channel's Info key belongs to the mini guide, which is not built
  // yet: until it is, the key toggles the banner's Info-key view here, as the
  // banner itself leaves the key alone on such a channel.
  bool digital = false;
  if (tuner) {
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    digital = current && device->IsDigitalChannel(current->Major, current->Minor);
  }
  InfoBanner* open = OpenBanner();
  bool infoView = open && open->InfoKeyPressed;
  ClearAll(this);
  if (digital && infoView) return this;
  InfoBanner* banner = OpenBanner();
  if (!banner) banner = Ew::Cast<InfoBanner>(OpenState(&InfoBanner::EwClass, nullptr));
  if (!banner) return this;
  if (digital) banner->ProcessInfoKey();
  else banner->HandleEvent(event);
  return this;
}

}  // namespace NonMenuSystem
