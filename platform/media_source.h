// Where the media-services stand-in finds its media and their folders. The
// library's browse calls (platform/psl.h) read through the one source set
// here: a scripted table for tests, or a source over real folders. What
// looks at a medium is called on that medium's reader, so the readers of
// several media call a source at once: what one keeps between calls is
// kept under a lock of its own. medium_of and media() look at no medium and
// may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

// What a folder entry is. Files are told apart by what the library plays.
enum class EntryKind : std::uint8_t { Folder, Video, Picture, Music, Flash, Other };

struct Entry {
  EntryKind kind = EntryKind::Other;
  std::string name;   // shown title, without the folder
  std::string uri;    // unique within the medium; a folder's is what list() takes
  std::uint64_t size = 0;  // bytes; 0 for a folder
  std::string date;   // "YYYY-MM-DDTHH:MM:SS", empty when unknown
};

// Medium types of the library: USB storage, media server, anything else.
enum class MediumType : std::uint8_t { Usb = 0, Server = 2, Other = 4 };

struct Medium {
  MediumType type = MediumType::Usb;
  std::string name;   // "usba", a server's friendly name
  std::string uri;    // the medium's root folder, listed with list()
  std::string port;   // USB port, empty for a server
  std::string ip;     // server address, empty for USB
  std::string mac;
  bool supports_paging = true;  // folders answer in blocks of 256
};

// Files of each kind found anywhere on a medium.
struct Availability {
  std::int32_t music = 0;
  std::int32_t pictures = 0;
  std::int32_t movies = 0;
  std::int32_t flash = 0;
};

class Source {
 public:
  virtual ~Source() = default;
  // The media announced now, in the order the medium list shows them.
  virtual std::vector<Medium> media() = 0;
  // A folder's entries in the order they are shown; false when the folder
  // does not exist (a medium pulled out).
  virtual bool list(const std::string& folder_uri, std::vector<Entry>& entries) = 0;
  // The same entries, shared with the source where it keeps them: a folder
  // of 100,000 files is paged and counted without a copy. Null when the
  // folder does not exist. The default lists into a new vector.
  virtual std::shared_ptr<const std::vector<Entry>> listing(const std::string& folder_uri);
  // Counts the files under the medium's root; the default walks list().
  virtual Availability availability(const Medium& medium);
  // What changes whenever the folder's names change, for callers that keep
  // a listing; "" when the source cannot tell (list again each time).
  virtual std::string folder_stamp(const std::string& folder_uri);
  // Whether the file is still in its folder as a list shows it; the default
  // lists the folder. A source over disks answers without opening the file.
  virtual bool holds_file(const std::string& file_uri);
  // The URI of the medium that a URI lies on (the longest medium URI that
  // starts it); "" for one on no medium. Nothing of the medium is looked at.
  virtual std::string medium_of(const std::string& uri);
  // Whether an announced medium can be read now (a server's shared folder is
  // there); looks at the medium, so it is asked on the medium's reader.
  virtual bool present(const Medium& medium);
  // The size of a file as the last listing of its folder gave it, without
  // looking at the medium; false when no kept listing holds the file.
  virtual bool listed_size(const std::string& file_uri, std::uint64_t* size);
  // The folder's entries as its last listing gave them, without looking at
  // the medium; null when none is kept (or it was cut short).
  virtual std::shared_ptr<const std::vector<Entry>> kept_listing(const std::string& folder_uri);
  // Whether the last listing of the folder read it to its end; false when a
  // read of the medium failed part-way (a failing disk), its entries being
  // those read before. Asked on the medium's reader right after listing.
  virtual bool listed_whole(const std::string& folder_uri);
};

// A source from a table: media and folders are put in by hand.
class ScriptedSource final : public Source {
 public:
  void add_medium(const Medium& medium);
  // The medium's folders go with it.
  void remove_medium(const std::string& uri);
  // Replaces the folder's entries.
  void set_folder(const std::string& folder_uri, std::vector<Entry> entries);
  // A folder of `count` files named "<prefix><n>" (n from 0), of one kind.
  void fill_folder(const std::string& folder_uri, int count, EntryKind kind, const std::string& prefix);

  std::vector<Medium> media() override;
  bool list(const std::string& folder_uri, std::vector<Entry>& entries) override;

 private:
  std::vector<Medium> media_;
  std::vector<std::pair<std::string, std::vector<Entry>>> folders_;
};

// The source the library reads; null: no media at all. Setting one while a
// browse request is out answers that request from the new source.
void set_source(std::shared_ptr<Source> source);
std::shared_ptr<Source> source();

}  // namespace platform::media
