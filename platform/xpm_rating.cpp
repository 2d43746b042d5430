/*
 * Blocks programmes by rating, channel and input, and reads those blocks back. The calls written
 * out here take the line-up's lock, answer an injected status before looking at their arguments,
 * refuse bad ones, and then work on the settings model or on the current map's channels. Ratings
 * and input locks sit in maps where a missing entry means unblocked, so nothing has to be filled
 * in beforehand. Setters that can change what may be shown end with a recheck of the blocks while
 * the lock is still held; the front-panel lock and the language list do without one.
 */
#include "platform/xpm_rating.h"

#include <algorithm>

#include "platform/blocks_internal.h"
#include "platform/xpm_settings_state.h"

namespace {

// Content bits of a US TV rating; 0x1111111 names the rating as a whole with
// every content of it, 0x1 the whole rating alone.
constexpr int Whole = 0x1, D = 0x10, L = 0x100, S = 0x1000, V = 0x10000, FV = 0x1000000;
constexpr int AllContent = 0x1111111;

// The cells of the TV ratings: children's ages 1 TV-Y, 2 TV-Y7; ages 1
// unrated, 2 TV-G, 3 TV-PG, 4 TV-14, 5 TV-MA.
int CellsOf(bool child, int age) {
  // An age outside the scale has no cells, and the callers turn that 0 into an invalid-argument
  // answer.
  if (child) return age == 1 ? Whole : age == 2 ? Whole | FV : 0;
  switch (age) {
    case 1:
    case 2: return Whole;
    case 3:
    case 4: return Whole | D | L | S | V;
    // D is absent here, so a D block spreading up from age 3 reaches 4 and writes nothing at 5.
    case 5: return Whole | L | S | V;
    default: return 0;
  }
}

// The ages a lock climbs and an unlock descends: the programmes without a
// rating stand apart from the scale.
int FirstOfScale(bool child) { return child ? 1 : 2; }
int LastOfScale(bool child) { return child ? 2 : 5; }

// The cells of `content` that exist at `age`; 0 when the mask is not made of
// content bits or names nothing of that rating.
int Cells(bool child, int age, int content) {
  // One stray bit, such as 0x2, refuses the whole mask instead of being dropped from it.
  if (content == 0 || (content & ~AllContent) != 0) return 0;
  // Known bits the age lacks are dropped silently: 0x110 at age 5 gives 0x100.
  return content & CellsOf(child, age);
}

// Keyed by age and one content bit; the value is 1 for blocked and 0 for unblocked.
typedef std::map<std::pair<int, int>, int> RatingTable;

// Blocking a rating blocks the same contents of every stricter rating of its
// scale; unblocking one unblocks them in every milder rating.
void Apply(RatingTable& table, bool child, int age, int content, bool locked) {
  // Writes only the cells that exist at that age, which is why AllContent can be passed for any of
  // them.
  auto set = [&](int at, int mask) {
    // Content bits stand four apart, so the shift goes from 0x1 to 0x1000000 in seven steps.
    for (int bit = Whole; bit <= FV; bit <<= 4)
      if (mask & bit & CellsOf(child, at)) table[{at, bit}] = locked;
  };
  set(age, content);
  // Age 1 of the non-child table is off the scale: its own cell changes and nothing spreads.
  if (age < FirstOfScale(child) || age > LastOfScale(child)) return;
  // A whole rating carries every content of the ratings it spreads to.
  int spread = content & Whole ? AllContent : content;
  // Blocking 0x1 at age 4 sets just that cell at 4, then the whole, L, S and V cells at 5.
  // Blocking L at 3 sets L alone at 3, 4 and 5.
  if (locked)
    for (int at = age + 1; at <= LastOfScale(child); ++at) set(at, spread);
  else
    for (int at = FirstOfScale(child); at < age; ++at) set(at, spread);
}

// Blocked when every cell of the mask at that age is.
bool Blocked(const RatingTable& table, int age, int cells) {
  // A cell never written counts as unblocked: with only L blocked at age 3, asking for 0x1100
  // answers 0.
  for (int bit = Whole; bit <= FV; bit <<= 4) {
    if (!(cells & bit)) continue;
    auto found = table.find({age, bit});
    if (found == table.end() || !found->second) return false;
  }
  // An empty mask would also end here as blocked, so callers must refuse it first.
  return true;
}

// Shared by both TV reads; `child` has to match the table passed, as it selects which cells are
// valid.
int GetUs(const char* function, bool child, int age, int content, int* locked, RatingTable settings::Model::*table) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d", age, content);
  // An injected status returns with *locked untouched.
  if (call.Injected()) return call.Done(call.Injected());
  int cells = Cells(child, age, content);
  if (!locked || cells == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *locked = Blocked(settings::State().*table, age, cells);
  call.Out("%d", *locked);
  return call.Done(0);
}

int SetUs(const char* function, bool child, int age, int content, int locked, int apply,
          RatingTable settings::Model::*table) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, %d, %d, %d", age, content, locked, apply);
  if (call.Injected()) return call.Done(call.Injected());
  if (Cells(child, age, content) == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The mask goes in unreduced, so bits this age lacks still spread. Unblocking 0x110 at age 5
  // clears L there, and both D and L at ages 3 and 4.
  Apply(settings::State().*table, child, age, content, locked != 0);
  lineup::RecheckBlocks();
  return call.Done(0);
}

// Movie ratings 2 G to 7 X form the scale; 1 and 8 are the two kinds of
// movies without a rating.
constexpr int FirstMovie = 2, LastMovie = 7;
bool ValidMovie(int rating) { return rating >= 1 && rating <= 8; }
// These bounds also guard the canada[system][level] index, so they must be tested before it is
// used.
bool ValidCanada(int system, int level) { return (system == 0 && level >= 0 && level <= 6) || (system == 1 && level >= 0 && level <= 5); }

// A change that may let a refused picture through, or refuse a shown one.
int Rechecked(int status) {
  // A non-zero status is passed on without a recheck.
  if (status == 0) lineup::RecheckBlocks();
  return status;
}

}  // namespace

