// Channel tuning, ring walks and the last-channel memory.
#include "platform/xpm_channels.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Tunes channels, steps through rings and remembers channels for switching back. SetChannel and
// ChannelChange look for a tuner window, refuse when ring 0 is empty, tune through SetChannelApi
// and can record the channel being left. LastChannel holds the newest recorded channel and
// OlderLastChannel the one before it. SetLastChannel alternates between LastChannel and
// LastChannelTarget while LastChannelToggling is set; a successful SetChannel ends that
// alternation.
constexpr int32_t ReasonTuningFailed = 6;
constexpr int32_t ReasonMapEmpty = 7;
constexpr int32_t ReasonCannotTune = 48;
// A result of SetLastChannel. It equals ReasonTuningFailed in value, but that one is sent as a
// reason with DispatchChannelAcquired.
constexpr int32_t NothingToToggle = 6;

// A null on either side means not the same, even when both are null.
bool Same(const Structures::VirtualChannel* a, const Structures::VirtualChannel* b) {
  return a && b && a->Major == b->Major && a->Minor == b->Minor;
}

// Null and -1.-1 count as none. The -2.-2 that GetCurrentChannel gives for an unknown channel does
// not.
bool IsNone(const Structures::VirtualChannel* channel) {
  return !channel || (channel->Major == -1 && channel->Minor == -1);
}

// Property mask and value of the ring walks that select analog or digital.
void PropertyFilter(bool first, bool second, int& mask, int& value) {
  // The first flag wins when both are set. Mask 0x15 is 5 plus bit 0x10: the first two cases
  // differ in the value of that bit, and the last leaves it out of the mask.
  if (first) {
    mask = 0x15;
    value = 0;
  } else if (second) {
    mask = 0x15;
    value = 0x10;
  } else {
    mask = 5;
    value = 0;
  }
}

}  // namespace

int32_t Wrapper::SetChannelApi(int32_t window, int32_t major, int32_t minor) {
  return XPM_SetChannel(window, major, minor);
}

int32_t Wrapper::SetChannel(int32_t major, int32_t minor, bool force, bool record) {
  TraceLine::Pair("Set Channel Major", major, "Minor", minor);
  // The major number is tested first, so a negative one is refused without the empty-ring notice.
  if (major < 0 || IsChannelRingEmpty(0, true)) return ReasonCannotTune;
  int32_t window = GetTunerWindow();
  int32_t pip = GetPIPState();
  if (window >= 0) {
    // Tuning in a tuner window forgets the remembered source, so SetLastSource then has nothing to
    // go back to.
    LastSource = -1;
  } else if (pip != 0) {
    // With picture-in-picture on and no tuner shown, the request is refused even when forced.
    Structures::VirtualChannel* current = GetCurrentChannel();
    DispatchChannelAcquired(Window, current->Major, current->Minor, ReasonCannotTune);
    return ReasonCannotTune;
  } else if (!force) {
    return ReasonCannotTune;
  } else {
    SetMainWindowToTuner();
    window = 0;
    record = false;
  }
  // Must be read before tuning; afterwards the current channel would be the new one.
  Structures::VirtualChannel* left = GetCurrentChannel();
  int32_t status = SetChannelApi(window, major, minor);
  if (status != 0) {
    // A failed tune leaves the last-channel memory and any running alternation untouched.
    DispatchChannelAcquired(0, 0, 0, ReasonTuningFailed);
    return status;
  }
  if (record) RecordLastChannel(left->Major, left->Minor);
  LastChannelToggling = false;
  return 0;
}

void Wrapper::OnSetCurrentChannel(int32_t packed) {
  CurrentChannel = packed;
  SetChannel(SplitChannelNum(packed, true), SplitChannelNum(packed, false), true, true);
}

int32_t Wrapper::OnGetCurrentChannel() {
  Structures::VirtualChannel* current = GetCurrentChannel();
  CurrentChannel = UniteChannelNum(current->Major, current->Minor);
  return CurrentChannel;
}

