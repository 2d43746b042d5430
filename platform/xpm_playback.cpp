// The simulated set plays one recording at a time from its USB disk: the
// position runs on the middleware's clock at the speed of the rate step,
// the end and the start are reported when the position reaches them, and
// the video plane shows the recording's title with its time code.
#include "platform/psl_files_internal.h"
#include "platform/xpm_playback.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/db_internal.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/recording_internal.h"
#include "platform/safe_file.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_video_plane.h"

namespace {

using PlaybackGuard = std::lock_guard<std::recursive_mutex>;

// PlaybackStatus hands these values out unchanged as play_state, so a renumbering would reach its
// callers. Speed treats a state it does not list as standing still.
enum PlaybackState { kStopped = 0, kPaused = 1, kPlaying = 2, kFastForward = 3, kFastBackward = 5 };
constexpr int32_t kStatusEnd = 5, kStatusBeginning = 6;
constexpr int32_t kLastStep = 9;
constexpr size_t kMaxRecordings = 1000;
constexpr const char* kUnpluggedPrefix = ".unplugged-";

// The one playback of the set. position_ms holds only for the moment `anchor`; the live position
// is worked out by PositionNow, so nothing has to tick while a recording plays. `generation`
// numbers the latest change, which lets a timer set before it recognise itself as stale.
struct Playback {
  bool active = false;
  std::string folder;
  std::string file;  // set path
  std::string title;
  int32_t record_id = 0;
  int64_t length_ms = 0;
  int64_t position_ms = 0;  // at `anchor`
  uint64_t anchor = 0;
  int32_t state = kStopped;
  int32_t step = 1;
  uint32_t generation = 0;
};

Playback& Current() {
  static Playback playback;
  return playback;
}

// Milliseconds of recording per millisecond of clock, negative when running backward. Each step
// doubles the one before: step 2 is 2 times, step 3 is 4 times, step 9 is 256 times. Normal play
// ignores the step, and paused or stopped gives 0.
int64_t Speed(const Playback& p) {
  int64_t factor = int64_t{1} << (std::clamp(p.step, 1, kLastStep) - 1);
  switch (p.state) {
    case kPlaying: return 1;
    case kFastForward: return factor;
    case kFastBackward: return -factor;
    default: return 0;
  }
}

// The clamp keeps the answer inside the recording even when the clock has run past either end.
// Anchored at 10000 ms in fast backward at step 3, the position after 2000 ms is 10000 - 4 * 2000
// = 2000; after 3000 ms it is 0.
int64_t PositionNow(const Playback& p) {
  int64_t elapsed = static_cast<int64_t>(lineup::Now() - p.anchor);
  return std::clamp<int64_t>(p.position_ms + Speed(p) * elapsed, 0, p.length_ms);
}

// Has to run before state or step change, because PositionNow applies the present speed to the
// whole time since the anchor. Without it, the time already played would be counted again at the
// new speed. The position is taken first, as it still needs the old anchor.
void Reanchor(Playback& p) {
  p.position_ms = PositionNow(p);
  p.anchor = lineup::Now();
}

void Report(int32_t status, bool removed) {
  lineup::ReportWords(XPM_KIND_RECORD_PLAYBACK_STATUS, {0, 0, removed ? 1 : 0, status});
}

// Arms the report of the end or the start, whichever the play head moves
// to; any later change of the playback makes it stale.
void Arm(Playback& p) {
  // Counted up even when no timer follows, so that pausing also cancels the end report set during
  // play.
  uint32_t generation = ++p.generation;
  int64_t speed = Speed(p);
  if (!p.active || speed == 0) return;
  int64_t distance = speed > 0 ? p.length_ms - p.position_ms : p.position_ms;
  int64_t step = speed > 0 ? speed : -speed;
  // Rounded up so the play head has truly arrived when the timer fires: 1001 ms left at 4 times
  // speed gives (1001 + 3) / 4 = 251 ms, which covers 1004. Rounding down would wake it 1 ms of
  // recording short.
  auto wait = static_cast<uint32_t>(std::min<int64_t>((distance + step - 1) / step, INT32_MAX));
  // Only the number is captured, not the playback, since another recording may have taken its
  // place by the time this runs.
  lineup::After(wait, [generation] {
    Playback& now = Current();
    if (!now.active || now.generation != generation) return;
    Reanchor(now);
    if (Speed(now) > 0) {
      // The play head rests at the end until the viewer or the screen acts.
      now.state = kPlaying;
      now.step = 1;
      // No new timer is set here: the clamp in PositionNow holds the position at the length, and
      // arming again would report the end over and over.
      ++now.generation;
      Report(kStatusEnd, false);
    } else {
      now.state = kPlaying;
      now.step = 1;
      // After a rewind to the start the recording plays forward at normal speed, so the end needs
      // a timer of its own. Reanchor above has already put the position at the start.
      Arm(now);
      Report(kStatusBeginning, false);
    }
  });
}

// Whole seconds, cut off and not rounded: 3725900 ms gives 01:02:05.
std::string TimeCode(int64_t ms) {
  int64_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

// The name becomes part of a folder path, so nothing but "usb" and one lower-case letter passes; a
// separator or a longer name is refused.
bool ValidDiskName(const char* name) {
  return name && std::strlen(name) == 4 && std::strncmp(name, "usb", 3) == 0 && name[3] >= 'a' && name[3] <= 'z';
}

std::string Removable(const std::string& name) { return recording::HostOf("/mnt/removable/" + name); }

// The first press in a direction starts at step 2, twice the speed, and each further press in the
// same direction doubles it. A press at step 9 goes back to normal play, and a change of direction
// starts at step 2 again.
int SpeedChange(const char* function, int32_t state) {
  PlaybackGuard guard(lineup::Lock());
  lineup::Call call(function);
  if (call.Injected()) return call.Done(call.Injected());
  Playback& p = Current();
  if (!p.active) return call.Done(XPM_ERR_NOT_RUNNING);
  Reanchor(p);
  if (p.state != state) {
    p.state = state;
    p.step = 2;
  } else if (p.step >= kLastStep) {
    p.state = kPlaying;
    p.step = 1;
  } else {
    ++p.step;
  }
  Arm(p);
  call.Out("%d, %d", p.state, p.step);
  return call.Done(0);
}

// State and step stay as they are, so a skip while paused moves the position and stays paused. A
// skip past the end lands on the length, and Arm then waits 0 ms before the end is reported.
int SkipBy(const char* function, int32_t seconds, int32_t sign) {
  PlaybackGuard guard(lineup::Lock());
  lineup::Call call(function, "%d", seconds);
  if (call.Injected()) return call.Done(call.Injected());
  Playback& p = Current();
  if (!p.active) return call.Done(XPM_ERR_NOT_RUNNING);
  if (seconds <= 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Reanchor(p);
  // Widened to 64 bits before multiplying, as a large number of seconds times 1000 would overflow
  // 32 bits.
  p.position_ms = std::clamp<int64_t>(p.position_ms + sign * int64_t{seconds} * 1000, 0, p.length_ms);
  Arm(p);
  return call.Done(0);
}

}  // namespace

namespace recording {

// Takes no lock itself, while the calls below change the same playback under lineup::Lock().
// `status` is left untouched when nothing plays.
bool PlaybackStatus(XPM_RecordPlaybackStatus* status) {
  const Playback& p = Current();
  if (!p.active) return false;
  status->flag = 1;
  status->length_ms = static_cast<int32_t>(p.length_ms);
  status->position_ms = static_cast<int32_t>(PositionNow(p));
  status->play_rate = p.step;
  status->play_state = p.state;
  return true;
}

bool PlaybackActive() { return Current().active; }

void ResetPlayback() {
  Current() = Playback{};
  platform::video_plane_changed();
}

// Either pointer may be null when the caller wants only the other text.
bool PlaybackCard(std::string* title, std::string* time_code) {
  const Playback& p = Current();
  if (!p.active) return false;
  if (title) *title = p.title;
  if (time_code) *time_code = TimeCode(PositionNow(p));
  return true;
}

}  // namespace recording

extern "C" {

int XPM_Record_Playback_Play(const char* path, int32_t record_id, int32_t value2, int32_t resume_ms) {
  // The database's lock is never taken under the middleware's.
  std::string file, title;
  bool known = path && dbsim::RecordingFile(record_id, path, &file, &title);
  PlaybackGuard guard(lineup::Lock());
  lineup::Call call("XPM_Record_Playback_Play", "\"%s\", %d, %d, %d", path ? path : "", record_id, value2,
                    resume_ms);
  if (call.Injected()) return call.Done(call.Injected());
  // Checked after the injected status, so a test's forced answer wins even for an unknown
  // recording.
  if (!known) return call.Done(XPM_ERR_NO_SUCH_FILE);
  std::string set_path = std::string(path) + "/" + file;
  std::string host = recording::DiskFile(set_path.c_str());
  struct stat info {};
  if (host.empty() || stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return call.Done(XPM_ERR_NO_SUCH_FILE);
  Playback& p = Current();
  // The count carries over into the new playback. Starting again from 0 could bring back a number
  // that a timer of the previous recording still holds, and that timer would then end the new one.
  uint32_t generation = p.generation;
  p = Playback{};
  p.generation = generation;
  p.active = true;
  p.folder = path;
  p.file = set_path;
  p.title = title;
  p.record_id = record_id;
  // The length follows from the file's size, not from the database: a file made by XPMSIM_FillDisk
  // for a 30 minute show comes out as 30 * 60 * 1000 = 1800000 ms.
  p.length_ms = static_cast<int64_t>(info.st_size) * 1000 / XPM_RECORDING_BYTES_PER_SECOND;
  p.position_ms = std::clamp<int64_t>(resume_ms, 0, p.length_ms);
  p.anchor = lineup::Now();
  p.state = kPlaying;
  Arm(p);
  platform::video_plane_changed();
  return call.Done(0);
}

// Works as a toggle. From fast forward or backward the first call pauses and the second resumes at
// normal speed, because the step is put back to 1.
int XPM_Record_Playback_Pause(void) {
  PlaybackGuard guard(lineup::Lock());
  lineup::Call call("XPM_Record_Playback_Pause");
  if (call.Injected()) return call.Done(call.Injected());
  Playback& p = Current();
  if (!p.active) return call.Done(XPM_ERR_NOT_RUNNING);
  Reanchor(p);
  p.state = p.state == kPaused ? kPlaying : kPaused;
  p.step = 1;
  Arm(p);
  return call.Done(0);
}

int XPM_Record_Playback_Fast_Forward(void) { return SpeedChange("XPM_Record_Playback_Fast_Forward", kFastForward); }
int XPM_Record_Playback_Fast_Backward(void) {
  return SpeedChange("XPM_Record_Playback_Fast_Backward", kFastBackward);
}

// The inner block ends the middleware's lock before the database is written, so the values needed
// there are copied out first. With keep_position 0 the stored position is left as it was.
int XPM_Record_Playback_Stop(int8_t keep_position) {
  int32_t record_id = 0, position = 0;
  std::string folder;
  {
    PlaybackGuard guard(lineup::Lock());
    lineup::Call call("XPM_Record_Playback_Stop", "%d", keep_position);
    if (call.Injected()) return call.Done(call.Injected());
    Playback& p = Current();
    if (!p.active) return call.Done(XPM_ERR_NOT_RUNNING);
    int64_t now = PositionNow(p);
    // A recording watched to its end starts from the beginning next time.
    position = now >= p.length_ms ? 0 : static_cast<int32_t>(now);
    record_id = p.record_id;
    folder = p.folder;
    p.active = false;
    ++p.generation;
    platform::video_plane_changed();
    call.Done(0);
    if (!keep_position) return 0;
  }
  dbsim::SetRecordingPosition(record_id, folder.c_str(), position);
  return 0;
}

int XPM_Record_Playback_Skip_Forward(int32_t seconds) {
  return SkipBy("XPM_Record_Playback_Skip_Forward", seconds, 1);
}
int XPM_Record_Playback_Skip_Backward(int32_t seconds) {
  return SkipBy("XPM_Record_Playback_Skip_Backward", seconds, -1);
}

// A recording a kill cut goes on once the disk it was on is in.
static void ContinueCutRecordings() {
  PlaybackGuard guard(lineup::Lock());
  recording::ResumeCut();
}

int XPMSIM_FillDisk(const char* name) {
  if (!ValidDiskName(name)) return -1;
  std::string folder = std::string("/mnt/removable/") + name;
  std::error_code absent;
  const std::string plugged = Removable(name);
  // Asked before the folder is prepared below, since afterwards it would be there in either case
  // and a new disk could not be told from an old one.
  const bool new_disk = plugged.empty() || !std::filesystem::is_directory(plugged, absent);
  char host[4096];
  if (TV_PrepareSetPath((folder + "/.keep").c_str(), host, sizeof host) != 0) return -1;
  // A disk that was never in comes in now.
  if (new_disk) platform::psl::medium_changed(name, true);
  std::vector<int32_t> ids(kMaxRecordings);
  int32_t count = 0;
  if (XPM_Get_All_Recorded_Show_Counts_with_Path(folder.c_str(), -1, &count, ids.data(),
                                                 static_cast<int32_t>(ids.size())) != 0)
    return 0;
  int made = 0;
  // The count may be larger than the list of ids, so the loop stops at the list's size.
  for (int32_t i = 0; i < std::min<int32_t>(count, static_cast<int32_t>(ids.size())); ++i) {
    XPM_RecordedShow show{};
    std::string file;
    if (XPM_Get_Recorded_Show_with_Path(folder.c_str(), ids[i], &show) != 0 ||
        !dbsim::RecordingFile(ids[i], folder.c_str(), &file, nullptr))
      continue;
    std::string path = recording::HostOf(folder + "/" + file);
    std::error_code error;
    // A file that is already there keeps its contents and is not counted, so filling the same disk
    // twice makes nothing the second time.
    if (path.empty() || std::filesystem::exists(path, error)) continue;
    uint64_t bytes = static_cast<uint64_t>(show.duration) * 60 * XPM_RECORDING_BYTES_PER_SECOND;
    if (SafeFile::Resize(path.c_str(), bytes) == 0) ++made;
  }
  ContinueCutRecordings();
  return made;
}

namespace {
// A pulled disk is its folder renamed with the prefix, so its files survive until PlugDisk renames
// it back. A folder left from an earlier pull of the same name is deleted first, to clear the way
// for the rename.
int UnplugDisk(const char* name) {
  if (!ValidDiskName(name)) return -1;
  std::string plugged = Removable(name), pulled = Removable(std::string(kUnpluggedPrefix) + name);
  PlaybackGuard guard(lineup::Lock());
  std::error_code error;
  if (plugged.empty() || !std::filesystem::is_directory(plugged, error)) return -1;
  std::filesystem::remove_all(pulled, error);
  std::filesystem::rename(plugged, pulled, error);
  if (error) return -1;
  Playback& p = Current();
  // The closing slash makes the comparison below match a whole folder name and not just the start
  // of a longer one.
  std::string disk = std::string("/mnt/removable/") + name + "/";
  if (p.active && p.file.rfind(disk, 0) == 0) {
    p.active = false;
    ++p.generation;
    platform::video_plane_changed();
    Report(0, true);
  }
  return 0;
}

// Refused when a folder of that name is already in place, for instance after XPMSIM_FillDisk made
// a new one while the old was out; the pulled folder then stays where it is.
int PlugDisk(const char* name) {
  if (!ValidDiskName(name)) return -1;
  std::string plugged = Removable(name), pulled = Removable(std::string(kUnpluggedPrefix) + name);
  PlaybackGuard guard(lineup::Lock());
  std::error_code error;
  if (pulled.empty() || !std::filesystem::is_directory(pulled, error) || std::filesystem::exists(plugged, error))
    return -1;
  std::filesystem::rename(pulled, plugged, error);
  if (error) return -1;
  // Comes after the rename, when the disk's files can be found under its own path again.
  dbsim::TakeDiskDatabase(std::string("/mnt/removable/") + name);
  return 0;
}
}  // namespace

// The media library tells the GUI once the disk's lock is let go.
int XPMSIM_UnplugDisk(const char* name) {
  int status = UnplugDisk(name);
  if (status == 0) platform::psl::medium_changed(name, false);
  return status;
}

int XPMSIM_PlugDisk(const char* name) {
  int status = PlugDisk(name);
  // Takes the lock anew, as PlugDisk has let go of it, and runs before the media library hears of
  // the disk.
  if (status == 0) ContinueCutRecordings();
  if (status == 0) platform::psl::medium_changed(name, true);
  return status;
}

}  // extern "C"
