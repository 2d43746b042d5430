#include "platform/db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/set_root.h"
#include "platform/sim_state.h"

namespace {

// Written with plain system calls: the crash reporter stores the status from
// a signal handler.
std::string nvram_file(const char* name) {
  std::string directory = platform::set_path("/mnt/nvram");
  mkdir(platform::set_root().c_str(), 0755);
  mkdir(platform::set_path("/mnt").c_str(), 0755);
  mkdir(directory.c_str(), 0755);
  return directory + "/" + name;
}

int write_text(const std::string& path, const char* text, bool append) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
  if (fd < 0) return -1;
  std::size_t length = std::strlen(text);
  bool ok = write(fd, text, length) == static_cast<ssize_t>(length);
  ok = fsync(fd) == 0 && ok;
  close(fd);
  return ok ? 0 : -1;
}

}  // namespace

extern "C" {

int DB_Get_PowerDown_Status(int* status) {
  if (status == nullptr) return -1;
  std::FILE* in = std::fopen(nvram_file("power_down_status").c_str(), "r");
  if (in == nullptr) {
    *status = static_cast<int>(platform::default_int("db.power_down_status", 1));
    return 0;
  }
  int value = 0;
  bool read = std::fscanf(in, "%d", &value) == 1;
  std::fclose(in);
  if (!read) return -1;
  *status = value;
  return 0;
}

int DB_Update_PowerDown_Status(int status) {
  char text[16];
  std::snprintf(text, sizeof text, "%d\n", status);
  return write_text(nvram_file("power_down_status"), text, false);
}

int DB_Update_System_Log(int entry) {
  char text[16];
  std::snprintf(text, sizeof text, "%d\n", entry);
  return write_text(nvram_file("system_log"), text, true);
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
