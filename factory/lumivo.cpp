/*
 * Adjusts the backlight and, in one preset, eight more picture offsets to the light in the room. A
 * background task runs a cycle roughly every 200 ms: it detects film and 3D, turns a sensor
 * reading into a target level through a curve, moves the current level towards it in steps and
 * writes the offsets for that level. One mutex guards the task's start, pause and quit flags,
 * another the state of a running cycle. Init creates the second one, so it belongs before Start;
 * Terminate joins the task and removes it. A separate function fills a gamma table.
 */
#include "factory/lumivo.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "factory/factory_operations.h"
#include "platform/mplcore.h"
#include "platform/oam.h"
#include "platform/sim_clock.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_status.h"

namespace factory::lumivo {
namespace {

#include "factory/lumivo_tables.inc"

// The order is fixed by position: table t fills data[t + 1], which goes to kProperties[t + 1].
// Moving a table means moving its property, its length below and its place in the printed line
// too.
constexpr const std::int16_t* kTables[kTableCount] = {kRedGain, kGreenGain, kBlueGain, kDynamicContrast,
                                                      kColor,   kTint,      kSharpness, kUpscaler};
constexpr int kTableLengths[kTableCount] = {
    static_cast<int>(std::size(kRedGain)),   static_cast<int>(std::size(kGreenGain)),
    static_cast<int>(std::size(kBlueGain)),  static_cast<int>(std::size(kDynamicContrast)),
    static_cast<int>(std::size(kColor)),     static_cast<int>(std::size(kTint)),
    static_cast<int>(std::size(kSharpness)), static_cast<int>(std::size(kUpscaler))};
// TableValue limits its inputs but does not compare the index with a table's length, so a table of
// the wrong size has to stop the build.
static_assert(std::size(kRedGain) == kTableSize && std::size(kGreenGain) == kTableSize &&
              std::size(kBlueGain) == kTableSize && std::size(kDynamicContrast) == kTableSize &&
              std::size(kColor) == kTableSize && std::size(kTint) == kTableSize &&
              std::size(kSharpness) == kTableSize && std::size(kUpscaler) == kTableSize);

// Picture properties the data record is written to, in writing order.
constexpr int kProperties[9] = {80, 131, 132, 133, 68, 57, 56, 58, 60};
constexpr int kCurveSelect = 48, kCurvePoint = 49;
constexpr std::uint32_t kCadenceRegister = 0x5814F8, kFilmModeRegister = 0x582548;
constexpr int kCycleMs = 200;
// After a forced apply the first ten cycles write their values even if nothing changed, about two
// seconds at 200 ms each. From the eleventh on, an unchanged backlight value skips the write.
constexpr int kBootCycles = 11;

// The loop's globals. The task only touches them under `cycle_lock`; the
// forced apply writes its two flags without it, so those are atomic.
struct Loop {
  std::atomic<int> first_setup{1};
  std::atomic<int> boot_count{0};
  // -1 means no reading yet. The first target is then taken over as the current level, so the ramp
  // does not start from an invented value.
  int target = -1;
  int current = -1;
  int interval = 1;
  int step = 0;
  int film = 0, prev_film = 0;
  int reading = 0;
  int zero_count = 0;
  int count = 0;
  int preset = 0, prev_preset = 0;
  Data prev_data{};
  XPM_VideoContentInfo content{};
  OAM_ModelInfo model{};
  Control control;
  bool level_set = false;  // no level to apply before the first reading
};

Loop& loop() {
  static Loop l;
  return l;
}

// Task control, separate from the cycle's mutex so that Stop and Terminate
// can reach the task while it sleeps.
struct Task {
  std::mutex lock;
  std::condition_variable wake;
  MPLCore_ThreadHandle thread = nullptr;
  bool start = false;
  bool exit_request = false;
  bool quit = false;
  std::unique_ptr<std::mutex> cycle_lock;
};

Task& task() {
  static Task t;
  return t;
}

void Entry(const char* name) { std::printf("[%s] \n", name); }

// Sets direction and pace. Going up, a step is allowed in each cycle; going down, the interval of
// 2 holds some back, so the picture darkens more slowly than it brightens. The step always points
// from current to target, which Ramp relies on, so call this after changing either.
void UpdateParameters(int target, int current) {
  Loop& l = loop();
  bool fast = l.first_setup.load() != 0;
  if (current < target) {
    l.interval = 1;
    l.step = fast ? 50 : 4;
  } else if (current > target) {
    l.interval = 2;
    l.step = fast ? -50 : -4;
  } else {
    l.interval = 1;
    l.step = 0;
  }
}

int CurvePoint(int preset, int index) {
  // The index has to be selected before the record is read. A failed read gives 0, and the value
  // is limited to 0 to 100 because it becomes a backlight level.
  Check("XPM_SetExtOemProperty", XPM_SetExtOemProperty(kCurveSelect, index));
  std::int32_t record[3] = {preset, index, 0};
  if (!Check("XPM_GetExtOemPropertyRecord", XPM_GetExtOemPropertyRecord(kCurvePoint, record, 3))) return 0;
  return std::clamp<int>(record[2], 0, 100);
}

void DetectFilm() {
  Loop& l = loop();
  // A failed query clears the content, so old words cannot steer the choice below and the film
  // mode register decides.
  if (!Check("XPM_GetVideoContentInfo", XPM_GetVideoContentInfo(nullptr, &l.content))) l.content = {};
  if (l.content.words[2] == 2) {
    l.film = (MPLCore_ReadReg32(kCadenceRegister) >> 10) & 1;
    if (l.content.words[6] == 1 || l.content.words[6] == 2) l.film = 1;
  } else {
    l.film = (MPLCore_ReadReg32(kFilmModeRegister) >> 7) & 1;
  }
  if (l.film != l.prev_film) {
    l.prev_film = l.film;
    // A change of film mode selects other table values while the backlight may stay the same. The
    // write is skipped on the backlight value alone, so without this the other offsets would keep
    // their old values.
    ForceApply();
  }
  l.control.film = l.film;
}

void Ramp() {
  Loop& l = loop();
  // Snap once the target is within one step, so a fast ramp never overshoots.
  if (std::abs(l.target - l.current) < std::abs(l.step)) {
    l.current = l.target;
    l.first_setup.store(0);
  } else {
    l.current += l.step;
  }
  l.control.level = static_cast<std::int16_t>(l.current);
  l.level_set = true;
  UpdateParameters(l.target, l.current);
}

// Reads the room and ramps; 0 on success, 2 when the preset is unknown.
int GetControl() {
  Loop& l = loop();
  DetectFilm();
  std::int32_t input = 0, mode = 0, display = 0;
  l.control.three_d = XPM_3DTV_GetVideoStatus(&input, &mode, &display) == 0 && display == 2 ? 1 : 0;
  if (XPM_GetVideoPreset(nullptr, &l.preset) != 0) {
    std::printf("Coudln't get video preset \n");
    return 2;
  }
  if (l.preset != l.prev_preset) {
    l.prev_preset = l.preset;
    l.prev_data = {};
  }
  // The sensor is read only at count 0 and the count runs from 0 to 5, so a reading serves six
  // cycles. A failed read leaves the count at 0, and the next cycle tries again.
  if (l.count == 0) {
    unsigned short reading = 0;
    if (!Check("OAM_light_sensor_Get", OAM_light_sensor_Get(&reading))) return 0;
    l.reading = reading;
    // Three zero readings in a row are held back and the fourth is accepted. The level rests
    // meanwhile, and any other reading starts the count afresh.
    if (l.reading == 0 && l.zero_count < 3) {
      ++l.zero_count;  // a passing shadow: wait for a reading that holds
      return 0;
    }
    l.zero_count = 0;
    l.target = BacklightForReading(l.preset, l.reading);
    if (l.current == -1) l.current = l.target;
    UpdateParameters(l.target, l.current);
    ++l.count;
    if (l.count % l.interval != 0) return 0;
  } else if (l.count == 5) {
    l.count = 0;
  } else {
    ++l.count;
    if (l.count % l.interval != 0) return 0;
  }
  Ramp();
  return 0;
}

// False when nothing is to be applied this cycle.
bool GetData(Data& data) {
  Loop& l = loop();
  if (!l.level_set) return false;
  // Offsets are centred on 50: level 50 gives 0, level 75 gives 25 and level 0 gives -50.
  data[0] = static_cast<std::int16_t>(l.control.level - 50);
  if (l.boot_count.load() == kBootCycles && data[0] == l.prev_data[0]) return false;
  if (l.preset != kLumivoPreset) return true;
  int variant = l.model.kind;
  for (int t = 0; t < kTableCount; ++t)
    data[t + 1] = static_cast<std::int16_t>(TableValue(t, variant, l.control.film, l.control.three_d, l.control.level));
  return true;
}

void SetOffset(int property, int value) {
  int status = XPM_SetVideoPropertyOffset(property, value);
  if (status != 0) std::printf("XPM_SetVideoPropertyOffset Error 0x%x\n", static_cast<unsigned>(status));
}

void ApplyData(const Data& data) {
  Loop& l = loop();
  if (l.boot_count.load() == kBootCycles && data[0] == l.prev_data[0]) return;
  // Outside the Lumivo preset GetData fills only the backlight entry, so only that one may be
  // written.
  int written = l.preset == kLumivoPreset ? 9 : 1;
  for (int i = 0; i < written; ++i) {
    SetOffset(kProperties[i], data[i]);
    l.prev_data[i] = data[i];
  }
}

void ReadModel() {
  Loop& l = loop();
  l.model = {};
  Check("OAM_GetModelInfo", OAM_GetModelInfo(&l.model));
}

// Holds the task's cycle mutex when there is one, so that readers from
// other threads see a whole cycle.
std::unique_lock<std::mutex> HoldCycle() {
  // The task lock is held while waiting for the cycle mutex, so the order is task lock first. The
  // task releases its lock before a cycle, and code inside a cycle must not take it, or the two
  // would wait for each other. Without a cycle mutex the returned lock is empty and holds nothing.
  Task& t = task();
  std::lock_guard<std::mutex> guard(t.lock);
  if (!t.cycle_lock) return {};
  return std::unique_lock<std::mutex>(*t.cycle_lock);
}

void TaskMain(void*) {
  std::printf("Lumivo monitor task: started.......\n");
  Task& t = task();
  {
    // HoldCycle takes the task lock itself, so this block has to end before that lock is taken
    // below; the mutex is not recursive.
    std::unique_lock<std::mutex> cycle = HoldCycle();
    loop().first_setup.store(1);
    loop().boot_count.store(0);
    ReadModel();
  }
  std::unique_lock<std::mutex> lock(t.lock);
  while (!t.quit) {
    // The request is answered between cycles, so an answer means that none is in progress. If
    // start is still true, a new cycle may follow at once.
    if (t.exit_request) {
      t.exit_request = false;
      t.wake.notify_all();
    }
    if (t.start) {
      // The pointer stays valid after the unlock because Terminate removes the mutex only once
      // this task has been joined.
      std::mutex* cycle = t.cycle_lock.get();
      lock.unlock();
      if (cycle) {
        std::lock_guard<std::mutex> guard(*cycle);
        RunCycle();
      } else {
        RunCycle();
      }
      lock.lock();
    }
    platform::clock::wait_until(lock, t.wake, platform::clock::deadline_after_ms(kCycleMs),
                                [&] { return t.quit || t.exit_request; });
  }
}

// Asks the task to acknowledge a pause and waits until it has. The task
// wakes for the request and answers through the condition, so no polling.
void Handshake(std::unique_lock<std::mutex>& lock) {
  Task& t = task();
  t.exit_request = true;
  t.wake.notify_all();
  // The caller passes the lock already held, and the wait releases it so that the task can answer.
  platform::clock::wait_until(lock, t.wake, UINT64_MAX, [&] { return !t.exit_request || t.thread == nullptr; });
}


}  // namespace

int TableValue(int table, int variant, int film, int three_d, int level) {
  if (table < 0 || table >= kTableCount) return 0;
  variant = std::clamp(variant, 0, kVariants - 1);
  level = std::clamp(level, 0, 100);
  // Each variant has 404 entries: four blocks of 101 levels, with film selecting the second pair
  // and 3D the second block of a pair. Variant 1 with film in 2D at level 50 gives 404 + 202 + 50
  // = 656.
  int index = variant * 404 + (film ? 202 : 0) + (three_d ? 101 : 0) + level;
  return kTables[table][index];
}

int TableLength(int table) { return table >= 0 && table < kTableCount ? kTableLengths[table] : 0; }

int BacklightForReading(int preset, int reading) {
  reading = std::clamp(reading, 0, 1023);  // a 10-bit sensor; more would read past the curve
  int percent = reading * 100 / 1023;
  int index = percent / 10;
  if (index == 10) return CurvePoint(preset, 10);
  int a = CurvePoint(preset, index);
  int b = CurvePoint(preset, index + 1);
  // Interpolates between curve points ten percent apart, in whole numbers. Reading 300 is 29
  // percent, so it lies between points 2 and 3; if these are 30 and 40, the result is 30 + 9 * 10
  // / 10 = 39. At 100 percent there is no next point, hence the early return above.
  return a + (percent - 10 * index) * (b - a) / 10;
}

// Makes the ramp use its large steps and the coming cycles write again. It must not take the cycle
// mutex, because DetectFilm calls it from inside a cycle.
void ForceApply() {
  loop().first_setup.store(1);
  loop().boot_count.store(0);
}

void RunCycle() {
  Loop& l = loop();
  // Counted before the film check, so a reset made there is still 0 when GetData looks and the new
  // values go out in the same cycle.
  if (l.boot_count.load() < kBootCycles) l.boot_count.fetch_add(1);
  Data data{};
  if (GetControl() != 0) return;
  if (GetData(data)) ApplyData(data);
}

void Reset() {
  Task& t = task();
  std::lock_guard<std::mutex> guard(t.lock);
  // The state belongs to the task while one exists, so nothing is reset then. The lock is kept to
  // the end so that Start cannot create a task halfway through.
  if (t.thread != nullptr) return;
  Loop& l = loop();
  l.first_setup.store(1);
  l.boot_count.store(0);
  l.target = l.current = -1;
  l.interval = 1;
  l.step = 0;
  l.film = l.prev_film = 0;
  l.reading = l.zero_count = l.count = 0;
  l.preset = l.prev_preset = 0;
  l.prev_data = {};
  l.content = {};
  l.control = {};
  l.level_set = false;
  ReadModel();
}

Snapshot State() {
  std::unique_lock<std::mutex> cycle = HoldCycle();
  const Loop& l = loop();
  return {l.first_setup.load(), l.target, l.current, l.interval, l.step, l.boot_count.load(),
          l.film,               l.count,  l.zero_count, l.level_set};
}

bool TaskRunning() {
  std::lock_guard<std::mutex> guard(task().lock);
  return task().thread != nullptr;
}

}  // namespace factory::lumivo

