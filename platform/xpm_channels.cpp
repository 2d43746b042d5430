/*
 * Works on the sorted channel list of the current line-up: it walks and edits the rings, looks up
 * and renames channels, and tunes the two windows. A ring is one bit in a channel's rings word, so
 * changing membership never moves a channel in the list. Each exported call takes the recursive
 * lock, opens a call record and lets an injected status win before doing its work; Walk and
 * ChangeRing count on that lock being held. Tuning stores the channel number at once and reports
 * the acquisition later from a timer, while the window queries start from the stored number.
 */
#include "platform/xpm_channels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/xpm_lineup.h"
#include "platform/xpm_video_plane.h"

namespace {

constexpr uint32_t TuneAcquireMs = 300;

typedef std::lock_guard<std::recursive_mutex> Guard;

// The ring number is used as a shift count and must pass here first.
bool ValidRing(int ring) { return ring >= 0 && ring < XPM_RING_COUNT; }

// Ring 0 is not a plain membership test. A channel without bit 0 still takes part but gains the
// hidden property, so the caller's mask decides: the hidden bit in the mask with value 0 skips it,
// mask 0 with value 0 lets it through. In the other rings a channel without the ring's bit is left
// out.
bool Matches(const lineup::Channel& c, int ring, int mask, int value) {
  int properties = c.Properties();
  if (ring == 0) {
    if (!(c.rings & 1u)) properties |= XPM_CHANNEL_PROP_HIDDEN;
  } else if (!(c.rings & (1u << ring))) {
    return false;
  }
  // A value with bits outside the mask can match nothing.
  return (properties & mask) == value;
}

// The ring walk shared by next and previous.
int Walk(int ring, int major, int minor, XPM_VirtualChannel* out, int mask, int value, int wrap, bool forward) {
  if (!out || !ValidRing(ring)) return XPM_ERR_INVALID_ARGUMENT;
  const auto& stored = lineup::State().Current().stored;
  // The pair -1, -1 stands for no starting channel: forward begins at the first entry, backward at
  // the last.
  const bool from_start = major == -1 && minor == -1;
  const lineup::Channel* found = nullptr;
  // The list is sorted by number: start at the neighbour of (major, minor).
  const auto after = [&](const lineup::Channel& c) { return from_start || lineup::Before(major, minor, c.major, c.minor); };
  if (forward) {
    // The binary search needs the list in number order. It skips entries up to and including the
    // start, which need not be stored itself: among 2-1, 4-1 and 5-1, starting from 4-1 gives 5-1
    // and from 3-1 gives 4-1.
    auto it = from_start ? stored.begin()
                         : std::partition_point(stored.begin(), stored.end(), [&](const lineup::Channel& c) { return !after(c); });
    for (; it != stored.end() && !found; ++it)
      if (Matches(*it, ring, mask, value)) found = &*it;
    // A walk without a starting channel has already seen the whole list, so a second pass could
    // find nothing. Otherwise the pass covers the start as well, and a channel that is the only
    // match is returned as its own neighbour.
    if (!found && wrap && !from_start)  // the first match of the whole ring
      for (it = stored.begin(); it != stored.end() && !found; ++it)
        if (Matches(*it, ring, mask, value)) found = &*it;
  } else {
    auto before = [&](const lineup::Channel& c) { return from_start || lineup::Before(c.major, c.minor, major, minor); };
    // Lands just past the last entry below the start, and the loop steps back before it tests.
    // Among 2-1, 4-1 and 5-1, starting from 4-1 puts the iterator on 4-1 and tests 2-1 first.
    auto it = from_start ? stored.end() : std::partition_point(stored.begin(), stored.end(), before);
    while (it != stored.begin() && !found) {
      --it;
      if (Matches(*it, ring, mask, value)) found = &*it;
    }
    if (!found && wrap && !from_start)  // the last match of the whole ring
      for (auto r = stored.rbegin(); r != stored.rend() && !found; ++r)
        if (Matches(*r, ring, mask, value)) found = &*r;
  }
  // The output is written only after a match, so it keeps its old content at the end of the ring.
  if (!found) return XPM_ERR_END_OF_RING;
  out->major = found->major;
  out->minor = found->minor;
  return 0;
}

// Adding a member twice or removing a non-member changes nothing and still succeeds. Taking a
// channel out of ring 0 makes Matches treat it as hidden and XPM_GetChannelInfo report it as not
// enabled.
int ChangeRing(int ring, int major, int minor, bool add) {
  if (!ValidRing(ring)) return XPM_ERR_INVALID_ARGUMENT;
  auto& stored = lineup::State().Current().stored;
  if (major == -1 && minor == -1) {
    // The pair -1, -1 applies the change to the whole list, and an empty list succeeds as well.
    // For ring 3 the bit is 8, so a rings word of 1 becomes 9 on adding and returns to 1 on
    // removing.
    for (lineup::Channel& c : stored) c.rings = add ? c.rings | (1u << ring) : c.rings & ~(1u << ring);
    return 0;
  }
  lineup::Channel* c = lineup::State().Current().Find(major, minor);
  if (!c) return XPM_ERR_NO_SUCH_CHANNEL;
  c->rings = add ? c->rings | (1u << ring) : c->rings & ~(1u << ring);
  return 0;
}

}  // namespace