extern "C" {

int XPM_GetUsChildRating(int a, int c, int* l) {
  return GetUs("XPM_GetUsChildRating", true, a, c, l, &settings::Model::us_child);
}
int XPM_SetUsChildRating(int a, int c, int l, int p) {
  return SetUs("XPM_SetUsChildRating", true, a, c, l, p, &settings::Model::us_child);
}
int XPM_GetUsAgeRating(int a, int c, int* l) { return GetUs("XPM_GetUsAgeRating", false, a, c, l, &settings::Model::us_age); }
int XPM_SetUsAgeRating(int a, int c, int l, int p) {
  return SetUs("XPM_SetUsAgeRating", false, a, c, l, p, &settings::Model::us_age);
}

int XPM_GetUsMovieRating(int rating, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetUsMovieRating", "%d", rating);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked || !ValidMovie(rating)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Uses find, so that reading does not add an entry.
  auto found = settings::State().movie.find(rating);
  *locked = found == settings::State().movie.end() ? 0 : found->second;
  call.Out("%d", *locked);
  return call.Done(0);
}

int XPM_SetUsMovieRating(int rating, int locked, int apply) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetUsMovieRating", "%d, %d, %d", rating, locked, apply);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidMovie(rating)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::map<int, int>& movie = settings::State().movie;
  // Any non-zero flag is stored as 1.
  movie[rating] = locked != 0;
  if (rating >= FirstMovie && rating <= LastMovie) {
    // Blocking 4 sets 4 to 7; unblocking 6 afterwards clears 2 to 6 and leaves 7 blocked.
    if (locked)
      for (int stricter = rating + 1; stricter <= LastMovie; ++stricter) movie[stricter] = 1;
    else
      for (int milder = FirstMovie; milder < rating; ++milder) movie[milder] = 0;
  }
  lineup::RecheckBlocks();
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
  // Levels stand alone: unlike the US ratings, nothing spreads to the neighbouring ones.
  settings::State().canada[system][level] = locked != 0;
  lineup::RecheckBlocks();
  return call.Done(0);
}

int XPM_GetUnratedContent(int* b) { return settings::GetField("XPM_GetUnratedContent", b, &settings::Model::unrated); }
int XPM_SetUnratedContent(int b) {
  // Held over both the change and the recheck, so no other holder of this lock comes between them.
  settings::Guard guard(lineup::Lock());
  return Rechecked(settings::SetFlag("XPM_SetUnratedContent", b, &settings::Model::unrated));
}
int XPM_GetParentalLocksState(int* s) { return settings::GetField("XPM_GetParentalLocksState", s, &settings::Model::parental_state); }
int XPM_SetParentalLocksState(int s) {
  settings::Guard guard(lineup::Lock());
  return Rechecked(settings::SetField("XPM_SetParentalLocksState", s, &settings::Model::parental_state, 0, 2));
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
  // Every 8-bit value is accepted and stored as given.
  settings::State().parental_mask = mask;
  lineup::RecheckBlocks();
  return call.Done(0);
}

int XPM_GetChannelLock(int major, int minor, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetChannelLock", "%d, %d", major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!locked) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Only the current map is searched, so a channel found on another map alone answers
  // XPM_ERR_NO_SUCH_CHANNEL.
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
  // Both numbers must be -1; a single -1 goes to the ordinary lookup below. The sweep succeeds
  // even when the map has no channels.
  if (major == -1 && minor == -1) {
    for (lineup::Channel& channel : map.stored) channel.locked = locked != 0;
    lineup::RecheckBlocks();
    return call.Done(0);
  }
  lineup::Channel* channel = map.Find(major, minor);
  if (!channel) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  channel->locked = locked != 0;
  lineup::RecheckBlocks();
  return call.Done(0);
}

int XPM_GetSourceLock(int source, int* locked) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSourceLock", "%d", source);
  if (call.Injected()) return call.Done(call.Injected());
  // The input must exist; one that exists but was never locked reads 0.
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
  // The lock is kept under the input's number in the settings, whereas a channel carries its own
  // flag.
  settings::State().source_locks[source] = locked != 0;
  lineup::RecheckBlocks();
  return call.Done(0);
}

int XPM_GetFrontPanelLockState(int* l) { return settings::GetField("XPM_GetFrontPanelLockState", l, &settings::Model::front_panel); }
int XPM_SetFrontPanelLockState(int l) { return settings::SetFlag("XPM_SetFrontPanelLockState", l, &settings::Model::front_panel); }

int XPM_SetPreferredRatingLanguage(const char* language) {
  settings::Guard guard(lineup::Lock());
  // Checked before the call is recorded, so an invalid argument is never handed to %s; "?" is
  // recorded in its place.
  bool valid = settings::ValidLanguage(language);
  lineup::Call call("XPM_SetPreferredRatingLanguage", "%s", valid ? language : "?");
  if (call.Injected()) return call.Done(call.Injected());
  if (!valid) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // With "eng", "fra" listed, another "eng" gives "fra", "eng"; no code is held twice.
  std::vector<std::string>& list = settings::State().rating_languages;
  // A listed code moves to the end, so a run of calls leaves its codes last, in call order.
  list.erase(std::remove(list.begin(), list.end(), std::string(language)), list.end());
  list.push_back(language);
  return call.Done(0);
}

}  // extern "C"
