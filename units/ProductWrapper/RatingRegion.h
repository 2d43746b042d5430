// The downloadable rating region (RRT): the region, dimension and level the
// parental screens select, their texts and block values, and a saved copy of
// every block value that can be put back.
#pragma once

#include "runtime/ewrt.h"

namespace SkinBin {

class RRT_Array : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Dimensions = 255;
  static constexpr int32_t Levels = 100;
  RRT_Array(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t Values[Dimensions * Levels] = {};
};

class DynamicRatingData : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t AlternateUSRegion = 5;
  DynamicRatingData(XObject* link, XHandle argument) : XObject(link, argument) {}

  // 5 when the middleware holds the alternate US region, else 0.
  int32_t GetRatingRegionId();
  void SetRatingRegionEnable(int32_t region, bool on);
  void SetRegionDimension(int32_t region, int32_t dimension) {
    Region = region;
    Dimension = dimension;
  }
  void SetLevel(int32_t level) { Level = level; }
  void GetRegionInfo();
  void GetRegionInfoEx();
  void GetDimensionInfo();
  void GetLevelInfo();
  void GetRatingLevel();
  void SetRatingLevel(bool value);
  void ResetRegion();
  // Saves every block value of the region (at most 255 dimensions of 100
  // levels), and writes back the saved ones that have changed since.
  void LoadRRTArray();
  void ApplyRRTArray();
  // One saved value; nothing is written and 0 read outside the copy.
  void SetRRTArray(int32_t dimension, int32_t level, int32_t value);
  int32_t GetRRTArray(int32_t dimension, int32_t level) const;

  // Fields, in declaration order.
  bool Blocked = false;
  bool RegionValid = false;
  bool Graduated = false;
  int32_t Region = 0;
  int32_t Dimension = 0;
  int32_t Level = 0;
  Ew::String RegionName;
  int32_t DimensionCount = 0;
  Ew::String DimensionName;
  int32_t LevelCount = 0;
  Ew::String LevelName;
  Ew::String LevelText;
  int32_t ExtraRegionValue = 0;
  int32_t MaxLevelCount = 0;
  Ew::Ref<RRT_Array> RRTArray;

 private:
  bool InCopy(int32_t dimension, int32_t level) const;
};

}  // namespace SkinBin