using namespace factory::lumivo;

extern "C" {

int XPM_Utility_Lumivo_Init(void) {
  Entry(__func__);
  Task& t = task();
  {
    std::unique_lock<std::mutex> lock(t.lock);
    // A second Init keeps the existing mutex, since a running task may be using it.
    if (!t.cycle_lock) t.cycle_lock = std::make_unique<std::mutex>();
    if (t.thread != nullptr) Handshake(lock);
    t.exit_request = false;
  }
  factory::Check("OAM_light_sensor_Init", OAM_light_sensor_Init());
  return 0;
}

int XPM_Utility_Lumivo_Start(void) {
  Entry(__func__);
  factory::Check("OAM_light_sensor_Start", OAM_light_sensor_Start());
  Task& t = task();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.start = true;
    t.exit_request = false;
    t.quit = false;
    // After a Stop the thread still exists and merely resumes. The quit flag is cleared before
    // this, because a new task would otherwise leave its loop at once.
    if (t.thread == nullptr) t.thread = MPLCore_ThreadCreateNamed("lumivo", 20, TaskMain, nullptr);
    if (t.thread == nullptr) std::printf("MPLCore_ThreadCreate Error 0x%x\n", 1u);
  }
  XPM_Utility_Lumivo_ForceApply();
  ForceApply();  // the platform's call reaches us only through the installed hook
  return 0;
}

