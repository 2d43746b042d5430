// Channel rings, channel information, scans and the volume.
#include <cstdio>
#include <cstring>

#include "platform/xpm_channels.h"
#include "platform/xpm_volume.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Passes ring edits, channel queries, scans and volume requests to the XPM middleware and turns
// its status codes and out-parameters into plain values. A query starts from a fallback and
// returns it when the call reports nonzero, so a caller cannot tell a failed read from a real
// value equal to the fallback. Adding or removing a single channel, renaming a channel and setting
// the volume first test GetOSDLock and return 1 while it is set, without reaching the middleware.
// Adding and removing by physical channel share one walk over the virtual channels found there.
constexpr int32_t FrontDisplayScanning = 2;

// The name field of a record, read no further than the field.
XString RecordName(const XPM_ChannelInfo& info) {
  // One byte longer than the field and zero-filled, so a name that fills the whole field without a
  // terminator still ends in a zero.
  char name[sizeof info.name + 1] = {};
  std::memcpy(name, info.name, strnlen(info.name, sizeof info.name));
  return EwNewStringAnsi(name);
}

}  // namespace

int32_t Wrapper::GetNumChannelsInRing(int32_t ring) {
  int count = 0;
  if (XPM_GetNumChannelsInRing(ring, &count) != 0) {
    std::printf("  Get channel number of Ring(%ld) is wrong!  \n", static_cast<long>(ring));
    // A ring that cannot be counted looks the same as an empty one.
    return 0;
  }
  return count;
}

bool Wrapper::IsChannelInRing(int32_t ring, int32_t major, int32_t minor) {
  int in_ring = 0;
  if (XPM_IsChannelInRing(ring, major, minor, &in_ring) != 0) return false;
  return in_ring != 0;
}

int32_t Wrapper::AddChannelToRing(int32_t ring, Structures::VirtualChannel* channel) {
  if (GetOSDLock()) return 1;
  // A null channel is not refused here: it goes on as -1.-1 and the middleware's status becomes
  // the result.
  int32_t major = channel ? channel->Major : -1, minor = channel ? channel->Minor : -1;
  TraceLine::Pair("Add channel", major, ".", minor);
  TraceLine::Value("to ring", ring);
  return XPM_AddChannelToRing(ring, major, minor);
}

int32_t Wrapper::RemoveChannelFromRing(int32_t ring, Structures::VirtualChannel* channel) {
  if (GetOSDLock()) return 1;
  int32_t major = channel ? channel->Major : -1, minor = channel ? channel->Minor : -1;
  TraceLine::Text("remove channel from ring");
  return XPM_RemoveChannelFromRing(ring, major, minor);
}

// Changes a channel only when its membership differs from the wanted one, so repeating the same
// request sends no further edits.
void Wrapper::ChangePhysicalChannels(int32_t ring, int32_t physical, bool add) {
  XPM_VirtualChannel* list = nullptr;
  int count = 0;
  // The status is not looked at. The null list and zero count set beforehand keep the loop from
  // running if the call leaves them untouched.
  XPM_GetVirtualChannels(physical, &list, &count);
  for (int i = 0; list && i < count; ++i) {
    int in_ring = 0;
    // A channel whose membership cannot be read is left as it is, and the walk goes on with the
    // next one.
    if (XPM_IsChannelInRing(ring, list[i].major, list[i].minor, &in_ring) != 0) continue;
    long major = list[i].major, minor = list[i].minor;
    if (add && !in_ring) {
      std::printf("Add Channel %ld.%ld to master ring %ld\n", major, minor, static_cast<long>(ring));
      XPM_AddChannelToRing(ring, list[i].major, list[i].minor);
    } else if (!add && in_ring) {
      std::printf("Remove Channel %ld.%ld from ring %ld\n", major, minor, static_cast<long>(ring));
      XPM_RemoveChannelFromRing(ring, list[i].major, list[i].minor);
    }
  }
  // The list is released here, so nothing may keep a pointer into it after the loop.
  if (list) BKNI_Free(list);
}

void Wrapper::AddPhysicalChannelsToRing(int32_t ring, int32_t physical) { ChangePhysicalChannels(ring, physical, true); }

void Wrapper::RemovePhysicalChannelsFromRing(int32_t ring, int32_t physical) {
  ChangePhysicalChannels(ring, physical, false);
}

// The record is fetched for the status alone; its contents are dropped.
bool Wrapper::IsChannelExist(int32_t major, int32_t minor) {
  XPM_ChannelInfo info{};
  return XPM_GetChannelInfo(major, minor, &info) == 0;
}

bool Wrapper::IsDigitalChannel(int32_t major, int32_t minor) {
  XPM_ChannelInfo info{};
  // False therefore means either not digital or no record for this number.
  if (XPM_GetChannelInfo(major, minor, &info) != 0) return false;
  return info.digital != 0;
}

