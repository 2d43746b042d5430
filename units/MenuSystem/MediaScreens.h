// The media player's set-up screens live in a higher unit than the menus
// that open them: that unit registers them at start, and the rows that open
// them read what is registered when their page is built (null: nothing).
#pragma once

#include "runtime/ewrt.h"

namespace MenuSystem {

struct MediaScreens {
  // The preferences' "Wallpaper Setup".
  XClass WallpaperSetup = nullptr;
  // The application media-player page's "Setup".
  XClass MediaPlayerSetup = nullptr;
  // The quick menu background-music page's "Select Music".
  XClass SelectMusic = nullptr;
  // The main menu's Wallpaper entry: the wallpaper picture full screen.
  XClass PhotoFrame = nullptr;
};

void RegisterMediaScreens(const MediaScreens& screens);
const MediaScreens& RegisteredMediaScreens();

}  // namespace MenuSystem
