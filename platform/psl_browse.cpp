// The media library's browsing and playlists over the current media source.
// Lists and converted entries are library objects with handles, counted so
// that tests can see each one freed exactly once. A browse answer is made
// when it falls due on the set's clock, its folder read on the library's own
// thread, and handed over by PslMediaDispatch on the caller's thread.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/sim_clock.h"

namespace platform::psl {
namespace {

using media::Entry;
using media::EntryKind;
using media::Medium;
using media::MediumType;

constexpr int32_t kNotRunning = -1, kBadArgument = -2, kNoEntry = -3, kTooLong = -4;
// Folders that page answer in blocks of this many entries.
constexpr int32_t kPageSize = 256;

// One entry of a library list, as the library keeps it.
struct Record {
  int32_t kind = PSL_OBJECT_ITEM;
  uint16_t type = 0;
  std::string uri;
  std::string title;
  uint64_t size = 0;
  std::string date;
  bool paging = false;
  int32_t medium_type = -1;
  std::string ip, mac, port;
  // A folder's entries, counted on the library's thread when it was listed;
  // -1 when not counted.
  int32_t count = -1;
};

struct Answer {
  uint64_t due_us;
  void* owner;
  uint32_t folder;
  uint16_t filter;
  int32_t start;
  int32_t count;
  // Made once due: the entries, filled on the library's thread.
  std::shared_ptr<std::vector<Record>> records;
  std::shared_ptr<Preparation> preparation;
};

struct Playlist {
  uint16_t type = 0;
  uint16_t mode = 0;
  std::string item;                 // the folder or the file
  std::vector<std::string> custom;  // mode 1
  int32_t current = 0;
  // Modes 2, 3 and 5: the files as last listed, and the folder's stamp then.
  std::vector<std::string> listed;
  std::string listed_stamp;
  // A listing under way on the library's thread, and the stamp it lists for.
  std::shared_ptr<Preparation> reading;
  std::shared_ptr<std::vector<std::string>> read;
  std::string reading_stamp;
};

struct Counting;
struct MediumCount {
  std::shared_ptr<Preparation> walk;
  std::shared_ptr<Counting> counting;
  media::Availability last;
  bool has_last = false;
};

struct Browse {
  uint32_t next_handle = 1;
  std::map<uint32_t, std::vector<Record>> lists;
  std::map<uint32_t, Record> objects;
  std::deque<Answer> answers;
  uint32_t delay_ms = 20;
  uint16_t sort_mode = 0;
  int created = 0;
  int deleted = 0;
  int bad_deletes = 0;
  PslListCallback callback = nullptr;
  void* context = nullptr;
  int32_t next_playlist = 1;
  std::map<int32_t, Playlist> playlists;
  // Each medium's files counted by kind, by the medium's URI.
  std::map<std::string, MediumCount> counts;
  std::string qa_output;
  bool has_qa_output = false;
};

Browse& browse() {
  static Browse instance;
  return instance;
}

uint32_t new_handle(Browse& b) {
  uint32_t handle = b.next_handle++;
  if (b.next_handle == 0) b.next_handle = 1;
  ++b.created;
  return handle;
}

uint16_t type_of(EntryKind kind) {
  switch (kind) {
    case EntryKind::Video: return PSL_TYPE_VIDEO;
    case EntryKind::Picture: return PSL_TYPE_PICTURE;
    case EntryKind::Music: return PSL_TYPE_MUSIC;
    case EntryKind::Flash: return PSL_TYPE_FLASH;
    default: return 0;
  }
}

// Browse filter 0 any, 1 music, 2 picture, 3 video; folders always pass and
// files the library does not play never do.
bool passes(const Entry& entry, uint16_t filter) {
  if (entry.kind == EntryKind::Folder) return true;
  uint16_t type = type_of(entry.kind);
  if (type == 0) return false;
  switch (filter) {
    case 0: return true;
    case 1: return type == PSL_TYPE_MUSIC;
    case 2: return type == PSL_TYPE_PICTURE;
    case 3: return type == PSL_TYPE_VIDEO;
    default: return false;
  }
}

Record record_of(const Entry& entry, bool paging) {
  Record record;
  record.kind = entry.kind == EntryKind::Folder ? PSL_OBJECT_CONTAINER : PSL_OBJECT_ITEM;
  record.type = type_of(entry.kind);
  record.uri = entry.uri;
  record.title = entry.name;
  record.size = entry.size;
  record.date = entry.date;
  record.paging = paging;
  return record;
}

Record record_of(const Medium& medium) {
  Record record;
  record.kind = medium.type == MediumType::Usb      ? PSL_OBJECT_ROOT_USB
                : medium.type == MediumType::Server ? PSL_OBJECT_ROOT_SERVER
                                                    : PSL_OBJECT_ROOT_OTHER;
  record.uri = medium.uri;
  record.title = medium.name;
  record.paging = medium.supports_paging;
  record.medium_type = static_cast<int32_t>(medium.type);
  record.ip = medium.ip;
  record.mac = shown_mac_of(medium.mac);
  record.port = medium.port;
  return record;
}

// The medium a folder lies on: the longest medium URI that starts it.
const Medium* medium_of(const std::vector<Medium>& media, const std::string& uri) {
  const Medium* found = nullptr;
  for (const Medium& medium : media) {
    bool inside = uri == medium.uri || uri.starts_with(medium.uri + "/");
    if (inside && (!found || medium.uri.size() > found->uri.size())) found = &medium;
  }
  return found;
}

// Copies text into a fixed field; false when it does not fit whole.
bool copy_field(char* field, size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

// Titles longer than the field are cut at a character boundary.
void copy_title(char* field, size_t size, const std::string& text) {
  size_t length = std::min(text.size(), size - 1);
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// Makes the answer to a request from the source as it is now.
// The modes "New" (2) and "Old" (3) order the files by date, an undated
// file after the dated ones, folders first; ties and every other mode keep
// the medium's own order (folders first, each by name, on a disk).
void sort_entries(std::vector<Entry>& entries, uint16_t mode) {
  if (mode != 2 && mode != 3) return;
  std::stable_sort(entries.begin(), entries.end(), [mode](const Entry& a, const Entry& b) {
    const bool fa = a.kind == EntryKind::Folder, fb = b.kind == EntryKind::Folder;
    if (fa != fb) return fa;
    if (fa || a.date == b.date) return false;
    if (a.date.empty() || b.date.empty()) return b.date.empty();
    return mode == 2 ? a.date > b.date : a.date < b.date;
  });
}

// How many entries each folder held when the library's thread last listed
// it: a medium's root converted while that thread is busy with other work
// (a picture of a slide show) shows these rather than none, which would read
// as an empty medium.
struct LastCounts {
  std::mutex mutex;
  std::map<std::string, int32_t> by_folder;
};
LastCounts& last_counts() {
  static auto* counts = new LastCounts;
  return *counts;
}
void remember_count(const std::string& folder, std::size_t entries) {
  LastCounts& counts = last_counts();
  std::lock_guard<std::mutex> lock(counts.mutex);
  counts.by_folder[folder] = static_cast<int32_t>(std::min<std::size_t>(entries, INT32_MAX));
}
int32_t last_count(const std::string& folder) {
  LastCounts& counts = last_counts();
  std::lock_guard<std::mutex> lock(counts.mutex);
  auto found = counts.by_folder.find(folder);
  return found == counts.by_folder.end() ? 0 : found->second;
}

void read_entries(media::Source& source, const std::string& folder, uint16_t sort_mode, uint16_t filter, int32_t start,
                  int32_t count, std::vector<Record>& records) {
  auto listed = source.listing(folder);
  if (!listed) return;
  remember_count(folder, listed->size());
  if (sort_mode == 2 || sort_mode == 3) {
    auto sorted = std::make_shared<std::vector<Entry>>(*listed);
    sort_entries(*sorted, sort_mode);
    listed = std::move(sorted);
  }
  std::vector<Medium> media = source.media();
  const Medium* medium = medium_of(media, folder);
  bool paging = medium ? medium->supports_paging : true;
  int32_t position = 0;
  for (const Entry& entry : *listed) {
    if (!passes(entry, filter)) continue;
    if (position >= start && position - start < count) {
      records.push_back(record_of(entry, paging));
      // Counted here, not when the GUI converts the entry.
      if (entry.kind == EntryKind::Folder) {
        const auto inside = source.listing(entry.uri);
        records.back().count = inside ? static_cast<int32_t>(inside->size()) : 0;
        if (inside) remember_count(entry.uri, inside->size());
      }
    }
    if (++position - start >= count) break;
  }
}

// With the lock held, once the answer is due: the folder as the request
// named it and the sort mode as it is now; the reading is left to the
// library's thread.
void start_answer(Answer& answer, const Browse& b) {
  if (answer.records) return;
  answer.records = std::make_shared<std::vector<Record>>();
  auto folder = b.objects.find(answer.folder);
  auto source = media::source();
  if (folder == b.objects.end() || !source || answer.start < 0 || answer.count <= 0) return;
  answer.preparation = prepare(
      [source, uri = folder->second.uri, sort_mode = b.sort_mode, filter = answer.filter, start = answer.start,
       count = answer.count, records = answer.records] {
        read_entries(*source, uri, sort_mode, filter, start, count, *records);
      },
      answer.due_us);
}

// The files of a playlist, as the media are now.
void collect(media::Source& source, const std::string& folder, uint16_t type, bool recursive, int depth,
             std::vector<std::string>& uris) {
  if (depth > 32) return;
  std::vector<Entry> entries;
  if (!source.list(folder, entries)) return;
  for (const Entry& entry : entries) {
    if (entry.kind == EntryKind::Folder) {
      if (recursive) collect(source, entry.uri, type, recursive, depth + 1, uris);
    } else if (type_of(entry.kind) == type) {
      uris.push_back(entry.uri);
    }
  }
}

// The files of a playlist of modes 2, 3 and 5 as the media are now; read on
// the library's thread, since telling a file's kind reads its head.
std::vector<std::string> list_playlist(media::Source& source, uint16_t mode, uint16_t type, const std::string& item) {
  std::vector<std::string> uris;
  switch (mode) {
    case 2:
      for (const Medium& medium : source.media()) collect(source, medium.uri, type, true, 0, uris);
      break;
    case 3: collect(source, item, type, true, 0, uris); break;
    case 5: collect(source, item, type, false, 0, uris); break;
    default: break;
  }
  return uris;
}

// The entries as the media are now, as far as the library's thread has read
// them within the keys' wait. A playlist of one folder is listed again only
// when the folder changed: the GUI looks at the current entry on each key
// while a preview plays, and a folder may hold a thousand files.
std::vector<std::string> playlist_entries(Playlist& playlist) {
  if (playlist.mode == 1) return playlist.custom;
  auto source = media::source();
  if (!source) return {};
  // Mode 4 is the file while it is still in its folder; it is not opened here.
  if (playlist.mode == 4) {
    if (source->holds_file(playlist.item)) return {playlist.item};
    return {};
  }
  if (playlist.mode != 2 && playlist.mode != 3 && playlist.mode != 5) return {};
  std::string stamp = playlist.mode == 5 ? source->folder_stamp(playlist.item) : std::string();
  if (!playlist.reading && !stamp.empty() && stamp == playlist.listed_stamp) return playlist.listed;
  // A playlist never listed has no entries to show meanwhile: a player
  // would find none to start and play nothing, without a word. Its first
  // listing is waited for as long as a library call may take, unless the
  // thread is already held up in another read.
  bool first = false;
  if (!playlist.reading) {
    first = playlist.listed_stamp.empty() && playlist.listed.empty() && !library_held_up();
    auto read = std::make_shared<std::vector<std::string>>();
    playlist.reading = prepare([source, mode = playlist.mode, type = playlist.type, item = playlist.item,
                                read] { *read = list_playlist(*source, mode, type, item); },
                               UINT64_MAX);
    playlist.read = read;
    playlist.reading_stamp = std::move(stamp);
  }
  if (first ? playlist.reading->wait_at_most(kLongestPreparationWait) : wait_briefly(*playlist.reading)) {
    playlist.listed = std::move(*playlist.read);
    playlist.listed_stamp = std::move(playlist.reading_stamp);
    playlist.reading.reset();
    playlist.read.reset();
  }
  return playlist.listed;
}

Playlist* find_playlist(Browse& b, int32_t handle, uint16_t type, uint16_t mode) {
  auto found = b.playlists.find(handle);
  if (found == b.playlists.end() || found->second.type != type || found->second.mode != mode) return nullptr;
  return &found->second;
}

// The files of each kind on a medium, counted on the library's thread as it
// walks the medium (telling the files apart reads them).
struct Counting {
  std::mutex mutex;
  media::Availability found;
};

void count_files(media::Source& source, const std::string& folder, int depth, Counting& counting) {
  if (depth > 32) return;
  std::vector<Entry> entries;
  if (!source.list(folder, entries)) return;
  for (const Entry& entry : entries) {
    if (entry.kind == EntryKind::Folder) {
      count_files(source, entry.uri, depth + 1, counting);
      continue;
    }
    std::lock_guard<std::mutex> lock(counting.mutex);
    switch (entry.kind) {
      case EntryKind::Music: ++counting.found.music; break;
      case EntryKind::Picture: ++counting.found.pictures; break;
      case EntryKind::Video: ++counting.found.movies; break;
      case EntryKind::Flash: ++counting.found.flash; break;
      default: break;
    }
  }
}

// A medium counted anew at each look, as it is then; while a walk is longer
// than a key may wait, the last whole count stands, or before any what the
// walk has found so far.
media::Availability count_medium(Browse& b, const std::shared_ptr<media::Source>& source, const Medium& medium) {
  MediumCount& count = b.counts[medium.uri];
  if (!count.walk) {
    auto counting = std::make_shared<Counting>();
    count.counting = counting;
    count.walk = prepare(
        [source, uri = medium.uri, counting] { count_files(*source, uri, 0, *counting); },
        UINT64_MAX);
  }
  if (wait_briefly(*count.walk)) {
    {
      std::lock_guard<std::mutex> lock(count.counting->mutex);
      count.last = count.counting->found;
    }
    count.has_last = true;
    count.walk.reset();
    count.counting.reset();
    return count.last;
  }
  if (count.has_last) return count.last;
  std::lock_guard<std::mutex> lock(count.counting->mutex);
  return count.counting->found;
}

int32_t copy_uri(char* uri, size_t size, const std::string& text) {
  if (!uri || size == 0) return kBadArgument;
  if (!copy_field(uri, size, text)) {
    uri[0] = '\0';
    return kTooLong;
  }
  return 0;
}

}  // namespace

void reset_browse() {
  reset_items();
  reset_files();
  reset_renderer();
  reset_playback();
  Browse& b = browse();
  PslListCallback callback = b.callback;
  void* context = b.context;
  b = Browse();
  {
    LastCounts& counts = last_counts();
    std::lock_guard<std::mutex> lock(counts.mutex);
    counts.by_folder.clear();
  }
  // The receiver of answers belongs to the application, not to the library.
  b.callback = callback;
  b.context = context;
}

bool object_entry(uint32_t object, std::string* uri, uint16_t* type) {
  Browse& b = browse();
  auto found = b.objects.find(object);
  if (found == b.objects.end()) return false;
  *uri = found->second.uri;
  *type = found->second.type;
  return true;
}

bool playlist_at(int32_t playlist, int32_t index, bool seek, std::string* uri, int32_t* count) {
  auto found = browse().playlists.find(playlist);
  if (found == browse().playlists.end()) return false;
  std::vector<std::string> entries = playlist_entries(found->second);
  *count = static_cast<int32_t>(entries.size());
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
  *uri = entries[static_cast<size_t>(index)];
  if (seek) found->second.current = index;
  return true;
}

int32_t playlist_current(int32_t playlist) {
  auto found = browse().playlists.find(playlist);
  return found == browse().playlists.end() ? -1 : found->second.current;
}

}  // namespace platform::psl

using namespace platform::psl;

extern "C" {

int32_t PslMediaGetMediumList(PslHandle psl, int32_t kind, PslList* list) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaGetMediumList", "%d", kind);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (!list) return kBadArgument;
  Browse& b = browse();
  std::vector<Record> records;
  if (auto source = platform::media::source()) {
    for (const Medium& medium : source->media()) records.push_back(record_of(medium));
  }
  uint32_t handle = new_handle(b);
  list->handle = handle;
  list->count = static_cast<int32_t>(records.size());
  list->start = 0;
  list->requested = list->count;
  b.lists[handle] = std::move(records);
  return 0;
}

int32_t PslMediaGetAvailabilityPerMedium(PslHandle psl, uint32_t medium, PslAvailability* availability) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaGetAvailabilityPerMedium", "%" PRIu32, medium);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (!availability) return kBadArgument;
  *availability = PslAvailability{};
  Browse& b = browse();
  auto object = b.objects.find(medium);
  auto source = platform::media::source();
  if (object == b.objects.end() || !source) return kNoEntry;
  for (const Medium& present : source->media()) {
    if (present.uri != object->second.uri) continue;
    const platform::media::Availability found = count_medium(b, source, present);
    availability->counts[0][0] = found.music;
    availability->counts[1][0] = found.pictures;
    availability->counts[2][0] = found.movies;
    availability->counts[3][0] = found.flash;
    return 0;
  }
  return kNoEntry;
}

int32_t PslMediaRequestBrowse(PslHandle psl, void* owner, uint32_t folder, uint16_t filter, int32_t start,
                              int32_t count) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaRequestBrowse", "%" PRIu32 ", %u, %d, %d", folder, filter, start, count);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (start < 0 || count < 0 || filter > 3) return kBadArgument;
  Browse& b = browse();
  b.answers.push_back(
      Answer{platform::clock::now_us() + uint64_t{b.delay_ms} * 1000u, owner, folder, filter, start, count, nullptr, nullptr});
  return 0;
}

