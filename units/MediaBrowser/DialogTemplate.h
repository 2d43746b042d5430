// The framed pop-up base of the media player's dialogs: no action when its
// minute runs out, OK opens the next screen, Exit leaves the renderer set-up.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace MediaPlayer {

class MediaPlayerDialogTemplate : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  MediaPlayerDialogTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
};

}  // namespace MediaPlayer
