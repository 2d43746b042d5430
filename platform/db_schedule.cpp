/*
 * Keeps one row for each recording timer, found by timer id, with the schedule id, channel name,
 * title and description that the timer's own record lacks. TakeRecord copies the times and channel
 * out of the record, so a row follows its timer whenever the two are brought together again. One
 * mutex guards the rows, the check-out flags and the list of timers now recording; the calls that
 * need the guide or the settings do that work outside it or take the settings lock first. The DB_
 * calls are counted and may be made to fail through dbsim::Call. Loading expects the timers and
 * the recording under way to be in place already.
 */
#include "platform/db_schedule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/db_internal.h"
#include "platform/db_records.h"
#include "platform/recording_internal.h"
#include "platform/set_state.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"
#include "platform/timer_internal.h"

namespace {

// Recordings that can run at the same moment; one more than this makes a conflict.
constexpr int Tuners = 2;

struct ScheduledShows {
  std::map<int32_t, DBSIM_ScheduledRow> rows;  // by timer id
  // Indexed by timer id, so every caller tests the range before touching it.
  bool checked_out[DB_TIMER_ID_COUNT] = {};
  // Only counts up while the state lives, so deleting a row does not free its id for the next
  // insert.
  int32_t next_schedule_id = 500;
  // Replaced as a whole by SetRecordingTimers; nothing here checks that an id in it has a row.
  std::vector<int32_t> recording;  // timers recording now
};

// The mutex is not recursive: a function that holds it must not call another one here that takes
// it.
std::mutex& ScheduleLock() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold ScheduleLock for as long as they use the reference.
ScheduledShows& ScheduleState() {
  static ScheduledShows schedule;
  return schedule;
}

// Byte offsets read in this file: 4 switched on (low byte), 52 length in seconds, 60 tuner, 64 and
// 68 major and minor, 76 times type, 88 cable.
int32_t Word(const XPM_TimerRecord& record, int offset) { return timers::RecordWord(record.bytes, offset); }

// A text that must fit its buffer with the terminator.
bool Fits(const char* text, size_t size) { return text && strnlen(text, size) < size; }

// The row of a timer, after the call has been counted; null when there is none.
DBSIM_ScheduledRow* Row(int32_t timer_id) {
  // The pointer is good only under the lock and until the row is erased; inserting other timers
  // does not move it, as map entries stay in place.
  auto found = ScheduleState().rows.find(timer_id);
  return found == ScheduleState().rows.end() ? nullptr : &found->second;
}

// A change of the rows is kept with the timers: declared before the rows'
// lock is taken, it asks for the write once that lock is given back.
struct KeepRows {
  // Held as a pointer and not copied, so it is given string literals.
  const char* function;
  // Locals are destroyed in reverse order, so this runs after a lock guard declared later has let
  // go, on every way out of the function.
  ~KeepRows() { set_state::CallDone(function); }
};

// The row's times and channel as its timer record gives them.
void TakeRecord(DBSIM_ScheduledRow& row, const XPM_TimerRecord& record) {
  // The schedule id and the texts are left alone, which lets a timer be retimed without losing its
  // title.
  row.record = record;
  // Only the low byte counts: a word of 0x100 reads as switched off.
  row.active = Word(record, 4) & 0xFF ? 1 : 0;
  row.times_type = Word(record, 76);
  row.duration = Word(record, 52);
  // timegm applies no zone, so start_seconds is the record's own date and time counted as if it
  // were UTC.
  std::tm start = timers::RecordStart(record.bytes);
  row.start_seconds = static_cast<int64_t>(timegm(&start));
  row.tuner = Word(record, 60) != 0;
  row.major = Word(record, 64);
  row.minor = Word(record, 68);
}

// Common body of the DB_Update calls: an injected status ends the call before the row is looked
// up, and `change` runs under the lock and answers false to refuse its argument. Only the row's
// own fields change; the timer record copied into it stays as it was.
template <class Change>
int UpdateScheduled(dbsim::Call& call, int32_t timer_id, Change change) {
  if (call.Injected()) return call.Done(call.Injected());
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow* row = Row(timer_id);
  if (!row) return call.Done(DB_ERR_NOT_FOUND);
  return call.Done(change(*row) ? 0 : DB_ERR_INVALID_ARGUMENT);
}

}  // namespace

