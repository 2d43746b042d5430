// The media player's set-up page: "USB Auto Start". It was built with a
// second row for the media servers, which it takes off each time it opens.
#pragma once

#include "units/MenuSystem/OptionPageRows.h"

namespace MediaPlayer {

class MediaPlayerSetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  enum Row { AutoStartItem, ServerSetupItem, RowCount };

  MediaPlayerSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Ew::Ref<MenuSystem::SubMenuItem> Rows[RowCount];
};

}  // namespace MediaPlayer
