#include "platform/media_disks.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/media_read.h"
#include "platform/media_samples.h"
#include "platform/media_servers.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"

namespace platform::media {

namespace {

constexpr std::string_view kRemovablePrefix = "/mnt/removable/";
constexpr std::string_view kServerScheme = "dlna://";
constexpr std::string_view kFileScheme = "file://";

std::mutex& DisksMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, std::string>& PluggedFolders() {
  static std::map<std::string, std::string> folders;
  return folders;
}

bool IsDisk(std::string_view name) {
  const auto& names = DiskNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

enum class Walk { kReached, kMissing, kRefused };

// What a path of a medium names, through the file layer that a medium's
// faults are put under; never a link followed.
bool LookAt(const std::string& path, struct stat* status) { return SafeFile::LookAt(path.c_str(), *status) == 0; }

// Appends the steps of `rest` to the host path, each looked at without
// following it: a link could lead anywhere on the host. Stops at the first
// step that is missing. `last`, when given, receives what the last step is
// (zeroed when there was no step).
Walk WalkWithoutLinks(std::string* path, std::string_view rest, struct stat* last = nullptr) {
  if (last) *last = {};
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\0') != std::string_view::npos) return Walk::kRefused;
    *path += "/";
    *path += part;
    struct stat status {};
    if (!LookAt(*path, &status)) return Walk::kMissing;
    if (S_ISLNK(status.st_mode)) return Walk::kRefused;
    if (last) *last = status;
  }
  return Walk::kReached;
}

// The root of a disk's media as DiskMediaRoot gives it, but the disk's own
// folder is not looked at when it is that root: a step of the walk below it
// shows the disk is in. `*seen` says whether the root was looked at.
std::string DiskRootToWalk(const std::string& disk, bool* seen) {
  {
    std::lock_guard<std::mutex> lock(DisksMutex());
    if (PluggedFolders().find(disk) == PluggedFolders().end()) {
      *seen = false;
      return platform::set_path(std::string(kRemovablePrefix) + disk);
    }
  }
  *seen = true;
  return DiskMediaRoot(disk);
}

// The host root of the medium a URI names and the rest of the URI below it;
// `*root_seen` says whether the root was found to be a folder.
bool SplitMediaUri(std::string_view uri, std::string* root, std::string_view* rest, bool* root_seen) {
  if (uri.substr(0, kFileScheme.size()) == kFileScheme) uri.remove_prefix(kFileScheme.size());
  std::string_view medium;
  bool server = false;
  if (uri.substr(0, kRemovablePrefix.size()) == kRemovablePrefix) {
    uri.remove_prefix(kRemovablePrefix.size());
  } else if (uri.substr(0, kServerScheme.size()) == kServerScheme) {
    uri.remove_prefix(kServerScheme.size());
    server = true;
  } else {
    return false;
  }
  const std::size_t slash = uri.find('/');
  medium = uri.substr(0, slash);
  *rest = slash == std::string_view::npos ? std::string_view() : uri.substr(slash + 1);
  if (!server) {
    if (!IsDisk(medium)) return false;
    *root = DiskRootToWalk(std::string(medium), root_seen);
    return !root->empty();
  }
  *root_seen = true;
  // A share serves only what it lists: hidden entries, such as a disk's
  // recordings database, never.
  for (std::string_view steps = *rest; !steps.empty();) {
    const std::string_view step = steps.substr(0, steps.find('/'));
    if (step.size() > 1 && step.front() == '.') return false;
    steps.remove_prefix(std::min(steps.size(), step.size() + 1));
  }
  for (const NetworkDevice& device : NetworkDevices())
    if (!device.controller && device.name == medium) {
      *root = SetFolderWithoutLinks(device.folder);
      return !root->empty();
    }
  return false;
}

EntryKind KindOfFile(FileKind kind) {
  switch (kind) {
    case FileKind::Video: return EntryKind::Video;
    case FileKind::Picture: return EntryKind::Picture;
    case FileKind::Music: return EntryKind::Music;
    case FileKind::Flash: return EntryKind::Flash;
    default: return EntryKind::Other;
  }
}

// What each file holds, by the file's identity and last change: listing a
// folder again (each page of a browse, each look at a playlist) must not open
// every file of it again. Bounded: a full table starts afresh.
class KindsOfFiles {
 public:
  FileKind Of(const std::string& path, const struct stat& status) {
    const Key key{status.st_dev, status.st_ino};
    const Stamp stamp{status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
                      status.st_ctim.tv_nsec};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = kinds_.find(key);
      if (found != kinds_.end() && found->second.stamp == stamp) return found->second.kind;
    }
    // Read outside the lock: another listing need not wait for this file.
    const FileKind kind = ClassifyFile(path);
    std::lock_guard<std::mutex> lock(mutex_);
    if (kinds_.size() >= kMostFiles) kinds_.clear();
    kinds_[key] = Known{stamp, kind};
    return kind;
  }

 private:
  static constexpr std::size_t kMostFiles = 20000;
  using Key = std::pair<dev_t, ino_t>;
  using Stamp = std::tuple<off_t, std::time_t, long, std::time_t, long>;
  struct Known {
    Stamp stamp;
    FileKind kind;
  };
  std::mutex mutex_;
  std::map<Key, Known> kinds_;
};

KindsOfFiles& KnownKinds() {
  static KindsOfFiles kinds;
  return kinds;
}

constexpr std::int64_t kSettledNs = 100'000'000;

std::string FileDate(const struct stat& status) {
  std::tm parts{};
  const std::time_t when = status.st_mtime;
  if (!gmtime_r(&when, &parts)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

}  // namespace

const std::vector<std::string>& DiskNames() {
  static const std::vector<std::string> names = {"usba", "usbb", "usbc", "usbd", "mmc"};
  return names;
}

int RemovableCode(std::string_view disk) {
  const auto& names = DiskNames();
  const auto found = std::find(names.begin(), names.end(), disk);
  return found == names.end() ? 0 : 242 + static_cast<int>(found - names.begin());
}

bool PlugHostFolder(const std::string& disk, const std::string& host_folder) {
  if (!IsDisk(disk)) return false;
  std::lock_guard<std::mutex> lock(DisksMutex());
  if (host_folder.empty()) {
    PluggedFolders().erase(disk);
    return true;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::canonical(host_folder, error);
  if (error || !IsFolder(absolute.string())) return false;
  PluggedFolders()[disk] = absolute.string();
  return true;
}

std::string DiskMediaRoot(const std::string& disk) {
  if (!IsDisk(disk)) return "";
  // The disk is in while its folder of the set is there; a plugged host
  // folder only changes where its media come from.
  const std::string own = platform::set_path(std::string(kRemovablePrefix) + disk);
  if (!IsFolder(own)) return "";
  std::lock_guard<std::mutex> lock(DisksMutex());
  const auto plugged = PluggedFolders().find(disk);
  return plugged == PluggedFolders().end() ? own : plugged->second;
}

std::string SetFolderWithoutLinks(std::string_view set_folder) {
  std::string path = platform::set_root();
  if (WalkWithoutLinks(&path, set_folder) != Walk::kReached || !IsFolder(path)) return "";
  return path;
}

bool SetPathHasLink(std::string_view set_path) {
  std::string path = platform::set_root();
  return WalkWithoutLinks(&path, set_path) == Walk::kRefused;
}

namespace {

bool Resolve(std::string_view uri, std::string* host_path, struct stat* last) {
  host_path->clear();
  std::string root;
  std::string_view rest;
  bool root_seen = true;
  if (!SplitMediaUri(uri, &root, &rest, &root_seen)) return false;
  std::string path = root;
  struct stat status {};
  if (WalkWithoutLinks(&path, rest, &status) != Walk::kReached) return false;
  // No step was taken (a step's look never gives a mode of 0): the root
  // itself is all there is to see.
  if (!root_seen && status.st_mode == 0 && !IsFolder(root)) return false;
  if (last) *last = status;
  *host_path = path;
  return true;
}

}  // namespace

bool ResolveMediaUri(std::string_view uri, std::string* host_path) { return Resolve(uri, host_path, nullptr); }

bool ResolveMediaFile(std::string_view uri, std::string* host_path) {
  // The walk's look at the last step says what the file is: a regular file
  // is reached by at least one step below the medium's root.
  struct stat status {};
  if (Resolve(uri, host_path, &status) && S_ISREG(status.st_mode)) return true;
  host_path->clear();
  return false;
}

bool MediaFileSize(std::string_view uri, std::uint64_t* size) {
  std::string host;
  struct stat status {};
  if (!Resolve(uri, &host, &status) || !S_ISREG(status.st_mode)) return false;
  *size = status.st_size < 0 ? 0 : static_cast<std::uint64_t>(status.st_size);
  return true;
}

std::vector<Medium> FileSource::media() {
  std::vector<Medium> found;
  for (const std::string& disk : DiskNames()) {
    if (DiskMediaRoot(disk).empty()) continue;
    Medium medium;
    medium.type = MediumType::Usb;
    medium.name = disk;
    medium.uri = std::string(kRemovablePrefix) + disk;
    medium.port = disk;
    found.push_back(medium);
  }
  for (const NetworkDevice& device : NetworkDevices()) {
    if (device.controller) continue;
    Medium medium;
    medium.type = MediumType::Server;
    medium.name = device.name;
    medium.uri = std::string(kServerScheme) + device.name;
    medium.ip = device.address;
    medium.mac = device.mac;
    found.push_back(medium);
  }
  return found;
}

// What a folder's listing was made from: every name of it that was looked
// at and what it was then. A file written over keeps its folder's stamp.
// Any write to a file, or a change of its times, moves its change time.
struct LookedAt {
  std::string name;
  ino_t inode;
  off_t size;
  timespec changed;
};

struct FileSource::Kept {
  std::string stamp;
  std::shared_ptr<const std::vector<Entry>> entries;
  std::vector<LookedAt> looked;
  std::uint64_t used = 0;
  // Read to its end: false when a read of the medium failed part-way.
  bool whole = true;
};

namespace {

bool SameLook(const LookedAt& seen, const struct stat& status) {
  return seen.inode == status.st_ino && seen.size == status.st_size &&
         seen.changed.tv_sec == status.st_ctim.tv_sec && seen.changed.tv_nsec == status.st_ctim.tv_nsec &&
         !S_ISLNK(status.st_mode);
}

// Lists a folder; false when it is no folder of a medium. A read of the
// folder that fails part-way (a failing disk) ends the listing with what
// was read, and `whole` says so.
bool ReadFolder(const std::string& folder_uri, std::vector<Entry>& entries, std::vector<LookedAt>* looked, bool* whole) {
  entries.clear();
  looked->clear();
  *whole = true;
  std::string host;
  struct stat folder {};
  if (!ResolveMediaUri(folder_uri, &host) || !LookAt(host, &folder) || !S_ISDIR(folder.st_mode)) return false;
  std::string base = folder_uri;
  while (!base.empty() && base.back() == '/') base.pop_back();
  bool opened = false;
  const int error = SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& item) {
    opened = true;
    const std::string& name = item.name;
    if (name.empty() || name[0] == '.') return true;
    const std::string path = host + "/" + name;
    struct stat status {};
    if (!LookAt(path, &status) || S_ISLNK(status.st_mode)) return true;  // links are not listed
    looked->push_back(LookedAt{name, status.st_ino, status.st_size, status.st_ctim});
    Entry entry;
    entry.name = name;
    entry.uri = base + "/" + name;
    entry.date = FileDate(status);
    if (S_ISDIR(status.st_mode)) {
      entry.kind = EntryKind::Folder;
    } else if (S_ISREG(status.st_mode)) {
      entry.kind = KindOfFile(KnownKinds().Of(path, status));
      entry.size = static_cast<std::uint64_t>(status.st_size);
      if (entry.kind == EntryKind::Other) return true;
    } else {
      return true;
    }
    entries.push_back(std::move(entry));
    return true;
  });
  if (error != 0) {
    // A folder that cannot even be opened is a folder that cannot be read.
    if (!opened && error == ENOENT) return false;
    *whole = false;
  }
  // Folders first, then files, each by name.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const bool fa = a.kind == EntryKind::Folder, fb = b.kind == EntryKind::Folder;
    return fa != fb ? fa : a.name < b.name;
  });
  return true;
}

