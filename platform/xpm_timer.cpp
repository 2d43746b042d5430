#include "platform/xpm_timer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/db_internal.h"
#include "platform/timer_internal.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_video_plane.h"

namespace {

bool ValidId(int id) { return id >= 0 && id < XPM_TIMER_COUNT; }

// The record's 25 words, for the call log.
std::string Words(const uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < XPM_TIMER_RECORD_SIZE; i += 4) {
    uint32_t word = static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                    static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24;
    // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal plus a temporary string.
    if (i) text += ' ';
    text += std::to_string(static_cast<int32_t>(word));
  }
  return text;
}

// Times types of the timer record.
enum TimesType { TimesNone = 0, TimesEveryday = 1, TimesWeekdays = 2, TimesWeekend = 3, TimesOnce = 4, TimesWeekly = 5 };
constexpr int OnTimerId = 0;
constexpr int32_t WakeUpByTimer = 2;
// The source type of a timer made from a guide programme.
constexpr int32_t MadeFromGuide = 2;
constexpr int64_t Day = 86400;
// The timeline is planned at most a day ahead; a later event is planned
// again when that day is over.
constexpr int64_t LongestWaitSeconds = Day;

// A timer keeps the local time the viewer gave it; each occurrence is an
// instant of the set's zone, and runs for its duration in real time, across a
// daylight-saving change too.
struct Timer {
  bool enabled = false;
  int64_t start = 0;      // the first occurrence's local time, as seconds since 1970 read as UTC
  bool daylight = false;  // the record's daylight word
  int32_t duration = 0, days = 0, times_type = 0, start_early = 0, end_delay = 0;
};

Timer TimerOfRecord(const uint8_t* bytes) {
  Timer timer;
  timer.enabled = static_cast<int8_t>(bytes[4]) != 0;
  std::tm broken = timers::RecordStart(bytes);
  timer.start = static_cast<int64_t>(timegm(&broken));
  timer.daylight = timers::RecordWord(bytes, 40) != 0;
  timer.duration = timers::RecordWord(bytes, 52);
  timer.days = timers::RecordWord(bytes, 56);
  timer.times_type = timers::RecordWord(bytes, 76);
  timer.start_early = std::max(0, timers::RecordWord(bytes, 92));
  timer.end_delay = std::max(0, timers::RecordWord(bytes, 96));
  return timer;
}

std::optional<Timer> TimerOf(int id) {
  const auto& stored = settings::State().timers[id];
  if (!stored) return std::nullopt;
  return TimerOfRecord(stored->data());
}

bool Runs(int id, const Timer& timer) {
  return timer.enabled && timer.times_type >= TimesEveryday && timer.times_type <= TimesWeekly &&
         (id == OnTimerId || timer.duration > 0);
}

// How long before an occurrence's start its event comes: the on-timer at
// the start, a recording timer at its warning.
int64_t Lead(int id, const Timer& timer) { return id == OnTimerId ? 0 : timer.start_early + timers::WarningSeconds; }

int64_t DayOf(int64_t seconds) { return (seconds >= 0 ? seconds : seconds - (Day - 1)) / Day * Day; }

// The instant of an occurrence that starts at a local time. A time of the
// hour that spring's change skips is the daylight time an hour on; of the
// hour that autumn's change repeats, a timer that records once takes the one
// its daylight word names (a programme of the guide, the time counted from
// now, or typed in that hour), and a repeating one the first: each records
// once.
int64_t InstantOfOccurrence(const Timer& timer, int64_t local) {
  return settings::InstantOf(local, timer.times_type == TimesOnce ? timer.daylight : true);
}

// Week days of a repeating timer, bit 0 Sunday.
int DaysOf(const Timer& timer) {
  switch (timer.times_type) {
    case TimesEveryday: return 0x7F;
    case TimesWeekdays: return 0x3E;
    case TimesWeekend: return 0x41;
    case TimesWeekly: {
      if (timer.days & 0x7F) return timer.days & 0x7F;
      return 1 << ((DayOf(timer.start) / Day + 4) % 7);  // 1970-01-01 was a Thursday
    }
    default: return 0;
  }
}

