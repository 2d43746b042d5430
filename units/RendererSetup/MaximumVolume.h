// The highest volume a controller's push may set, as a row of the renderer
// page: stepped with Left and Right or typed in up to three digits, Down
// taking the middle volume at once.
#pragma once

#include "units/MenuSystem/SetItems.h"

namespace MediaPlayer {

class MaxVolSeptupItem : public MenuSystem::VolumeSetItem {
  EW_CLASS()
 public:
  static constexpr int32_t MiddleVolume = 50;

  MaxVolSeptupItem(XObject* link, XHandle argument);
};

}  // namespace MediaPlayer
