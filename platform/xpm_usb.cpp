/*
 * Answers which USB partitions are mounted by listing folders of the simulated set, and plays the
 * insertion of a medium for tests. Both calls map a set path to a host path, walk that folder and
 * sort the names found. They hold the lineup lock throughout, and no list is kept between calls,
 * so each answer reflects the folders at that moment.
 */
#include "platform/xpm_usb.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_lineup.h"

extern "C" {

int XPM_Get_USB_MountPoint_Count(int* devices, int* count, char* first_path, char* second_path) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("XPM_Get_USB_MountPoint_Count");
  if (call.Injected()) return call.Done(call.Injected());
  if (!devices || !count || !first_path || !second_path) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  char host[4096];
  std::vector<std::string> partitions;
  if (TV_MapSetPath("/mnt/removable", host, sizeof host) == 0) {
    SafeFile::WalkFolder(host, [&](const SafeFile::FolderName& entry) {
      if (entry.kind == SafeFile::NameKind::Folder && entry.name.rfind("usb", 0) == 0) partitions.push_back(entry.name);
      return true;
    });
  }
  // Sorting makes the result independent of the walk's order: usbb found before usba still gives
  // usba as the first path.
  std::sort(partitions.begin(), partitions.end());
  *devices = partitions.empty() ? 0 : 1;
  *count = static_cast<int>(partitions.size());
  // Both buffers are emptied first, so a path without a partition reads as an empty string.
  first_path[0] = second_path[0] = '\0';
  char* paths[2] = {first_path, second_path};
  // Only two paths fit, but the count above stays complete: three partitions give count 3.
  for (size_t i = 0; i < partitions.size() && i < 2; ++i)
    std::snprintf(paths[i], XPM_USB_PATH_SIZE, "/mnt/removable/%s", partitions[i].c_str());
  call.Out("%d, %d", *devices, *count);
  return call.Done(0);
}

int XPMSIM_InsertUSBMedium(const char* name) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  std::string medium = name ? name : "";
  // One folder under /mnt/removable, nothing that climbs out of it.
  if (medium.size() < 4 || medium.size() > 16 || medium.rfind("usb", 0) != 0 ||
      medium.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
    return -1;
  std::string folder = "/mnt/removable/" + medium;
  char host[4096];
  std::error_code error;
  if (TV_MapSetPath(folder.c_str(), host, sizeof host) != 0 || !std::filesystem::is_directory(host, error)) return -1;
  std::vector<std::string> updates;
  SafeFile::WalkFolder(host, [&](const SafeFile::FolderName& entry) {
    const std::string& file = entry.name;
    if (entry.kind == SafeFile::NameKind::File && file.size() > 4 && file.compare(file.size() - 4, 4, ".tvu") == 0)
      updates.push_back(file);
    return true;
  });
  // A medium without an update file is still taken; it just causes no report.
  if (updates.empty()) return 0;
  std::sort(updates.begin(), updates.end());
  std::string path = folder + "/" + updates.front();
  // The size includes the closing NUL: "/mnt/removable/usba/a.tvu" has 25 characters and is
  // reported as 26 bytes.
  lineup::Report(XPM_KIND_UBN_MEDIA_INSERTED, path.c_str(), static_cast<uint32_t>(path.size() + 1));
  return 0;
}

}  // extern "C"
