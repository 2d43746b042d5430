// The media player's page beside the main menu's media entry: the kinds of
// media to browse, the renderer set-up and the playback options.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornMediaMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Recordings, Video, Photo, Music, Media Renderer Setup,
  // Forward Skip Time, Backward Skip Time, USB Pop up Message.
  static constexpr int32_t RowCount = 8;

  DornMediaMenu(XObject* link, XHandle argument);

  // Restores the remembered row, drops the renderer set-up when no renderer
  // is configured and greys it while a net application is in front.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

}  // namespace MenuSystem
