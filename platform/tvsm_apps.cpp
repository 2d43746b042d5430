/*
 * Keeps an in-process list of running applications and a count of connection resets per
 * application. The TVCTL_ functions fill, clear and read this state, while the TVSM_ functions
 * pack the list into a caller's buffer or raise a count. Each of them holds the one mutex while it
 * touches the state.
 */
#include "platform/tvsm_apps.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/control.h"

namespace {

struct App {
  int32_t type;
  std::string name;
  int32_t status;
};

struct Running {
  std::mutex mutex;
  std::vector<App> apps;
  std::map<int, int> resets;  // application -> connections ended
};

Running& Apps() {
  static Running running;
  return running;
}

}  // namespace

extern "C" {

int TVSM_GetActiveAppsStatus(void* answer, uint32_t size) {
  if (!answer || size < sizeof(int32_t)) return -1;
  Running& running = Apps();
  std::lock_guard<std::mutex> lock(running.mutex);
  auto* bytes = static_cast<unsigned char*>(answer);
  int32_t count = static_cast<int32_t>(running.apps.size());
  std::memcpy(bytes, &count, sizeof count);
  // The count written above is the full number of applications even when fewer entries fit: with
  // three running, 4 + 2 * 520 bytes receive a count of 3 and two entries.
  size_t fit = (size - sizeof count) / sizeof(TVSM_ActiveAppStatus);
  for (size_t i = 0; i < running.apps.size() && i < fit; ++i) {
    TVSM_ActiveAppStatus entry;
    std::memset(&entry, 0, sizeof entry);
    entry.type = running.apps[i].type;
    const std::string& name = running.apps[i].name;
    // A name of 512 bytes or more fills the field; a shorter one ends in the zeros set above.
    std::memcpy(entry.name, name.data(), name.size() < sizeof entry.name ? name.size() : sizeof entry.name);
    entry.status = running.apps[i].status;
    std::memcpy(bytes + sizeof count + i * sizeof entry, &entry, sizeof entry);
  }
  return 0;
}

int TVSM_ResetConnectedApps(int application) {
  std::lock_guard<std::mutex> lock(Apps().mutex);
  ++Apps().resets[application];
  return 0;
}

int TVCTL_ConnectedAppsResets(int application) {
  std::lock_guard<std::mutex> lock(Apps().mutex);
  auto found = Apps().resets.find(application);
  return found == Apps().resets.end() ? 0 : found->second;
}

void TVCTL_ClearActiveApps(void) {
  std::lock_guard<std::mutex> lock(Apps().mutex);
  Apps().apps.clear();
  Apps().resets.clear();
}

void TVCTL_AddActiveApp(int type, const char* name, int status) {
  std::lock_guard<std::mutex> lock(Apps().mutex);
  Apps().apps.push_back({type, name ? name : "", status});
}

}  // extern "C"
