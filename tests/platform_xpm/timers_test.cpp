// The set's timers on its timeline: a recording timer warns before its start,
// the recording it leads to ends with its programme, the on-timer wakes the
// set, and setting the clock fires nothing it jumps over.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lineup_fixture.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_power.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_volume.h"
#include "tests/support/set_root.h"

namespace XpmTest {
namespace {

constexpr int32_t kOnce = 4, kEveryday = 1;
constexpr int32_t kComplete = 19;
constexpr uint32_t kMinute = 60 * 1000, kSecond = 1000;

struct TimerSpec {
  bool enabled;
  int hour, minute, second;  // on the factory date, 2012-01-01
  int32_t duration, times_type, start_early, end_delay;
  int32_t major, minor;
};

XPM_TimerRecord Record(const TimerSpec& t) {
  const int32_t words[XPM_TIMER_RECORD_SIZE / 4] = {
      0, t.enabled ? 1 : 0, t.second, t.minute, t.hour, 1, 0, 112, 0, 0, 0, 0, 0, t.duration, 0x7F, 0,
      t.major, t.minor, 30, t.times_type, 0, 12, 0, t.start_early, t.end_delay};
  XPM_TimerRecord record{};
  std::memcpy(record.bytes, words, sizeof words);
  return record;
}

class TimersTest : public LineupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.Make("tvset-timers"));
    root_.Use();
    std::filesystem::create_directories(root_.path() + "/mnt/removable/usba");
    LineupTest::SetUp();
    XPMSIM_ResetSettings();  // the clock at 2012-01-01 08:00:00
    XPMSIM_ResetRecording();
    DBSIM_ResetSchedule();
    // The timeline alone: no stored schedule of the sample file in the way.
    const std::string bare = root_.path() + "/no_schedules.txt";
    std::ofstream(bare) << "# no stored schedules\n";
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadRecords(bare.c_str(), error, sizeof error)) << error;
  }
  void TearDown() override {
    LineupTest::TearDown();
    XPMSIM_ResetSettings();
    XPMSIM_ResetRecording();
    root_.Remove();
  }
  // The reports of one kind delivered so far, as their words.
  std::vector<std::vector<int32_t>> Reports(uint32_t kind) const {
    std::vector<std::vector<int32_t>> found;
    for (const Delivered& report : reports)
      if (report.kind == kind) found.push_back(report.words);
    return found;
  }
  using Words = std::vector<std::vector<int32_t>>;

  TestSupport::ScratchSetRoot root_;
};

TEST_F(TimersTest, ARecordingTimerWarnsBeforeItsStartAndItsRecordingEndsWithTheProgramme) {
  // 08:10 for 30 minutes, starting a minute early and ending two minutes late.
  ASSERT_EQ(0, XPM_SetTimer(3, Record({true, 8, 10, 0, 1800, kOnce, 60, 120, 7, 1})));
  ASSERT_EQ(0, DB_CheckOut_Timer(3));
  // The warning comes 15 s before the early start: at 08:08:45.
  XPMSIM_Pump(8 * kMinute + 45 * kSecond - 1);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
  XPMSIM_Pump(1);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{3}});

  // The screens start the recording as the warning asks.
  ASSERT_EQ(0, XPM_Set_Timer_Record_Valid(1, 0, 3, 60));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5));
  int32_t active = -1;
  ASSERT_EQ(0, XPM_GetActiveTimer(0, &active));
  EXPECT_EQ(active, 3) << "the tuner records the timer";
  int32_t before = 0;
  ASSERT_EQ(0, XPM_Get_All_Recorded_Show_Counts(&before, nullptr, 0));

  // The programme ends at 08:40, the delay at 08:42: 33 min 15 s on.
  XPMSIM_Pump(33 * kMinute + 15 * kSecond - 1);
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 1);
  XPMSIM_Pump(1);
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
  EXPECT_EQ(Reports(XPM_KIND_RECORD_STATUS), (Words{{0, 0, kComplete}}));
  int32_t after = 0;
  ASSERT_EQ(0, XPM_Get_All_Recorded_Show_Counts(&after, nullptr, 0));
  EXPECT_EQ(after, before + 1) << "the show is kept";
  EXPECT_EQ(DBSIM_IsTimerCheckedOut(3), 0) << "a timer that ran once gives its id back";
  ASSERT_EQ(0, XPM_GetActiveTimer(0, &active));
  EXPECT_EQ(active, 0);
  XPMSIM_Pump(24 * 60 * kMinute);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING).size(), 1u) << "once is once";
}