// The instant of the first occurrence that starts at or after the instant
// `from`. A repeating timer keeps its local time of day on each of its days.
std::optional<int64_t> NextStart(const Timer& timer, int64_t from) {
  const int64_t first = InstantOfOccurrence(timer, timer.start);
  if (timer.times_type == TimesOnce) {
    if (first >= from) return first;
    return std::nullopt;
  }
  int days = DaysOf(timer);
  if (days == 0) return std::nullopt;
  int64_t first_day = DayOf(timer.start);
  int64_t time_of_day = timer.start - first_day;
  // From the local day before: an occurrence's instant lies up to a day from
  // its local time.
  const int64_t from_day = DayOf(settings::LocalOf(from) - time_of_day) - Day;
  for (int64_t day = std::max(first_day, from_day), n = 0; n < 9; ++n, day += Day) {
    if (!(days & (1 << ((day / Day + 4) % 7)))) continue;
    int64_t start = InstantOfOccurrence(timer, day + time_of_day);
    if (start >= from && start >= first) return start;
  }
  return std::nullopt;
}

// The instant of a timer's occurrence under way or to come; a once-timer's
// own when it is over.
int64_t OccurrenceNowOrNext(const Timer& timer) {
  const int64_t now = settings::InstantSeconds();
  std::optional<int64_t> start = NextStart(timer, now - (timer.duration + timer.end_delay) + 1);
  return start ? *start : InstantOfOccurrence(timer, timer.start);
}

// Whether two timers would record at the same moment within the next week
// (from a day back, so that a recording under way counts): each occurrence
// runs from its early start to its delayed end.
bool Overlap(const Timer& a, const Timer& b, int64_t now) {
  constexpr int Occurrences = 16;
  const int64_t from = now - Day, until = now + 8 * Day;
  int n = 0;
  for (auto sa = NextStart(a, from); sa && *sa < until && n < Occurrences; sa = NextStart(a, *sa + 1), ++n) {
    int64_t a0 = *sa - a.start_early, a1 = *sa + a.duration + a.end_delay;
    int m = 0;
    for (auto sb = NextStart(b, from); sb && *sb < until && m < Occurrences; sb = NextStart(b, *sb + 1), ++m) {
      int64_t b0 = *sb - b.start_early, b1 = *sb + b.duration + b.end_delay;
      if (a0 < b1 && b0 < a1) return true;
    }
  }
  return false;
}

struct Engine {
  uint64_t generation = 0;
  std::vector<int32_t> refused_overlaps;  // of the last refused write
  bool checks = true;
  int64_t armed_at = 0;               // the set's time when the plan was made
  std::map<int, int64_t> handled;     // timer id -> the occurrence whose event came
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// The set wakes for its timers: the wake-up is reported like a POWER press.
// The on-timer wakes it on the input, channel and volume of its record.
void WakeUp(int id) {
  settings::Model& m = settings::State();
  if (m.power_on) return;
  m.power_on = 1;
  m.wake_up_reported = true;
  if (id == OnTimerId && m.timers[OnTimerId]) {
    const uint8_t* record = m.timers[OnTimerId]->data();
    // The channel's words are 16-bit values.
    XPM_VirtualChannel channel{static_cast<int16_t>(timers::RecordWord(record, 64)),
                               static_cast<int16_t>(timers::RecordWord(record, 68))};
    lineup::ShowAtWakeUp(timers::RecordWord(record, 60), channel, timers::RecordWord(record, 88),
                         timers::RecordWord(record, 72));
  }
  platform::video_plane_changed();
  lineup::ReportWords(XPM_KIND_PARAMS_WAKEUP, {WakeUpByTimer});
  lineup::ReacquireAfterSwitchOn();
}

void Act(int id) {
  WakeUp(id);
  if (id != OnTimerId) lineup::ReportWords(XPM_KIND_TIMER_RECORD_WARNING, {id});
}

void Fire(uint64_t generation) {
  Engine& engine = TheEngine();
  if (generation != engine.generation) return;
  int64_t now = settings::InstantSeconds();
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) {
    std::optional<Timer> timer = TimerOf(id);
    if (!timer || !Runs(id, *timer)) continue;
    int64_t lead = Lead(id, *timer);
    for (auto start = NextStart(*timer, engine.armed_at); start && *start - lead <= now;
         start = NextStart(*timer, *start + 1)) {
      auto seen = engine.handled.find(id);
      if (seen != engine.handled.end() && seen->second >= *start) continue;
      engine.handled[id] = *start;
      Act(id);
    }
  }
  timers::Rearm();
}

