// The set's timers on its timeline: the on-timer wakes the set, a recording
// timer warns 15 seconds before its recording starts, and a timer recording
// ends when its programme is over. Callers hold lineup::Lock().
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace timers {

// The little-endian word at a byte offset of a timer record.
int32_t RecordWord(const uint8_t* record, int offset);
// The start time of a timer record, broken down (the daylight-saving flag
// left to the caller).
std::tm RecordStart(const uint8_t* record);

// Whether the set stores a timer record of this shape: a recording timer
// that would record does so for a minute at least and a day at most. Whether
// its time has passed or it overlaps another is asked when it is written.
bool RecordHolds(int id, const uint8_t* record);

// Seconds before a timer recording's start at which the set warns.
constexpr int64_t WarningSeconds = 15;

// Plans the next timer event anew, after the timers or the clock changed.
// An occurrence whose start lies before now never fires; one that has not
// started yet fires at once when its event time has passed.
void Rearm();

// An occurrence of a recording timer: its start and its end (with the end
// delay) as instants (seconds since 1970, UTC).
struct Occurrence {
  int32_t timer_id = -1;
  int64_t start = 0, end = 0;
};

// At a start: each recording timer whose time runs now warns again, so that
// its recording goes on for the rest of its time; the occurrences in
// `continued`, whose recording the recorder goes on with by itself, do not.
void ResumeUnderWay(const std::vector<Occurrence>& continued);

// The occurrence of a recording timer that a recording begun at `began` (the
// set's local time, as seconds since 1970 read as UTC) serves, when its end
// is still to come; none when it is over or the timer is gone. A timer
// switched off still has it: the screens store a new timer switched off
// while its recording starts. The clock a start comes back with may lag the
// one the recording began by: the occurrence need not have begun by it.
std::optional<Occurrence> RecordedOccurrence(int timer_id, int64_t began);

// Whether an occurrence of a recording timer starts at `instant`, switched
// on or not: the timer the set holds under the id, else `record`.
bool RecordsFrom(int timer_id, const uint8_t* record, int64_t instant);

// The instant at which a recording of the timer that starts now ends: the
// end (with the end delay) of the occurrence under way or about to start, or
// now plus the duration when there is none.
std::optional<int64_t> RecordingEnd(int timer_id);

// The timers as the set's zone or daylight saving changes, with an instant:
// the on-timer, counted from the moment it was set, and the timers made from
// a guide programme keep theirs, following the programme. A timer typed by
// hand keeps its local time instead: its instant is that of its occurrence
// under way or to come before the change.
struct Followed {
  int id = 0;
  int64_t instant = 0;
  bool typed = false;
};
std::vector<Followed> FollowedTimers();
// After the change: each timer that keeps its instant (and its schedule's
// row) takes the local time of that instant in the new zone; a timer typed
// by hand whose occurrence is now another instant records another
// programme, and its row takes that programme's name.
void Follow(const std::vector<Followed>& followed);

// Which timer ids hold a written record (the blank record of a timer given
// back included). Takes lineup::Lock() itself.
std::vector<bool> WrittenIds();

// The timers that the last refused write overlapped, until a timer is
// written; empty when the last write was not refused for an overlap.
std::vector<int32_t> RefusedOverlaps();

}  // namespace timers
