#include "platform/xpm_usb.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"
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
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(host, error)) {
      std::string name = entry.path().filename().string();
      if (entry.is_directory(error) && name.rfind("usb", 0) == 0) partitions.push_back(name);
    }
  }
  std::sort(partitions.begin(), partitions.end());
  *devices = partitions.empty() ? 0 : 1;
  *count = static_cast<int>(partitions.size());
  first_path[0] = second_path[0] = '\0';
  char* paths[2] = {first_path, second_path};
  for (size_t i = 0; i < partitions.size() && i < 2; ++i)
    std::snprintf(paths[i], XPM_USB_PATH_SIZE, "/mnt/removable/%s", partitions[i].c_str());
  call.Out("%d, %d", *devices, *count);
  return call.Done(0);
}

}  // extern "C"
