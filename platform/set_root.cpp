/*
 * Maps a path of the set to a host path by putting the root, read from the environment at each
 * call, in front.
 */
#include "platform/set_root.h"

#include <cstdlib>

namespace platform {

std::string set_root() {
  const char* root = std::getenv("TV_SET_ROOT");
  if (root == nullptr || *root == '\0') return "./tvroot";
  return root;
}

std::string set_path(std::string_view path) {
  // Refuse any ".." component.
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Compares whole components: "/a/../b" gives an empty result, "/a..b" passes.
    if (path.substr(start, end - start) == "..") return {};
    start = end + 1;
  }
  std::string result = set_root();
  if (!path.empty() && path.front() != '/') result += '/';
  result += path;
  return result;
}

}  // namespace platform
