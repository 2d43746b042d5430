/*
 * Extends the base wrapper with what has to happen around a change of source or channel: leaving
 * 3D, relocking parental control, and recording the change in the history. The overrides do their
 * preparation first, call the base class for the actual switch, and then update the history and
 * the return point from the new state. Channel stepping and the jump to the last channel are also
 * limited to digital channels in tuning mode 2. ResumeSignalEvent reopens a stored failure event
 * so that the event agent processes it again.
 */
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"

#include <string>

#include "platform/xpm_channels.h"
#include "platform/xpm_sources.h"
#include "platform/xpm.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/Strings/Strings.h"
#include "units/Constants/SourceTypes.h"

EW_DEFINE_CLASS(SkinBin::Wrapper, Wrapper::Wrapper)

namespace SkinBin {

namespace {

// Default labels of the source ids; empty ids have no input. The generic
// names are taken in the language current at construction; the connector
// names read the same in all.
struct DefaultSourceName {
  // Left null where a translated text is given.
  const char* text;
  const XVariant<XStringConst>* translated = nullptr;
};
// Indexed by source id, so the position of an entry matters; the numbers in the comments mark
// every fifth one.
const DefaultSourceName DefaultSourceNames[Wrapper::SourceCount] = {
    /* 0 */ {nullptr, &Strings::SID_TUNER_1}, {"CVBS"}, {"CVBS/SVideo 2"}, {"CVBS/SVideo 3"}, {"CVBS/SVideo 4"},
    /* 5 */ {"CVBS"}, {nullptr, &Strings::SID_VIDEO_2}, {"Video 3"}, {"Video 4"}, {"SVideo 1"},
    /* 10 */ {"SVideo 2"}, {"SVideo 3"}, {nullptr, &Strings::SID_COMPONENT}, {"Nerith HD2"}, {"Component 3"},
    /* 15 */ {"HDMI"}, {"HDMI 2"}, {"HDMI 3"}, {"HDMI 4"}, {"HDMI 5"},
    /* 20 */ {"HDMI 6"}, {"VGA"}, {"EXT"}, {"USB"}, {"MM"},
    /* 25 */ {""}, {""}, {""}, {""}, {nullptr, &Strings::SID_TUNER_2}};

// The translated text wins. It is looked up at the time of the call, so a later language change
// doesn't alter names already stored.
XString DefaultSourceNameOf(const DefaultSourceName& name) {
  return name.translated ? Strings::Text(*name.translated) : Text(name.text);
}

}  // namespace

// The base class has the same name as this one, so it is written with its full path from the
// global namespace here and in the overrides.
Wrapper::Wrapper(XObject* link, XHandle argument) : ::Wrapper::Wrapper(link, argument) {
  for (int32_t id = 0; id < SourceCount; ++id) SourceNames[id] = DefaultSourceNameOf(DefaultSourceNames[id]);
  FactoryMode = Text("");
  FreezeTimer.OnSetBegin(900000);
  FreezeTimer.OnSetPeriod(0);
  FreezeTimer.OnSetOnTrigger(Ew::MakeSlot<&Wrapper::FreezeSlot>(this));
  LoadChannelLogos();
}

Structures::HistoryInfo* Wrapper::NewChannelEntry(int32_t kind, int32_t source, int32_t major, int32_t minor) {
  auto* detail = Ew::New<Structures::HistoryChannelInfo>();
  detail->Cable = AntCableIn != 0;
  detail->SourceId = source;
  // The entry gets its own channel object, so later changes to the current channel can't alter the
  // history.
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = minor;
  detail->Channel = channel;
  // An unknown channel still gets an entry, with name and digital flag left at their defaults.
  if (Structures::ChannelData* info = GetChannelInfo(major, minor)) {
    detail->Name = info->Name;
    detail->Digital = info->Digital;
  }
  auto* entry = Ew::New<Structures::HistoryInfo>();
  entry->Kind = kind;
  entry->Channel = detail;
  return entry;
}

void Wrapper::AddSourceHistory(int32_t source) {
  int32_t type = GetSourceType(source);
  if (Constants::IsTunerSourceType(type)) {
    bool digital = type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
    // Removes the entries of the other tuner kind before adding the new one: a digital tuner drops
    // RF1 and is recorded as RF2, any other tuner the reverse.
    History.DeleteSourceHistoryByType(digital ? HISTORY_ITEM_TYPE_RF1 : HISTORY_ITEM_TYPE_RF2);
    Structures::VirtualChannel* current = GetCurrentChannel();
    History.AddHistory(NewChannelEntry(digital ? HISTORY_ITEM_TYPE_RF2 : HISTORY_ITEM_TYPE_RF1, source,
                                       current->Major, current->Minor),
                       true);
    return;
  }
  auto* detail = Ew::New<Structures::HistorySourceInfo>();
  detail->SourceId = source;
  XString label = GetSourceLabel(source);
  // An empty label and the placeholder "-" both count as no label, and the source name is recorded
  // instead.
  bool unlabelled = EwGetStringLength(label) == 0 || EwCompString(label, Text("-")) == 0;
  detail->Label = unlabelled ? GetSourceName(source) : label;
  auto* entry = Ew::New<Structures::HistoryInfo>();
  entry->Kind = HISTORY_ITEM_TYPE_NONRF;
  entry->Source = detail;
  History.AddHistory(entry, true);
}

// Puts the state back to 2D shown as 2D. With apply false only the fields change and ApplyState is
// not signalled, as SetSource does before it switches the input; SetChannelApi passes true.
void Wrapper::Clear3DState(bool apply) {
  ThreeDState.Mode = 1;
  ThreeDState.DisplayState = 2;
  // Comes after the two assignments, so ApplyState finds the 2D values.
  if (apply) EwSignal(Ew::MakeSlot<&Setup3D::ApplyState>(&ThreeDState), this);
  Clear3DLockTimer();
}

int32_t Wrapper::SetSource(int32_t window, int32_t source) {
  // In this state the id is only handed to the middleware as the source to go back to. The steps
  // below, history included, don't run.
  if (!TV101Active && Root) return XPM_SetBack2TVSourceID(source);
  StopLumivoThread();
  // Selecting the source already in use leaves 3D alone, but the steps after this block still run.
  if (source != GetCurrentSource(window)) {
    // Signalled before the test below, which reads the display state and mode.
    EwSignal(Ew::MakeSlot<&Setup3D::RefreshState>(&ThreeDState), this);
    if (Setup3D::Is3DDisplay(ThreeDState.DisplayState) || Setup3D::Is3DMode(ThreeDState.Mode)) {
      Clear3DState(false);
    } else if (Remain3DContinualTime > 0) {
      // Without 3D to clear, a continuation time still counting from before is stopped, so it
      // doesn't carry over to the new source.
      EwSignal(Ew::MakeSlot<&Wrapper::Stop3DContinualTimer>(this), this);
      Remain3DContinualTime = 0;
    }
  }
  ::Wrapper::Wrapper::SetSource(window, source);
  // ResetLastChannel clears the return point as well, so it is saved here and put back afterwards.
  Structures::VirtualChannel* kept = ReturnPoint;
  ResetLastChannel();
  ReturnPoint = kept;
  ReLockParental();
  // Runs after the switch because for a tuner the entry is built from the channel current at that
  // moment.
  AddSourceHistory(source);
  return 0;
}

int32_t Wrapper::SetChannelApi(int32_t window, int32_t major, int32_t minor) {
  EwSignal(Ew::MakeSlot<&Setup3D::RefreshState>(&ThreeDState), this);
  // Leaves 3D before the new channel is tuned and applies it at once, since the source stays the
  // same.
  if (Setup3D::Is3DDisplay(ThreeDState.DisplayState) || Setup3D::Is3DMode(ThreeDState.Mode)) Clear3DState(true);
  int32_t status = ::Wrapper::Wrapper::SetChannelApi(window, major, minor);
  ReLockParental();
  // Uses the same rule as AddSourceHistory, RF2 for the digital tuner and RF1 otherwise, so both
  // kinds of entry can be matched.
  int32_t kind = GetSourceType(GetCurrentSource(0)) == Constants::SOURCE_TYPE_DIGITAL_TUNER ? HISTORY_ITEM_TYPE_RF2
                                                                              : HISTORY_ITEM_TYPE_RF1;
  History.AddHistory(NewChannelEntry(kind, GetSourceId(0), major, minor), false);
  return status;
}

int32_t Wrapper::SetLastChannel() {
  // Read through the accessor: nothing may have loaded the stored mode yet.
  if (OnGetChannelTuningMode() != 2) return ::Wrapper::Wrapper::SetLastChannel();
  Structures::VirtualChannel* current = GetCurrentChannel();
  // A null on either side never counts as equal.
  auto same = [](const Structures::VirtualChannel* a, const Structures::VirtualChannel* b) {
    return a && b && a->Major == b->Major && a->Minor == b->Minor;
  };
  const Structures::VirtualChannel* target = LastChannel;
  // When toggling, the target is whichever of the two remembered channels isn't current: with 5-1
  // and 7-1 remembered and 5-1 current, it is 7-1. If neither is current, the current channel
  // itself is tested.
  if (LastChannelToggling) {
    if (same(LastChannel, current)) target = OlderLastChannel;
    else if (same(OlderLastChannel, current)) target = LastChannel;
    else target = current;
  }
  // Only a known analog target is refused. With no target, or Major -1, the base class decides.
  if (target && target->Major != -1 && !IsDigitalChannel(target->Major, target->Minor))
    return Constants::CHANNEL_NOT_AVAILABLE;
  return ::Wrapper::Wrapper::SetLastChannel();
}

// The stored tuning mode and the medium are read through their accessors, so
// that the first CH+ after a start already follows them.
bool Wrapper::DigitalChannelsOnly() { return OnGetChannelTuningMode() == 2 && OnGetAntCableIn() == 0; }

// In digital-only mode the next channel is searched by property instead of taking the plain
// neighbour in the ring.
Structures::VirtualChannel* Wrapper::GetNextChannel(int32_t ring, int32_t major, int32_t minor) {
  if (DigitalChannelsOnly()) return GetNextChannelWithProp(ring, major, minor, true, false);
  return ::Wrapper::Wrapper::GetNextChannel(ring, major, minor);
}

Structures::VirtualChannel* Wrapper::GetPrevChannel(int32_t ring, int32_t major, int32_t minor) {
  if (DigitalChannelsOnly()) return GetPrevChannelWithProp(ring, major, minor, true, false);
  return ::Wrapper::Wrapper::GetPrevChannel(ring, major, minor);
}

int32_t Wrapper::GetNumChannelsInRing(int32_t ring) { return ::Wrapper::Wrapper::GetNumChannelsInRing(ring); }

void Wrapper::OnSetAntCableIn(int32_t medium) {
  // Has to run while AntCableIn still holds the old medium, because that value selects the entries
  // to delete.
  History.DeleteRFChannelHistory(AntCableIn == 1);
  AntCableIn = medium;
  SetMedium(medium);
  // Tunes again only after the medium is set, so the channel is looked for on the new one.
  CableOnOffTuning();
}

bool Wrapper::ResetLastChannel() {
  bool result = ::Wrapper::Wrapper::ResetLastChannel();
  ReturnPoint = nullptr;
  return result;
}

int32_t Wrapper::CableOnOffTuning() {
  Structures::VirtualChannel* current = GetCurrentChannel();
  // Without a valid major number there is nothing to return to, so the first channel is tuned.
  if (current->Major <= 0) {
    TuneToFirstChannel();
  } else {
    // A channel without a minor number is tuned as minor 0: 7 with -1 becomes 7-0.
    if (current->Minor < 0) current->Minor = 0;
    SetChannel(current->Major, current->Minor, true, false);
  }
  IsTuningChannel = true;
  return 1;
}

void Wrapper::ResumeSignalEvent() {
  if (!EventAgent) return;
  Core::Event* stored = EventAgent->GetMainWindowAcquiredEvent();
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(stored)) {
    Structures::VirtualChannel* current = GetCurrentChannel();
    // Nothing is repeated if the acquisition had no failure reason or the event belongs to a
    // channel that has since been left.
    if (channel->Reason == 0 || current->Major != channel->Channel.Major || current->Minor != channel->Channel.Minor)
      return;
    // Marks the event as new and restarts its retry count, so the agent takes it up again.
    channel->Handled = false;
    channel->RetryCount = 0;
  } else if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(stored)) {
    // The same rule for inputs: only a failed status of the source still selected is repeated.
    if (source->Status == Constants::SOURCE_OK || source->SourceId != GetCurrentSource(0)) return;
    source->Handled = false;
    source->RetryCount = 0;
  } else {
    return;
  }
  // Reached only after one of the branches has reopened an event. The slot belongs to the agent's
  // base class, hence the cast.
  EwSignal(Ew::MakeSlot<&Agent::EventAgent::PostProcessEvents>(static_cast<Agent::EventAgent*>(EventAgent.get())),
           this);
}

void Wrapper::ReLockParental() {
  // Changes state 1 to 2 and leaves other states alone, so it can be called after each switch.
  if (GetParentalLocksState() == 1) SetParentalLocksState(2);
}

void Wrapper::OnSetVolume(int32_t value) {
  // Any volume setting, even to the same or a lower value, ends mute before the new value is
  // passed on.
  if (OnGetMute() != 0) OnSetMute(0);
  ::Wrapper::Wrapper::OnSetVolume(value);
}

}  // namespace SkinBin
