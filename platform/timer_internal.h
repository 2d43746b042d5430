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

// Seconds before a timer recording's start at which the set warns.
constexpr int64_t WarningSeconds = 15;

// Plans the next timer event anew, after the timers or the clock changed.
// An occurrence whose start lies before now never fires; one that has not
// started yet fires at once when its event time has passed.
void Rearm();

// At a start: each recording timer whose time runs now warns again, so that
// its recording goes on for the rest of its time; those in `continued`,
// whose recording the recorder goes on with by itself, do not.
void ResumeUnderWay(const std::vector<int32_t>& continued);

// The end (with the end delay) of the timer's occurrence that has begun and
// is not over yet; none when it has none, or is no running recording timer.
std::optional<int64_t> EndUnderWay(int timer_id);

// The set's clock time at which a recording of the timer that starts now
// ends: the end (with the end delay) of the occurrence under way or about to
// start, or now plus the duration when there is none.
std::optional<int64_t> RecordingEnd(int timer_id);

// Which timer ids hold a written record (the blank record of a timer given
// back included). Takes lineup::Lock() itself.
std::vector<bool> WrittenIds();

// The timers that the last refused write overlapped, until a timer is
// written; empty when the last write was not refused for an overlap.
std::vector<int32_t> RefusedOverlaps();

}  // namespace timers
