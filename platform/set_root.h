// Where the simulated set's file system lives on the host. Every absolute
// path of the set ("/mnt/...", "/ZELK/...", "/proc/cmdline") is resolved
// below this root, so nothing touches the host's own /mnt, /dev or /proc.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Root chosen by TV_SET_ROOT, "./tvroot" when unset or empty.
std::string set_root();

// Host path of an absolute path of the set; a relative path is taken as
// relative to the root too. ".." components are refused (empty result) so a
// path from outside cannot leave the root.
std::string set_path(std::string_view set_absolute_path);

}  // namespace platform