namespace dbsim {

// Ids of the timers that at some moment share the set with more recordings than it has tuners, in
// start order. With A from 0 to 60, B from 30 to 90, C from 50 to 80 and D from 80 to 120, three
// run at 50, so A, B and C conflict. At 80 only B and D run, so D does not.
std::vector<int32_t> ConflictingTimers() {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  struct Active {
    int32_t id;
    int64_t start, end;
  };
  std::vector<Active> active;
  // Timers switched off or without a length take up no tuner.
  for (const auto& [id, row] : ScheduleState().rows)
    if (row.active && row.duration > 0) active.push_back({id, row.start_seconds, row.start_seconds + row.duration});
  // Stable, so timers with the same start stay in the order of their ids.
  std::stable_sort(active.begin(), active.end(), [](const Active& a, const Active& b) { return a.start < b.start; });
  std::vector<int32_t> ids;
  for (const Active& row : active) {
    // The busiest moments of a recording are the starts of those under way then.
    bool conflict = false;
    for (const Active& at : active) {
      // The end is exclusive: a recording starting just as another ends does not overlap it.
      if (at.start < row.start || at.start >= row.end) continue;
      int busy = 0;
      // The recording being judged is counted too, which is why the limit is compared with the
      // full number of tuners.
      for (const Active& other : active) busy += other.start <= at.start && at.start < other.end;
      conflict = conflict || busy > Tuners;
    }
    if (conflict) ids.push_back(row.id);
  }
  return ids;
}

bool IsTimerCheckedOut(int32_t timer_id) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  // The range test comes first and guards the index; an id outside it reads as not checked out.
  return timer_id >= 0 && timer_id < DB_TIMER_ID_COUNT && ScheduleState().checked_out[timer_id];
}

// Rows are keyed by timer id, so a schedule id has to be searched for.
bool DeleteTimerSchedule(int32_t schedule_id) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  auto& rows = ScheduleState().rows;
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if (it->second.schedule_id == schedule_id) {
      // Erasing ends the iterator, so the function returns at once and does not step on.
      rows.erase(it);
      return true;
    }
  return false;
}

// When several timers record the programme, the one with the lowest id is given. Rows switched off
// are found too and say so in their answer; `found` may be null when only the yes or no matters.
bool FindTimerSchedule(int64_t instant, int32_t major, int32_t minor, TimerSchedule* found) {
  // The occurrences follow the set's zone: its lock comes first.
  settings::Guard set(lineup::Lock());
  std::lock_guard<std::mutex> guard(ScheduleLock());
  for (const auto& [id, row] : ScheduleState().rows)
    if (row.major == major && row.minor == minor && timers::RecordsFrom(id, row.record.bytes, instant)) {
      // Whole minutes, rounded down: 5430 seconds give 90.
      if (found) *found = TimerSchedule{id, row.schedule_id, row.active, row.times_type, row.duration / 60, row.tuner};
      return true;
    }
  return false;
}

// Returns copies, so the caller can work on the list without the lock.
std::vector<TimerRow> TimerRows() {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  const ScheduledShows& state = ScheduleState();
  std::vector<TimerRow> rows;
  for (const auto& [id, row] : state.rows) {
    TimerRow out;
    out.timer_id = id;
    out.schedule_id = row.schedule_id;
    out.active = row.active;
    out.times_type = row.times_type;
    out.tuner = row.tuner;
    // The row has no field of its own for this, so it is read from the stored record.
    out.cable = Word(row.record, 88) == 1;
    out.major = row.major;
    out.minor = row.minor;
    out.start = row.start_seconds;
    out.minutes = row.duration / 60;
    bool recording = std::find(state.recording.begin(), state.recording.end(), id) != state.recording.end();
    // Recording comes before switched on: a timer switched off during its recording still gives 1.
    out.status = recording ? 1 : row.active ? 18 : 0;
    out.channel = row.channel_name;
    out.title = row.title;
    out.description = row.description;
    rows.push_back(std::move(out));
  }
  return rows;
}

void DropFinishedTimerRows(int64_t seconds) {
  // A row of this times type is finished once its one recording has ended; rows of other types
  // stay however old their start is.
  constexpr int32_t kOnce = 4;
  std::lock_guard<std::mutex> guard(ScheduleLock());
  ScheduledShows& state = ScheduleState();
  for (auto it = state.rows.begin(); it != state.rows.end();) {
    const DBSIM_ScheduledRow& row = it->second;
    // A recording still under way keeps its row even past its planned end.
    bool recording = std::find(state.recording.begin(), state.recording.end(), it->first) != state.recording.end();
    // A row starting at 1000 with 600 seconds is over at 1600, not yet at 1599.
    bool over = row.start_seconds + row.duration <= seconds;
    // erase gives the following row, so the loop head has no step of its own.
    it = row.times_type == kOnce && over && !recording ? state.rows.erase(it) : std::next(it);
  }
}

