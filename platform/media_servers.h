// Simulated media servers and media controllers of the home network, from a
// description file under the set root. A server shares a folder of the set
// root; a controller is a phone or a tablet that may steer the set.
//
// One line each; '#' starts a comment; a name with spaces is quoted:
//   server "Living Room NAS" 192.168.1.20 00:11:22:33:44:55 /srv/nas
//   controller "Phone" 192.168.1.30 00:11:22:33:44:66
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

struct NetworkDevice {
  bool controller = false;
  std::string name;     // printable, 1 to 64 bytes
  std::string address;  // dotted IPv4
  std::string mac;      // "aa:bb:cc:dd:ee:ff", lower case
  std::string folder;   // a server's shared folder, a path of the set
};

// The set path of the description file.
constexpr const char* kMediaServersFile = "/mnt/persistent/media_servers.txt";
// Most devices a file may describe; lines past it are refused.
constexpr std::size_t kMostNetworkDevices = 64;

// Reads a description; bad lines are skipped, each with a reason in `errors`
// ("line 3: ..."). A name described twice keeps its first line.
std::vector<NetworkDevice> ParseNetworkDevices(std::string_view text, std::vector<std::string>* errors);
// The text of a description that ParseNetworkDevices reads back the same.
std::string FormatNetworkDevices(const std::vector<NetworkDevice>& devices);

// The devices of the set's description file (none when it is missing).
std::vector<NetworkDevice> NetworkDevices();
// Adds or replaces a device by name, or removes one; the file is rewritten.
// "" on success, else why not.
std::string AddNetworkDevice(const NetworkDevice& device);
std::string RemoveNetworkDevice(const std::string& name);

}  // namespace platform::media
