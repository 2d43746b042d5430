// The recording screens the key table opens: the manual recording timer on
// the Blue key and the record options on the Record key. They belong to a
// later unit, which enters its openers here when the application starts.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

class NonMenuSystem;

struct RecordScreenOpeners {
  // The active timer id is free and held when this is called.
  void (*ManualTimer)(NonMenuSystem* popups) = nullptr;
  // Live television on tuner 0 or 1; `liveState` is the tuner's state.
  void (*RecordOptions)(NonMenuSystem* popups, int32_t liveState) = nullptr;
  // The media player's device selection for the disk's recordings.
  void (*RecordingsDevices)(NonMenuSystem* popups) = nullptr;
};
void SetRecordScreenOpeners(const RecordScreenOpeners& openers);
const RecordScreenOpeners& GetRecordScreenOpeners();

}  // namespace NonMenuSystem
