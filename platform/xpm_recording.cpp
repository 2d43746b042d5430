#include "platform/xpm_recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/clock_rules.h"
#include "platform/control.h"
#include "platform/db_internal.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/disk_tools_internal.h"
#include "platform/media_disks.h"
#include "platform/paths.h"
#include "platform/psl_internal.h"
#include "platform/recording_internal.h"
#include "platform/safe_file.h"
#include "platform/set_state.h"
#include "platform/timer_internal.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_time.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_tvstate.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
namespace fs = std::filesystem;

constexpr int32_t MaxSpeed = 32;
constexpr int32_t TimeshiftSkipMs = 30000;
// Time-shift trick speeds double with each press up to this, then play again.
constexpr int32_t TimeshiftMaxSpeed = 256;
// Recording status reported when a timer recording has recorded its programme.
constexpr int32_t RecordStatusComplete = 19;
// Recording statuses the set reports when the disk stops a recording: full, or failed.
constexpr int32_t RecordStatusNoSpace = 5, RecordStatusFailed = 12;
// Recording statuses the set reports when time-shift starts and stops.
constexpr int32_t RecordStatusTimeshiftStart = 13, RecordStatusTimeshiftStop = 14;
constexpr int32_t TimesTypeEveryday = 1, TimesTypeOnce = 4, TimesTypeWeekly = 5;
// How often a recording under way writes what it recorded.
constexpr uint32_t kGrowthMs = 5000;

enum PlayState { Stopped = 0, Playing = 1, Paused = 2, Forward = 3, Backward = 4, AtEnd = 5 };

struct Recorder {
  bool active = false;
  int32_t major = 0, minor = 0;
  uint64_t started = 0;
  std::string file;  // set path
  std::string channel;
  int64_t start_seconds = 0;
  int32_t timer_id = -1;     // the timer this recording serves
  int32_t armed_timer = -1;  // armed by XPM_Set_Timer_Record_Valid for the next recording
  int32_t status = 0;
  int number = 0;  // which recording of the set this is
  uint64_t written = 0;  // bytes its file holds for certain
  uint64_t earlier_ms = 0;  // recorded before a kill cut it, when it goes on
};

// A recording a kill cut, to go on in its file when its disk is in.
struct CutRecording {
  bool pending = false;
  std::string file;  // set path
  std::string channel;
  int32_t major = 0, minor = 0;
  int64_t start_seconds = 0;
  int32_t timer_id = -1;
};

struct Timeshift {
  bool active = false;
  int32_t tuner = 0;
  uint64_t started = 0;
  uint64_t anchor = 0;
  int64_t delay_ms = 0;  // behind live, at `anchor`
  int32_t rate = 1;      // 0 paused
};

struct State {
  Recorder recorders[2];
  CutRecording cut[2];
  Timeshift timeshift;
  int32_t forward_skip = 30, backward_skip = 30;
  uint8_t record_all[2] = {0, 0};
  uint8_t interval = 60;
  int32_t active_timers[2] = {0, 0};
  std::map<int32_t, int> wake;
  int power_key = 1;
  int power_off = 0;
  int source_record = 0;
  int recordings_made = 0;
};

State& Sim() {
  static State state;
  return state;
}

}  // namespace

namespace recording {

std::string HostOf(const std::string& set_path) {
  char host[4096];
  return TV_MapSetPath(set_path.c_str(), host, sizeof host) == 0 ? host : "";
}

// The disk folders of the set, in name order.
std::vector<std::string> Disks() {
  std::vector<std::string> disks;
  std::string host = HostOf("/mnt/removable");
  if (host.empty()) return disks;
  SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& entry) {
    if (entry.kind == SafeFile::NameKind::Folder && entry.name.rfind("usb", 0) == 0)
      disks.push_back("/mnt/removable/" + entry.name);
    return true;
  });
  std::sort(disks.begin(), disks.end());
  return disks;
}

// The host path of a file on a mounted disk; empty for a path that leaves
// the disk, by ".." or by a link.
std::string DiskFile(const char* path) {
  if (!path || !*path) return "";
  std::string host = HostOf(path);
  if (host.empty()) return "";
  std::error_code error;
  fs::path real = fs::weakly_canonical(host, error);
  if (error) return "";
  for (const std::string& disk : Disks()) {
    fs::path root = fs::weakly_canonical(HostOf(disk), error);
    if (error) continue;
    auto mismatch = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (mismatch.first == root.end() && real != root) return real.string();
  }
  return "";
}

}  // namespace recording

