// The factory operations that take long or report on several channels: the
// Wi-Fi test, the speed test, the ADC check, the audio status dump, the
// hardware and network addresses, channel discovery and the model table.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "factory/factory_operations.h"
#include "platform/bkni.h"
#include "platform/factory_board.h"
#include "platform/oam.h"
#include "platform/xpm.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_network.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_volume.h"

namespace factory {
namespace {

constexpr const char* kWlanMount = "/mnt/factory/wlan";
constexpr const char* kWlanFile = "/mnt/factory/wlan/wlan_test.txt";
constexpr int kRssiRounds = 10;
constexpr int kRssiUnmeasured = -90;

// The stick's partitions in the order they are tried.
constexpr const char* kStickDevices[] = {"sda",  "sdb",  "sdc",  "sdd",  "sda1", "sdb1", "sdc1", "sdd1", "sda2", "sdb2",
                                         "sdc2", "sdd2", "sda3", "sdb3", "sdc3", "sdd3", "sda4", "sdb4", "sdc4", "sdd4",
                                         "sda5", "sdb5", "sdc5", "sdd5", "sda6", "sdb6", "sdc6", "sdd6"};

struct ModelRow {
  std::uint8_t id, configuration, group;
};
// The index is the position here, not the order of the ids: index 6 is id 0x44 with configuration
// 12 and group 0, index 7 is id 0x41. A row put in between shifts the model of every later index.
constexpr ModelRow kModelTable[] = {{0x21, 6, 3}, {0x22, 7, 3}, {0x23, 8, 3}, {0x31, 1, 1},  {0x32, 4, 1},
                                    {0x33, 5, 1}, {0x44, 12, 0}, {0x41, 0, 0}, {0x42, 2, 0}, {0x43, 3, 0},
                                    {0x51, 9, 2}, {0x52, 10, 2}, {0x53, 11, 2}};

// Appends to the Wi-Fi report, within its buffer.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
  char* report = state().wlan_report;
  std::size_t used = std::strlen(report);
  // With 511 characters in the 512-byte buffer only the terminator fits, so nothing more is added.
  // A text that fits in part is cut by vsnprintf and still terminated.
  if (used + 1 >= sizeof state().wlan_report) return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(report + used, sizeof state().wlan_report - used, format, arguments);
  va_end(arguments);
}

void UartLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void UartLine(const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  UartReport(line);
}

// The report can hold 511 characters but the message field takes 255, so of a longer report the
// screen gets the beginning.
void ShowReport(FactoryResult* result) {
  SetResultDisplayMessage(kFormLargeMessage, state().wlan_report, kMessageTenSeconds, result);
}

int UnmountWlanUsb() {
  char command[64];
  std::snprintf(command, sizeof command, "umount %s", kWlanMount);
  if (BCM_syscall_system(command) == 0) {
    Log("umount success\n");
    return 0;
  }
  Log("umount fail\n");
  return 2;
}

std::FILE* OpenWlanFile() {
  char command[64];
  std::snprintf(command, sizeof command, "cat %s", kWlanFile);
  return BCM_syscall_popen(command, "r");
}

// Mounts each partition in turn until one holds the test file.
std::FILE* FindWlanFile() {
  for (const char* device : kStickDevices) {
    char command[128];
    std::snprintf(command, sizeof command, "mkdir -p %s && mount -t vfat /dev/%s %s", kWlanMount, device, kWlanMount);
    if (BCM_syscall_system(command) != 0) {
      Log("failed to mount %s\n", device);
      continue;
    }
    std::snprintf(command, sizeof command, "ls %s", kWlanMount);
    if (std::FILE* listing = BCM_syscall_popen(command, "r")) BCM_syscall_pclose(listing);
    // On success the partition stays mounted, since the stream still reads from it: the caller
    // closes the stream and then calls UnmountWlanUsb.
    if (std::FILE* file = OpenWlanFile()) return file;
    Log("file not found\n");
    UnmountWlanUsb();
  }
  // With no partition left to try, the mount point is read as it stands, for a file that is there
  // without a mount made here.
  if (std::FILE* file = OpenWlanFile()) return file;
  Log("file not found\n");
  UnmountWlanUsb();
  return nullptr;
}

// The first two-token lines of "wl revinfo" carry the expected chip ids,
// compared as whole tokens.
bool ChipIdsMatch() {
  std::FILE* stream = BCM_syscall_popen("wl revinfo", "r");
  if (stream == nullptr) return false;
  bool match = true;
  // %63s skips line ends, so this reads two pairs of tokens, in either order. The first mismatch
  // ends the loop but still reaches the pclose.
  for (int line = 0; line < 2 && match; ++line) {
    char name[64] = {}, value[64] = {};
    if (std::fscanf(stream, "%63s %63s", name, value) != 2) {
      match = false;
    } else if (std::strncmp(name, "vendorid", 8) == 0) {
      match = std::strcmp(value, "0x14e4") == 0;
    } else if (std::strncmp(name, "deviceid", 8) == 0) {
      // The name needs only its first 8 characters to match, the value has to match in full:
      // 0x43460 is not taken for 0x4346.
      match = std::strcmp(value, "0x4346") == 0;
    } else {
      match = false;
    }
  }
  BCM_syscall_pclose(stream);
  return match;
}

// One round of "wl phy_rssi_ant": false when the command fails.
bool MeasureRssi(int* main_dbm, int* sub_dbm) {
  std::FILE* stream = BCM_syscall_popen("wl phy_rssi_ant", "r");
  if (stream == nullptr) return false;
  char token[64];
  int found = 0;
  while (found < 2 && std::fscanf(stream, "%63s", token) == 1 && token[0] != '\0') {
    // A token with rssi[0] in it stands for the main antenna, one with rssi[1] for the sub
    // antenna, and the token after it is the reading. Other tokens are skipped.
    int* target = std::strstr(token, "rssi[0]") ? main_dbm : std::strstr(token, "rssi[1]") ? sub_dbm : nullptr;
    if (target == nullptr) continue;
    char value[64];
    if (std::fscanf(stream, "%63s", value) != 1) break;
    *target = static_cast<std::int16_t>(std::strtol(value, nullptr, 10));
    ++found;
  }
  BCM_syscall_pclose(stream);
  return true;
}

}  // namespace

