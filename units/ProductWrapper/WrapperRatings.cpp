// The rating-block switch, the block of programmes without a rating, the
// reset of the channel locks, the PINs' presence, the picture-settings lock
// and the rating words of the current channel.
#include <cstdio>

#include "platform/bkni.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_status.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

constexpr int32_t RatingMaskBit = 1;  // value 2 of the parental-locks mask
constexpr int UnratedAge = 1, AllContent = 0x1111111, UnratedMovie = 8, MovieNotRated = 1;


}  // namespace

int32_t Wrapper::OnGetEnableRatingBlock() {
  EnableRatingBlock = IsBitSet(GetParentalLocksMask(), RatingMaskBit) ? 1 : 0;
  return EnableRatingBlock;
}

void Wrapper::OnSetEnableRatingBlock(int32_t value) {
  EnableRatingBlock = value;
  if (value != 0 && value != 1) return;
  int32_t mask = GetParentalLocksMask();
  int32_t wanted = SetBit(mask, RatingMaskBit, value == 1);
  if (wanted != mask) SetParentalLocksMask(wanted);
}

bool Wrapper::GetNoneRating() {
  // Each answer starts unset, so a failed query counts as not blocked.
  int age = 0, movie = 0, notRated = 0;
  XPM_GetUsAgeRating(UnratedAge, AllContent, &age);
  XPM_GetUsMovieRating(UnratedMovie, &movie);
  XPM_GetUsMovieRating(MovieNotRated, &notRated);
  return age != 0 && movie != 0 && notRated != 0;
}

void Wrapper::SetNoneRating(bool block) {
  if (GetOSDLock()) return;
  EwTrace("%s", Text("Set None Rating"));
  XPM_SetUsAgeRating(UnratedAge, AllContent, block, 0);
  XPM_SetUsMovieRating(UnratedMovie, block, 0);
  XPM_SetUsMovieRating(MovieNotRated, block, 0);
}

void Wrapper::ResetChannelLocks() {
  XPM_VirtualChannel from{-1, -1}, channel{};
  while (XPM_GetNextChannel(-1, -1, 0, from.major, from.minor, &channel, 4, 0, 0) == 0) {
    int locked = 0;
    if (XPM_GetChannelLock(channel.major, channel.minor, &locked) == 0 && locked) {
      std::printf("Unlock Channel %d.%d\n", channel.major, channel.minor);
      XPM_SetChannelLock(channel.major, channel.minor, 0);
    }
    // A walk that stands still would never end.
    if (channel.major == from.major && channel.minor == from.minor) break;
    from = channel;
  }
}

bool Wrapper::IsPinExisting() { return Store() && Store()->IsPinSet(Text("Password")); }

bool Wrapper::Is3DPinExisting() { return Store() && Store()->IsPinSet(Text("PIN3D")); }

int32_t Wrapper::OnGetLorvex() {
  if (Store()) Lorvex = Store()->GetInteger(Text("Lorvex"));
  return Lorvex;
}

void Wrapper::OnSetLorvex(int32_t value) {
  Lorvex = value;
  if (Store()) Store()->PutInteger(Text("Lorvex"), value);
}

Structures::EventInfo* Wrapper::GetCurrentRatingInfo() {
  auto* info = Ew::New<Structures::EventInfo>();
  info->StartTime = Ew::New<Structures::LocalTime>();
  info->Title = Text("");
  info->Description = Text("");
  XPM_ChannelRatingInfo record{};
  if (XPM_GetCurrentChannelRatingInfo(0, &record) == 0) {
    info->RatingWord1 = record.rating_word1;
    info->RatingWord2 = record.rating_word2;
  }
  if (record.entries) BKNI_Free(record.entries);
  return info;
}

}  // namespace SkinBin
