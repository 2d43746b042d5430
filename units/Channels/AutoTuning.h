// The automatic channel scan: the confirmation, the scan of one tuner or of
// both in turn, the list of the channels found and the dialog that says none
// was found.
#pragma once

#include "units/Channels/ChannelsDialog.h"
#include "units/Events/ScanEvents.h"
#include "units/ListForm/ChannelLists.h"

namespace Channels {

class AutoTuningConfirmDialog : public ScanConfirmDialog {
  EW_CLASS()
 public:
  AutoTuningConfirmDialog(XObject* link, XHandle argument);

  void OnSetConfirmType(int32_t type) override;
};

class AutoTuningDialog : public ScanDialog {
  EW_CLASS()
 public:
  AutoTuningDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EnterNextState(XObject* sender) override;
  // A dialog closed in the middle of a scan stops it and gives the set back.
  void Close() override;

  void StartScanProgress(XObject* sender);
  // Ends the scan for good: the set restored, then on to the result.
  void StopScan(XObject* sender);
  void AbortScan(XObject* sender);

  bool OnGetIsInitialSetup() const { return IsInitialSetup; }
  void OnSetIsInitialSetup(bool value) { IsInitialSetup = value; }
  XSlot OnGetOnStop() const { return OnStop; }
  void OnSetOnStop(XSlot value) { OnStop = value; }

  bool IsInitialSetup = false;
  XSlot OnStop;
  // The first-time set-up's choices, given by the set-up before Initialize.
  bool BothTuners = false;
  int32_t Tuner1Medium = 0;
  int32_t Tuner2Medium = 0;
  bool SecondTunerPass = false;
  int32_t Tuner1FoundCount = 0;
  int32_t Tuner2FoundCount = 0;

 private:
  void OnProgress(Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS* event);
  void PassEnded();
  // Leaves the device's critical section and puts the viewer's picture
  // preset back, once, however the scan ends.
  void GiveSetBack();
  void SelectScanPicture();
  void SwitchMainWindowTo(int32_t position);

  int32_t StartSource = 0;
  int32_t ViewerPreset = -1;
  bool PassRunning = false;
  bool AbortPending = false;
  bool AbortRequested = false;
  bool Aborted = false;
  bool ProgressSeen = false;
  bool InCriticalSection = false;
  bool Stopped = false;
};

class AutoTuningCompleteDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  AutoTuningCompleteDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  // Closes every pop-up, then tells the owner.
  void ExitSlot(XObject* sender);
  void OnSetOnExit(XSlot value) { OnExit = value; }
  void OnSetOnReturn(XSlot value) { OnReturn = value; }

  ListForm::MasterChannelList List{this, 0};
  Views::Text Title{this, 0};
  Views::Text Headers[4] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  XSlot OnExit;
  XSlot OnReturn;
};

class AutoTuningErrorDialog : public ScanErrorDialog {
  EW_CLASS()
 public:
  AutoTuningErrorDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "OK": a new scan.
  void EnterNextState(XObject* sender) override;
  // "Exit": with no channel at all, a search of physical channel 2 first.
  void ExitSlot(XObject* sender) override;
};

}  // namespace Channels