int XPM_Utility_Lumivo_Stop(void) {
  Entry(__func__);
  Task& t = task();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    // Cleared before the handshake, so that once the task has answered no further cycle begins.
    // The thread itself stays alive and asleep.
    t.start = false;
  }
  factory::Check("OAM_light_sensor_Stop", OAM_light_sensor_Stop());
  std::unique_lock<std::mutex> lock(t.lock);
  if (t.thread != nullptr) Handshake(lock);
  return 0;
}

int XPM_Utility_Lumivo_Terminate(void) {
  Entry(__func__);
  factory::Check("OAM_light_sensor_Terminate", OAM_light_sensor_Terminate());
  Task& t = task();
  MPLCore_ThreadHandle thread = nullptr;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.quit = true;
    t.start = false;
    // The handle is copied so that the join can run without the lock, which the task needs in
    // order to wake up and leave its loop.
    thread = t.thread;
    t.wake.notify_all();
  }
  // The task ends before its mutex goes away.
  if (thread != nullptr) MPLCore_ThreadJoin(thread);
  std::lock_guard<std::mutex> lock(t.lock);
  t.thread = nullptr;
  t.quit = false;
  t.exit_request = false;
  if (t.cycle_lock) std::lock_guard<std::mutex> drain(*t.cycle_lock);  // a reader's cycle ends first
  t.cycle_lock.reset();
  return 0;
}