void SetRecordingTimers(const std::vector<int32_t>& timer_ids) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  ScheduleState().recording = timer_ids;
}

// Writes only what the timer's record cannot give back, under keys such as "schedule.7.title";
// times and channel are taken from the timer again on loading.
void SaveTimerRows(state_text::Writer& out) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  const ScheduledShows& state = ScheduleState();
  out.Int("schedule.next_id", state.next_schedule_id);
  for (const auto& [id, row] : state.rows) {
    std::string key = "schedule." + std::to_string(id) + ".";
    out.Int(key + "id", row.schedule_id);
    out.Text(key + "channel", row.channel_name);
    out.Text(key + "title", row.title);
    out.Text(key + "description", row.description);
  }
}

// Works in two passes: the stored rows are read and checked first, then the timers are walked to
// pick the rows that stay. The result is built aside and replaces the live rows only at the end.
void LoadTimerRows(state_text::Reader& in) {
  int next_id = 500;
  in.Int("schedule.next_id", next_id, 0, 1 << 30);
  std::map<int32_t, DBSIM_ScheduledRow> rows;
  // `seen` holds the ids already read, `fallen` those whose row was dropped and whose timer must
  // go as well.
  std::set<int32_t> seen, fallen;
  for (const std::string& rest : in.KeysAfter("schedule.")) {
    size_t dot = rest.find('.');
    if (rest == "next_id") continue;
    // atoi accepts "07" or "7x" as 7 and gives 0 for plain text, so the id is turned back into
    // text and compared: "7.title" passes, "07.title" is dropped.
    int id = std::atoi(rest.c_str());
    if (dot == std::string::npos || rest.substr(0, dot) != std::to_string(id) || id < 0 ||
        id >= DB_TIMER_ID_COUNT) {
      in.Drop("schedule." + rest);
      continue;
    }
    // The first key met for an id reads the whole row, so its other keys are passed over.
    if (!seen.insert(id).second) continue;
    // A row's keys stand or fall together; a timer without its row gets one
    // as a timer written just before a stop does.
    std::string key = "schedule." + std::to_string(id) + ".";
    // Taken before the first check of the row, so that the later Falls covers its id and all its
    // texts.
    const size_t mark = in.Mark();
    // A row without its schedule id counts as damaged, even if its texts are there.
    if (!in.Has(key + "id")) in.Drop(key + "id");
    DBSIM_ScheduledRow row{};
    int schedule_id = 0;
    // The upper bound leaves room for the `schedule_id + 1` below without overflow.
    in.Int(key + "id", schedule_id, 0, 1 << 30);
    row.schedule_id = schedule_id;
    std::string channel, title, description;
    // One less than the buffer keeps room for the terminator, here and for the two texts below.
    in.Text(key + "channel", channel, sizeof row.channel_name - 1);
    in.Text(key + "title", title, sizeof row.title - 1);
    in.Text(key + "description", description, sizeof row.description - 1);
    if (in.Falls(mark, "schedule." + std::to_string(id))) {
      fallen.insert(id);
      continue;
    }
    std::snprintf(row.channel_name, sizeof row.channel_name, "%s", channel.c_str());
    std::snprintf(row.title, sizeof row.title, "%s", title.c_str());
    std::snprintf(row.description, sizeof row.description, "%s", description.c_str());
    rows[id] = row;
    // Keeps new ids clear of the loaded ones even if the stored counter is behind: with 500 stored
    // and a row 503, the next is 504.
    next_id = std::max(next_id, schedule_id + 1);
  }
  // The timers were taken just before: they decide which rows stand.
  settings::Model& m = settings::State();
  int64_t now = settings::ClockSeconds();
  // So was the recording under way, which always has its row.
  const std::vector<int32_t> under_way = recording::CutTimers();
  std::map<int32_t, DBSIM_ScheduledRow> kept;
  // Only rows reached by this walk are kept, so a stored row whose timer is not set disappears.
  for (int id = 1; id < DB_TIMER_ID_COUNT && id < XPM_TIMER_COUNT; ++id) {
    if (!m.timers[id]) continue;
    XPM_TimerRecord record{};
    std::memcpy(record.bytes, m.timers[id]->data(), XPM_TIMER_RECORD_SIZE);
    // A blank record is a timer given back: its row goes with it.
    int32_t times_type = Word(record, 76);
    // AdoptSchedule makes the same test; the two must agree on what a blank record is.
    if (times_type < 1 || times_type > 5 || Word(record, 52) <= 0) continue;
    // A timer and its row are taken together: a timer whose row was dropped
    // would come back without its programme's title.
    if (fallen.count(id)) {
      m.timers[id].reset();
      in.Drop("timer." + std::to_string(id));
      continue;
    }
    auto found = rows.find(id);
    DBSIM_ScheduledRow row{};
    if (found != rows.end()) {
      row = found->second;
    } else {
      // A timer written just before the set stopped, without its row: one
      // switched off gets it only for its recording under way (a kill while
      // "Record now" starts over a conflict).
      if (!(Word(record, 4) & 0xFF) && std::find(under_way.begin(), under_way.end(), id) == under_way.end())
        continue;
      // All stored rows have been read by now, so this id cannot meet one of theirs.
      row.schedule_id = next_id++;
      std::snprintf(row.title, sizeof row.title, "%s", "---");
      std::snprintf(row.channel_name, sizeof row.channel_name, "%s", "---");
      XPM_ChannelInfo info{};
      // Zero means the channel was found; otherwise the name stays "---". The length is measured
      // with strnlen because the name may fill its field without a terminator.
      if (XPM_GetChannelInfo(Word(record, 64), Word(record, 68), &info) == 0)
        std::snprintf(row.channel_name, sizeof row.channel_name, "%.*s",
                      static_cast<int>(strnlen(info.name, sizeof info.name)), info.name);
    }
    TakeRecord(row, record);
    constexpr int32_t kOnce = 4;
    // Holds only for timers without a stored row: a single recording already over is not worth a
    // new one. A stored row is kept here even when its time has passed.
    if (found == rows.end() && row.times_type == kOnce && row.start_seconds + row.duration <= now) continue;
    kept[id] = row;
  }
  // Taken only now, so the channel lookup and the other calls above run without the rows' lock.
  std::lock_guard<std::mutex> guard(ScheduleLock());
  ScheduledShows& state = ScheduleState();
  // The check-out flags and the list of timers recording are not part of the load and stay as they
  // are.
  state.rows = std::move(kept);
  state.next_schedule_id = next_id;
}

