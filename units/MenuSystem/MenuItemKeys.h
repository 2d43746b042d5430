// How the menu rows and pages read a key event.
#pragma once

#include "units/Core/Event.h"

namespace MenuSystem {

// The key press an event carries; null for any other event and for a release.
inline Core::KeyEvent* PressedKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

inline bool IsDigitKey(uint16_t code) { return code >= Core::Key0 && code <= Core::Key9; }

}  // namespace MenuSystem
