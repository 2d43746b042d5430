/*
 * Hands the locked-channel screens to the pop-up subsystem, keeps the menu pages this unit's
 * screens return to, and opens a screen on behalf of a menu.
 */
#include "units/ParentalLocks/ParentalLocks.h"

#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ParentalLocks/LockedChannel.h"
#include "units/ProductWrapper/Records.h"

namespace ParentalLocks {

namespace {

// Built on the first call, so it does not depend on the order of static construction. Both pages
// are null until SetMenuPages runs.
MenuPages& Pages() {
  static MenuPages pages;
  return pages;
}

}  // namespace

const MenuPages& GetMenuPages() { return Pages(); }
void SetMenuPages(const MenuPages& pages) { Pages() = pages; }

void RegisterScreens() {
  NonMenuSystem::LockScreenClasses classes;
  classes.ChannelLockPin = &ChannelLockEnterPin::EwClass;
  classes.TempUnlock = &TempUnlock::EwClass;
  NonMenuSystem::SetLockScreenClasses(classes);
}

Primitives::KeyRoutingForm* OpenFromMenu(SubSystem::SubSystemClass* from, XClass screen, XClass menuPage) {
  if (!from || !screen) return nullptr;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = screen;
  state->PrevState = menuPage;
  state->Parameter = open;
  return from->ChangeState(state);
}

}  // namespace ParentalLocks
