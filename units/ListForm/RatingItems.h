// The rating check boxes of the parental-lock screens and of the rating
// level lists: a checked box is a blocked rating. Two looks: the boxed one
// with a help text (rating limits editor, level grid), and the framed one
// that shows a lock for a blocked rating and nothing for an open one.
#pragma once

#include "units/Button/Button.h"

namespace ParentalLocks {

// Content codes of a US TV rating: the rating as a whole, then its parts.
inline constexpr int32_t ContentWhole = 0x1111111;
inline constexpr int32_t ContentD = 0x10;
inline constexpr int32_t ContentL = 0x100;
inline constexpr int32_t ContentS = 0x1000;
inline constexpr int32_t ContentV = 0x10000;
inline constexpr int32_t ContentFV = 0x1000000;

class RatingItem : public ::Button::CheckBox {
  EW_CLASS()
 public:
  RatingItem(XObject* link, XHandle argument);

  // The check image at x 5, the caption 5 pixels right of it.
  void Refresh() override;

  void OnSetHelpString(XString value) { HelpString = value; }
  XString OnGetHelpString() const { return HelpString; }

  Ew::String HelpString;
};

class TVRatingItem : public RatingItem {
  EW_CLASS()
 public:
  TVRatingItem(XObject* link, XHandle argument) : RatingItem(link, argument) {}

  bool IsChildRating = false;
  int32_t AgeRating = 0;
  int32_t ContentRating = 0;
};

class MPAARatingItem : public RatingItem {
  EW_CLASS()
 public:
  MPAARatingItem(XObject* link, XHandle argument) : RatingItem(link, argument) {}

  int32_t MPAARating = 0;
};

class WyrRatingItem : public ::Button::CheckBox {
  EW_CLASS()
 public:
  WyrRatingItem(XObject* link, XHandle argument);

  // The image box at (0, 0, 32, 32) with the lock at (1, 1); the caption
  // 10 pixels right of it, 2 pixels down.
  void Refresh() override;
};

class WyrTVRatingItem : public WyrRatingItem {
  EW_CLASS()
 public:
  WyrTVRatingItem(XObject* link, XHandle argument);

  bool IsChildRating = false;
  int32_t AgeRating = 0;
  int32_t ContentRating = 0;
};

class WyrMPAARatingItem : public WyrRatingItem {
  EW_CLASS()
 public:
  WyrMPAARatingItem(XObject* link, XHandle argument) : WyrRatingItem(link, argument) {}

  int32_t MPAARating = 0;
};

}  // namespace ParentalLocks
