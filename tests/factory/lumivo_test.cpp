// The light-sensor picture utility: the backlight curve, the offset tables,
// the ramp cycle by cycle, film detection, the monitor task's life and the
// report on the service UART.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "factory/lumivo.h"
#include "factory_fixture.h"
#include "platform/mplcore.h"
#include "platform/sim_clock.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_status.h"
#include "tests/support/eventually.h"
#include "uart_reader.h"

namespace {

namespace lumivo = factory::lumivo;
using TestSupport::MiddlewareCalls;

constexpr std::uint32_t kCadenceRegister = 0x5814F8, kFilmModeRegister = 0x582548;
enum { kRed, kGreen, kBlue, kDynamic, kColour, kTint, kSharpness, kUpscaler };

void SetCurve(int preset, const std::array<int, 11>& levels) {
  for (int i = 0; i < 11; ++i) {
    std::int32_t record[3] = {preset, i, levels[i]};
    ASSERT_EQ(XPM_SetExtOemPropertyRecord(49, record, 3), 0);
  }
}

void SetVariant(int variant) {
  OAM_ModelInfo info{};
  ASSERT_EQ(OAM_GetModelInfo(&info), 0);
  info.kind = variant;
  XPMSIM_SetModelInfo(&info);
}

// Values written to a picture property since the log was cleared.
std::vector<int> Written(int property) {
  std::vector<int> values;
  const std::string prefix = "XPM_SetVideoPropertyOffset(" + std::to_string(property) + ", ";
  for (const std::string& call : MiddlewareCalls(prefix))
    values.push_back(std::stoi(call.substr(prefix.size())));
  return values;
}

// Waits for a condition the monitor task brings about on the set's clock.
// The test thread counts as waiting meanwhile, so the clock may move. The
// limit only turns a fault into a failure on a loaded machine.
template <class Condition>
bool Eventually(Condition condition) {
  platform::clock::Wait waiting(false);
  auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::kPatienceMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class Lumivo : public FactoryTesting::FactorySet {
 protected:
  void SetUp() override {
    FactorySet::SetUp();
    XPMSIM_SetReg32(kCadenceRegister, 0);
    XPMSIM_SetReg32(kFilmModeRegister, 0);
    factory::InstallHooks();
    // Lumivo curve: 10 in the dark, 40 and 55 around 25 %, 90 in full light.
    SetCurve(lumivo::kLumivoPreset, {10, 10, 40, 55, 60, 70, 75, 80, 85, 88, 90});
    ASSERT_EQ(XPM_SetVideoPreset(nullptr, lumivo::kLumivoPreset), 0);
    SetVariant(0);
    lumivo::Reset();
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPM_Utility_Lumivo_Terminate();
    XPM_SetLumivoForceApplyHook(nullptr);
    lumivo::Reset();
    FactorySet::TearDown();
  }
};

TEST_F(Lumivo, CurveInterpolatesOnceBetweenItsPoints) {
  SetCurve(2, {100, 90, 75, 70, 60, 50, 40, 30, 20, 10, 5});
  struct Case {
    int preset, reading, level;
  } cases[] = {
      {8, 0, 10},     // point 0
      {8, 297, 53},   // 29 %: 40 + 9 x 15 / 10, not 49 from a truncated slope
      {8, 512, 70},   // 50 %: point 5 itself
      {8, 1023, 90},  // 100 %: point 10 directly
      {8, 4095, 90},  // beyond the 10-bit range: as 1023
      {8, -5, 10},
      {2, 174, 80},  // 17 % on a falling curve: 90 - 7 x 15 / 10
      {2, 1000, 7},  // 97 %: 10 - 7 x 5 / 10 (truncated towards zero)
  };
  for (const Case& c : cases)
    EXPECT_EQ(lumivo::BacklightForReading(c.preset, c.reading), c.level) << "preset " << c.preset << " reading " << c.reading;
  // Each point is read by first selecting it.
  XPMSIM_ClearCalls();
  lumivo::BacklightForReading(8, 297);
  EXPECT_EQ(MiddlewareCalls("XPM_SetExtOemProperty(48"),
            (std::vector<std::string>{"XPM_SetExtOemProperty(48, 2)", "XPM_SetExtOemProperty(48, 3)"}));
}

TEST_F(Lumivo, TablesHoldTheirRowsForEveryVariant) {
  for (int t = 0; t < lumivo::kTableCount; ++t) EXPECT_EQ(lumivo::TableLength(t), 13 * 404) << "table " << t;
  struct Row {
    int table, film;
    std::array<int, 5> at;  // levels 0, 25, 50, 75, 100
  } rows[] = {
      {kGreen, 0, {-3, -3, 8, 13, 18}},        {kGreen, 1, {-7, -7, 0, 4, 8}},
      {kBlue, 0, {-9, -9, 20, 33, 46}},        {kBlue, 1, {-19, -19, 0, 10, 20}},
      {kDynamic, 0, {0, 0, 2, 3, 5}},          {kDynamic, 1, {-2, -2, 0, 1, 3}},
      {kColour, 0, {-25, -25, 0, 25, 50}},     {kColour, 1, {-50, -50, -25, 0, 25}},
      {kSharpness, 0, {-25, -25, 0, 25, 50}},  {kSharpness, 1, {-50, -50, -25, 0, 25}},
  };
  for (const Row& r : rows)
    for (int i = 0; i < 5; ++i)
      for (int three_d = 0; three_d < 2; ++three_d)
        EXPECT_EQ(lumivo::TableValue(r.table, 0, r.film, three_d, i * 25), r.at[i])
            << "table " << r.table << " film " << r.film << " 3D " << three_d << " level " << i * 25;
  struct Range {
    int table, low, high;
  } ranges[] = {{kRed, 0, 0},         {kGreen, -11, 18},     {kBlue, -21, 46},         {kDynamic, -2, 5},
                {kColour, -50, 50},   {kTint, 0, 0},         {kSharpness, -50, 50},    {kUpscaler, 0, 0}};
  for (const Range& r : ranges)
    for (int v = 0; v < 13; ++v)
      for (int cell = 0; cell < 404; ++cell) {
        int value = lumivo::TableValue(r.table, v, cell / 202, cell / 101 % 2, cell % 101);
        ASSERT_GE(value, r.low) << "table " << r.table << " variant " << v << " cell " << cell;
        ASSERT_LE(value, r.high) << "table " << r.table << " variant " << v << " cell " << cell;
      }
  // A variant beyond the tables reads the last one, never past the end.
  EXPECT_NE(lumivo::TableValue(kGreen, 12, 0, 0, 60), lumivo::TableValue(kGreen, 0, 0, 0, 60));
  EXPECT_EQ(lumivo::TableValue(kGreen, 20, 0, 0, 60), lumivo::TableValue(kGreen, 12, 0, 0, 60));
  EXPECT_EQ(lumivo::TableValue(kBlue, -3, 1, 1, 60), lumivo::TableValue(kBlue, 0, 1, 1, 60));
}

// The sensor is read every sixth cycle; brightening ramps every cycle,
// dimming every other one, fast (50) until the target is first reached.
TEST_F(Lumivo, RampsTowardsTheTargetCycleByCycle) {
  XPMSIM_SetLightSensor(50);  // 4 %: 10
  lumivo::RunCycle();
  EXPECT_EQ(lumivo::State().current, 10) << "the first reading is taken as it is";
  EXPECT_EQ(lumivo::State().step, 0);
  XPMSIM_SetLightSensor(1023);  // 90
  std::vector<int> current;
  for (int cycle = 0; cycle < 8; ++cycle) {
    lumivo::RunCycle();
    current.push_back(lumivo::State().current);
  }
  // Cycles 2-6 finish the old period; the seventh reads 90 and steps 50,
  // the next snaps to the target.
  EXPECT_EQ(current, (std::vector<int>{10, 10, 10, 10, 10, 60, 90, 90}));
  EXPECT_EQ(lumivo::State().first_setup, 0);

  XPMSIM_SetLightSensor(512);  // 70, dimming in steps of 4 every other cycle
  current.clear();
  for (int cycle = 0; cycle < 14; ++cycle) {
    lumivo::RunCycle();
    current.push_back(lumivo::State().current);
  }
  EXPECT_EQ(current, (std::vector<int>{90, 90, 90, 90, 86, 86, 82, 82, 78, 78, 74, 74, 70, 70}));
  EXPECT_EQ(lumivo::State().interval, 1);
  EXPECT_EQ(lumivo::State().step, 0);

  XPMSIM_SetLightSensor(1023);  // brightening by 4 every cycle once the target was reached
  current.clear();
  for (int cycle = 0; cycle < 6; ++cycle) {
    lumivo::RunCycle();
    current.push_back(lumivo::State().current);
  }
  EXPECT_EQ(current, (std::vector<int>{70, 74, 78, 82, 86, 90}));

  // Film content forces the fast ramp again, here dimming towards 10.
  XPMSIM_SetLightSensor(50);
  std::int32_t interlaced[12] = {1920, 540, 1, 1, 2};
  ASSERT_EQ(XPMSIM_SetVideoContent(0, interlaced), 0);
  XPMSIM_SetReg32(kFilmModeRegister, 1u << 7);
  current.clear();
  for (int cycle = 0; cycle < 6; ++cycle) {
    lumivo::RunCycle();
    current.push_back(lumivo::State().current);
  }
  EXPECT_EQ(current, (std::vector<int>{90, 90, 40, 40, 10, 10}));
  EXPECT_EQ(lumivo::State().first_setup, 0);
}

TEST_F(Lumivo, AppliesEveryOffsetUntilSettledThenOnlyChanges) {
  XPMSIM_SetLightSensor(512);  // 70
  lumivo::RunCycle();
  const int order[] = {80, 131, 132, 133, 68, 57, 56, 58, 60};
  std::vector<std::string> calls = MiddlewareCalls("XPM_SetVideoPropertyOffset(");
  ASSERT_EQ(calls.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    int expected = i == 0 ? 20 : lumivo::TableValue(i - 1, 0, 0, 0, 70);
    EXPECT_EQ(calls[i], "XPM_SetVideoPropertyOffset(" + std::to_string(order[i]) + ", " + std::to_string(expected) + ")");
  }
  // The first ten cycles apply again; from the eleventh only a new
  // backlight level does.
  for (int cycle = 1; cycle < 11; ++cycle) lumivo::RunCycle();
  EXPECT_EQ(Written(80).size(), 10u);
  XPMSIM_ClearCalls();
  for (int cycle = 0; cycle < 6; ++cycle) lumivo::RunCycle();
  EXPECT_TRUE(Written(80).empty());
  // Outside the Lumivo preset only the backlight offset is written.
  ASSERT_EQ(XPM_SetVideoPreset(nullptr, 2), 0);
  SetCurve(2, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30});
  for (int cycle = 0; cycle < 6; ++cycle) lumivo::RunCycle();
  EXPECT_FALSE(Written(80).empty());
  EXPECT_TRUE(Written(132).empty());
}

TEST_F(Lumivo, DarkRoomWaitsForFourZeroReadingsAndAppliesNothingBefore) {
  XPMSIM_SetLightSensor(0);
  for (int cycle = 0; cycle < 3; ++cycle) {
    lumivo::RunCycle();
    EXPECT_EQ(lumivo::State().zero_count, cycle + 1);
  }
  EXPECT_TRUE(Written(80).empty()) << "no level before the first reading";
  EXPECT_EQ(MiddlewareCalls("OAM_light_sensor_Get").size(), 3u);
  lumivo::RunCycle();
  EXPECT_EQ(lumivo::State().current, 10) << "the fourth zero counts";
  EXPECT_EQ(Written(80), (std::vector<int>{-40}));
}

TEST_F(Lumivo, ModelVariantBeyondTheTablesUsesTheLast) {
  SetVariant(20);
  lumivo::Reset();
  XPMSIM_SetLightSensor(512);
  lumivo::RunCycle();
  EXPECT_EQ(Written(132), (std::vector<int>{lumivo::TableValue(kGreen, 12, 0, 0, 70)}));
  EXPECT_EQ(Written(133), (std::vector<int>{lumivo::TableValue(kBlue, 12, 0, 0, 70)}));
}

TEST_F(Lumivo, FilmDetectionSwitchesTablesAndRestartsTheFastRamp) {
  struct Case {
    int scan, video_rate;
    std::uint32_t cadence, film_mode;
    int film;
  } cases[] = {
      {2, 0, 1u << 10, 0, 1},   // progressive: the cadence bit
      {2, 0, 0, 1u << 7, 0},    // progressive ignores the film-mode bit
      {2, 1, 0, 0, 1},          // progressive 23.98 Hz video is film
      {2, 2, 0, 0, 1},          // and 24 Hz
      {2, 4, 0, 0, 0},
      {1, 0, 0, 1u << 7, 1},    // interlaced: the film-mode bit
      {1, 2, 1u << 10, 0, 0},   // interlaced ignores the cadence and the rate
  };
  XPMSIM_SetLightSensor(512);
  for (const Case& c : cases) {
    lumivo::Reset();
    lumivo::RunCycle();  // settles as video
    std::int32_t words[12] = {1920, 1080, c.scan, 1, 2, 0, c.video_rate};
    ASSERT_EQ(XPMSIM_SetVideoContent(0, words), 0);
    XPMSIM_SetReg32(kCadenceRegister, c.cadence);
    XPMSIM_SetReg32(kFilmModeRegister, c.film_mode);
    XPMSIM_ClearCalls();
    lumivo::RunCycle();
    SCOPED_TRACE("scan " + std::to_string(c.scan) + " rate " + std::to_string(c.video_rate));
    EXPECT_EQ(lumivo::State().film, c.film);
    EXPECT_EQ(lumivo::State().boot_count, c.film ? 0 : 2) << "a change of content applies everything again";
    EXPECT_EQ(Written(57), (std::vector<int>{lumivo::TableValue(kColour, 0, c.film, 0, 70)}));
    XPMSIM_SetReg32(kCadenceRegister, 0);
    XPMSIM_SetReg32(kFilmModeRegister, 0);
    std::int32_t still[12] = {};
    ASSERT_EQ(XPMSIM_SetVideoContent(0, still), 0);
  }
}

TEST_F(Lumivo, ReportGoesToTheServiceUart) {
  uart_.Drain();
  XPMSIM_SetLightSensor(512);
  std::int32_t words[12] = {1920, 1080, 2, 1, 2, 0, 2};
  ASSERT_EQ(XPMSIM_SetVideoContent(0, words), 0);
  XPM_Utility_PrintLumivoData();
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "Film :2D:BackLight=20:RGain=0:GGain=%d:BGain=%d:DynamicGain=%d:Color=%d:Tint=0:Sharpness=%d:SSR=0\r\n",
                lumivo::TableValue(kGreen, 0, 1, 0, 70), lumivo::TableValue(kBlue, 0, 1, 0, 70),
                lumivo::TableValue(kDynamic, 0, 1, 0, 70), lumivo::TableValue(kColour, 0, 1, 0, 70),
                lumivo::TableValue(kSharpness, 0, 1, 0, 70));
  EXPECT_EQ(uart_.Read(std::string(expected).size()), expected);
  EXPECT_EQ(XPMSIM_UartOpen(), 0);
}