namespace {

using recording::Disks;
using recording::DiskFile;
using recording::HostOf;

int64_t TimeshiftBuffered(const Timeshift& t) {
  int64_t limit = int64_t{Sim().interval} * 60 * 1000;
  return std::min<int64_t>(static_cast<int64_t>(lineup::Now() - t.started), limit);
}

// Brings the play head up to now: playing at rate r it falls behind live by
// (1 - r) for every millisecond; it cannot pass live nor the buffer's start.
void Reanchor(Timeshift& t) {
  int64_t elapsed = static_cast<int64_t>(lineup::Now() - t.anchor);
  t.delay_ms += (1 - t.rate) * elapsed;
  int64_t buffered = TimeshiftBuffered(t);
  if (t.delay_ms <= 0 && t.rate != 0) {
    t.delay_ms = 0;
    t.rate = 1;
  }
  if (t.delay_ms >= buffered) {
    t.delay_ms = buffered;
    if (t.rate < 0) t.rate = 1;
  }
  t.anchor = lineup::Now();
}

// The rate step the status reports: 1 at normal speed or paused, k + 1 at
// 2^k times in either direction.
int32_t TimeshiftRateStep(int32_t rate) {
  int32_t step = 1;
  for (int32_t speed = rate < 0 ? -rate : rate; speed > 1; speed /= 2) ++step;
  return step;
}

// The time-shift's own play states: 1 pause, 2 play, 3 fast forward, 5
// fast backward (4 and 6, the slow speeds, this buffer has not).
enum TimeshiftState { TimeshiftStopped = 0, TimeshiftPaused = 1, TimeshiftPlaying = 2, TimeshiftForward = 3,
                      TimeshiftBackward = 5 };

int TimeshiftPlayState(const Timeshift& t) {
  return !t.active      ? TimeshiftStopped
         : t.rate == 0  ? TimeshiftPaused
         : t.rate > 1   ? TimeshiftForward
         : t.rate < 0   ? TimeshiftBackward
                        : TimeshiftPlaying;
}

void SetTvState(int32_t tuner) {
  State& s = Sim();
  int32_t state = 1;
  // A running buffer is time-shift even while playback stands at its live
  // point: the trick keys and the stop still act on it.
  if (s.recorders[tuner].active) state = 3;
  else if (s.timeshift.active && s.timeshift.tuner == tuner) state = 2;
  XPMSIM_SetTVState(tuner, state);
}

// The set's local clock in seconds, as the recordings' lists count them.
int64_t LocalSeconds() { return settings::ClockSeconds(); }

bool ValidTuner(int32_t tuner) { return tuner == 0 || tuner == 1; }

// The status a refused recording file answers, and the recording status the
// set reports when the disk stops one under way.
int32_t DiskRefusal(int error) { return error == ENOSPC || error == EDQUOT ? XPM_ERR_NO_SPACE : XPM_ERR_DISK; }
int32_t DiskStopStatus(int error) {
  return error == ENOSPC || error == EDQUOT ? RecordStatusNoSpace : RecordStatusFailed;
}

// Gives the file of a recording this size; 0, or the errno.
int SizeRecordingFile(const std::string& file, uint64_t bytes) {
  std::string host = HostOf(file);
  return host.empty() ? ENOENT : SafeFile::Resize(host.c_str(), bytes);
}

// Removes a recording's file that holds nothing through the set's file
// layer; what else stands under its name (a link, a folder) stays.
void RemoveRecordingFile(const std::string& file) {
  std::string host = HostOf(file);
  uint64_t bytes = 0;
  if (!host.empty() && SafeFile::SizeOf(host.c_str(), bytes) == SafeFile::ReadResult::Ok && bytes == 0)
    SafeFile::CurrentMedium().Unlink(host.c_str());
}

// What a recording under way has recorded so far, in its file's bytes.
uint64_t RecordedBytes(const Recorder& r) {
  return (r.earlier_ms + (lineup::Now() - r.started)) / 1000 * XPM_RECORDING_BYTES_PER_SECOND;
}

// The recording ends: its file gets the bytes of the time recorded (sparse)
// and the show joins the recorded list of its folder. When the disk refuses
// them (or stopped the recording with `error`) the show keeps what the file
// held already and the set says why; a show that holds nothing is not kept.
// 0, or the errno of the disk.
int FinishRecording(int32_t tuner, int error = 0) {
  Recorder& r = Sim().recorders[tuner];
  if (!r.active) return 0;
  r.active = false;
  if (error == 0) {
    uint64_t bytes = RecordedBytes(r);
    error = SizeRecordingFile(r.file, bytes);
    if (error == 0) r.written = bytes;
  }
  if (error != 0)
    std::fprintf(stderr, "simulated recorder: cannot write %s: %s\n", r.file.c_str(), std::strerror(error));
  size_t slash = r.file.rfind('/');
  std::string folder = r.file.substr(0, slash);
  uint64_t seconds = r.written / XPM_RECORDING_BYTES_PER_SECOND;
  if (seconds == 0) {
    RemoveRecordingFile(r.file);
    dbsim::DropRecordingUnderWay(folder.c_str(), r.file.substr(slash + 1));
  } else {
    dbsim::AddRecording(folder.c_str(), tuner, r.major, r.minor, r.start_seconds,
                        static_cast<int32_t>((seconds + 59) / 60), r.channel, r.file.substr(slash + 1));
  }
  SetTvState(tuner);
  if (error != 0) lineup::ReportWords(XPM_KIND_RECORD_STATUS, {tuner, 0, DiskStopStatus(error)});
  return error;
}

// The times type of a timer the set holds; 0 for none.
int32_t TimesTypeOf(int32_t timer_id) {
  if (timer_id < 0 || timer_id >= XPM_TIMER_COUNT || !settings::State().timers[timer_id]) return 0;
  return timers::RecordWord(settings::State().timers[timer_id]->data(), 76);
}

bool Repeats(int32_t timer_id) {
  const int32_t times_type = TimesTypeOf(timer_id);
  return times_type >= TimesTypeEveryday && times_type <= TimesTypeWeekly && times_type != TimesTypeOnce;
}

// A timer recording is over: a timer that ran once gives its id back to the
// database; a repeating one keeps it for its next occurrence.
void ReleaseTimer(int32_t timer_id) {
  if (TimesTypeOf(timer_id) == TimesTypeOnce) DB_CheckIn_Timer(timer_id);
}

// The file of a recording under way holds what was recorded so far, as a
// recorder's does: a set killed during it keeps that much. A disk that
// refuses more ends the recording there.
void GrowRecording(int32_t tuner, int number) {
  lineup::After(kGrowthMs, [tuner, number] {
    Recorder& r = Sim().recorders[tuner];
    if (!r.active || r.number != number) return;
    uint64_t bytes = RecordedBytes(r);
    if (int error = SizeRecordingFile(r.file, bytes); error != 0) {
      int32_t timer_id = r.timer_id;
      r.timer_id = -1;
      FinishRecording(tuner, error);
      ReleaseTimer(timer_id);
      return;
    }
    r.written = bytes;
    GrowRecording(tuner, number);
  });
}

// A timer recording stops by itself when its programme is over: the show is
// kept, the set reports it complete, and a timer that ran once gives its id
// back to the database.
void EndTimerRecordingAt(int32_t tuner, int number, int64_t seconds) {
  uint32_t wait = static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, 7 * 86400) * 1000);
  lineup::After(wait, [tuner, number] {
    Recorder& r = Sim().recorders[tuner];
    if (!r.active || r.number != number) return;
    int32_t timer_id = r.timer_id;
    int error = FinishRecording(tuner);
    r.timer_id = -1;
    ReleaseTimer(timer_id);
    if (error == 0) lineup::ReportWords(XPM_KIND_RECORD_STATUS, {tuner, 0, RecordStatusComplete});
  });
}

