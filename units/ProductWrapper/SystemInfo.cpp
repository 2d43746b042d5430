/*
 * Keeps one row object per item and fills its value from middleware calls and the device
 * interface. The constructor creates the rows, and Initialize then lists the same objects in
 * display order, so whatever a loader writes to an item shows in the listed row without copying.
 * Refresh renews the captions and signals the loaders one after another, while RefreshDynamicItems
 * renews two values in between. Loaders write through two SetValue overloads that differ on null:
 * the XString one replaces the value, the plain text one leaves it as it was.
 */
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/SystemInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SystemInfoTextsStrings.h"
#include "platform/xpm_channel_info.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_network.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_sysinfo.h"
#include "units/Constants/SourceTypes.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Time.h"

EW_DEFINE_CLASS(SkinBin::SystemInfoRow, XObject)
EW_DEFINE_CLASS(SkinBin::SystemInfo, XObject)

namespace SkinBin {

namespace {

using Texts = const XVariant<XStringConst>*;

// Caption and kind of each item, in the order of SystemInfo::Item.
struct ItemText {
  // Null for the blank row, which then gets a null caption instead of a string lookup.
  Texts caption;
  // Becomes the row's Type, 1 or 0, which decides whether ApplyCaptions may decorate the caption.
  bool value;
};

// Indexed by Item, so an entry added or moved here needs the same change in the enum, or captions
// end up beside the wrong values. The resolution, scan rate and scan type texts appear twice, once
// for the incoming stream and once for the output.
const ItemText kItems[SystemInfo::ItemCount] = {
    {&SystemInfoTexts::MISC_INFO, false},
    {&SystemInfoTexts::BUILD_VERSION, true},
    {&SystemInfoTexts::SYSTEM_TIME, true},
    {&SystemInfoTexts::TV_MICRO_VERSION, true},
    {nullptr, false},
    {&SystemInfoTexts::SOURCE_CHANNEL_INFO, false},
    {&SystemInfoTexts::SOURCE_ID, true},
    {&SystemInfoTexts::SOURCE_TYPE, true},
    {&SystemInfoTexts::SOURCE_CHANNEL_STATUS, true},
    {&SystemInfoTexts::RF_BAND, true},
    {&SystemInfoTexts::RF_CHANNEL, true},
    {&SystemInfoTexts::FREQUENCY, true},
    {&SystemInfoTexts::SIGNAL_QUALITY, true},
    {&SystemInfoTexts::VIDEO_PID, true},
    {&SystemInfoTexts::AUDIO_PID, true},
    {&SystemInfoTexts::PCR_PID, true},
    {&SystemInfoTexts::AV_STREAM_INFO, false},
    {&SystemInfoTexts::VIDEO_RESOLUTION, true},
    {&SystemInfoTexts::VIDEO_SCAN_RATE, true},
    {&SystemInfoTexts::VIDEO_SCAN_TYPE, true},
    {&SystemInfoTexts::AUDIO_TYPE, true},
    {&SystemInfoTexts::AUDIO_SAMPLE_RATE, true},
    {&SystemInfoTexts::VIDEO_3D_FORMAT, true},
    {&SystemInfoTexts::VIDEO_OUTPUT_INFO, false},
    {&SystemInfoTexts::VIDEO_RESOLUTION, true},
    {&SystemInfoTexts::VIDEO_SCAN_RATE, true},
    {&SystemInfoTexts::VIDEO_SCAN_TYPE, true},
    {&SystemInfoTexts::VIDEO_FORMAT, true},
    {&SystemInfoTexts::NETWORK, false},
    {&SystemInfoTexts::CONNECTION_TYPE, true},
    {&SystemInfoTexts::IP_ADDR, true},
    {&SystemInfoTexts::DEFAULT_GATEWAY, true},
    {&SystemInfoTexts::SUBNET_MASK, true},
    {&SystemInfoTexts::PREF_DNS, true},
    {&SystemInfoTexts::ALT_DNS, true},
    {&SystemInfoTexts::RJ45_MAC, true},
    {&SystemInfoTexts::WLAN_MAC, true},
    {&SystemInfoTexts::USB_INFO, false},
    {&SystemInfoTexts::FILE_SYSTEM, true},
    {&SystemInfoTexts::TOTAL_SPACE, true},
    {&SystemInfoTexts::FREE_SPACE, true},
    {&SystemInfoTexts::BLUETOOTH, false},
    {&SystemInfoTexts::BD_ADDRESS, true},
    {&SystemInfoTexts::FRC_VERSION, true},
    {&SystemInfoTexts::POWER_ON_TIME, true},
};

using I = SystemInfo::Item;
// Display order: the five blank rows are the one blank item.
const I kListed[SystemInfo::ListedRows] = {
    I::MiscInfo,          I::BuildVersion,     I::SystemTime,          I::TVMicroVersion,  I::Blank,
    I::SourceChannelInfo, I::SourceId,         I::SourceType,          I::SourceChannelStatus,
    I::RFBand,            I::RFChannel,        I::Frequency,           I::SignalQuality,   I::VideoPID,
    I::AudioPID,          I::PCRPID,           I::Blank,               I::AVStreamInfo,    I::StreamResolution,
    I::StreamScanRate,    I::StreamScanType,   I::AudioType,           I::AudioSampleRate, I::Video3DFormat,
    I::Blank,             I::VideoOutputInfo,  I::OutputResolution,    I::OutputScanRate,  I::OutputScanType,
    I::OutputVideoFormat, I::Blank,            I::Network,             I::ConnectionType,  I::IPAddr,
    I::DefaultGateway,    I::SubnetMask,       I::PrefDNS,             I::AltDNS,          I::RJ45MAC,
    I::WLANMAC,           I::Blank,            I::USBInfo,             I::FileSystem,      I::TotalSpace,
    I::FreeSpace};

// Lookup texts, by the middleware's codes.
const char* const kSourceTypes[] = {"None", "RF",  "Composite",  "Composite SVideo", "Component YPrPb",
                                    "HDMI", "VGA", "MultiMedia", "DVI"};
// Indexed by the result of AcquisitionIndex, not by the raw status. After "Unknown" come six texts
// for statuses with upper nibble 0, then six for upper nibble 1.
const char* const kAcquisition[] = {"Unknown",           "Channel Acquired",    "Tuner not Locked",
                                    "Not in Stream",     "No Video in Channel", "Channel Locked",
                                    "Channel Rating Lock", "Source Acquired",    "No Source Signal",
                                    "Bad Source Format", "Authentication Err",  "Source Rating Lock",
                                    "No Such Channel"};
// The position is the code, for stream and output alike: 4 shows "29.97" and 14, the last, shows
// "85".
const char* const kScanRates[] = {"Unknown", "23.97", "24", "25", "29.97", "30", "50", "56",
                                  "59.94",   "60",    "67", "70", "72",    "75", "85"};
const char* const kScanTypes[] = {"Unknown", "Interlaced", "Progressive"};
const char* const kAudioTypes[] = {"Unknown", "MPEG1", "MPEG2", "AC3", "AC3 Plus", "PCM"};
// "Unknown" stands last here, and LoadAVStream picks it by its index 3, so a new rate placed
// before it has to move that index too.
const char* const kSampleRates[] = {"48k", "44.1k", "32k", "Unknown"};
// Used for the output only. It has no "Unknown" entry, so code 0 is already a real format.
const char* const kVideoFormats[] = {"Analog YPrPb Tri-Sync",     "Analog YPrPb Sync on Y",
                                     "Analog RGB Tri-Sync",       "Analog RGB Sync on G",
                                     "Digital RGB 12-bit RGB",    "Digital YCrCb 12-Bit YCrCb",
                                     "Digital 656 8-bit ITU-R BT.656", "Digital RGB 24-bit",
                                     "Digital RGB 30-bit"};
const char* const k3DFormats[] = {"Unknown", "2D", "Side-By-Side 3D", "Over/Under 3D", "Frame Packing 3D"};

// Takes the length from the array type, so the range checks follow when a table grows.
template <size_t N>
constexpr int32_t CountOf(const char* const (&)[N]) {
  return static_cast<int32_t>(N);
}

// Checks both ends, because the codes come straight from the middleware and may be negative or
// newer than the table.
template <size_t N>
bool InTable(const char* const (&table)[N], int32_t code) {
  return code >= 0 && code < CountOf(table);
}

// Words of the middleware's video description.
constexpr int kWordWidth = 0, kWordHeight = 1, kWordScanType = 2, kWord3DFormat = 3, kWordVideoRate = 6,
              kWordPCTimingRate = 5;
// Limit for the stream height only: a reported 1088 is shown as 1080, while 720 or the -1 for "not
// reported" passes unchanged.
constexpr int32_t kMaxShownHeight = 1080;
// The MAC call is given no separate length, so the buffer has to be large enough for whatever text
// it writes.
constexpr int32_t kMacBufferSize = 50;

XString Number(int32_t value) { return EwNewStringInt(value, 0); }

XString Address(const uint8_t (&bytes)[4]) {
  // The longest result, four numbers of three digits with three dots, is 15 characters, plus the
  // terminating zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
  return Text(text);
}

// The text of a table entry, "-" for -1, else nothing (the row keeps its value).
template <size_t N>
const char* CodeText(const char* const (&table)[N], int32_t code) {
  // With kScanRates, code 6 gives "50", -1 gives "-", and 15 lies past the end and gives null,
  // which SetValue ignores.
  if (InTable(table, code)) return table[code];
  return code == -1 ? "-" : nullptr;
}

// Folds the source types onto the nine entries of kSourceTypes. The result always lies in 0 to 8,
// which lets LoadChannelInfo index the table without a check.
int32_t SourceTypeIndex(int32_t type) {
  if (type >= 0 && type <= 6) return type;
  if (type == Constants::SOURCE_TYPE_EXT) return 7;
  if (type == Constants::SOURCE_TYPE_HDMI_OTHER) return 8;
  // Remaining types above 6 are shown as "RF", negative ones as "None".
  return type > 6 ? 1 : 0;
}

// Turns a status into an index of kAcquisition. The low nibble picks the text within a group of
// six and the upper nibble picks the group.
int32_t AcquisitionIndex(int32_t status) {
  // Has to come before the nibble limit, which would turn 6 into "Unknown" instead of "No Such
  // Channel".
  if (status == 6) return 12;
  if ((status & 0x80) != 0 || status < 0) return 0;
  int32_t nibble = status & 0xF;
  if (nibble > 5) return 0;
  // The 1 skips "Unknown". Status 0 gives 1, "Channel Acquired"; 0x14 gives 4 + 1 + 6 = 11,
  // "Source Rating Lock"; 0x20 gives 13, past the table, which the caller has to catch.
  return nibble + 1 + 6 * ((status >> 4) & 0xF);
}

// Tells LoadAVStream whether to query the stream at all. Rating-locked and channel-locked statuses
// (4, 5, 20) count as readable just like the acquired ones (0, 16).
bool StreamReadable(int32_t status) {
  switch (status) {
    case 0: case 4: case 5: case 16: case 20: case 23:
      return true;
    default:
      return false;
  }
}

}  // namespace

SystemInfo::SystemInfo(XObject* link, XHandle argument) : XObject(link, argument) {
  for (int32_t i = 0; i < ItemCount; ++i) {
    // The rows exist from construction on, so loaders and GetItem work before Initialize; Rows is
    // filled only there.
    Items[i] = Ew::New<SystemInfoRow>();
    Items[i]->Type = kItems[i].value ? 1 : 0;
  }
  // Needs the rows and their Type from the loop above. Initialized is still false, so the captions
  // are plain at this point.
  ApplyCaptions();
}

// Can return null when neither the owner nor the shared object is available, so the callers test
// the result before using it.
Wrapper* SystemInfo::Device() const {
  if (auto* owner = Ew::Cast<Wrapper>(EwOwner)) return owner;
  return Ew::GetAutoObject<Wrapper>(MainApp::Wrapper);
}

SystemInfoRow* SystemInfo::GetRow(int32_t position) const {
  // Count can be set to any number from outside, so the array length limits it as well. Before
  // Initialize it is 10.
  if (position < 0 || position >= std::min(Count, ListedRows)) return nullptr;
  return Rows[position];
}

// Replaces the value even with null. LoadNetworkInfo relies on this to drop old addresses when its
// query fails.
void SystemInfo::SetValue(Item item, XString value) { Items[item]->Value = value; }

// Null means "no text for this code" and keeps the present value, which is how an unknown code
// from CodeText passes through.
void SystemInfo::SetValue(Item item, const char* value) {
  if (value) Items[item]->Value = Text(value);
}

void SystemInfo::ApplyCaptions() {
  static XChar prefix[] = {' ', ' ', 0};
  static XChar separator[] = {':', ' ', 0};
  // Each caption is built anew from the string table and not from the row's present caption, so
  // repeated calls pick up a new language without adding the prefix twice.
  for (int32_t i = 0; i < ItemCount; ++i) {
    SystemInfoRow* row = Items[i];
    XString caption = kItems[i].caption ? Strings::Text(*kItems[i].caption) : nullptr;
    // Value rows take their "  Caption: " form once the table is set up.
    if (Initialized && row->Type > 0) caption = EwConcatString(EwConcatString(prefix, caption), separator);
    row->Caption = caption;
  }
}

void SystemInfo::Initialize() {
  if (Initialized) return;
  // Set before ApplyCaptions below, which tests it to decide on the decorated form.
  Initialized = true;
  // Shares the row objects with Items. The blank item fills five positions with one object, so
  // anything written to it would show in all five.
  for (int32_t i = 0; i < ListedRows; ++i) Rows[i] = Items[kListed[i]];
  OnSetCount(ListedRows);
  EwTrace("%s%i", Text("Items: "), Count);
  ApplyCaptions();
}

void SystemInfo::Refresh() {
  // The language may have changed since the last opening.
  ApplyCaptions();
  // The loaders don't depend on each other's results; each one asks for the source or status it
  // needs itself.
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadChannelInfo>(this), this);
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadAVStream>(this), this);
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadOutput>(this), this);
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadNetworkInfo>(this), this);
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadUSBInfo>(this), this);
  EwSignal(Ew::MakeSlot<&SystemInfo::LoadMisc>(this), this);
}

