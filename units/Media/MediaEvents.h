// Media events that the media-services bridge hands to the screens.
#pragma once

#include "runtime/ewstring.h"
#include "units/Core/Event.h"

namespace Media {

// The metadata of a media item is ready; Item is the item built from it.
class MetadataReadyEvent : public Core::Event {
  EW_CLASS()
 public:
  MetadataReadyEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  Ew::Ref<XObject> Item;
};

// A picture that the library decoded for a view; Status 0 when it succeeded.
class PictureEvent : public Core::Event {
  EW_CLASS()
 public:
  PictureEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;
  Ew::Ref<XObject> Item;
  Ew::Ref<XObject> Bitmap;
};

}  // namespace Media