int32_t PslMediaSetSortMode(PslHandle psl, uint16_t mode) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSetSortMode", "%u", mode);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (mode > 3) return kBadArgument;
  browse().sort_mode = mode;
  return 0;
}

int32_t PslMediaConvertObject(PslHandle psl, uint32_t list, int32_t index, void* owner, PslObject* object) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!running(psl)) return kNotRunning;
  if (!object) return kBadArgument;
  (void)owner;
  Browse& b = browse();
  auto found = b.lists.find(list);
  if (found == b.lists.end() || index < 0 || static_cast<size_t>(index) >= found->second.size()) return kNoEntry;
  const Record& record = found->second[static_cast<size_t>(index)];
  PslObject converted{};
  if (!copy_field(converted.uri, sizeof converted.uri, record.uri)) return kTooLong;
  copy_title(converted.title, sizeof converted.title, record.title);
  copy_field(converted.date, sizeof converted.date, record.date);
  copy_title(converted.ip, sizeof converted.ip, record.ip);
  copy_title(converted.mac, sizeof converted.mac, record.mac);
  copy_title(converted.port, sizeof converted.port, record.port);
  converted.kind = record.kind;
  converted.type = record.type;
  converted.size = record.size;
  converted.supports_paging = record.paging ? 1 : 0;
  converted.can_recursive_scan = record.kind == PSL_OBJECT_ITEM ? 0 : 1;
  converted.medium_type = record.medium_type;
  if (record.kind != PSL_OBJECT_ITEM) {
    converted.count = std::max(record.count, 0);
    // A medium's root is counted when it is converted, on the library's
    // thread: telling its files apart reads their heads.
    auto source = platform::media::source();
    if (record.count < 0 && source) {
      auto counted = std::make_shared<int32_t>(0);
      if (run_briefly([source, uri = record.uri, counted] {
            std::vector<Entry> entries;
            if (!source->list(uri, entries)) return;
            *counted = static_cast<int32_t>(entries.size());
            remember_count(uri, entries.size());
          }))
        converted.count = *counted;
      else
        converted.count = last_count(record.uri);
    }
  }
  converted.handle = new_handle(b);
  b.objects[converted.handle] = record;
  *object = converted;
  return 0;
}

