// The first-time set-up: opens the step screens one after another, keeps the
// help bar beneath them and stores that the set-up was completed.
#pragma once

#include "units/SubSystem/SubSystem.h"

namespace MainApp {

class InitialSetup : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  InitialSetup(XObject* link, XHandle argument);

  // Opens the screen of the stored step (the language screen when none is).
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The open screen closes first, so that a running scan stops with it.
  void Close() override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;

  int32_t OnGetSetupStep() const { return SetupStep; }
  // 9 stores the completion once, with a backup copy of the store.
  void OnSetSetupStep(int32_t value);
  XSlot OnGetOnCompleteSetup() const { return OnCompleteSetup; }
  void OnSetOnCompleteSetup(XSlot value) { OnCompleteSetup = value; }

  // Slots the step dialogs are connected to.
  void StepForward(XObject* sender);
  void StepBackward(XObject* sender);
  void AbortSetup(XObject* sender);
  void SetupDone(XObject* sender);

  // Shows the help buttons of the mask with the comma-separated captions,
  // opening the set-up's help bar when none is open.
  void UpdateHelp(int32_t mask, const Ew::String& text);
  void ClearHelpBar();

  int32_t SetupStep = 0;
  // The tuner choice: both tuners scanned in turn, each on its medium (0
  // antenna, 1 cable).
  bool BothTuners = false;
  int32_t Tuner1Medium = 0;
  int32_t Tuner2Medium = 0;
  XSlot OnCompleteSetup;
  // Screen class of each step number 1 to 9 (index 0 unused).
  XClass StepClasses[10] = {};
};

}  // namespace MainApp
