// The media servers of the home network, to register or unregister one by
// one with OK; red reads the network again, Done goes back to the media
// player's set-up page.
#pragma once

#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaSetup/ServerList.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

class MediaServerSetupDialog : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t HelpMask = 0x41A00;

  MediaServerSetupDialog(XObject* link, XHandle argument);
  void EwReInit() override;

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void DoDone(XObject* sender);

  Views::Text NameHeading{this, 0};
  Views::Text AddressHeading{this, 0};
  Views::Text WakeOnLanHeading{this, 0};
  SkinBin::Button DoneButton{this, 0};
  ListForm::MediaServerList ServerList{this, 0};

 private:
  void SetTexts();
};

}  // namespace MediaPlayer
