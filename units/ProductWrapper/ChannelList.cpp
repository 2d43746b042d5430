/*
 * Fills an in-memory channel table from the middleware's lists, one kind of list at a time. Each
 * loader empties the table, steps through the middleware's channels or sources, makes an entry for
 * each and appends it, so the filled slots run without a gap from 0 to NumChannels - 1. Scan
 * events instead add to what is already there and keep counts of analog, digital and new channels.
 * Screens then read the slots by index or look up a major and minor number.
 */
#include "units/ProductWrapper/ChannelList.h"
#include "units/ProductWrapper/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/bkni.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sources.h"
#include "units/Constants/SourceTypes.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(SkinBin::ChannelData, Structures::ChannelData)
EW_DEFINE_CLASS(SkinBin::ChannelListData, XObject)

namespace SkinBin {

namespace {

// The name is a fixed buffer that may lack a terminator, so it is read through the bounded copy.
XString NameOf(const XPM_ChannelInfo& info) {
  return TextOf(info.name);
}

// Name, enabled, digital and lock of a channel; the placeholder when its
// information cannot be read, locked when its lock cannot be read.
void FillDetails(ChannelData* entry, bool number) {
  XPM_ChannelInfo info{};
  // The placeholder entry counts as digital and disabled; ScanValue and SignalStrength keep what
  // the new entry started with.
  if (XPM_GetChannelInfo(entry->Major, entry->Minor, &info) != 0) {
    entry->Name = EwNewStringAnsi("XxXx");
    entry->Info1 = 1;
    entry->Digital = true;
    entry->Info2 = 0;
    entry->Info4 = 0;
    return;
  }
  entry->Name = NameOf(info);
  entry->Info2 = info.enabled;
  entry->Digital = info.digital != 0;
  entry->ScanValue = info.physical;
  entry->SignalStrength = info.signal;
  // Filled for the master table alone, the one loader that asks for it.
  if (number) entry->Info4 = info.number;
  int locked = 0;
  entry->Info1 = XPM_GetChannelLock(entry->Major, entry->Minor, &locked) == 0 ? info.locked : 1;
}

ChannelData* NewEntry(int32_t major, int32_t minor) {
  auto* entry = Ew::New<ChannelData>();
  entry->Major = major;
  entry->Minor = minor;
  return entry;
}

}  // namespace

// Empties the slots before a load, so that no channel of the earlier list shows up behind a
// shorter new one.
void ChannelListData::ClearLoaded() {
  // NumChannels is public and may be set from outside, hence the limit. It must still hold the old
  // count here and is reset last.
  for (int32_t i = 0; i < std::min(NumChannels, Capacity); ++i) ChannelArray[i] = nullptr;
  ChannelArray.TrimEmptyEnd();
  NumChannels = 0;
}

// Stores the entry behind the last counted one, and refuses it once 4096 are held.
bool ChannelListData::Append(ChannelData* entry) {
  if (NumChannels >= Capacity) return false;
  ChannelArray[NumChannels++] = entry;
  return true;
}

// Shared by the master, guide and timer tables, which differ in filters, mask and how much of each
// channel is read.
void ChannelListData::Walk(int32_t sourceFilter, int32_t mediumFilter, int32_t mask, bool details, bool number) {
  ClearLoaded();
  // The pair -1/-1 makes the first call begin at the start of the list.
  XPM_VirtualChannel cursor{-1, -1};
  XPM_VirtualChannel next{-1, -1};
  // The room is checked first, so a full table ends the walk without another request to the
  // middleware.
  while (NumChannels < Capacity &&
         XPM_GetNextChannel(sourceFilter, mediumFilter, 0, cursor.major, cursor.minor, &next, mask, 0, 0) == 0) {
    ChannelData* entry = NewEntry(next.major, next.minor);
    if (details) FillDetails(entry, number);
    entry->DisplayMinor = -1;
    Append(entry);
    // The next request continues after this channel; without the step the same one would come back
    // until the table was full.
    cursor = next;
  }
}

// The flag adds 0x10 to the mask: 4 becomes 0x14.
void ChannelListData::LoadMasterChannelTable(bool all) {
  TableType = 1;
  Walk(-1, -1, all ? 0x14 : 4, true, true);
}

void ChannelListData::LoadGuideChannelTable(bool all) {
  TableType = 3;
  Walk(-1, -1, all ? 0x15 : 5, true, false);
}

// Reads no details, so entries carry just their numbers, which is what the on-timer's channel
// choice shows. It shares TableType 3 with the guide.
void ChannelListData::LoadTimerChannelTable(int32_t tunerFilter, int32_t mapId) {
  TableType = 3;
  Walk(tunerFilter, mapId, 0x15, false, false);
}

// Returns 1 even when nothing could be read; NumChannels tells how many were found. TableType
// keeps its previous value.
int32_t ChannelListData::LoadSingleChannelTable(int32_t physical) {
  EwTrace("%s%i", EwNewStringAnsi("load single channel table "), physical);
  ClearLoaded();
  AnalogCount = DigitalCount = HighChannelCount = NewCount = 0;
  XPM_VirtualChannel* list = nullptr;
  int n = 0;
  if (XPM_GetVirtualChannels(physical, &list, &n) != 0) n = 0;
  // Limits the loop to 200 channels and turns a negative count into none.
  n = std::clamp(n, 0, MaxVirtualChannels);
  for (int i = 0; list && i < n && NumChannels < Capacity; ++i) {
    ChannelData* entry = NewEntry(list[i].major, list[i].minor);
    XPM_ChannelInfo info{};
    // Hidden channels are left out, but one whose information can't be read stays in as a
    // placeholder.
    if (XPM_GetChannelInfo(entry->Major, entry->Minor, &info) == 0 && info.hidden) continue;
    FillDetails(entry, false);
    Append(entry);
  }
  // The middleware allocated the list; the entries hold copies of the numbers, so it can be
  // released here, after the loop.
  if (list) BKNI_Free(list);
  return 1;
}

// Source, source type and medium are read once before the loop and given to every entry.
void ChannelListData::LoadFavoritesChannels(int32_t ring, Wrapper* wrapper) {
  ClearLoaded();
  TableType = 2;
  AnalogCount = DigitalCount = HighChannelCount = NewCount = 0;
  EwTrace("%s", EwNewStringAnsi("load channels for selected favorite"));
  int source = 0;
  XPM_GetCurrentSource(XPM_WINDOW(0), &source);
  int type = 1;
  if (XPM_GetSourceType(source, &type) != 0) type = 1;
  int medium = 0;
  bool cable = XPM_GetMedium(&medium) == 0 && medium == 1;
  int count = 0;
  if (XPM_GetNumChannelsInRing(static_cast<int8_t>(ring), &count) != 0) count = 0;
  if (count == 0) return;
  XPM_VirtualChannel cursor{-1, -1};
  XPM_VirtualChannel next{-1, -1};
  while (NumChannels < Capacity &&
         XPM_GetNextChannel(-1, -1, ring, cursor.major, cursor.minor, &next, 4, 0, 0) == 0) {
    ChannelData* entry = NewEntry(next.major, next.minor);
    XPM_ChannelInfo info{};
    bool known = XPM_GetChannelInfo(next.major, next.minor, &info) == 0;
    // Unlike FillDetails, a channel without readable information counts as enabled here.
    entry->Info2 = known ? info.enabled : 1;
    entry->Digital = known && info.digital != 0;
    entry->SourceId = source;
    entry->SourceType = type;
    // On a tuner the entry is named after the channel, otherwise after the input, for which a
    // wrapper is needed.
    if (Constants::IsTunerSourceType(type)) {
      if (known) entry->Name = NameOf(info);
    } else if (wrapper) {
      entry->Name = wrapper->GetSourceName(source);
      entry->Label = wrapper->GetSourceLabel(source);
    }
    entry->CableChannel = cable;
    entry->DisplayMinor = -1;
    Append(entry);
    cursor = next;
  }
}

void ChannelListData::LoadFavoritesChannels0(int32_t ring, Wrapper* wrapper) {
  ClearLoaded();
  TableType = 2;
  AnalogCount = DigitalCount = HighChannelCount = NewCount = 0;
  EwTrace("%s", EwNewStringAnsi("load channels for selected favorite"));
  int count = 0;
  if (XPM_GetNumSourcesInRing(static_cast<int8_t>(ring), &count) != 0) count = 0;
  if (count == 0) return;
  int source = -1, flag = 0;
  XPM_VirtualChannel channel{-1, -1};
  // The call overwrites source, flag and channel with its result, and these are also the starting
  // point of the next call.
  while (NumChannels < Capacity && XPM_GetNextSource(ring, source, flag, channel.major, channel.minor, &source, &flag,
                                                     &channel, 0) == 0) {
    ChannelData* entry = NewEntry(channel.major, channel.minor);
    int type = -1;
    if (XPM_GetSourceType(source, &type) != 0) type = -1;
    XPM_ChannelInfo info{};
    bool known = type == Constants::SOURCE_TYPE_TUNER && XPM_GetChannelInfo(channel.major, channel.minor, &info) == 0;
    entry->Info2 = known ? info.enabled : 1;
    entry->Digital = known && info.digital != 0;
    entry->SourceId = source;
    entry->SourceType = type;
    if (Constants::IsTunerSourceType(type)) {
      if (known) entry->Name = NameOf(info);
    } else if (wrapper) {
      entry->Name = wrapper->GetSourceName(source);
      entry->Label = wrapper->GetSourceLabel(source);
    }
    entry->CableChannel = flag != 0;
    entry->DisplayMinor = -1;
    Append(entry);
  }
}

// Adds the channels of one progress event. Any other event resets the count of entries and of new
// channels, but leaves the slots filled.
ChannelListData* ChannelListData::HandleSingleScanEvent(Core::Event* event) {
  auto* scan = Ew::Cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>(event);
  if (!scan) {
    NumChannels = 0;
    NewCount = 0;
    return this;
  }
  ScanPercent = scan->Percent;
  int32_t found = std::clamp<int32_t>(scan->Count, 0, Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS::Capacity);
  for (int32_t i = 0; i < found && NumChannels < Capacity; ++i) {
    Structures::VirtualChannel* channel = scan->FoundChannels[i];
    if (!channel) continue;
    ChannelData* entry = NewEntry(channel->Major, channel->Minor);
    entry->ScanValue = scan->PhysicalChannel;
    // Passing through the unsigned type keeps a value with the top bit set positive: -1 becomes
    // 4294967295.
    entry->PhysicalChannel = static_cast<double>(static_cast<uint32_t>(scan->Value));
    // Minor 0 marks an analog channel, so 7-0 is analog and 7-1 digital.
    entry->Digital = channel->Minor != 0;
    entry->Found = true;
    XPM_ChannelInfo info{};
    if (XPM_GetChannelInfo(channel->Major, channel->Minor, &info) != 0 || info.hidden) continue;
    entry->Name = NameOf(info);
    entry->SignalStrength = info.signal;
    entry->Info3 = 0;
    entry->New = true;
    ++(entry->Digital ? DigitalCount : AnalogCount);
    if (scan->PhysicalChannel > 59) ++HighChannelCount;
    // Searches the filled slots, not just the counted ones. If 5-1 is still in slot 0 after a
    // reset, finding it again makes it not new.
    for (int32_t j = 0; j < Capacity && ChannelArray[j]; ++j)
      if (ChannelArray[j]->Major == entry->Major && ChannelArray[j]->Minor == entry->Minor) {
        entry->New = false;
        break;
      }
    if (entry->New) ++NewCount;
    Append(entry);
  }
  return this;
}

// Returns the first matching position, or -1 when the channel isn't in the table.
int32_t ChannelListData::GetChannelIndexInTable(int32_t major, int32_t minor) const {
  for (int32_t i = 0; i < std::min(NumChannels, Capacity); ++i) {
    const ChannelData* entry = ChannelArray[i];
    if (entry && entry->Major == major && entry->Minor == minor) return i;
  }
  return -1;
}

void ChannelListData::DumpChannels() const {
  for (int32_t i = 0; i < std::min(NumChannels, Capacity); ++i) {
    const ChannelData* entry = ChannelArray[i];
    if (!entry) continue;
    const char* fields[] = {"].SourceId = ", "].Major = ", "].Minor = ", "].SourceType = ", "].CableChannel = "};
    const int32_t values[] = {entry->SourceId, entry->Major, entry->Minor, entry->SourceType, entry->CableChannel};
    for (int f = 0; f < 5; ++f)
      EwTrace("%s%i%s%i", EwNewStringAnsi("ChannelArray["), i, EwNewStringAnsi(fields[f]), values[f]);
  }
}

}  // namespace SkinBin
