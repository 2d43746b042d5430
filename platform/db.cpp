#include "platform/db.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/safe_file.h"
#include "platform/sim_state.h"

namespace {

constexpr const char* kPowerDownStatus = "/mnt/nvram/power_down_status";
constexpr const char* kSystemLog = "/mnt/nvram/system_log";
// The system log keeps its latest entries within this size.
constexpr std::size_t kSystemLogLimit = 64 * 1024;

void report_refused(const char* path, int error) {
  std::fprintf(stderr, "platform: %s not written: %s\n", path, std::strerror(error));
}

}  // namespace

extern "C" {

int DB_Get_PowerDown_Status(int* status) {
  if (status == nullptr) return -1;
  std::string text;
  switch (SafeFile::ReadSetFile(kPowerDownStatus, 64, text)) {
    case SafeFile::ReadResult::Ok:
      break;
    case SafeFile::ReadResult::Absent:
      *status = static_cast<int>(platform::default_int("db.power_down_status", 1));
      return 0;
    default:
      // A link, FIFO or folder planted there is no status of this set.
      std::fprintf(stderr, "platform: %s cannot be read as a status\n", kPowerDownStatus);
      return -1;
  }
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value < INT_MIN || value > INT_MAX) return -1;
  *status = static_cast<int>(value);
  return 0;
}

// Replaced whole, so a cut while the crash reporter stores it leaves the old
// status or the new one.
int DB_Update_PowerDown_Status(int status) {
  char text[16];
  int length = std::snprintf(text, sizeof text, "%d\n", status);
  int error = SafeFile::ReplaceSetFile(kPowerDownStatus, text, static_cast<std::size_t>(length));
  if (error != 0) report_refused(kPowerDownStatus, error);
  return error == 0 ? 0 : -1;
}

int DB_Update_System_Log(int entry) {
  char text[16];
  int length = std::snprintf(text, sizeof text, "%d\n", entry);
  int error = SafeFile::AppendSetFile(kSystemLog, text, static_cast<std::size_t>(length), kSystemLogLimit);
  if (error != 0) report_refused(kSystemLog, error);
  return error == 0 ? 0 : -1;
}

int DB_update_record_log_starttime(int record_id, const char* start_time) {
  platform::record_request("DB_update_record_log_starttime %d %s", record_id, start_time ? start_time : "");
  return 0;
}

int DB_update_record_log_from_standby(int record_id) {
  platform::record_request("DB_update_record_log_from_standby %d", record_id);
  return 0;
}

}  // extern "C"