// A start after a kill: a timer recording the kill cut goes on at once in
// its file, from what the file held, without a warning, and as soon as its
// disk is in when the disk was out, and also when the clock the start comes
// back with lags behind the start of the timer it began early for; a timer
// whose time runs but whose recording had not begun warns as before.
TEST_F(TimersTest, AtAStartARecordingTheKillCutGoesOnAndATimerThatHadNotRecordedWarns) {
  struct Case {
    const char* name;
    bool recording;     // the recording had begun before the kill
    bool disk_out;      // the disk is out at the start, plugged in after
    int second;         // of the timer's start, 08:00:xx
    bool goes_on;
    bool warns;
  };
  const Case cases[] = {
      {"cut, disk in", true, false, 0, true, false},
      {"cut, disk out then in", true, true, 0, true, false},
      {"cut before its start, the clock back behind it", true, false, 20, true, false},
      {"not begun", false, false, 0, false, true},
  };
  const std::string disk = root_.path() + "/mnt/removable/usba";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root_.path() + XPMSIM_StateFile());
    ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
    // For 30 minutes, warned at once or at 08:00:05. The set keeps its clock
    // as it was when it wrote the timer: a start comes back with that.
    ASSERT_EQ(0, XPM_SetTimer(3, Record({true, 8, 0, c.second, 1800, kOnce, 0, 0, 7, 1})));
    XPMSIM_Pump(6 * kSecond);
    ASSERT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{3}});
    std::string file;
    uintmax_t held = 0;
    if (c.recording) {
      ASSERT_EQ(0, XPM_Set_Timer_Record_Valid(1, 0, 3, 0));
      ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5));
      XPMSIM_Pump(7 * kSecond);
      for (const auto& entry : std::filesystem::directory_iterator(disk))
        if (entry.path().extension() == ".ts") file = entry.path().string();
      held = std::filesystem::file_size(file);
      ASSERT_GE(held, 5000u) << "its first seconds written";
    }
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    // Killed: the recorder ends nothing. The next start on the same root.
    XPMSIM_KeepState(0);
    if (c.disk_out) {
      ASSERT_EQ(XPMSIM_UnplugDisk("usba"), 0);
    }
    XPMSIM_ResetSettings();
    XPMSIM_ResetRecording();
    const std::string bare = root_.path() + "/no_schedules.txt";
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadRecords(bare.c_str(), error, sizeof error)) << error;
    reports.clear();
    ASSERT_EQ(XPMSIM_KeepState(1), 0) << "the kept state is read";
    XPMSIM_Pump(kSecond);
    if (c.disk_out) {
      EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0) << "it waits for its disk";
      EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
      ASSERT_EQ(XPMSIM_PlugDisk("usba"), 0);
    }
    EXPECT_EQ(XPMSIM_GetRecorder().recording[0], c.goes_on ? 1 : 0);
    EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), c.warns ? Words{{3}} : Words{});
    if (c.goes_on) {
      EXPECT_EQ(std::filesystem::file_size(file), held) << "what it held is kept";
      XPMSIM_Pump(5 * kSecond);
      EXPECT_GE(std::filesystem::file_size(file), held + 5000) << "on after what it held";
      int32_t active = -1;
      ASSERT_EQ(0, XPM_GetActiveTimer(0, &active));
      EXPECT_EQ(active, 3) << "the timer's recording";
    }
    XPMSIM_KeepState(0);
    XPMSIM_ResetSettings();
    XPMSIM_ResetRecording();
    ASSERT_EQ(0, DBSIM_LoadRecords(bare.c_str(), error, sizeof error)) << error;
    std::filesystem::remove_all(disk);
    std::filesystem::create_directories(disk);
    reports.clear();
  }
}

TEST_F(TimersTest, ARecordingStoppedByHandIsNotStoppedAgain) {
  ASSERT_EQ(0, XPM_SetTimer(5, Record({true, 8, 0, 30, 600, kOnce, 0, 0, 7, 1})));
  XPMSIM_Pump(15 * kSecond);
  ASSERT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{5}});
  ASSERT_EQ(0, XPM_Set_Timer_Record_Valid(1, 1, 5, 0));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(1, 7, 1, 0, 5));
  ASSERT_EQ(0, XPM_RECORDING_STOP(1));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(1, 4, 1, 0, 5)) << "a recording of its own";
  XPMSIM_Pump(11 * kMinute);
  EXPECT_EQ(XPMSIM_GetRecorder().recording[1], 1) << "the timer's end leaves it running";
  EXPECT_EQ(Reports(XPM_KIND_RECORD_STATUS), Words{});
}

