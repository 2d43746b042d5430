/*
 * Simulates the service manager that starts and stops the application, with one process-wide state
 * under one mutex. The application loops: TVSM_Standby blocks until a run is wanted and opens a
 * round, and TVSM_WaitForStandby blocks until that round is to end. The TVCTL calls act from the
 * other side: they change the wanted state, wake those waits, and pass commands, keys and display
 * states to the registered callbacks. In return, the application's reports are kept for reading
 * back, and changes of watched registers go out as queued events. Callbacks run with the mutex
 * released, because it is not recursive and they may call back in here.
 */
#include "platform/tvsm.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/db.h"
#include "platform/sim_clock.h"
#include "platform/sim_internal.h"
#include "platform/sim_state.h"
#include "platform/xpm_event_kinds.h"

namespace platform {
namespace {

constexpr std::uint32_t kRegisterTableChanged = XPM_KIND_REPORT_REGISTER_TABLE_CHANGED;
// TVSM_ReportAsyncEvent refuses a longer block outright. One within the limit may still be stored
// cut to the size of TVCTL_AsyncEvent::block.
constexpr std::size_t kLargestRecordedBlock = 4096;
// The service manager's launch request: kind, name, mode.
constexpr int kLaunchAppEvent = 21;
constexpr std::size_t kLaunchNameSize = 512;
// 4 bytes of kind, 512 of name and 4 of mode.
constexpr uint32_t kLaunchRequestSize = 520;
// Reports kept for reading back; a long run keeps only the newest.
constexpr std::size_t kReportLimit = 1000;

struct ServiceManager {
  std::mutex mutex;
  std::condition_variable changed;
  bool loaded = false;
  bool run_wanted = true;
  bool shut_down = false;
  bool in_round = false;
  int rounds = 0;
  // Take-downs are counted so a stop followed at once by a new run still
  // ends the round in progress.
  int stop_requests = 0;
  // The value of stop_requests when the current round began. If that was 3, a stop makes the count
  // 4 and a new run leaves it there, so the round still ends.
  int stop_mark = 0;
  int launched_app_id = 0;
  void* command_context = nullptr;
  TVSM_CommandCallback command_callback = nullptr;
  void* key_context = nullptr;
  TVSM_KeyCallback key_callback = nullptr;
  void* osd_context = nullptr;
  TVSM_OsdStateCallback osd_callback = nullptr;
  // The newest kReportLimit, each holding only its own bytes: most reports
  // carry a word or nothing, and a full-sized block each made the list a
  // megabyte that filled over a long run.
  struct Report {
    int application;
    int event;
    uint32_t length;
    std::string bytes;
  };
  std::deque<Report> async_events;
  std::map<std::string, std::string> registers;
  std::set<std::string> watched;
  int window_id_application = -1;
  uint32_t window_id = 0;
  bool fail_reports = false;

  // Callers hold the mutex. The flag lets this run once until the next reset, so the defaults do
  // not overwrite registers or a launched id that were set later.
  void load_defaults() {
    if (loaded) return;
    loaded = true;
    run_wanted = default_int("tvsm.start_running", 1) != 0;
    launched_app_id = static_cast<int>(default_int("tvsm.launched_app_id", 0));
    for (const auto& [key, value] : defaults_with_prefix("register.")) registers[key] = value;
  }
};

ServiceManager& manager() {
  static ServiceManager instance;
  return instance;
}

// Stores a register and, when someone watches it, reports the change; the
// report is queued, never delivered under the service manager's lock.
int put_register(const std::string& key, const std::string& value) {
  auto& sm = manager();
  bool notify = false;
  {
    std::lock_guard<std::mutex> lock(sm.mutex);
    sm.load_defaults();
    // The old value is compared before it is overwritten. A key not held yet counts as different,
    // even with an empty value, while storing the same text again raises no event.
    auto it = sm.registers.find(key);
    bool differs = it == sm.registers.end() || it->second != value;
    sm.registers[key] = value;
    notify = differs && sm.watched.count(key) != 0;
  }
  if (notify) queue_middleware_event(0, kRegisterTableChanged, key.c_str(), static_cast<std::uint32_t>(key.size() + 1));
  return 0;
}

}  // namespace

// run_wanted, launched_app_id and the default registers come from load_defaults, which does its
// work only because loaded was cleared first. The context pointers may stay, since the senders do
// not use them without a callback.
void reset_service_manager() {
  auto& sm = manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.loaded = false;
  sm.shut_down = false;
  sm.in_round = false;
  sm.rounds = 0;
  sm.stop_requests = 0;
  sm.stop_mark = 0;
  sm.command_callback = nullptr;
  sm.key_callback = nullptr;
  sm.osd_callback = nullptr;
  sm.async_events.clear();
  sm.registers.clear();
  sm.watched.clear();
  sm.window_id_application = -1;
  sm.window_id = 0;
  sm.fail_reports = false;
  sm.load_defaults();
  sm.changed.notify_all();
}

}  // namespace platform

