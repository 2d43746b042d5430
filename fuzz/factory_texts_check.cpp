// The two texts the factory commands take from outside: the hardware address
// of the MAC code's record, and the Wi-Fi test file from a USB stick.
#include <stdio.h>
#include <string.h>

#include <cctype>
#include <string>

#include "factory/factory_command.h"
#include "fuzz/fuzz_target.h"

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

// Fields stay terminated inside their sizes; a refused file names the line
// at fault and keeps no pass phrase.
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
  return "";
}

}  // namespace

const Target kFactoryMacTextTarget = {"factory_mac_text", PrepareNothing, CheckMacText};
const Target kFactoryWlanFileTarget = {"factory_wlan_file", PrepareNothing, CheckWlanFile};

}  // namespace fuzz
