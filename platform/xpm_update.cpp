#include "platform/xpm_update.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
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

// The one key whose images the set trusts. It is part of the program, so
// no file written on the set can make another key trusted; its private half
// is the vendor's and is kept nowhere in this source.
constexpr unsigned char kTrustedKey[crypto_sign_PUBLICKEYBYTES] = {
    0x49, 0x45, 0x24, 0xe8, 0x2d, 0xd3, 0x46, 0x58, 0xc0, 0x32, 0x3e, 0x26, 0xb9, 0xb0, 0xd8, 0xc7,
    0x40, 0x04, 0x54, 0x97, 0x8c, 0x40, 0xaf, 0xce, 0xf6, 0x92, 0xcf, 0xfc, 0x4f, 0xf5, 0x28, 0xad};

struct Service {
  uint32_t generation = 0;  // a new check, update or cancel drops older work
  std::string found;        // set path of the image the last check found
  int progress = 0;
  bool staged = false;      // an image waits to be installed at the reboot
  std::string staged_version;
  unsigned char staged_digest[crypto_generichash_BYTES] = {};  // of the staged file
};

// The key images are checked with: the built-in one, or a test's key.
std::mutex trusted_mutex;
unsigned char trusted_key[crypto_sign_PUBLICKEYBYTES];
bool test_key = false;

Service& Svc() {
  static Service service;
  return service;
}

struct Image {
  int status = XPM_UBN_OK;
  std::string version;
  std::string file;  // the whole signed file, as verified
};

uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void TrustedKey(unsigned char key[crypto_sign_PUBLICKEYBYTES]) {
  std::lock_guard<std::mutex> lock(trusted_mutex);
  std::memcpy(key, test_key ? trusted_key : kTrustedKey, crypto_sign_PUBLICKEYBYTES);
}

// Verifies the bytes of an update file: layout, then signature.
Image Verify(std::string file) {
  Image image;
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  if (file.size() < XPM_UBN_HEADER_SIZE || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
      ReadU32(bytes + 8) != kFormat) {
    image.status = XPM_UBN_ERR_BAD_FILE;
    return image;
  }
  size_t length = ReadU32(bytes + 12);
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
  TrustedKey(key);
  if (sodium_init() < 0 || crypto_sign_verify_detached(bytes + signed_size, bytes, signed_size, key) != 0) {
    image.status = XPM_UBN_ERR_BAD_SIGNATURE;
    return image;
  }
  const char* version = reinterpret_cast<const char*>(bytes + 16);
  image.version.assign(version, strnlen(version, XPM_UBN_VERSION_SIZE));
  image.file = std::move(file);
  return image;
}

// Reads an update file of the set, never through a link and never waiting
// on a FIFO, and verifies it.
Image Load(const std::string& set_path) {
  std::string file;
  switch (SafeFile::ReadSetFile(set_path.c_str(), kMaxFileSize, file)) {
    case SafeFile::ReadResult::Ok:
      return Verify(std::move(file));
    case SafeFile::ReadResult::Absent: {
      Image none;
      none.status = XPM_UBN_ERR_NO_UPDATE;
      return none;
    }
    default: {
      Image refused;
      refused.status = XPM_UBN_ERR_BAD_FILE;
      return refused;
    }
  }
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

// A verified image the set may take: only one newer than the software it
// runs, so no older signed image can be installed again.
Image LoadNewer(const std::string& set_path) {
  Image image = Load(set_path);
  if (image.status == XPM_UBN_OK && !Newer(image.version, settings::State().firmware)) {
    image.status = XPM_UBN_ERR_NO_UPDATE;
    image.file.clear();
  }
  return image;
}

void Digest(const std::string& bytes, unsigned char digest[crypto_generichash_BYTES]) {
  crypto_generichash(digest, crypto_generichash_BYTES, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
}

void PostResult(int32_t code) { lineup::ReportWords(kResultKind, {code}); }

bool NetworkUp() {
  uint8_t wired = 0, wireless = 0;
  XPM_LAN_GetLinkStatus(0, &wired);
  XPM_LAN_GetLinkStatus(1, &wireless);
  return wired != 0 || wireless != 0;
}

// Writes the verified file to the staging file in steps on the
// middleware's timeline; each step moves the progress on, the last one puts
// the very bytes verified in place at once (no link followed, a cut leaves
// no half file) and reports success.
void Write(Image image, uint32_t generation) {
  auto shared = std::make_shared<Image>(std::move(image));
  for (int step = 1; step <= kUpdateSteps; ++step) {
    lineup::After(kStepDelayMs * static_cast<uint32_t>(step), [shared, generation, step] {
      Service& s = Svc();
      if (s.generation != generation) return;
      s.progress = step * 100 / kUpdateSteps;
      if (step < kUpdateSteps) return;
      if (int failed = SafeFile::ReplaceSetFile(XPM_UBN_STAGING_PATH, shared->file.data(), shared->file.size())) {
        std::fprintf(stderr, "platform: update image not staged: %s\n", std::strerror(failed));
        s.progress = 0;
        ++s.generation;
        PostResult(XPM_UBN_ERR_WRITE);
        return;
      }
      s.staged = true;
      s.staged_version = shared->version;
      Digest(shared->file, s.staged_digest);
      PostResult(XPM_UBN_OK);
    });
  }
}

// Verifies the image at the set path, newer than the installed software,
// and starts writing it.
void UpdateSet(const std::string& set_path, uint32_t generation) {
  Image image = LoadNewer(set_path);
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
    // The installer reads the staged file again: only the file that was
    // staged, still signed and still newer, is installed.
    Image image = LoadNewer(XPM_UBN_STAGING_PATH);
    unsigned char digest[crypto_generichash_BYTES] = {};
    if (image.status == XPM_UBN_OK) Digest(image.file, digest);
    if (image.status == XPM_UBN_OK && sodium_memcmp(digest, svc.staged_digest, sizeof digest) == 0)
      settings::State().firmware = image.version;
    else
      std::fprintf(stderr, "platform: the staged update is not the image that was verified; not installed\n");
    svc.staged = false;
    svc.progress = 0;
    char host[4096];
    if (TV_MapSetPath(XPM_UBN_STAGING_PATH, host, sizeof host) == 0) SafeFile::CurrentMedium().Unlink(host);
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
    Image image = LoadNewer(XPM_UBN_SERVER_PATH);
    if (image.status == XPM_UBN_OK) svc.found = XPM_UBN_SERVER_PATH;
    PostResult(image.status);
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
  // The server's file is read again and checked again, signature and
  // version: what is written is the very bytes verified now.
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
  XPMSIM_TrustUpdateKey(nullptr);
}

void XPMSIM_TrustUpdateKey(const unsigned char* public_key) {
  std::lock_guard<std::mutex> lock(trusted_mutex);
  test_key = public_key != nullptr;
  if (public_key) std::memcpy(trusted_key, public_key, crypto_sign_PUBLICKEYBYTES);
}

int XPMSIM_UpdateStaged(char* version, size_t size) {
  Guard guard(lineup::Lock());
  const Service& s = Svc();
  if (version && size) std::snprintf(version, size, "%s", s.staged_version.c_str());
  return s.staged ? 1 : 0;
}

}  // extern "C"