// Whether a timer the set holds records on another tuner or channel.
bool AnothersTimer(int32_t timer_id, int32_t tuner, int32_t major, int32_t minor) {
  if (timer_id < 0 || timer_id >= XPM_TIMER_COUNT || !settings::State().timers[timer_id]) return false;
  const uint8_t* record = settings::State().timers[timer_id]->data();
  return (timers::RecordWord(record, 60) != 0) != (tuner == 1) || timers::RecordWord(record, 64) != major ||
         timers::RecordWord(record, 68) != minor;
}

// Whether a kept path is a recorder's file of this tuner on a disk:
// "/mnt/removable/usb<x>/rec<tuner>_<n>.ts".
bool CutFileOf(const std::string& file, int tuner) {
  const std::string prefix = "/mnt/removable/usb";
  size_t slash = file.rfind('/');
  if (file.rfind(prefix, 0) != 0 || slash != prefix.size() + 1 || file[prefix.size()] < 'a' ||
      file[prefix.size()] > 'z')
    return false;
  const std::string name = file.substr(slash + 1), head = "rec" + std::to_string(tuner) + "_";
  if (name.size() <= head.size() + 3 || name.rfind(head, 0) != 0 || name.compare(name.size() - 3, 3, ".ts") != 0)
    return false;
  const std::string number = name.substr(head.size(), name.size() - head.size() - 3);
  return number.find_first_not_of("0123456789") == std::string::npos;
}

// The recorder does not go on with a recording a kill cut: what it left on
// its disk is tidied as any leftover (one that holds nothing goes).
void LetGo(const CutRecording& c) {
  const size_t slash = c.file.rfind('/');
  if (slash != std::string::npos) dbsim::LetGoOfCut(c.file.substr(0, slash), c.file.substr(slash + 1));
}

// A kept recording under way that is not the recorder's to go on with: the
// set says which and why, and drops it.
bool NotGoneOn(int32_t tuner, const CutRecording& c, const char* why) {
  std::fprintf(stderr, "simulated set: recorder.under_way.%d dropped: %s %s\n", tuner, c.file.c_str(), why);
  LetGo(c);
  return false;
}

