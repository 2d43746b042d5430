// What the device interface and the pop-ups ask of the media-player screens:
// to follow changed settings, and to offer a medium just plugged in. The
// media player lives in a later unit and registers these answers; while none
// are registered no such screen can be open.
#pragma once

#include "runtime/ewrt.h"

namespace SkinBin {

struct MediaViews {
  // Applies the slide-show interval to the open photo viewer, if any.
  void (*ApplyIntervalChange)(XObject* widgetManager) = nullptr;
  // Re-sorts the first open photo, movie or music browse view, if any.
  void (*ApplySortChange)(XObject* widgetManager) = nullptr;
  // The question that offers to browse a medium just plugged in, and its
  // parameter naming the medium; the pop-ups open it by a state change.
  XClass OpenConfirmDialog = nullptr;
  XObject* (*NewSelectedParam)(int32_t medium) = nullptr;
};

void SetMediaViews(const MediaViews& views);
const MediaViews& GetMediaViews();

}  // namespace SkinBin
