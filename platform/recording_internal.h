// What the recorder tells the status family (xpm_status.cpp). Callers hold
// lineup::Lock().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state_text.h"
#include "platform/timer_internal.h"
#include "platform/xpm_status.h"

namespace recording {

// The playback of recordings (xpm_playback.cpp). False while nothing plays.
bool PlaybackStatus(XPM_RecordPlaybackStatus* status);
bool PlaybackActive();
void ResetPlayback();
// What the video plane shows of the recording that plays: its title and
// its time code; false while nothing plays.
bool PlaybackCard(std::string* title, std::string* time_code);
// The nine answers of the time-shift status; false while the tuner does not time-shift.
bool TimeshiftAnswers(int tuner, int32_t answers[9]);
// The host path of a set path; empty when it has none.
std::string HostOf(const std::string& set_path);
// The disk folders of the set ("/mnt/removable/usba" ...), in name order.
std::vector<std::string> Disks();
// The host path of a file on a mounted disk; empty for a path that leaves
// the disk, by ".." or by a link.
std::string DiskFile(const char* path);
// The set path of the mounted disk ("/mnt/removable/usba"); empty when none.
std::string MountedDisk();

// What the set keeps across starts: the skip times, the record-all
// switches, the time-shift interval and the recordings under way. LoadState
// takes each value it can read.
void SaveState(state_text::Writer& out);
void LoadState(state_text::Reader& in);

// The timers of the recordings a kill cut that the set's state names.
std::vector<int32_t> CutTimers();

// The recordings under way when the last run ended without ending them (a
// kill) go on, each in its file and under its row, as soon as their disk is
// in and while their timer's time runs; one whose time is over, whose timer
// is gone or whose disk refuses stays as far as it came. The timers'
// occurrences of those that go on or wait for their disk.
std::vector<timers::Occurrence> ResumeCut();

}  // namespace recording