extern "C" {

int TVSM_Standby(void) {
  auto& sm = platform::manager();
  std::unique_lock<std::mutex> lock(sm.mutex);
  sm.load_defaults();
  // run_wanted stays true throughout a round, so after a stop followed by a new run the next call
  // does not block here.
  platform::clock::wait_until(lock, sm.changed, UINT64_MAX, [&] { return sm.run_wanted || sm.shut_down; });
  if (sm.shut_down) return 0;
  sm.in_round = true;
  // Stops counted up to this point do not end the new round.
  sm.stop_mark = sm.stop_requests;
  ++sm.rounds;
  sm.changed.notify_all();
  return 1;
}

void TVSM_WaitForStandby(void) {
  auto& sm = platform::manager();
  std::unique_lock<std::mutex> lock(sm.mutex);
  // A stop that arrives before this call is not lost: the count already differs from the mark, and
  // the wait ends at once.
  platform::clock::wait_until(lock, sm.changed, UINT64_MAX, [&] { return sm.stop_requests != sm.stop_mark || sm.shut_down; });
  sm.in_round = false;
  sm.changed.notify_all();
}

int TVSM_RegisterProcessCommandCallback(void* context, int enable, TVSM_CommandCallback callback) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.command_context = context;
  // Disabling stores null whatever callback is passed, and the senders then return 0. Callback and
  // context change under one lock, so a sender never copies a mixed pair.
  sm.command_callback = enable ? callback : nullptr;
  platform::record_request("TVSM_RegisterProcessCommandCallback %d", enable);
  return 0;
}

int TVSM_RegisterKeyReceivedCallback(void* context, int enable, TVSM_KeyCallback callback) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.key_context = context;
  sm.key_callback = enable ? callback : nullptr;
  platform::record_request("TVSM_RegisterKeyReceivedCallback %d", enable);
  return 0;
}

int TVSM_RegisterOsdStateCallback(void* context, int enable, TVSM_OsdStateCallback callback) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.osd_context = context;
  sm.osd_callback = enable ? callback : nullptr;
  platform::record_request("TVSM_RegisterOsdStateCallback %d", enable);
  return 0;
}

int TVSM_RegisterWindowID(int application, uint32_t window_id) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.window_id_application = application;
  sm.window_id = window_id;
  platform::record_request("TVSM_RegisterWindowID %d %u", application, window_id);
  return 0;
}