// The recorder goes on with a recording a kill cut: in its own file, after
// what the file holds, under its row, to its timer's end. It goes on only
// under its own row, one that never ended; with no row (the kill came before
// the row was written, or the row and its empty file went at the start) only
// in a file that holds nothing, which is made again when it went. What the
// disk refuses leaves the recording as far as it came.
bool ContinueCut(int32_t tuner, std::optional<int64_t> end) {
  State& s = Sim();
  CutRecording c = s.cut[tuner];
  s.cut[tuner] = CutRecording{};
  Recorder& r = s.recorders[tuner];
  if (r.active) {
    LetGo(c);
    return false;
  }
  if (!lineup::State().Current().Find(c.major, c.minor)) return NotGoneOn(tuner, c, "is on no channel the set has");
  const size_t slash = c.file.rfind('/');
  const std::string folder = c.file.substr(0, slash), name = c.file.substr(slash + 1);
  // The disk's database first: reading it tidies what a kill left there.
  const dbsim::CutRow row = dbsim::RowOfCut(folder.c_str(), name, tuner, c.major, c.minor, c.start_seconds);
  std::string host = HostOf(c.file);
  uint64_t bytes = 0;
  int error = host.empty() ? EINVAL : 0;
  bool made = false;
  if (error == 0) {
    SafeFile::ReadResult read = SafeFile::SizeOf(host.c_str(), bytes);
    if (read == SafeFile::ReadResult::Absent) {
      error = SafeFile::Resize(host.c_str(), 0);
      made = error == 0;
    } else if (read != SafeFile::ReadResult::Ok) {
      error = EIO;
    }
  }
  if (row == dbsim::CutRow::Other || (row == dbsim::CutRow::None && bytes > 0)) {
    if (made) RemoveRecordingFile(c.file);
    return NotGoneOn(tuner, c, "is not its recording under way");
  }
  // Whole seconds, as the recorder writes them.
  bytes -= bytes % XPM_RECORDING_BYTES_PER_SECOND;
  if (error == 0)
    error = dbsim::ResumeRecordingUnderWay(folder.c_str(), tuner, c.major, c.minor, c.start_seconds, c.channel, name);
  if (error != 0) {
    if (made) RemoveRecordingFile(c.file);
    std::fprintf(stderr, "simulated recorder: cannot go on with %s: %s\n", c.file.c_str(), std::strerror(error));
    LetGo(c);
    return false;
  }
  const int number = ++s.recordings_made;
  r = Recorder{};
  r.active = true;
  r.number = number;
  r.major = c.major;
  r.minor = c.minor;
  r.started = lineup::Now();
  r.earlier_ms = bytes / XPM_RECORDING_BYTES_PER_SECOND * 1000;
  r.written = bytes;
  r.file = c.file;
  r.channel = c.channel;
  r.start_seconds = c.start_seconds;
  r.timer_id = c.timer_id;
  if (end) EndTimerRecordingAt(tuner, number, *end - settings::InstantSeconds());
  GrowRecording(tuner, number);
  SetTvState(tuner);
  return true;
}

}  // namespace

namespace recording {

bool TimeshiftAnswers(int tuner, int32_t answers[9]) {
  Timeshift& t = Sim().timeshift;
  if (!t.active || t.tuner != tuner) return false;
  Reanchor(t);
  int64_t buffered = TimeshiftBuffered(t);
  answers[0] = 1;
  answers[1] = static_cast<int32_t>((buffered - t.delay_ms) / 1000);
  answers[2] = static_cast<int32_t>(buffered / 1000);
  answers[3] = static_cast<int32_t>(t.delay_ms / 1000);
  answers[4] = t.rate == 0;
  answers[5] = Sim().interval;
  answers[6] = 0;
  answers[7] = TimeshiftPlayState(t);
  answers[8] = TimeshiftRateStep(t.rate);
  return true;
}

std::string MountedDisk() {
  auto disks = Disks();
  return disks.empty() ? "" : disks.front();
}

void SaveState(state_text::Writer& out) {
  const State& s = Sim();
  out.Int("recorder.forward_skip", s.forward_skip);
  out.Int("recorder.backward_skip", s.backward_skip);
  const int record_all[2] = {s.record_all[0], s.record_all[1]};
  out.Ints("recorder.record_all", record_all, 2);
  out.Int("recorder.timeshift_interval", s.interval);
  // A recording under way, or one a kill cut that waits for its disk: a
  // kill lets the next start go on with it.
  for (int tuner = 0; tuner < 2; ++tuner) {
    const Recorder& r = s.recorders[tuner];
    CutRecording under_way = s.cut[tuner];
    if (r.active)
      under_way = {true, r.file, r.channel, r.major, r.minor, r.start_seconds, r.timer_id};
    if (!under_way.pending) continue;
    const std::string key = "recorder.under_way." + std::to_string(tuner);
    const int numbers[] = {under_way.timer_id, under_way.major, under_way.minor};
    out.Ints(key, numbers, std::size(numbers));
    out.Int(key + ".start", under_way.start_seconds);
    out.Text(key + ".file", under_way.file);
    out.Text(key + ".channel", under_way.channel);
  }
}

void LoadState(state_text::Reader& in) {
  State& s = Sim();
  int forward = s.forward_skip, backward = s.backward_skip, interval = s.interval;
  int record_all[2] = {s.record_all[0], s.record_all[1]};
  in.Int("recorder.forward_skip", forward, 1, 600);
  in.Int("recorder.backward_skip", backward, 1, 600);
  in.Ints("recorder.record_all", record_all, 2, 0, 1);
  in.Int("recorder.timeshift_interval", interval, 1, 255);
  s.forward_skip = forward;
  s.backward_skip = backward;
  s.record_all[0] = static_cast<uint8_t>(record_all[0]);
  s.record_all[1] = static_cast<uint8_t>(record_all[1]);
  s.interval = static_cast<uint8_t>(interval);
  // A recording under way: its keys stand or fall together. Whether it is
  // the recording its row and its timer name is seen when it goes on.
  for (int tuner = 0; tuner < 2; ++tuner) {
    const std::string key = "recorder.under_way." + std::to_string(tuner);
    s.cut[tuner] = CutRecording{};
    const std::string fields[] = {key, key + ".start", key + ".file", key + ".channel"};
    if (std::none_of(std::begin(fields), std::end(fields), [&](const std::string& field) { return in.Has(field); }))
      continue;
    const size_t mark = in.Mark();
    for (const std::string& needed : {key, key + ".file"})
      if (!in.Has(needed)) in.Drop(needed);
    CutRecording c;
    int numbers[] = {-1, 0, 0};
    if (in.Ints(key, numbers, std::size(numbers), -1, 0xFFFF) && numbers[0] >= XPM_TIMER_COUNT) in.Drop(key);
    // A start the set's clock can show, as the recorder took it from there.
    if (in.Int64(key + ".start", c.start_seconds) && !clockrules::Shown(c.start_seconds)) in.Drop(key + ".start");
    // Only a recorder's own file on a disk is gone on with.
    if (in.Text(key + ".file", c.file, 255) && !CutFileOf(c.file, tuner)) in.Drop(key + ".file");
    in.Text(key + ".channel", c.channel, sizeof(XPM_ChannelInfo::name) - 1);
    if (in.Falls(mark, key)) continue;
    c.pending = true;
    c.timer_id = numbers[0];
    c.major = numbers[1];
    c.minor = numbers[2];
    s.cut[tuner] = c;
    // Its disk keeps it, empty or not, until the recorder decides.
    const size_t slash = c.file.rfind('/');
    dbsim::ClaimCut(c.file.substr(0, slash), c.file.substr(slash + 1));
  }
}

std::vector<int32_t> CutTimers() {
  std::vector<int32_t> ids;
  for (const CutRecording& c : Sim().cut)
    if (c.pending && c.timer_id >= 0) ids.push_back(c.timer_id);
  return ids;
}

std::vector<timers::Occurrence> ResumeCut() {
  std::vector<timers::Occurrence> kept;
  State& s = Sim();
  for (int32_t tuner = 0; tuner < 2; ++tuner) {
    CutRecording& c = s.cut[tuner];
    if (!c.pending) continue;
    std::optional<timers::Occurrence> occurrence;
    if (c.timer_id >= 0) {
      if (AnothersTimer(c.timer_id, tuner, c.major, c.minor)) {
        NotGoneOn(tuner, c, "is not its timer's recording");
        c = CutRecording{};
        continue;
      }
      // One whose time is over stays as far as it came.
      occurrence = timers::RecordedOccurrence(c.timer_id, c.start_seconds);
      if (!occurrence) {
        LetGo(c);
        c = CutRecording{};
        continue;
      }
    }
    const std::string folder = c.file.substr(0, c.file.rfind('/'));
    const std::vector<std::string> disks = Disks();
    // One waits for its disk; one that cannot go on leaves its timer to ask.
    bool going_on = std::find(disks.begin(), disks.end(), folder) == disks.end() ||
                    ContinueCut(tuner, occurrence ? std::optional<int64_t>(occurrence->end) : std::nullopt);
    if (going_on && occurrence) kept.push_back(*occurrence);
  }
  return kept;
}

}  // namespace recording