constexpr int32_t LongestDuration = 24 * 3600;

// The start of the occurrence whose recording may run at the instant `at`:
// from its warning before the early start to its delayed end.
std::optional<int64_t> OccurrenceAround(const Timer& timer, int64_t at) {
  const int64_t length = timer.duration + timer.end_delay;
  std::optional<int64_t> start = NextStart(timer, at - length + 1);
  if (!start || *start - timer.start_early - timers::WarningSeconds > at) return std::nullopt;
  return start;
}

// The start of a recording timer's occurrence that has begun and whose end
// is still to come.
std::optional<int64_t> OccurrenceUnderWay(int id) {
  if (id <= OnTimerId || id >= XPM_TIMER_COUNT) return std::nullopt;
  std::optional<Timer> timer = TimerOf(id);
  if (!timer || !Runs(id, *timer)) return std::nullopt;
  int64_t now = settings::InstantSeconds();
  auto start = NextStart(*timer, now - (timer->duration + timer->end_delay) + 1);
  if (!start || *start > now) return std::nullopt;
  return start;
}

// The record the table holds under an id: the one written there, else the
// timer of the stored schedule kept under it.
std::optional<std::array<uint8_t, XPM_TIMER_RECORD_SIZE>> RecordOf(int id) {
  std::array<uint8_t, XPM_TIMER_RECORD_SIZE> bytes{};
  const auto& stored = settings::State().timers[id];
  if (stored) {
    std::memcpy(bytes.data(), stored->data(), bytes.size());
    return bytes;
  }
  if (id != OnTimerId && dbsim::ScheduleTimerRecord(id, bytes.data())) return bytes;
  return std::nullopt;
}

bool OnSecondTuner(const uint8_t* record) { return timers::RecordWord(record, 60) != 0; }

// Why an enabled recording timer cannot be stored as it is; 0 when it can.
int Refusal(int id, const uint8_t* record, std::vector<int32_t>* overlaps) {
  Timer timer = TimerOfRecord(record);
  // Only a timer that would record is checked; a blank or switched-off one
  // is stored as it is.
  if (id == OnTimerId || !timer.enabled || timer.times_type < TimesEveryday || timer.times_type > TimesWeekly)
    return 0;
  if (!timers::RecordHolds(id, record)) return XPM_TIMER_BAD_DURATION;
  int64_t now = settings::InstantSeconds();
  if (timer.times_type == TimesOnce && InstantOfOccurrence(timer, timer.start) / 60 < now / 60)
    return XPM_TIMER_START_PASSED;
  // A tuner records one channel at a time, the stored schedules' timers
  // included.
  for (int other = 1; other < XPM_TIMER_COUNT; ++other) {
    if (other == id) continue;
    std::optional<std::array<uint8_t, XPM_TIMER_RECORD_SIZE>> existing_record = RecordOf(other);
    if (!existing_record || OnSecondTuner(existing_record->data()) != OnSecondTuner(record)) continue;
    Timer existing = TimerOfRecord(existing_record->data());
    if (Runs(other, existing) && Overlap(timer, existing, now)) overlaps->push_back(other);
  }
  return overlaps->empty() ? 0 : XPM_TIMER_OVERLAP;
}

}  // namespace

namespace timers {

std::vector<int32_t> RefusedOverlaps() { return TheEngine().refused_overlaps; }

std::vector<Followed> FollowedTimers() {
  std::vector<Followed> followed;
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) {
    const auto& stored = settings::State().timers[id];
    if (!stored) continue;
    Timer timer = TimerOfRecord(stored->data());
    if (timer.times_type < TimesEveryday || timer.times_type > TimesWeekly) continue;
    const bool typed = id != OnTimerId && RecordWord(stored->data(), 84) != MadeFromGuide;
    followed.push_back({id, typed ? OccurrenceNowOrNext(timer) : InstantOfOccurrence(timer, timer.start), typed});
  }
  return followed;
}

