// The menu subsystem: the full-screen group that holds the menu pages, opens
// and places them on request, remembers the current item of each menu level
// and tears the whole menu tree down.
#pragma once

#include "units/SubSystem/Menu.h"
#include "units/SubSystem/SubSystem.h"

namespace MenuSystem {

class MenuSystem : public SubSystem::MenuSystemClass {
  EW_CLASS()
 public:
  static constexpr int32_t LevelCount = 9;

  MenuSystem(XObject* link, XHandle argument);

  // Also registers with the message agent and restores the level-1 item.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;
  // Levels 1 to 9; other levels are ignored (Get gives 1).
  void SetMenuIndex(int32_t level, int32_t index) override;
  int32_t GetMenuIndex(int32_t level) override;

  // Closes every menu layer, forgets the items below level 1 and keeps the
  // level-1 item across a power cycle.
  void TearDownMenus();
  // Sends MSG_CLEAR_ALL to every registered receiver.
  void ClearAll(XObject* sender);
  void ClearHelpBar();

  // 1-based item index per menu level 1 to 9.
  int32_t MenuIndex[LevelCount];

 private:
  bool MenuOpen() const;
};

// The page class that option menus use; it opens at the right of the screen.
class DornOptionMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  DornOptionMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem
