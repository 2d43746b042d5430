/*
 * Keeps simulated servers and controllers in one text file of the set and lets callers read the
 * list, add to it and remove from it. Reading splits each line into words, checks the fields and
 * collects the devices that pass; a bad line is skipped with a reason. Adding and removing read
 * the file, change the list and write the whole text back, under the same mutex that
 * NetworkDevices takes. A device to be added is first formatted and parsed as a line of the file.
 * After a successful change, and once the mutex is free, platform::psl::server_changed is told the
 * name.
 */
#include "platform/media_servers.h"

#include <cstdio>
#include <mutex>

#include "platform/media_disks.h"
#include "platform/safe_file.h"
#include "platform/psl_files_internal.h"

namespace platform::media {

namespace {

// Held from the read of the file to its rewrite, so that two changes at once cannot overwrite each
// other's result. It is not recursive: code that holds it must read through ReadServersFile, since
// NetworkDevices would lock it a second time.
std::mutex& ServersMutex() {
  static std::mutex mutex;
  return mutex;
}

// The length counts bytes, so a UTF-8 name reaches the limit of 64 with fewer characters. A quote
// must be refused because the name is written between quotes without any escaping.
bool ServerNameAllowed(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Read as unsigned: in a signed char the bytes from 0x80 up would be negative and be taken for
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '"' || c == '/') return false;
  return true;
}

bool ServerAddressAllowed(std::string_view address) {
  int parts = 0;
  std::size_t at = 0;
  while (parts < 4) {
    std::size_t digits = 0;
    int value = 0;
    while (at < address.size() && address[at] >= '0' && address[at] <= '9' && digits < 3) {
      value = value * 10 + (address[at] - '0');
      ++at, ++digits;
    }
    if (digits == 0 || value > 255) return false;
    ++parts;
    if (parts < 4) {
      if (at >= address.size() || address[at] != '.') return false;
      ++at;
    }
  }
  return at == address.size();
}

// Six pairs of hex digits and five separators make 17 characters, with the separators at indexes
// 2, 5, 8, 11 and 14. The text is rewritten in place to lower case and colons, so "AA-BB-..."
// becomes "aa:bb:...". On false it may be half rewritten and must not be used.
bool ServerMacAllowed(std::string* mac) {
  if (mac->size() != 17) return false;
  for (std::size_t i = 0; i < 17; ++i) {
    char& c = (*mac)[i];
    if (i % 3 == 2) {
      if (c != ':' && c != '-') return false;
      c = ':';
    } else {
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
  }
  return true;
}

// A set path without "..", starting at the root.
bool ServerFolderAllowed(std::string_view folder) {
  if (folder.empty() || folder.front() != '/' || folder.size() > 255) return false;
  std::size_t at = 0;
  // `at` may equal the size after a trailing slash; substr then gives an empty last part, which
  // passes.
  while (at <= folder.size()) {
    const std::size_t next = folder.find('/', at);
    const std::string_view part = folder.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (part == "..") return false;
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7F) return false;
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return true;
}

// The set's own folders: its settings and state, the factory's data, the
// system's files and logs. A share holding one of them, or lying in one,
// would serve the set itself to every controller of the network.
constexpr std::string_view kSetOwnFolders[] = {"/ZELK",      "/bin",           "/boot",           "/dev",
                                               "/etc",       "/lib",           "/mnt/factory",    "/mnt/nvram",
                                               "/mnt/persistent", "/mnt/stagecraft", "/proc",     "/root",
                                               "/sbin",      "/sys",           "/usr",            "/var"};

// The folder's steps joined by '/', without empty and "." steps ("/" for the root).
std::string PlainSetFolder(std::string_view folder) {
  // For example "/srv//./nas/" becomes "/srv/nas". A ".." step is kept as it stands, so
  // ServerFolderAllowed has to refuse those before this result is compared with other folders.
  std::string plain;
  std::size_t at = 0;
  while (at < folder.size()) {
    std::size_t next = folder.find('/', at);
    if (next == std::string_view::npos) next = folder.size();
    const std::string_view part = folder.substr(at, next - at);
    if (!part.empty() && part != ".") {
      plain += '/';
      plain += part;
    }
    at = next + 1;
  }
  return plain.empty() ? "/" : plain;
}

// Whether `inner` is `outer` or lies below it; both plain.
bool WithinFolder(std::string_view inner, std::string_view outer) {
  if (outer == "/") return true;
  // The character after the prefix must end a step: "/usr/share" lies within "/usr" but "/usrdata"
  // does not. A shorter `inner` already fails the comparison, so the index stays in range.
  return inner.substr(0, outer.size()) == outer && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

// Tested both ways: "/var/media" is refused because it lies in "/var", and "/mnt" because it holds
// "/mnt/factory". The root holds them all and is refused too.
bool ServerFolderOfTheSet(std::string_view folder) {
  const std::string plain = PlainSetFolder(folder);
  for (std::string_view own : kSetOwnFolders)
    if (WithinFolder(plain, own) || WithinFolder(own, plain)) return true;
  return false;
}

// Splits a line into words; a quoted word may hold spaces. False on an
// unclosed quote.
bool ServerWords(std::string_view line, std::vector<std::string>* words) {
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // A '#' opens a comment only where a word would start; in "nas#2" it stays part of the word.
    if (at >= line.size() || line[at] == '#') break;
    if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) return false;
      // An empty pair of quotes still counts as a word, so the words after it keep their places.
      words->emplace_back(line.substr(at + 1, close - at - 1));
      at = close + 1;
    } else {
      std::size_t end = at;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      words->emplace_back(line.substr(at, end - at));
      at = end;
    }
  }
  return true;
}

