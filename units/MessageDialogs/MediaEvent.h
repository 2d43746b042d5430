// The event with which the media-services library asks for a media error dialog.
#pragma once

#include "runtime/ewstring.h"
#include "units/Core/Event.h"

namespace MessageDialogs {

class MediaEvent : public Core::Event {
  EW_CLASS()
 public:
  MediaEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}

  XClass Type = nullptr;  // MediaDialog or a class derived from it
  int32_t Code = 0;
  int32_t SubCode = 0;
  Ew::String String0;
  Ew::String String1;

  // A type outside the MediaDialog family is the caller's fault: panic.
  MediaEvent* Initialize(XClass type, int32_t code, int32_t subCode, XString text);

  XClass OnGetType() const { return Type; }
  void OnSetType(XClass value) { Type = value; }
  int32_t OnGetCode() const { return Code; }
  void OnSetCode(int32_t value) { Code = value; }
  int32_t OnGetSubCode() const { return SubCode; }
  void OnSetSubCode(int32_t value) { SubCode = value; }
  XString OnGetString0() const { return String0; }
  void OnSetString0(XString value) { String0 = value; }
  XString OnGetString1() const { return String1; }
  void OnSetString1(XString value) { String1 = value; }
};

}  // namespace MessageDialogs
