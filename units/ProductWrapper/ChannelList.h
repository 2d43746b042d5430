// An in-memory table of channel entries that the channel screens fill from
// the middleware's channel list and browse by index.
#pragma once

#include <vector>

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

// A table's slots, read and written by index as an array of 4096 entries.
// They are held as a list that reaches only as far as the last slot filled:
// the collector walks every field of every live object on each GUI cycle,
// and a table holds a few dozen channels, not thousands.
class ChannelSlots {
 public:
  class Slot {
   public:
    Slot(std::vector<XObject*>& items, int32_t index) : items_(items), index_(index) {}
    ChannelData* get() const {
      return index_ >= 0 && static_cast<size_t>(index_) < items_.size() ? static_cast<ChannelData*>(items_[index_]) : nullptr;
    }
    operator ChannelData*() const { return get(); }
    ChannelData* operator->() const { return get(); }
    Slot& operator=(ChannelData* entry) {
      if (index_ < 0) return *this;
      if (static_cast<size_t>(index_) >= items_.size()) {
        if (!entry) return *this;
        items_.resize(static_cast<size_t>(index_) + 1, nullptr);
      }
      items_[static_cast<size_t>(index_)] = entry;
      return *this;
    }

   private:
    std::vector<XObject*>& items_;
    int32_t index_;
  };
  Slot operator[](int32_t index) { return Slot(list_.raw(), index); }
  ChannelData* operator[](int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < list_.size() ? list_[static_cast<size_t>(index)] : nullptr;
  }
  // Drops the empty slots at the end, which read as empty all the same.
  void TrimEmptyEnd() {
    std::vector<XObject*>& items = list_.raw();
    while (!items.empty() && !items.back()) items.pop_back();
  }

 private:
  Ew::RefList<ChannelData> list_;
};

class ChannelListData : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 4096;
  static constexpr int32_t MaxVirtualChannels = 200;

  ChannelListData(XObject* link, XHandle argument) : XObject(link, argument) {}

  ChannelSlots ChannelArray;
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
