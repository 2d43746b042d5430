// Audio tracks and caption services of the channel a window shows, as the
// line-up lists them. Callers hold lineup::Lock().
#pragma once

#include <utility>
#include <vector>

#include "platform/xpm_settings_state.h"

namespace tracks {

// The sound of a window. When the window has moved to a channel whose tracks
// the line-up lists, its services become that channel's, the first chosen.
settings::WindowSound& Sound(int window);
// Services set behind the channel's back stay until the window's channel changes.
void KeepSound(int window);
// The caption services {type, number} of the window's channel; empty when
// the line-up lists none, and then every service is accepted.
std::vector<std::pair<int, int>> CaptionServices(int window);

}  // namespace tracks
