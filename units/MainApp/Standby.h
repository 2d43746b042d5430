// The power-state machine: below it nothing while the set is in standby, the
// first-time set-up or the television application while it is on. It sits
// at the top of the focus path and gets every event nothing else consumed.
#pragma once

#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/PowerStates.h"
#include "units/Primitives/KeyRouting.h"

namespace NonMenuSystem {
class DirectMessageBar;
}

namespace MainApp {

class ActiveApp;
class InitialSetup;

using Constants::MSG_EVENT_CACHED;
using Constants::MSG_RESTART_INITIAL_SETUP;

// The persisted set-up step that means the set-up is complete.
inline constexpr int32_t kSetupComplete = 9;

class Standby : public Primitives::KeyRoutingGroup, public NonMenuSystem::PowerStates {
  EW_CLASS()
 public:
  Standby(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {}

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;

  void wakeup(int32_t reason);
  void standby(int32_t reason);
  void EnterStandby(int32_t reason) override { standby(reason); }
  // Closes every screen and the application or set-up group.
  void ClearApp();
  void EnterInitialSetupState(XObject* sender);
  void EnterNormalTVState(XObject* sender);
  void ResetFactory();
  void DoResetFactory(XObject* sender);
  void RestartInitialSetup();

  Ew::Ref<::MainApp::ActiveApp> ActiveApp;
  Ew::Ref<::MainApp::InitialSetup> InitialSetup;
  Ew::Ref<NonMenuSystem::DirectMessageBar> ResetMessageBar;
  // A timer's warning that came before the application was up.
  Ew::Ref<Core::Event> WaitingTimerWarning;

 private:
  void DeliverWaitingTimerWarning(XObject* sender);
  // Standby unless a tuner path records; then the pop-ups warn instead.
  void RequestStandby(int32_t reason);
};

}  // namespace MainApp
