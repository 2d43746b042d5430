#include "platform/xpm_update.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/paths.h"
#include "platform/sim_internal.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_network.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_sim.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kResultKind = XPM_KIND_UBN_RESULT;
constexpr uint32_t kCheckDelayMs = 2000;
constexpr uint32_t kStepDelayMs = 1000;
constexpr int kUpdateSteps = 10;
constexpr uint32_t kRestartDelayMs = 3000;
constexpr int kWakeUpByPower = 1;
constexpr uint32_t kFormat = 1;
// A file beyond this is no update image of this set.
constexpr size_t kMaxFileSize = 64u << 20;
constexpr char kMagic[8] = {'T', 'V', 'U', 'P', 'D', 'A', 'T', 'E'};

// The key the set is built with; its private half never leaves the signing tool.
constexpr unsigned char kDefaultKey[crypto_sign_PUBLICKEYBYTES] = {
    0xd8, 0xb6, 0x9f, 0x09, 0x1d, 0xf9, 0x1d, 0xad, 0x93, 0x9f, 0xe8, 0x97, 0x2c, 0xfc, 0x61, 0x72,
    0x23, 0xe8, 0x25, 0x5e, 0xf3, 0x36, 0xf1, 0xd5, 0x34, 0xa3, 0x27, 0x18, 0x9d, 0x7f, 0xb1, 0x7e};

struct Service {
  uint32_t generation = 0;  // a new check, update or cancel drops older work
  std::string found;        // set path of the image the last check found
  int progress = 0;
  bool staged = false;      // an image waits to be installed at the reboot
  std::string staged_version;
};

Service& Svc() {
  static Service service;
  return service;
}

struct Image {
  int status = XPM_UBN_OK;
  std::string version;
  std::vector<unsigned char> bytes;  // the image alone
};

uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool ReadHostFile(const char* set_path, std::vector<unsigned char>& out, size_t limit) {
  char host[4096];
  if (TV_MapSetPath(set_path, host, sizeof host) != 0) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
  in.seekg(0);
  out.resize(static_cast<size_t>(size));
  return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The set's public key: the key file when it holds 64 hex digits, else the
// built-in key. A key file that is there but unreadable as a key trusts no image.
bool PublicKey(unsigned char key[crypto_sign_PUBLICKEYBYTES]) {
  std::vector<unsigned char> text;
  if (!ReadHostFile(XPM_UBN_KEY_PATH, text, 256)) {
    std::memcpy(key, kDefaultKey, crypto_sign_PUBLICKEYBYTES);
    return true;
  }
  size_t digits = 0;
  for (unsigned char c : text) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    int value = HexDigit(static_cast<char>(c));
    if (value < 0 || digits >= 2 * crypto_sign_PUBLICKEYBYTES) return false;
    if (digits % 2 == 0) key[digits / 2] = static_cast<unsigned char>(value << 4);
    else key[digits / 2] = static_cast<unsigned char>(key[digits / 2] | value);
    ++digits;
  }
  return digits == 2 * crypto_sign_PUBLICKEYBYTES;
}

// Reads and verifies an update file: layout, then signature.
Image Load(const std::string& set_path) {
  Image image;
  std::vector<unsigned char> file;
  if (!ReadHostFile(set_path.c_str(), file, kMaxFileSize)) {
    image.status = XPM_UBN_ERR_NO_UPDATE;
    return image;
  }
  if (file.size() < XPM_UBN_HEADER_SIZE || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0 ||
      ReadU32(file.data() + 8) != kFormat) {
    image.status = XPM_UBN_ERR_BAD_FILE;
    return image;
  }
  size_t length = ReadU32(file.data() + 12);
  size_t signed_size = XPM_UBN_HEADER_SIZE + length;
  if (file.size() == signed_size) {
    image.status = XPM_UBN_ERR_NO_SIGNATURE;
    return image;
  }
  if (file.size() != signed_size + XPM_UBN_SIGNATURE_SIZE) {
    image.status = XPM_UBN_ERR_BAD_FILE;
    return image;
  }
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  if (sodium_init() < 0 || !PublicKey(key) ||
      crypto_sign_verify_detached(file.data() + signed_size, file.data(), signed_size, key) != 0) {
    image.status = XPM_UBN_ERR_BAD_SIGNATURE;
    return image;
  }
  const char* version = reinterpret_cast<const char*>(file.data() + 16);
  image.version.assign(version, strnlen(version, XPM_UBN_VERSION_SIZE));
  image.bytes.assign(file.begin() + XPM_UBN_HEADER_SIZE, file.begin() + static_cast<std::ptrdiff_t>(signed_size));
  return image;
}

// The numbers in a version text, in order ("T1.2.3-ul": 1, 2, 3).
std::vector<unsigned long> Numbers(const std::string& version) {
  std::vector<unsigned long> numbers;
  unsigned long value = 0;
  bool in_number = false;
  for (char c : version) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<unsigned long>(c - '0');
      in_number = true;
    } else if (in_number) {
      numbers.push_back(value);
      value = 0;
      in_number = false;
    }
  }
  if (in_number) numbers.push_back(value);
  return numbers;
}

bool Newer(const std::string& offered, const std::string& installed) {
  return Numbers(offered) > Numbers(installed);
}

void PostResult(int32_t code) { lineup::ReportWords(kResultKind, {code}); }

