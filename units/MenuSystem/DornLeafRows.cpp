/*
 * Turns a page's table of leaf rows into menu rows, and answers small questions the leaf pages
 * share, such as titles and the remembered row. AddLeafRows creates the rows and stores them in
 * the caller's array, which RecaptionLeafRows later walks with the same table to change the
 * language.
 */
#include "units/MenuSystem/DornLeafRows.h"

#include "units/MenuSystem/DornOptionMenu.h"
#include "units/NonMenuSystem/ColorPad.h"

namespace MenuSystem {

// `rows` must have room for `count` entries; entry i of the table always lands in rows[i].
void AddLeafRows(DornSubMenu& page, const LeafRow* table, int32_t count, Ew::Ref<DornSubMenuItem>* rows) {
  for (int32_t i = 0; i < count; ++i) {
    const LeafRow& entry = table[i];
    DornSubMenuItem* row = page.AddRow(LeafText(*entry.Caption));
    rows[i] = row;
    switch (entry.Kind) {
      case LeafKind::Page:
        row->OnSetNextState(entry.Next);
        row->OnSetOptionType(entry.Value);
        break;
      case LeafKind::Choice:
        row->OnSetIsItemValue(true);
        row->OnSetNextState(&DornOptionMenu::EwClass);
        row->OnSetOptionType(entry.Value);
        break;
      case LeafKind::Slider:
        row->OnSetIsSlider(true);
        row->OnSetIsSelect(true);
        row->OnSetOptionType(entry.Value);
        break;
      case LeafKind::Dialog:
        row->OnSetNeedHideMenu(true);
        row->OnSetNextState(entry.Next);
        row->OnSetOptionType(entry.Value);
        break;
      case LeafKind::Colour:
        row->OnSetIsColor(true);
        row->OnSetNeedHideMenu(true);
        row->OnSetNextState(&NonMenuSystem::ColorPad::EwClass);
        break;
      // These rows get a caption and nothing more; the page supplies any behaviour.
      case LeafKind::Action:
      case LeafKind::Inert:
        break;
    }
  }
}

void RecaptionLeafRows(const LeafRow* table, int32_t count, Ew::Ref<DornSubMenuItem>* rows) {
  for (int32_t i = 0; i < count; ++i) rows[i]->OnSetText(LeafText(*table[i].Caption));
}

XString JoinedTitle(const XVariant<XStringConst>& first, const XVariant<XStringConst>& second) {
  return EwConcatString(EwConcatString(LeafText(first), EwNewStringAnsi(" - ")), LeafText(second));
}

// Falls back to the page's own current index when it has no menu system of the expected class.
int32_t RememberedRow(DornSubMenu& page) {
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(page.MenuSystem.get());
  return menus ? menus->GetMenuIndex(page.MenuLevel) : page.CurrentItemIndex;
}

}  // namespace MenuSystem
