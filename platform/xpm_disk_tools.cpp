// The simulated USB disk's tools: the disk is the set folder
// "/mnt/removable/usb*" that the recorder records onto; its size is a
// setting, its free space that less the bytes of its files. Formatting and
// the speed test take time on the middleware's timeline and report their
// result; nothing outside the disk's folder is touched.
#include "platform/xpm_disk_tools.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/db_internal.h"
#include "platform/disk_tools_internal.h"
#include "platform/paths.h"
#include "platform/recording_internal.h"
#include "platform/safe_file.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_recording.h"

namespace {

using DiskGuard = std::lock_guard<std::recursive_mutex>;
namespace fs = std::filesystem;

constexpr double kDefaultSpeed = 23.0;

// State of the one simulated disk, with the settings a test can change. The generations number the
// starts, so that a delayed finish can tell whether it still belongs to the current run.
struct DiskTools {
  uint32_t capacity_kb = XPMSIM_DISK_DEFAULT_KB;
  double speed = kDefaultSpeed;
  int format_result = 0;
  bool hold = false;
  bool formatting = false;
  uint32_t format_generation = 0;
  int formats = 0;
  int test = 0;  // 0 idle, 1 running, 2 done
  uint32_t test_generation = 0;
};

DiskTools& Tools() {
  static DiskTools tools;
  return tools;
}

// Gives the host folder for a path of the set, or an empty string when the path cannot be mapped.
std::string DiskHost(const std::string& set_path) {
  char host[4096];
  return TV_MapSetPath(set_path.c_str(), host, sizeof host) == 0 ? host : "";
}

// Bytes of the regular files under the folder; links are not followed. A
// folder that cannot be read counts what was read of it.
uint64_t UsedBytes(const std::string& host, int depth = 0) {
  // Deep trees are cut here, as the media's walks cut them.
  if (depth > 32) return 0;
  uint64_t used = 0;
  SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& entry) {
    const std::string path = host + "/" + entry.name;
    if (entry.kind == SafeFile::NameKind::Folder) {
      used += UsedBytes(path, depth + 1);
    } else if (entry.kind == SafeFile::NameKind::File) {
      struct stat status {};
      // Adds the file's length, not the blocks it takes up on the host; the entry is looked at
      // again, and only a regular file with a positive size counts.
      if (SafeFile::LookAt(path.c_str(), status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        used += static_cast<uint64_t>(status.st_size);
    }
    return true;
  });
  return used;
}

// Used bytes are rounded up to whole kilobytes, so 1025 bytes count as 2 KB. Files that outgrow
// the configured capacity give 0 free rather than an unsigned wrap: 120 KB used of 100 KB is 0.
uint32_t FreeKb(const std::string& disk) {
  uint64_t used_kb = (UsedBytes(DiskHost(disk)) + 1023) / 1024;
  uint32_t capacity = Tools().capacity_kb;
  return used_kb >= capacity ? 0 : capacity - static_cast<uint32_t>(used_kb);
}

// Empties the disk's folder but keeps the folder itself. An entry that cannot be removed is named
// on stderr and the rest are still erased; the format's status does not change for it.
void EraseDisk(const std::string& disk) {
  std::string host = DiskHost(disk);
  if (host.empty()) return;
  // The names are gathered first so that the folder is not changed while it is being walked.
  std::vector<std::string> names;
  SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& entry) {
    names.push_back(entry.name);
    return true;
  });
  for (const std::string& name : names) {
    const fs::path path = fs::path(host) / name;
    std::error_code remove_error;
    fs::remove_all(path, remove_error);
    if (remove_error) std::fprintf(stderr, "simulated disk: cannot erase %s\n", path.c_str());
  }
}

// Delayed end of XPM_USB_Format_Start. It ignores a finish that is out of date; while results are
// held it returns with formatting still set, so another start answers busy.
void FinishFormat(uint32_t generation) {
  DiskTools& tools = Tools();
  if (!tools.formatting || tools.format_generation != generation || tools.hold) return;
  tools.formatting = false;
  // The disk is looked up again because it may have gone since the start; then the report carries
  // XPM_ERR_NO_MEDIA. A configured failure is reported in the same way, and in both cases nothing
  // is erased.
  std::string disk = recording::MountedDisk();
  int status = disk.empty() ? XPM_ERR_NO_MEDIA : tools.format_result;
  if (status == 0) {
    EraseDisk(disk);
    // The disk's rows go with its files: no list names a recording it lost.
    dbsim::DropRecordingsOf(disk);
    ++tools.formats;
  }
  lineup::ReportWords(XPM_KIND_USB_FORMAT, {status});
}