void Follow(const std::vector<Followed>& followed) {
  for (const Followed& f : followed) {
    auto& stored = settings::State().timers[f.id];
    if (!stored) continue;
    if (f.typed) {
      const int64_t now_records = OccurrenceNowOrNext(TimerOfRecord(stored->data()));
      if (now_records != f.instant)
        dbsim::RetitleSchedule(f.id, RecordWord(stored->data(), 64), RecordWord(stored->data(), 68), now_records);
      continue;
    }
    const XPM_LocalTime local = settings::LocalTimeAt(f.instant);
    const int32_t words[9] = {local.second, local.minute,   local.hour,     local.day,            local.month,
                              local.year,   local.week_day, local.year_day, local.daylight_saving};
    // A start moved to the day before or after moves its week days with it.
    const int64_t days_moved = (DayOf(settings::LocalOf(f.instant)) - DayOf(TimerOfRecord(stored->data()).start)) / Day;
    const int32_t days = RecordWord(stored->data(), 56) & 0x7F;
    int32_t moved = days;
    if (days_moved == 1) moved = (days << 1 | days >> 6) & 0x7F;
    if (days_moved == -1) moved = (days >> 1 | days << 6) & 0x7F;
    std::memcpy(stored->data() + 8, words, sizeof words);
    if (moved != days) {
      const int32_t kept_bits = RecordWord(stored->data(), 56) & ~0x7F;
      const int32_t word = kept_bits | moved;
      std::memcpy(stored->data() + 56, &word, sizeof word);
    }
    if (f.id == OnTimerId) continue;
    XPM_TimerRecord record{};
    std::memcpy(record.bytes, stored->data(), XPM_TIMER_RECORD_SIZE);
    dbsim::RetimeSchedule(f.id, record);
  }
}

std::vector<bool> WrittenIds() {
  settings::Guard guard(lineup::Lock());
  std::vector<bool> written(XPM_TIMER_COUNT);
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) written[id] = settings::State().timers[id].has_value();
  return written;
}


bool RecordHolds(int id, const uint8_t* record) {
  const Timer timer = TimerOfRecord(record);
  if (id == OnTimerId || !timer.enabled || timer.times_type < TimesEveryday || timer.times_type > TimesWeekly)
    return true;
  return timer.duration >= 60 && timer.duration <= LongestDuration;
}

int32_t RecordWord(const uint8_t* record, int offset) {
  int32_t value = 0;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

std::tm RecordStart(const uint8_t* record) {
  std::tm broken{};
  broken.tm_sec = RecordWord(record, 8);
  broken.tm_min = RecordWord(record, 12);
  broken.tm_hour = RecordWord(record, 16);
  broken.tm_mday = RecordWord(record, 20);
  broken.tm_mon = RecordWord(record, 24);
  broken.tm_year = RecordWord(record, 28);
  return broken;
}

void Rearm() {
  Engine& engine = TheEngine();
  uint64_t generation = ++engine.generation;
  int64_t now = settings::InstantSeconds();
  engine.armed_at = now;
  std::optional<int64_t> next;
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) {
    std::optional<Timer> timer = TimerOf(id);
    if (!timer || !Runs(id, *timer)) continue;
    int64_t lead = Lead(id, *timer);
    auto seen = engine.handled.find(id);
    // An occurrence whose start has not come yet still gets its event, late
    // when the timer was written or the clock set inside its lead.
    for (auto start = NextStart(*timer, now); start; start = NextStart(*timer, *start + 1)) {
      if (seen != engine.handled.end() && seen->second >= *start) continue;
      int64_t event = std::max(*start - lead, now);
      next = std::min(next.value_or(event), event);
      break;
    }
  }
  if (!next) return;
  int64_t wait = std::min(*next - now, LongestWaitSeconds);
  lineup::After(static_cast<uint32_t>(wait * 1000), [generation] { Fire(generation); });
}

void ResumeUnderWay(const std::vector<Occurrence>& continued) {
  Engine& engine = TheEngine();
  // A start: no occurrence has had its event in this run yet, but those the
  // recorder goes on with by itself, which ask nothing.
  engine.handled.clear();
  for (const Occurrence& going_on : continued) engine.handled[going_on.timer_id] = going_on.start;
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) {
    std::optional<int64_t> start = OccurrenceUnderWay(id);
    if (!start) continue;
    auto seen = engine.handled.find(id);
    if (seen != engine.handled.end() && seen->second >= *start) continue;
    engine.handled[id] = *start;
    Act(id);
  }
}