TEST_F(TimersTest, ATimerWrittenInsideItsLeadWarnsAtOnce) {
  ASSERT_EQ(0, XPM_SetTimer(2, Record({true, 8, 0, 10, 600, kOnce, 0, 0, 2, 1})));
  XPMSIM_Pump(0);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{2}});
  // A Once timer whose start has passed is refused and never fires.
  ASSERT_EQ(XPM_TIMER_START_PASSED, XPM_SetTimer(4, Record({true, 7, 59, 0, 600, kOnce, 0, 0, 2, 1})));
  ASSERT_EQ(0, XPM_SetTimer(6, Record({false, 8, 5, 0, 600, kOnce, 0, 0, 2, 1})));
  XPMSIM_Pump(24 * 60 * kMinute);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{2}}) << "nor does one that is off";
}

TEST_F(TimersTest, SettingTheClockFiresNothingItJumpsOverAndRepeatingTimersComeBack) {
  ASSERT_EQ(0, XPM_SetTimer(1, Record({true, 8, 10, 0, 600, kEveryday, 0, 0, 2, 1})));
  XPM_LocalTime later{0, 30, 8, 1, 0, 112, 0, 0, 0};  // 08:30
  ASSERT_EQ(0, XPM_SetLocalTime(later));
  XPMSIM_Pump(0);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
  // The next day's 08:09:45 is 23 h 39 min 45 s on.
  XPMSIM_Pump((23 * 60 + 39) * kMinute + 45 * kSecond - 1);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
  XPMSIM_Pump(1);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{1}});
  XPMSIM_Pump(24 * 60 * kMinute);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), (Words{{1}, {1}}));
}

// Timers keep local times: across a daylight-saving change they still fall
// due when the clock shows their time.
TEST_F(TimersTest, ATimerFallsDueAtItsLocalTimeAcrossADaylightSavingChange) {
  struct Case {
    const char* name;
    XPM_LocalTime clock;
    int day, month, hour, minute;  // the timer's start in 2012
    uint32_t warnedAfterMs;        // 15 s before it, on the set's own time
  };
  const Case cases[] = {
      {"spring: 01:00 standard to 03:30 daylight time is an hour and a half", {0, 0, 1, 11, 2, 112, 0, 0, 0}, 11, 2,
       3, 30, 90 * kMinute - 15 * kSecond},
      {"autumn: 00:30 daylight to 03:00 standard time is three hours and a half", {0, 30, 0, 4, 10, 112, 0, 0, 1},
       4, 10, 3, 0, 210 * kMinute - 15 * kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
    ASSERT_EQ(0, XPM_SetLocalTime(c.clock));
    XPM_TimerRecord record = Record({true, c.hour, c.minute, 0, 600, kOnce, 0, 0, 2, 1});
    const int32_t date[] = {c.day, c.month};
    std::memcpy(record.bytes + 20, date, sizeof date);
    ASSERT_EQ(0, XPM_SetTimer(3, record));
    XPMSIM_Pump(c.warnedAfterMs - 1);
    EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
    XPMSIM_Pump(1);
    EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{3}});
    ASSERT_EQ(0, XPM_SetTimer(3, Record({false, 8, 0, 0, 600, kOnce, 0, 0, 2, 1})));
  }
}

