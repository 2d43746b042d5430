// Hooks of the recording database for the other families of the simulated
// set: the call count and injected failures, and the recordings and
// schedules the middleware's recording calls change. Each takes the
// database's own lock; none is called with it held.
#pragma once

#include <cstdint>
#include <string>

namespace dbsim {

// Counts a call of the database and answers its injected failure (0: none).
int Enter(const char* function, int32_t record_id);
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