int32_t PslMediaDeleteObjectList(PslHandle psl, uint32_t list) {
  std::lock_guard<std::mutex> lock(mutex());
  (void)psl;
  Browse& b = browse();
  if (b.lists.erase(list) == 0) {
    ++b.bad_deletes;
    return kNoEntry;
  }
  ++b.deleted;
  return 0;
}

int32_t PslMediaDeleteObject(PslHandle psl, uint32_t object) {
  std::lock_guard<std::mutex> lock(mutex());
  (void)psl;
  Browse& b = browse();
  if (b.objects.erase(object) == 0) {
    ++b.bad_deletes;
    return kNoEntry;
  }
  ++b.deleted;
  return 0;
}

void PslMediaSetListCallback(PslListCallback callback, void* context) {
  std::lock_guard<std::mutex> lock(mutex());
  browse().callback = callback;
  browse().context = context;
}

int32_t PslMediaDispatch(PslHandle psl) {
  std::vector<PslList> ready;
  PslListCallback callback = nullptr;
  void* context = nullptr;
  {
    std::unique_lock<std::mutex> lock(mutex());
    if (!running(psl)) return 0;
    Browse& b = browse();
    uint64_t now = platform::clock::now_us();
    while (!b.answers.empty() && b.answers.front().due_us <= now) {
      Answer& answer = b.answers.front();
      start_answer(answer, b);
      if (answer.preparation && !answer.preparation->done()) {
        if (!await_preparation(lock, answer.preparation)) break;
        if (!running(psl)) return 0;
        continue;
      }
      std::vector<Record> records = std::move(*answer.records);
      const PslList list{0, static_cast<int32_t>(records.size()), answer.owner, answer.start, answer.count};
      b.answers.pop_front();
      uint32_t handle = new_handle(b);
      ready.push_back(list);
      ready.back().handle = handle;
      b.lists[handle] = std::move(records);
    }
    callback = b.callback;
    context = b.context;
  }
  // Outside the lock: the receiver converts the entries at once.
  for (const PslList& list : ready) {
    if (callback) {
      callback(context, &list);
    } else {
      PslMediaDeleteObjectList(psl, list.handle);
    }
  }
  return static_cast<int32_t>(ready.size()) + dispatch_files(psl);
}

