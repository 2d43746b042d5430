/*
 * Holds the one media source that the program reads through, the default behaviour of a source,
 * and a source filled by hand. The defaults build on list() and media(), so a new source needs
 * only those two and overrides the others when it can answer better. Callers get the current
 * source as a shared pointer taken under a lock.
 */
#include "platform/media_source.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::media {

namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<Source> source;
};

Current& current() {
  static Current instance;
  return instance;
}

// Deep trees are cut here: a loop of links must not hang the walk.
constexpr int kMaxDepth = 32;

// Adds to `found` as it goes down. The medium's root is depth 0 and folders down to depth 32 are
// listed; a folder that cannot be listed adds nothing, and the rest is still counted.
void count_files(Source& source, const std::string& folder, int depth, Availability& found) {
  if (depth > kMaxDepth) return;
  const auto entries = source.listing(folder);
  if (!entries) return;
  for (const Entry& entry : *entries) {
    switch (entry.kind) {
      case EntryKind::Folder: count_files(source, entry.uri, depth + 1, found); break;
      case EntryKind::Music: ++found.music; break;
      case EntryKind::Picture: ++found.pictures; break;
      case EntryKind::Video: ++found.movies; break;
      case EntryKind::Flash: ++found.flash; break;
      case EntryKind::Other: break;
    }
  }
}

}  // namespace

Availability Source::availability(const Medium& medium) {
  Availability found;
  count_files(*this, medium.uri, 0, found);
  return found;
}

std::string Source::folder_stamp(const std::string&) { return ""; }

std::shared_ptr<const std::vector<Entry>> Source::listing(const std::string& folder_uri) {
  auto entries = std::make_shared<std::vector<Entry>>();
  if (!list(folder_uri, *entries)) return nullptr;
  return entries;
}

bool Source::holds_file(const std::string& file_uri) {
  std::vector<Entry> entries;
  // The folder is the URI up to its last '/', and the match is on the whole URI, not on the shown
  // name.
  if (!list(file_uri.substr(0, file_uri.rfind('/')), entries)) return false;
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& entry) { return entry.kind != EntryKind::Folder && entry.uri == file_uri; });
}

std::string Source::medium_of(const std::string& uri) {
  std::string found;
  for (const Medium& medium : media()) {
    // The added "/" keeps "/mnt/usb1/a" from matching a medium at "/mnt/usb". Where one medium
    // lies inside another, the longer URI wins below.
    const bool inside = uri == medium.uri || uri.starts_with(medium.uri + "/");
    if (inside && medium.uri.size() > found.size()) found = medium.uri;
  }
  return found;
}

bool Source::present(const Medium&) { return true; }

// False leaves `size` unwritten, so it must not be read then.
bool Source::listed_size(const std::string&, std::uint64_t*) { return false; }

bool Source::listed_whole(const std::string&) { return true; }

std::shared_ptr<const std::vector<Entry>> Source::kept_listing(const std::string&) { return nullptr; }

void ScriptedSource::add_medium(const Medium& medium) { media_.push_back(medium); }

// Folders are matched by URI with a "/" added, so removing "/usb" leaves the folders of "/usb1" in
// place.
void ScriptedSource::remove_medium(const std::string& uri) {
  std::erase_if(media_, [&](const Medium& medium) { return medium.uri == uri; });
  // Its folders go with it.
  std::erase_if(folders_, [&](const auto& folder) {
    return folder.first == uri || folder.first.starts_with(uri + "/");
  });
}

void ScriptedSource::set_folder(const std::string& folder_uri, std::vector<Entry> entries) {
  for (auto& folder : folders_) {
    if (folder.first == folder_uri) {
      folder.second = std::move(entries);
      return;
    }
  }
  folders_.emplace_back(folder_uri, std::move(entries));
}

void ScriptedSource::fill_folder(const std::string& folder_uri, int count, EntryKind kind, const std::string& prefix) {
  std::vector<Entry> entries;
  // A negative count is raised to 0 here, as the cast would turn it into a huge size. The folder
  // is then set with no entries.
  entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Entry entry;
    entry.kind = kind;
    entry.name = prefix + std::to_string(i);
    entry.uri = folder_uri + "/" + entry.name;
    // Sizes differ from file to file: number 0 has 1000 bytes, number 7 has 1007.
    entry.size = kind == EntryKind::Folder ? 0 : 1000u + static_cast<std::uint64_t>(i);
    entry.date = "2012-01-01T08:00:00";
    entries.push_back(std::move(entry));
  }
  set_folder(folder_uri, std::move(entries));
}

std::vector<Medium> ScriptedSource::media() { return media_; }

// Tables are searched first, so a root that was given entries shows them. For an unknown folder
// the result is false and `entries` stays as it was.
bool ScriptedSource::list(const std::string& folder_uri, std::vector<Entry>& entries) {
  for (const auto& folder : folders_) {
    if (folder.first == folder_uri) {
      entries = folder.second;
      return true;
    }
  }
  // A medium's root without a table is an empty folder.
  for (const Medium& medium : media_) {
    if (medium.uri == folder_uri) {
      entries.clear();
      return true;
    }
  }
  return false;
}

void set_source(std::shared_ptr<Source> source) {
  std::lock_guard<std::mutex> lock(current().mutex);
  current().source = std::move(source);
}

// The returned pointer shares ownership, so a caller can finish with its source even if set_source
// replaces it meanwhile. It is null until a source is set.
std::shared_ptr<Source> source() {
  std::lock_guard<std::mutex> lock(current().mutex);
  return current().source;
}

}  // namespace platform::media