// Gives a timer that has no row one made from its schedule's key and texts. A row already there is
// left untouched.
void AdoptSchedule(int32_t timer_id, const XPM_TimerRecord& record) {
  // A blank record gives the timer back: its schedule goes with it.
  int32_t times_type = Word(record, 76);
  if (times_type < 1 || times_type > 5 || Word(record, 52) <= 0) return;
  {
    // Held in a block of its own, so the lock is free again before ScheduleTexts is called.
    std::lock_guard<std::mutex> guard(ScheduleLock());
    if (Row(timer_id)) return;
  }
  int32_t key = 0;
  std::string channel, title, description;
  // Without texts no row is made, and as `keep` is declared further down, no write is asked for
  // either.
  if (!ScheduleTexts(timer_id, &key, &channel, &title, &description)) return;
  KeepRows keep{"AdoptSchedule"};
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow row{};
  // The id is the schedule's own key; next_schedule_id is not used up.
  row.schedule_id = key;
  TakeRecord(row, record);
  std::snprintf(row.channel_name, sizeof row.channel_name, "%s", channel.c_str());
  std::snprintf(row.title, sizeof row.title, "%s", title.c_str());
  std::snprintf(row.description, sizeof row.description, "%s", description.c_str());
  ScheduleState().rows[timer_id] = row;
}

// Takes over the new times and channel and keeps the schedule id and texts; a timer without a row
// does not get one.
void RetimeSchedule(int32_t timer_id, const XPM_TimerRecord& record) {
  KeepRows keep{"RetimeSchedule"};
  std::lock_guard<std::mutex> guard(ScheduleLock());
  if (DBSIM_ScheduledRow* row = Row(timer_id)) TakeRecord(*row, record);
}

