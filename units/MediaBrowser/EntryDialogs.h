// The media player's entry pop-ups: the framed dialog base its pop-ups share,
// the small menu offered when a USB device comes in, and the details of the
// media server being browsed.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace MediaPlayer {

// The framed base of the media player's pop-ups. Its time-out closes
// nothing; OK opens the next screen, EXIT and 45 close every pop-up.
class MediaPlayerDialogTemplate : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t TimeOut = 60000;

  MediaPlayerDialogTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // A row of a medium list was chosen (the device selection acts on it).
  virtual void LaunchPlayer(int32_t index, int32_t mediumId, int32_t type, bool available, XString text);
};

// "Media Player": Recordings, Video, Photo and Music, each opening the
// device selection for its kind.
class USBMediaPlayerMenu : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ButtonCount = 4;

  USBMediaPlayerMenu(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Without any medium or registered server only "Recordings" stays enabled.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EwReInit() override;
  void DoActivate(XObject* sender);

  SkinBin::Button RecordingsButton{this, 0};
  SkinBin::Button VideoButton{this, 0};
  SkinBin::Button PhotoButton{this, 0};
  SkinBin::Button MusicButton{this, 0};

 private:
  SkinBin::Button* Buttons[ButtonCount] = {&RecordingsButton, &VideoButton, &PhotoButton, &MusicButton};
  void SetTexts();
};

// "Device Information": the name of the browsed medium and, for a media
// server, its IP address. Closes itself after a minute without a key.
class DmsDeviceInfo : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  DmsDeviceInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void EwReInit() override;

  SkinBin::Button NameLabel{this, 0};
  SkinBin::Button AddressLabel{this, 0};
  SkinBin::Button NameValue{this, 0};
  SkinBin::Button AddressValue{this, 0};

 private:
  void SetTexts();
};

// Opens the USB media-player menu on the pop-up subsystem (the answer Yes to
// the question offered when a USB device comes in); null when it could not.
Primitives::KeyRoutingForm* OpenUSBMediaPlayerMenu(NonMenuSystem::NonMenuSystem* popups, int32_t openMode);

}  // namespace MediaPlayer
