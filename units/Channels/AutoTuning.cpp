/*
 * Runs the automatic channel scan as a chain of dialogs: confirm, scan, then result or error. The
 * scan dialog changes device state (source, picture preset, critical section), starts a pass from
 * an idle signal and follows it through the events the device sends. During initial setup with two
 * tuners a second pass follows the first. PassRunning, AbortPending, AbortRequested and Stopped
 * keep late events and repeated keys from acting twice, and both StopScan and Close give the
 * borrowed device state back.
 */
#include "units/Channels/AutoTuning.h"

#include <algorithm>

#include "units/Channels/Texts.h"
#include "units/Core/Geometry.h"
#include "units/Events/Events.h"
#include "units/Fonts/Fonts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::AutoTuningConfirmDialog, Channels::ScanConfirmDialog)
EW_DEFINE_CLASS(Channels::AutoTuningDialog, Channels::ScanDialog)
EW_DEFINE_CLASS(Channels::AutoTuningCompleteDialog, Channels::ChannelsDialogClass)
EW_DEFINE_CLASS(Channels::AutoTuningErrorDialog, Channels::ScanErrorDialog)

namespace Channels {

using Core::MakeRect;

namespace {

// The "Video +" choice of the input lock also locks the channels 3 and 4
// that video players send on.
constexpr int32_t kInputLockVideoPlus = 2;
constexpr int32_t kTuningModeDigital = 2;
constexpr int32_t kScanPicturePreset = 1;

void LockChannel(SkinBin::Wrapper* device, int32_t major) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = 0;
  device->SetChannelLock(channel, true);
}

// Picks out Return and Menu from the front panel; the same keys from elsewhere give false.
bool IsFrontPanelBackOrMenu(Core::KeyEvent* key) {
  auto* remote = Ew::Cast<Events::XPM_EVENT_KEY>(key);
  return remote && remote->FrontPanel == 1 && (key->KeyCode == Core::Return || key->KeyCode == Core::Menu);
}

}  // namespace

// AutoTuningConfirmDialog

AutoTuningConfirmDialog::AutoTuningConfirmDialog(XObject* link, XHandle argument) : ScanConfirmDialog(link, argument) {
  // NextState names the class of the dialog that follows, not an instance.
  NextState = &AutoTuningDialog::EwClass;
  OnSetConfirmType(1);
}

void AutoTuningConfirmDialog::OnSetConfirmType(int32_t type) { SetTexts(type, Text(AutoTuning)); }

// AutoTuningDialog

AutoTuningDialog::AutoTuningDialog(XObject* link, XHandle argument) : ScanDialog(link, argument) {}

void AutoTuningDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ScanDialog::Initialize(parameter);
  ShowHelp(HelpStop, Text(Stop));
  ShowWaiting(true);
  SkinBin::Wrapper* device = Device();
  // Read before the main window may be switched below.
  StartSource = device->GetCurrentSource(0);
  if (IsInitialSetup && BothTuners) {
    SwitchMainWindowTo(0);
    // Set only when it differs, so an unchanged medium is not sent to the device again.
    if (device->OnGetAntCableIn() != Tuner1Medium) device->OnSetAntCableIn(Tuner1Medium);
  }
  SelectScanPicture();
  OnSetCaption(ScanCaption(device->OnGetAntCableIn(), StartSource));
  // "Waiting..." is drawn before the scan starts.
  EwIdleSignal(Ew::MakeSlot<&AutoTuningDialog::StartScanProgress>(this));
}

void AutoTuningDialog::SwitchMainWindowTo(int32_t position) {
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetSourceId(position);
  // Skips the source change if window 0 already shows that source.
  if (device->GetCurrentSource(0) != source) device->SetSource(0, source);
}

void AutoTuningDialog::SelectScanPicture() {
  SkinBin::Wrapper* device = Device();
  // A negative ViewerPreset means nothing is saved. The test keeps the second pass from saving the
  // scan's own preset over the viewer's.
  if (ViewerPreset < 0) ViewerPreset = device->GetVideoPreset();
  device->SetNewPicturePreset(kScanPicturePreset);
}

// Undoes what the scan changed. Each part clears its own marker, so a second call does nothing and
// neither the critical section nor the preset is restored twice.
void AutoTuningDialog::GiveSetBack() {
  SkinBin::Wrapper* device = Device();
  if (InCriticalSection) {
    InCriticalSection = false;
    device->ExitAppCriticalSection();
  }
  if (ViewerPreset >= 0) {
    device->SetVideoPreset(ViewerPreset);
    ViewerPreset = -1;
  }
}