int64_t PslMediaNextDue(void) {
  std::lock_guard<std::mutex> lock(mutex());
  Browse& b = browse();
  const int64_t files = files_next_due_us();
  if (b.answers.empty()) return files;
  const Answer& next = b.answers.front();
  // Still being read: the ready callback tells when it can be handed over.
  if (next.preparation && !next.preparation->done() && !wait_for_preparations()) return files;
  uint64_t now = platform::clock::now_us();
  uint64_t due = next.due_us;
  const int64_t browse_due = due <= now ? 0 : static_cast<int64_t>(due - now);
  return files < 0 ? browse_due : std::min(files, browse_due);
}

int32_t PslMediaPlaylistCreate(PslHandle psl, uint16_t type, uint16_t mode, const char* item_uri, void* source,
                               int32_t* playlist) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaPlaylistCreate", "%u, %u", type, mode);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  (void)source;
  bool needs_item = mode >= 3 && mode <= 5;
  if (!playlist || mode < 1 || mode > 5 || (needs_item && (!item_uri || !*item_uri))) return kBadArgument;
  Browse& b = browse();
  int32_t handle = b.next_playlist++;
  Playlist& made = b.playlists[handle];
  made.type = type;
  made.mode = mode;
  if (needs_item) made.item = item_uri;
  *playlist = handle;
  return 0;
}