// Delayed end of XPM_USB_Test. After a start, an abort and a second start, the first timer arrives
// with generation 1 while the current one is 2, and is dropped.
void FinishTest(uint32_t generation) {
  DiskTools& tools = Tools();
  if (tools.test != 1 || tools.test_generation != generation || tools.hold) return;
  tools.test = 2;
  std::string disk = recording::MountedDisk();
  // Starts zeroed, so without a disk the sizes, the speed and the file system name stay empty
  // beside the error status.
  XPMSIM_DiskTestReport report{};
  report.test_id = static_cast<int32_t>(generation);
  report.status = disk.empty() ? XPM_ERR_NO_MEDIA : 0;
  if (!disk.empty()) {
    report.total_kb = tools.capacity_kb;
    report.free_kb = FreeKb(disk);
    report.speed = tools.speed;
    std::snprintf(report.file_system, sizeof report.file_system, "%s", "vfat");
  }
  lineup::Report(XPM_KIND_PVR_PERF_STATUS, &report, sizeof report);
}

}  // namespace

namespace disk_tools {

int TestState() { return Tools().test; }
int Formats() { return Tools().formats; }
// Puts the settings back to their defaults as well as the progress of a format or test.
void Reset() { Tools() = DiskTools{}; }

// Answers only for the disk that is mounted now; for another mount point, or null, it returns
// false and leaves the outputs untouched.
bool Space(const char* mount_point, uint32_t* total_kb, uint32_t* free_kb) {
  std::string disk = recording::MountedDisk();
  if (!mount_point || disk.empty() || disk != mount_point) return false;
  *total_kb = Tools().capacity_kb;
  *free_kb = FreeKb(disk);
  return true;
}

}  // namespace disk_tools

extern "C" {

// Only begins the format: the files stay until the delay has passed, and the result comes as a
// report. An injected status is returned before any state changes.
int XPM_USB_Format_Start(void) {
  DiskGuard guard(lineup::Lock());
  lineup::Call call("XPM_USB_Format_Start");
  if (call.Injected()) return call.Done(call.Injected());
  if (recording::MountedDisk().empty()) return call.Done(XPM_ERR_NO_MEDIA);
  DiskTools& tools = Tools();
  if (tools.formatting) return call.Done(XPM_ERR_BUSY);
  tools.formatting = true;
  uint32_t generation = ++tools.format_generation;
  lineup::After(XPMSIM_DISK_FORMAT_MS, [generation] { FinishFormat(generation); });
  return call.Done(0);
}

int XPM_USB_Test(void) {
  DiskGuard guard(lineup::Lock());
  lineup::Call call("XPM_USB_Test");
  if (call.Injected()) return call.Done(call.Injected());
  if (recording::MountedDisk().empty()) return call.Done(XPM_ERR_NO_MEDIA);
  DiskTools& tools = Tools();
  // Only a running test blocks a new one; a finished test, state 2, can be followed directly by
  // another.
  if (tools.test == 1) return call.Done(XPM_ERR_BUSY);
  tools.test = 1;
  uint32_t generation = ++tools.test_generation;
  lineup::After(XPMSIM_DISK_TEST_MS, [generation] { FinishTest(generation); });
  return call.Done(0);
}

// Returns the test to idle without sending a report. The timer still fires, but FinishTest sees
// that no test is running and does nothing.
int XPM_USB_Test_Abort(void) {
  DiskGuard guard(lineup::Lock());
  lineup::Call call("XPM_USB_Test_Abort");
  if (call.Injected()) return call.Done(call.Injected());
  if (Tools().test != 1) return call.Done(XPM_ERR_NOT_RUNNING);
  Tools().test = 0;
  return call.Done(0);
}

// A size of 0 restores the default capacity.
void XPMSIM_SetDiskCapacity(uint32_t kilobytes) {
  DiskGuard guard(lineup::Lock());
  Tools().capacity_kb = kilobytes ? kilobytes : XPMSIM_DISK_DEFAULT_KB;
}

void XPMSIM_SetDiskSpeed(double megabytes_per_second) {
  DiskGuard guard(lineup::Lock());
  Tools().speed = megabytes_per_second;
}

// Read when a format finishes, not when it starts, so it also applies to one already under way.
// Any value but 0 makes the format fail with that status and keeps the files.
void XPMSIM_SetFormatResult(int status) {
  DiskGuard guard(lineup::Lock());
  Tools().format_result = status;
}

void XPMSIM_HoldDiskResults(int hold) {
  DiskGuard guard(lineup::Lock());
  Tools().hold = hold != 0;
}

}  // extern "C"
