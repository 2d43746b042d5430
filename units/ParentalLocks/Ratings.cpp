/*
 * Reads and writes the US TV and movie rating blocks through the device wrapper, keeping no copy
 * here, so a query asks the device afresh. The apply templates in Ratings.h call a getter to find
 * a differing box, then the setter, and finally query again; that last reading, not the setter's
 * code, decides their result.
 */
#include "units/ParentalLocks/Ratings.h"

#include "units/NonMenuSystem/Device.h"
#include "units/Strings/Strings.h"

namespace ParentalLocks {

namespace {

// The middleware's code of a rating as a whole in a query.
constexpr int32_t kWholeQuery = 1;

}  // namespace

bool GetRatingStatus(bool isChild, int32_t age, int32_t content) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Only queries translate ContentWhole; SetRatingStatus passes it to the device unchanged.
  int32_t asked = content == ContentWhole ? kWholeQuery : content;
  return isChild ? device->GetUsChildRating(age, asked) : device->GetUsAgeRating(age, asked);
}

int32_t SetRatingStatus(bool isChild, int32_t age, int32_t content, bool locked) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  bool whole = content == ContentWhole;
  int32_t status =
      isChild ? device->SetUsChildRating(age, content, locked, 1) : device->SetUsAgeRating(age, content, locked, 1);
  // The linked rating of the other family, written only where it differs,
  // so that a walk over every box writes each rating once.
  bool linkChild = !isChild && whole && !locked;
  bool linkAge = isChild && whole && locked;
  if (!linkChild && !linkAge) return status;
  // At most one link holds, since they need opposite isChild values, so linkChild alone picks the
  // family. Unblocking TV-14 as a whole gives child rating 2 (TV-Y7); blocking TV-Y gives age
  // rating 2 (TV-G).
  bool linkedChild = linkChild;
  int32_t linkedAge = linkChild ? ChildTVY7 : AgeTVG;
  if (GetRatingStatus(linkedChild, linkedAge, ContentWhole) == locked) return status;
  int32_t linked = linkedChild ? device->SetUsChildRating(linkedAge, ContentWhole, locked, 1)
                               : device->SetUsAgeRating(linkedAge, ContentWhole, locked, 1);
  // The linked write is tried even after the first failed; the first failure code wins.
  return status != 0 ? status : linked;
}

bool GetMovieStatus(int32_t rating) { return NonMenuSystem::Device()->GetUsMovieRating(rating); }

int32_t SetMovieStatus(int32_t rating, bool locked) {
  return NonMenuSystem::Device()->SetUsMovieRating(rating, locked, 1);
}

void ShowRefused(NonMenuSystem::WidgetClass* screen) {
  EwTrace("%s", EwNewStringAnsi("The television refused a rating change"));
  // Without a screen or its owner, the trace is the only report.
  if (screen && screen->OwnerSubSystem) screen->OwnerSubSystem->ShowMessage(NonMenuSystem::DirectMsgTypeNotAvailable);
}

XString RatingHelpTexts() {
  XString comma = EwNewStringAnsi(",");
  XString texts = EwConcatString(Strings::Text(Strings::SID_SELECT), comma);
  texts = EwConcatString(EwConcatString(texts, Strings::Text(Strings::SID_ENTER)), comma);
  return EwConcatString(texts, Strings::Text(Strings::SID_BACK));
}

}  // namespace ParentalLocks