int32_t PslMediaPlaylistDestroy(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaPlaylistDestroy", "%d, %u, %u", playlist, type, mode);
  if (status != 0) return status;
  (void)psl;
  Browse& b = browse();
  if (!find_playlist(b, playlist, type, mode)) return kNoEntry;
  b.playlists.erase(playlist);
  return 0;
}

int32_t PslMediaPlaylistCount(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t* count) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!running(psl)) return kNotRunning;
  if (!count) return kBadArgument;
  *count = 0;
  Playlist* found = find_playlist(browse(), playlist, type, mode);
  if (!found) return kNoEntry;
  *count = static_cast<int32_t>(playlist_entries(*found).size());
  return 0;
}

int32_t PslMediaPlaylistCurrent(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, char* uri,
                                size_t uri_size, int32_t* index) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!running(psl)) return kNotRunning;
  if (!index || !uri || uri_size == 0) return kBadArgument;
  *index = -1;
  uri[0] = '\0';
  Playlist* found = find_playlist(browse(), playlist, type, mode);
  if (!found) return kNoEntry;
  std::vector<std::string> entries = playlist_entries(*found);
  if (entries.empty()) return 0;
  // A playlist that shrank under its current entry ends on its last one.
  found->current = std::clamp(found->current, 0, static_cast<int32_t>(entries.size()) - 1);
  *index = found->current;
  return copy_uri(uri, uri_size, entries[static_cast<size_t>(found->current)]);
}