bool ReadWlanTestFile(std::FILE* stream, WlanTestFile* file, int* bad_line) {
  if (stream == nullptr || file == nullptr) return false;
  std::memset(file, 0, sizeof *file);
  // Each pair is told by the beginning of its key. fscanf splits at white space, so neither the
  // ssid nor the pass phrase can contain a blank.
  for (int line = 1; line <= 4; ++line) {
    char key[64] = {}, value[128] = {};
    bool ok = std::fscanf(stream, "%63s %127s", key, value) == 2;
    if (ok && std::strncmp(key, "ssid", 4) == 0) {
      std::snprintf(file->ssid, sizeof file->ssid, "%.32s", value);
    } else if (ok && std::strncmp(key, "key", 3) == 0) {
      std::snprintf(file->key, sizeof file->key, "%.64s", value);
    } else if (ok && std::strncmp(key, "ant_a", 5) == 0) {
      file->main_threshold = static_cast<std::int16_t>(std::strtol(value, nullptr, 10));
    } else if (ok && std::strncmp(key, "ant_b", 5) == 0) {
      file->sub_threshold = static_cast<std::int16_t>(std::strtol(value, nullptr, 10));
    } else {
      ok = false;
    }
    // The value may have been the pass phrase, so this copy is wiped on each turn, good line or
    // bad. The compiler may drop a memset of a buffer that is not read again, but not
    // explicit_bzero.
    explicit_bzero(value, sizeof value);
    if (!ok) {
      explicit_bzero(file->key, sizeof file->key);
      if (bad_line) *bad_line = line;
      return false;
    }
  }
  return true;
}

int WlanTestStart(FactoryResult* result) {
  SetResultDisplayMessage(kFormLargeMessage, "WLAN:testing", 0, result);
  // The follow-up code arrives later as a command of its own, so this one can return first and
  // have its message shown.
  FollowUp(0x40EA43BCu);
  UartReport("WLAN:testing\r\n");
  return 1;
}