int32_t SystemInfo::AcquiredStatus() const {
  Wrapper* device = Device();
  return device && device->EventAgent ? device->EventAgent->GetMainWindowAcquiredStatus() : 0;
}

void SystemInfo::LoadChannelInfo(XObject*) {
  Wrapper* device = Device();
  int32_t source = device ? device->GetCurrentSource(0) : 0;
  int32_t type = device ? device->GetSourceType(source) : 0;
  // Decides whether the channel and medium calls are made at all. Other inputs go straight to the
  // placeholder values.
  bool tuner = Constants::IsTunerSourceType(type);
  XPM_CurrentChannelInfo channel{};
  bool haveChannel = false;
  int medium = 0;
  if (tuner) {
    haveChannel = XPM_GetCurrentChannelInfo(0, &channel) == 0;
    // A failed call counts as 0, which is shown as antenna because only 1 means cable.
    if (XPM_GetMedium(&medium) != 0) medium = 0;
  }
  // Shown counting from one: source id 0 appears as "1".
  SetValue(SourceId, Number(source + 1));
  SetValue(SourceType, kSourceTypes[SourceTypeIndex(type)]);

  int32_t status = AcquiredStatus();
  EwTrace("%s%i", Text("get acquired status: "), status);
  int32_t index = AcquisitionIndex(status);
  // The index can be past the table for upper nibbles of 2 and more, so it falls back to
  // "Unknown".
  SetValue(SourceChannelStatus, InTable(kAcquisition, index) ? kAcquisition[index] : kAcquisition[0]);

  if (tuner)
    SetValue(RFBand, Strings::Text(medium == 1 ? SystemInfoTexts::CABLE : SystemInfoTexts::ANTENNA));
  else
    SetValue(RFBand, "0");

  if (haveChannel) {
    SetValue(RFChannel, Number(channel.rf_channel));
    SetValue(Frequency, channel.frequency == -1 ? Text("-") : Number(channel.frequency));
    SetValue(SignalQuality, EwNewStringUInt(static_cast<uint32_t>(channel.signal_quality), 0));
  } else {
    // Reached for inputs without a tuner and for a tuner whose channel query failed, so values of
    // an earlier channel don't stay on the page.
    SetValue(RFChannel, "0");
    SetValue(Frequency, "-");
    SetValue(SignalQuality, "0");
  }

  int32_t video = 0, audio = 0, pcr = 0;
  if (haveChannel) {
    // The channel type tells which streams exist: 1 has video and audio, 2 audio only, 3 video
    // only. A missing stream shows 0, so type 2 with audio PID 52 gives "0" and "52".
    switch (channel.channel_type) {
      case 1: video = channel.video_pid, audio = channel.audio_pid, pcr = channel.pcr_pid; break;
      case 2: audio = channel.audio_pid, pcr = channel.pcr_pid; break;
      case 3: video = channel.video_pid, pcr = channel.pcr_pid; break;
      default: break;
    }
  }
  SetValue(VideoPID, Number(video));
  SetValue(AudioPID, Number(audio));
  SetValue(PCRPID, Number(pcr));
}