std::optional<Occurrence> RecordedOccurrence(int timer_id, int64_t began) {
  if (timer_id <= OnTimerId || timer_id >= XPM_TIMER_COUNT) return std::nullopt;
  std::optional<Timer> timer = TimerOf(timer_id);
  // Switched on or not: the screens store a new timer switched off while
  // its recording starts, and switch it on once the recording runs.
  if (timer) timer->enabled = true;
  if (!timer || !Runs(timer_id, *timer)) return std::nullopt;
  // The recording's start is a local time, gone by: of the hour that autumn's
  // change repeats, the later one that has come.
  const int64_t now = settings::InstantSeconds();
  int64_t began_at = settings::InstantOf(began, false);
  if (began_at > now) began_at = settings::InstantOf(began, true);
  // The first occurrence whose end comes after the recording began (which
  // may be before its start, by the warning and the early start).
  const int64_t length = timer->duration + timer->end_delay;
  std::optional<int64_t> start = OccurrenceAround(*timer, began_at);
  if (!start || *start + length <= now) return std::nullopt;
  return Occurrence{timer_id, *start, *start + length};
}

bool RecordsFrom(int timer_id, const uint8_t* record, int64_t instant) {
  // The record the set holds is the one the timer records by; the row's may
  // be older than the edits made since.
  std::optional<Timer> timer = timer_id > OnTimerId && timer_id < XPM_TIMER_COUNT ? TimerOf(timer_id) : std::nullopt;
  if (!timer) timer = TimerOfRecord(record);
  std::optional<int64_t> start = NextStart(*timer, instant);
  return start && *start == instant;
}

std::optional<int64_t> RecordingEnd(int timer_id) {
  if (timer_id <= OnTimerId || timer_id >= XPM_TIMER_COUNT) return std::nullopt;
  std::optional<Timer> timer = TimerOf(timer_id);
  if (!timer || timer->duration <= 0) return std::nullopt;
  const int64_t now = settings::InstantSeconds(), length = timer->duration + timer->end_delay;
  auto seen = TheEngine().handled.find(timer_id);
  if (seen != TheEngine().handled.end() && seen->second + length > now) return seen->second + length;
  // A recording started without its event (Done or "Record now" inside the
  // timer's time) serves the occurrence under way.
  if (std::optional<int64_t> start = OccurrenceAround(*timer, now)) return *start + length;
  return now + length;
}

}  // namespace timers

extern "C" {

int XPM_GetTimer(int id, XPM_TimerRecord* record) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetTimer", "%d", id);
  if (call.Injected()) return call.Done(call.Injected());
  if (!record || !ValidId(id)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::optional<std::array<uint8_t, XPM_TIMER_RECORD_SIZE>> held = RecordOf(id);
  if (!held) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::memcpy(record->bytes, held->data(), XPM_TIMER_RECORD_SIZE);
  call.Out("{%s}", Words(record->bytes).c_str());
  return call.Done(0);
}

int XPM_SetTimer(int id, XPM_TimerRecord record) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetTimer", "%d, {%s}", id, Words(record.bytes).c_str());
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidId(id)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::vector<int32_t> overlaps;
  if (int refusal = TheEngine().checks ? Refusal(id, record.bytes, &overlaps) : 0) {
    TheEngine().refused_overlaps = overlaps;
    return call.Done(refusal);
  }
  TheEngine().refused_overlaps.clear();
  auto& stored = settings::State().timers[id];
  stored.emplace();
  std::memcpy(stored->data(), record.bytes, XPM_TIMER_RECORD_SIZE);
  if (id != OnTimerId) dbsim::AdoptSchedule(id, record);
  // A timer written anew starts afresh.
  TheEngine().handled.erase(id);
  timers::Rearm();
  return call.Done(0);
}

void XPMSIM_CheckTimers(int on) {
  settings::Guard guard(lineup::Lock());
  TheEngine().checks = on != 0;
}

int DB_Get_TimerId(int* id) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("DB_Get_TimerId");
  if (call.Injected()) return call.Done(call.Injected());
  if (!id) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Timer 0 is the on-timer; recordings take the others, but never the id a
  // stored schedule is kept under, whose row a new timer would take over.
  std::vector<int32_t> claimed = dbsim::ScheduleTimerIds();
  for (int n = 1; n < XPM_TIMER_COUNT; ++n)
    if (!settings::State().timers[n] && !dbsim::IsTimerCheckedOut(n) &&
        std::find(claimed.begin(), claimed.end(), n) == claimed.end()) {
      *id = n;
      call.Out("%d", n);
      return call.Done(0);
    }
  return call.Done(XPM_ERR_BUSY);
}

}  // extern "C"
