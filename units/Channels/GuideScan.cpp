/*
 * Carries a guide data scan through three dialogs that name each other as next or previous state:
 * a confirmation, the scan itself and an error message. The scan dialog asks the middleware to
 * start once the system is idle, then lives on events: progress reports update its texts, and an
 * end event leads to StopScan. A failed start or a failed abort request goes to StopScan too,
 * which either clears the dialogs or moves on to the error. Running, AbortPending and Stopped keep
 * late or repeated requests from acting twice.
 */
#include "units/Channels/GuideScan.h"

#include <algorithm>

#include "units/Channels/Texts.h"
#include "units/Events/Events.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(Channels::FullEPGScanConfirmDialog, Channels::ScanConfirmDialog)
EW_DEFINE_CLASS(Channels::FullEPGScanDialog, Channels::ScanDialog)
EW_DEFINE_CLASS(Channels::FullEPGScanErrorDialog, Channels::ScanErrorDialog)

namespace Channels {

// FullEPGScanConfirmDialog

FullEPGScanConfirmDialog::FullEPGScanConfirmDialog(XObject* link, XHandle argument) : ScanConfirmDialog(link, argument) {
  NextState = &FullEPGScanDialog::EwClass;
  // Called from a constructor, this reaches the override of this class, so the texts are those of
  // the guide scan.
  OnSetConfirmType(1);
}

void FullEPGScanConfirmDialog::OnSetConfirmType(int32_t type) { SetTexts(type, Text(FullEPGScan)); }

// FullEPGScanDialog

FullEPGScanDialog::FullEPGScanDialog(XObject* link, XHandle argument) : ScanDialog(link, argument) {
  CountLabel.OnSetString(Text(Scanned));
}

void FullEPGScanDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ScanDialog::Initialize(parameter);
  ShowHelp(HelpStop, Text(Stop));
  ShowWaiting(true);
  SkinBin::Wrapper* device = Device();
  OnSetCaption(ScanCaption(device->OnGetAntCableIn(), device->GetCurrentSource(0)));
  // The start waits for an idle moment, so Initialize returns first. An abort that arrives in
  // between finds Running false and is held in AbortPending.
  EwIdleSignal(Ew::MakeSlot<&FullEPGScanDialog::StartScanProgress>(this));
}

void FullEPGScanDialog::StartScanProgress(XObject*) {
  if (Stopped) return;
  if (AbortPending) {
    EwSignal(Ew::MakeSlot<&FullEPGScanDialog::StopScan>(this), this);
    return;
  }
  ShowWaiting(false);
  SkinBin::Wrapper* device = Device();
  // Medium 1 is cable and scans channels 1 to 135; any other value counts as antenna and scans 2
  // to 69.
  int32_t medium = device->OnGetAntCableIn();
  int32_t tuner = device->GetCurrentTunerId();
  bool cable = medium == 1;
  int32_t status = device->StartEPGChannelScan(tuner, medium, cable ? CableFirst : AntennaFirst,
                                               cable ? CableLast : AntennaLast);
  // No scan runs after a non-zero status. TotalChannels is still 0 here, so unless the viewer
  // aborted, StopScan opens the error dialog.
  if (status != 0) {
    EwSignal(Ew::MakeSlot<&FullEPGScanDialog::StopScan>(this), this);
    return;
  }
  Running = true;
}

void FullEPGScanDialog::AbortScan(XObject*) {
  if (Stopped) return;
  // Set before anything else, so that StopScan reports no error even when no channel was counted.
  Aborted = true;
  if (!Running) {
    AbortPending = true;
    return;
  }
  if (AbortRequested) return;
  // A second Exit or Clear returns above, so the middleware gets one abort request per scan.
  AbortRequested = true;
  // Nothing to abort in the middleware: no answer will come.
  if (Device()->AbortEPGChannelScan() != 0) EwSignal(Ew::MakeSlot<&FullEPGScanDialog::StopScan>(this), this);
}

// Reports before the start or after the stop are dropped. With 30 of 120 channels scanned the bar
// shows 30 * 100 / 120 = 25 percent; the product is 64 bits wide so it cannot overflow, and the
// clamp holds a count above the total at 100.
void FullEPGScanDialog::OnProgress(Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS* event) {
  if (!Running) return;
  TotalChannels = event->Total;
  CountText.OnSetString(EwNewStringUInt(static_cast<uint32_t>(event->Scanned), 0));
  XString channel = EwConcatString(Text(Channel), EwNewStringAnsi(": "));
  if (Structures::VirtualChannel* scanned = event->Channel) {
    channel = EwConcatStringChar(EwConcatString(channel, EwNewStringInt(scanned->Major, 0)), '-');
    channel = EwConcatString(channel, EwNewStringInt(scanned->Minor, 0));
  }
  ChannelText.OnSetString(channel);
  // A report without a total says nothing about the progress.
  if (event->Total > 0)
    ShowPercent(static_cast<int32_t>(std::clamp<int64_t>(int64_t{event->Scanned} * 100 / event->Total, 0, 100)));
}

void FullEPGScanDialog::StopScan(XObject*) {
  if (Stopped) return;
  // Latched first, so a Close that follows does not ask the middleware to abort a scan that has
  // ended.
  Stopped = true;
  Running = false;
  // Some guide data came in, or the viewer stopped the scan: nothing to report.
  if (TotalChannels != 0 || Aborted) {
    ClearAll(this);
    return;
  }
  NextState = &FullEPGScanErrorDialog::EwClass;
  EwSignal(Ew::MakeSlot<&FullEPGScanDialog::EnterNextState>(this), this);
}

void FullEPGScanDialog::EnterNextState(XObject*) { OpenNextState(*this); }

void FullEPGScanDialog::Close() {
  if (!Stopped) {
    // An idle start still pending sees this flag and returns without starting a scan for a closed
    // dialog.
    Stopped = true;
    if (Running) Device()->AbortEPGChannelScan();
    Running = false;
  }
  ScanDialog::Close();
}

XObject* FullEPGScanDialog::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) {
    // Every key is consumed here, but just the press of Exit or Clear has an effect.
    if (key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear))
      EwSignal(Ew::MakeSlot<&FullEPGScanDialog::AbortScan>(this), this);
    return this;
  }
  if (auto* progress = Ew::Cast<Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>(event)) {
    OnProgress(progress);
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_EPG_FULL_SCAN_ABORTED>(event) || Ew::Cast<Events::XPM_EVENT_EPG_FULL_SCAN_COMPLETE>(event)) {
    // Completion and abort end the scan the same way. Without a running scan the event is consumed
    // and changes nothing.
    if (Running) {
      ShowPercent(100);
      EwSignal(Ew::MakeSlot<&FullEPGScanDialog::StopScan>(this), this);
    }
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_RATING_REGION_UPDATED>(event)) return nullptr;
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    EwSignal(Ew::MakeSlot<&FullEPGScanDialog::AbortScan>(this), this);
    return nullptr;
  }
  return this;
}

// FullEPGScanErrorDialog

FullEPGScanErrorDialog::FullEPGScanErrorDialog(XObject* link, XHandle argument) : ScanErrorDialog(link, argument) {
  PrevState = &FullEPGScanConfirmDialog::EwClass;
  OkButton.OnSetOnActivate(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this));
}

void FullEPGScanErrorDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ScanErrorDialog::Initialize(parameter);
  ShowHelp(HelpSelectEnterBack, OkButton.HelpString);
}

}  // namespace Channels
