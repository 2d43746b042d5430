/*
 * Keeps one rating region in memory and answers queries about its dimensions, levels and blocked
 * flags. The state is built on first use from the services data, and the XPMSIM_ calls can replace
 * it or rename a dimension. Each exported call takes the line-up lock, which guards the state. The
 * XPM_ calls then open a lineup::Call, let an injected status end the call early, check their
 * arguments and only then touch the state. Find() and ValidLevel() do the range checks for the
 * dimension and level calls.
 */
#include "platform/xpm_rrt.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/services_data.h"
#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
// The one region number accepted; another number gets XPM_ERR_INVALID_ARGUMENT, even while a
// region is held.
constexpr int32_t Region = 5;

struct Dimension {
  std::string name;
  bool graduated = true;
  std::vector<std::string> levels;
  // Runs parallel to levels, one 0 or 1 per level, so both must keep the same length: ValidLevel()
  // checks an index against levels only.
  std::vector<int32_t> blocked;
};

// The defaults here matter to XPMSIM_SetRatingRegion, which starts from a plain RegionState;
// Default() overwrites the name but leaves enabled at 0 and version at 1.
struct RegionState {
  std::vector<Dimension> dimensions;
  int enabled = 0;
  int32_t version = 1;
  std::string name = "US (50 states + possessions)";
};

Dimension Make(const std::string& name, std::vector<std::string> levels) {
  Dimension d;
  d.name = name;
  // Sized before the move below, because levels can no longer be relied on for its size once it
  // has been moved from.
  d.blocked.assign(levels.size(), 0);
  d.levels = std::move(levels);
  return d;
}

// The region the set downloaded, as the data file gives it.
RegionState Default() {
  RegionState state;
  const services::Data& data = services::Defaults();
  state.name = data.region;
  for (const services::RatingDimension& dimension : data.dimensions) {
    state.dimensions.push_back(Make(dimension.name, dimension.levels));
    state.dimensions.back().graduated = dimension.graduated;
  }
  return state;
}

// The function-local static delays reading the services data until the first call. Callers hold
// the line-up lock while they use the reference.
RegionState& RrtState() {
  static RegionState state = Default();
  return state;
}

// Returns null for a wrong region or an index outside the list. The pointer goes into the vector,
// so it must not be kept past the lock: replacing the state frees what it points to.
Dimension* Find(int32_t region, int32_t dimension) {
  auto& list = RrtState().dimensions;
  if (region != Region || dimension < 0 || dimension >= static_cast<int32_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(dimension)];
}

// Takes null, so the result of Find() can be passed straight in and one test covers region,
// dimension and level.
bool ValidLevel(const Dimension* d, int32_t level) {
  return d && level >= 0 && level < static_cast<int32_t>(d->levels.size());
}

}  // namespace

extern "C" {

int XPM_GetRatingRegionInfo(int32_t region, char* name, int32_t* dimensions) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRatingRegionInfo", "%d", region);
  if (call.Injected()) return call.Done(call.Injected());
  // A region without dimensions counts as not downloaded and fails just like a wrong region
  // number.
  if (!name || !dimensions || region != Region || RrtState().dimensions.empty())
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The caller's buffer must hold XPM_RRT_NAME_SIZE bytes; a longer name is cut to 63 characters
  // plus the terminator.
  std::snprintf(name, XPM_RRT_NAME_SIZE, "%s", RrtState().name.c_str());
  *dimensions = static_cast<int32_t>(RrtState().dimensions.size());
  call.Out("\"%s\", %d", name, *dimensions);
  return call.Done(0);
}

int XPM_GetRatingRegionInfoEx(int32_t region, char* name, int32_t* dimensions, int32_t* version) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRatingRegionInfoEx", "%d", region);
  if (call.Injected()) return call.Done(call.Injected());
  if (!name || !dimensions || !version || region != Region || RrtState().dimensions.empty())
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(name, XPM_RRT_NAME_SIZE, "%s", RrtState().name.c_str());
  *dimensions = static_cast<int32_t>(RrtState().dimensions.size());
  *version = RrtState().version;
  call.Out("\"%s\", %d, %d", name, *dimensions, *version);
  return call.Done(0);
}

int XPM_GetRatingDimensionInfo(int32_t region, int32_t dimension, char* name, int8_t* graduated, int32_t* levels) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRatingDimensionInfo", "%d, %d", region, dimension);
  if (call.Injected()) return call.Done(call.Injected());
  const Dimension* d = Find(region, dimension);
  if (!d || !name || !graduated || !levels) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(name, XPM_RRT_NAME_SIZE, "%s", d->name.c_str());
  *graduated = d->graduated ? 1 : 0;
  *levels = static_cast<int32_t>(d->levels.size());
  call.Out("\"%s\", %d, %d", name, *graduated, *levels);
  return call.Done(0);
}

