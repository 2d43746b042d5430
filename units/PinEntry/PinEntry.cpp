/*
 * Builds the PIN as a string plus a matching count, and tells the owner through slots when a key
 * was used or when there is nothing left to delete. Keys other than digits and DeleteKey are left
 * unhandled.
 */
#include "units/PinEntry/PinEntry.h"

#include "runtime/ewslot.h"

EW_DEFINE_CLASS(PinEntry::PinEntry, Primitives::KeyRoutingForm)

namespace PinEntry {

void PinEntry::Clear() {
  PinString = nullptr;
  NumDigits = 0;
  refreshPin();
}

void PinEntry::DeleteCurrentDigit() {
  if (NumDigits <= 0) {
    EwSignal(OnPrevPin, this);
    return;
  }
  --NumDigits;
  PinString = NumDigits > 0 ? EwStringLeft(PinString, NumDigits) : nullptr;
  refreshPin();
}

void PinEntry::processDigitKeyEvent(Core::KeyEvent* event) {
  // With MaxNumDigits 4 a fifth digit is dropped; at its initial 0 none is taken.
  if (NumDigits >= MaxNumDigits || !event->Character) return;
  PinString = EwConcatStringChar(PinString, event->Character);
  ++NumDigits;
  refreshPin();
}

XObject* PinEntry::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  if (key->KeyCode == DeleteKey)
    DeleteCurrentDigit();
  else if (key->KeyCode >= Core::Key0 && key->KeyCode <= Core::Key9)
    processDigitKeyEvent(key);
  else
    return nullptr;
  EwSignal(OnResetTimeout, this);
  return this;
}

}  // namespace PinEntry