// Whether the folder still holds the names looked at, and no other, each
// still what it was. A name added or removed usually moves the folder's own
// time, but a copy that keeps times may set it back.
bool StillAsLookedAt(const std::string& folder_uri, const std::vector<LookedAt>& looked) {
  std::string host;
  if (!ResolveMediaUri(folder_uri, &host)) return false;
  std::vector<std::string> names;
  const int error = SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& item) {
    // As ReadFolder takes them: no hidden name, no link.
    if (!item.name.empty() && item.name[0] != '.' && item.kind != SafeFile::NameKind::Link) names.push_back(item.name);
    return true;
  });
  if (error != 0 || names.size() != looked.size()) return false;
  std::vector<std::string> seen_names;
  seen_names.reserve(looked.size());
  for (const LookedAt& seen : looked) seen_names.push_back(seen.name);
  std::sort(names.begin(), names.end());
  std::sort(seen_names.begin(), seen_names.end());
  if (names != seen_names) return false;
  for (const LookedAt& seen : looked) {
    struct stat status {};
    if (!LookAt(host + "/" + seen.name, &status) || !SameLook(seen, status)) return false;
  }
  return true;
}

}  // namespace

bool FileSource::list(const std::string& folder_uri, std::vector<Entry>& entries) {
  const auto listed = listing(folder_uri);
  if (!listed) {
    entries.clear();
    return false;
  }
  entries = *listed;
  return true;
}