// A time of the hour spring's change skips means the daylight time an hour
// on; of the hour autumn's change repeats, a timer that records once takes
// the one its daylight word names and a repeating timer the first. Each
// records once, and for its length in real time across the change too.
TEST_F(TimersTest, ATimerInAnHourTheChangeSkipsOrRepeatsRecordsOnceAtTheTimeMeantForItsLength) {
  constexpr uint32_t kHour = 60 * kMinute;
  struct Case {
    const char* name;
    XPM_LocalTime clock;
    int day, month, hour, minute, daylight;  // the timer's start in 2012 and its daylight word
    int32_t times_type, duration;
    std::vector<uint32_t> warnings;  // after the clock, each 15 s before a start
  };
  const Case cases[] = {
      {"spring, 02:30 once: 03:30 daylight time", {0, 0, 1, 11, 2, 112, 0, 0, 0}, 11, 2, 2, 30, 0, kOnce, 1800,
       {90 * kMinute - 15 * kSecond}},
      {"spring, 01:30 standard time once for an hour: to 03:30 daylight time", {0, 0, 1, 11, 2, 112, 0, 0, 0}, 11, 2,
       1, 30, 0, kOnce, 3600, {30 * kMinute - 15 * kSecond}},
      {"spring, 02:30 every day: 03:30 daylight time, then 02:30", {0, 0, 1, 11, 2, 112, 0, 0, 0}, 10, 2, 2, 30, 0,
       kEveryday, 1800, {90 * kMinute - 15 * kSecond, (90 + 23 * 60) * kMinute - 15 * kSecond}},
      {"autumn, the first 01:30 once for an hour: to the second", {0, 30, 0, 4, 10, 112, 0, 0, 1}, 4, 10, 1, 30, 1,
       kOnce, 3600, {kHour - 15 * kSecond}},
      {"autumn, the second 01:30 once", {0, 30, 0, 4, 10, 112, 0, 0, 1}, 4, 10, 1, 30, 0, kOnce, 1800,
       {2 * kHour - 15 * kSecond}},
      {"autumn, 01:30 every day: the first one, then 01:30 standard time", {0, 30, 0, 4, 10, 112, 0, 0, 1}, 3, 10,
       1, 30, 0, kEveryday, 1800, {kHour - 15 * kSecond, 26 * kHour - 15 * kSecond}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
    ASSERT_EQ(0, XPM_SetLocalTime(c.clock));
    reports.clear();
    XPM_TimerRecord record = Record({true, c.hour, c.minute, 0, c.duration, c.times_type, 0, 0, 2, 1});
    const int32_t date[] = {c.day, c.month};
    std::memcpy(record.bytes + 20, date, sizeof date);
    std::memcpy(record.bytes + 40, &c.daylight, sizeof c.daylight);
    ASSERT_EQ(0, XPM_SetTimer(3, record));
    uint32_t at = 0;
    for (size_t n = 0; n < c.warnings.size(); ++n) {
      XPMSIM_Pump(c.warnings[n] - at - 1);
      EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING).size(), n) << "before warning " << n;
      XPMSIM_Pump(1);
      at = c.warnings[n];
      ASSERT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING).size(), n + 1) << "warning " << n;
      if (n > 0) continue;
      // The first occurrence recorded: it ends its length after its start.
      ASSERT_EQ(0, XPM_Set_Timer_Record_Valid(1, 0, 3, 0));
      ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 2, 1, 0, 5));
      const uint32_t length = 15 * kSecond + static_cast<uint32_t>(c.duration) * kSecond;
      XPMSIM_Pump(length - 1);
      EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 1) << "still recording";
      XPMSIM_Pump(1);
      EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0) << "ended with its length";
      at += length;
    }
    // Nothing more until a day after the last.
    XPMSIM_Pump(c.warnings.back() + 23 * kHour - at);
    EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING).size(), c.warnings.size()) << "each occurrence once";
    ASSERT_EQ(0, XPM_SetTimer(3, Record({false, 8, 0, 0, 600, kOnce, 0, 0, 2, 1})));
  }
}

