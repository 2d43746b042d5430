// The widget manager of the set: the base registry, followed after every
// change by a report of the on-screen state to the device interface.
#pragma once

#include "units/WidgetManager/WidgetManager.h"

namespace SkinBin {

class WidgetManager : public ::WidgetManager::WidgetManager {
  EW_CLASS()
 public:
  WidgetManager(XObject* link, XHandle argument) : ::WidgetManager::WidgetManager(link, argument) {}

  void InsertForm(Primitives::KeyRoutingForm* form) override;
  void DeleteForm(Primitives::KeyRoutingForm* form) override;
  // Posted after every change, so several changes in one cycle give one report.
  void UpdateUIStatus(XObject* sender);

  bool ChannelEntryReported = false;
  bool InputOSDReported = false;
  bool MenuReported = false;
  bool FirstFormPending = false;
};

}  // namespace SkinBin