extern "C" {

int XPM_Record_Playback_Update_TitleName(const char* path, int32_t record_id, const char* title) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Record_Playback_Update_TitleName", "\"%s\", %d, \"%.63s\"", path ? path : "", record_id,
                    title ? title : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!path || !title || strnlen(title, 64) > 63) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(dbsim::RenameRecording(record_id, path, title) ? 0 : XPM_ERR_NO_SUCH_FILE);
}

int XPM_Delete_Recorded_Show_with_Path(const char* path, int32_t record_id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Delete_Recorded_Show_with_Path", "\"%s\", %d", path ? path : "", record_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (!path) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(dbsim::DeleteRecording(record_id, path) ? 0 : XPM_ERR_NO_SUCH_FILE);
}

int XPM_Delete_Recorded_Show(int32_t record_id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Delete_Recorded_Show", "%d", record_id);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(dbsim::DeleteRecording(record_id, nullptr) ? 0 : XPM_ERR_NO_SUCH_FILE);
}

int XPM_Delete_Scheduled_Show(int32_t schedule_key) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Delete_Scheduled_Show", "%d", schedule_key);
  if (call.Injected()) return call.Done(call.Injected());
  // The key names a stored schedule or the row of a recording timer.
  bool deleted = dbsim::DeleteSchedule(schedule_key) || dbsim::DeleteTimerSchedule(schedule_key);
  return call.Done(deleted ? 0 : XPM_ERR_INVALID_ARGUMENT);
}

static int SetSkip(const char* function, int32_t seconds, int32_t State::*field) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", seconds);
  if (call.Injected()) return call.Done(call.Injected());
  if (seconds <= 0 || seconds > 600) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Sim().*field = seconds;
  return call.Done(0);
}

static int GetSkip(const char* function, int32_t* seconds, int32_t State::*field) {
  Guard guard(lineup::Lock());
  lineup::Call call(function);
  if (call.Injected()) return call.Done(call.Injected());
  if (!seconds) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *seconds = Sim().*field;
  call.Out("%d", *seconds);
  return call.Done(0);
}