void SystemInfo::LoadAVStream(XObject*) {
  int32_t status = AcquiredStatus();
  // Without a readable stream the six rows are reset to "-" and the content and audio queries are
  // skipped.
  if (!StreamReadable(status)) {
    for (Item item : {StreamResolution, StreamScanRate, StreamScanType, AudioType, AudioSampleRate, Video3DFormat})
      SetValue(item, "-");
    return;
  }
  Wrapper* device = Device();
  int32_t type = device ? device->GetSourceType(device->GetCurrentSource(0)) : 0;
  // -1 stands for "not reported" throughout; a failed query leaves it in place and the rows then
  // show "-".
  int32_t width = -1, height = -1, scanType = -1, format3D = -1, rate = -1;
  XPM_VideoContentInfo content{};
  // A null window names the main window.
  if (XPM_GetVideoContentInfo(nullptr, &content) == 0) {
    width = content.words[kWordWidth];
    height = std::min(content.words[kWordHeight], kMaxShownHeight);
    scanType = content.words[kWordScanType];
    format3D = content.words[kWord3DFormat];
    bool pcTiming = type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_VGA ||
                    type == Constants::SOURCE_TYPE_HDMI_OTHER;
    // The HDMI and VGA types take the rate from word 5 of the description, the others from word 6.
    // Both use the codes of kScanRates.
    rate = content.words[pcTiming ? kWordPCTimingRate : kWordVideoRate];
  }
  EwPrint("channel content: %dx%d, %d %d %d...\n", width, height, scanType, format3D, rate);
  int32_t audioFormat = -1, sampleRate = -1;
  XPM_CurrentAudioServiceInfo audio{};
  if (XPM_GetCurrentAudioServiceInfo(0, &audio) == 0) {
    audioFormat = audio.format;
    sampleRate = audio.value2;
  }
  EwPrint("audio service: %d  %d ...\n", audioFormat, sampleRate);

  // One missing dimension is enough to drop the whole resolution, so no half-filled pair appears.
  if (width == -1 || height == -1) {
    SetValue(StreamResolution, "-");
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", width, height);
    SetValue(StreamResolution, text);
  }
  SetValue(StreamScanRate, CodeText(kScanRates, rate));
  SetValue(StreamScanType, CodeText(kScanTypes, scanType));
  // Unlike the video rows, an audio code outside the table shows "Unknown" instead of keeping the
  // earlier text; -1 still gives "-".
  const char* audioText = CodeText(kAudioTypes, audioFormat);
  SetValue(AudioType, audioText ? audioText : kAudioTypes[0]);
  const char* sampleText = CodeText(kSampleRates, sampleRate);
  SetValue(AudioSampleRate, sampleText ? sampleText : kSampleRates[3]);
  SetValue(Video3DFormat, CodeText(k3DFormats, format3D));
}