void AutoTuningDialog::StartScanProgress(XObject*) {
  // The idle signal may arrive after the dialog was stopped or closed.
  if (Stopped) return;
  if (AbortPending) {
    // Stopped before it started: this pass is over.
    AbortPending = false;
    // Ends the pass like a finished one, so in a setup with two tuners the second tuner still gets
    // its turn.
    PassEnded();
    return;
  }
  ShowWaiting(false);
  SkinBin::Wrapper* device = Device();
  // Entered once and kept across both passes, to match the single exit in GiveSetBack.
  if (!InCriticalSection) {
    device->EnterAppCriticalSection(true);
    InCriticalSection = true;
  }
  int32_t medium = device->OnGetAntCableIn();
  int32_t additive = device->OnGetAdditiveScan();
  ChannelKinds kinds = KindsToScan();
  // Each pass may be aborted once, so the mark from the previous pass is cleared.
  AbortRequested = false;
  // A result other than 0 means no scan is running and no event will end it, so the whole scan
  // stops here, without a second pass.
  if (device->StartChannelScan(medium, kinds.analog, kinds.digital, additive != 0, 0, 0) != 0) {
    EwSignal(Ew::MakeSlot<&AutoTuningDialog::StopScan>(this), this);
    return;
  }
  // Set only after a successful start; until then progress and completion events are ignored.
  PassRunning = true;
}

void AutoTuningDialog::AbortScan(XObject*) {
  if (Stopped) return;
  Aborted = true;
  // No pass is running yet, so the wish is kept for StartScanProgress to pick up.
  if (!PassRunning) {
    AbortPending = true;
    return;
  }
  // One request per pass: its answer is on its way.
  if (AbortRequested) return;
  AbortRequested = true;
  // Nothing to abort in the middleware: no answer will come.
  if (Device()->AbortChannelScan() != 0) PassEnded();
}

void AutoTuningDialog::OnProgress(Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS* event) {
  // Drops events that arrive before a pass has started or after it has ended.
  if (!PassRunning) return;
  ProgressSeen = true;
  SkinBin::Wrapper* device = Device();
  // Keeps the reported count within what one event can carry.
  int32_t count = std::clamp<int32_t>(event->Count, 0, Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS::Capacity);
  // In the "Digital" tuning mode analog stations on the antenna are not kept.
  bool analogLeftOut = event->ScanType == 1 && device->OnGetAntCableIn() == 0 &&
                       device->OnGetChannelTuningMode() == kTuningModeDigital;
  // A reference, so the addition below goes to the counter of the tuner being scanned.
  int32_t& found = SecondTunerPass ? Tuner2FoundCount : Tuner1FoundCount;
  if (!analogLeftOut) found += count;
  CountText.OnSetString(EwNewStringInt(found, 0));
  ChannelText.OnSetString(EwConcatString(EwConcatString(Text(Channel), EwNewStringAnsi(": ")),
                                         EwNewStringUInt(static_cast<uint32_t>(event->PhysicalChannel), 0)));
  ShowPercent(std::clamp<int32_t>(event->Percent, 0, 100));
}

// Reached when a scan completes, is aborted or is cancelled before its start. It either prepares
// the second tuner or signals StopScan.
void AutoTuningDialog::PassEnded() {
  PassRunning = false;
  ShowPercent(100);
  // Only initial setup with both tuners has a second pass, and only once: the first call sets
  // SecondTunerPass, the next one stops.
  if (!IsInitialSetup || !BothTuners || SecondTunerPass) {
    EwSignal(Ew::MakeSlot<&AutoTuningDialog::StopScan>(this), this);
    return;
  }
  // The second tuner is scanned even when the first pass was aborted.
  ShowWaiting(true);
  // Set before the next pass starts, since OnProgress uses it to choose the counter.
  SecondTunerPass = true;
  Tuner2FoundCount = 0;
  CountText.OnSetString(EwNewStringAnsi("0"));
  ShowPercent(0);
  SwitchMainWindowTo(1);
  SkinBin::Wrapper* device = Device();
  if (device->OnGetAntCableIn() != Tuner2Medium) device->OnSetAntCableIn(Tuner2Medium);
  // Selects the scan preset again after the source change; the viewer's saved preset is left
  // alone.
  SelectScanPicture();
  OnSetCaption(ScanCaption(device->OnGetAntCableIn(), 1));
  EwIdleSignal(Ew::MakeSlot<&AutoTuningDialog::StartScanProgress>(this));
}