int XPM_Set_Forward_Skip_Time(int32_t s) { return SetSkip("XPM_Set_Forward_Skip_Time", s, &State::forward_skip); }
int XPM_Get_Forward_Skip_Time(int32_t* s) { return GetSkip("XPM_Get_Forward_Skip_Time", s, &State::forward_skip); }
int XPM_Set_Backward_Skip_Time(int32_t s) { return SetSkip("XPM_Set_Backward_Skip_Time", s, &State::backward_skip); }
int XPM_Get_Backward_Skip_Time(int32_t* s) {
  return GetSkip("XPM_Get_Backward_Skip_Time", s, &State::backward_skip);
}

int XPM_RECORDING_START_WITH_TRY(int32_t tuner, int32_t major, int32_t minor, int32_t reserved, int32_t tries) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_RECORDING_START_WITH_TRY", "%d, %d, %d, %d, %d", tuner, major, minor, reserved, tries);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Recorder& r = Sim().recorders[tuner];
  if (r.active) return call.Done(XPM_ERR_BUSY);
  const lineup::Channel* channel = lineup::State().Current().Find(major, minor);
  if (!channel) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  std::string disk = recording::MountedDisk();
  if (disk.empty()) return call.Done(XPM_ERR_NO_MEDIA);
  // The disk must hold the whole recording: a timer's to its end, any other
  // for a minute at least.
  int64_t seconds = 60;
  if (std::optional<int64_t> end = timers::RecordingEnd(r.armed_timer))
    seconds = std::max<int64_t>(seconds, *end - settings::InstantSeconds());
  uint32_t total_kb = 0, free_kb = 0;
  if (disk_tools::Space(disk.c_str(), &total_kb, &free_kb) &&
      uint64_t{free_kb} * 1024 < static_cast<uint64_t>(seconds) * XPM_RECORDING_BYTES_PER_SECOND)
    return call.Done(XPM_ERR_NO_SPACE);
  // A file of an earlier start keeps its recording: the name is new on the disk.
  char name[64];
  int number = 0;
  for (;;) {
    number = ++Sim().recordings_made;
    std::snprintf(name, sizeof name, "/rec%d_%d.ts", tuner, number);
    std::error_code error;
    std::string taken = HostOf(disk + name);
    if (taken.empty() || !std::filesystem::exists(taken, error)) break;
  }
  // The file first, then the set's state and the disk's database name it,
  // each on its device before the first second is recorded: a set killed
  // from then on goes on with the recording at its next start. One stopped
  // before leaves an empty file that the next start removes. What the disk
  // refuses is not recorded.
  std::string file = disk + name;
  char host[4096];
  int error = TV_PrepareSetPath(file.c_str(), host, sizeof host) != 0 ? EINVAL : SafeFile::Resize(host, 0);
  int64_t start_seconds = LocalSeconds();
  const Recorder before = r;
  const CutRecording waiting = Sim().cut[tuner];
  if (error == 0) {
    // A recording a kill cut that still waits for its disk is not gone on
    // with once its tuner records anew.
    Sim().cut[tuner] = CutRecording{};
    // A timer armed for this tuner makes this the timer's recording.
    const int32_t timer_id = r.armed_timer;
    r = Recorder{};
    r.active = true;
    r.number = number;
    r.major = major;
    r.minor = minor;
    r.file = file;
    r.channel = channel->name;
    r.start_seconds = start_seconds;
    r.timer_id = timer_id;
    set_state::WriteNow();
    error = dbsim::RecordingUnderWay(disk.c_str(), tuner, major, minor, start_seconds, channel->name, name + 1);
  }
  if (error != 0) {
    r = before;
    Sim().cut[tuner] = waiting;
    set_state::WriteNow();
    RemoveRecordingFile(file);
    std::fprintf(stderr, "simulated recorder: cannot make %s: %s\n", file.c_str(), std::strerror(error));
    return call.Done(DiskRefusal(error));
  }
  if (waiting.pending) LetGo(waiting);
  r.started = lineup::Now();
  if (std::optional<int64_t> end = timers::RecordingEnd(r.timer_id))
    EndTimerRecordingAt(tuner, number, *end - settings::InstantSeconds());
  GrowRecording(tuner, number);
  SetTvState(tuner);
  call.Out("\"%s\"", r.file.c_str());
  return call.Done(0);
}

void XPMSIM_FinishRecordings(void) {
  Guard guard(lineup::Lock());
  for (int32_t tuner = 0; tuner < 2; ++tuner) FinishRecording(tuner);
}

int XPM_RECORDING_STOP(int32_t tuner) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_RECORDING_STOP", "%d", tuner);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!Sim().recorders[tuner].active) return call.Done(XPM_ERR_NOT_RUNNING);
  FinishRecording(tuner);
  return call.Done(0);
}

int XPM_Update_Scheduled_Show_Status(int32_t tuner, int32_t status) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Update_Scheduled_Show_Status", "%d, %d", tuner, status);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Sim().recorders[tuner].status = status;
  return call.Done(0);
}

int XPM_CheckIn_TimerId(int32_t tuner) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_CheckIn_TimerId", "%d", tuner);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  int32_t& id = Sim().recorders[tuner].timer_id;
  if (id >= 0 && !Repeats(id)) DB_CheckIn_Timer(id);
  id = -1;
  return call.Done(0);
}