// Returns 1 when the report was kept and 0 when it was refused. A refused report leaves no line in
// the request log.
int TVSM_ReportAsyncEvent(int application, int event, const void* block, uint32_t length) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  if (sm.fail_reports) return 0;
  if (length > platform::kLargestRecordedBlock || (block == nullptr && length != 0)) return 0;
  std::size_t stored = length < sizeof TVCTL_AsyncEvent::block ? length : sizeof TVCTL_AsyncEvent::block;
  sm.async_events.push_back({application, event, length, stored != 0 ? std::string(static_cast<const char*>(block), stored) : std::string()});
  // Dropping the oldest report moves the others down by one, so an index does not name the same
  // report for good.
  if (sm.async_events.size() > platform::kReportLimit) sm.async_events.pop_front();
  platform::record_request("TVSM_ReportAsyncEvent %d %d %u", application, event, length);
  // The exact length makes the fixed offsets below valid: kind at 0, name at 4, mode at 516. They
  // are read from the caller's block, because the stored copy may be shorter.
  if (event == platform::kLaunchAppEvent && length == platform::kLaunchRequestSize) {
    // A launch request: kind, a 512-byte name (its terminator not trusted), mode.
    int32_t kind = 0, mode = 0;
    const auto* bytes = static_cast<const char*>(block);
    std::memcpy(&kind, bytes, sizeof kind);
    std::string name(bytes + 4, strnlen(bytes + 4, platform::kLaunchNameSize));
    std::memcpy(&mode, bytes + 4 + platform::kLaunchNameSize, sizeof mode);
    platform::record_request("TVSM_LaunchApp %d %.*s %d", kind, 120, name.c_str(), mode);
  }
  return 1;
}

int TVSM_GetLaunchedAppId(int* id) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.load_defaults();
  if (sm.launched_app_id == 0) return 0;
  if (id != nullptr) *id = sm.launched_app_id;
  return 1;
}

// A missing key gives -1 but still writes an empty string. With bad arguments nothing is written.
int TVSM_RegisterTableGetString(const char* key, char* value, int size) {
  if (key == nullptr || value == nullptr || size <= 0) return -1;
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.load_defaults();
  auto it = sm.registers.find(key);
  std::string text = it == sm.registers.end() ? std::string() : it->second;
  // One byte is kept for the terminator: with size 4, "hello" comes back as "hel", and the result
  // is still 0.
  std::size_t copied = text.size() < static_cast<std::size_t>(size) ? text.size() : static_cast<std::size_t>(size) - 1;
  std::memcpy(value, text.data(), copied);
  value[copied] = '\0';
  return it == sm.registers.end() ? -1 : 0;
}

int TVSM_RegisterTablePutString(const char* key, const char* value, int length) {
  if (key == nullptr || value == nullptr || length < 0) return -1;
  platform::record_request("TVSM_RegisterTablePutString %s", key);
  // The value need not be terminated: reading stops after length bytes or at an earlier NUL.
  return platform::put_register(key, std::string(value, strnlen(value, static_cast<std::size_t>(length))));
}

int TVSM_RegisterTableGetFloat(const char* key, float* value) {
  if (key == nullptr || value == nullptr) return -1;
  char text[64];
  // No lock is held here, because the string getter takes the mutex itself.
  if (TVSM_RegisterTableGetString(key, text, sizeof text) != 0) return -1;
  char* end = nullptr;
  float parsed = std::strtof(text, &end);
  if (end == text) return -1;
  *value = parsed;
  return 0;
}

int TVSM_RegisterTablePutFloat(const char* key, float value) {
  if (key == nullptr) return -1;
  char text[64];
  // %g keeps six significant digits, so 1234567 is stored as "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  platform::record_request("TVSM_RegisterTablePutFloat %s", key);
  return platform::put_register(key, text);
}

int TVSM_RegisterTableRegisterValueChangeNotice(const char* key, int) {
  if (key == nullptr) return -1;
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  // This is a set, so a key watched twice is released by a single unregister.
  sm.watched.insert(key);
  return 0;
}

int TVSM_RegisterTableUnregisterValueChangeNotice(const char* key, int) {
  if (key == nullptr) return -1;
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.watched.erase(key);
  return 0;
}

// ---- control side ----

void TVCTL_ServiceManagerRun(void) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.load_defaults();
  // This does not undo a shutdown: shut_down is cleared only by reset_service_manager, and until
  // then TVSM_Standby returns 0.
  sm.run_wanted = true;
  sm.changed.notify_all();
}