void RetitleSchedule(int32_t timer_id, int32_t major, int32_t minor, int64_t instant) {
  // The guide first, under its own lock, never inside the rows'.
  std::string title = "---", description = "---";
  // No programme or an empty title blanks both texts, so a description never stands without its
  // title.
  if (!ProgrammeOnAir(major, minor, instant, &title, &description) || title.empty()) title = description = "---";
  KeepRows keep{"RetitleSchedule"};
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow* row = Row(timer_id);
  if (!row) return;
  std::snprintf(row->title, sizeof row->title, "%s", title.c_str());
  std::snprintf(row->description, sizeof row->description, "%s", description.c_str());
}

// A copy, so later changes of the list do not reach the caller.
std::vector<int32_t> RecordingTimers() {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  return ScheduleState().recording;
}

}  // namespace dbsim

extern "C" {

// A second insert for the same timer replaces its whole row and gives it a new schedule id. The
// two unnamed arguments are not used.
int DB_Insert_Scheduled_Data(int32_t timer_id, XPM_TimerRecord record, int32_t, int32_t, const char* channel_name,
                             const char* title, const char* description) {
  // Runs before the arguments are checked, so null texts are logged as empty ones: a null given to
  // %s is undefined.
  dbsim::Call call("DB_Insert_Scheduled_Data", timer_id, "%d, {%d %d %d}, \"%.36s\", \"%.63s\"", timer_id,
                   Word(record, 4), Word(record, 64), Word(record, 68), channel_name ? channel_name : "",
                   title ? title : "");
  if (call.Injected()) return call.Done(call.Injected());
  // Texts too long are refused, not cut. The test comes before the counter is touched, so a
  // refused insert uses up no schedule id.
  if (timer_id < 0 || timer_id >= DB_TIMER_ID_COUNT || !Fits(channel_name, DB_CHANNEL_NAME_SIZE) ||
      !Fits(title, DB_SCHEDULE_TITLE_SIZE) || !Fits(description, DB_DESCRIPTION_SIZE))
    return call.Done(DB_ERR_INVALID_ARGUMENT);
  KeepRows keep{"DB_Insert_Scheduled_Data"};
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow row{};
  row.schedule_id = ScheduleState().next_schedule_id++;
  TakeRecord(row, record);
  std::snprintf(row.channel_name, sizeof row.channel_name, "%s", channel_name);
  std::snprintf(row.title, sizeof row.title, "%s", title);
  std::snprintf(row.description, sizeof row.description, "%s", description);
  ScheduleState().rows[timer_id] = row;
  return call.Done(0);
}

int DB_Update_Scheduled_Show_Dayofweek(int32_t timer_id, int32_t times_type) {
  // Declared before the call and outside UpdateScheduled, whose lock is therefore free when the
  // write is asked for; this happens after a failed update too. The other updates follow the same
  // order.
  KeepRows keep{"DB_Update_Scheduled_Show_Dayofweek"};
  dbsim::Call call("DB_Update_Scheduled_Show_Dayofweek", timer_id, "%d, %d", timer_id, times_type);
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    row.times_type = times_type;
    return true;
  });
}

// The duration is in seconds, as in the timer record, not in the minutes the show lists give.
int DB_Update_Scheduled_Show_Duration(int32_t timer_id, int32_t duration) {
  KeepRows keep{"DB_Update_Scheduled_Show_Duration"};
  dbsim::Call call("DB_Update_Scheduled_Show_Duration", timer_id, "%d, %d", timer_id, duration);
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    row.duration = duration;
    return duration >= 0;
  });
}

// Counted like the start TakeRecord works out: the timer's date and time with no zone applied.
int DB_Update_Scheduled_Show_Starttime(int32_t timer_id, int64_t start_seconds) {
  KeepRows keep{"DB_Update_Scheduled_Show_Starttime"};
  dbsim::Call call("DB_Update_Scheduled_Show_Starttime", timer_id, "%d, %lld", timer_id, static_cast<long long>(start_seconds));
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    row.start_seconds = start_seconds;
    return true;
  });
}

int DB_Update_Scheduled_Show_TunerId(int32_t timer_id, int32_t tuner) {
  KeepRows keep{"DB_Update_Scheduled_Show_TunerId"};
  dbsim::Call call("DB_Update_Scheduled_Show_TunerId", timer_id, "%d, %d", timer_id, tuner);
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    row.tuner = tuner;
    return true;
  });
}

