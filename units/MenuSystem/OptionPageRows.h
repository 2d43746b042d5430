// Option pages built from a table of rows: each row's text, its kind, its
// option (or the value it hands to the screen it opens) and that screen.
// The pages keep their rows by table position, so that removing a row for
// the product does not shift the others.
#pragma once

#include <initializer_list>

#include "runtime/ewresource.h"
#include "units/MenuSystem/ThirdMenu.h"

namespace MenuSystem {

enum class PageRowKind {
  Entry,            // opens NextState with the option column as its value
  Choice,           // steps its option in place; activation and focus hooks
  ChoiceFocusOnly,  // steps its option in place; focus hook only
  ChoiceNoHooks,    // steps its option in place; no hooks at all
  Timer,            // a time typed or stepped in place
  Channel,          // a channel number typed or stepped in place
  Volume,           // a volume typed or stepped in place
};

struct PageRow {
  const XVariant<XStringConst>* Text;
  PageRowKind Kind;
  int32_t Option;  // an option id, or the value handed to NextState
  XClass NextState;
};

inline XString PageText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// Adds the table's rows below the page's others and keeps them in `rows`.
void BuildPageRows(ThirdMenu* page, const PageRow* table, int32_t count, Ew::Ref<SubMenuItem>* rows);
// The texts again, in the language now chosen.
void RetextPageRows(const PageRow* table, int32_t count, Ew::Ref<SubMenuItem>* rows);
// Takes a row off the page before it opens; nothing for a row already gone.
void DropPageRow(ThirdMenu* page, SubMenuItem* row);
void DisableRows(std::initializer_list<SubMenuItem*> rows, bool disabled);
// Binds a choice row's value change to a slot of its page.
void OnRowValueChanged(SubMenuItem* row, XSlot slot);
// A network application other than the retail demo is in front.
bool NetAppInFront();
// The type of the source the main window shows.
int32_t CurrentSourceType();
// Tells the help bar the row's help, as the row now edits or rests.
void SendRowHelp(SubMenuItem* row);

}  // namespace MenuSystem
