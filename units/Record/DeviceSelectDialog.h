// The media player's device list as far as recordings need it: the mounted
// USB disks, one button each; OK opens the recording playback screen for
// the chosen disk. Opened with the media kind as its value; only the kind of
// recordings opens a screen in this set.
#pragma once

#include "units/MediaBrowser/SelectedParam.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace MediaPlayer {

// The disk word of a removable-device code: 242 "usba" ... 245 "usbd", 246
// "mmc"; null for other codes.
XString RemovableName(int32_t code);

class MediaDeviceSelectDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ButtonCount = 4;

  MediaDeviceSelectDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Reads the media kind and lists the mounted disks.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void DoActivate(XObject* sender);
  // Enters the recording screen for an available disk (types 0 and 1 are
  // USB, 2 a server); an unavailable one is ignored, another type closes.
  void LaunchPlayer(int32_t index, XString mediumId, int32_t type, bool available, XString name);

  // Chooses the medium of a row (or, past the last row, nothing) and goes on.
  void EnterNextState(XObject* sender) override;
  // Back to the page that opened the selection.
  void ReturnPrevState(XObject* sender);

  int32_t MediaKind = RECORD;
  int32_t SelectedIndex = -1;
  Ew::String DeviceName;
  // Opened again by a browse screen going back: a single medium skips back.
  bool IsReturn = false;
  int32_t DiskCount = 0;
  bool IsRecordMode = false;
  SkinBin::Button Buttons[ButtonCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text NoDeviceText{this, 0};
};

}  // namespace MediaPlayer
