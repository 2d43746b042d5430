// What the recorder tells the status family (xpm_status.cpp). Callers hold
// lineup::Lock().
#pragma once

#include <cstdint>
#include <string>

#include "platform/state_text.h"
#include "platform/xpm_status.h"

namespace recording {

// False while nothing plays.
bool PlaybackStatus(XPM_RecordPlaybackStatus* status);
// The nine answers of the time-shift status; false while the tuner does not time-shift.
bool TimeshiftAnswers(int tuner, int32_t answers[9]);
// The set path of the mounted disk ("/mnt/removable/usba"); empty when none.
std::string MountedDisk();

// What the set keeps across starts: the skip times, the record-all
// switches and the time-shift interval. LoadState takes them only when
// `apply` is set.
void SaveState(state_text::Writer& out);
void LoadState(state_text::Reader& in, bool apply);

}  // namespace recording
