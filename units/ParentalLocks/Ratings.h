// What every rating screen shares: the cascade of a toggled box over its
// form's boxes, the US TV ratings as the television keeps them (two families
// linked through TV-Y7 and TV-G), and the report of a write the television
// refused.
#pragma once

#include "units/Core/Event.h"
#include "units/Forms/Form.h"
#include "units/ListForm/RatingItems.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace ParentalLocks {

// TV rating codes of the device interface.
inline constexpr int32_t ChildTVY = 1, ChildTVY7 = 2;
inline constexpr int32_t AgeNone = 1, AgeTVG = 2, AgeTVPG = 3, AgeTV14 = 4, AgeTVMA = 5;

// Whether the television blocks the TV rating; a rating as a whole is asked
// for with content 1.
bool GetRatingStatus(bool isChild, int32_t age, int32_t content);
// Writes one TV rating. Blocking TV-Y or TV-Y7 as a whole also blocks TV-G
// as a whole; unblocking any age rating as a whole also unblocks TV-Y7.
// Returns 0 when the television took every write.
int32_t SetRatingStatus(bool isChild, int32_t age, int32_t content, bool locked);

// The boxes of one form that follow each other in control order.
template <class Item>
Item* NextItem(Forms::Form& form, Forms::Ctrl* at) {
  return Ew::Cast<Item>(form.GetNextCtrl(at));
}
template <class Item>
Item* PrevItem(Forms::Form& form, Forms::Ctrl* at) {
  return Ew::Cast<Item>(form.GetPrevCtrl(at));
}

// A scale of ratings: a checked box checks every following (stricter) box
// of its class, an unchecked one unchecks every preceding (milder) one.
template <class Item>
void CascadeScale(Forms::Form& form, Item* item) {
  if (!item) return;
  bool checked = item->IsChecked;
  if (checked)
    for (Item* next = NextItem<Item>(form, item); next; next = NextItem<Item>(form, next)) next->OnSetIsChecked(true);
  else
    for (Item* prev = PrevItem<Item>(form, item); prev; prev = PrevItem<Item>(form, prev)) prev->OnSetIsChecked(false);
}

// The TV matrix: a rating as a whole checks every following box (stricter
// rows with their contents, and its own contents), and unchecked unchecks
// every milder box and its own contents; a content box checks the same
// content of the stricter rows, and unchecked unchecks it in the milder.
template <class Item>
void CascadeTV(Forms::Form& form, Item* item) {
  if (!item) return;
  bool checked = item->IsChecked;
  int32_t content = item->ContentRating;
  if (content == ContentWhole) {
    if (checked) {
      for (Item* next = NextItem<Item>(form, item); next; next = NextItem<Item>(form, next)) next->OnSetIsChecked(true);
      return;
    }
    for (Item* prev = PrevItem<Item>(form, item); prev; prev = PrevItem<Item>(form, prev)) prev->OnSetIsChecked(false);
    for (Item* next = NextItem<Item>(form, item);
         next && next->AgeRating == item->AgeRating && next->IsChildRating == item->IsChildRating;
         next = NextItem<Item>(form, next))
      next->OnSetIsChecked(false);
    return;
  }
  if (checked) {
    for (Item* next = NextItem<Item>(form, item); next; next = NextItem<Item>(form, next))
      if (next->ContentRating == content) next->OnSetIsChecked(true);
  } else {
    for (Item* prev = PrevItem<Item>(form, item); prev; prev = PrevItem<Item>(form, prev))
      if (prev->ContentRating == content) prev->OnSetIsChecked(false);
  }
}

// Every TV box of the form in control order, from the first one.
template <class Item, class Visit>
void ForEachItem(Forms::Form& form, Visit visit) {
  for (Forms::Ctrl* ctrl = form.GetFirstCtrl(); ctrl; ctrl = form.GetNextCtrl(ctrl))
    if (auto* item = Ew::Cast<Item>(ctrl)) visit(item);
}

// Sets every TV box from the television; writes every box that differs
// from it. ApplyTVBoxes returns whether the television now agrees with
// every box (a refused write leaves a difference).
template <class Item>
void ReloadTVBoxes(Forms::Form& form) {
  ForEachItem<Item>(form, [](Item* item) {
    item->OnSetIsChecked(GetRatingStatus(item->IsChildRating, item->AgeRating, item->ContentRating));
  });
}
template <class Item>
bool ApplyTVBoxes(Forms::Form& form) {
  ForEachItem<Item>(form, [](Item* item) {
    if (GetRatingStatus(item->IsChildRating, item->AgeRating, item->ContentRating) != item->IsChecked)
      SetRatingStatus(item->IsChildRating, item->AgeRating, item->ContentRating, item->IsChecked);
  });
  bool agrees = true;
  ForEachItem<Item>(form, [&](Item* item) {
    agrees = agrees && GetRatingStatus(item->IsChildRating, item->AgeRating, item->ContentRating) == item->IsChecked;
  });
  return agrees;
}

// The same for the movie boxes.
bool GetMovieStatus(int32_t rating);
int32_t SetMovieStatus(int32_t rating, bool locked);
template <class Item>
void ReloadMovieBoxes(Forms::Form& form) {
  ForEachItem<Item>(form, [](Item* item) { item->OnSetIsChecked(GetMovieStatus(item->MPAARating)); });
}
template <class Item>
bool ApplyMovieBoxes(Forms::Form& form) {
  ForEachItem<Item>(form, [](Item* item) {
    if (GetMovieStatus(item->MPAARating) != item->IsChecked) SetMovieStatus(item->MPAARating, item->IsChecked);
  });
  bool agrees = true;
  ForEachItem<Item>(form, [&](Item* item) { agrees = agrees && GetMovieStatus(item->MPAARating) == item->IsChecked; });
  return agrees;
}

// The television did not take a change: the boxes show what it keeps, and
// a short note says the change is not available.
void ShowRefused(NonMenuSystem::WidgetClass* screen);

// The help-bar keys of the parental screens: arrows, OK and Return.
inline constexpr int32_t RatingHelpMask = 0x40300;
// "Select,Enter,Back".
XString RatingHelpTexts();

}  // namespace ParentalLocks