void SystemInfo::LoadOutput(XObject*) {
  XPM_VideoOutputProps output{-1, -1, -1, -1, -1};
  // Sets all fields back after a failure, in case the call wrote some of them before it gave up.
  if (XPM_GetVideoOutputProps(0, &output) != 0) output = XPM_VideoOutputProps{-1, -1, -1, -1, -1};
  if (output.width == -1 || output.height == -1) {
    SetValue(OutputResolution, "-");
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", output.width, output.height);
    SetValue(OutputResolution, text);
  }
  // A code outside its table, other than -1, leaves the text of the last refresh in these three
  // rows.
  SetValue(OutputScanRate, CodeText(kScanRates, output.scan_rate));
  SetValue(OutputScanType, CodeText(kScanTypes, output.scan_type));
  SetValue(OutputVideoFormat, CodeText(kVideoFormats, output.video_format));
}

void SystemInfo::LoadNetworkInfo(XObject*) {
  bool up[2] = {false, false};
  for (int device = 0; device < 2; ++device) {
    int8_t state = 0;
    // A device whose state can't be read counts as down, and the loop still goes on to the other
    // one.
    if (XPM_LAN_GetDeviceState(device, &state) != 0) {
      EwPrint("\n XPM_LAN_GetDeviceState for Device %d returns error!", device);
      state = 0;
    }
    up[device] = state != 0;
  }
  // Device 0 is the wired one and wins when both are up.
  SetValue(ConnectionType, up[0] ? "Wired" : up[1] ? "Wireless" : "Not Connected");

  XPM_IFConfig config{};
  XString ip = nullptr, mask = nullptr, gateway = nullptr, dns1 = nullptr, dns2 = nullptr;
  int32_t mode = 1;
  // Queries the wired interface if it is up and otherwise the wireless one, even when neither is
  // connected.
  if (int status = XPM_LAN_GetIFState(up[0] ? 0 : 1, &config); status != 0) {
    EwPrint("XPM_LAN_GetIFState returns error %d\n", status);
  } else {
    mode = config.mode;
    ip = Address(config.address);
    mask = Address(config.subnet_mask);
    gateway = Address(config.gateway);
    dns1 = Address(config.dns1);
    dns2 = Address(config.dns2);
  }
  EwTrace("%s%s%s%s%s%s%s%s%s%s%s%i", Text("XPM_LAN_GetIFState: ip="), ip, Text("mask="), mask, Text("gateway="),
          gateway, Text("dns1="), dns1, Text("dns2="), dns2, Text("dhcp="), mode);
  // After a failed query these strings are still null, which clears the rows instead of leaving
  // addresses from an earlier connection.
  SetValue(IPAddr, ip);
  SetValue(SubnetMask, mask);
  SetValue(DefaultGateway, gateway);
  SetValue(PrefDNS, dns1);
  SetValue(AltDNS, dns2);

  // The addresses are shown, never traced.
  for (Item item : {RJ45MAC, WLANMAC}) {
    char mac[kMacBufferSize] = {};
    int device = item == RJ45MAC ? 0 : 1;
    // A failure leaves an empty text, even if the call had already written part of the buffer.
    if (XPM_LAN_GetMacAddr(device, mac) != 0) mac[0] = '\0';
    mac[sizeof mac - 1] = '\0';
    SetValue(item, Text(mac));
  }
}