// A change of zone: a timer made from a guide programme follows the
// programme's instant, and the on-timer the moment it was counted from; a
// timer typed by hand keeps its local time. Their schedules' rows move with
// them.
TEST_F(TimersTest, AfterAZoneChangeAGuideTimerFollowsItsProgrammeAndAHandTypedOneKeepsItsTime) {
  constexpr int32_t kManual = 1, kGuide = 2, kSecondTuner = 29;
  ASSERT_EQ(0, XPM_SetTimeZone(5, 0));  // Eastern: 08:00, 13:00 UTC
  ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 0, 8, 1, 0, 112, 0, 0, 0}));
  auto timer = [](int hour, int32_t made, int32_t source) {
    XPM_TimerRecord record = Record({true, hour, 0, 0, 3600, kOnce, 0, 0, 2, 1});
    std::memcpy(record.bytes + 60, &source, sizeof source);
    std::memcpy(record.bytes + 84, &made, sizeof made);
    return record;
  };
  ASSERT_EQ(0, XPM_SetTimer(3, timer(12, kGuide, 0)));
  ASSERT_EQ(0, XPM_SetTimer(4, timer(12, kManual, kSecondTuner)));
  ASSERT_EQ(0, XPM_SetTimer(0, Record({true, 8, 30, 0, 0, kOnce, 0, 0, 2, 1})));
  for (int32_t id : {3, 4}) ASSERT_EQ(0, DB_Insert_Scheduled_Data(id, timer(12, 0, 0), 0, 0, "WCBS", "Noon", ""));

  ASSERT_EQ(0, XPM_SetTimeZone(2, 0));  // Pacific: the clock follows the broadcast, 05:00
  auto hour_of = [](int id) {
    XPM_TimerRecord record{};
    int32_t hour = -1;
    if (XPM_GetTimer(id, &record) == 0) std::memcpy(&hour, record.bytes + 16, sizeof hour);
    return hour;
  };
  EXPECT_EQ(hour_of(3), 9) << "12:00 Eastern is 09:00 Pacific";
  EXPECT_EQ(hour_of(4), 12);
  EXPECT_EQ(hour_of(0), 5);
  for (const auto& [id, hour] : {std::pair{3, 9}, std::pair{4, 12}}) {
    DBSIM_ScheduledRow row{};
    ASSERT_EQ(0, DBSIM_GetScheduledRow(id, &row));
    EXPECT_EQ(row.start_seconds % 86400, hour * 3600) << "the row of timer " << id;
  }
  // Each falls due at its time: the guide's at 12:00 Eastern, four hours on.
  ASSERT_EQ(0, XPM_StandbyMode(1, 0));
  XPMSIM_Pump(30 * kMinute);
  EXPECT_EQ(XPMSIM_GetPowerState(nullptr, nullptr), 1) << "the on-timer, half an hour on";
  XPMSIM_Pump(3 * 60 * kMinute + 30 * kMinute - 15 * kSecond);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{{3}});
  XPMSIM_Pump(3 * 60 * kMinute);
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), (Words{{3}, {4}}));
}

TEST_F(TimersTest, TheOnTimerWakesTheSetInStandby) {
  ASSERT_EQ(0, XPM_SetTimer(0, Record({true, 8, 5, 0, 0, kOnce, 0, 0, 2, 1})));
  ASSERT_EQ(0, XPM_StandbyMode(1, 0));
  XPMSIM_Pump(5 * kMinute - 1);
  EXPECT_EQ(XPMSIM_GetPowerState(nullptr, nullptr), 0);
  XPMSIM_Pump(1);
  EXPECT_EQ(XPMSIM_GetPowerState(nullptr, nullptr), 1);
  EXPECT_EQ(Reports(XPM_KIND_PARAMS_WAKEUP), Words{{2}}) << "woken by a timer";
  EXPECT_EQ(Reports(XPM_KIND_TIMER_RECORD_WARNING), Words{});
  XPMSIM_Pump(kSecond);
  EXPECT_EQ(Reports(XPM_REPORT_CHANNEL_ACQUIRED).size(), 1u) << "the picture is acquired again";
}

