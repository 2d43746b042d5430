/*
 * Answers queries for the panel's output and two version texts, and puts a licence file under the
 * set's root. Each query takes the lineup lock, opens a call record, returns an injected status
 * before looking at its arguments, and finishes through Done. The output and the last converter
 * text share one static record under that lock; the licence step uses neither.
 */
#include "platform/xpm_sysinfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/safe_file.h"
#include "platform/services_data.h"
#include "platform/set_root.h"
#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr XPM_VideoOutputProps kDefaultOutput{1920, 1080, 2, 9, 7};
constexpr const char* kTvmVersion = "M2.11";
constexpr const char* kLicencePath = "/ZELK/eula-RK825U.txt";

#ifndef TV_PLATFORM_LICENCE
#define TV_PLATFORM_LICENCE "platform/data/eula-RK825U.txt"
#endif

struct Versions {
  XPM_VideoOutputProps output = kDefaultOutput;
  std::string frc;  // the text the last XPM_GetFrcVersion handed out
};

// Built on first use. The record has no lock of its own, so callers must already hold the lineup
// lock.
Versions& SysinfoState() {
  static Versions versions;
  return versions;
}

}  // namespace

extern "C" {

int XPM_GetVideoOutputProps(int output, XPM_VideoOutputProps* props) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetVideoOutputProps", "%d", output);
  if (call.Injected()) return call.Done(call.Injected());
  // Only output 0 is accepted; on a refusal the caller's struct stays unwritten.
  if (!props || output != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *props = SysinfoState().output;
  call.Out("%dx%d, %d, %d, %d", props->width, props->height, props->scan_type, props->scan_rate,
           props->video_format);
  return call.Done(0);
}

int XPM_GetTVMVersion(char* version) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetTVMVersion");
  if (call.Injected()) return call.Done(call.Injected());
  if (!version) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(version, XPM_TVM_VERSION_SIZE, "%s", kTvmVersion);
  call.Out("%s", version);
  return call.Done(0);
}

const char* XPM_GetFrcVersion(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetFrcVersion");
  if (call.Injected()) {
    call.Done(call.Injected());
    return nullptr;
  }
  const int* frc = services::Defaults().frc;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", frc[0], frc[1], frc[2]);
  // The local buffer ends with this call, so the returned pointer needs this static copy. An
  // injected failure leaves the earlier text untouched.
  SysinfoState().frc = text;
  call.Out("%s", text);
  call.Done(0);
  return SysinfoState().frc.c_str();
}

void XPMSIM_InstallLicence(void) {
  constexpr size_t kLicenceLimit = 1u << 20;
  std::error_code error;
  // A set without its root folder is the start-up's to report; nothing is
  // written then. Whatever stands at the licence's place already is kept.
  std::string installed;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_directory(platform::set_root(), error) ||
      SafeFile::ReadSetFile(kLicencePath, kLicenceLimit, installed) != SafeFile::ReadResult::Absent)
    return;
  std::string text;
  // Any failed read of the source counts as ENOENT, whatever its cause.
  int failed = SafeFile::ReadWhole(TV_PLATFORM_LICENCE, kLicenceLimit, text) == SafeFile::ReadResult::Ok
                   ? SafeFile::ReplaceSetFile(kLicencePath, text.data(), text.size())
                   : ENOENT;
  if (failed != 0) std::fprintf(stderr, "platform: licence text not installed: %s\n", std::strerror(failed));
}

void XPMSIM_SetVideoOutputProps(const XPM_VideoOutputProps* props) {
  Guard guard(lineup::Lock());
  if (props) SysinfoState().output = *props;
}

void XPMSIM_ResetSysInfo(void) {
  Guard guard(lineup::Lock());
  // The converter text is left alone, so a pointer handed out earlier stays valid.
  SysinfoState().output = kDefaultOutput;
}

}  // extern "C"
