// The media library's browsing and playlists over the current media source.
// Lists and converted entries are library objects with handles, counted so
// that tests can see each one freed exactly once. A browse answer is made
// when it falls due on the set's clock, its folder read on its medium's
// reader, and handed over by PslMediaDispatch on the caller's thread; the
// caller's thread never looks at a medium itself.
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
  // A folder's entries, counted on its medium's reader when it was listed;
  // -1 when not counted.
  int32_t count = -1;
};

// What a medium's reader read for a browse answer.
struct AnswerRead {
  std::vector<Record> records;
  bool whole = true;
  int32_t total = -1;
};

struct Answer {
  uint64_t due_us;
  void* owner;
  uint32_t folder;
  uint16_t filter;
  int32_t start;
  int32_t count;
  // Made once due: the entries, filled on the medium's reader.
  std::shared_ptr<AnswerRead> read;
  std::shared_ptr<Preparation> preparation;
  // The owner was told that the medium does not answer.
  bool told_waiting = false;
};

// What a medium's reader found of a playlist's files: the files, and for a
// folder the stamp they were listed at; `unchanged` when the folder still
// has the stamp it was asked about, and was not listed again.
struct PlaylistRead {
  std::vector<std::string> uris;
  std::string stamp;
  bool unchanged = false;
};

// The files of a playlist on one medium (every medium has its part in a
// playlist of mode 2), as last listed, and a listing under way.
struct PlaylistPart {
  std::string medium;
  std::string folder;  // the folder, the file, or the medium's root
  bool listed_once = false;
  std::vector<std::string> listed;
  std::string stamp;
  std::shared_ptr<Preparation> reading;
  std::shared_ptr<PlaylistRead> read;
};

struct Playlist {
  uint16_t type = 0;
  uint16_t mode = 0;
  std::string item;                 // the folder or the file
  std::vector<std::string> custom;  // mode 1
  int32_t current = 0;
  std::vector<PlaylistPart> parts;  // modes 2 to 5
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

// How many entries each folder held when its medium's reader last listed
// it: a medium's root converted while that reader is busy with other work
// (a picture of a slide show) shows these; one never listed is not known
// yet, which is no empty medium.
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
  return found == counts.by_folder.end() ? PSL_COUNT_NOT_KNOWN : found->second;
}

void read_entries(media::Source& source, const std::string& folder, uint16_t sort_mode, uint16_t filter, int32_t start,
                  int32_t count, AnswerRead& read) {
  std::vector<Record>& records = read.records;
  auto listed = source.listing(folder);
  if (!listed) return;
  read.whole = source.listed_whole(folder);
  if (read.whole) remember_count(folder, listed->size());
  if (sort_mode == 2 || sort_mode == 3) {
    auto sorted = std::make_shared<std::vector<Entry>>(*listed);
    sort_entries(*sorted, sort_mode);
    listed = std::move(sorted);
  }
  const std::vector<Medium> media = source.media();
  const std::string medium = source.medium_of(folder);
  const auto on = std::find_if(media.begin(), media.end(), [&](const Medium& m) { return m.uri == medium; });
  const bool paging = on == media.end() || on->supports_paging;
  int32_t position = 0;
  for (const Entry& entry : *listed) {
    if (!passes(entry, filter)) continue;
    if (position >= start && position - start < count) {
      records.push_back(record_of(entry, paging));
      // Counted here, not when the GUI converts the entry.
      if (entry.kind == EntryKind::Folder) {
        const auto inside = source.listing(entry.uri);
        // A folder that cannot be read whole is not counted: opening it
        // asks for it, and its answer says it cannot be read.
        const bool whole = inside && source.listed_whole(entry.uri);
        records.back().count = !inside ? 0 : whole ? static_cast<int32_t>(inside->size()) : PSL_COUNT_NOT_KNOWN;
        if (whole) remember_count(entry.uri, inside->size());
      }
    }
    ++position;
  }
  read.total = position;
}