// Gives the bare label as the short text and the dimension name, a space and the label as the long
// one. Level 2 of a simulated "Dimension 0" yields "L2" and "Dimension 0 L2"; a dimension with an
// empty name yields " L2".
int XPM_GetRatingLevelInfo(int32_t region, int32_t dimension, int32_t level, char* short_text, char* text) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRatingLevelInfo", "%d, %d, %d", region, dimension, level);
  if (call.Injected()) return call.Done(call.Injected());
  const Dimension* d = Find(region, dimension);
  if (!ValidLevel(d, level) || !short_text || !text) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const std::string& label = d->levels[static_cast<size_t>(level)];
  std::snprintf(short_text, XPM_RRT_LEVEL_SHORT_SIZE, "%s", label.c_str());
  std::snprintf(text, XPM_RRT_LEVEL_TEXT_SIZE, "%s %s", d->name.c_str(), label.c_str());
  call.Out("\"%s\", \"%s\"", short_text, text);
  return call.Done(0);
}

int XPM_GetRatingLevel(int32_t region, int32_t dimension, int32_t level, int32_t* blocked) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetRatingLevel", "%d, %d, %d", region, dimension, level);
  if (call.Injected()) return call.Done(call.Injected());
  const Dimension* d = Find(region, dimension);
  if (!ValidLevel(d, level) || !blocked) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *blocked = d->blocked[static_cast<size_t>(level)];
  call.Out("%d", *blocked);
  return call.Done(0);
}

int XPM_SetRatingLevel(int32_t region, int32_t dimension, int32_t level, int32_t blocked, int8_t graduated) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetRatingLevel", "%d, %d, %d, %d, %d", region, dimension, level, blocked, graduated);
  if (call.Injected()) return call.Done(call.Injected());
  Dimension* d = Find(region, dimension);
  if (!ValidLevel(d, level)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  d->blocked[static_cast<size_t>(level)] = blocked != 0;
  // The argument of this call decides here, not the dimension's stored flag. With 6 levels,
  // blocking level 2 as graduated also sets levels 3 to 5. Unblocking level 2 later clears that
  // level alone.
  if (graduated && blocked)
    for (size_t above = static_cast<size_t>(level) + 1; above < d->blocked.size(); ++above) d->blocked[above] = 1;
  return call.Done(0);
}

int XPM_ResetRatingRegion(int32_t region) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_ResetRatingRegion", "%d", region);
  if (call.Injected()) return call.Done(call.Injected());
  if (region != Region) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Clears the blocks only; names, levels and the enabled flag survive.
  for (Dimension& d : RrtState().dimensions) d.blocked.assign(d.levels.size(), 0);
  return call.Done(0);
}

int XPM_SetRatingRegion(int32_t region, int8_t enabled) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetRatingRegion", "%d, %d", region, enabled);
  if (call.Injected()) return call.Done(call.Injected());
  if (region != Region) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  RrtState().enabled = enabled != 0;
  return call.Done(0);
}

// Builds the new region aside and swaps it in whole, so enabled, version and name return to their
// initial values too. Arguments 2 and 3 give "Dimension 0" and "Dimension 1", each with levels
// "L0" to "L2". A count of zero or less runs no loop and leaves that list empty.
void XPMSIM_SetRatingRegion(int32_t dimensions, int32_t levels) {
  Guard guard(lineup::Lock());
  RegionState fresh;
  for (int32_t i = 0; i < dimensions; ++i) {
    std::vector<std::string> names;
    for (int32_t l = 0; l < levels; ++l) names.push_back("L" + std::to_string(l));
    fresh.dimensions.push_back(Make("Dimension " + std::to_string(i), std::move(names)));
    fresh.dimensions.back().graduated = false;
  }
  RrtState() = std::move(fresh);
}

void XPMSIM_ResetRatingRegion(void) {
  Guard guard(lineup::Lock());
  RrtState() = Default();
}

int XPMSIM_RatingRegionEnabled(void) {
  Guard guard(lineup::Lock());
  return RrtState().enabled;
}

void XPMSIM_SetRatingDimensionName(int32_t dimension, const char* name) {
  Guard guard(lineup::Lock());
  // An index outside the region is ignored, and a null name is stored as an empty one.
  if (Dimension* d = Find(Region, dimension)) d->name = name ? name : "";
}

int XPMSIM_RatingRegionDownloaded(void) {
  Guard guard(lineup::Lock());
  return RrtState().dimensions.empty() ? 0 : 1;
}

}  // extern "C"
