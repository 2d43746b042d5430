// The hand-over record between the media player's screens: the device
// selection names the medium, a browse screen the item to play, and each
// names the class the chain returns to.
#pragma once

#include "runtime/ewrt.h"

namespace MediaPlayer {

// Media kinds between the media player's screens; 1 to 3 are also the
// browse filter of the media library.
inline constexpr int32_t MUSIC = 1, PHOTO = 2, MOVIE = 3, RECORD = 4;

class SelectedParam : public XObject {
  EW_CLASS()
 public:
  SelectedParam(XObject* link, XHandle argument) : XObject(link, argument) {}
  // The choice is a disk for the recording screens.
  bool IsRecording = false;
  // Index of the chosen medium in the media bridge's medium list.
  int32_t MediumIndex = 0;
  // Index of the chosen item (set by the browse and recording screens).
  int32_t ItemIndex = -1;
  // The previous-state class of the screen that made the parameter.
  XClass ReturnClass = nullptr;
  // Name of the chosen medium or item.
  Ew::String Name;
  // A second name, kept by the recording screens.
  Ew::String Location;
};

}  // namespace MediaPlayer
