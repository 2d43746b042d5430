// The guide data scan: the middleware visits every physical channel of the
// tuner and medium in use and collects the programme guide sent there. It
// changes no channel table and ends without a result list.
#pragma once

#include "units/Channels/ChannelsDialog.h"
#include "units/Events/ScanEvents.h"

namespace Channels {

class FullEPGScanConfirmDialog : public ScanConfirmDialog {
  EW_CLASS()
 public:
  FullEPGScanConfirmDialog(XObject* link, XHandle argument);

  void OnSetConfirmType(int32_t type) override;
};

class FullEPGScanDialog : public ScanDialog {
  EW_CLASS()
 public:
  // The physical channels of each medium.
  static constexpr int32_t AntennaFirst = 2, AntennaLast = 69, CableFirst = 1, CableLast = 135;

  FullEPGScanDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EnterNextState(XObject* sender) override;
  // A dialog closed in the middle of a scan stops it.
  void Close() override;

  void StartScanProgress(XObject* sender);
  void StopScan(XObject* sender);
  void AbortScan(XObject* sender);

  // The channel total of the last progress report.
  int32_t TotalChannels = 0;

 private:
  void OnProgress(Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS* event);

  bool Running = false;
  bool AbortPending = false;
  bool AbortRequested = false;
  bool Aborted = false;
  bool Stopped = false;
};

class FullEPGScanErrorDialog : public ScanErrorDialog {
  EW_CLASS()
 public:
  FullEPGScanErrorDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

}  // namespace Channels