// First half of the test: chip ids, hardware address, test file, join. Returns 1 once the join has
// been requested; how the connection went is reported by WlanTestConnected or
// WlanTestConnectFailed, which add to the report begun here.
int WlanTestCheck(FactoryResult* result) {
  State& s = state();
  s.wlan_report[0] = '\0';
  if (!ChipIdsMatch()) {
    BKNI_Sleep(1000);
    Report("Check VID,PID:NG\n");
    ShowReport(result);
    UartReport("Check VID,PID:NG\r\n");
    return 0;
  }
  Report("Check VID,PID:OK\n");
  UartReport("Check VID,PID:OK\r\n");

  char mac[XPM_MAC_TEXT_SIZE] = {};
  if (XPM_LAN_GetMacAddr(1, mac) != 0) {
    Log("failed to Get MAC address\n");
    return 0;
  }
  // All zeros or all FF counts as an address that was not set. That puts NG in the report, but the
  // test goes on.
  bool unset = strcasecmp(mac, "00:00:00:00:00:00") == 0 || strcasecmp(mac, "FF:FF:FF:FF:FF:FF") == 0;
  Report("Check MacAddress:%s\n", unset ? "NG" : "OK");
  UartLine("Check MacAddress:%s\r\n", unset ? "NG" : "OK");

  WlanTestFile file{};
  int bad_line = 0;
  std::FILE* stream = FindWlanFile();
  // bad_line stays 0 when no file was found and is 1 to 4 after a format error. Both end in the
  // same message below; the log tells them apart.
  bool read = stream != nullptr && ReadWlanTestFile(stream, &file, &bad_line);
  if (stream != nullptr) {
    // Closed before the unmount, as an open file would keep the partition busy.
    BCM_syscall_pclose(stream);
    UnmountWlanUsb();
  }
  if (!read) {
    if (bad_line != 0) Log("File format error %d\n", bad_line);
    // Written from the start of the buffer, so the earlier lines on chip ids and address give way
    // to this one.
    std::snprintf(s.wlan_report, sizeof s.wlan_report, "File Not Found:wlan_test.txt\n");
    UartReport("File Not Found:wlan_test.txt\r\n");
    ShowReport(result);
    Log("USB DATA READ FAILED\n");
    return 0;
  }
  s.rssi_main_threshold = file.main_threshold;
  s.rssi_sub_threshold = file.sub_threshold;
  // The pass phrase is never logged.
  Log("USB DATA READ OK\nssid %s ant_a %d ant_b %d\n", file.ssid, file.main_threshold, file.sub_threshold);

  // The ssid goes in from byte 0, the key from byte 33 and its length at byte 98. The zeroed array
  // supplies the terminators: a 32-character ssid ends at byte 31 and a 64-character key at byte
  // 96, which leaves bytes 32 and 97 at 0.
  unsigned char join[XPM_WLAN_JOIN_REQUEST_SIZE] = {};
  std::memcpy(join, file.ssid, std::strlen(file.ssid));
  std::size_t key_length = std::strlen(file.key);
  std::memcpy(join + 33, file.key, key_length);
  join[98] = static_cast<unsigned char>(key_length);
  join[99] = 4;
  Check("XPM_WLAN_QuitNetwork", XPM_WLAN_QuitNetwork());
  Check("XPM_WLAN_JoinNetwork", XPM_WLAN_JoinNetwork(join));
  // Both copies of the pass phrase are wiped as soon as the join call has returned.
  explicit_bzero(join, sizeof join);
  explicit_bzero(file.key, sizeof file.key);
  s.wlan_test = true;
  return 1;
}

int WlanTestConnected(FactoryResult* result) {
  State& s = state();
  UartReport("AP Connect:OK\r\n");
  // The report is not cleared here: this line goes after those WlanTestCheck left.
  Report("AP Connect:OK\n");
  int main_sum = 0, sub_sum = 0;
  int main_dbm = kRssiUnmeasured, sub_dbm = kRssiUnmeasured;
  bool measured = true;
  // A failed round ends the loop and the sums so far are dropped; both values then stay at
  // kRssiUnmeasured.
  for (int round = 0; round < kRssiRounds && measured; ++round) {
    int main_now = 0, sub_now = 0;
    measured = MeasureRssi(&main_now, &sub_now);
    main_sum += main_now;
    sub_sum += sub_now;
  }
  if (measured) {
    // Integer division cuts towards zero: a sum of -655 gives -65.
    main_dbm = main_sum / kRssiRounds;
    sub_dbm = sub_sum / kRssiRounds;
  }
  Log("Antenna[0]= %d dbm Antenna[1]= %d dbm \n", main_dbm, sub_dbm);
  // Readings are negative, so less means weaker: against a threshold of -60, a value of -65 is
  // poor and -60 passes. One weak antenna is enough for NG.
  bool poor = main_dbm < s.rssi_main_threshold || sub_dbm < s.rssi_sub_threshold;
  Report("check RSSI: %s\n RSSI Main: %d Sub: %d\n", poor ? "NG" : "OK", main_dbm, sub_dbm);
  UartLine("check RSSI:%s\r\nRSSI Main: %d Sub: %d\r\n", poor ? "NG" : "OK", main_dbm, sub_dbm);
  bool left = XPM_WLAN_QuitNetwork() == 0;
  Report("AP Disconnect:%s", left ? "OK" : "NG");
  UartLine("AP Disconnect:%s\r\n", left ? "OK" : "NG");
  ShowReport(result);
  s.wlan_test = false;
  return 1;
}