std::string ReadServersFile() {
  std::string text;
  if (SafeFile::ReadSetFile(kMediaServersFile, 64 * 1024, text) != SafeFile::ReadResult::Ok) return "";
  return text;
}

}  // namespace

// Each line yields one device or one reason, or nothing when it is blank or a comment. `errors`
// may be null when the reasons are not wanted.
std::vector<NetworkDevice> ParseNetworkDevices(std::string_view text, std::vector<std::string>* errors) {
  std::vector<NetworkDevice> devices;
  int number = 0;
  auto refuse = [&](const std::string& why) {
    if (errors) errors->push_back("line " + std::to_string(number) + ": " + why);
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before any line is skipped, so that the number in a reason matches the line in the
    // file, blank and comment lines included.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words;
    if (!ServerWords(line, &words)) {
      refuse("an unclosed quote");
      continue;
    }
    if (words.empty()) continue;
    NetworkDevice device;
    device.controller = words[0] == "controller";
    if (words[0] != "server" && !device.controller) {
      refuse("neither server nor controller");
      continue;
    }
    if (words.size() != (device.controller ? 4u : 5u)) {
      refuse(device.controller ? "a controller needs a name, an address and a MAC address"
                               : "a server needs a name, an address, a MAC address and a folder");
      continue;
    }
    device.name = words[1];
    device.address = words[2];
    device.mac = words[3];
    if (!device.controller) device.folder = words[4];
    // The first failed check gives the only reason. The order matters: the MAC address is
    // normalized here before it is stored, and the folder is known to be free of ".." before it is
    // compared with the set's own folders.
    if (!ServerNameAllowed(device.name)) refuse("a name of 1 to 64 printable characters without quotes or '/'");
    else if (!ServerAddressAllowed(device.address)) refuse("an address like 192.168.1.20");
    else if (!ServerMacAllowed(&device.mac)) refuse("a MAC address like 00:11:22:33:44:55");
    else if (!device.controller && !ServerFolderAllowed(device.folder)) refuse("a folder of the set, without ..");
    else if (!device.controller && ServerFolderOfTheSet(device.folder))
      refuse("a folder of media, apart from the set's own folders");
    else if (devices.size() >= kMostNetworkDevices) refuse("too many devices");
    else {
      bool known = false;
      for (const NetworkDevice& other : devices) known = known || other.name == device.name;
      if (known) refuse("a name described twice");
      else devices.push_back(std::move(device));
    }
  }
  return devices;
}

std::string FormatNetworkDevices(const std::vector<NetworkDevice>& devices) {
  std::string text = "# kind \"name\" address mac [folder]\n";
  for (const NetworkDevice& d : devices) {
    text += (d.controller ? "controller \"" : "server \"") + d.name + "\" " + d.address + " " + d.mac;
    if (!d.controller) text += " " + d.folder;
    text += "\n";
  }
  return text;
}

std::vector<NetworkDevice> NetworkDevices() {
  std::lock_guard<std::mutex> lock(ServersMutex());
  return ParseNetworkDevices(ReadServersFile(), nullptr);
}

namespace {

// Changes the description under its lock; the media library is told after
// the lock is released, since the library reads the devices under its own.
std::string AddUnderLock(const NetworkDevice& device) {
  std::lock_guard<std::mutex> lock(ServersMutex());
  // Only the devices that parse are written back, so a change drops the file's own comments and
  // its refused lines.
  std::vector<NetworkDevice> devices = ParseNetworkDevices(ReadServersFile(), nullptr);
  std::vector<std::string> errors;
  // The new line goes through the same checks as a line of the file.
  std::vector<NetworkDevice> checked = ParseNetworkDevices(FormatNetworkDevices({device}), &errors);
  if (checked.size() != 1) return errors.empty() ? "not a device" : errors.front().substr(errors.front().find(": ") + 2);
  // A link on the way would share whatever it points at on the host.
  if (!checked.front().controller && SetPathHasLink(checked.front().folder)) return "a folder of the set, without links";
  // The old entry goes before the count is tested, so a device can still be replaced when the list
  // holds all 64. The new entry moves to the end.
  std::erase_if(devices, [&](const NetworkDevice& d) { return d.name == device.name; });
  if (devices.size() >= kMostNetworkDevices) return "too many devices";
  devices.push_back(checked.front());
  const std::string text = FormatNetworkDevices(devices);
  if (SafeFile::ReplaceSetFile(kMediaServersFile, text.data(), text.size()) != 0) return "the description cannot be written";
  return "";
}

std::string RemoveUnderLock(const std::string& name) {
  std::lock_guard<std::mutex> lock(ServersMutex());
  std::vector<NetworkDevice> devices = ParseNetworkDevices(ReadServersFile(), nullptr);
  // An unknown name returns here, before the file is written.
  if (std::erase_if(devices, [&](const NetworkDevice& d) { return d.name == name; }) == 0) return "no device named " + name;
  const std::string text = FormatNetworkDevices(devices);
  if (SafeFile::ReplaceSetFile(kMediaServersFile, text.data(), text.size()) != 0) return "the description cannot be written";
  return "";
}

}  // namespace

std::string AddNetworkDevice(const NetworkDevice& device) {
  std::string error = AddUnderLock(device);
  // Told only after the file has been written; the flag is true for an added or replaced device
  // and false for a removed one.
  if (error.empty()) platform::psl::server_changed(device.name, true);
  return error;
}

std::string RemoveNetworkDevice(const std::string& name) {
  std::string error = RemoveUnderLock(name);
  if (error.empty()) platform::psl::server_changed(name, false);
  return error;
}

}  // namespace platform::media