// The task on the set's clock: started, paused, resumed and ended while it
// runs its cycles.
TEST_F(Lumivo, TaskStartsStopsAndEndsWhileRunning) {
  XPMSIM_SetLightSensor(50);
  ASSERT_EQ(XPM_Utility_Lumivo_Init(), 0);
  ASSERT_EQ(XPM_Utility_Lumivo_Start(), 0);
  EXPECT_TRUE(lumivo::TaskRunning());
  ASSERT_TRUE(Eventually([] { return lumivo::State().current == 10; }));
  XPMSIM_SetLightSensor(1023);
  ASSERT_EQ(XPM_Utility_Lumivo_ForceApply(), 0);
  std::uint64_t before = NowMs();
  ASSERT_TRUE(Eventually([] { return lumivo::State().current == 90; }))
      << "at " << lumivo::State().current << " target " << lumivo::State().target << " clock " << NowMs();
  EXPECT_GE(NowMs() - before, 200u) << "one fast step, then the snap a cycle later";
  std::vector<int> levels;
  for (int value : Written(80))
    if (levels.empty() || levels.back() != value) levels.push_back(value);
  EXPECT_EQ(levels, (std::vector<int>{-40, 10, 40}));

  // Paused: the task acknowledges and runs no more cycles.
  ASSERT_EQ(XPM_Utility_Lumivo_Stop(), 0);
  XPMSIM_ClearCalls();
  std::uint64_t paused = NowMs();
  ASSERT_TRUE(Eventually([&] { return NowMs() - paused >= 1000; }));
  EXPECT_TRUE(MiddlewareCalls("OAM_light_sensor_Get").empty());
  EXPECT_TRUE(lumivo::TaskRunning());
  ASSERT_EQ(XPM_Utility_Lumivo_Init(), 0) << "a pause of a task that exists";

  // Resumed, then ended in the middle of its cycles.
  ASSERT_EQ(XPM_Utility_Lumivo_Start(), 0);
  ASSERT_TRUE(Eventually([] { return !MiddlewareCalls("OAM_light_sensor_Get").empty(); }));
  ASSERT_EQ(XPM_Utility_Lumivo_Terminate(), 0);
  EXPECT_FALSE(lumivo::TaskRunning());
  ASSERT_EQ(XPM_Utility_Lumivo_Start(), 0);
  EXPECT_TRUE(lumivo::TaskRunning()) << "a new task after the end";
  ASSERT_EQ(XPM_Utility_Lumivo_Terminate(), 0);
}

