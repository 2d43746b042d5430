// Parameter and data-access records of the product: the object that opens a
// screen, the recorded, playback and scheduled lists with their loaders, and
// the status records the device interface returns fresh on every call.
#pragma once

#include "platform/xpm_time.h"
#include "runtime/ewrt.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"

namespace SkinBin {

// OpenMode: one of the open modes of Constants (MSG_FROM_*).
class UserRefInt : public XObject {
  EW_CLASS()
 public:
  UserRefInt(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Flag = false;
  int32_t Value = 0;
  int32_t OpenMode = 0;
  Ew::String Text;
  Ew::Ref<XObject> Trigger;
  // The text is a secret (a network key, a PIN): shown masked, never traced.
  bool Secret = false;
};

class EPGSetupTMSAccount : public XObject {
  EW_CLASS()
 public:
  EPGSetupTMSAccount(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Password;
  Ew::String UserName;
};

class RecordIds : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  RecordIds(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Ids[Capacity] = {};
};

// Fields shared by recorded and scheduled programmes.
class RecordData : public XObject {
  EW_CLASS()
 public:
  RecordData(XObject* link, XHandle argument);
  bool StatusIcon = false;
  int32_t RecordDuration = 0;  // minutes, of RecordStartTime
  int32_t TunerId = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t AntCable = 0;  // 1 cable
  Ew::String Title;
  Ew::String Description;
  int32_t Rating = 0;
  int32_t Reserved = 0;
  int32_t Duration = 0;  // minutes, of StartTime
  Ew::Ref<Structures::LocalTime> StartTime;
  Ew::String ChannelName;
  int32_t Info1 = 0;
};

class RecordedShowData : public RecordData {
  EW_CLASS()
 public:
  RecordedShowData(XObject* link, XHandle argument) : RecordData(link, argument) {}
  uint8_t Info2 = 0;
  int32_t RecordId = 0;
  Ew::String Info3;
};

class RecordPlaybackData : public RecordData {
  EW_CLASS()
 public:
  RecordPlaybackData(XObject* link, XHandle argument) : RecordData(link, argument) {}
  uint8_t Info2 = 0;
  int32_t RecordId = 0;
  Ew::String Info3;
  int32_t Info4 = 0;
};

class ScheduledRecordData : public RecordData {
  EW_CLASS()
 public:
  ScheduledRecordData(XObject* link, XHandle argument) : RecordData(link, argument) {}
  uint8_t Info2 = 0;
  int32_t Info5 = 0;
  int32_t Info6 = 0;
  int32_t Info7 = 1;
  int32_t ScheduleKey = 0;
};

class DB_RecordedInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  DB_RecordedInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool PreviewOnly = false;  // at most 3 shows
  Ew::Ref<RecordedShowData> Events[Capacity];
  int32_t NumEvents = 0;

  // Reloads the list in place; empty slots stand for shows that could not
  // be read.
  void GetEventInfoByCount(int32_t count = 0);
  int32_t GetNumEvents() const { return NumEvents; }
};

class DB_RecordPlaybackInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  DB_RecordPlaybackInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::Ref<RecordPlaybackData> Events[Capacity];
  int32_t NumEvents = 0;
  Ew::String Path;  // the folder of recordings
  int32_t SortType = 0;

  void GetEventInfoByCount(int32_t count = 0);
  int32_t GetNumEvents() const { return NumEvents; }
};

class DB_ScheduledInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 40;
  DB_ScheduledInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::Ref<ScheduledRecordData> Events[Capacity];
  int32_t NumEvents = 0;

  // Drops the schedules that are over, then reads at most `count` (and at
  // most 40) from now on; `now` is the local time in seconds.
  void GetEventInfoByCount(int32_t count, int64_t now);
  int32_t GetNumEvents() const { return NumEvents; }
};

class RecordPlaybackStatus : public XObject {
  EW_CLASS()
 public:
  RecordPlaybackStatus(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t Flag = 0;
  int32_t Length = 0;    // seconds
  int32_t Position = 0;  // seconds
  int32_t PlayRate = 0;
  int32_t PlayState = 0;
};

class USBDiskStatus : public XObject {
  EW_CLASS()
 public:
  USBDiskStatus(XObject* link, XHandle argument);
  uint8_t Mounted = 0;
  Ew::String MountPoint;
  Ew::String FileSystem;
  int32_t Total = 0;  // MB
  int32_t Free = 0;   // MB
};

class ClosedCaptionService : public XObject {
  EW_CLASS()
 public:
  ClosedCaptionService(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t ServiceType = 0;
  int32_t ServiceIndex = 0;
};

class CurrentAudioServiceInfo : public XObject {
  EW_CLASS()
 public:
  CurrentAudioServiceInfo(XObject* link, XHandle argument);
  Ew::String Name;
  int32_t AudioFormat = 0;  // 3 Dolby Digital, 4 Dolby Digital Plus
  Ew::String Language;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
};

class CurrentChannelInfo : public XObject {
  EW_CLASS()
 public:
  CurrentChannelInfo(XObject* link, XHandle argument);
  uint8_t Flags[7] = {};
  Ew::String ChannelName;
  int32_t Major = 2;
  int32_t Minor = 1;
  int32_t Frequency = 0;
  int32_t SignalQuality = 0;
  int32_t ChannelType = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  int32_t RFChannel = 0;
};

// The virtual channels of one physical channel.
class VirtualChannels : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 200;
  VirtualChannels(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Majors[Capacity] = {};
  int32_t Count = 0;
  int32_t Minors[Capacity] = {};
};

// A new local time of the platform's seconds.
Structures::LocalTime* LocalTimeOfSeconds(int64_t seconds);

}  // namespace SkinBin
