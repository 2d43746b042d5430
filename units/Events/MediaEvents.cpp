/*
 * Defines the descriptors of the media events and the C entry points through which a library
 * written against plain symbols fills two of them. Each entry point checks the object's class and
 * then forwards to the Initialize method of that class.
 */
#include "units/Events/MediaEvents.h"

EW_DEFINE_CLASS(Events::StatusEvent, Core::Event)
EW_DEFINE_CLASS(Events::DMRStatusEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaRemovedEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaInsertedEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaScanProgressEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaScanDoneEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaScanFailedEvent, Core::Event)
EW_DEFINE_CLASS(Events::MultipleMediaDetectedEvent, Core::Event)
EW_DEFINE_CLASS(Events::PhotoListFullEvent, Core::Event)
EW_DEFINE_CLASS(Events::PhotoUpdateEvent, Core::Event)
EW_DEFINE_CLASS(Events::PhotoRenderedEvent, Core::Event)
EW_DEFINE_CLASS(Events::MP3ListFullEvent, Core::Event)
EW_DEFINE_CLASS(Events::MP3PlaybackDoneEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaPlayDoneEvent, Core::Event)
EW_DEFINE_CLASS(Events::MediaNotSupport, Core::Event)
EW_DEFINE_CLASS(Events::TuneToMediaEvent, Core::Event)

namespace Events {

// Overwrites all five fields, so an event can be filled again, and returns itself so that the C
// wrapper can pass the result on.
StatusEvent* StatusEvent::Initialize(uint16_t code, int32_t subCode0, int32_t subCode1, int32_t subCode2,
                                     int32_t subCode3) {
  Code = code;
  SubCode0 = subCode0;
  SubCode1 = subCode1;
  SubCode2 = subCode2;
  SubCode3 = subCode3;
  return this;
}

// Leaves Renderer as it was; whoever needs it sets it separately.
DMRStatusEvent* DMRStatusEvent::Initialize(uint16_t code, uint16_t subCode, XString url, const char* title) {
  Code = code;
  SubCode = subCode;
  Url = url;
  // A controller names its media in UTF-8.
  Title = title ? EwNewStringUtf8(title) : nullptr;
  return this;
}

}  // namespace Events

// The exported names are the descriptors themselves, not copies.
extern "C" {
// An alias needs its target defined in this same translation unit, which EW_DEFINE_CLASS above
// provides. The string is the mangled name of Events::StatusEvent::EwClass with the length before
// each part, so renaming the class or namespace means changing it too.
extern const Ew::ClassDescriptor __vmt_EventsStatusEvent __attribute__((alias("_ZN6Events11StatusEvent7EwClassE")));
extern const Ew::ClassDescriptor __vmt_EventsDMRStatusEvent
    __attribute__((alias("_ZN6Events14DMRStatusEvent7EwClassE")));

// The library hands over objects it created itself; anything else is refused
// rather than written into.
XObject* EventsStatusEvent__Initialize(XObject* self, uint16_t code, int32_t subCode0, int32_t subCode1,
                                       int32_t subCode2, int32_t subCode3) {
  // Null is sorted out before the cast, so a null object and one of another class both end in a
  // null result.
  auto* event = self ? Ew::Cast<Events::StatusEvent>(self) : nullptr;
  return event ? event->Initialize(code, subCode0, subCode1, subCode2, subCode3) : nullptr;
}

XObject* EventsDMRStatusEvent__Initialize(XObject* self, uint16_t code, uint16_t subCode, XString url,
                                          const char* title) {
  auto* event = self ? Ew::Cast<Events::DMRStatusEvent>(self) : nullptr;
  return event ? event->Initialize(code, subCode, url, title) : nullptr;
}
}
