/*
 * Defines the runtime classes of the list records and implements two operations on them: switching
 * a set of conflicting timers on or off together, and reading the mounted USB paths from the
 * middleware.
 */
#include "units/SkinBin/ListRecords.h"

#include <cstring>
#include <string>

#include "platform/xpm_usb.h"

EW_DEFINE_CLASS(SkinBin::ThemeProgramIds, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerIds, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerData, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerInfo, XObject)
EW_DEFINE_CLASS(SkinBin::EPGEventsInfo_DB, XObject)
EW_DEFINE_CLASS(SkinBin::DB_EPGThemeData, Structures::EventInfo)
EW_DEFINE_CLASS(SkinBin::DB_EPGThemeInfo, XObject)
EW_DEFINE_CLASS(SkinBin::TimeshiftStatus, XObject)
EW_DEFINE_CLASS(SkinBin::ModelInfo, XObject)
EW_DEFINE_CLASS(SkinBin::UsAlternateRatingInfo, XObject)
EW_DEFINE_CLASS(SkinBin::USBMountedInfo, XObject)

namespace SkinBin {

void ConflictTimerInfo::SetTimerActiveState(bool active) {
  // NumEvents may be larger than the array, so Capacity limits the loop too; empty entries and
  // events without a timer are skipped.
  for (int32_t i = 0; i < NumEvents && i < Capacity; ++i)
    if (Events[i] && Events[i]->Timer) Events[i]->Timer->Enable = active;
}

void USBMountedInfo::GetUSBMountedPoints() {
  for (auto& path : Path) path = nullptr;
  int devices = 0, count = 0;
  char first[XPM_USB_PATH_SIZE] = "";
  char second[XPM_USB_PATH_SIZE] = "";
  // A failed query counts as nothing mounted, so the paths cleared above stay null. With a count
  // of 1 only Path[0] is filled.
  if (XPM_Get_USB_MountPoint_Count(&devices, &count, first, second) != 0) count = 0;
  MountedNum = count;
  // The buffers are the middleware's; do not trust a terminator.
  if (count >= 1) Path[0] = EwNewStringAnsi(std::string(first, strnlen(first, sizeof first)).c_str());
  if (count >= 2) Path[1] = EwNewStringAnsi(std::string(second, strnlen(second, sizeof second)).c_str());
}

}  // namespace SkinBin
