// Small data records that the subsystems pass to each other: messages, boxed
// values, channel, programme, device, network and application records.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"

namespace Structures {

// A request delivered to the registered forms by the message agent.
class Message : public XObject {
  EW_CLASS()
 public:
  Message(XObject* link, XHandle argument) : XObject(link, argument) {}

  int32_t Id = 0;
  Ew::Ref<XObject> Object;
  int32_t Parameter = -1;
  XClass TargetClass = nullptr;  // null: every registered form
};

class RefInt : public XObject {
  EW_CLASS()
 public:
  RefInt(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Value = 0;
};

class RefString : public XObject {
  EW_CLASS()
 public:
  RefString(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Value;
};

class RefBool : public XObject {
  EW_CLASS()
 public:
  RefBool(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Value = false;
};

class RefFloat : public XObject {
  EW_CLASS()
 public:
  RefFloat(XObject* link, XHandle argument) : XObject(link, argument) {}
  double Value = 0;
};

class RefColor : public XObject {
  EW_CLASS()
 public:
  RefColor(XObject* link, XHandle argument) : XObject(link, argument) {}
  XColor Value{0, 0, 0, 0};
};

// A class with a number; the event agent's search probe (window in Value).
class RefClass : public XObject {
  EW_CLASS()
 public:
  RefClass(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Value = 0;
  XClass Class = nullptr;
};

// Up to ten ints, filled from the first slot on; lists of window ids.
class ArrayInt : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 10;
  ArrayInt(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Items[Capacity] = {};
  int32_t Count = 0;
};

// -1 stands for any number, -2 for none; minor -6 / -7 for any analogue /
// any digital channel.
class VirtualChannel : public XObject {
  EW_CLASS()
 public:
  VirtualChannel(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Major = 0;
  int32_t Minor = 0;
};

class ChannelData : public XObject {
  EW_CLASS()
 public:
  ChannelData(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Valid = false;
  uint8_t Info1 = 0;
  uint8_t Info2 = 0;
  uint8_t Info3 = 0;
  bool Digital = false;
  Ew::String Name;
  int32_t Major = 0;
  int32_t Minor = 0;
  double PhysicalChannel = 0;
  int32_t ScanValue = 0;
  int32_t Info4 = 0;
};

class LocalTime;

// A programme of the guide database.
class EventInfo : public XObject {
  EW_CLASS()
 public:
  EventInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Flag1 = false;
  bool Flag2 = false;
  Ew::Ref<LocalTime> StartTime;
  int32_t Duration = 0;  // seconds
  Ew::String Title;
  Ew::String Description;
  int32_t RatingWord1 = 0;
  int32_t RatingWord2 = 0;
  Ew::String Text3;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  int32_t Value3 = 0;
};

class RRTDimensionData : public XObject {
  EW_CLASS()
 public:
  RRTDimensionData(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Dimension = 0;
  int32_t Level = 0;
  Ew::String DimensionName;
  Ew::String LevelText1;
  Ew::String LevelText2;
};

class CaptionServiceInfo : public XObject {
  EW_CLASS()
 public:
  CaptionServiceInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t ServiceFlag2 = 0;
  uint8_t ServiceFlag1 = 0;
  Ew::String Language;
};

// The middleware's video-content answer, word numbers in the comments.
class VideoContentInfo : public XObject {
  EW_CLASS()
 public:
  VideoContentInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t Flag9 = 0;     // word 9
  uint8_t PCSignal = 0;  // word 8
  uint8_t PCTiming = 0;  // word 7: PC timing is available
  int32_t Lines = 0;     // word 1: vertical size
  int32_t Width = 0;     // word 0
  int32_t ScanType = 0;  // word 2: 2 progressive
  int32_t Word3 = 0;
  int32_t Aspect = 0;     // word 4
  int32_t FrameRate = 0;  // word 6: index into the rate table
  int32_t Word10 = 0;
  int32_t Word11 = 0;
  int32_t Word5 = 0;
};

class SignalQuality : public XObject {
  EW_CLASS()
 public:
  SignalQuality(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Values[7] = {};
};

class HistorySourceInfo : public XObject {
  EW_CLASS()
 public:
  HistorySourceInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t SourceId = 0;
  Ew::String Label;
};

class HistoryChannelInfo : public XObject {
  EW_CLASS()
 public:
  HistoryChannelInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Digital = false;
  bool Cable = false;
  int32_t SourceId = 0;
  Ew::Ref<VirtualChannel> Channel;
  Ew::String Name;
};

class HistoryCECInfo : public XObject {
  EW_CLASS()
 public:
  HistoryCECInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t DeviceType = 0;
  int32_t SourceId = 0;
  Ew::String Name;
};

class HistoryMediaInfo : public XObject {
  EW_CLASS()
 public:
  HistoryMediaInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Path;
  int32_t Number = 0;
};

// One entry of the viewing history; only the detail matching Kind is set.
class HistoryInfo : public XObject {
  EW_CLASS()
 public:
  HistoryInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Kind = 0;
  Ew::Ref<HistorySourceInfo> Source;
  Ew::Ref<HistoryChannelInfo> Channel;
  Ew::Ref<HistoryMediaInfo> Photo;
  Ew::Ref<HistoryMediaInfo> Music;
  Ew::Ref<HistoryCECInfo> Cec;
};

class CECDeviceInfo : public XObject {
  EW_CLASS()
 public:
  CECDeviceInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Valid = false;
  uint8_t Flag = 0;
  uint8_t DeviceType = 0;
  Ew::String Name;
  int32_t SourceId = 0;
  uint8_t Address[4] = {};
};

// IPv4 addresses most significant byte first.
class IF_Configuration : public XObject {
  EW_CLASS()
 public:
  IF_Configuration(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t Mode = 0;
  uint8_t Address[4] = {};
  uint8_t SubnetMask[4] = {};
  uint8_t Gateway[4] = {};
  uint8_t Dns1[4] = {};
  uint8_t Dns2[4] = {};
};

// One access point of a scan, or the current link.
class WLAN_Info : public XObject {
  EW_CLASS()
 public:
  WLAN_Info(XObject* link, XHandle argument) : XObject(link, argument) {}
  // 1 link up, 0 down; in scan results 255 for every network but the joined one.
  uint8_t State = 0;
  uint8_t Channel = 0;
  // The band byte (1: 5 GHz); the status call alone fills it.
  uint8_t StatusByte = 0;
  // Strength step 0-4.
  uint8_t Signal = 0;
  // 802.11 mode mask: bit 0 a, 1 b, 2 g, 3 n.
  uint8_t Protocol = 0;
  // 0 none, 1 WEP, 2 TKIP, 3 AES.
  uint8_t Encryption = 0;
  // 0 open, 1 WEP, 2 WPA-AES, 3 WPA-TKIP, 4 WPA2-AES, 5 WPA2-TKIP, 6 other.
  int8_t SecurityMethod = 0;
  Ew::String NetworkName;
  Ew::String Bssid;
  // Link rate in 0.5 Mbit/s.
  int32_t Rate = 0;
};

class WLAN_Connection : public XObject {
  EW_CLASS()
 public:
  WLAN_Connection(XObject* link, XHandle argument) : XObject(link, argument) {}
  // -1 leaves the security to the device.
  int8_t SecurityMethod = 0;
  uint8_t NormalMode = 0;
  uint8_t KeyLength = 0;
  Ew::String NetworkName;
  Ew::String Key;
};

class WPS_Connection : public XObject {
  EW_CLASS()
 public:
  WPS_Connection(XObject* link, XHandle argument) : XObject(link, argument) {}
  // 1: Pin is the set's own generated PIN.
  uint8_t OwnPin = 0;
  Ew::String NetworkName;
  Ew::String Pin;
  // Non-zero: join by the access point's button; the other fields are unused.
  int32_t PushButton = 0;
};

class ActiveAppStatus : public XObject {
  EW_CLASS()
 public:
  ActiveAppStatus(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t AppType = 0;
  Ew::String Name;
  int32_t Status = 0;  // 0x20: in the background
};

class AllActiveAppStatus : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 8;
  AllActiveAppStatus(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Count = 0;
  Ew::Ref<ActiveAppStatus> Apps[Capacity];
};

class MusicInfo : public XObject {
  EW_CLASS()
 public:
  MusicInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Title;
  Ew::String Artist;
  Ew::String Album;
  Ew::String Genre;
  Ew::String Path;
  Ew::Ref<XObject> Object;
  int32_t Duration = 0;
  int32_t Year = 0;
  int32_t Track = 0;
};

class PhotoInfo : public XObject {
  EW_CLASS()
 public:
  PhotoInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Title;
  Ew::String Date;
  Ew::String Path;
  Ew::Ref<XObject> Object;
  double Width = 0;
  double Height = 0;
  double Size = 0;
  double Orientation = 0;
};

class FolderInfo : public XObject {
  EW_CLASS()
 public:
  FolderInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Path;
};

}  // namespace Structures