extern "C" {

int XPM_GetNumChannelsInRing(int ring, int* count) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetNumChannelsInRing", "%d", ring);
  if (call.Injected()) return call.Done(call.Injected());
  if (!count || !ValidRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  int n = 0;
  // Counts the bare ring bit: a rings word of 5 counts for rings 0 and 2. For ring 0 the result
  // can be lower than the number of channels a walk visits, since the walk may pass non-members
  // too.
  for (const lineup::Channel& c : lineup::State().Current().stored) n += (c.rings >> ring) & 1u;
  *count = n;
  call.Out("%d", n);
  return call.Done(0);
}

int XPM_IsChannelInRing(int ring, int major, int minor, int* in_ring) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_IsChannelInRing", "%d, %d, %d", ring, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!in_ring || !ValidRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const lineup::Channel* c = lineup::State().Current().Find(major, minor);
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  *in_ring = (c->rings >> ring) & 1u;
  call.Out("%d", *in_ring);
  return call.Done(0);
}

int XPM_AddChannelToRing(int ring, int major, int minor) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_AddChannelToRing", "%d, %d, %d", ring, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(ChangeRing(ring, major, minor, true));
}

int XPM_RemoveChannelFromRing(int ring, int major, int minor) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_RemoveChannelFromRing", "%d, %d, %d", ring, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(ChangeRing(ring, major, minor, false));
}

int XPM_GetNextChannel(int reserved1, int reserved2, int ring, int major, int minor, XPM_VirtualChannel* channel,
                       int mask, int value, int wrap) {
  Guard guard(lineup::Lock());
  // The two reserved arguments are logged and have no other effect.
  lineup::Call call("XPM_GetNextChannel", "%d, %d, %d, %d, %d, %d, %d, %d", reserved1, reserved2, ring, major, minor, mask,
            value, wrap);
  if (call.Injected()) return call.Done(call.Injected());
  int status = Walk(ring, major, minor, channel, mask, value, wrap, true);
  // The channel is read only on success, because Walk refuses a null output and leaves the record
  // unset when nothing matches.
  if (status == 0) call.Out("%d-%d", channel->major, channel->minor);
  return call.Done(status);
}

int XPM_GetPrevChannel(int ring, int major, int minor, XPM_VirtualChannel* channel, int mask, int value, int wrap) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPrevChannel", "%d, %d, %d, %d, %d, %d", ring, major, minor, mask, value, wrap);
  if (call.Injected()) return call.Done(call.Injected());
  int status = Walk(ring, major, minor, channel, mask, value, wrap, false);
  if (status == 0) call.Out("%d-%d", channel->major, channel->minor);
  return call.Done(status);
}

int XPM_GetVirtualChannels(int physical, XPM_VirtualChannel** channels, int* count) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetVirtualChannels", "%d", physical);
  if (call.Injected()) return call.Done(call.Injected());
  if (!channels || !count) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *channels = nullptr;
  *count = 0;
  int n = 0;
  // The first pass sizes the allocation and the second fills it. The lock stays held across both,
  // so the list cannot change between them and the fill ends exactly at n.
  for (const lineup::Channel& c : lineup::State().Current().stored) n += c.physical == physical;
  if (n == 0) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  // The list passes to the caller, who has to free it. On a failure from here on the outputs stay
  // at null and 0, as preset above.
  auto* list = static_cast<XPM_VirtualChannel*>(BKNI_Malloc(sizeof(XPM_VirtualChannel) * static_cast<size_t>(n)));
  if (!list) return call.Done(XPM_ERR_BUSY);
  int i = 0;
  for (const lineup::Channel& c : lineup::State().Current().stored)
    if (c.physical == physical) list[i++] = {c.major, c.minor};
  *channels = list;
  *count = n;
  call.Out("%d", n);
  return call.Done(0);
}