// Ends the test without measuring; the lines of WlanTestCheck stay in the report. Returns 1, since
// the code itself was handled.
int WlanTestConnectFailed(FactoryResult* result) {
  Report("AP Connect:NG\n");
  UartReport("AP Connect:NG\r\n");
  ShowReport(result);
  state().wlan_test = false;
  return 1;
}

int SpeedTest(FactoryResult* result) {
  // The short timeout is for this test alone; 30 is set afterwards whether the transfer worked or
  // not.
  Check("BCM_Set_http_timeout", BCM_Set_http_timeout(2));
  std::int32_t kind = 0, rounds = 0;
  std::uint32_t amount = 0;
  int rate = 0;
  if (Check("OAM_PlatformMiscs_GetSpeedTestInfo", OAM_PlatformMiscs_GetSpeedTestInfo(&kind, &rounds, &amount)))
    rate = BCM_HTTP_Speed(XPMSIM_SpeedTestServer(), "test/ulmar_speed_test.dat", amount);
  Check("BCM_Set_http_timeout", BCM_Set_http_timeout(30));
  Log("============================ SPEED KB SEC %d\n", rate);
  // A rate of 24001 is OK and 24000 still counts as poor performance. The rate stays 0, and so
  // reads as a connection failure, when the test info cannot be had.
  const char* text = rate > 24000 ? "DLNA:OK" : rate >= 1 ? "DLNA:NG(Performance)" : "DLNA:NG(Connection)";
  return SetResultDisplayMessage(kFormLargeMessage, text, kMessageThreeSeconds, result);
}

int AdcCalibration(FactoryResult* result) {
  Check("XPM_SetViewMode", XPM_SetViewMode(kMainWindow, 1));
  if (!Check("XPM_SetExtOemPathProperty", XPM_SetExtOemPathProperty(0, 140, 0)))
    return SetResultDisplayMessage(kFormLargeMessage, "ADC Adjust : NG", kMessageThreeSeconds, result);
  int red = 0, blue = 0, green = 0;
  // A failed read counts as 0, which for red or blue lies below 3277 and so gives NG. Both limits
  // of the range are included.
  if (!Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(20, &red))) red = 0;
  if (!Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(22, &blue))) blue = 0;
  if (!Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(21, &green))) green = 0;
  Log(" ADC Calibration Result R %d,G %d,B %d\n", red, green, blue);
  bool good = red >= 3277 && red <= 4914 && blue >= 3277 && blue <= 4914;
  return SetResultDisplayMessage(kFormLargeMessage, good ? "ADC Adjust : OK" : "ADC Adjust : NG! Make sure you are using 100% Colorbar!",
                                 kMessageThreeSeconds, result);
}

void AudioStatusDump() {
  auto text = [](const char* label, const char* value) { Log("[%25s]:[%10s]\n", label, value); };
  // Prints a dash when the getter fails, so one property that cannot be read does not cost the
  // rest of the dump.
  auto number = [&](const char* label, int (*get)(int*)) {
    int value = 0;
    if (get(&value) == 0)
      Log("[%25s]:[%10lu]\n", label, static_cast<unsigned long>(static_cast<unsigned>(value)));
    else
      text(label, "-");
  };
  text(" MMode", bInFactoryMode == 1 ? "active" : "not active");
  number("Volume", XPM_GetVolume);
  XPM_CurrentAudioServiceInfo info{};
  bool stereo = XPM_GetCurrentAudioServiceInfo(0, &info) == 0 && info.format >= 2 && info.format <= 7;
  text(" MTS Digital Audio", stereo ? " Stereo" : "");
  int value = 0;
  text("DynamicRangeControl", XPM_GetDolbyDRC(&value) != 0 ? "-" : value == 0 ? "Off" : "On");
  const char* mts = "-";
  if (XPM_GetPreferredAudioDecodeMode(&value) == 0) mts = value == 1 ? "STEREO" : value == 0 ? "MONO" : value == 2 ? "SAP" : "-";
  text("MTS", mts);
  const char* optical = "-";
  if (XPM_GetSpdifFormat(&value) == 0) optical = value == 1 ? "AUTO" : value == 0 ? "PCM" : value == 2 ? "OFF" : "-";
  text("Optical Output Format", optical);
  number("Bass", XPM_GetBass);
  number("Treble", XPM_GetTreble);
  if (XPM_GetBalance(&value) == 0)
    Log("[%25s]:[%10ld]\n", "Balance", static_cast<long>(value));
  else
    text("Balance", "-");
  // The shared-audio properties have no text of their own.
  XPM_GetExtOemProperty(36, &value);
  Log("[%25s]:[%25s]\n", "Rear Shared Audio", "-");
  XPM_GetExtOemProperty(37, &value);
  Log("[%25s]:[%25s]\n", "Side Shared Audio", "-");
}

