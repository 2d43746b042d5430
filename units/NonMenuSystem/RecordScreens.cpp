/*
 * Holds the recording openers in one function-local static; a new set replaces all three, so
 * members left out become null.
 */
#include "units/NonMenuSystem/RecordScreens.h"

namespace NonMenuSystem {

namespace {

RecordScreenOpeners& EnteredRecordScreens() {
  static RecordScreenOpeners openers;
  return openers;
}

}  // namespace

void SetRecordScreenOpeners(const RecordScreenOpeners& openers) { EnteredRecordScreens() = openers; }
const RecordScreenOpeners& GetRecordScreenOpeners() { return EnteredRecordScreens(); }

}  // namespace NonMenuSystem
