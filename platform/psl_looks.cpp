// What the caller's thread asks of a medium outside the browse answers: a
// file's size, whether the medium answers, and its top entries for the
// console. Each is answered from what the medium's reader listed, or by that
// reader within a bound; the caller's thread never looks at the medium.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/safe_file.h"

namespace platform::psl {
namespace {

// The sizes of the last files a reader looked at outside a listing (a
// pushed file, one whose metadata was read), newest last.
constexpr std::size_t kSizesKept = 64;
struct LookedSizes {
  std::mutex mutex;
  std::deque<std::pair<std::string, std::uint64_t>> sizes;
};
LookedSizes& looked_sizes() {
  static auto* sizes = new LookedSizes;
  return *sizes;
}

bool looked_size(const std::string& uri, std::uint64_t* size) {
  LookedSizes& looked = looked_sizes();
  std::lock_guard<std::mutex> lock(looked.mutex);
  for (auto at = looked.sizes.rbegin(); at != looked.sizes.rend(); ++at)
    if (at->first == uri) {
      *size = at->second;
      return true;
    }
  return false;
}

}  // namespace

void remember_size(const std::string& uri, std::uint64_t size) {
  LookedSizes& looked = looked_sizes();
  std::lock_guard<std::mutex> lock(looked.mutex);
  std::erase_if(looked.sizes, [&](const auto& kept) { return kept.first == uri; });
  looked.sizes.emplace_back(uri, size);
  if (looked.sizes.size() > kSizesKept) looked.sizes.pop_front();
}

bool file_size(const std::string& path, const std::string& recording_host, std::uint64_t* size) {
  auto source = media::source();
  if (source && source->listed_size(path, size)) return true;
  if (looked_size(path, size)) return true;
  auto found = std::make_shared<std::optional<std::uint64_t>>();
  const bool asked = run_briefly(medium_of(path), [path, recording_host, found] {
    std::uint64_t bytes = 0;
    // A medium's file lies where its media are (a host folder plugged in
    // for a disk, a server's shared folder); a recording in the disk's own
    // folder.
    if (media::MediaFileSize(path, &bytes) ||
        (!recording_host.empty() && SafeFile::SizeOf(recording_host.c_str(), bytes) == SafeFile::ReadResult::Ok))
      *found = bytes;
  });
  if (!asked || !found->has_value()) return false;
  *size = **found;
  return true;
}

}  // namespace platform::psl

extern "C" {

int32_t PslMediaMediumAnswers(PslHandle psl, uint32_t object) {
  std::lock_guard<std::mutex> lock(platform::psl::mutex());
  if (!platform::psl::running(psl)) return -1;
  std::string uri;
  std::uint16_t type = 0;
  if (!platform::psl::object_entry(object, &uri, &type)) return -3;
  return platform::psl::reader_held_up(platform::psl::medium_of(uri)) ? 0 : 1;
}

int PSLSIM_MediumTopEntries(const char* medium, char* text, size_t size) {
  if (!medium || !text || size == 0) return -1;
  text[0] = '\0';
  auto source = platform::media::source();
  if (!source) return -1;
  auto listed = std::make_shared<std::optional<std::string>>();
  auto whole = std::make_shared<bool>(true);
  if (!platform::psl::run_patiently(platform::psl::medium_of(medium), [source, folder = std::string(medium), listed, whole] {
        std::vector<platform::media::Entry> entries;
        if (!source->list(folder, entries)) return;
        *whole = source->listed_whole(folder);
        std::string line;
        for (const platform::media::Entry& entry : entries)
          line += (line.empty() ? "" : " ") + entry.name + (entry.kind == platform::media::EntryKind::Folder ? "/" : "");
        *listed = std::move(line);
      }))
    return -2;
  if (!listed->has_value()) return -1;
  std::snprintf(text, size, "%s", (*listed)->c_str());
  if (!*whole) return -3;
  return static_cast<int>(std::min<std::size_t>((*listed)->size(), INT32_MAX));
}

}  // extern "C"
