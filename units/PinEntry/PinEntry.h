// A key-routing form that collects PIN digits. It only collects: the owner
// reads CurrentPin and checks it against the stored hash; nothing here shows
// or logs the digits.
#pragma once

#include "runtime/ewstring.h"
#include "units/Primitives/KeyRouting.h"

namespace PinEntry {

class PinEntry : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  PinEntry(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;
  // Shows the digits (masked); called after every change of them.
  virtual void refreshPin() {}

  XString CurrentPin() const { return PinString; }
  void Clear();
  void DeleteCurrentDigit();
  void processDigitKeyEvent(Core::KeyEvent* event);

  void OnSetDeleteKey(uint16_t value) { DeleteKey = value; }
  uint16_t OnGetDeleteKey() const { return DeleteKey; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  void OnSetMaxNumDigits(int32_t value) { MaxNumDigits = value; }
  int32_t OnGetMaxNumDigits() const { return MaxNumDigits; }
  void OnSetOnPrevPin(XSlot value) { OnPrevPin = value; }
  XSlot OnGetOnPrevPin() const { return OnPrevPin; }

  uint16_t DeleteKey = Core::Left;
  Ew::String PinString;
  int32_t NumDigits = 0;
  XSlot OnResetTimeout;
  int32_t MaxNumDigits = 0;
  XSlot OnPrevPin;
};

}  // namespace PinEntry
