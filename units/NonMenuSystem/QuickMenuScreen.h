// The quick menu the quick key opens. It belongs to the menu unit above this
// one, which enters it here when the application starts; without it the
// quick key only closes the pop-ups.
#pragma once

#include "runtime/ewrt.h"

namespace Primitives {
class KeyRoutingForm;
}

namespace NonMenuSystem {

struct QuickMenuScreen {
  XClass QuickMenu = nullptr;
  // Whether an opened quick menu found nothing to offer on the current screen.
  bool (*OffersNothing)(Primitives::KeyRoutingForm* menu) = nullptr;
};
void SetQuickMenuScreen(const QuickMenuScreen& screen);
const QuickMenuScreen& GetQuickMenuScreen();

}  // namespace NonMenuSystem
