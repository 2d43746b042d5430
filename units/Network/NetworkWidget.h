// The bases of the network set-up pages. A page that is busy (scanning,
// joining, testing) cancels its work before a standby request goes on.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace Network {

// The class of the power-state group that receives a standby request once a
// page has cancelled its work. The power-state unit sets it; until then a
// standby event on a busy page only cancels the work.
void SetStandbyReceiverClass(XClass receiver);
XClass GetStandbyReceiverClass();

class NetworkWidgetClass : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  NetworkWidgetClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetMenuTriggered(bool value) override;
  // Stops the page's work and closes it; pages extend it.
  virtual void DoCancel(XObject* sender);

  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void OnSetShowWaiting(int32_t value) { ShowWaiting = value; }

  // -1 not started, 0 done, 1 busy, 2 paused on a question.
  int32_t ShowWaiting = -1;
};

class WyrNetworkWidgetClass : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  WyrNetworkWidgetClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  virtual void DoCancel(XObject* sender);

  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void OnSetShowWaiting(int32_t value) { ShowWaiting = value; }

  int32_t ShowWaiting = -1;
};

}  // namespace Network
