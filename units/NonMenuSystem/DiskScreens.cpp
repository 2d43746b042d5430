/*
 * Holds one shared set of disk screen openers, created on first use with null entries until the
 * setter fills it.
 */
#include "units/NonMenuSystem/DiskScreens.h"

namespace NonMenuSystem {

namespace {

DiskScreenOpeners& EnteredDiskScreens() {
  static DiskScreenOpeners openers;
  return openers;
}

}  // namespace

void SetDiskScreenOpeners(const DiskScreenOpeners& openers) { EnteredDiskScreens() = openers; }
const DiskScreenOpeners& GetDiskScreenOpeners() { return EnteredDiskScreens(); }

}  // namespace NonMenuSystem
