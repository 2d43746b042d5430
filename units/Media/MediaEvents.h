// Media events that the media-services bridge hands to the screens.
#pragma once

#include "runtime/ewstring.h"
#include "units/Core/Event.h"

namespace Media {

// Base of the events the media-services library delivers.
class MediaEvent : public Core::Event {
  EW_CLASS()
 public:
  MediaEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
};

// The metadata of a media item is ready; Item is the item built from it.
class MetadataReadyEvent : public Core::Event {
  EW_CLASS()
 public:
  MetadataReadyEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  Ew::Ref<XObject> Item;
};

// A picture that the library decoded for a view; Status 0 when it succeeded.
class PictureEvent : public MediaEvent {
  EW_CLASS()
 public:
  PictureEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  // The library's form: the picture item whose picture is decoded.
  PictureEvent* Initialize(XObject* pictureItem) {
    Item = pictureItem;
    return this;
  }
  int32_t Status = 0;
  Ew::Ref<XObject> Item;
  Ew::Ref<XObject> Bitmap;
};

}  // namespace Media