// With the lock held, once the answer is due: the folder as the request
// named it and the sort mode as it is now; the reading is left to the
// medium's reader.
void start_answer(Answer& answer, const Browse& b) {
  if (answer.read) return;
  answer.read = std::make_shared<AnswerRead>();
  auto folder = b.objects.find(answer.folder);
  auto source = media::source();
  if (folder == b.objects.end() || !source || answer.start < 0 || answer.count <= 0) return;
  answer.preparation = prepare(
      source->medium_of(folder->second.uri),
      [source, uri = folder->second.uri, sort_mode = b.sort_mode, filter = answer.filter, start = answer.start,
       count = answer.count, read = answer.read] {
        read_entries(*source, uri, sort_mode, filter, start, count, *read);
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

// What a playlist's part holds as the medium is now; read on the medium's
// reader, since telling a file's kind reads its head. A folder of mode 5
// whose stamp is still `known` is not listed again.
void read_part(media::Source& source, uint16_t mode, uint16_t type, const std::string& folder, const std::string& known,
               PlaylistRead* read) {
  switch (mode) {
    case 2:
    case 3: collect(source, folder, type, true, 0, read->uris); break;
    case 4:
      // The file while it is still in its folder; it is not opened here.
      if (source.holds_file(folder)) read->uris.push_back(folder);
      break;
    case 5:
      read->stamp = source.folder_stamp(folder);
      read->unchanged = !read->stamp.empty() && read->stamp == known;
      if (!read->unchanged) collect(source, folder, type, false, 0, read->uris);
      break;
    default: break;
  }
}

// The parts of a playlist: one for its folder or file, or one for each
// medium announced now (mode 2), each keeping what it listed before.
void place_parts(Playlist& playlist, media::Source& source) {
  std::vector<std::pair<std::string, std::string>> wanted;  // medium, folder
  if (playlist.mode == 2) {
    for (const Medium& medium : source.media()) wanted.emplace_back(medium.uri, medium.uri);
  } else {
    wanted.emplace_back(source.medium_of(playlist.item), playlist.item);
  }
  std::vector<PlaylistPart> parts;
  for (const auto& place : wanted) {
    auto kept = std::find_if(playlist.parts.begin(), playlist.parts.end(),
                             [&](const PlaylistPart& part) { return part.folder == place.second; });
    if (kept != playlist.parts.end()) {
      parts.push_back(std::move(*kept));
    } else {
      parts.push_back(PlaylistPart{});
      parts.back().medium = place.first;
      parts.back().folder = place.second;
    }
  }
  playlist.parts = std::move(parts);
}

// The entries as the media are now, as far as each medium's reader has read
// them within the keys' wait. A folder of one playlist is listed again only
// when it changed: the GUI looks at the current entry on each key while a
// preview plays, and a folder may hold a thousand files.
std::vector<std::string> playlist_entries(Playlist& playlist) {
  if (playlist.mode == 1) return playlist.custom;
  if (playlist.mode < 2 || playlist.mode > 5) return {};
  auto source = media::source();
  if (!source) return {};
  place_parts(playlist, *source);
  std::vector<std::string> entries;
  for (PlaylistPart& part : playlist.parts) {
    // A file that its folder's last listing holds (a film previewed from the
    // list) is its own playlist at once, while its reader may still be busy
    // with the folder's pictures; the reader then looks whether it is still
    // there.
    std::uint64_t size = 0;
    if (playlist.mode == 4 && !part.listed_once && source->listed_size(part.folder, &size)) {
      part.listed = {part.folder};
      part.listed_once = true;
    }
    // So is a folder's (a film played from the folder shown) as its last
    // listing holds it.
    if (playlist.mode == 5 && !part.listed_once) {
      if (auto kept = source->kept_listing(part.folder)) {
        for (const Entry& entry : *kept)
          if (entry.kind != EntryKind::Folder && type_of(entry.kind) == playlist.type) part.listed.push_back(entry.uri);
        part.listed_once = true;
      }
    }
    // The keys wait no longer than their bound: a part never listed is
    // answered once its reader has listed it, which then tells the caller's
    // thread (a play request waits for it: playlist_listing).
    if (!part.reading) {
      auto read = std::make_shared<PlaylistRead>();
      part.reading = prepare(part.medium,
                             [source, mode = playlist.mode, type = playlist.type, folder = part.folder,
                              known = part.listed_once ? part.stamp : std::string(), read] {
                               read_part(*source, mode, type, folder, known, read.get());
                             },
                             part.listed_once ? UINT64_MAX : 0);
      part.read = read;
    }
    if (wait_briefly(*part.reading)) {
      if (!part.read->unchanged) part.listed = std::move(part.read->uris);
      part.stamp = std::move(part.read->stamp);
      part.listed_once = true;
      part.reading.reset();
      part.read.reset();
    }
    entries.insert(entries.end(), part.listed.begin(), part.listed.end());
  }
  return entries;
}

Playlist* find_playlist(Browse& b, int32_t handle, uint16_t type, uint16_t mode) {
  auto found = b.playlists.find(handle);
  if (found == b.playlists.end() || found->second.type != type || found->second.mode != mode) return nullptr;
  return &found->second;
}

// The files of each kind on a medium, counted on its reader as it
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
        medium.uri, [source, uri = medium.uri, counting] { count_files(*source, uri, 0, *counting); }, UINT64_MAX);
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
  if (!copy_whole(uri, size, text)) {
    uri[0] = '\0';
    return kTooLong;
  }
  return 0;
}

}  // namespace

