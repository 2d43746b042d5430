// Blocked ratings, unrated programmes, the parental-lock state and mask,
// channel, input and front-panel locks, rating languages and the lock reset.
#include "platform/xpm_channels.h"
#include "platform/xpm_rating.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Whether the middleware answers with a set flag; a failure reads as clear.
template <class Call>
bool Flag(Call call) {
  // Starting at 0 and testing the status first means that a failed call cannot report a block. Any
  // non-zero value counts as set, not just 1.
  int value = 0;
  return call(&value) == 0 && value != 0;
}

// Shared trace line of the rating setters with two coordinates. It runs after their lock check, so
// a refused change leaves no trace.
void TraceRating(const char* title, int32_t first, const char* second_title, int32_t second, int32_t apply,
                 bool locked) {
  EwTrace("%s%i%s%i%s%i%s%i", EwNewStringAnsi(title), first, EwNewStringAnsi(second_title), second,
          EwNewStringAnsi("Graduation"), apply, EwNewStringAnsi("to "), locked ? 1 : 0);
}

}  // namespace

bool Wrapper::GetUsChildRating(int32_t age, int32_t content) {
  return Flag([&](int* v) { return XPM_GetUsChildRating(age, content, v); });
}

// The apply argument is passed to the middleware untouched, as in the other rating setters;
// ResetLock uses 1 for it.
int32_t Wrapper::SetUsChildRating(int32_t age, int32_t content, bool locked, int32_t apply) {
  if (GetOSDLock()) return Refused;
  TraceRating("Set USA TV Child Rating", age, "Content", content, apply, locked);
  return XPM_SetUsChildRating(age, content, locked ? 1 : 0, apply);
}

bool Wrapper::GetUsAgeRating(int32_t age, int32_t content) {
  return Flag([&](int* v) { return XPM_GetUsAgeRating(age, content, v); });
}

int32_t Wrapper::SetUsAgeRating(int32_t age, int32_t content, bool locked, int32_t apply) {
  if (GetOSDLock()) return Refused;
  TraceRating("Set USA TV Age Rating", age, "Content", content, apply, locked);
  return XPM_SetUsAgeRating(age, content, locked ? 1 : 0, apply);
}

bool Wrapper::GetUsMovieRating(int32_t rating) {
  return Flag([&](int* v) { return XPM_GetUsMovieRating(rating, v); });
}

int32_t Wrapper::SetUsMovieRating(int32_t rating, bool locked, int32_t apply) {
  if (GetOSDLock()) return Refused;
  EwTrace("%s%i%s%i%s%i", EwNewStringAnsi("Set USA Movie Rating "), rating, EwNewStringAnsi("Graduation"), apply,
          EwNewStringAnsi("to "), locked ? 1 : 0);
  return XPM_SetUsMovieRating(rating, locked ? 1 : 0, apply);
}

bool Wrapper::GetCanadaLevel(int32_t system, int32_t level) {
  return Flag([&](int* v) { return XPM_GetCanadaLevel(system, level, v); });
}

int32_t Wrapper::SetCanadaLevel(int32_t system, int32_t level, bool locked, int32_t apply) {
  if (GetOSDLock()) return Refused;
  TraceRating("Set Canada Rating", system, "Level ", level, apply, locked);
  return XPM_SetCanadaLevel(system, level, locked ? 1 : 0, apply);
}

int32_t Wrapper::SetUnratedContent(bool blocked) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Unrated Content ", blocked ? 1 : 0);
  return XPM_SetUnratedContent(blocked ? 1 : 0);
}

bool Wrapper::GetUnratedContent() {
  return Flag([&](int* v) { return XPM_GetUnratedContent(v); });
}

// Stores what the middleware reports, reduced to 0 or 1, so a failed read also sets the field to
// 0.
int32_t Wrapper::OnGetBlockUnratedContent() { return BlockUnratedContent = GetUnratedContent() ? 1 : 0; }

void Wrapper::OnSetBlockUnratedContent(int32_t value) {
  BlockUnratedContent = value;
  SetUnratedContent(value != 0);
}

int32_t Wrapper::SetParentalLocksState(int32_t state) {
  if (GetOSDLock()) return Refused;
  // Traced ahead of the range check, so a state such as 3 still appears in the trace although it
  // is then refused.
  TraceLine::Value("Set Parental Lock State ", state);
  // The middleware knows the states 0-2 only.
  if (state < 0 || state > 2) return Refused;
  return XPM_SetParentalLocksState(state);
}

