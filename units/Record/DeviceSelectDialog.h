// The device selection, the way into the media player: the user picks the
// medium (a USB disk, a memory card or a media server) for a kind of media
// and the dialog opens that kind's browse screen, or for recordings the
// recording playback screen of the chosen disk. A single medium needs no
// choice: the dialog is skipped, forwards, or backwards when the user comes
// back from the screen it opened.
#pragma once

#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/MediumDeviceList.h"
#include "units/MediaBrowser/SelectedParam.h"

namespace MediaPlayer {

// The disk word of a removable-device code: 242 "usba" ... 245 "usbd", 246
// "mmc"; null for other codes.
XString RemovableName(int32_t code);

class MediaDeviceSelectDialog : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  // The help-bar icons while the list shows: OK, red and Back.
  static constexpr int32_t HelpMask = 0x41200;

  MediaDeviceSelectDialog(XObject* link, XHandle argument);

  // Red reloads the list, Back goes back.
  XObject* HandleEvent(Core::Event* event) override;
  // Reads the media kind, counts the media and skips, closes or shows.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void EwReInit() override;
  // Opens an available USB disk, card or server; an unavailable one is
  // ignored, another type closes the dialog.
  void LaunchPlayer(int32_t index, int32_t mediumId, int32_t type, bool available, XString text) override;

  // Opens the chosen medium's screen.
  void EnterNextState(XObject* sender) override;
  // Back to the page that opened the selection.
  void ReturnPrevState(XObject* sender);
  // Every form clears and the message bar says that no device is connected.
  void ShowNoDevice(XObject* sender);
  // The media are read again.
  void Reload();

  bool IsRecording = false;
  ListForm::MediumDeviceList DeviceList{this, 0};
  int32_t SelectedIndex = -1;
  Ew::String DeviceName;
  // Opened again by the screen it opened: a single medium skips back.
  bool IsReturn = false;
  // The media counted on opening.
  int32_t MediumCount = 0;

 private:
  void ShowHelp();
};

}  // namespace MediaPlayer