int xpm_setsource_record(int32_t reserved, int32_t value) {
  Guard guard(lineup::Lock());
  lineup::Call call("xpm_setsource_record", "%d, %d", reserved, value);
  if (call.Injected()) return call.Done(call.Injected());
  Sim().source_record = value;
  return call.Done(0);
}

int XPM_CancelTimerRecord(int32_t timer_id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_CancelTimerRecord", "%d", timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  for (int32_t tuner = 0; tuner < 2; ++tuner)
    if (Sim().recorders[tuner].active && Sim().recorders[tuner].timer_id == timer_id) {
      FinishRecording(tuner);
      return call.Done(0);
    }
  return call.Done(XPM_ERR_NOT_RUNNING);
}

int XPM_Set_Timer_Record_Valid(int32_t once, int32_t tuner, int32_t timer_id, int32_t start_early) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_Timer_Record_Valid", "%d, %d, %d, %d", once, tuner, timer_id, start_early);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner) || timer_id < 0 || timer_id >= 32) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // A repeating timer's recording is its timer's as much as a once-timer's:
  // it ends with its occurrence. Timer 0 is the on-timer, which records nothing.
  Sim().recorders[tuner].armed_timer = timer_id > 0 ? timer_id : -1;
  return call.Done(0);
}

int XPM_Check_Update_Scheduled_Data_Status(void) {
  dbsim::Call call("XPM_Check_Update_Scheduled_Data_Status", -1, "%s", "");
  if (call.Injected()) return call.Done(call.Injected());
  // The schedule learns which timers record now; the lock of the recorders
  // is let go before the schedule's is taken.
  std::vector<int32_t> recording;
  {
    Guard guard(lineup::Lock());
    for (const Recorder& r : Sim().recorders)
      if (r.active && r.timer_id >= 0) recording.push_back(r.timer_id);
  }
  dbsim::SetRecordingTimers(recording);
  return call.Done(0);
}

int XPM_GetActiveTimer(int32_t index, int32_t* timer_id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetActiveTimer", "%d", index);
  if (call.Injected()) return call.Done(call.Injected());
  if (!timer_id || !ValidTuner(index)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const Recorder& r = Sim().recorders[index];
  *timer_id = r.active && r.timer_id >= 0 ? r.timer_id : Sim().active_timers[index];
  call.Out("%d", *timer_id);
  return call.Done(0);
}

int XPM_SetActiveTimer(int32_t index, int32_t timer_id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetActiveTimer", "%d, %d", index, timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(index)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Sim().active_timers[index] = timer_id;
  return call.Done(0);
}

int XPM_SetWakeState(int32_t timer_id, int8_t wake) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetWakeState", "%d, %d", timer_id, wake);
  if (call.Injected()) return call.Done(call.Injected());
  Sim().wake[timer_id] = wake;
  return call.Done(0);
}

int XPM_EnablePowerOff(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_EnablePowerOff");
  if (call.Injected()) return call.Done(call.Injected());
  Sim().power_off = 1;
  return call.Done(0);
}

int XPM_Get_Record_All(int32_t tuner, uint8_t* on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_Record_All", "%d", tuner);
  if (call.Injected()) return call.Done(call.Injected());
  if (!on || !ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *on = Sim().record_all[tuner];
  call.Out("%d", *on);
  return call.Done(0);
}

int XPM_Set_Record_All(int32_t tuner, int32_t on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_Record_All", "%d, %d", tuner, on);
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidTuner(tuner)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Sim().record_all[tuner] = on != 0;
  return call.Done(0);
}

int XPM_TIMESHIFT_START_USER(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_TIMESHIFT_START_USER");
  if (call.Injected()) return call.Done(call.Injected());
  Timeshift& t = Sim().timeshift;
  if (t.active) return call.Done(XPM_ERR_BUSY);
  if (recording::MountedDisk().empty()) return call.Done(XPM_ERR_NO_MEDIA);
  if (!lineup::State().IsTuner(0)) return call.Done(XPM_ERR_NOT_A_TUNER);
  t = Timeshift{};
  t.active = true;
  t.started = t.anchor = lineup::Now();
  SetTvState(t.tuner);
  lineup::ReportWords(XPM_KIND_RECORD_STATUS, {t.tuner, 0, RecordStatusTimeshiftStart});
  return call.Done(0);
}

int XPM_TIMESHIFT_STOP_USER(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_TIMESHIFT_STOP_USER");
  if (call.Injected()) return call.Done(call.Injected());
  Timeshift& t = Sim().timeshift;
  if (!t.active) return call.Done(XPM_ERR_NOT_RUNNING);
  t.active = false;
  SetTvState(t.tuner);
  lineup::ReportWords(XPM_KIND_RECORD_STATUS, {t.tuner, 0, RecordStatusTimeshiftStop});
  return call.Done(0);
}

int XPM_Get_Timeshift_Interval(uint8_t* minutes) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_Timeshift_Interval");
  if (call.Injected()) return call.Done(call.Injected());
  if (!minutes) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *minutes = Sim().interval;
  call.Out("%d", *minutes);
  return call.Done(0);
}

int XPM_Set_Timeshift_Interval(uint8_t minutes) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_Timeshift_Interval", "%d", minutes);
  if (call.Injected()) return call.Done(call.Injected());
  if (minutes == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Sim().interval = minutes;
  return call.Done(0);
}