// A failed read gives 0, which is also a valid state; callers cannot distinguish the two.
int32_t Wrapper::GetParentalLocksState() {
  int state = 0;
  return XPM_GetParentalLocksState(&state) == 0 ? state : 0;
}

void Wrapper::OnSetParentalLocks(int32_t state) {
  ParentalLocks = state;
  SetParentalLocksState(state);
}

int32_t Wrapper::SetParentalLocksMask(int32_t mask) {
  if (GetOSDLock()) return Refused;
  // The mask is eight bits wide. Higher bits are cut off, so 0x1FF is sent as 0xFF.
  return XPM_SetParentalLocksMask(static_cast<uint8_t>(mask & 0xFF));
}

int32_t Wrapper::GetParentalLocksMask() {
  uint8_t mask = 0;
  return XPM_GetParentalLocksMask(&mask) == 0 ? mask : 0;
}

// A null channel reads as unlocked, while SetChannelLock answers null with Refused. The lock
// belongs to the major and minor pair, not to the object.
bool Wrapper::GetChannelLock(Structures::VirtualChannel* channel) {
  if (!channel) return false;
  return Flag([&](int* v) { return XPM_GetChannelLock(channel->Major, channel->Minor, v); });
}

int32_t Wrapper::SetChannelLock(Structures::VirtualChannel* channel, bool locked) {
  if (GetOSDLock()) return Refused;
  if (!channel) return Refused;
  return XPM_SetChannelLock(channel->Major, channel->Minor, locked ? 1 : 0);
}

int32_t Wrapper::SetSourceLock(int32_t source, bool locked) {
  if (GetOSDLock()) return Refused;
  return XPM_SetSourceLock(source, locked ? 1 : 0);
}

bool Wrapper::GetSourceLock(int32_t source) {
  return Flag([&](int* v) { return XPM_GetSourceLock(source, v); });
}

int32_t Wrapper::OnGetPanelLock() {
  return PanelLock = Flag([](int* v) { return XPM_GetFrontPanelLockState(v); }) ? 1 : 0;
}

// The field keeps the number given, but the middleware gets only on or off; the next
// OnGetPanelLock brings the field back to 0 or 1.
void Wrapper::OnSetPanelLock(int32_t value) {
  PanelLock = value;
  XPM_SetFrontPanelLockState(value != 0);
}

void Wrapper::SetPreferRatingLanguage(int32_t language) {
  // The preferred language first, the fallbacks after it, English last.
  if (language == 1) XPM_SetPreferredRatingLanguage("spa");
  // Each call adds one step of the order: language 1 gives spa, fre, eng; language 2 gives fre,
  // eng; any other value gives eng alone.
  if (language == 1 || language == 2) XPM_SetPreferredRatingLanguage("fre");
  XPM_SetPreferredRatingLanguage("eng");
}

// Works on the middleware directly instead of through the Set methods, so the OSD lock does not
// stop it halfway. The property fields are not updated here.
void Wrapper::ResetLock() {
  TraceLine::Text("The lock settings are reset");
  // Rating system 0 has levels 0 to 6 cleared and system 1 levels 0 to 5, thirteen calls in all.
  for (int level = 0; level <= 6; ++level) XPM_SetCanadaLevel(0, level, 0, 1);
  for (int level = 0; level <= 5; ++level) XPM_SetCanadaLevel(1, level, 0, 1);
  XPM_VirtualChannel at{-1, -1};
  XPM_VirtualChannel first{-1, -1};
  XPM_VirtualChannel next{-1, -1};
  // The walk starts from -1/-1, before any channel, and ends when the middleware reports no next
  // one. With channels 2-1 and 5-1 in a ring it visits 2-1, then 5-1, then meets 2-1 again and
  // stops.
  while (XPM_GetNextChannel(-1, -1, 0, at.major, at.minor, &next, 0, 0, 0) == 0) {
    // A walk that stands still or comes round again would never end.
    bool same = next.major == at.major && next.minor == at.minor;
    bool round = next.major == first.major && next.minor == first.minor;
    if (same || round) break;
    // The first channel is remembered only after the round test. Recorded earlier, it would match
    // itself and end the walk before anything was unlocked.
    if (first.major == -1 && first.minor == -1) first = next;
    int locked = 0;
    // Only a channel that reads as locked is written; a failed read leaves that channel as it is
    // and the walk goes on.
    if (XPM_GetChannelLock(next.major, next.minor, &locked) == 0 && locked)
      XPM_SetChannelLock(next.major, next.minor, 0);
    at = next;
  }
  XPM_SetUnratedContent(0);
  XPM_SetFrontPanelLockState(0);
  XPM_SetParentalLocksState(2);
}

}  // namespace Wrapper
