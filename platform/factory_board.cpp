/*
 * Simulates the board layer behind the factory commands without running anything on the host. The
 * state sits in one Board reached through State(); the extern "C" calls take lineup::Lock() first,
 * and the helpers rely on it being held. A logged call opens a lineup::Call and returns an
 * injected status before it touches the board. Command lines go to Popen, which answers with a
 * stream over text in memory, or to System, which keeps the mount table that Popen resolves paths
 * through. Query answers come from the data file until a test sets its own.
 */
#include "platform/factory_board.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/sim_state.h"
#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int kStatusFailed = 1;
constexpr std::uint32_t kReportFactoryCommand = 106;
// A listed or read file of a stick is kept to this.
constexpr std::size_t kStreamLimit = 64 * 1024;

// The member initialisers are the reset state, since a reset assigns a fresh Board. A flag ending
// in _set tells a value given by a test from the data file's answer, so that 0 can be set like any
// other number.
struct Board {
  int led = 0;
  int arc_port = -1;
  int arc_on = 0;
  int model_group = -1;
  int printf_on = 1;
  int http_timeout = 30;
  std::map<int, int> gpio;
  bool revinfo_set = false;
  bool revinfo_fails = false;
  std::string revinfo;
  bool rssi_set = false;
  int rssi_main = 0, rssi_sub = 0;
  bool rssi_fails = false;
  bool speed_set = false;
  int speed = 0;
  std::map<std::string, std::string> mounts;  // mount point -> device
  // Streams handed out, with the text they read from.
  std::map<FILE*, std::unique_ptr<std::string>> streams;
  // Kept here because callers receive pointers into these strings; a reset ends the life of those
  // pointers.
  std::string speed_server, default_address;
};

Board& State() {
  static Board board;
  return board;
}

std::string Setting(const char* key, const char* fallback) { return platform::default_text(key, fallback); }

