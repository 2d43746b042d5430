// The recording screens of the time-shift and the USB disk that pop-ups
// open: the time-shift bar, which the key table opens on the trick keys
// during time-shift and the recorder's status event when time-shift starts,
// and the format question, which the parental PIN and the FAT32 warning
// lead to. They belong to a later unit, which enters them here when the
// application starts.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

class NonMenuSystem;

struct DiskScreenOpeners {
  // Opens the time-shift bar over live television.
  void (*TimeshiftBar)(NonMenuSystem* popups) = nullptr;
  // The USB disk format question.
  XClass FormatQuestion = nullptr;
};
void SetDiskScreenOpeners(const DiskScreenOpeners& openers);
const DiskScreenOpeners& GetDiskScreenOpeners();

}  // namespace NonMenuSystem
