// The screens of the set-up from the medium on: antenna or cable for one
// tuner or for both, the confirmation, the channel scan, its result and the
// screen that says no channel was found.
#pragma once

#include "units/Channels/AutoTuning.h"
#include "units/InitialSetup/SetupDialog.h"

namespace InitialSetup {

// Help-bar icon masks.
inline constexpr int32_t HelpSelectEnterBack = 0x40204;

class WyrAntennaCableDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  WyrAntennaCableDialog(XObject* link, XHandle argument);

  void Refresh() override;
  // "Cable" makes the medium cable, anything else antenna.
  void NextStep(XObject* sender) override;

  Ew::Ref<SkinBin::Button> AntennaButton;
  Ew::Ref<SkinBin::Button> CableButton;
};

class BothMediumSelectDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  BothMediumSelectDialog(XObject* link, XHandle argument);

  // Each row starts on its tuner's medium as the set-up keeps it.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  // The box activated ends set and its neighbour cleared; the set-up keeps
  // the medium of the row.
  void UpdateTuner1Medium(XObject* sender);
  void UpdateTuner2Medium(XObject* sender);

  Ew::Ref<SkinBin::Button> NextButton;
  Views::Text RowLabels[2] = {{this, 0}, {this, 0}};
  SkinBin::CheckBoxWithCaption AntennaBoxes[2] = {{this, 0}, {this, 0}};
  SkinBin::CheckBoxWithCaption CableBoxes[2] = {{this, 0}, {this, 0}};

 private:
  void UpdateRow(int32_t row, XObject* sender);
};

class AutoTuningConfirmDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  AutoTuningConfirmDialog(XObject* link, XHandle argument);

  // From here on the set-up does not come back after a power cycle.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // The dialog grows with a taller text.
  void OnSetInfo(XString text) override;

  Ew::Ref<SkinBin::Button> StartButton;
};

class AutoTuningDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  AutoTuningDialog(XObject* link, XHandle argument);

  // Scans the tuner(s) the set-up chose.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // A running scan stops with the screen.
  void Close() override;
  // On to the result when any channel was found, else to the error screen.
  void DoStop(XObject* sender);

  Channels::AutoTuningDialog Scan{this, 0};
};

class AutoTuningCompleteDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  AutoTuningCompleteDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Channels::AutoTuningCompleteDialog Result{this, 0};

 private:
  void Leave(XObject* sender);
  void Return(XObject* sender);
};

class AutoTuningErrorDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  AutoTuningErrorDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // "OK" starts again from the tuner choice; anything else ends the set-up.
  void NextStep(XObject* sender) override;

  Ew::Ref<SkinBin::Button> OkButton;
  Ew::Ref<SkinBin::Button> ExitButton;
};

}  // namespace InitialSetup
