// The menu subsystem: the full-screen group that holds the menu pages, opens
// them on the MENU key and on request, places them by level, remembers the
// current item of each menu level and tears the whole menu tree down.
#pragma once

#include "runtime/ewstring.h"
#include "units/SubSystem/Menu.h"
#include "units/SubSystem/SubSystem.h"

namespace MenuSystem {

// What the main menu's first help icon shows (the message parameter of
// MSG_UPDATE_MAIN_MENU_HELP and a row's HelpType).
inline constexpr int32_t HelpTypeEnter = 1;
inline constexpr int32_t HelpTypeUpDown = 2;
inline constexpr int32_t HelpTypeLeftRight = 3;
// The panel's help row hidden (a help bar stands in front of it), or shown
// again with the key it had.
inline constexpr int32_t HelpTypeHidden = 0;
inline constexpr int32_t HelpTypeKept = -1;

class MenuSystem : public SubSystem::MenuSystemClass {
  EW_CLASS()
 public:
  static constexpr int32_t LevelCount = 9;

  MenuSystem(XObject* link, XHandle argument);

  // MENU opens or closes the menus; EXIT and key 45 close an open menu.
  XObject* HandleEvent(Core::Event* event) override;
  // Also registers with the message agent and restores the level-1 item.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;
  // Levels 1 to 9; other levels are ignored (Get gives 1).
  void SetMenuIndex(int32_t level, int32_t index) override;
  int32_t GetMenuIndex(int32_t level) override;

  // Closes every menu layer, forgets the items below level 1, keeps the
  // level-1 item across a power cycle and switches the picture test aids off.
  void TearDownMenus();
  // Sends MSG_CLEAR_ALL to every registered receiver, this one included.
  void ClearAll(XObject* sender = nullptr);
  void ClearHelpBar();
  // Opens or updates the pop-ups' help bar: one key icon per mask bit and
  // one comma-separated text per icon.
  void UpdateHelp(int32_t mask, XString texts);
  // A menu page holds the focus.
  bool MenuOpen() const;

  // 1-based item index per menu level 1 to 9.
  int32_t MenuIndex[LevelCount];

 private:
  XObject* HandleMenuKey(Core::KeyEvent* key);
};

// The time-out of every menu page: the whole tree closes, not only the page.
void TearDownFrom(SubSystem::MenuClass* page);

// The record a third-level page row hands to its neighbour when the rows scroll.
class MenuItemCourier : public XObject {
  EW_CLASS()
 public:
  MenuItemCourier(XObject* link, XHandle argument) : XObject(link, argument) {}

  Ew::String Text;
  Ew::String HelpString;
  int32_t ItemTag = 0;
  int32_t ItemTag2 = 0;
};

}  // namespace MenuSystem
