// Hooks of the recording database for the other families of the simulated
// set: the call count, injected failures and call log, and the recordings
// and schedules the middleware's recording calls change. Each but Call takes
// the database's own lock; none is called with it held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state_text.h"

namespace dbsim {

// One call of the database: counts it, applies an injected failure and, while
// the call log is on, logs it with its arguments and result. Takes only the
// log's own lock, so it may be made with any other lock held.
class Call {
 public:
  Call(const char* function, int32_t record_id, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // Non-zero when a failure was injected for the function (and record).
  int Injected() const { return injected_; }
  int Done(int status);

 private:
  std::string line_;
  int injected_ = 0;
};

// Removes a recording (of one folder, or any when folder is null); false when none.
bool DeleteRecording(int32_t id, const char* folder);
bool RenameRecording(int32_t id, const char* folder, const std::string& title);
// The file name (in its folder) and title of a recording; false when none.
bool RecordingFile(int32_t id, const char* folder, std::string* file, std::string* title);
// Where the playback of a recording stopped, for the next time.
bool SetRecordingPosition(int32_t id, const char* folder, int32_t position_ms);
bool DeleteSchedule(int32_t key);
// Drops every recording of a folder, as a format of its disk does.
void DropRecordingsOf(const std::string& folder);
// Takes the recordings' database a disk put back in holds.
void TakeDiskDatabase(const std::string& folder);
// A recording a kill cut that the set's state names: no tidying of its disk
// removes it (nor its row) until the recorder goes on with it or lets go of
// it, when it is tidied as any leftover.
void ClaimCut(const std::string& folder, const std::string& file);
void LetGoOfCut(const std::string& folder, const std::string& file);
// The timer ids the database's own schedules are kept under.
std::vector<int32_t> ScheduleTimerIds();
// The timer record of the stored schedule kept under a timer id
// (XPM_TIMER_RECORD_SIZE bytes): what the middleware holds for it while no
// timer is written under that id. False when no schedule is kept there.
bool ScheduleTimerRecord(int32_t timer_id, uint8_t* record);
// The key and texts of the stored schedule kept under a timer id.
bool ScheduleTexts(int32_t timer_id, int32_t* key, std::string* channel, std::string* title,
                   std::string* description);
// A recording the recorder starts in a folder: written to the disk's
// database at once, listed only once it ends (AddRecording). 0, or the errno
// of the database's write, and then the recording is not under way.
int RecordingUnderWay(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                      const std::string& channel, const std::string& file);
// A recording a kill cut that the recorder goes on with: its row (the one
// the disk lists for the file, with its id and start, or a new one with
// `start_seconds` when the file held nothing and went) is under way again,
// one row for the whole recording. 0, or the errno of the database's write.
int ResumeRecordingUnderWay(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                            const std::string& channel, const std::string& file);
// The row of a disk's database that names a recording a kill cut: none, its
// own (one that never ended, of its tuner, channel and start), or another
// (a recording that ended, or another's).
enum class CutRow { None, Own, Other };
CutRow RowOfCut(const char* folder, const std::string& file, int32_t tuner, int32_t major, int32_t minor,
               int64_t start_seconds);
// A recording under way that ends with nothing recorded: it leaves the
// disk's database and is not listed.
void DropRecordingUnderWay(const char* folder, const std::string& file);
// Adds a recorded show to the list of a folder; returns its id.
int32_t AddRecording(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                     int32_t minutes, const std::string& channel, const std::string& file);

}  // namespace dbsim

#include <vector>

#include "platform/xmltv.h"
#include "platform/xpm_timer.h"

namespace dbsim {

// The active timers of the schedule rows that overlap with more recordings
// than the two tuners can take, in start order.
std::vector<int32_t> ConflictingTimers();
bool IsTimerCheckedOut(int32_t timer_id);

// The timer row recording a channel's programme that starts at an instant
// (an occurrence of its timer starts then); false when no timer records it.
struct TimerSchedule {
  int32_t timer_id = 0;
  int32_t schedule_id = 0;
  int32_t active = 0;
  int32_t times_type = 0;
  int32_t minutes = 0;
  int32_t tuner = 0;
};
bool FindTimerSchedule(int64_t instant, int32_t major, int32_t minor, TimerSchedule* found);
// Removes the timer row with the schedule key; false when there is none.
bool DeleteTimerSchedule(int32_t schedule_id);

// A timer's schedule row as the listing of the scheduled shows gives it.
struct TimerRow {
  int32_t timer_id = 0;
  int32_t schedule_id = 0;
  int32_t active = 0;
  int32_t times_type = 0;
  int32_t tuner = 0;
  int32_t cable = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int64_t start = 0;
  int32_t minutes = 0;
  int32_t status = 0;  // XPM_RECORD_STATUS_*: 1 recording, 18 will record, 0 inactive
  std::string channel, title, description;
};
std::vector<TimerRow> TimerRows();
// A recording timer written under the id a stored schedule is kept under
// takes that schedule over: the schedule becomes the timer's row, with its
// key and texts, so that the timer's changes reach it. Nothing when the
// timer has a row already or no schedule is kept under its id.
void AdoptSchedule(int32_t timer_id, const XPM_TimerRecord& record);
// The row of a timer whose start and week days moved with its record.
void RetimeSchedule(int32_t timer_id, const XPM_TimerRecord& record);
// The row of a timer that records another programme now (a timer typed by
// hand keeps its local time across a change of zone): it takes the title and
// description of the programme on air on its channel at the instant, as a
// timer set by hand is named; "---" when the guide has none.
void RetitleSchedule(int32_t timer_id, int32_t major, int32_t minor, int64_t instant);
// Drops the rows of one-time timers over by `seconds`; a repeating timer's
// row stays, its next occurrence is still to come.
void DropFinishedTimerRows(int64_t seconds);
// The timers whose recordings run now; the listing marks their rows.
void SetRecordingTimers(const std::vector<int32_t>& timer_ids);
std::vector<int32_t> RecordingTimers();

// The timers' rows in the set's state file, beside the timers themselves, so
// that one write keeps both. Loading checks them against the timers just
// loaded: a row whose timer is gone is dropped, a row takes its times and
// channel from its timer, and a timer that still records gets a row.
// Called with lineup::Lock() held.
void SaveTimerRows(state_text::Writer& out);
void LoadTimerRows(state_text::Reader& in);

// Replaces the whole guide by a listing's programmes, numbered from 1 in the
// listing's order. Their instants are kept; the guide gives their times in
// the set's local time, moving them whenever its zone or daylight saving
// changes.
void ReplaceGuide(xmltv::Records&& listing);
// The US rating word and Canadian rating code of a channel's programme on
// air at the given network seconds; both 0 when there is none. Not counted
// as a call.
void RatingOnAir(int32_t major, int32_t minor, int64_t seconds, int32_t* us, int32_t* canadian);

}  // namespace dbsim

namespace dbsim {

// The rating word of the guide's programme on a channel at the time
// (network seconds); false when the guide has none on air.
bool RatingOnAir(int32_t major, int32_t minor, int64_t seconds, int32_t* rating);
// The title and description of the guide's programme on a channel at the
// time (network seconds); false when the guide has none on air.
bool ProgrammeOnAir(int32_t major, int32_t minor, int64_t seconds, std::string* title, std::string* description);

}  // namespace dbsim
