// The media the stand-in reads from: removable disks as folders under the
// set root ("/mnt/removable/usba" ... "usbd", "mmc"), a host folder plugged
// in read only in a disk's place, and the folders of the simulated media
// servers. Every path into a medium is resolved here, a server's shared
// folder too, without a ".." or a link: nothing leads out of the media.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media_source.h"

namespace platform::media {

// "usba" ... "usbd" and "mmc", in the order the medium list shows them.
const std::vector<std::string>& DiskNames();
// The removable code of a disk (242 "usba" ... 246 "mmc"); 0 for another name.
int RemovableCode(std::string_view disk);

// Media of `disk` come from `host_folder` (read only) instead of the disk's
// own folder; its recordings stay where they are. An empty folder undoes it.
// False for an unknown disk or a folder that does not exist.
bool PlugHostFolder(const std::string& disk, const std::string& host_folder);
// The host folder holding the disk's media; "" while the disk is out.
std::string DiskMediaRoot(const std::string& disk);

// The host path of a media URI: "/mnt/removable/<disk>/...", the same as a
// "file://" URI, or "dlna://<server>/...". False (and "") for a URI outside
// every medium, a ".." component, or a link anywhere below the medium's root.
bool ResolveMediaUri(std::string_view uri, std::string* host_path);
// As ResolveMediaUri, for a regular file only: no folder, FIFO or device.
bool ResolveMediaFile(std::string_view uri, std::string* host_path);
// The size of the regular file a media URI resolves to as ResolveMediaFile
// does, from the same look at each step (asked on every move of a media
// list); false when it does not so resolve.
bool MediaFileSize(std::string_view uri, std::uint64_t* size);

// The host folder of a set path reached from the set's root without a link
// or ".."; "" when it is not so reached or is no folder. A media server's
// shared folder is reached so, as a disk's files are.
std::string SetFolderWithoutLinks(std::string_view set_folder);
// Whether a step of the set path, as far as it exists, is a link.
bool SetPathHasLink(std::string_view set_path);

// The media source over real folders: disks that are in, then the servers
// of the description file (present while their shared folders are).
class FileSource final : public Source {
 public:
  std::vector<Medium> media() override;
  bool list(const std::string& folder_uri, std::vector<Entry>& entries) override;
  // Keeps the listings of the last folders listed while their stamps hold:
  // each page of a browse and each count of a folder would read the whole
  // folder again.
  std::shared_ptr<const std::vector<Entry>> listing(const std::string& folder_uri) override;
  std::string folder_stamp(const std::string& folder_uri) override;
  // What the file holds is not read.
  bool holds_file(const std::string& file_uri) override;
  std::string medium_of(const std::string& uri) override;
  bool present(const Medium& medium) override;
  bool listed_size(const std::string& file_uri, std::uint64_t* size) override;
  bool listed_whole(const std::string& folder_uri) override;
  std::shared_ptr<const std::vector<Entry>> kept_listing(const std::string& folder_uri) override;

  // At most this many folders, and past the newest one this many entries
  // in all, are kept.
  static constexpr std::size_t kKeptFolders = 8;
  static constexpr std::size_t kKeptEntries = 100000;

 private:
  struct Kept;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Kept>> kept_;
  std::uint64_t uses_ = 0;
};

// Writes the sample media into the default media disk ("usbb", beside the
// recorder's "usba") unless it already holds a "Photos" folder; "" on
// success or when there was nothing to do.
std::string EnsureSampleDisk();

}  // namespace platform::media