static int32_t playlist_entry(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t index, char* uri,
                              size_t uri_size, bool seek) {
  if (!running(psl)) return kNotRunning;
  if (!uri || uri_size == 0) return kBadArgument;
  uri[0] = '\0';
  Playlist* found = find_playlist(browse(), playlist, type, mode);
  if (!found) return kNoEntry;
  std::vector<std::string> entries = playlist_entries(*found);
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return kNoEntry;
  int32_t status = copy_uri(uri, uri_size, entries[static_cast<size_t>(index)]);
  if (status == 0 && seek) found->current = index;
  return status;
}

int32_t PslMediaPlaylistGetItemAt(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t index,
                                  char* uri, size_t uri_size) {
  std::lock_guard<std::mutex> lock(mutex());
  return playlist_entry(psl, playlist, type, mode, index, uri, uri_size, false);
}

int32_t PslMediaPlaylistSeek(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, int32_t index, char* uri,
                             size_t uri_size) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaPlaylistSeek", "%d, %d", playlist, index);
  if (status != 0) return status;
  return playlist_entry(psl, playlist, type, mode, index, uri, uri_size, true);
}

int32_t PslMediaPlaylistAdd(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, const char* uri) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaPlaylistAdd", "%d", playlist);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (!uri) return kBadArgument;
  Playlist* found = find_playlist(browse(), playlist, type, mode);
  // Only a custom playlist is built by hand.
  if (!found || found->mode != 1) return kNoEntry;
  found->custom.emplace_back(uri);
  return 0;
}

