// The record page beside the main menu's "Record" entry: the guide, the
// recording timers and recorded shows, the USB disk and time-shift; and the
// schedule page that repeats its first two rows.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornRecordMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Program Guide, Manual Schedule, Upcoming Recordings,
  // Recording History, USB Disk Status, USB Speed Check, USB Disk Format,
  // Record All Tuner1, Record All Tuner2, Timeshift Duration, Timeshift Status.
  static constexpr int32_t RowCount = 11;

  DornRecordMenu(XObject* link, XHandle argument);

  // Chooses the rows by the input watched and what both tuners do, restores
  // the remembered row and sends the USB rows to the disk error notice when
  // no disk is mounted.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "Manual Schedule" opens the timer dialog for a new timer, or says that
  // every timer is taken.
  void DoActivate(XObject* sender) override;
};

// No row of the tree opens it.
class DornScheduleRecordMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Rows in table order: Program Guide, Manual Schedule.
  static constexpr int32_t RowCount = 2;

  DornScheduleRecordMenu(XObject* link, XHandle argument);

  void DoActivate(XObject* sender) override;
};

}  // namespace MenuSystem
