// The network applications the service manager runs beside the television.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/tvsm_apps.h"
#include "units/SkinBin/Wrapper.h"
#include "units/Wrapper/Trace.h"

namespace SkinBin {

namespace {

// GetActiveNetAppStatus passes over this type, so the television never counts as the active
// network application.
constexpr int32_t TelevisionApp = 1;
constexpr int32_t WidgetApp = 2;
constexpr int32_t VideoStoreDockApp = 6;
constexpr int32_t InBackground = 0x20;

}  // namespace

// Rebuilds ActiveApps from one raw answer: a 32-bit count followed by packed records, copied out
// with memcpy so that no alignment is assumed. If the buffer can't be allocated, the previous list
// stays as it was.
void Wrapper::RefreshActiveAppStatus() {
  constexpr int32_t capacity = Structures::AllActiveAppStatus::Capacity;
  constexpr size_t size = sizeof(int32_t) + capacity * sizeof(TVSM_ActiveAppStatus);
  auto* answer = static_cast<unsigned char*>(std::malloc(size));
  if (!answer) {
    std::printf("RefreshActiveAppStatus: Out of memory\n");
    std::fflush(stdout);
    return;
  }
  int32_t count = 0;
  // When the call fails the count stays 0, so the list is emptied instead of keeping old entries.
  if (TVSM_GetActiveAppsStatus(answer, size) == 0) std::memcpy(&count, answer, sizeof count);
  // The service manager may report more applications than the answer holds.
  if (count < 0) count = 0;
  // The clamp bounds both the reads from the answer and the writes to Apps.
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) {
    TVSM_ActiveAppStatus entry;
    std::memcpy(&entry, answer + sizeof(int32_t) + static_cast<size_t>(i) * sizeof entry, sizeof entry);
    // A name that fills its field carries no terminator.
    std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    auto* status = Ew::New<Structures::ActiveAppStatus>();
    status->AppType = entry.type;
    status->Name = EwNewStringAnsi(name.c_str());
    status->Status = entry.status;
    ActiveApps.Apps[i] = status;
    EwTrace("%s%i%s%i", EwNewStringAnsi("ActiveAppStatus "), entry.type, EwNewStringAnsi(" status "), entry.status);
  }
  // Clears the slots a shorter list no longer uses: going from 3 applications to 1 sets index 1
  // and up to null.
  for (int32_t i = count; i < capacity; ++i) ActiveApps.Apps[i] = nullptr;
  ActiveApps.Count = count;
  if (count == 0) ::Wrapper::TraceLine::Text("No active app status");
  std::free(answer);
}

// The first match in list order wins. A status of 0x21 has the 0x20 bit set and is skipped, while
// 0x01 is returned; null means no such application.
Structures::ActiveAppStatus* Wrapper::GetActiveNetAppStatus() {
  for (int32_t i = 0; i < ActiveApps.Count && i < Structures::AllActiveAppStatus::Capacity; ++i) {
    Structures::ActiveAppStatus* app = ActiveApps.Apps[i];
    if (app && app->AppType != TelevisionApp && (app->Status & InBackground) == 0) return app;
  }
  return nullptr;
}

// Tests only the entry GetActiveNetAppStatus picks, so a widget application listed behind another
// foreground one gives false.
bool Wrapper::IsYahoo() {
  Structures::ActiveAppStatus* app = GetActiveNetAppStatus();
  return app && app->AppType == WidgetApp;
}

bool Wrapper::IsVuduDock() {
  Structures::ActiveAppStatus* app = GetActiveNetAppStatus();
  return app && app->AppType == VideoStoreDockApp;
}

// Unlike GetActiveNetAppStatus, this also finds the television and applications in the background.
Structures::ActiveAppStatus* Wrapper::GetNetAppStatusById(int32_t id) {
  for (int32_t i = 0; i < ActiveApps.Count && i < Structures::AllActiveAppStatus::Capacity; ++i) {
    Structures::ActiveAppStatus* app = ActiveApps.Apps[i];
    if (app && app->AppType == id) return app;
  }
  return nullptr;
}

XString Wrapper::GetYahooWidgetName() {
  ::Wrapper::TraceLine::Text("GetYahooWidgetName");
  return EwNewStringAnsi("");
}

}  // namespace SkinBin
