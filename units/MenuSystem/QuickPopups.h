// The four pop-ups that items of the quick menu open: the picture and sound
// adjustments, the slide show's background music and the media player's
// video window. Each is a fixed list of quick-menu items bound to options;
// Back and the quick key open the quick menu again.
#pragma once

#include "units/MenuSystem/QuickMenu.h"

namespace QuickMenu {

class PictureMenu : public QuickMenuClass {
  EW_CLASS()
 public:
  PictureMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

class AudioMenu : public QuickMenuClass {
  EW_CLASS()
 public:
  AudioMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

// The slide show's pictures and status reach the photo view behind it.
class BgMusicMenu : public QuickMenuClass {
  EW_CLASS()
 public:
  BgMusicMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // The on/off choice changed: the music stops, or starts over a slide show
  // with a playlist.
  void BgmChange(XObject* sender);
};

class ScaleWindowMenu : public QuickMenuClass {
  EW_CLASS()
 public:
  ScaleWindowMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // A slider moved: the movie list's preview takes the new window at once.
  void DoValueChanged(XObject* sender);
};

}  // namespace QuickMenu