void SetMacAddress(const Command& command) {
  char address[XPM_MAC_TEXT_SIZE] = {};
  // Checked against the bytes the command really carried, not the whole text field. A refused text
  // leaves the set's address alone.
  if (!ValidMacText(command.text, command.text_size, address)) {
    Log("failed to set MAC address\n");
    return;
  }
  Log("+++++++++ %s ++++++++++\n", address);
  if (XPM_LAN_SetMacAddr(0, address) != 0) {
    Log("failed to set MAC address\n");
    return;
  }
  UartLine("The MAC address was changed OK to %s.\r\n", address);
}

int DefaultNetworkAddress(FactoryResult* result) {
  // The message is set before the work and stays whatever the outcome; failures go to the log
  // only.
  SetResultDisplayMessage(kFormLargeMessage, "Default MAC address/IP address writing", kMessageThreeSeconds, result);
  XPM_IFConfig config{};
  // Read first, so that the fields not set below keep their present values when the configuration
  // is written back.
  XPM_LAN_GetIFConfig(0, &config);
  unsigned a[4] = {};
  if (std::sscanf(XPMSIM_FactoryDefaultAddress(), "%3u.%3u.%3u.%3u", &a[0], &a[1], &a[2], &a[3]) != 4) {
    Log("failed XPM_LAN_SetIFConfig\n");
    return 1;
  }
  config.mode = 0;
  for (int i = 0; i < 4; ++i) config.address[i] = static_cast<std::uint8_t>(a[i]);
  const std::uint8_t mask[4] = {255, 255, 255, 0};
  std::memcpy(config.subnet_mask, mask, sizeof mask);
  if (XPM_LAN_SetIFConfig(0, &config) != 0) Log("failed XPM_LAN_SetIFConfig\n");
  return 1;
}

namespace {

// Shows the main window's source again, starts the discovery and tunes,
// retrying while the channel is not found yet.
int DiscoverAndTune(int major, int minor, bool analog) {
  int source = 0;
  if (XPM_GetSourceID(0, &source) == 0) Check("XPM_SetSource", XPM_SetSource(kMainWindow, source));
  int started = analog ? XPM_StartChannelDiscovery(major, 1, 0, 1, 0, 1) : XPM_StartChannelDiscovery(major, 1, 1, 0, 0, 1);
  if (!Check("XPM_StartChannelDiscovery", started)) return 0;
  int status = XPM_SetChannel(0, major, minor);
  if (status == 0) return 1;
  // With the first try this makes up to 12 calls for analog and 22 otherwise. The sleep follows
  // each repeat, a successful one too, so the waits add up to at most 11 or 21 times 400.
  int repeats = analog ? 11 : 21;
  for (int i = 0; i < repeats; ++i) {
    status = XPM_SetChannel(0, major, minor);
    BKNI_Sleep(400);
    if (status == 0) return 1;
  }
  Log("XPM_SetChannel Error 0x%x\n", static_cast<unsigned>(status));
  return 0;
}

}  // namespace

int DiscoverAndSetChannelAnalog(int major, int minor) { return DiscoverAndTune(major, minor, true); }
int DiscoverAndSetChannel(int major, int minor) { return DiscoverAndTune(major, minor, false); }

void SetModelInformation(int index) {
  // An index outside 0 to 12 is ignored before any property is written.
  if (index < 0 || index >= static_cast<int>(sizeof kModelTable / sizeof kModelTable[0])) return;
  const ModelRow& row = kModelTable[index];
  Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(18, row.id));
  Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(19, row.configuration));
  if (BCM_SetModel(row.group) != 0)
    Log("Failed to set model group index to TVM\n");
  else
    Log("SET MODEL %u CONFIG %u GROUP %u\n", row.id, row.configuration, row.group);
}

}  // namespace factory
