// The recording lists: the upcoming recordings, which the key table opens on
// the Green key of live television, and the recording history, which the
// record menu opens. They belong to a later unit, which enters their classes
// here when the application starts.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

struct RecordListScreenClasses {
  XClass Upcoming = nullptr;
  XClass History = nullptr;
};
void SetRecordListScreenClasses(const RecordListScreenClasses& classes);
const RecordListScreenClasses& GetRecordListScreenClasses();

}  // namespace NonMenuSystem