void SystemInfo::LoadUSBInfo(XObject*) {
  Wrapper* device = Device();
  USBDiskStatus* disk = device ? device->GetUSBDiskStatus() : nullptr;
  XChar megabytes[] = {'M', 'B', 0};
  // No disk and an unmounted disk are treated alike: unknown file system and "0MB" twice. A
  // mounted disk with Total 512 shows "512MB".
  if (disk && disk->Mounted) {
    SetValue(FileSystem, disk->FileSystem.get());
    SetValue(TotalSpace, EwConcatString(Number(disk->Total), megabytes));
    SetValue(FreeSpace, EwConcatString(Number(disk->Free), megabytes));
  } else {
    SetValue(FileSystem, Strings::Text(Strings::SID_UNKNOWN));
    SetValue(TotalSpace, EwConcatString(Number(0), megabytes));
    SetValue(FreeSpace, EwConcatString(Number(0), megabytes));
  }
}

void SystemInfo::LoadMisc(XObject*) {
  int hours = 0;
  if (XPM_GetPowerOnTime(&hours) != 0) hours = 0;
  SetValue(PowerOnTime, Number(hours));

  char tvm[XPM_TVM_VERSION_SIZE] = {};
  if (XPM_GetTVMVersion(tvm) != 0) tvm[0] = '\0';
  // Ends the text inside the buffer even if the version fills it completely.
  tvm[sizeof tvm - 1] = '\0';
  SetValue(TVMicroVersion, Text(tvm));
  const char* frc = XPM_GetFrcVersion();
  SetValue(FRCVersion, Text(frc ? frc : ""));

  XString firmware = Device() ? Device()->GetFirmwareVersion() : nullptr;
  // The length is tested first, so the three characters are read only when they exist.
  if (EwGetStringLength(firmware) >= 3 && firmware[0] == 'v' && firmware[1] == 'u' && firmware[2] == 'q') {
    static XChar upper[] = {'V', 'U', 'Q', 0};
    // Only the prefix changes to capitals and the rest is kept: "vuq1.2" becomes "VUQ1.2".
    firmware = EwConcatString(upper, EwStringMiddle(firmware, 3, EwGetStringLength(firmware) - 3));
  }
  SetValue(BuildVersion, firmware ? firmware : Text(""));
  LoadTime();
}

void SystemInfo::RefreshDynamicItems() {
  int quality = 0;
  // A failed reading shows 0 instead of the last quality. It overwrites the row that
  // LoadChannelInfo fills from the channel information.
  if (XPM_GetSignalQuality(0, &quality) != 0) quality = 0;
  SetValue(SignalQuality, Number(quality));
  LoadTime();
}

void SystemInfo::LoadTime() {
  Wrapper* device = Device();
  Structures::LocalTime* now = device ? device->GetCurrentTime() : nullptr;
  // Without a clock the row keeps the last time shown.
  if (!now) return;
  char text[80];
  // Month counts from 0 and Year from 1900, so Month 0 prints as 01 and Year 100 as 2000.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", now->Month + 1, now->Day, now->Year + 1900,
                now->Hour, now->Minute, now->Second);
  SetValue(SystemTime, text);
}

void SystemInfo::LoadBlueTooth(XObject*) { SetValue(BDAddress, "FF:FF:FF:FF:FF:FF"); }

}  // namespace SkinBin