// The on-timer wakes the set on the input, channel and volume of its record,
// whatever was watched last; what the set cannot show keeps what it showed.
TEST_F(TimersTest, TheOnTimerWakesTheSetOnTheInputChannelAndVolumeOfItsRecord) {
  constexpr int32_t kTuner1 = 0, kTuner2 = 29, kHdmi = 15, kAntenna = 0, kCable = 1;
  struct Case {
    const char* what;
    int32_t source, major, minor, volume, medium;
    int32_t shown_source, shown_major, shown_minor, shown_volume;
  };
  const Case cases[] = {
      {"the first tuner's channel 4-1 at 50", kTuner1, 4, 1, 50, kAntenna, kTuner1, 4, 1, 50},
      {"the second tuner's channel 7-1 at 0", kTuner2, 7, 1, 0, kAntenna, kTuner2, 7, 1, 0},
      {"a channel the map does not hold", kTuner1, 9, 9, 40, kAntenna, kTuner1, 2, 1, 40},
      {"a channel of the cable's map", kTuner1, 4, 1, 40, kCable, kTuner1, 2, 1, 40},
      {"an input", kHdmi, 4, 1, 60, kAntenna, kHdmi, -1, -1, 60},
      {"an input the set has not, a volume over 100", 77, 4, 1, 101, kAntenna, kTuner2, 2, 1, 20},
  };
  int minute = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second tuner on 2-1 at 20 watched last.
    ASSERT_EQ(0, XPM_SetSource(nullptr, kTuner2));
    ASSERT_EQ(0, XPM_SetChannel(0, 2, 1));
    ASSERT_EQ(0, XPM_SetVolume(20));
    minute += 5;
    XPM_TimerRecord record = Record({true, 8, minute, 0, 0, kOnce, 0, 0, c.major, c.minor});
    int32_t words[XPM_TIMER_RECORD_SIZE / 4];
    std::memcpy(words, record.bytes, sizeof words);
    words[15] = c.source, words[18] = c.volume, words[22] = c.medium;
    std::memcpy(record.bytes, words, sizeof words);
    ASSERT_EQ(0, XPM_SetTimer(0, record));
    ASSERT_EQ(0, XPM_StandbyMode(1, 0));
    XPMSIM_Pump(5 * kMinute);
    ASSERT_EQ(XPMSIM_GetPowerState(nullptr, nullptr), 1);
    int32_t source = -1, volume = -1;
    ASSERT_EQ(0, XPM_GetCurrentSource(nullptr, &source));
    EXPECT_EQ(source, c.shown_source);
    XPM_VirtualChannel channel{-1, -1};
    if (c.shown_major >= 0) {
      ASSERT_EQ(0, XPM_GetCurrentChannel(0, &channel));
      EXPECT_EQ(channel.major, c.shown_major);
      EXPECT_EQ(channel.minor, c.shown_minor);
    }
    ASSERT_EQ(0, XPM_GetVolume(&volume));
    EXPECT_EQ(volume, c.shown_volume);
  }
}

}  // namespace
}  // namespace XpmTest

