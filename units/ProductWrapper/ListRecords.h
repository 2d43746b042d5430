// Further data-access records of the product: timer conflicts, the guide and
// theme-guide lists, time-shift, model and alternate-rating status, and the
// USB mount points.
#pragma once

#include "platform/db_records.h"
#include "runtime/ewrt.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"

namespace SkinBin {

class Wrapper;

// Seconds of a local time, counted since 1970 as if it were UTC (the set
// keeps the times of its recordings and schedules so; the host's time zone
// plays no part).
int64_t SecondsOfLocalTime(Structures::LocalTime* time);
// A new programme record of the guide database's answer; its start, in
// network seconds, is shown in the set's local time.
Structures::EventInfo* NewProgramEvent(const DB_ProgramInfo& info);

class ThemeProgramIds : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  ThemeProgramIds(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Ids[Capacity] = {};
};

class ConflictTimerIds : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 32;
  ConflictTimerIds(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Ids[Capacity] = {};
};

class ConflictTimerData : public XObject {
  EW_CLASS()
 public:
  ConflictTimerData(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t TimerId = 0;
  Ew::Ref<Structures::TimerData> Timer;
  Ew::String Title;
};

class ConflictTimerInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 32;
  ConflictTimerInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::Ref<ConflictTimerData> Events[Capacity];
  int32_t NumEvents = 0;

  int32_t GetNumEvents() const { return NumEvents; }
  // Reloads the conflicting timers with their records and titles from the
  // device interface, whose timer editing is off while they are read.
  void GetEventInfoByCount(Wrapper* device, int32_t count = 0);
  // Enables or disables the timer of every loaded entry.
  void SetTimerActiveState(bool active);
  // Writes every loaded timer back and brings its schedule row up to date.
  void UpdateAllTimers(Wrapper* device);
};

class EPGEventsInfo_DB : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  EPGEventsInfo_DB(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Complete = false;
  Ew::Ref<Structures::EventInfo> Events[Capacity];
  int32_t NumEvents = 0;
  int32_t CurrentEventSet = 0;
  int32_t Loaded = 0;
  int32_t LastStart = 0;  // network seconds of the last event read

  static constexpr int32_t ProgrammesPerPage = 8;
  // Reloads the programmes of a channel from the current network time on,
  // at most `count` (and at most 1000) of them.
  void GetEventInfoByCount(Structures::VirtualChannel* channel, int32_t count, int32_t tunerId = 0,
                           int32_t medium = 0);
  // Reads the next page of eight programmes after the last one read.
  void GetEventInfoByPage(Structures::VirtualChannel* channel, int32_t tunerId = 0, int32_t medium = 0);
  int32_t GetNumEvents() const { return NumEvents; }
  int32_t GetCurrentEventSet() const { return CurrentEventSet; }
};

class DB_EPGThemeData : public Structures::EventInfo {
  EW_CLASS()
 public:
  DB_EPGThemeData(XObject* link, XHandle argument) : Structures::EventInfo(link, argument) {}
  int32_t Major = 0;
  int32_t Minor = 0;
  Ew::String ChannelName;
  Ew::String Genre;
  Ew::String SubTitle;
  Ew::String Extra;
  int32_t Info1 = 0;
  int32_t Info2 = 0;
};

class DB_EPGThemeInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 1000;
  static constexpr int32_t ProgrammesPerLoad = 8;
  DB_EPGThemeInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool Complete = false;  // at most 8 programmes exist
  Ew::Ref<DB_EPGThemeData> Events[Capacity];
  int32_t NumEvents = 0;  // programme ids of the theme
  int32_t TunerId = 0;
  Ew::Ref<Structures::LocalTime> From;
  Ew::String Theme;
  int32_t Offset = 0;
  int32_t Loaded = 0;
  int32_t ProgramIds[Capacity] = {};

  // Reloads the ids of the theme's programmes from `From` on and reads the
  // first eight; channel names come from the device interface when given.
  void GetEventInfoByCount(Wrapper* device = nullptr);
  // Reads the programmes of the next page of ids (`Loaded` counts the pages).
  void GetEventInfoByPage(Wrapper* device = nullptr);
  int32_t GetNumEvents() const { return NumEvents; }

 private:
  void ReadPrograms(Wrapper* device, int32_t first, int32_t count, bool withNumbers);
};

class TimeshiftStatus : public XObject {
  EW_CLASS()
 public:
  TimeshiftStatus(XObject* link, XHandle argument) : XObject(link, argument) {}
  uint8_t Flag1 = 0;
  uint8_t Flag2 = 0;
  int32_t Buffered = 0;
  int32_t Position = 0;
  int32_t PlayRate = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  int32_t PlayState = 0;
};

class ModelInfo : public XObject {
  EW_CLASS()
 public:
  ModelInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Code1 = 0;
  Ew::String ModelName;
  Ew::String Text1;
  int32_t ModelCode = 0;
  Ew::String Text2;
};

class UsAlternateRatingInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 120;
  UsAlternateRatingInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t Count = 0;
  Ew::Ref<Structures::RRTDimensionData> Dimensions[Capacity];
};

class USBMountedInfo : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 4;
  USBMountedInfo(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Path[Capacity];
  int32_t MountedNum = 0;

  // Reloads the mount points; only the first two are ever reported.
  void GetUSBMountedPoints();
  int32_t GetMountedNum() const { return MountedNum; }
};

}  // namespace SkinBin
