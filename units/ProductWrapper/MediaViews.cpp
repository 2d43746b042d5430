/*
 * Holds the one set of media-player callbacks, created on first use and replaced whole by
 * SetMediaViews.
 */
#include "units/ProductWrapper/MediaViews.h"

namespace SkinBin {

namespace {
MediaViews& Views() {
  static MediaViews views;
  return views;
}
}  // namespace

void SetMediaViews(const MediaViews& views) { Views() = views; }

const MediaViews& GetMediaViews() { return Views(); }

}  // namespace SkinBin
