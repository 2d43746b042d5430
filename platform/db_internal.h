// Hooks of the recording database for the other families of the simulated
// set: the call count, injected failures and call log, and the recordings
// and schedules the middleware's recording calls change. Each but Call takes
// the database's own lock; none is called with it held.
#pragma once

#include <cstdint>
#include <string>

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
bool DeleteSchedule(int32_t key);
// Adds a recorded show to the list of a folder; returns its id.
int32_t AddRecording(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                     int32_t minutes, const std::string& channel);

}  // namespace dbsim

#include <vector>

namespace dbsim {

// The active timers of the schedule rows that overlap with more recordings
// than the two tuners can take, in start order.
std::vector<int32_t> ConflictingTimers();
bool IsTimerCheckedOut(int32_t timer_id);

}  // namespace dbsim

namespace dbsim {

// The rating word of the guide's programme on a channel at the time
// (network seconds); false when the guide has none on air.
bool RatingOnAir(int32_t major, int32_t minor, int64_t seconds, int32_t* rating);

}  // namespace dbsim
