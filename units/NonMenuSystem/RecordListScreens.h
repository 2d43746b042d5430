// The recording lists the key table opens: the upcoming recordings on the
// Green key of live television. They belong to a later unit, which enters
// their classes here when the application starts.
#pragma once

#include "runtime/ewrt.h"

namespace NonMenuSystem {

struct RecordListScreenClasses {
  XClass Upcoming = nullptr;
};
void SetRecordListScreenClasses(const RecordListScreenClasses& classes);
const RecordListScreenClasses& GetRecordListScreenClasses();

}  // namespace NonMenuSystem
