// The quick menu: the small pop-up the quick key opens over what is on
// screen, with the settings and shortcuts that fit the current activity. Its
// items come from one table of item records, chosen by a quick type the
// pop-up works out when it opens, and filtered by the set's state.
#pragma once

#include "runtime/ewstring.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace QuickMenu {

class QuickMenuItem;

// No quick type: the quick menu has nothing to offer on the current screen.
inline constexpr int32_t QuickType_None = -1;
inline constexpr int32_t QuickTypeCount = 16;
inline constexpr int32_t QuickSlotCount = 10;

// One item record. The caption's resource names the record: the filter
// tells records apart by it, whatever the language.
class ItemDataClass : public XObject {
  EW_CLASS()
 public:
  ItemDataClass(XObject* link, XHandle argument) : XObject(link, argument) {}

  bool OnGetEnabled() const { return Enabled; }
  void OnSetEnabled(bool value) { Enabled = value; }
  XString OnGetCaption() const { return Caption; }
  void OnSetCaption(XString value) { Caption = value; }
  XClass OnGetItemClass() const { return ItemClass; }
  void OnSetItemClass(XClass value) { ItemClass = value; }
  XClass OnGetNextState() const { return NextState; }
  void OnSetNextState(XClass value) { NextState = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetOptionType(int32_t value) { OptionType = value; }

  bool Enabled = true;
  Ew::String Caption;
  XClass ItemClass = nullptr;
  // Null for items that change their option in place, and for the screens
  // this set does not have yet (the item then opens nothing).
  XClass NextState = nullptr;
  int32_t OptionType = 0;
  const XVariant<XStringConst>* CaptionResource = nullptr;
};

// The records and the item sets of the sixteen quick types, built with the
// texts of the current language. Reached only as the auto object
// QuickItemData, which the collector may drop between openings.
class ItemDataSource : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t RecordCount = 26;
  ItemDataSource(XObject* link, XHandle argument);

  // The record in that slot of the quick type's set; null for an empty
  // slot and for a quick type or slot outside the table.
  ItemDataClass* GetItemData(int32_t quickType, int32_t slot);
  // A record by its number in the table, or null.
  ItemDataClass* Record(int32_t number);

  Ew::Ref<ItemDataClass> Records[RecordCount];
};

extern const XAutoObject QuickItemData;

// The base of the quick menu and its pop-ups: a framed pop-up without a
// border whose items wrap with Up and Down, and whose quick key goes back.
class QuickMenuClass : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  QuickMenuClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Opens the activated item's screen with this pop-up as previous state;
  // an item without one opens nothing.
  virtual void DoActivate(XObject* sender);
  // Reads every option item's current value into it.
  void LoadSettings();

  // The number of item controls LoadSettings walks.
  int32_t ItemCount = 0;

 protected:
  // Adds a control of the pop-up's fixed list.
  template <class Item>
  Item* AddItem(XString caption, int32_t optionType, XClass nextState = nullptr) {
    auto* item = Ew::New<Item>();
    SetUpItem(item, caption, optionType, nextState);
    return item;
  }
  void SetUpItem(QuickMenuItem* item, XString caption, int32_t optionType, XClass nextState);
  // Opens the screen for the item; true when a screen was asked for.
  bool OpenItemScreen(QuickMenuItem* item);
  // The items stand at x 15 from `top`, `gap` pixels apart.
  void PlaceItems(int32_t top, int32_t gap);
};

class QuickMenu : public QuickMenuClass {
  EW_CLASS()
 public:
  QuickMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;

  // Sets QuickType from the source, the open media views and the front net
  // application.
  void GetQuickType();
  // Whether the record is shown now in that quick type.
  bool IsValidItem(int32_t quickType, ItemDataClass* record);

  int32_t QuickType = QuickType_None;

 private:
  void PostExitWhenEmpty();
  void ExitWhenEmpty(XObject* sender);
};

// Enters the quick menu into the pop-up subsystem's quick key.
void RegisterQuickMenu();

}  // namespace QuickMenu