// Accepts 1 to 16 lower-case letters or digits, such as "sda1", so "/dev/" plus the name stays a
// single folder. The casts matter because the character tests are undefined for negative char
// values.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 16) return false;
  for (char c : name)
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An absolute path of the set without spaces, quotes or "..".
bool PlainPath(const std::string& path) {
  if (path.size() < 2 || path[0] != '/' || path.size() > 200) return false;
  for (char c : path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' && c != '.') return false;
  // Two dots are refused anywhere, so "/a..b" fails as well as "/a/../b".
  return path.find("..") == std::string::npos;
}

// The set path a path of a mounted folder stands for.
std::string Resolve(const std::string& path) {
  // With "sda1" mounted on "/mnt/usb", "/mnt/usb/a.txt" becomes "/dev/sda1/a.txt". The slash added
  // to the mount point keeps "/mnt/usb2/a.txt" from matching.
  for (const auto& [point, device] : State().mounts) {
    if (path == point) return "/dev/" + device;
    if (path.compare(0, point.size() + 1, point + "/") == 0) return "/dev/" + device + path.substr(point.size());
  }
  return path;
}

// The error_code forms make a missing path give false instead of an exception. A symbolic link is
// refused even when it leads to a folder.
bool IsFolder(const std::string& set_path) {
  std::string host = platform::set_path(set_path);
  std::error_code error;
  return !host.empty() && std::filesystem::is_directory(host, error) && !std::filesystem::is_symlink(host, error);
}

// fmemopen reads straight from the string's buffer, so the string must outlive the stream. The
// unique_ptr keeps its address fixed while the streams table changes; BCM_syscall_pclose or a
// reset releases both.
FILE* Stream(const std::string& text) {
  // An empty text gets a one-byte buffer because fmemopen may refuse a length of zero.
  auto owned = std::make_unique<std::string>(text.empty() ? std::string(1, '\0') : text);
  FILE* stream = fmemopen(owned->data(), text.size() == 0 ? 1 : text.size(), "r");
  if (stream == nullptr) return nullptr;
  if (text.empty()) std::fgetc(stream);  // an empty text reads as the end at once
  State().streams[stream] = std::move(owned);
  return stream;
}

std::string Revinfo() {
  Board& b = State();
  if (b.revinfo_set) return b.revinfo;
  return "vendorid " + Setting("factory.wl_vendorid", "0x14e4") + "\ndeviceid " +
         Setting("factory.wl_deviceid", "0x4346") + "\n";
}

// Compares the whole command for the two wl queries and only the prefix for ls and cat. Null
// stands for a failed command and for an unknown one.
FILE* Popen(const std::string& command) {
  Board& b = State();
  if (command == "wl revinfo") {
    if (b.revinfo_set && b.revinfo_fails) return nullptr;
    return Stream(Revinfo());
  }
  if (command == "wl phy_rssi_ant") {
    if (b.rssi_fails) return nullptr;
    // With the fallback values the answer reads "rssi[0] -45 rssi[1] -50".
    int main_dbm = b.rssi_set ? b.rssi_main : static_cast<int>(platform::default_int("factory.rssi_main", -45));
    int sub_dbm = b.rssi_set ? b.rssi_sub : static_cast<int>(platform::default_int("factory.rssi_sub", -50));
    return Stream("rssi[0] " + std::to_string(main_dbm) + " rssi[1] " + std::to_string(sub_dbm) + "\n");
  }
  if (command.compare(0, 3, "ls ") == 0 || command.compare(0, 4, "cat ") == 0) {
    bool list = command[0] == 'l';
    std::string path = command.substr(list ? 3 : 4);
    // The path is checked as the caller wrote it, before Resolve swaps the mount point for the
    // device folder.
    if (!PlainPath(path)) return nullptr;
    std::string set_path = Resolve(path);
    if (list) {
      if (!IsFolder(set_path)) return nullptr;
      std::string names;
      SafeFile::WalkFolder(platform::set_path(set_path).c_str(), [&](const SafeFile::FolderName& entry) {
        // The size is tested after the name is added, so the entry that crosses the limit is still
        // listed.
        names += entry.name + "\n";
        return names.size() <= kStreamLimit;
      });
      return Stream(names);
    }
    std::string content;
    if (SafeFile::ReadSetFile(set_path.c_str(), kStreamLimit, content) != SafeFile::ReadResult::Ok) return nullptr;
    return Stream(content);
  }
  return nullptr;
}

int System(const std::string& command) {
  Board& b = State();
  char folder[256], device[64], again[256];
  int used = 0;
  // The widths leave room for the terminating zero. %n is not counted in sscanf's result, hence 3,
  // and stores how many characters were used; comparing that with the length turns away a command
  // with more text after the second folder.
  if (std::sscanf(command.c_str(), "mkdir -p %255s && mount -t vfat /dev/%63s %255s%n", folder, device, again,
                  &used) == 3 &&
      static_cast<std::size_t>(used) == command.size()) {
    std::string point = folder;
    if (point != again || !PlainPath(point) || !PlainName(device)) return kStatusFailed;
    std::string host = platform::set_path(point);
    std::error_code error;
    if (host.empty()) return kStatusFailed;
    // The folder is made before the mount itself is checked, in the order of the command's two
    // halves, so it stays behind when the mount fails.
    std::filesystem::create_directories(host, error);
    if (b.mounts.count(point) != 0) return kStatusFailed;  // busy
    if (!IsFolder(std::string("/dev/") + device)) return kStatusFailed;
    b.mounts[point] = device;
    return 0;
  }
  if (command.compare(0, 7, "umount ") == 0) {
    // The mount point must be spelled exactly as it was mounted: "umount /mnt/usb" looks up
    // "/mnt/usb".
    auto found = b.mounts.find(command.substr(7));
    if (found == b.mounts.end()) return kStatusFailed;
    b.mounts.erase(found);
    return 0;
  }
  return kStatusFailed;
}

}  // namespace

extern "C" {

int OAM_Led_SetState(int state) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_Led_SetState", "%d", state);
  if (call.Injected()) return call.Done(call.Injected());
  State().led = state;
  return call.Done(0);
}

int BCM_ControlPrintf(int on, int flag) {
  Guard guard(lineup::Lock());
  lineup::Call call("BCM_ControlPrintf", "%d, %d", on, flag);
  if (call.Injected()) return call.Done(call.Injected());
  State().printf_on = on;
  return call.Done(0);
}

