/*
 * Thin calls into the platform's update service: start a check, confirm, cancel and poll progress,
 * with the path converted to ANSI first and progress held to 0 to 100, reading 0 when the query
 * fails.
 */
#include <algorithm>

#include "platform/xpm_update.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {
constexpr int32_t kPathSize = 1024;
}

void Wrapper::StartUpdateCheck(int32_t kind, XString path) {
  char medium[kPathSize] = {};
  // Passing one less than the buffer size leaves the zeroed last byte as terminator. With no path
  // the service gets an empty C string, not a null pointer.
  if (path) EwStringToAnsi(path, medium, kPathSize - 1, '?');
  XPM_UBN_StartCheck(kind, medium);
}

void Wrapper::ConfirmUpdate() { XPM_UBN_ConfirmUpdate(); }

void Wrapper::CancelUpdate() { XPM_UBN_CancelUpdate(); }

int32_t Wrapper::GetUpdateProgress() const {
  int percent = 0;
  if (XPM_UBN_GetProgress(&percent) != 0) return 0;
  return std::clamp(percent, 0, 100);
}

}  // namespace SkinBin
