// The parental-lock unit as the rest of the application reaches it: the
// screens enter their classes with the pop-up subsystem, and the locks
// menus, which lie above this unit, name their pages here for the screens
// to go back to. A menu opens a screen of this unit with a SubSystem::State
// of the screen's class, its own class as previous state and an open
// parameter in the menu's open mode (see OpenFromMenu).
#pragma once

#include "runtime/ewrt.h"
#include "units/SubSystem/SubSystem.h"

namespace ParentalLocks {

struct MenuPages {
  XClass ParentalLocksMenu = nullptr;  // "Edit Rating Limits" lives there
  XClass RatingsLocksMenu = nullptr;   // the rating lock dialogs' menu
};
const MenuPages& GetMenuPages();
void SetMenuPages(const MenuPages& pages);

// Makes the locked-channel PIN bar and the temporary unlock known to the
// pop-up subsystem (its acquisition feedback and signal warning open them).
void RegisterScreens();

// Opens a screen of this unit from a menu page: "Edit Rating Limits", the
// four rating lock dialogs, "DownLoadable U.S Rating". The screen comes
// back to `menuPage` on Back. Returns the screen, or null.
Primitives::KeyRoutingForm* OpenFromMenu(SubSystem::SubSystemClass* from, XClass screen, XClass menuPage);

}  // namespace ParentalLocks
