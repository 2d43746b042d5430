// Media events; the media-services library creates the first two itself.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

class StatusEvent : public Core::Event {
  EW_CLASS()
 public:
  StatusEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  uint16_t Code = 1;
  int32_t SubCode0 = 0;
  int32_t SubCode1 = 0;
  int32_t SubCode2 = 0;
  int32_t SubCode3 = 0;

  StatusEvent* Initialize(uint16_t code, int32_t subCode0, int32_t subCode1, int32_t subCode2, int32_t subCode3);
  int32_t OnGetSubCode0() const { return SubCode0; }
  void OnSetSubCode0(int32_t value) { SubCode0 = value; }
  int32_t OnGetSubCode1() const { return SubCode1; }
  void OnSetSubCode1(int32_t value) { SubCode1 = value; }
  int32_t OnGetSubCode2() const { return SubCode2; }
  void OnSetSubCode2(int32_t value) { SubCode2 = value; }
  int32_t OnGetSubCode3() const { return SubCode3; }
  void OnSetSubCode3(int32_t value) { SubCode3 = value; }
};

class DMRStatusEvent : public Core::Event {
  EW_CLASS()
 public:
  DMRStatusEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  uint16_t Code = 0;     // 7 music, 10 picture, 11 video
  uint16_t SubCode = 1;  // the renderer's state; 3 starts showing the item
  Ew::Ref<XObject> Renderer;
  Ew::String Url;
  Ew::String Title;

  // A null title gives a null Title.
  DMRStatusEvent* Initialize(uint16_t code, uint16_t subCode, XString url, const char* title);
};

EVENTS_DECLARE_PLAIN_EVENT(MediaRemovedEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaInsertedEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaScanProgressEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaScanDoneEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaScanFailedEvent)
EVENTS_DECLARE_PLAIN_EVENT(MultipleMediaDetectedEvent)
EVENTS_DECLARE_PLAIN_EVENT(PhotoListFullEvent)
EVENTS_DECLARE_PLAIN_EVENT(PhotoUpdateEvent)
EVENTS_DECLARE_PLAIN_EVENT(PhotoRenderedEvent)
EVENTS_DECLARE_PLAIN_EVENT(MP3ListFullEvent)
EVENTS_DECLARE_PLAIN_EVENT(MP3PlaybackDoneEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaPlayDoneEvent)
EVENTS_DECLARE_PLAIN_EVENT(MediaNotSupport)
EVENTS_DECLARE_PLAIN_EVENT(TuneToMediaEvent)

}  // namespace Events

// The media-services library creates and initialises these two events.
extern "C" {
extern const Ew::ClassDescriptor __vmt_EventsStatusEvent;
extern const Ew::ClassDescriptor __vmt_EventsDMRStatusEvent;
// Both return the event, or null when the object is not of the class.
XObject* EventsStatusEvent__Initialize(XObject* self, uint16_t code, int32_t subCode0, int32_t subCode1,
                                       int32_t subCode2, int32_t subCode3);
XObject* EventsDMRStatusEvent__Initialize(XObject* self, uint16_t code, uint16_t subCode, XString url,
                                          const char* title);
}