void AutoTuningDialog::StopScan(XObject*) {
  if (Stopped) return;
  // Set first, so this body runs once and signals still queued for the scan's start, abort or stop
  // return early.
  Stopped = true;
  PassRunning = false;
  // Leaves the critical section and restores the preset before the device is tuned below.
  GiveSetBack();
  SkinBin::Wrapper* device = Device();
  // Locks channels 3 and 4 again after the scan if the input lock asks for it.
  if (device->OnGetInputLock() == kInputLockVideoPlus) {
    LockChannel(device, 3);
    LockChannel(device, 4);
  }
  if (IsInitialSetup && BothTuners) {
    // Prefers the first tuner if it found channels, otherwise the second. With 0 and 12 found, the
    // main window goes to position 1; with none at all it stays.
    if (Tuner1FoundCount != 0) SwitchMainWindowTo(0);
    else if (Tuner2FoundCount != 0) SwitchMainWindowTo(1);
  }
  // Outside initial setup there is a single pass, so Tuner1FoundCount is the whole result.
  if (!IsInitialSetup)
    NextState = Tuner1FoundCount != 0 ? &AutoTuningCompleteDialog::EwClass : &AutoTuningErrorDialog::EwClass;
  device->ResetLastChannel();
  device->TuneToFirstChannel();
  // During initial setup the owner decides what follows, through OnStop.
  if (IsInitialSetup) {
    EwSignal(OnStop, this);
  } else if (Aborted && !ProgressSeen) {
    // Stopped before anything was looked at: nothing to report.
    ClearAll(this);
  } else {
    EwSignal(Ew::MakeSlot<&AutoTuningDialog::EnterNextState>(this), this);
  }
}

void AutoTuningDialog::EnterNextState(XObject*) { OpenNextState(*this); }

void AutoTuningDialog::Close() {
  // Covers closing in mid-scan. After StopScan the state has already been given back and only the
  // base class has work left.
  if (!Stopped) {
    Stopped = true;
    if (PassRunning) Device()->AbortChannelScan();
    PassRunning = false;
    GiveSetBack();
  }
  ScanDialog::Close();
}

XObject* AutoTuningDialog::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) {
    // Rewritten before the test below, so these two front panel keys also abort the scan.
    if (IsFrontPanelBackOrMenu(key)) key->KeyCode = Core::Exit;
    if (key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear))
      EwSignal(Ew::MakeSlot<&AutoTuningDialog::AbortScan>(this), this);
    // Every key ends here, so none can leave the dialog while a scan is under way.
    return this;
  }
  if (auto* progress = Ew::Cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>(event)) {
    OnProgress(progress);
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_FULL_SCAN_COMPLETE>(event) || Ew::Cast<Events::XPM_EVENT_FULL_SCAN_ABORTED>(event)) {
    // The answer to an abort that already ended the pass is ignored.
    if (PassRunning) PassEnded();
    return this;
  }
  // Null leaves the event to others; returning this marks it as handled.
  if (Ew::Cast<Events::XPM_EVENT_RATING_REGION_UPDATED>(event)) return nullptr;
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    // The set still goes to standby.
    EwSignal(Ew::MakeSlot<&AutoTuningDialog::AbortScan>(this), this);
    return nullptr;
  }
  // Anything else is held back during the scan.
  return this;
}

// AutoTuningCompleteDialog

AutoTuningCompleteDialog::AutoTuningCompleteDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_AutoTuningCompleteDialog;
  OnSetBounds(MakeRect(0, 0, 428, 350));
  OnSetFrameWidth(0);
  PrevState = &AutoTuningConfirmDialog::EwClass;
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  Title.OnSetFont(medium);
  Title.OnSetColor(TextColor);
  Title.OnSetAlignV(1);
  Title.OnSetEllipsis(true);
  const XVariant<XStringConst>* names[4] = {&ChannelShort, &Skip, &Type, &RFChannel};
  for (int i = 0; i < 4; ++i) {
    Headers[i].OnSetFont(medium);
    Headers[i].OnSetColor(LabelColor);
    Headers[i].OnSetAlignH(1);
    Headers[i].OnSetAlignV(1);
    Headers[i].OnSetString(Text(*names[i]));
    // Four columns of 80 each: header 2 spans 160 to 240. Refresh later moves them to match the
    // list.
    Headers[i].OnSetBounds(MakeRect(80 * i, 0, 80 * i + 80, 22));
    Add(&Headers[i], 0);
  }
  Add(&Title, 0);
  // Moving through the list counts as activity and restarts the form's timeout.
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  List.OnSetOnExit(Ew::MakeSlot<&AutoTuningCompleteDialog::ExitSlot>(this));
  Add(&List, 0);
  OnSetFocus(&List);
}

void AutoTuningCompleteDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ChannelsDialogClass::Initialize(parameter);
  ShowHelp(HelpWatchPageBack,
           HelpList({Text(WatchTV), Text(Page), Strings::Text(Strings::SID_BACK)}));
  // Comes before the count is read from the list's DataSource below.
  List.Initialize(Primitives::NewRoutingParameter(this));
  SkinBin::Wrapper* device = Device();
  int32_t medium = device->OnGetAntCableIn();
  OnSetCaption(ScanCaption(medium, device->GetCurrentSource(0)));
  // Without a data source the title reports 0.
  int32_t found = List.DataSource ? List.DataSource->Num : 0;
  XString title = Text(medium == 1 ? CableChannelsFound : AntennaChannelsFound);
  Title.OnSetString(EwConcatString(EwConcatStringChar(title, ' '), EwNewStringInt(found, 0)));
}

void AutoTuningCompleteDialog::Refresh() {
  ChannelsDialogClass::Refresh();
  int32_t m = FrameWidth, w = Core::RectWidth(Bounds), top = ContentTop();
  Title.OnSetBounds(MakeRect(m + 20, top + 2, w - m - 20, top + 24));
  int32_t headerTop = top + 26;
  for (int i = 0; i < 4; ++i) {
    // ItemXOffset lines the headers up with the list's own columns.
    int32_t x = m + List.ItemXOffset + 80 * i;
    Headers[i].OnSetBounds(MakeRect(x, headerTop, x + 80, headerTop + 22));
  }
  // The list keeps its size and is only moved below the headers. Counted from top, the title takes
  // 2 to 24, the headers 26 to 48, and the list starts at 48.
  XPoint size = Core::RectSize(List.Bounds);
  List.OnSetBounds(MakeRect(m, headerTop + 22, m + size.X, headerTop + 22 + size.Y));
}

XObject* AutoTuningCompleteDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    // Signals the owner and still lets the base class handle the key, unlike Exit and Clear, which
    // end here.
    if (key->KeyCode == Core::Return) EwSignal(OnReturn, this);
    if (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear) {
      ExitSlot(this);
      return this;
    }
  }
  return ChannelsDialogClass::HandleEvent(event);
}

void AutoTuningCompleteDialog::ExitSlot(XObject*) {
  ClearAll(this);
  EwSignal(OnExit, this);
}

// AutoTuningErrorDialog

AutoTuningErrorDialog::AutoTuningErrorDialog(XObject* link, XHandle argument) : ScanErrorDialog(link, argument) {
  PrevState = &AutoTuningConfirmDialog::EwClass;
  // Confirming the error goes straight into a new scan, without the confirm dialog.
  NextState = &AutoTuningDialog::EwClass;
}

void AutoTuningErrorDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ScanErrorDialog::Initialize(parameter);
  ShowHelp(HelpSelectEnterBack, OkButton.HelpString);
  Device()->DisplayNoChannel();
}

void AutoTuningErrorDialog::EnterNextState(XObject*) { OpenNextState(*this); }

void AutoTuningErrorDialog::ExitSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  // The list is created on first use.
  if (!device->ChannelList) device->ChannelList = Ew::New<SkinBin::ChannelListData>();
  device->ChannelList->LoadMasterChannelTable(false);
  // Leaving with an empty channel table starts a single-channel scan; if that does not start, it
  // is aborted at once.
  if (device->ChannelList->GetNumChannels() == 0) {
    ChannelKinds kinds = KindsToScan();
    if (device->StartSingleChannelScan(2, kinds.analog, kinds.digital, true, false, false) != 0)
      device->AbortSingleChannelScan();
  }
  ClearAll(this);
}

}  // namespace Channels