// Both numbers change under one lock, so no reader sees the major of one channel with the minor of
// another.
int DB_Update_Scheduled_Show_Channel(int32_t timer_id, int32_t major, int32_t minor) {
  KeepRows keep{"DB_Update_Scheduled_Show_Channel"};
  dbsim::Call call("DB_Update_Scheduled_Show_Channel", timer_id, "%d, %d, %d", timer_id, major, minor);
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    row.major = major;
    row.minor = minor;
    return true;
  });
}

int DB_Update_Scheduled_Show_Station(int32_t timer_id, const char* name) {
  KeepRows keep{"DB_Update_Scheduled_Show_Station"};
  dbsim::Call call("DB_Update_Scheduled_Show_Station", timer_id, "%d, \"%.63s\"", timer_id, name ? name : "");
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    // Tested before the row is written, so a null or overlong name leaves the old one in place.
    if (!Fits(name, DB_STATION_SIZE)) return false;
    std::snprintf(row.channel_name, sizeof row.channel_name, "%s", name);
    return true;
  });
}

int DB_Update_Scheduled_Show_Title(int32_t timer_id, const char* title) {
  KeepRows keep{"DB_Update_Scheduled_Show_Title"};
  dbsim::Call call("DB_Update_Scheduled_Show_Title", timer_id, "%d, \"%.127s\"", timer_id, title ? title : "");
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    // As for the station: a refused title leaves the row unchanged.
    if (!Fits(title, DB_PROGRAM_TITLE_SIZE)) return false;
    std::snprintf(row.title, sizeof row.title, "%s", title);
    return true;
  });
}

int DB_Update_Scheduled_Show_Active(int32_t timer_id, int32_t active) {
  KeepRows keep{"DB_Update_Scheduled_Show_Active"};
  dbsim::Call call("DB_Update_Scheduled_Show_Active", timer_id, "%d, %d", timer_id, active);
  return UpdateScheduled(call, timer_id, [&](DBSIM_ScheduledRow& row) {
    // Any non-zero value is stored as one, so readers can treat it as a plain yes or no.
    row.active = active != 0;
    return true;
  });
}

// Needs no row for the timer, and checking out one that is already out succeeds again.
int DB_CheckOut_Timer(int32_t timer_id) {
  dbsim::Call call("DB_CheckOut_Timer", timer_id, "%d", timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (timer_id < 0 || timer_id >= DB_TIMER_ID_COUNT) return call.Done(DB_ERR_INVALID_ARGUMENT);
  std::lock_guard<std::mutex> guard(ScheduleLock());
  ScheduleState().checked_out[timer_id] = true;
  return call.Done(0);
}

// Clears the flag whether or not it was set; only an id out of range is refused.
int DB_CheckIn_Timer(int32_t timer_id) {
  dbsim::Call call("DB_CheckIn_Timer", timer_id, "%d", timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (timer_id < 0 || timer_id >= DB_TIMER_ID_COUNT) return call.Done(DB_ERR_INVALID_ARGUMENT);
  std::lock_guard<std::mutex> guard(ScheduleLock());
  ScheduleState().checked_out[timer_id] = false;
  return call.Done(0);
}

// `schedule_id` is written on success only; on any error the caller's value stays.
int DB_Get_ScheduledID(int32_t timer_id, int32_t* schedule_id) {
  dbsim::Call call("DB_Get_ScheduledID", timer_id, "%d", timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (!schedule_id) return call.Done(DB_ERR_INVALID_ARGUMENT);
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow* row = Row(timer_id);
  if (!row) return call.Done(DB_ERR_NOT_FOUND);
  *schedule_id = row->schedule_id;
  return call.Done(0);
}

void DBSIM_ResetSchedule(void) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  // Swaps in a fresh state: rows, check-out flags and recording list are emptied and the schedule
  // ids start from 500 again.
  ScheduleState() = ScheduledShows{};
}

// Hands out a copy and is not counted as a database call. A null `row` gives the same status as a
// timer without a row.
int DBSIM_GetScheduledRow(int32_t timer_id, DBSIM_ScheduledRow* row) {
  std::lock_guard<std::mutex> guard(ScheduleLock());
  DBSIM_ScheduledRow* found = Row(timer_id);
  if (!found || !row) return DB_ERR_NOT_FOUND;
  *row = *found;
  return 0;
}

int DBSIM_IsTimerCheckedOut(int32_t timer_id) { return dbsim::IsTimerCheckedOut(timer_id) ? 1 : 0; }

}  // extern "C"
