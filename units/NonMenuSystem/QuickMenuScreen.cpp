// The quick key (48) of the key table: every pop-up closes and the quick menu
// opens, unless it has nothing to offer on the current screen.
#include "units/NonMenuSystem/QuickMenuScreen.h"

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace NonMenuSystem {

namespace {
QuickMenuScreen& Registered() {
  static QuickMenuScreen screen;
  return screen;
}
}  // namespace

void SetQuickMenuScreen(const QuickMenuScreen& screen) { Registered() = screen; }
const QuickMenuScreen& GetQuickMenuScreen() { return Registered(); }

void NonMenuSystem::HandleQuickConditions() {
  ClearAll(this);
  const QuickMenuScreen& screen = GetQuickMenuScreen();
  if (!screen.QuickMenu) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = screen.QuickMenu;
  Primitives::KeyRoutingForm* menu = ChangeState(state);
  if (menu && screen.OffersNothing && screen.OffersNothing(menu)) menu->Close();
}

}  // namespace NonMenuSystem
