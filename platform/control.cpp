#include "platform/control.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/sim_clock.h"
#include "platform/sim_internal.h"
#include "platform/sim_state.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/factory_board.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_worker.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_network.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "platform/xpm_sysinfo.h"
#include "platform/xpm_tvstate.h"
#include "platform/xpm_update.h"

extern "C" {

void TVCTL_ResetPlatform(void) {
  // The line-up's report thread first: nothing may report while the rest
  // resets; the factory state that follows is not kept.
  XPMSIM_StopThread();
  XPMSIM_KeepState(0);
  XPMSIM_SetReportSink(nullptr, nullptr);
  // The media library's reading of the last set's files ends here, not
  // while the next set is made or the process exits.
  platform::psl::finish_preparations();
  // The media library with its renderer (access control, approved
  // controllers, maximum volume) and its lists, as the set starts.
  PSLSIM_Reset();
  platform::reset_middleware();
  platform::reset_service_manager();
  platform::reset_power();
  TVCTL_ClearActiveApps();
  XPMSIM_ResetNetwork();
  XPMSIM_ResetIdentity();
  XPMSIM_ResetFactoryBoard();
  XPMSIM_ResetUpdateService();
  TVCTL_SetResourceLockResult(-1000);
  TVCTL_SetStandbyMode(-1000);
  platform::set_mount_fails(false);
  for (int raw = 0; raw < 512; ++raw) TVCTL_SetCecRelay(raw, 0, 2);
  // The tuner, the settings and the recorder go back to the data files and
  // the factory values, with their call logs off and emptied.
  XPMSIM_LoadLineup(nullptr, nullptr, 0);
  XPMSIM_SetCallRecording(0);
  XPMSIM_ResetSettings();
  XPMSIM_ResetRecording();
  XPMSIM_ResetTVState();
  XPMSIM_ResetGuide();
  XPMSIM_ResetRatingRegion();
  XPMSIM_ResetStatus();
  XPMSIM_ResetSysInfo();
  XPMSIM_Reset3D();
  DBSIM_LoadRecords(nullptr, nullptr, 0);
  DBSIM_ResetSchedule();
  DBSIM_SetCallRecording(0);
  platform::clear_requests();
}

void TVCTL_UseManualClock(int on) { platform::clock::set_manual(on != 0); }
void TVCTL_AdvanceClock(uint32_t milliseconds) { platform::clock::advance_us(static_cast<std::uint64_t>(milliseconds) * 1000u); }

int TVCTL_WaitForTimedWaiters(int count, int timeout_ms) {
  for (int waited = 0; platform::clock::timed_waiters() < count; ++waited) {
    if (waited >= timeout_ms) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}

int TVCTL_ClockSettled(int min_waiters) { return platform::clock::settled(min_waiters) ? 1 : 0; }

int TVCTL_StateLeftBehind(char* text, size_t size) {
  std::string left;
  auto add = [&left](bool taken, const char* what) {
    if (!taken) return;
    if (!left.empty()) left += ", ";
    left += what;
  };
  add(platform::clock::manual(), "the set's clock is held by hand");
  add(XPMSIM_ThreadRunning() != 0, "the line-up's report thread runs");
  add(XPMSIM_HasReportSink() != 0, "a line-up report sink is set");
  add(platform::media::source() != nullptr, "the media library reads another source");
  if (text && size) std::snprintf(text, size, "%s", left.c_str());
  return left.empty() ? 0 : 1;
}

void TVCTL_SetMountFails(int fails) { platform::set_mount_fails(fails != 0); }
int TVCTL_RunStatus(void) { return platform::current_run_status(); }
int TVCTL_LiveThreadCount(void) { return platform::live_thread_count(); }

int TVCTL_RequestCount(void) { return static_cast<int>(platform::requests().size()); }

int TVCTL_GetRequest(int index, char* line, size_t size) {
  auto lines = platform::requests();
  if (line == nullptr || size == 0 || index < 0 || static_cast<std::size_t>(index) >= lines.size()) return 0;
  const std::string& text = lines[static_cast<std::size_t>(index)];
  std::size_t copied = text.size() < size ? text.size() : size - 1;
  std::memcpy(line, text.data(), copied);
  line[copied] = '\0';
  return 1;
}

int TVCTL_HasRequest(const char* prefix) {
  if (prefix == nullptr) return 0;
  std::size_t length = std::strlen(prefix);
  for (const std::string& line : platform::requests())
    if (line.compare(0, length, prefix) == 0) return 1;
  return 0;
}

void TVCTL_ClearRequests(void) { platform::clear_requests(); }

}  // extern "C"