int32_t Wrapper::ChannelChange(bool up, bool retune, bool record) {
  int32_t window = GetTunerWindow();
  // Without a tuner window the step itself is not made: either the current channel is tuned again
  // or -1 is returned.
  if (window < 0) return retune ? RetuneChannel() : -1;
  if (IsChannelRingEmpty(0, true)) {
    Structures::VirtualChannel* current = GetCurrentChannel();
    DispatchChannelAcquired(window, current->Major, current->Minor, ReasonCannotTune);
    return ReasonCannotTune;
  }
  LastSource = -1;
  // The numbers are copied because RecordLastChannel changes the LastChannel object in place.
  int32_t last_major = LastChannel ? LastChannel->Major : -1;
  int32_t last_minor = LastChannel ? LastChannel->Minor : -1;
  Structures::VirtualChannel* current = GetCurrentChannel();
  Structures::VirtualChannel* target =
      up ? GetNextChannel(0, current->Major, current->Minor) : GetPrevChannel(0, current->Major, current->Minor);
  int32_t status = SetChannelApi(window, target->Major, target->Minor);
  // After a failed tune the old last channel is recorded again: with 4.1 last and 3.1 older, both
  // then hold 4.1.
  if (record) {
    if (status == 0) RecordLastChannel(current->Major, current->Minor);
    else RecordLastChannel(last_major, last_minor);
  }
  LastChannelToggling = false;
  return status;
}

int32_t Wrapper::RetuneChannel() {
  TraceLine::Text("Retune Channel");
  SetPipAudio(false);
  SetPIP(0);
  SetMainWindowToTuner();
  // Read after the main window has gone to the tuner, since without a tuner window the result
  // would be -2.-2.
  Structures::VirtualChannel* current = GetCurrentChannel();
  int32_t status = SetChannelApi(0, current->Major, current->Minor);
  LastChannelToggling = false;
  return status;
}

void Wrapper::TuneToFirstChannel() {
  if (IsChannelRingEmpty(0, true)) return;
  TraceLine::Text("Tune to first channel");
  XPM_VirtualChannel first{-1, -1};
  // The walk starts from -1.-1 in ring 0. If it fails, nothing is tuned.
  if (XPM_GetNextChannel(-1, -1, 0, -1, -1, &first, 5, 0, 1) != 0) return;
  SetChannelApi(0, first.major, first.minor);
}

bool Wrapper::SetPhysicalChannel(int32_t physical, int32_t index) {
  int32_t window = GetTunerWindow();
  if (window < 0) return false;
  XPM_VirtualChannel* list = nullptr;
  int count = 0;
  int32_t major = -2, minor = -2;
  if (XPM_GetVirtualChannels(physical, &list, &count) == 0 && list && count > 0) {
    // A negative position would read before the list: it means the first.
    const XPM_VirtualChannel& chosen = index >= 0 && index < count ? list[index] : list[0];
    major = chosen.major;
    minor = chosen.minor;
  }
  // Released after the numbers are copied out, because chosen refers into the list.
  if (list) BKNI_Free(list);
  // Also catches the initial -2, which remains when no channel was found.
  if (major <= 0) return false;
  return SetChannelApi(window, major, minor) == 0;
}

Structures::VirtualChannel* Wrapper::GetNextChannel(int32_t ring, int32_t major, int32_t minor) {
  XPM_VirtualChannel next{major, minor};
  // A failed walk gives back the starting channel, so callers can use the result without a null
  // test.
  if (XPM_GetNextChannel(-1, -1, ring, major, minor, &next, 5, 0, 1) != 0) next = {major, minor};
  return NewChannel(next.major, next.minor);
}

Structures::VirtualChannel* Wrapper::GetPrevChannel(int32_t ring, int32_t major, int32_t minor) {
  XPM_VirtualChannel previous{major, minor};
  if (XPM_GetPrevChannel(ring, major, minor, &previous, 5, 0, 1) != 0) previous = {major, minor};
  return NewChannel(previous.major, previous.minor);
}

Structures::VirtualChannel* Wrapper::GetNextChannelWithProp(int32_t ring, int32_t major, int32_t minor, bool first,
                                                            bool second) {
  int mask = 0, value = 0;
  PropertyFilter(first, second, mask, value);
  XPM_VirtualChannel next{major, minor};
  if (XPM_GetNextChannel(-1, -1, ring, major, minor, &next, mask, value, 1) != 0) next = {major, minor};
  return NewChannel(next.major, next.minor);
}