void XPM_Utility_PrintLumivoData(void) {
  Entry(__func__);
  std::unique_lock<std::mutex> cycle = HoldCycle();
  // Runs a real control step, so printing can read the sensor and move the level, but it writes no
  // offsets. Entries that GetData does not fill are printed as 0.
  Data data{};
  GetControl();
  GetData(data);
  const Control& c = loop().control;
  char line[256];
  std::snprintf(line, sizeof line,
                "%s:%s:BackLight=%d:RGain=%d:GGain=%d:BGain=%d:DynamicGain=%d:Color=%d:Tint=%d:Sharpness=%d:SSR=%d\r\n",
                c.film ? "Film " : "Video", c.three_d ? "3D" : "2D", data[0], data[1], data[2], data[3], data[4],
                data[5], data[6], data[7], data[8]);
  factory::UartReport(line);
}

int XPM_Utility_CreateGamma(int parameter, std::uint16_t (*table)[3]) {
  Entry(__func__);
  if (table == nullptr) return -1;
  // Parameter 0 gives gamma 1.5, and the limits are reached at -15 and 15. The scale maps input
  // 1023 back to about 1023; at gamma 1.5 input 512 becomes 362. The caller must provide 1024
  // rows, and the three channels get the same value.
  float gamma = static_cast<float>(parameter) * 0.02f + 1.5f;
  gamma = std::clamp(gamma, 1.2f, 1.8f);
  float scale = 1023.0f / std::pow(1023.0f, gamma);
  for (int i = 0; i < 1024; ++i) {
    auto value = static_cast<std::uint16_t>(std::trunc(std::pow(static_cast<float>(i), gamma) * scale));
    table[i][0] = table[i][1] = table[i][2] = value;
  }
  return 0;
}

}  // extern "C"
