// Control of the simulated USB disk's tools, for tests: the disk's size and
// speed, the result a format reports, and a disk that never answers. The
// format (XPM_USB_Format_Start) and the speed test (XPM_USB_Test) are
// declared with the recorder (xpm_recording.h); both report their result
// on the middleware's timeline: the format XPM_KIND_USB_FORMAT after
// XPMSIM_DISK_FORMAT_MS, the speed test XPM_KIND_PVR_PERF_STATUS after
// XPMSIM_DISK_TEST_MS.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XPMSIM_DISK_FORMAT_MS 3000
#define XPMSIM_DISK_TEST_MS 5000
// The simulated disk holds 500 GB; its free space is that less its files.
#define XPMSIM_DISK_DEFAULT_KB 488281250u

// Capacity of the disk in KB (0 restores the default).
void XPMSIM_SetDiskCapacity(uint32_t kilobytes);
// Read/write speed the next speed tests measure, in MB/s (default 23).
void XPMSIM_SetDiskSpeed(double megabytes_per_second);
// Status the next formats report: 0 erases the disk, any other leaves it.
void XPMSIM_SetFormatResult(int status);
// 1: the format and the speed test start but never report, as a disk that
// hangs; 0 lets them report again.
void XPMSIM_HoldDiskResults(int hold);
// The XPM_KIND_PVR_PERF_STATUS payload: test id, status, total and free KB,
// the speed (MB/s) at byte 16 and the file-system name from byte 24.
typedef struct {
  int32_t test_id;
  int32_t status;
  uint32_t total_kb;
  uint32_t free_kb;
  double speed;
  char file_system[16];
} XPMSIM_DiskTestReport;

#ifdef __cplusplus
}
#endif