Structures::VirtualChannel* Wrapper::GetPrevChannelWithProp(int32_t ring, int32_t major, int32_t minor, bool first,
                                                            bool second) {
  int mask = 0, value = 0;
  PropertyFilter(first, second, mask, value);
  XPM_VirtualChannel previous{major, minor};
  if (XPM_GetPrevChannel(ring, major, minor, &previous, mask, value, 1) != 0) previous = {major, minor};
  return NewChannel(previous.major, previous.minor);
}

bool Wrapper::IsChannelRingEmpty(int32_t ring, bool notify) {
  int count = 0;
  // A ring that cannot be counted is treated as empty.
  bool empty = XPM_GetNumChannelsInRing(ring, &count) != 0 || count == 0;
  if (empty && notify) DispatchChannelAcquired(Window, 0, 0, ReasonMapEmpty);
  EwTrace("%s%b", EwNewStringAnsi("IsChannelRingEmpty"), empty);
  return empty;
}

Structures::VirtualChannel* Wrapper::GetCurrentChannel() {
  XPM_VirtualChannel current{-2, -2};
  int32_t window = GetTunerWindow();
  if (window < 0 || XPM_GetCurrentChannel(window, &current) != 0) current = {-2, -2};
  return NewChannel(current.major, current.minor);
}

bool Wrapper::IsSameChannelWithCurrent(Structures::VirtualChannel* channel) {
  return channel && Same(channel, GetCurrentChannel());
}

int32_t Wrapper::SetLastChannel() {
  TraceLine::Text("Set Last Channel");
  int32_t window = GetTunerWindow();
  if (window != 0 && window != 1) {
    // With no tuner shown, the call just brings the tuner back to the main window and leaves the
    // remembered channels alone.
    SetMainWindowToTuner();
    LastChannelToggling = false;
    return 0;
  }
  if (!LastChannelToggling) {
    // The first call fixes the channel being watched as the other end of the alternation; later
    // calls keep it.
    LastChannelTarget = GetCurrentChannel();
    LastChannelToggling = true;
  }
  if (IsNone(LastChannel) || IsNone(LastChannelTarget)) {
    LastChannelToggling = false;
    return NothingToToggle;
  }
  // When the watched channel is itself the last one, the older channel serves as the other end.
  if (Same(LastChannelTarget, LastChannel)) {
    if (IsNone(OlderLastChannel) || Same(OlderLastChannel, LastChannel)) {
      LastChannelToggling = false;
      return NothingToToggle;
    }
    // A copy: the older channel moves on with the next recording.
    LastChannelTarget = NewChannel(OlderLastChannel->Major, OlderLastChannel->Minor);
  }
  // With 7.1 watched and 5.1 last, the first call tunes 5.1 and the next finds 5.1 current and
  // returns to 7.1. If the current channel is neither, nothing is tuned.
  Structures::VirtualChannel* current = GetCurrentChannel();
  if (Same(current, LastChannel)) return SetChannelApi(window, LastChannelTarget->Major, LastChannelTarget->Minor);
  if (Same(current, LastChannelTarget)) return SetChannelApi(window, LastChannel->Major, LastChannel->Minor);
  return NothingToToggle;
}

void Wrapper::RecordLastChannel(int32_t major, int32_t minor) {
  if (!LastChannelRecording) return;
  if (!OlderLastChannel) OlderLastChannel = NewChannel(-1, -1);
  if (!LastChannel) LastChannel = NewChannel(-1, -1);
  // The older channel must take over the numbers before they are overwritten. With 5.1 last,
  // recording 7.1 leaves 5.1 as older and 7.1 as last. Copying numbers, not pointers, keeps the
  // two objects separate.
  OlderLastChannel->Major = LastChannel->Major;
  OlderLastChannel->Minor = LastChannel->Minor;
  LastChannel->Major = major;
  LastChannel->Minor = minor;
}

bool Wrapper::ResetLastChannel() {
  if (!LastChannel) LastChannel = NewChannel(-1, -1);
  LastChannel->Major = -1;
  LastChannel->Minor = -1;
  // With the flag set and no target, the next SetLastChannel in a tuner window takes no new
  // target, finds nothing to toggle and clears the flag.
  LastChannelToggling = true;
  LastChannelTarget = nullptr;
  return true;
}

}  // namespace Wrapper
