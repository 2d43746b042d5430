// Drives the on-screen keyboard with the remote's keys: walks the focus to a
// key with the arrows and presses OK on it.
#pragma once

#include <string>

#include "units/NonMenuSystem/KeyPad.h"

namespace InputsTests {

// A form that waits for the keyboard's result and keeps what it hears.
class LabelReceiver : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  LabelReceiver(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
    ++Messages;
    auto* text = Ew::Cast<Structures::RefString>(message->Object.get());
    HasText = text != nullptr;
    Text = text ? text->Value : nullptr;
  }
  int Messages = 0;
  bool HasText = false;
  Ew::String Text;
};

// The index of the focused key, -1 without one.
inline int32_t FocusedKey(NonMenuSystem::KeyPad* pad) {
  auto* key = Ew::Cast<NonMenuSystem::KeyPadButton>(pad->Keyboard.Focus.get());
  return key ? key->Index : -1;
}

}  // namespace InputsTests