int Timeshift_KeyProc(int32_t code) {
  Guard guard(lineup::Lock());
  lineup::Call call("Timeshift_KeyProc", "0x%x", static_cast<unsigned>(code));
  if (call.Injected()) return call.Done(call.Injected());
  Timeshift& t = Sim().timeshift;
  if (code == 0x73) {
    if (!t.active) return call.Done(XPM_ERR_NOT_RUNNING);
    t.active = false;
    SetTvState(t.tuner);
    lineup::ReportWords(XPM_KIND_RECORD_STATUS, {t.tuner, 0, RecordStatusTimeshiftStop});
    return call.Done(0);
  }
  // A pause from live starts the buffer, as the time-shift key does on the set.
  if (!t.active && code == 0x68) {
    if (recording::MountedDisk().empty()) return call.Done(XPM_ERR_NO_MEDIA);
    t = Timeshift{};
    t.active = true;
    t.started = t.anchor = lineup::Now();
    lineup::ReportWords(XPM_KIND_RECORD_STATUS, {t.tuner, 0, RecordStatusTimeshiftStart});
  }
  if (!t.active) return call.Done(XPM_ERR_NOT_RUNNING);
  Reanchor(t);
  switch (code) {
    case 0x66: t.rate = 1; break;
    case 0x68: t.rate = t.rate == 0 ? 1 : 0; break;
    case 0x6E: t.rate = t.rate >= TimeshiftMaxSpeed ? 1 : t.rate > 1 ? t.rate * 2 : 2; break;
    case 0x6D: t.rate = t.rate <= -TimeshiftMaxSpeed ? 1 : t.rate < 0 ? t.rate * 2 : -2; break;
    case 0x6C: t.delay_ms = std::max<int64_t>(t.delay_ms - TimeshiftSkipMs, 0); break;
    case 0x6B: t.delay_ms = std::min<int64_t>(t.delay_ms + TimeshiftSkipMs, TimeshiftBuffered(t)); break;
    case 0x72:
      t.delay_ms = 0;
      t.rate = 1;
      break;
    default: return call.Done(XPM_ERR_INVALID_ARGUMENT);
  }
  SetTvState(t.tuner);
  return call.Done(0);
}

int XPM_Get_USB_MountPoint(uint8_t* mounted, char* mount_point) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_USB_MountPoint");
  if (call.Injected()) return call.Done(call.Injected());
  if (!mounted || !mount_point) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::string disk = recording::MountedDisk();
  *mounted = !disk.empty();
  std::snprintf(mount_point, XPM_USB_TEXT_SIZE, "%s", disk.c_str());
  call.Out("%d, \"%s\"", *mounted, mount_point);
  return call.Done(0);
}

int XPM_GetUSBPopupMsgEnabled(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetUSBPopupMsgEnabled");
  if (call.Injected()) return call.Done(0);
  return call.Done(TVCTL_HasRequest("XPM_EnableUSBPopupMsg") ? 1 : 0);
}

int XPM_Delete_File(const char* path) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Delete_File", "\"%s\"", path ? path : "");
  if (call.Injected()) return call.Done(call.Injected());
  std::string host = DiskFile(path);
  std::error_code error;
  if (host.empty() || !fs::is_regular_file(fs::symlink_status(host, error))) return call.Done(XPM_ERR_NO_SUCH_FILE);
  return call.Done(fs::remove(host, error) ? 0 : XPM_ERR_NO_SUCH_FILE);
}

int XPM_Get_File_Size(const char* path, uint64_t* size) {
  // Asked on every move of a media list: the size comes from the listing of
  // the file's folder, or from its medium's reader, which may take its time
  // (or never answer) without the line-up's lock held.
  uint64_t found = 0;
  const bool sized = path && size && platform::psl::file_size(path, HostOf(path), &found);
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_File_Size", "\"%s\"", path ? path : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!size || !path) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!sized) return call.Done(XPM_ERR_NO_SUCH_FILE);
  *size = found;
  call.Out("%llu", static_cast<unsigned long long>(*size));
  return call.Done(0);
}

int XPM_PowerKeyCtrl(int8_t enabled) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_PowerKeyCtrl", "%d", enabled);
  if (call.Injected()) return call.Done(call.Injected());
  Sim().power_key = enabled != 0;
  return call.Done(0);
}

void XPMSIM_ResetRecording(void) {
  Guard guard(lineup::Lock());
  Sim() = State{};
  disk_tools::Reset();
  recording::ResetPlayback();
}

XPMSIM_RecorderState XPMSIM_GetRecorder(void) {
  Guard guard(lineup::Lock());
  const State& s = Sim();
  XPMSIM_RecorderState out{};
  out.recording[0] = s.recorders[0].active;
  out.recording[1] = s.recorders[1].active;
  out.playing = recording::PlaybackActive();
  out.timeshift = s.timeshift.active;
  out.usb_test = disk_tools::TestState();
  out.formats = disk_tools::Formats();
  out.power_key_enabled = s.power_key;
  out.power_off_enabled = s.power_off;
  out.source_record = s.source_record;
  out.record_status[0] = s.recorders[0].status;
  out.record_status[1] = s.recorders[1].status;
  return out;
}

}  // extern "C"
