// The bases of the network set-up pages. A page that is busy (scanning,
// joining, testing) cancels its work before a standby request goes on, and
// may ask before cancelling it on Exit or Back.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Network {

// The class of the power-state group that receives a standby request once a
// page has cancelled its work. The power-state unit sets it; until then a
// standby event on a busy page only cancels the work.
void SetStandbyReceiverClass(XClass receiver);
XClass GetStandbyReceiverClass();

// Busy states of a page.
inline constexpr int32_t WaitingNotStarted = -1;
inline constexpr int32_t WaitingIdle = 0;
inline constexpr int32_t WaitingBusy = 1;
inline constexpr int32_t WaitingAsking = 2;

// Shows (1), hides (2) or removes (0) the pop-up subsystem's waiting circle;
// a negative value tells nothing.
void TellWaitingCircle(int32_t value);

class NetworkWidgetClass : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  NetworkWidgetClass(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void OnSetMenuTriggered(bool value) override;
  void EnterNextState(XObject* sender) override;
  // Stops the page's work and closes it; pages extend it.
  virtual void DoCancel(XObject* sender);

  // Hides the page and asks whether its work is to be cancelled.
  void CheckCancel();
  // The question was answered No: the page shows again as it was.
  void UndoCancel();

  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  // 0 and above also tell the pop-up subsystem's waiting circle.
  void OnSetShowWaiting(int32_t value);
  bool OnGetPromptCancel() const { return PromptCancel; }
  void OnSetPromptCancel(bool value) { PromptCancel = value; }
  XString OnGetCaption() const { return Caption; }
  void OnSetCaption(XString value);
  XString OnGetHelpString() const { return HelpString; }
  void OnSetHelpString(XString value) { HelpString = value; }
  int32_t OnGetHelpMask() const { return HelpMask; }
  void OnSetHelpMask(int32_t value) { HelpMask = value; }
  XString OnGetInfo() const { return Info; }
  void OnSetInfo(XString value);

  bool PromptCancel = false;
  Views::Border Frame{this, 0};
  Views::Text CaptionText{this, 0};
  Ew::String Caption;
  Ew::String HelpString;
  int32_t HelpMask = 0x40000;
  Ew::String Info;
  Views::MultilineText InfoText{this, 0};
  // -1 not started, 0 idle, 1 busy, 2 asking whether to cancel.
  int32_t ShowWaiting = WaitingNotStarted;

 protected:
  void ShowHelp();
};

class WyrNetworkWidgetClass : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  WyrNetworkWidgetClass(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  virtual void DoCancel(XObject* sender);

  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void OnSetShowWaiting(int32_t value);

  int32_t ShowWaiting = WaitingNotStarted;
};

}  // namespace Network
