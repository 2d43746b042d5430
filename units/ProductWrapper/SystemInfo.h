// The system-information pages: the state of the set as caption/value rows
// (source and channel, stream, video output, network, USB storage, versions
// and time), read from the middleware and the device interface.
#pragma once

#include "runtime/ewrt.h"

namespace SkinBin {

class Wrapper;

// One row of the pages.
class SystemInfoRow : public XObject {
  EW_CLASS()
 public:
  SystemInfoRow(XObject* link = nullptr, XHandle argument = 0) : XObject(link, argument) {}

  Ew::String Caption;
  Ew::String Value;
  int32_t Type = 1;  // 0 a heading or blank row, 1 a value row
};

class SystemInfo : public XObject {
  EW_CLASS()
 public:
  // The rows; the blank row is listed five times, the last four are loaded
  // but not listed.
  enum Item : int32_t {
    MiscInfo, BuildVersion, SystemTime, TVMicroVersion, Blank,
    SourceChannelInfo, SourceId, SourceType, SourceChannelStatus, RFBand, RFChannel, Frequency, SignalQuality,
    VideoPID, AudioPID, PCRPID,
    AVStreamInfo, StreamResolution, StreamScanRate, StreamScanType, AudioType, AudioSampleRate, Video3DFormat,
    VideoOutputInfo, OutputResolution, OutputScanRate, OutputScanType, OutputVideoFormat,
    Network, ConnectionType, IPAddr, DefaultGateway, SubnetMask, PrefDNS, AltDNS, RJ45MAC, WLANMAC,
    USBInfo, FileSystem, TotalSpace, FreeSpace,
    BlueTooth, BDAddress, FRCVersion, PowerOnTime,
    ItemCount
  };
  static constexpr int32_t ListedRows = 45;

  SystemInfo(XObject* link = nullptr, XHandle argument = 0);

  // Once per object: fills the row table, lists 45 rows and gives every
  // value row its "  Caption: " form.
  void Initialize();
  // Reads everything once, loader after loader; a failing call shows its
  // placeholder and the others still run.
  void Refresh();
  // Only the signal quality and the time.
  void RefreshDynamicItems();

  void LoadChannelInfo(XObject* sender = nullptr);
  void LoadAVStream(XObject* sender = nullptr);
  void LoadOutput(XObject* sender = nullptr);
  void LoadNetworkInfo(XObject* sender = nullptr);
  void LoadUSBInfo(XObject* sender = nullptr);
  void LoadMisc(XObject* sender = nullptr);
  void LoadBlueTooth(XObject* sender = nullptr);

  int32_t OnGetCount() const { return Count; }
  void OnSetCount(int32_t value) { Count = value; }
  // The listed row at a position; null outside the first Count rows.
  SystemInfoRow* GetRow(int32_t position) const;
  SystemInfoRow* GetItem(Item item) const { return Items[item]; }

  // Fields, in declaration order.
  bool Initialized = false;
  Ew::Ref<SystemInfoRow> Items[ItemCount];
  Ew::Ref<SystemInfoRow> Rows[ListedRows];
  int32_t Count = 10;

 private:
  // The device interface that embeds the pages, else the application's.
  Wrapper* Device() const;
  void SetValue(Item item, XString value);
  void SetValue(Item item, const char* value);
  // The captions in the current language.
  void ApplyCaptions();
  // "System Time": month/day/year hour:minute:second of the set's clock.
  void LoadTime();
  // The main window's acquisition status from the event agent; 0 without one.
  int32_t AcquiredStatus() const;
};

}  // namespace SkinBin