// Taking the application down: the terminate command first, then the release
// of TVSM_WaitForStandby, as the set's service manager does.
static void take_down(bool shut_down) {
  // Switching the set off in order is a normal power-down; the next wake-up
  // reads it back (a crash on the way down stores its own status after it).
  if (shut_down) DB_Update_PowerDown_Status(1);
  // Sent before the lock is taken, since TVCTL_SendCommand locks the same mutex. The callback has
  // returned before the stop is counted, so the application sees the command ahead of the release.
  TVCTL_SendCommand(TVSM_COMMAND_TERMINATE, nullptr, 0);
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.run_wanted = false;
  ++sm.stop_requests;
  if (shut_down) sm.shut_down = true;
  sm.changed.notify_all();
}

void TVCTL_ServiceManagerStop(void) { take_down(false); }
void TVCTL_ServiceManagerShutdown(void) { take_down(true); }

int TVCTL_ServiceManagerRounds(void) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  return sm.rounds;
}

// Rounds are counted when they start. Arguments 2 and 0 are met once the second round has begun
// and ended, 2 and 1 while the second or a later one runs. The result is 0 when the time runs out
// first.
int TVCTL_WaitForRound(int round, int in_round, int timeout_ms) {
  auto& sm = platform::manager();
  std::unique_lock<std::mutex> lock(sm.mutex);
  return platform::clock::wait_until(lock, sm.changed, platform::clock::deadline_after_ms(timeout_ms),
                           [&] { return sm.rounds >= round && sm.in_round == (in_round != 0); })
             ? 1
             : 0;
}

int TVCTL_SendCommand(uint32_t command, const void* data, uint32_t length) {
  auto& sm = platform::manager();
  TVSM_CommandCallback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(sm.mutex);
    callback = sm.command_callback;
    context = sm.command_context;
  }
  if (callback == nullptr) return 0;
  callback(context, command, data, length);
  // The 1 says that a callback was called, not what it made of the command.
  return 1;
}

int TVCTL_SendServiceManagerKey(uint32_t key) {
  auto& sm = platform::manager();
  TVSM_KeyCallback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(sm.mutex);
    callback = sm.key_callback;
    context = sm.key_context;
  }
  if (callback == nullptr) return 0;
  callback(context, key);
  return 1;
}

int TVCTL_SendOsdState(uint32_t state) {
  auto& sm = platform::manager();
  TVSM_OsdStateCallback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(sm.mutex);
    callback = sm.osd_callback;
    context = sm.osd_context;
  }
  if (callback == nullptr) return 0;
  callback(context, state);
  return 1;
}

int TVCTL_AsyncEventCount(void) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  return static_cast<int>(sm.async_events.size());
}

int TVCTL_GetAsyncEvent(int index, TVCTL_AsyncEvent* report) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  if (report == nullptr || index < 0 || static_cast<std::size_t>(index) >= sm.async_events.size()) return 0;
  const auto& kept = sm.async_events[static_cast<std::size_t>(index)];
  *report = TVCTL_AsyncEvent{};
  report->application = kept.application;
  report->event = kept.event;
  report->length = kept.length;
  report->stored = static_cast<uint32_t>(kept.bytes.size());
  // The copy fits because TVSM_ReportAsyncEvent has already cut the bytes to the size of this
  // block.
  if (!kept.bytes.empty()) std::memcpy(report->block, kept.bytes.data(), kept.bytes.size());
  return 1;
}

void TVCTL_SetLaunchedAppId(int id) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  // Without this, the first later call that loads the defaults would replace the id set here.
  sm.load_defaults();
  sm.launched_app_id = id;
}

void TVCTL_FailAsyncReports(int fail) {
  auto& sm = platform::manager();
  std::lock_guard<std::mutex> lock(sm.mutex);
  sm.fail_reports = fail != 0;
}

int TVCTL_SetRegister(const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return -1;
  // This takes the same path as the application's own writes, so a watched key is reported as
  // changed. Unlike those writes, it adds no line to the request log.
  return platform::put_register(key, value);
}

}  // extern "C"
