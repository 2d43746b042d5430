// What the media-services library uses of this unit.
#pragma once

#include "runtime/ewobject.h"

extern "C" {
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaEvent;
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaInvalidFileFormatDialog;
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioCodecDialog;
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioSampDialog;
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioBitRateDialog;
// Returns the event; null when the object is not a media event.
XObject* MessageDialogsMediaEvent__Initialize(XObject* self, XClass type, int32_t code, int32_t subCode,
                                              XString text);
}
