// The rows of the leaf pages below the main menu, built from one table per
// page: a caption and what the row is (a page, a choice, a slider, a dialog,
// a colour swatch, an action or an inert row) with what it opens or adjusts.
#pragma once

#include "runtime/ewresource.h"
#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

enum class LeafKind {
  Page,    // opens another page of the tree
  Choice,  // shows its option's choice; the choice pop-up opens beside it
  Slider,  // adjusts its option with Left and Right in the page
  Dialog,  // hides the menus and opens a screen of another subsystem
  Colour,  // shows a swatch and hides the menus for the colour pad
  Action,  // the page binds its own activation
  Inert    // dropped when the page opens, or given a kind by the page
};

struct LeafRow {
  const XVariant<XStringConst>* Caption;
  LeafKind Kind;
  // The screen the row opens; none for the screens not built yet, whose
  // rows then open nothing.
  XClass Next;
  // The option id of a choice or slider, else the value handed to the screen.
  int32_t Value;
};

inline XString LeafText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// Adds the rows of a table to the page in table order and keeps them in `rows`.
void AddLeafRows(DornSubMenu& page, const LeafRow* table, int32_t count, Ew::Ref<DornSubMenuItem>* rows);
// Gives the rows their captions again, in the current language.
void RecaptionLeafRows(const LeafRow* table, int32_t count, Ew::Ref<DornSubMenuItem>* rows);
// A page title of two texts: "first - second" in the current language.
XString JoinedTitle(const XVariant<XStringConst>& first, const XVariant<XStringConst>& second);
// The remembered row of the page's level, for the pages that restore it themselves.
int32_t RememberedRow(DornSubMenu& page);

}  // namespace MenuSystem
