// The dialogs the network pages share: the question before a busy page's
// work is cancelled, a two-button confirmation and a one-button status.
#pragma once

#include "units/Network/NetworkWidget.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/SkinControls/OptionButton.h"

namespace Network {

// Asks "Do you want to cancel?" for a hidden busy page. A scan or join that
// completes meanwhile is held back: it reaches the page if the answer is No
// and is dropped with the page if it is Yes.
class CancelDialog : public NetworkWidgetClass {
  EW_CLASS()
 public:
  CancelDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterNextState(XObject* sender) override;
  void EnterPrevState(XObject* sender) override;
  // Leaving the question any other way (Exit, key 45, standby) leaves the
  // page too: its work ends as after "Yes".
  void DoCancel(XObject* sender) override;
  void DoActivate(XObject* sender);

  SkinBin::OptionButton ChoiceButton{this, 0};
  Ew::Ref<NetworkWidgetClass> Page;
  Ew::Ref<Core::Event> PendingEvent;
};

class NetworkConfirmDialog : public NonMenuSystem::ConfirmOptionDialog {
  EW_CLASS()
 public:
  NetworkConfirmDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void EnterNextState(XObject* sender) override;
  void OnSetConfirmType(int32_t type) override;
  void DoActivate(XObject* sender);
  void DoYesMethod();

  XSlot OnGetOnYesSlot() const { return OnYesSlot; }
  void OnSetOnYesSlot(XSlot value) { OnYesSlot = value; }
  XSlot OnGetOnNoSlot() const { return OnNoSlot; }
  void OnSetOnNoSlot(XSlot value) { OnNoSlot = value; }

  XSlot OnYesSlot;
  XSlot OnNoSlot;
  SkinBin::Button FirstButton{this, 0};
  SkinBin::Button SecondButton{this, 0};
  Ew::String NetworkName;
  // Set by the Yes slot when it started nothing: the dialog stays and says
  // why instead of moving on to a status that waits for nothing.
  bool YesRefused = false;
};

// Its button cancels while the label is "Cancel" and moves on once a page
// has turned it into "Done".
class NetworkStatusDialog : public NonMenuSystem::ConfirmOneOptionDialog {
  EW_CLASS()
 public:
  NetworkStatusDialog(XObject* link, XHandle argument);

  // A dialog that waits for a join shows the waiting circle until the join
  // answers, then says whether the set joined.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // Left before the join it waits for has answered, the dialog ends that
  // join: it would otherwise go on unseen.
  void Close() override;
  void DoActivate(XObject* sender);
  void ShowJoinResult(bool joined);

  // False for a dialog that waits for something other than a join.
  bool WaitsForJoin = true;
  bool JoinAnswered = false;
  bool CircleShown = false;
};

}  // namespace Network