int XPM_GetChannelInfo(int major, int minor, XPM_ChannelInfo* info) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetChannelInfo", "%d, %d", major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const auto& stored = lineup::State().Current().stored;
  // Goes by index because the record also reports the channel's place in the list.
  for (size_t i = 0; i < stored.size(); ++i) {
    const lineup::Channel& c = stored[i];
    if (c.major != major || c.minor != minor) continue;
    // Cleared only when the channel has been found, so an unknown number leaves the caller's
    // record as it was.
    std::memset(info, 0, sizeof *info);
    info->major = c.major;
    info->minor = c.minor;
    info->digital = c.digital;
    std::snprintf(info->name, sizeof info->name, "%s", c.name.c_str());
    // Hidden comes from the channel's own property bit and enabled from ring 0, so the two are
    // independent here. Matches differs in adding the hidden property to a channel outside ring 0.
    info->hidden = (c.props & XPM_CHANNEL_PROP_HIDDEN) != 0;
    info->enabled = c.rings & 1u;
    info->locked = c.locked;
    info->physical = c.physical;
    info->signal = c.signal;
    // Counted from 1: the entry at index 0 gets number 1. It is a position, not an identity, and
    // shifts when a channel is inserted or removed before it.
    info->number = static_cast<int32_t>(i + 1);
    call.Out("\"%s\" digital %d locked %d", info->name, info->digital, info->locked);
    return call.Done(0);
  }
  return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
}

int XPM_SetChannelName(int major, int minor, const char* name) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetChannelName", "%d, %d, \"%.39s\"", major, minor, name ? name : "");
  if (call.Injected()) return call.Done(call.Injected());
  // The record above already replaced a null name with empty text for printing, so the refusal can
  // wait until after the injected status.
  if (!name) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Channel* c = lineup::State().Current().Find(major, minor);
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  // The record holds 39 characters; the rest of a longer text is not read.
  c->name.assign(name, strnlen(name, sizeof(XPM_ChannelInfo::name) - 1));
  return call.Done(0);
}

int XPM_SetChannel(int window, int major, int minor) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetChannel", "%d, %d, %d", window, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (window < 0 || window > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Tuning is refused in scan states 1 and 2, before the window's source or the channel is looked
  // at.
  if (m.scan.state == 1 || m.scan.state == 2) return call.Done(XPM_ERR_BUSY);
  if (!m.IsTuner(window)) return call.Done(XPM_ERR_NOT_A_TUNER);
  // Last of the checks; a refused tune leaves the window's channel and its pending acquisition
  // alone.
  if (!m.Current().Find(major, minor)) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  m.windows[window].channel = {major, minor};
  // A newer tune of the window replaces the acquisition still pending.
  uint32_t generation = ++m.windows[window].tune_generation;
  // The window and generation are captured by value, as the callback runs after this call has
  // returned. If two tunes fall within 300 ms with generations 1 and 2, the first callback finds 2
  // stored and reports nothing, and only the second reports.
  lineup::After(TuneAcquireMs, [window, generation] {
    if (lineup::State().windows[window].tune_generation == generation) lineup::ReportWindowAcquired(window);
  });
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_GetCurrentChannel(int window, XPM_VirtualChannel* channel) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentChannel", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  // The window number must be checked before IsTuner and the windows array use it.
  if (!channel || window < 0 || window > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!m.IsTuner(window)) return call.Done(XPM_ERR_NOT_A_TUNER);
  *channel = m.windows[window].channel;
  call.Out("%d-%d", channel->major, channel->minor);
  return call.Done(0);
}

int XPM_GetCurrentPhysicalChannel(int window, int* physical) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentPhysicalChannel", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (!physical || window < 0 || window > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!m.IsTuner(window)) return call.Done(XPM_ERR_NOT_A_TUNER);
  // The window stores only a number, so the details need a lookup in the current list. It fails
  // when that number is not in the list, while XPM_GetCurrentChannel still returns the number.
  const lineup::Channel* c = m.Current().Find(m.windows[window].channel.major, m.windows[window].channel.minor);
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  *physical = c->physical;
  call.Out("%d", *physical);
  return call.Done(0);
}

int XPM_GetSignalQuality(int window, int* quality) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSignalQuality", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (!quality || window < 0 || window > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!m.IsTuner(window)) return call.Done(XPM_ERR_NOT_A_TUNER);
  const lineup::Channel* c = m.Current().Find(m.windows[window].channel.major, m.windows[window].channel.minor);
  // Tells a stored number without a list entry apart from a channel whose signal is 0.
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  *quality = c->signal;
  call.Out("%d", *quality);
  return call.Done(0);
}

void BCM_DisplayChannelNumber(BCM_ChannelDisplay display) {
  Guard guard(lineup::Lock());
  lineup::Call call("BCM_DisplayChannelNumber", "%d, %d, %d", display.mode, display.major, display.minor);
  // There is no status to return, so an injected one shows only in the call record and in the
  // display keeping its former content.
  if (!call.Injected()) lineup::State().front = display;
  call.Done(call.Injected());
}

}  // extern "C"
