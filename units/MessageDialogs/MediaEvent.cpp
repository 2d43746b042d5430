/*
 * Fills a media event with a dialog class, two codes and a text; the C function casts a plain
 * object to the event and hands the values to the method.
 */
#include "units/MessageDialogs/MediaEvent.h"

#include "runtime/ewdebug.h"
#include "units/MessageDialogs/Dialogs.h"
#include "units/MessageDialogs/Exports.h"

EW_DEFINE_CLASS(MessageDialogs::MediaEvent, Core::Event)

namespace MessageDialogs {

MediaEvent* MediaEvent::Initialize(XClass type, int32_t code, int32_t subCode, XString text) {
  EwTrace("%s", u">>>>MessageDialogs::MediaEvent.Initialize()<<<<<");
  // Checked before the first assignment, so the panic comes while the event is still unchanged.
  if (!EwCastClass(type, &MediaDialog::EwClass)) EwPanicAnsi("Invalid dialog type");
  Type = type;
  Code = code;
  SubCode = subCode;
  // String1 is not set here and keeps its earlier value.
  String0 = text;
  return this;
}

}  // namespace MessageDialogs

extern "C" {
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaEvent
    __attribute__((alias("_ZN14MessageDialogs10MediaEvent7EwClassE")));

XObject* MessageDialogsMediaEvent__Initialize(XObject* self, XClass type, int32_t code, int32_t subCode,
                                              XString text) {
  auto* event = self ? Ew::Cast<MessageDialogs::MediaEvent>(self) : nullptr;
  return event ? event->Initialize(type, code, subCode, text) : nullptr;
}
}