std::shared_ptr<const std::vector<Entry>> FileSource::listing(const std::string& folder_uri) {
  // The stamp is taken before the folder is read: a change while it is read
  // leaves a stamp that no later look matches.
  const std::string stamp = folder_stamp(folder_uri);
  if (!stamp.empty()) {
    std::shared_ptr<const Kept> kept;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = kept_.find(folder_uri);
      if (found != kept_.end() && found->second->stamp == stamp) {
        found->second->used = ++uses_;
        kept = found->second;
      }
    }
    // Looked at again outside the lock: a stat of each file, no file read.
    if (kept && StillAsLookedAt(folder_uri, kept->looked)) return kept->entries;
  }
  auto entries = std::make_shared<std::vector<Entry>>();
  auto made = std::make_shared<Kept>();
  if (!ReadFolder(folder_uri, *entries, &made->looked, &made->whole)) return nullptr;
  // Kept without a stamp too, for the sizes of its files: it is never used
  // again as the folder's listing; nor is one cut short by a failing read.
  made->stamp = made->whole ? stamp : std::string();
  made->entries = entries;
  std::lock_guard<std::mutex> lock(mutex_);
  made->used = ++uses_;
  kept_[folder_uri] = std::move(made);
  // The least recently used go first; the folder just listed stays.
  for (;;) {
    std::size_t held = 0;
    auto oldest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      held += it->second->entries->size();
      if (it->first != folder_uri && (oldest == kept_.end() || it->second->used < oldest->second->used)) oldest = it;
    }
    const bool too_many = kept_.size() > kKeptFolders || held > entries->size() + kKeptEntries;
    if (!too_many || oldest == kept_.end()) break;
    kept_.erase(oldest);
  }
  return entries;
}

std::string FileSource::medium_of(const std::string& uri) {
  std::string_view rest(uri);
  if (rest.substr(0, kFileScheme.size()) == kFileScheme) rest.remove_prefix(kFileScheme.size());
  std::string_view scheme;
  if (rest.substr(0, kRemovablePrefix.size()) == kRemovablePrefix) scheme = kRemovablePrefix;
  else if (rest.substr(0, kServerScheme.size()) == kServerScheme) scheme = kServerScheme;
  else return "";
  rest.remove_prefix(scheme.size());
  const std::string_view name = rest.substr(0, rest.find('/'));
  if (name.empty() || (scheme == kRemovablePrefix && !IsDisk(name))) return "";
  return std::string(scheme) + std::string(name);
}

bool FileSource::present(const Medium& medium) {
  if (medium.type != MediumType::Server) return true;
  // A server shares its folder while it is there, reached without a link.
  for (const NetworkDevice& device : NetworkDevices())
    if (!device.controller && device.name == medium.name) return !SetFolderWithoutLinks(device.folder).empty();
  return false;
}

std::shared_ptr<const std::vector<Entry>> FileSource::kept_listing(const std::string& folder_uri) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = kept_.find(folder_uri);
  if (found == kept_.end() || !found->second->whole) return nullptr;
  return found->second->entries;
}

bool FileSource::listed_whole(const std::string& folder_uri) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = kept_.find(folder_uri);
  return found == kept_.end() || found->second->whole;
}

bool FileSource::listed_size(const std::string& file_uri, std::uint64_t* size) {
  const std::size_t slash = file_uri.rfind('/');
  if (slash == std::string::npos) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = kept_.find(file_uri.substr(0, slash));
  if (found == kept_.end()) return false;
  // Folders first, then files, each by name: a file is found by halving.
  const std::vector<Entry>& entries = *found->second->entries;
  const std::string name = file_uri.substr(slash + 1);
  auto files = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.kind != EntryKind::Folder; });
  auto at = std::lower_bound(files, entries.end(), name, [](const Entry& entry, const std::string& wanted) { return entry.name < wanted; });
  if (at == entries.end() || at->name != name) return false;
  *size = at->size;
  return true;
}

bool FileSource::holds_file(const std::string& file_uri) {
  const std::string name = file_uri.substr(file_uri.rfind('/') + 1);
  std::string host;
  // As list() shows it: no hidden name, a regular file reached without a link.
  return !name.empty() && name[0] != '.' && ResolveMediaFile(file_uri, &host);
}

std::string FileSource::folder_stamp(const std::string& folder_uri) {
  std::string host;
  struct stat status {};
  if (!ResolveMediaUri(folder_uri, &host) || !LookAt(host, &status) || !S_ISDIR(status.st_mode)) return "";
  // A change within the file system's clock tick of the last one may leave
  // the time as it was: a folder changed that recently is not vouched for.
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t changed_ns = std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
  const std::int64_t now_ns = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  if (now_ns - changed_ns < kSettledNs) return "";
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" + std::to_string(changed_ns);
}

std::string EnsureSampleDisk() {
  // Not the recorder's "usba": its presence says whether recordings can be made.
  const std::string root = platform::set_path(std::string(kRemovablePrefix) + "usbb");
  if (root.empty()) return "no set root";
  if (IsFolder(root + "/Photos")) return "";
  return WriteSampleMedia(root);
}

}  // namespace platform::media
