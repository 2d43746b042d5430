// Television middleware: the downloadable rating region (RRT): its
// dimensions, their levels and which levels are blocked.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Texts are written zero-terminated into buffers of these sizes.
#define XPM_RRT_NAME_SIZE 64
#define XPM_RRT_LEVEL_SHORT_SIZE 16
#define XPM_RRT_LEVEL_TEXT_SIZE 64

int XPM_GetRatingRegionInfo(int32_t region, char* name, int32_t* dimensions);
int XPM_GetRatingRegionInfoEx(int32_t region, char* name, int32_t* dimensions, int32_t* version);
int XPM_GetRatingDimensionInfo(int32_t region, int32_t dimension, char* name, int8_t* graduated, int32_t* levels);
int XPM_GetRatingLevelInfo(int32_t region, int32_t dimension, int32_t level, char* short_text, char* text);
int XPM_GetRatingLevel(int32_t region, int32_t dimension, int32_t level, int32_t* blocked);
// A graduated dimension blocks every level above a blocked one as well.
int XPM_SetRatingLevel(int32_t region, int32_t dimension, int32_t level, int32_t blocked, int8_t graduated);
int XPM_ResetRatingRegion(int32_t region);

// The region this set keeps, and the report that tells of it: one word,
// the region.
#define XPM_RATING_REGION_ALTERNATE_US 5
#define XPM_REPORT_RATING_REGION_UPDATED 24
int XPM_SetRatingRegion(int32_t region, int8_t enabled);

// Control, for tests: region 5 with `dimensions` dimensions of `levels`
// levels each (0 dimensions: no region downloaded); every level unblocked.
void XPMSIM_SetRatingRegion(int32_t dimensions, int32_t levels);
// Renames a dimension of the region (an empty name: a table that leaves it
// unnamed).
void XPMSIM_SetRatingDimensionName(int32_t dimension, const char* name);
// The region's default: 3 dimensions of 6, 4 and 3 levels.
void XPMSIM_ResetRatingRegion(void);
int XPMSIM_RatingRegionEnabled(void);
// 1 while the set holds a region with dimensions (the middleware reports it
// with the first digital programme it shows).
int XPMSIM_RatingRegionDownloaded(void);

#ifdef __cplusplus
}
#endif