namespace XpmTest {
namespace {

// The scheduled shows of the records file are kept under their timers
// (Parade 07:30-09:00 on tuner 1 under timer 1, Midday Report 12:00-13:00
// under 2, Drama Night 20:00-22:00 on tuner 2 under 30): a new timer meets
// them as it meets any other.
TEST_F(TimersTest, StoredSchedulesTakePartInTheOverlapRule) {
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
  const struct {
    const char* name;
    int hour, minute, duration, tuner;
    int status, conflict;
  } cases[] = {
      {"over Parade", 8, 0, 3600, 0, XPM_TIMER_OVERLAP, 1},
      {"ending as Parade ends", 8, 45, 900, 0, XPM_TIMER_OVERLAP, 1},
      {"after Parade", 9, 0, 3600, 0, 0, 0},
      {"over Parade on the other tuner", 8, 0, 3600, 1, 0, 0},
      {"into Midday Report", 11, 30, 3600, 0, XPM_TIMER_OVERLAP, 2},
      {"into Drama Night", 21, 0, 600, 1, XPM_TIMER_OVERLAP, 30},
      {"beside Drama Night", 21, 0, 600, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XPM_TimerRecord record = Record({true, c.hour, c.minute, 0, c.duration, kOnce, 0, 0, 2, 1});
    record.bytes[60] = static_cast<uint8_t>(c.tuner);
    EXPECT_EQ(c.status, XPM_SetTimer(5, record));
    int32_t count = 0, ids[XPM_CONFLICT_TIMER_MAX] = {};
    ASSERT_EQ(0, XPM_GetConflictTimers(&count, ids));
    if (c.conflict) {
      ASSERT_EQ(1, count);
      EXPECT_EQ(c.conflict, ids[0]);
    }
    XPM_TimerRecord blank{};
    XPMSIM_CheckTimers(0);
    ASSERT_EQ(0, XPM_SetTimer(5, blank));
    XPMSIM_CheckTimers(1);
  }

  // The timer is Parade as stored.
  XPM_TimerRecord parade{};
  ASSERT_EQ(0, XPM_GetTimer(1, &parade));
  const int32_t expected[][2] = {{4, 1}, {12, 30}, {16, 7}, {52, 5400}, {60, 0}, {64, 7}, {68, 1}, {76, kOnce}};
  for (const auto& [offset, value] : expected) {
    int32_t word = 0;
    std::memcpy(&word, parade.bytes + offset, sizeof word);
    EXPECT_EQ(value, word) << "word at " << offset;
  }
  // Switched off, as a conflict's Modify leaves it, Parade stays listed under
  // its key, inactive, and makes way for the new timer.
  parade.bytes[4] = 0;
  ASSERT_EQ(0, XPM_SetTimer(1, parade));
  DB_ScheduledShow show{};
  ASSERT_EQ(0, DB_Get_First_Scheduled_Show(0, &show));
  EXPECT_EQ(101, show.schedule_key);
  EXPECT_EQ(1, show.info1);
  EXPECT_EQ(0, show.info2) << "inactive";
  EXPECT_STREQ("Parade", show.title);
  EXPECT_EQ(0, XPM_SetTimer(5, Record({true, 8, 0, 0, 3600, kOnce, 0, 0, 2, 1})));
  int listed = 0;
  for (int status = DB_Get_First_Scheduled_Show(0, &show); status == 0 && listed < 64;
       status = DB_Get_Scheduled_Show_Next(show.start_seconds, show.schedule_key, &show))
    listed += show.schedule_key == 101;
  EXPECT_EQ(1, listed) << "Parade once, as its timer's row";
}

TEST_F(TimersTest, OverlapsOnATunerAndBadTimersAreRefused) {
  XPM_TimerRecord first = Record({true, 9, 0, 0, 3600, kOnce, 0, 0, 7, 1});
  ASSERT_EQ(0, XPM_SetTimer(3, first));
  // 09:30 to 10:30 on the same tuner overlaps; the set names the other timer.
  XPM_TimerRecord second = Record({true, 9, 30, 0, 3600, kOnce, 0, 0, 4, 1});
  EXPECT_EQ(XPM_TIMER_OVERLAP, XPM_SetTimer(4, second));
  int32_t count = 0, ids[XPM_CONFLICT_TIMER_MAX] = {};
  ASSERT_EQ(0, XPM_GetConflictTimers(&count, ids));
  ASSERT_EQ(1, count);
  EXPECT_EQ(3, ids[0]);
  XPM_TimerRecord stored{};
  EXPECT_NE(0, XPM_GetTimer(4, &stored)) << "a refused timer is not stored";
  // A margin makes an overlap of timers that merely touch.
  EXPECT_EQ(0, XPM_SetTimer(5, Record({true, 10, 0, 0, 600, kOnce, 0, 0, 4, 1})));
  EXPECT_EQ(XPM_TIMER_OVERLAP, XPM_SetTimer(6, Record({true, 10, 10, 0, 600, kOnce, 60, 0, 4, 1})));
  // On the second tuner, or switched off, it is stored.
  second.bytes[60] = 29;
  EXPECT_EQ(0, XPM_SetTimer(4, second));
  XPM_TimerRecord off = Record({false, 9, 30, 0, 3600, kOnce, 0, 0, 4, 1});
  EXPECT_EQ(0, XPM_SetTimer(7, off));
  ASSERT_EQ(0, XPM_GetConflictTimers(&count, ids));
  EXPECT_EQ(0, count) << "a stored timer clears the refusal's conflicts";
  // A repeating timer overlaps the days it shares with another.
  EXPECT_EQ(XPM_TIMER_OVERLAP, XPM_SetTimer(8, Record({true, 8, 30, 0, 3600, kEveryday, 0, 0, 4, 1})));

  EXPECT_EQ(XPM_TIMER_BAD_DURATION, XPM_SetTimer(9, Record({true, 12, 0, 0, 30, kOnce, 0, 0, 4, 1})));
  EXPECT_EQ(XPM_TIMER_BAD_DURATION, XPM_SetTimer(9, Record({true, 12, 0, 0, 86401, kOnce, 0, 0, 4, 1})));
  EXPECT_EQ(XPM_TIMER_START_PASSED, XPM_SetTimer(9, Record({true, 7, 59, 0, 600, kOnce, 0, 0, 4, 1})));
  EXPECT_EQ(0, XPM_SetTimer(9, Record({true, 8, 0, 59, 600, kOnce, 0, 0, 4, 1}))) << "the current minute";
  XPMSIM_CheckTimers(0);
  EXPECT_EQ(0, XPM_SetTimer(10, Record({true, 7, 0, 0, 0, kOnce, 0, 0, 4, 1})));
  XPMSIM_CheckTimers(1);
}

}  // namespace
}  // namespace XpmTest