Structures::ChannelData* Wrapper::GetCurrentChannelInfo() {
  auto* data = Ew::New<Structures::ChannelData>();
  int32_t window = GetTunerWindow();
  if (window < 0) {
    // Without a tuner window the caller still gets an object, with a placeholder name and the
    // channel numbers left at their defaults.
    data->Name = EwNewStringAnsi("Channel Name");
    data->Digital = true;
    return data;
  }
  XPM_VirtualChannel current{-2, -2};
  // The pair is set again on failure, in case the call wrote part of it. -2.-2 then marks an
  // unknown channel.
  if (XPM_GetCurrentChannel(window, &current) != 0) current = {-2, -2};
  data->Major = current.major;
  data->Minor = current.minor;
  XPM_ChannelInfo info{};
  // If this lookup fails, Major and Minor are already filled in, while the name, Digital and Info1
  // keep their defaults.
  if (XPM_GetChannelInfo(current.major, current.minor, &info) == 0) {
    data->Name = RecordName(info);
    data->Digital = info.digital != 0;
    data->Info1 = info.locked;
  }
  return data;
}

int32_t Wrapper::SetChannelName(Structures::VirtualChannel* channel, XString name) {
  if (GetOSDLock()) return 1;
  int32_t major = channel ? channel->Major : -1, minor = channel ? channel->Minor : -1;
  TraceLine::Pair("Set channel name", major, ".", minor);
  // At most 36 characters; longer names are cut.
  char text[37] = {};
  // The size passed includes the terminator, which is why the 37-byte buffer holds 36 characters.
  // '?' replaces characters that have no ANSI form.
  EwStringToAnsi(name, text, sizeof text, '?');
  return XPM_SetChannelName(major, minor, text);
}

int32_t Wrapper::GetCurrentPhysicalChannel() {
  int physical = 0;
  // Asks about the window in the Window member, not the one GetTunerWindow would find.
  if (XPM_GetCurrentPhysicalChannel(Window, &physical) != 0) return 0;
  return physical;
}

int32_t Wrapper::GetSignalStrength() {
  int quality = 70;
  if (XPM_GetSignalQuality(0, &quality) != 0) return 70;
  return quality;
}

XObject* Wrapper::GetRealVirtualChannel(int32_t major, int32_t minor) {
  std::printf("get real %ld.%ld \n", static_cast<long>(major), static_cast<long>(minor));
  return nullptr;
}

XObject* Wrapper::GetPATVirtualChannel(int32_t major, int32_t minor) {
  std::printf("get pat id of %ld.%ld \n", static_cast<long>(major), static_cast<long>(minor));
  return nullptr;
}

int32_t Wrapper::StartChannelScan(int32_t medium, bool analog, bool digital, bool additive, int32_t first_value,
                                  int32_t second_value) {
  BCM_DisplayChannelNumber({FrontDisplayScanning, 0, 0});
  // The two values are cut to 16 bits: 65535 passes unchanged, 65536 becomes 0 and -1 becomes
  // 65535.
  return XPM_StartChannelScan(medium, analog, digital, additive, static_cast<uint16_t>(first_value),
                              static_cast<uint16_t>(second_value));
}

int32_t Wrapper::AbortChannelScan() { return XPM_AbortChannelScan(); }

int32_t Wrapper::StartSingleChannelScan(int32_t physical, bool flag1, bool flag2, bool flag3, bool flag4,
                                        bool flag5) {
  TraceLine::Value("Start XPM_StartChannelDiscovery with physicalChannel = ", physical);
  BCM_DisplayChannelNumber({FrontDisplayScanning, 0, 0});
  return XPM_StartChannelDiscovery(physical, static_cast<int8_t>(flag1), static_cast<int8_t>(flag2),
                                   static_cast<int8_t>(flag3), static_cast<int8_t>(flag4), static_cast<int8_t>(flag5));
}

int32_t Wrapper::AbortSingleChannelScan() { return XPM_AbortChannelDiscovery(); }

int32_t Wrapper::StartEPGChannelScan(int32_t tuner, int32_t medium, int32_t first_physical, int32_t last_physical) {
  // The order changes on the way: tuner 1, medium 2 and channels 10 to 20 are sent as 0, 10, 20,
  // 2, 1.
  return XPM_EPG_FullChannelScan(0, first_physical, last_physical, medium, tuner);
}

// The three arguments are reversed after the leading 0, so 1, 2, 3 is sent as 0, 3, 2, 1.
int32_t Wrapper::StartEPGSingleChannelScan(int32_t a, int32_t b, int32_t c) { return XPM_EPG_SingleChannelScan(0, c, b, a); }

int32_t Wrapper::AbortEPGChannelScan() { return XPM_EPG_AbortScan(0); }

void Wrapper::OnSetVolume(int32_t value) {
  // The member takes the requested value before the lock is tested in SetVolume. OnGetVolume later
  // replaces it with what the middleware reports.
  Volume = value;
  SetVolume(value);
}

int32_t Wrapper::OnGetVolume() {
  Volume = GetVolume();
  return Volume;
}

int32_t Wrapper::SetVolume(int32_t value) {
  if (GetOSDLock()) return 1;
  TraceLine::Value("Set Volume", value);
  return XPM_SetVolume(value);
}

int32_t Wrapper::GetVolume() {
  int volume = 33;
  if (XPM_GetVolume(&volume) != 0) return 33;
  return volume;
}

}  // namespace Wrapper