int32_t PslMediaPlaylistRemove(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode, const char* uri) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaPlaylistRemove", "%d", playlist);
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (!uri) return kBadArgument;
  Playlist* found = find_playlist(browse(), playlist, type, mode);
  if (!found || found->mode != 1) return kNoEntry;
  auto entry = std::find(found->custom.begin(), found->custom.end(), uri);
  if (entry == found->custom.end()) return kNoEntry;
  found->custom.erase(entry);
  return 0;
}

int32_t PslGuiSettingsPrintQaOutput(PslHandle psl, const char* text) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslGuiSettingsPrintQaOutput", "%s", "");
  if (status != 0) return status;
  if (!running(psl)) return kNotRunning;
  if (!text) return kBadArgument;
  browse().qa_output = text;
  browse().has_qa_output = true;
  return 0;
}

int PSLSIM_LastQaOutput(char* text, size_t size) {
  std::lock_guard<std::mutex> lock(mutex());
  const Browse& b = browse();
  if (!b.has_qa_output || !text || size == 0) return 0;
  return copy_field(text, size, b.qa_output) ? 1 : 0;
}

void PSLSIM_SetBrowseDelay(uint32_t milliseconds) {
  std::lock_guard<std::mutex> lock(mutex());
  browse().delay_ms = milliseconds;
}

int PSLSIM_ObjectsCreated(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return browse().created;
}

int PSLSIM_ObjectsDeleted(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return browse().deleted;
}

int PSLSIM_ObjectsAlive(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return static_cast<int>(browse().lists.size() + browse().objects.size());
}

int PSLSIM_BadDeletes(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return browse().bad_deletes;
}

int PSLSIM_PendingAnswers(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return static_cast<int>(browse().answers.size());
}

int PSLSIM_PlaylistsAlive(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return static_cast<int>(browse().playlists.size());
}

}  // extern "C"