TEST_F(Lumivo, GammaTableFollowsItsLimitedExponent) {
  std::vector<std::uint16_t> table(1024 * 3), limited(1024 * 3);
  auto rows = [](std::vector<std::uint16_t>& t) { return reinterpret_cast<std::uint16_t(*)[3]>(t.data()); };
  ASSERT_EQ(XPM_Utility_CreateGamma(0, rows(table)), 0);  // 1.5
  EXPECT_EQ(table[0], 0);
  EXPECT_NEAR(table[512 * 3], 362, 1);
  EXPECT_NEAR(table[1023 * 3], 1023, 1);
  for (int i = 0; i < 1024; ++i) {
    EXPECT_EQ(table[i * 3], table[i * 3 + 1]);
    EXPECT_EQ(table[i * 3], table[i * 3 + 2]);
    if (i > 0) {
      EXPECT_GE(table[i * 3], table[i * 3 - 3]);
    }
  }
  struct Case {
    int parameter, same_as;
  } cases[] = {{100, 15}, {-100, -15}};  // limited to 1.8 and 1.2
  for (const Case& c : cases) {
    ASSERT_EQ(XPM_Utility_CreateGamma(c.parameter, rows(table)), 0);
    ASSERT_EQ(XPM_Utility_CreateGamma(c.same_as, rows(limited)), 0);
    EXPECT_EQ(table, limited) << c.parameter;
  }
  EXPECT_NE(XPM_Utility_CreateGamma(0, nullptr), 0);
}

}  // namespace
