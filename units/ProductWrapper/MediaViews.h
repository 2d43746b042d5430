// What the device interface asks of the open media-player screens when their
// settings change. The media player lives in a later unit and registers these
// answers; while none are registered no such screen can be open.
#pragma once

#include "runtime/ewrt.h"

namespace SkinBin {

struct MediaViews {
  // Applies the slide-show interval to the open photo viewer, if any.
  void (*ApplyIntervalChange)(XObject* widgetManager) = nullptr;
  // Re-sorts the first open photo, movie or music browse view, if any.
  void (*ApplySortChange)(XObject* widgetManager) = nullptr;
};

void SetMediaViews(const MediaViews& views);
const MediaViews& GetMediaViews();

}  // namespace SkinBin
