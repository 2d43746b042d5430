// An in-memory table of channel entries that the channel screens fill from
// the middleware's channel list and browse by index.
#pragma once

#include "runtime/ewrt.h"
#include "units/Events/ScanEvents.h"
#include "units/Structures/Records.h"

namespace SkinBin {

class Wrapper;

// The base's flag bytes hold, in order, the lock, the enabled flag and the
// third flag of the channel-information record; its double the frequency,
// ScanValue the physical channel and Info4 the channel's number in the map.
class ChannelData : public Structures::ChannelData {
  EW_CLASS()
 public:
  ChannelData(XObject* link, XHandle argument) : Structures::ChannelData(link, argument) {}
  bool Found = false;
  bool New = false;
  bool CableChannel = true;
  int32_t SourceId = 0;
  int32_t SourceType = 0;
  int32_t DisplayMinor = -1;
  int32_t SignalStrength = 0;  // 0-100
  Ew::String Label;

  bool Locked() const { return Info1 != 0; }
  bool Enabled() const { return Info2 != 0; }
  uint8_t ThirdFlag() const { return Info3; }
  int32_t Number() const { return Info4; }
};

class ChannelListData : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 4096;
  static constexpr int32_t MaxVirtualChannels = 200;

  ChannelListData(XObject* link, XHandle argument) : XObject(link, argument) {}

  Ew::Ref<ChannelData> ChannelArray[Capacity];
  int32_t ScanPercent = 0;
  int32_t NumChannels = 0;
  int32_t AnalogCount = 0, DigitalCount = 0, HighChannelCount = 0;
  int32_t TableType = 0;  // 1 master, 2 favourites, 3 guide or recording timer
  int32_t NewCount = 0;

  void LoadMasterChannelTable(bool all);
  void LoadGuideChannelTable(bool all);
  void LoadTimerChannelTable(int32_t tunerFilter, int32_t mapId);
  int32_t LoadSingleChannelTable(int32_t physical);
  // The channels of a favourite ring, labelled for the main window's source.
  void LoadFavoritesChannels(int32_t ring, Wrapper* wrapper);
  // The inputs and tuner channels of a favourite source ring.
  void LoadFavoritesChannels0(int32_t ring, Wrapper* wrapper);
  ChannelListData* HandleSingleScanEvent(Core::Event* event);

  int32_t GetNumChannels() const { return NumChannels; }
  int32_t GetTableType() const { return TableType; }
  int32_t GetChannelIndexInTable(int32_t major, int32_t minor) const;
  void DumpChannels() const;

 private:
  void Walk(int32_t sourceFilter, int32_t mediumFilter, int32_t mask, bool details, bool number);
  void ClearLoaded();
  bool Append(ChannelData* entry);
};

}  // namespace SkinBin
