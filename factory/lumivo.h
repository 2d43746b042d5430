// The light-sensor picture utility: a monitor task that turns the ambient
// light into a backlight level and, in the Lumivo preset, picture offsets.
#pragma once

#include <array>
#include <cstdint>

namespace factory::lumivo {

constexpr int kLumivoPreset = 8;
constexpr int kVariants = 13;
constexpr int kVariantSize = 404;  // film/video x 2D/3D x levels 0-100
constexpr int kTableSize = kVariants * kVariantSize;
constexpr int kTableCount = 8;  // red, green, blue, dynamic contrast, colour, tint, sharpness, up-scaler

struct Control {
  std::int32_t film = 0;
  std::int32_t three_d = 0;
  std::int16_t level = 0;
};
using Data = std::array<std::int16_t, 9>;

// What the loop holds between cycles, for tests.
struct Snapshot {
  int first_setup, target, current, interval, step, boot_count, film, count, zero_count;
  bool level_set;
};

// Value of offset table `table` (0-7) for a variant, film, 3D and level;
// out-of-range variants are clamped to 0-12, levels to 0-100.
int TableValue(int table, int variant, int film, int three_d, int level);
// Number of values in each table as stored.
int TableLength(int table);

// Backlight level for a raw sensor reading on a preset's curve.
int BacklightForReading(int preset, int reading);

// The next cycles ramp fast and apply every value again.
void ForceApply();

// One cycle of the monitor task (what it does under its mutex).
void RunCycle();
// Back to the state of a set that just booted (only while no task exists).
void Reset();
Snapshot State();
bool TaskRunning();

}  // namespace factory::lumivo

extern "C" {
int XPM_Utility_Lumivo_Init(void);
int XPM_Utility_Lumivo_Start(void);
int XPM_Utility_Lumivo_Stop(void);
int XPM_Utility_Lumivo_Terminate(void);
void XPM_Utility_PrintLumivoData(void);
// Fills `table` (1024 entries of three equal 16-bit values) with a gamma
// curve of 1.5 + parameter x 0.02, limited to 1.2-1.8.
int XPM_Utility_CreateGamma(int parameter, std::uint16_t (*table)[3]);
}
