// The two texts the factory commands take from outside: the hardware address
// of the MAC code's record, and the Wi-Fi test file from a USB stick.
#include <stdio.h>
#include <string.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "factory/factory_command.h"
#include "fuzz/fuzz_target.h"
#include "platform/control.h"
#include "platform/factory_board.h"
#include "platform/paths.h"
#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"

namespace fuzz {
namespace {

void PrepareNothing() {}

// An accepted address is exactly the text given, in the one form allowed.
std::string CheckMacText(const uint8_t* data, size_t size) {
  std::string copy(reinterpret_cast<const char*>(data), size);
  char address[18];
  memset(address, 0x5A, sizeof address);
  if (!factory::ValidMacText(reinterpret_cast<const unsigned char*>(copy.data()), size, address)) return "";
  if (address[17] != '\0' || strlen(address) != 17) return "an accepted address of another length";
  if (memcmp(address, data, 18) != 0) return "the address differs from the text";
  for (int i = 0; i < 17; ++i) {
    bool colon = i % 3 == 2;
    if (colon != (address[i] == ':') || (!colon && !isxdigit(static_cast<unsigned char>(address[i]))))
      return "an accepted address out of form";
  }
  if ((strtoul(std::string(address, 2).c_str(), nullptr, 16) & 1u) != 0) return "a multicast address accepted";
  return "";
}

// The signal both antennas measure in the Wi-Fi test.
constexpr int kMeasuredDbm = -60;

// The Wi-Fi test as the factory meets the file: the scratch set with its
// wireless on and the stick's mount point free.
void PrepareWlanTest() {
  UseScratchSetRoot();
  TVCTL_ResetPlatform();
  factory::ResetState();
  XPM_WLAN_Enable(1);
  XPMSIM_SetWlanRssi(kMeasuredDbm, kMeasuredDbm, 0);
}

int32_t WordAt(const factory::FactoryResult& result, size_t offset) {
  int32_t value;
  memcpy(&value, result.bytes + offset, sizeof value);
  return value;
}

int Send(uint32_t code, factory::FactoryResult* result) {
  unsigned char record[factory::kCommandSize] = {};
  memcpy(record, &code, sizeof code);
  return factory::FactoryCommandProcess(record, sizeof record, result);
}

std::string MessageText(const factory::FactoryResult& result) {
  if (WordAt(result, 0) != factory::kResultMessage) return "";
  const char* text = reinterpret_cast<const char*>(result.bytes + factory::kMessageTextOffset);
  return std::string(text, strnlen(text, factory::kMessageTextSize));
}

// The same file on a stick, through the test's check and connected steps:
// the file the parser refuses ends the test with the missing-file report,
// one it takes is joined and its thresholds judge the signal, and the stick
// is unmounted either way.
std::string CheckWlanTest(const std::string& bytes, bool read, const factory::WlanTestFile& file) {
  std::string stick = std::string(TV_GetSetRoot()) + "/dev/sda";
  std::error_code ignored;
  std::filesystem::create_directories(stick, ignored);
  {
    std::ofstream out(stick + "/wlan_test.txt", std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return "";
  }
  // The test's codes act only in factory or service mode; each input starts
  // and ends outside any test.
  struct Gate {
    Gate() {
      factory::ResetState();
      factory::SetServiceMode(true);
    }
    ~Gate() { factory::ResetState(); }
  } gate;
  factory::FactoryResult result;
  memset(result.bytes, 0xA5, sizeof result.bytes);
  int checked = Send(0x40EA43BCu, &result);
  // Whatever the join answers is delivered and dropped; no follow-up stays queued.
  XPMSIM_Pump(60000);
  TVCTL_ClearRequests();
  char mounted[32];
  if (XPMSIM_MountedDevice("/mnt/factory/wlan", mounted, sizeof mounted) != 0) return "the stick stays mounted";
  if (!read) {
    if (checked != 0) return "a refused file went on to the join";
    if (MessageText(result).find("File Not Found:wlan_test.txt") == std::string::npos)
      return "a refused file without the missing-file report";
    return "";
  }
  if (checked != 1 || WordAt(result, 0) != factory::kResultNone) return "a file read without its join";
  memset(result.bytes, 0xA5, sizeof result.bytes);
  if (Send(factory::kCodeWlanConnected, &result) != 1) return "the connected step refused";
  XPMSIM_Pump(60000);
  bool poor = kMeasuredDbm < file.main_threshold || kMeasuredDbm < file.sub_threshold;
  if (MessageText(result).find(poor ? "check RSSI: NG" : "check RSSI: OK") == std::string::npos)
    return "the signal judged against other thresholds than the file's";
  return "";
}

// Fields stay terminated inside their sizes; a refused file names the line
// at fault and keeps no pass phrase; the test then acts on what was read.
std::string CheckWlanFile(const uint8_t* data, size_t size) {
  std::string copy(reinterpret_cast<const char*>(data), size);
  FILE* stream = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "r");
  if (stream == nullptr) return "";
  factory::WlanTestFile file;
  memset(&file, 0x5A, sizeof file);
  int bad_line = 0;
  bool read = factory::ReadWlanTestFile(stream, &file, &bad_line);
  fclose(stream);
  if (memchr(file.ssid, 0, sizeof file.ssid) == nullptr) return "network name not terminated";
  if (memchr(file.key, 0, sizeof file.key) == nullptr) return "pass phrase not terminated";
  if (!read) {
    if (bad_line < 1 || bad_line > 4) return "a refused file without the line at fault";
    for (char c : file.key)
      if (c != 0) return "a refused file kept its pass phrase";
  }
  return CheckWlanTest(std::string(reinterpret_cast<const char*>(data), size), read, file);
}

}  // namespace

const Target kFactoryMacTextTarget = {"factory_mac_text", PrepareNothing, CheckMacText};
const Target kFactoryWlanFileTarget = {"factory_wlan_file", PrepareWlanTest, CheckWlanFile};

}  // namespace fuzz
