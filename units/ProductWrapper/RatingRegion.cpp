/*
 * Works as a cursor over the middleware's rating tables: Region, Dimension and Level pick an
 * entry, and the getters read it into fields of the same object. A region read must come first,
 * because its DimensionCount bounds the bulk copy and restore. Both of these walk the table
 * through the same cursor and getters, so they leave the selection and the per-dimension fields
 * changed.
 */
#include "units/ProductWrapper/RatingRegion.h"
#include "units/ProductWrapper/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/xpm_rrt.h"

EW_DEFINE_CLASS(SkinBin::RRT_Array, XObject)
EW_DEFINE_CLASS(SkinBin::DynamicRatingData, XObject)

namespace SkinBin {

int32_t DynamicRatingData::GetRatingRegionId() {
  char name[XPM_RRT_NAME_SIZE] = "";
  int32_t count = 0;
  return XPM_GetRatingRegionInfo(AlternateUSRegion, name, &count) == 0 ? AlternateUSRegion : 0;
}

void DynamicRatingData::SetRatingRegionEnable(int32_t region, bool on) {
  if (region != 0) XPM_SetRatingRegion(region, static_cast<int8_t>(on ? 1 : 0));
}

void DynamicRatingData::GetRegionInfo() {
  char name[XPM_RRT_NAME_SIZE] = "";
  int32_t count = 0;
  // A failed read clears the name and sets the count to 0, so LoadRRTArray and ApplyRRTArray then
  // visit no dimension and InCopy refuses every index.
  RegionValid = XPM_GetRatingRegionInfo(Region, name, &count) == 0;
  RegionName = RegionValid ? TextOf(name) : nullptr;
  DimensionCount = RegionValid ? count : 0;
}

void DynamicRatingData::GetRegionInfoEx() {
  char name[XPM_RRT_NAME_SIZE] = "";
  int32_t count = 0, extra = 0;
  RegionValid = XPM_GetRatingRegionInfoEx(Region, name, &count, &extra) == 0;
  RegionName = RegionValid ? TextOf(name) : nullptr;
  DimensionCount = RegionValid ? count : 0;
  ExtraRegionValue = RegionValid ? extra : 0;
}

void DynamicRatingData::GetDimensionInfo() {
  char name[XPM_RRT_NAME_SIZE] = "";
  int8_t flag = 0;
  int32_t levels = 0;
  bool ok = XPM_GetRatingDimensionInfo(Region, Dimension, name, &flag, &levels) == 0;
  DimensionName = ok ? TextOf(name) : nullptr;
  Graduated = ok && flag != 0;
  LevelCount = ok ? levels : 0;
}

void DynamicRatingData::GetLevelInfo() {
  char shortText[XPM_RRT_LEVEL_SHORT_SIZE] = "";
  char text[XPM_RRT_LEVEL_TEXT_SIZE] = "";
  bool ok = XPM_GetRatingLevelInfo(Region, Dimension, Level, shortText, text) == 0;
  LevelName = ok ? TextOf(shortText) : nullptr;
  LevelText = ok ? TextOf(text) : nullptr;
}

void DynamicRatingData::GetRatingLevel() {
  // Starts at 0 so that a call that fails without writing reads as not blocked.
  int32_t value = 0;
  XPM_GetRatingLevel(Region, Dimension, Level, &value);
  Blocked = value != 0;
}

void DynamicRatingData::SetRatingLevel(bool value) {
  Blocked = value;
  // Graduated goes along with the value, so GetDimensionInfo must have run for this same dimension
  // first.
  XPM_SetRatingLevel(Region, Dimension, Level, value ? 1 : 0, static_cast<int8_t>(Graduated ? 1 : 0));
}

void DynamicRatingData::ResetRegion() {
  EwTrace("%s", EwNewStringAnsi("Reset Region"));
  XPM_ResetRatingRegion(Region);
}

void DynamicRatingData::LoadRRTArray() {
  if (!RRTArray) RRTArray = Ew::New<RRT_Array>();
  MaxLevelCount = 0;
  int32_t dimensions = std::min(DimensionCount, RRT_Array::Dimensions);
  for (int32_t dimension = 0; dimension < dimensions; ++dimension) {
    SetRegionDimension(Region, dimension);
    GetDimensionInfo();
    // Levels are clipped before the maximum is taken: counts of 4, 7 and 120 give 100.
    MaxLevelCount = std::max(MaxLevelCount, std::min(LevelCount, RRT_Array::Levels));
    for (int32_t level = 0; level < std::min(LevelCount, RRT_Array::Levels); ++level) {
      SetLevel(level);
      GetRatingLevel();
      // Each dimension has a fixed row of 100 bytes, so dimension 2, level 3 lands at 2 * 100 + 3
      // = 203.
      RRTArray->Values[dimension * RRT_Array::Levels + level] = Blocked ? 1 : 0;
    }
  }
}

void DynamicRatingData::ApplyRRTArray() {
  if (!RRTArray) return;
  int32_t dimensions = std::min(DimensionCount, RRT_Array::Dimensions);
  for (int32_t dimension = 0; dimension < dimensions; ++dimension) {
    SetRegionDimension(Region, dimension);
    GetDimensionInfo();
    for (int32_t level = 0; level < std::min(LevelCount, RRT_Array::Levels); ++level) {
      SetLevel(level);
      // Reads the live value into Blocked for the comparison below, so the middleware is written
      // only where it differs from the copy.
      GetRatingLevel();
      bool saved = RRTArray->Values[dimension * RRT_Array::Levels + level] != 0;
      if (saved != Blocked) SetRatingLevel(saved);
    }
  }
}

bool DynamicRatingData::InCopy(int32_t dimension, int32_t level) const {
  // DimensionCount can exceed the 255 rows of the copy, so both limits are checked; the level is
  // held to the row width of 100, not to the dimension's own LevelCount.
  return RRTArray && dimension >= 0 && dimension < DimensionCount && dimension < RRT_Array::Dimensions && level >= 0 &&
         level < RRT_Array::Levels;
}

void DynamicRatingData::SetRRTArray(int32_t dimension, int32_t level, int32_t value) {
  if (InCopy(dimension, level)) RRTArray->Values[dimension * RRT_Array::Levels + level] = static_cast<uint8_t>(value);
}

int32_t DynamicRatingData::GetRRTArray(int32_t dimension, int32_t level) const {
  return InCopy(dimension, level) ? RRTArray->Values[dimension * RRT_Array::Levels + level] : 0;
}

}  // namespace SkinBin