bool copy_whole(char* field, size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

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

std::string medium_of(const std::string& uri) {
  auto source = media::source();
  return source ? source->medium_of(uri) : std::string();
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

// A play request on a playlist not listed yet waits here, without
// blocking: the first listing of each part goes on on its medium's reader.
PlaylistListing playlist_listing(int32_t handle, std::chrono::microseconds* recheck) {
  auto found = browse().playlists.find(handle);
  if (found == browse().playlists.end()) return PlaylistListing::kNone;
  Playlist& playlist = found->second;
  const auto read_not_taken = [](const PlaylistPart& part) {
    return !part.listed_once && part.reading && part.reading->done();
  };
  // A first listing read is taken in; with each such reading done, nothing is waited for.
  if (std::any_of(playlist.parts.begin(), playlist.parts.end(), read_not_taken)) playlist_entries(playlist);
  PlaylistListing state = PlaylistListing::kListed;
  for (const PlaylistPart& part : playlist.parts) {
    if (part.listed_once || !part.reading) continue;
    const std::chrono::microseconds left = until_not_answering(*part.reading);
    if (left <= std::chrono::microseconds::zero()) return PlaylistListing::kNotAnswering;
    *recheck = state == PlaylistListing::kListing ? std::min(*recheck, left) : left;
    state = PlaylistListing::kListing;
  }
  return state;
}

int32_t playlist_index_of(int32_t handle, const std::string& uri) {
  auto found = browse().playlists.find(handle);
  if (found == browse().playlists.end()) return -1;
  const std::vector<std::string> entries = playlist_entries(found->second);
  const auto at = std::find(entries.begin(), entries.end(), uri);
  return at == entries.end() ? -1 : static_cast<int32_t>(at - entries.begin());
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
    for (const Medium& medium : source->media()) {
      // Whether it can be read now is asked of the medium's reader; one that
      // is held up stays listed, as it was announced.
      auto present = std::make_shared<bool>(true);
      const bool asked = run_briefly(medium.uri, [source, medium, present] { *present = source->present(medium); });
      if (!asked || *present) records.push_back(record_of(medium));
    }
  }
  uint32_t handle = new_handle(b);
  list->handle = handle;
  list->count = static_cast<int32_t>(records.size());
  list->start = 0;
  list->requested = list->count;
  list->state = PSL_LIST_WHOLE;
  list->total = list->count;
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
  // A path longer than the record's field is not cut into a path of another
  // file: the entry keeps its name and its handle, by which the library
  // still knows the whole path, and goes without a URI.
  copy_whole(converted.uri, sizeof converted.uri, record.uri);
  copy_title(converted.title, sizeof converted.title, record.title);
  copy_whole(converted.date, sizeof converted.date, record.date);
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
    // A medium's root is counted when it is converted, on its reader:
    // telling its files apart reads their heads.
    auto source = platform::media::source();
    if (record.count < 0 && source) {
      auto counted = std::make_shared<int32_t>(0);
      if (run_briefly(source->medium_of(record.uri), [source, uri = record.uri, counted] {
            std::vector<Entry> entries;
            if (!source->list(uri, entries)) return;
            // One that cannot be read whole is asked for, and its answer says so.
            if (!source->listed_whole(uri)) {
              *counted = PSL_COUNT_NOT_KNOWN;
              return;
            }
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
    const uint64_t now = platform::clock::now_us();
    // Each due answer whose folder is read goes, whatever the answers before
    // it wait for: a medium that does not answer holds only its own.
    for (size_t i = 0; i < b.answers.size();) {
      Answer& answer = b.answers[i];
      if (answer.due_us > now) {
        ++i;
        continue;
      }
      start_answer(answer, b);
      if (answer.preparation && !answer.preparation->done()) {
        if (await_preparation(lock, answer.preparation)) {
          if (!running(psl)) return 0;
          continue;
        }
        if (!running(psl)) return 0;
        // Not read yet is no empty folder: the answer waits for its reader.
        // A medium that does not answer is told once to the owner, whose
        // list then says so; its answer still comes if the medium answers.
        if (!answer.told_waiting && not_answering(*answer.preparation)) {
          answer.told_waiting = true;
          ready.push_back(PslList{0, 0, answer.owner, answer.start, answer.count, PSL_LIST_WAITING, -1});
        }
        ++i;
        continue;
      }
      std::vector<Record> records = std::move(answer.read->records);
      const PslList list{0,           static_cast<int32_t>(records.size()),
                         answer.owner, answer.start,
                         answer.count, answer.read->whole ? PSL_LIST_WHOLE : PSL_LIST_CUT_SHORT,
                         answer.read->total};
      b.answers.erase(b.answers.begin() + static_cast<std::ptrdiff_t>(i));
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
    } else if (list.state != PSL_LIST_WAITING) {
      PslMediaDeleteObjectList(psl, list.handle);
    }
  }
  return static_cast<int32_t>(ready.size()) + dispatch_files(psl);
}

int64_t PslMediaNextDue(void) {
  std::lock_guard<std::mutex> lock(mutex());
  Browse& b = browse();
  int64_t next = files_next_due_us();
  const uint64_t now = platform::clock::now_us();
  for (const Answer& answer : b.answers) {
    int64_t due = 0;
    if (answer.due_us > now) {
      due = static_cast<int64_t>(answer.due_us - now);
    } else if (answer.preparation && !answer.preparation->done() && !wait_for_preparations()) {
      // Still being read: the ready callback tells when it can be handed
      // over; until then its medium is looked at again when it could count
      // as not answering, to tell the owner once.
      if (answer.told_waiting) continue;
      due = until_not_answering(*answer.preparation).count();
    }
    next = next < 0 ? due : std::min(next, due);
  }
  return next;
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
  return copy_whole(text, size, b.qa_output) ? 1 : 0;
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
