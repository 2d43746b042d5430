// A media-server description of any bytes: every device kept is one the
// stand-in can trust, and what it writes back reads the same.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/media_servers.h"

namespace fuzz {
namespace {

void PrepareMediaServers() {}

// Returns the first rule the device breaks, or "" when it keeps them all.
std::string BadDevice(const platform::media::NetworkDevice& d) {
  if (d.name.empty() || d.name.size() > 64) return "a name of the wrong length";
  for (unsigned char c : d.name)
    if (c < 0x20 || c == 0x7F || c == '"' || c == '/') return "a name with a control character, quote or slash";
  int dots = 0;
  for (char c : d.address) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return "an address that is not dotted digits";
  }
  if (dots != 3) return "an address without four parts";
  if (d.mac.size() != 17) return "a MAC address of the wrong length";
  for (std::size_t i = 0; i < d.mac.size(); ++i) {
    const char c = d.mac[i];
    // Every third character is a colon, at indexes 2, 5, 8, 11 and 14; the rest must be lowercase
    // hex digits.
    if (i % 3 == 2 ? c != ':' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return "a MAC address not in form";
  }
  // A controller has no folder and a server must have one, which is why the next test can look at
  // folder[0].
  if (d.controller != d.folder.empty()) return "a folder on a controller or none on a server";
  // "/../" is looked for anywhere, "/.." only at the end: "/a/.." is refused, "/a..b" passes. The
  // size test keeps the subtraction from wrapping.
  if (!d.controller && (d.folder[0] != '/' || d.folder.find("/../") != std::string::npos ||
                        (d.folder.size() >= 3 && d.folder.compare(d.folder.size() - 3, 3, "/..") == 0)))
    return "a folder that can leave the set root";
  return "";
}

std::string CheckMediaServers(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  const auto devices = platform::media::ParseNetworkDevices(text, &errors);
  if (devices.size() > platform::media::kMostNetworkDevices) return "more devices than allowed";
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (std::string bad = BadDevice(devices[i]); !bad.empty()) return bad;
    // Comparing with the earlier devices alone covers each pair once.
    for (std::size_t j = 0; j < i; ++j)
      if (devices[j].name == devices[i].name) return "a name kept twice";
  }
  // Runs before the second parse, which is handed the same list of errors.
  for (const std::string& error : errors)
    if (error.rfind("line ", 0) != 0) return "an error without its line";
  // Writes the kept devices out and parses them again; the sizes are compared first, so that one
  // index serves both lists below.
  const auto again = platform::media::ParseNetworkDevices(platform::media::FormatNetworkDevices(devices), &errors);
  if (again.size() != devices.size()) return "a written description reads back differently";
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (again[i].name != devices[i].name || again[i].mac != devices[i].mac || again[i].folder != devices[i].folder ||
        again[i].controller != devices[i].controller)
      return "a written device reads back differently";
  return "";
}

}  // namespace

const Target kMediaServersTarget = {"media_servers", PrepareMediaServers, CheckMediaServers};

}  // namespace fuzz