bool NetworkUp() {
  uint8_t wired = 0, wireless = 0;
  XPM_LAN_GetLinkStatus(0, &wired);
  XPM_LAN_GetLinkStatus(1, &wireless);
  return wired != 0 || wireless != 0;
}

// Writes the image to the staging file in steps on the middleware's
// timeline; each step moves the progress on, the last one reports success.
void Write(Image image, uint32_t generation) {
  char host[4096];
  if (TV_PrepareSetPath(XPM_UBN_STAGING_PATH, host, sizeof host) != 0) {
    PostResult(XPM_UBN_ERR_WRITE);
    return;
  }
  std::string path = host;
  { std::ofstream truncate(path, std::ios::binary | std::ios::trunc); }
  auto shared = std::make_shared<Image>(std::move(image));
  for (int step = 1; step <= kUpdateSteps; ++step) {
    lineup::After(kStepDelayMs * static_cast<uint32_t>(step), [shared, generation, step, path] {
      Service& s = Svc();
      if (s.generation != generation) return;
      size_t size = shared->bytes.size();
      size_t from = size * static_cast<size_t>(step - 1) / kUpdateSteps, to = size * static_cast<size_t>(step) / kUpdateSteps;
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out.write(reinterpret_cast<const char*>(shared->bytes.data() + from), static_cast<std::streamsize>(to - from));
      if (!out) {
        s.progress = 0;
        ++s.generation;
        PostResult(XPM_UBN_ERR_WRITE);
        return;
      }
      s.progress = step * 100 / kUpdateSteps;
      if (step < kUpdateSteps) return;
      s.staged = true;
      s.staged_version = shared->version;
      PostResult(XPM_UBN_OK);
    });
  }
}

// Verifies the image at the set path and starts writing it.
void UpdateSet(const std::string& set_path, uint32_t generation) {
  Image image = Load(set_path);
  if (image.status != XPM_UBN_OK) {
    PostResult(image.status);
    return;
  }
  Write(std::move(image), generation);
}

}  // namespace

namespace platform {

// The application puts the set into standby the same way whatever the reason
// (its power-down passes no reason on): a staged image is installed by the
// first standby after the update, and the set restarts into it.
void install_update_on_reboot(int) {
  Service& s = Svc();
  if (!s.staged) return;
  lineup::After(kRestartDelayMs, [] {
    Service& svc = Svc();
    if (!svc.staged) return;
    settings::State().firmware = svc.staged_version;
    svc.staged = false;
    svc.progress = 0;
    char host[4096];
    if (TV_MapSetPath(XPM_UBN_STAGING_PATH, host, sizeof host) == 0) std::remove(host);
    TVCTL_ReportWakeUp(kWakeUpByPower);
  });
}

}  // namespace platform

extern "C" {

int XPM_UBN_StartCheck(int kind, const char* path) {
  Guard guard(lineup::Lock());
  std::string medium = path ? std::string(path, strnlen(path, 4096)) : std::string();
  lineup::Call call("XPM_UBN_StartCheck", "%d, %s", kind, medium.c_str());
  if (call.Injected()) return call.Done(call.Injected());
  if (kind != 0 && kind != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (kind == 0 && medium.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Service& s = Svc();
  uint32_t generation = ++s.generation;
  s.found.clear();
  s.progress = 0;
  if (kind == 0) {
    UpdateSet(medium, generation);
    return call.Done(0);
  }
  lineup::After(kCheckDelayMs, [generation] {
    Service& svc = Svc();
    if (svc.generation != generation) return;
    if (!NetworkUp()) {
      PostResult(XPM_UBN_ERR_NETWORK);
      return;
    }
    Image image = Load(XPM_UBN_SERVER_PATH);
    int32_t code = image.status;
    if (code == XPM_UBN_OK && !Newer(image.version, settings::State().firmware)) code = XPM_UBN_ERR_NO_UPDATE;
    if (code == XPM_UBN_OK) svc.found = XPM_UBN_SERVER_PATH;
    PostResult(code);
  });
  return call.Done(0);
}

int XPM_UBN_ConfirmUpdate(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_UBN_ConfirmUpdate");
  if (call.Injected()) return call.Done(call.Injected());
  Service& s = Svc();
  if (s.found.empty()) return call.Done(XPM_ERR_BUSY);
  uint32_t generation = ++s.generation;
  std::string found = s.found;
  s.found.clear();
  s.progress = 0;
  // The server's file is read again: what is written is what was verified now.
  UpdateSet(found, generation);
  return call.Done(0);
}

int XPM_UBN_CancelUpdate(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_UBN_CancelUpdate");
  if (call.Injected()) return call.Done(call.Injected());
  Service& s = Svc();
  ++s.generation;
  s.found.clear();
  s.progress = 0;
  return call.Done(0);
}

int XPM_UBN_GetProgress(int* percent) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_UBN_GetProgress");
  if (call.Injected()) return call.Done(call.Injected());
  if (!percent) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *percent = Svc().progress;
  call.Out("%d", *percent);
  return call.Done(0);
}

void XPMSIM_ResetUpdateService(void) {
  Guard guard(lineup::Lock());
  uint32_t generation = Svc().generation + 1;
  Svc() = Service();
  Svc().generation = generation;
}

int XPMSIM_UpdateStaged(char* version, size_t size) {
  Guard guard(lineup::Lock());
  const Service& s = Svc();
  if (version && size) std::snprintf(version, size, "%s", s.staged_version.c_str());
  return s.staged ? 1 : 0;
}

}  // extern "C"