int MPLCore_GpioSetPin(int pin, int level) {
  Guard guard(lineup::Lock());
  lineup::Call call("MPLCore_GpioSetPin", "%d, %d", pin, level);
  if (call.Injected()) return call.Done(call.Injected());
  if (pin < 0 || pin > 255) return call.Done(kStatusFailed);
  // Any level other than 0 is stored as 1, which is what XPMSIM_GpioPin then reports.
  State().gpio[pin] = level != 0;
  return call.Done(0);
}

int OAM_hdmiswitch_GetARCPort(int* port) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_hdmiswitch_GetARCPort");
  if (call.Injected()) return call.Done(call.Injected());
  if (port == nullptr) return call.Done(kStatusFailed);
  *port = static_cast<int>(platform::default_int("factory.arc_port", 1));
  call.Out("%d", *port);
  return call.Done(0);
}

int OAM_hdmiswitch_SetARC(int port, int on) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_hdmiswitch_SetARC", "%d, %d", port, on);
  if (call.Injected()) return call.Done(call.Injected());
  if (port < 1 || port > 4) return call.Done(kStatusFailed);
  State().arc_port = port;
  State().arc_on = on != 0;
  return call.Done(0);
}

// Only logged: the simulated board holds no NVRAM contents to erase.
int SI_EraseNVRAM(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("SI_EraseNVRAM");
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(0);
}

int BCM_SetModel(int group) {
  Guard guard(lineup::Lock());
  lineup::Call call("BCM_SetModel", "%d", group);
  if (call.Injected()) return call.Done(call.Injected());
  // Groups run from 0 to 3, so the reset value -1 still tells that none was set.
  if (group < 0 || group > 3) return call.Done(kStatusFailed);
  State().model_group = group;
  return call.Done(0);
}

int OAM_CustomDispatchFactoryCommand(const uint32_t* code) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_CustomDispatchFactoryCommand", "0x%08X", code ? *code : 0u);
  if (call.Injected()) return call.Done(call.Injected());
  if (code == nullptr) return call.Done(kStatusFailed);
  // Ten words make the 40-byte record. Only word 1 is filled, so the sub-kind in word 0 and the
  // remaining fields stay zero.
  std::uint32_t record[10] = {};
  record[1] = *code;
  lineup::Report(kReportFactoryCommand, record, sizeof record);
  return call.Done(0);
}

int OAM_PlatformMiscs_GetSpeedTestInfo(int32_t* kind, int32_t* rounds, uint32_t* amount) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_PlatformMiscs_GetSpeedTestInfo");
  if (call.Injected()) return call.Done(call.Injected());
  // The outputs are checked together, so a call with one null pointer writes none of them.
  if (kind == nullptr || rounds == nullptr || amount == nullptr) return call.Done(kStatusFailed);
  *kind = 0;
  *rounds = 1;
  *amount = static_cast<uint32_t>(platform::default_int("factory.speed_amount", 4 * 1024 * 1024));
  call.Out("%u", *amount);
  return call.Done(0);
}

int BCM_Set_http_timeout(int seconds) {
  Guard guard(lineup::Lock());
  lineup::Call call("BCM_Set_http_timeout", "%d", seconds);
  if (call.Injected()) return call.Done(call.Injected());
  State().http_timeout = seconds;
  return call.Done(0);
}

// Calls XPMSIM_SpeedTestServer while holding the lock, which works because the mutex is recursive.
// The amount is logged but does not affect the rate.
int BCM_HTTP_Speed(const char* server, const char* path, uint32_t amount) {
  Guard guard(lineup::Lock());
  lineup::Call call("BCM_HTTP_Speed", "%s, %s, %u", server ? server : "(null)", path ? path : "(null)", amount);
  // A positive result would read as a rate, so an injected status of 5 is returned as -5.
  if (call.Injected()) return call.Done(-call.Injected());
  // Only the set's own speed-test server answers.
  if (server == nullptr || path == nullptr || XPMSIM_SpeedTestServer() != std::string(server)) return call.Done(0);
  Board& b = State();
  int rate = b.speed_set ? b.speed : static_cast<int>(platform::default_int("factory.http_speed", 30000));
  return call.Done(rate);
}

