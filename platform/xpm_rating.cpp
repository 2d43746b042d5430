#include "platform/xpm_rating.h"

#include <algorithm>

#include "platform/xpm_settings_state.h"

namespace {

// Content 0x1111111 (every content) of age 1 is the block of unrated programmes.
bool ValidUsRating(int age, int content) {
  return age >= 0 && age <= 5 && ((content >= 0 && content <= 5) || (age == 1 && content == 0x1111111));
}
bool ValidCanada(int system, int level) { return (system == 0 && level >= 0 && level <= 6) || (system == 1 && level >= 0 && level <= 5); }

int GetUs(const char* function, int age, int content, int* locked, std::map<std::pair<int, int>, int> settings::Model::*table) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d", age, content);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked || !ValidUsRating(age, content)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto& ratings = settings::State().*table;
  auto found = ratings.find({age, content});
  *locked = found == ratings.end() ? 0 : found->second;
  call.Out("%d", *locked);
  return call.Done(0);
}

int SetUs(const char* function, int age, int content, int locked, int apply,
          std::map<std::pair<int, int>, int> settings::Model::*table) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d, %d, %d", age, content, locked, apply);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidUsRating(age, content)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  (settings::State().*table)[{age, content}] = locked != 0;
  return call.Done(0);
}

}  // namespace

extern "C" {

int XPM_GetUsChildRating(int a, int c, int* l) { return GetUs("XPM_GetUsChildRating", a, c, l, &settings::Model::us_child); }
int XPM_SetUsChildRating(int a, int c, int l, int p) {
  return SetUs("XPM_SetUsChildRating", a, c, l, p, &settings::Model::us_child);
}
int XPM_GetUsAgeRating(int a, int c, int* l) { return GetUs("XPM_GetUsAgeRating", a, c, l, &settings::Model::us_age); }
int XPM_SetUsAgeRating(int a, int c, int l, int p) { return SetUs("XPM_SetUsAgeRating", a, c, l, p, &settings::Model::us_age); }

int XPM_GetUsMovieRating(int rating, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetUsMovieRating", "%d", rating);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked || rating < 0 || rating > 8) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto found = settings::State().movie.find(rating);
  *locked = found == settings::State().movie.end() ? 0 : found->second;
  call.Out("%d", *locked);
  return call.Done(0);
}

int XPM_SetUsMovieRating(int rating, int locked, int apply) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetUsMovieRating", "%d, %d, %d", rating, locked, apply);
  if (call.Injected()) return call.Done(call.Injected());
  if (rating < 0 || rating > 8) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().movie[rating] = locked != 0;
  return call.Done(0);
}

int XPM_GetCanadaLevel(int system, int level, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCanadaLevel", "%d, %d", system, level);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked || !ValidCanada(system, level)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *locked = settings::State().canada[system][level];
  call.Out("%d", *locked);
  return call.Done(0);
}

int XPM_SetCanadaLevel(int system, int level, int locked, int apply) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetCanadaLevel", "%d, %d, %d, %d", system, level, locked, apply);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidCanada(system, level)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().canada[system][level] = locked != 0;
  return call.Done(0);
}

int XPM_GetUnratedContent(int* b) { return settings::GetField("XPM_GetUnratedContent", b, &settings::Model::unrated); }
int XPM_SetUnratedContent(int b) { return settings::SetFlag("XPM_SetUnratedContent", b, &settings::Model::unrated); }
int XPM_GetParentalLocksState(int* s) { return settings::GetField("XPM_GetParentalLocksState", s, &settings::Model::parental_state); }
int XPM_SetParentalLocksState(int s) {
  return settings::SetField("XPM_SetParentalLocksState", s, &settings::Model::parental_state, 0, 2);
}

int XPM_GetParentalLocksMask(uint8_t* mask) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetParentalLocksMask");
  if (call.Injected()) return call.Done(call.Injected());
  if (!mask) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *mask = settings::State().parental_mask;
  call.Out("0x%02x", *mask);
  return call.Done(0);
}

int XPM_SetParentalLocksMask(uint8_t mask) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetParentalLocksMask", "0x%02x", mask);
  if (call.Injected()) return call.Done(call.Injected());
  settings::State().parental_mask = mask;
  return call.Done(0);
}

int XPM_GetChannelLock(int major, int minor, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetChannelLock", "%d, %d", major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Channel* channel = lineup::State().Current().Find(major, minor);
  if (!channel) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  *locked = channel->locked;
  call.Out("%d", *locked);
  return call.Done(0);
}

int XPM_SetChannelLock(int major, int minor, int locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetChannelLock", "%d, %d, %d", major, minor, locked);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Medium& map = lineup::State().Current();
  if (major == -1 && minor == -1) {
    for (lineup::Channel& channel : map.stored) channel.locked = locked != 0;
    return call.Done(0);
  }
  lineup::Channel* channel = map.Find(major, minor);
  if (!channel) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  channel->locked = locked != 0;
  return call.Done(0);
}

int XPM_GetSourceLock(int source, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSourceLock", "%d", source);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked || !lineup::State().FindSource(source)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto found = settings::State().source_locks.find(source);
  *locked = found == settings::State().source_locks.end() ? 0 : found->second;
  call.Out("%d", *locked);
  return call.Done(0);
}

int XPM_SetSourceLock(int source, int locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetSourceLock", "%d, %d", source, locked);
  if (call.Injected()) return call.Done(call.Injected());
  if (!lineup::State().FindSource(source)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().source_locks[source] = locked != 0;
  return call.Done(0);
}

int XPM_GetFrontPanelLockState(int* l) { return settings::GetField("XPM_GetFrontPanelLockState", l, &settings::Model::front_panel); }
int XPM_SetFrontPanelLockState(int l) { return settings::SetFlag("XPM_SetFrontPanelLockState", l, &settings::Model::front_panel); }

int XPM_SetPreferredRatingLanguage(const char* language) {
  settings::Guard guard(lineup::Lock());
  bool valid = settings::ValidLanguage(language);
  lineup::Call call("XPM_SetPreferredRatingLanguage", "%s", valid ? language : "?");
  if (call.Injected()) return call.Done(call.Injected());
  if (!valid) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::vector<std::string>& list = settings::State().rating_languages;
  // A listed code moves to the end, so a run of calls leaves its codes last, in call order.
  list.erase(std::remove(list.begin(), list.end(), std::string(language)), list.end());
  list.push_back(language);
  return call.Done(0);
}

}  // extern "C"
