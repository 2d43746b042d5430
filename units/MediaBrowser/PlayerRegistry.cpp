#include "units/MediaBrowser/PlayerRegistry.h"

#include "units/MediaBrowser/SelectedParam.h"

namespace MediaPlayer {

namespace {

// Only the GUI thread registers and reads; indexed by media kind.
XClass registeredPlayers[MOVIE + 1] = {};
XClass deviceSelectDialog = nullptr;

}  // namespace

void RegisterFullScreenPlayer(int32_t mediaFilter, XClass player) {
  if (mediaFilter < MUSIC || mediaFilter > MOVIE) return;
  registeredPlayers[mediaFilter] = player;
}

XClass FullScreenPlayer(int32_t mediaFilter) {
  if (mediaFilter < MUSIC || mediaFilter > MOVIE) return nullptr;
  return registeredPlayers[mediaFilter];
}

void RegisterDeviceSelectClass(XClass dialog) { deviceSelectDialog = dialog; }

XClass DeviceSelectClass() { return deviceSelectDialog; }

}  // namespace MediaPlayer