FILE* BCM_syscall_popen(const char* command, const char* mode) {
  Guard guard(lineup::Lock());
  std::string text = command ? std::string(command, strnlen(command, 512)) : std::string();
  lineup::Call call("BCM_syscall_popen", "%s", text.c_str());
  // Only mode "r" is served. The caller sees null in either case, while the log receives the
  // injected status or kStatusFailed.
  if (call.Injected() || mode == nullptr || std::strcmp(mode, "r") != 0) {
    call.Done(call.Injected() ? call.Injected() : kStatusFailed);
    return nullptr;
  }
  FILE* stream = Popen(text);
  call.Done(stream ? 0 : kStatusFailed);
  return stream;
}

// A stream missing from the table gives -1 and is not touched. The stream is closed before its
// entry is erased, because the entry owns the text it reads from.
int BCM_syscall_pclose(FILE* stream) {
  Guard guard(lineup::Lock());
  auto found = State().streams.find(stream);
  if (found == State().streams.end()) return -1;
  std::fclose(stream);
  State().streams.erase(found);
  return 0;
}

int BCM_syscall_system(const char* command) {
  Guard guard(lineup::Lock());
  std::string text = command ? std::string(command, strnlen(command, 512)) : std::string();
  lineup::Call call("BCM_syscall_system", "%s", text.c_str());
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(System(text));
}

void XPMSIM_ResetFactoryBoard(void) {
  Guard guard(lineup::Lock());
  Board& b = State();
  // Streams still open are closed first, while their texts exist; a caller must not use or close
  // such a stream afterwards.
  for (auto& [stream, text] : b.streams) std::fclose(stream);
  b = Board{};
}

int XPMSIM_LedState(void) {
  Guard guard(lineup::Lock());
  return State().led;
}

// A pin that was not set since the last reset reads as 0.
int XPMSIM_GpioPin(int pin) {
  Guard guard(lineup::Lock());
  auto found = State().gpio.find(pin);
  return found == State().gpio.end() ? 0 : found->second;
}

int XPMSIM_ModelGroup(void) {
  Guard guard(lineup::Lock());
  return State().model_group;
}

void XPMSIM_SetWlanRevinfo(const char* text) {
  Guard guard(lineup::Lock());
  State().revinfo_set = true;
  State().revinfo_fails = text == nullptr;
  State().revinfo = text ? text : "";
}

void XPMSIM_SetWlanRssi(int main_dbm, int sub_dbm, int fail) {
  Guard guard(lineup::Lock());
  State().rssi_set = true;
  State().rssi_main = main_dbm;
  State().rssi_sub = sub_dbm;
  State().rssi_fails = fail != 0;
}

// A rate of 0 or below reaches the caller of BCM_HTTP_Speed unchanged and so counts as a failed
// fetch.
void XPMSIM_SetHttpSpeed(int kb_per_second) {
  Guard guard(lineup::Lock());
  State().speed_set = true;
  State().speed = kb_per_second;
}

// Returns 1 and the bare device name, such as "sda1", cut to fit the buffer. Returns 0 when
// nothing is mounted there, leaving an empty string if the buffer is usable.
int XPMSIM_MountedDevice(const char* mount_point, char* device, int size) {
  Guard guard(lineup::Lock());
  if (device == nullptr || size <= 0) return 0;
  device[0] = '\0';
  auto found = State().mounts.find(mount_point ? mount_point : "");
  if (found == State().mounts.end()) return 0;
  std::snprintf(device, static_cast<std::size_t>(size), "%s", found->second.c_str());
  return 1;
}

// Read from the data file on first use and kept, so the returned pointer stays valid until the
// board is reset.
const char* XPMSIM_SpeedTestServer(void) {
  Guard guard(lineup::Lock());
  if (State().speed_server.empty()) State().speed_server = Setting("factory.speed_server", "192.168.100.2:8080");
  return State().speed_server.c_str();
}

const char* XPMSIM_FactoryDefaultAddress(void) {
  Guard guard(lineup::Lock());
  if (State().default_address.empty()) State().default_address = Setting("factory.default_address", "192.168.100.10");
  return State().default_address.c_str();
}

}  // extern "C"
